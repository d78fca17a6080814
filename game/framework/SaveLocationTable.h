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
// The whole file read through the default storage; false when it cannot be read.
bool ReadSaveFile(const std::string& path, std::string* pText);
