/*
 * Holds the defaults as a dictionary in memory, loaded once when the shared instance is created.
 * Get and Set touch only that dictionary under the instance's lock; a change reaches the disk when
 * Synchronize is called. A second lock guards the creation and release of the instance.
 */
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
    // Created under the lock, so two threads asking first still share one instance and the file is
    // loaded once.
    if (!s_pInstance) s_pInstance.reset(new UserDefaults(GetWritableFolder() + "/" + kFileName));
    return s_pInstance.get();
}

void UserDefaults::ResetStandard()
{
    std::lock_guard<std::mutex> hold(s_instanceLock);
    // Destroys the instance: pointers handed out by Standard dangle from here on, and values set
    // but not synchronised are lost.
    s_pInstance.reset();
}

UserDefaults::UserDefaults(std::string path) : m_path(std::move(path))
{
    std::string text;
    const SaveFileRead read = ReadSaveFile(m_path, &text);
    if (read == SaveFileRead::kAbsent ||
        (read == SaveFileRead::kRead && QIM_SUCCEEDED(ReadPropertyList(text.data(), text.size(), &m_values))))
        return;
    // Kept aside, never written over: the next synchronisation starts a fresh file.
    const std::string kind = DescribeUnusedSaveFile(read, m_path);
    const std::string aside = MoveSaveFileAside(m_path);
    WriteDebugOutputF("User defaults %s cannot be read (it is %s): %s%s; starting without them\n", m_path.c_str(),
                      kind.c_str(), aside.empty() ? "it stays where it is" : "moved to ", aside.c_str());
}

std::optional<PlistValue> UserDefaults::Get(const char* pKey)
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_values.find(pKey);
    if (it == m_values.end()) return std::nullopt;
    // A copy, so the caller can use it after the lock is released.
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
    // The text is complete before the disk is touched, and the first failing step skips the rest.
    HRESULT hr = WritePropertyList(m_values, &text);
    if (QIM_SUCCEEDED(hr)) hr = MakeWritableFolder();
    if (QIM_SUCCEEDED(hr)) hr = WriteSaveFile(m_path, text);
    if (QIM_FAILED(hr)) WriteDebugOutputF("User defaults %s cannot be written\n", m_path.c_str());
    return hr;
}
