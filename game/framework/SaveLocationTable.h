// Where the game's save files live: the writable folder, or a per-user folder inside it named
// by the "CurrentUser" entry of "SaveBindings.xml" there. Made on first use from whichever
// thread comes first, read-only afterwards.
#pragma once
#include <mutex>
#include <string>

#include "game/framework/PropertyList.h"

class SaveLocationTable {
public:
    static constexpr const char* kTableName = "SaveBindings.xml";

    static SaveLocationTable* GetInstance();
    // Forgets the instance so the next GetInstance loads the table again (tests, and a
    // change of the writable folder).
    static void Reset();

    // The save folder: absolute, without a trailing slash, at most 1023 bytes.
    const char* GetSavePath() const { return m_szSavePath.c_str(); }
    // The user's folder name, empty for none.
    const std::string& GetUser() const { return m_User; }

    // Whether a "CurrentUser" entry can name the save folder: one path component that is not
    // empty, "." or "..", holds no '/', '\\' or control character, and keeps the save path
    // within 1023 bytes.
    static bool IsUsableUserName(const std::string& documents, const std::string& user);

private:
    SaveLocationTable();

    PlistDict m_Table;
    std::string m_User;
    std::string m_szSavePath;
};

// Writes the text to a file of the writable folder through a temporary file that replaces the
// old one only once it is complete and on disk. S_OK, or the failure (the old file intact).
HRESULT WriteSaveFile(const std::string& path, const std::string& text);
// How reading a save file went: read whole, nothing there, something there that cannot be read
// (a link, folder, named pipe, a file of 4 GB or more), or a file longer than its reader takes.
enum class SaveFileRead { kRead, kAbsent, kUnreadable, kTooLong };
// The longest save file read unless the reader names another bound.
constexpr uint32_t kMaxSaveFileSize = 16u << 20;
// The whole file read through the default storage.
SaveFileRead ReadSaveFile(const std::string& path, std::string* pText, uint32_t maxSize = kMaxSaveFileSize);
// What the file is, for the line about one that was found but not used: "a named pipe", "a
// file of more than 16777216 bytes", or for one that was read "a file that does not parse".
std::string DescribeUnusedSaveFile(SaveFileRead read, const std::string& path, uint32_t maxSize = kMaxSaveFileSize);
// Moves a file that cannot be used aside as "<path>.unreadable-<UTC date and time>" (a link
// itself, not what it leads to), so that nothing of it is lost and a fresh one can be written.
// The new name, or the empty text when it cannot be moved.
std::string MoveSaveFileAside(const std::string& path);
