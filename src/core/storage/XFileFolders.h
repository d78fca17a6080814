// The two folders the file-system storage serves: the game folder (the game's read-only
// data) and the writable folder (saves and other files the game writes). Both are settings of
// the program; nothing is ever opened relative to the process's current directory.
#pragma once
#include <string>
#include <string_view>

#include "src/core/object/QimTypes.h"
#include "src/core/text/IXStream.h"

// Absolute, lexically normal forms of the folders. The defaults: the "gamedata" folder beside the
// executable, and "pellums" in $XDG_DATA_HOME (or ~/.local/share).
const std::string& GetGameFolder();
const std::string& GetWritableFolder();
// A relative folder is taken relative to the current directory at the time of the call.
void SetGameFolder(std::string_view folder);
void SetWritableFolder(std::string_view folder);

// Turns a storage path into the file path to open. A relative path lies in the writable
// folder for a writing open and in the game folder otherwise. Refused with E_ACCESSDENIED:
// a ".." segment, and an absolute path outside the folders the open may use (a writing open
// only the writable folder, a reading open either).
HRESULT ConfineStoragePath(std::string_view path, bool writing, std::string* pFile);

// Checks where the file given by ConfineStoragePath really lies, following symbolic links:
// E_ACCESSDENIED when its real location (or, for a file that does not exist yet, its real
// folder) is outside the real folder it is served from (a writing open: the writable folder),
// or when it is a link to nothing; kStreamOpenFailed for a folder or a path that cannot be
// resolved (a loop of links); else 0, also for a file whose folder does not exist (the open
// then fails by itself).
HRESULT ConfineRealLocation(const std::string& file, bool writing);

// Whether the file given by ConfineStoragePath is served from the writable folder: every
// writing open, and a read of a file there (of the inner folder when one lies inside the other).
bool IsServedFromWritableFolder(const std::string& file, bool writing);

// What stands at the path, for the lines about a file that is not opened or read: null for
// nothing at all, else "a symbolic link", "a folder", "a named pipe", "a socket", "a device",
// "a file of 4 GB or more" or "a file".
const char* DescribeFile(const std::string& path);
// What stands at the path when the storage must not open it as a file, or null: a symbolic link
// when links are refused (every file of the writable folder), else a folder, named pipe, socket
// or device, followed through links when they are not refused (where a link leads is
// ConfineRealLocation's question).
const char* DescribeUnopenableFile(const std::string& path, bool bRefuseLinks);
// True when the file must not be opened (DescribeUnopenableFile names something); the line
// "<path> is <what>: not opened" then goes to the debug output.
bool RefuseUnopenableFile(const std::string& path, bool bRefuseLinks);

// Creates the writable folder (and the folders above it) when it does not exist yet.
// E_FAIL when it cannot be made.
HRESULT MakeWritableFolder();

// "/a//b/./c/" gives "/a/b/c"; ".." segments are resolved against the text before them.
std::string LexicallyNormal(std::string_view path);
