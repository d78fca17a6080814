/*
 * Settles which folder the saves go to, and supplies the steps for reading, writing and setting
 * aside that save files share. The table is loaded in the constructor, which the first GetInstance
 * runs under the instance lock. A missing table is created empty, while one that cannot be used is
 * left untouched and the writable folder serves instead. Reset deletes the instance, so pointers
 * and paths obtained earlier end with it.
 */
#include "game/framework/SaveLocationTable.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XReplacingFile.h"

namespace {

constexpr size_t kMaxSavePath = 1023;

std::mutex s_instanceLock;
std::unique_ptr<SaveLocationTable> s_pInstance;

void Print(const std::string& line) { WriteDebugOutput((line + "\n").c_str()); }

}  // namespace

HRESULT WriteSaveFile(const std::string& path, const std::string& text)
{
    XReplacingFile file;
    HRESULT hr = file.Open(path.c_str());
    if (QIM_FAILED(hr)) return hr;
    uint32_t written = 0;
    hr = file.GetStream()->Write(text.data(), static_cast<uint32_t>(text.size()), &written);
    // A short write counts as a failure even when the call itself succeeded, so an incomplete text
    // never reaches Commit.
    if (QIM_FAILED(hr) || written != text.size()) {
        file.Abandon();
        return QIM_FAILED(hr) ? hr : E_FAIL;
    }
    return file.Commit();
}

SaveFileRead ReadSaveFile(const std::string& path, std::string* pText, uint32_t maxSize)
{
    pText->clear();
    XFile file;
    XStreamStat stat{};
    bool read = QIM_SUCCEEDED(file.Open(path.c_str(), kStorageRead)) && QIM_SUCCEEDED(file.Stat(&stat));
    // Tested before the buffer is sized, so maxSize also bounds the memory used.
    if (read && stat.uSize > maxSize) return SaveFileRead::kTooLong;
    // An empty file skips the read and counts as read, with empty text.
    if (read && stat.uSize > 0) {
        pText->assign(stat.uSize, '\0');
        uint32_t count = 0;
        // A file that shrank since Stat delivers fewer bytes and is treated as unreadable.
        read = QIM_SUCCEEDED(file.Read(pText->data(), stat.uSize, &count)) && count == stat.uSize;
    }
    if (read) return SaveFileRead::kRead;
    pText->clear();
    return DescribeFile(path) ? SaveFileRead::kUnreadable : SaveFileRead::kAbsent;
}

std::string DescribeUnusedSaveFile(SaveFileRead read, const std::string& path, uint32_t maxSize)
{
    if (read == SaveFileRead::kRead) return "a file that does not parse";
    if (read == SaveFileRead::kTooLong) return "a file of more than " + std::to_string(maxSize) + " bytes";
    // Looks at the path again, so a file that vanished after the failed read is reported as gone.
    const char* kind = DescribeFile(path);
    return kind ? kind : "gone";
}

std::string MoveSaveFileAside(const std::string& path)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    const std::string aside = path + ".unreadable-" + stamp;
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

bool SaveLocationTable::IsUsableUserName(const std::string& documents, const std::string& user)
{
    if (user.empty() || user == "." || user == "..") return false;
    // The bytes are taken as unsigned because with a signed char the bytes of UTF-8 names above
    // 0x7F would be negative and fail the test against 0x20.
    for (unsigned char c : user)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    // The 1 is for the slash: a documents path of 1000 bytes leaves 22 for the user name.
    return documents.size() + 1 + user.size() <= kMaxSavePath;
}

SaveLocationTable* SaveLocationTable::GetInstance()
{
    std::lock_guard<std::mutex> hold(s_instanceLock);
    if (!s_pInstance) s_pInstance.reset(new SaveLocationTable());
    return s_pInstance.get();
}

void SaveLocationTable::Reset()
{
    std::lock_guard<std::mutex> hold(s_instanceLock);
    s_pInstance.reset();
}

// Runs with the instance lock held, and that mutex is not recursive, so nothing called from here
// may use GetInstance or Reset.
SaveLocationTable::SaveLocationTable()
{
    const std::string documents = GetWritableFolder();
    const std::string path = documents + "/" + kTableName;
    Print("Save manager location: " + path);
    std::string text;
    const SaveFileRead read = ReadSaveFile(path, &text);
    if (read == SaveFileRead::kUnreadable || read == SaveFileRead::kTooLong) {
        Print("The save location table " + path + " is " + DescribeUnusedSaveFile(read, path) +
              " and cannot be read; it is left as it is and saves go to " + documents);
    } else if (read == SaveFileRead::kAbsent) {
        Print("Creating the save location table");
        std::string empty;
        WritePropertyList(m_Table, &empty);
        MakeWritableFolder();
        Print(QIM_SUCCEEDED(WriteSaveFile(path, empty)) ? "Write successful" : "Write failed!");
    } else if (QIM_SUCCEEDED(ReadPropertyList(text.data(), text.size(), &m_Table))) {
        Print("Loading save location table");
    } else {
        Print("The save location table cannot be read; it is left as it is and saves go to " + documents);
    }
    Print("Dictionary contains: " + std::to_string(m_Table.size()) + " entries");
    auto user = m_Table.find("CurrentUser");
    // An entry of another kind, such as an integer, is passed over without a message.
    if (user != m_Table.end() && user->second.eKind == PlistValue::kString) {
        if (IsUsableUserName(documents, user->second.strValue))
            m_User = user->second.strValue;
        else
            Print("The save location table's user cannot name a folder; saves go to " + documents);
    }
    m_szSavePath = m_User.empty() ? documents : documents + "/" + m_User;
}
