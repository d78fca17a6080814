#include "game/framework/services/UserDefaults.h"

#include <memory>

#include "game/framework/SaveLocationTable.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFileFolders.h"

namespace {

std::mutex s_instanceLock;
std::unique_ptr<UserDefaults> s_pInstance;

}  // namespace

UserDefaults* UserDefaults::Standard()
{
    std::lock_guard<std::mutex> hold(s_instanceLock);
    if (!s_pInstance) s_pInstance.reset(new UserDefaults(GetWritableFolder() + "/" + kFileName));
    return s_pInstance.get();
}

void UserDefaults::ResetStandard()
{
    std::lock_guard<std::mutex> hold(s_instanceLock);
    s_pInstance.reset();
}

UserDefaults::UserDefaults(std::string path) : m_path(std::move(path))
{
    std::string text;
    if (ReadSaveFile(m_path, &text) && QIM_FAILED(ReadPropertyList(text.data(), text.size(), &m_values)))
        WriteDebugOutputF("User defaults %s cannot be read; starting without them\n", m_path.c_str());
}

std::optional<PlistValue> UserDefaults::Get(const char* pKey)
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_values.find(pKey);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void UserDefaults::Set(const char* pKey, PlistValue value)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_values[pKey] = std::move(value);
}

HRESULT UserDefaults::Synchronize()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::string text;
    HRESULT hr = WritePropertyList(m_values, &text);
    if (QIM_SUCCEEDED(hr)) hr = MakeWritableFolder();
    if (QIM_SUCCEEDED(hr)) hr = WriteSaveFile(m_path, text);
    if (QIM_FAILED(hr)) WriteDebugOutputF("User defaults %s cannot be written\n", m_path.c_str());
    return hr;
}
