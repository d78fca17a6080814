#include "game/framework/SaveLocationTable.h"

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
    if (QIM_FAILED(hr) || written != text.size()) {
        file.Abandon();
        return QIM_FAILED(hr) ? hr : E_FAIL;
    }
    return file.Commit();
}

bool ReadSaveFile(const std::string& path, std::string* pText)
{
    XFile file;
    XStreamStat stat{};
    if (QIM_FAILED(file.Open(path.c_str(), kStorageRead)) || QIM_FAILED(file.Stat(&stat))) return false;
    pText->assign(stat.uSize, '\0');
    uint32_t read = 0;
    return stat.uSize == 0 || (QIM_SUCCEEDED(file.Read(pText->data(), stat.uSize, &read)) && read == stat.uSize);
}

bool SaveLocationTable::IsUsableUserName(const std::string& documents, const std::string& user)
{
    if (user.empty() || user == "." || user == "..") return false;
    for (unsigned char c : user)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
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

SaveLocationTable::SaveLocationTable()
{
    const std::string documents = GetWritableFolder();
    const std::string path = documents + "/" + kTableName;
    Print("Save manager location: " + path);
    std::string text;
    if (!ReadSaveFile(path, &text)) {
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
    if (user != m_Table.end() && user->second.eKind == PlistValue::kString) {
        if (IsUsableUserName(documents, user->second.strValue))
            m_User = user->second.strValue;
        else
            Print("The save location table's user cannot name a folder; saves go to " + documents);
    }
    m_szSavePath = m_User.empty() ? documents : documents + "/" + m_User;
}
