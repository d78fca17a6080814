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

// Creates the writable folder (and the folders above it) when it does not exist yet.
// E_FAIL when it cannot be made.
HRESULT MakeWritableFolder();

// "/a//b/./c/" gives "/a/b/c"; ".." segments are resolved against the text before them.
std::string LexicallyNormal(std::string_view path);
