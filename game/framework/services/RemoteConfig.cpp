/*
 * Keeps one process-wide map of configuration values and a received flag, both guarded by the same
 * mutex. Load reads the file, Parse turns each usable member into a text and a boolean reading,
 * and OnRemoteConfigReceived swaps the finished map in; the getters then look keys up and fall
 * back to the caller's default.
 */
#include "game/framework/services/RemoteConfig.h"

#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>

#include "game/framework/SaveLocationTable.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFileFolders.h"

namespace {

std::mutex s_lock;
bool s_bReceived = false;
RemoteConfigMap s_config;

// Calls fn with the value, or null for a null or unknown key, while the lock is held. The mutex is
// not recursive, so fn must not call the other functions here, and it must return a copy rather
// than a pointer into the map.
template <class Fn>
auto WithValue(const char* pKey, Fn&& fn) -> decltype(fn(static_cast<const RemoteConfigValue*>(nullptr)))
{
    std::lock_guard<std::mutex> hold(s_lock);
    auto it = pKey ? s_config.find(pKey) : s_config.end();
    return fn(it == s_config.end() ? nullptr : &it->second);
}

}  // namespace

bool IsRemoteConfigReceived()
{
    std::lock_guard<std::mutex> hold(s_lock);
    return s_bReceived;
}

std::string GetRemoteConfigString(const char* pKey, const char* pDefault)
{
    return WithValue(pKey, [&](const RemoteConfigValue* p) { return p ? p->text : std::string(pDefault ? pDefault : ""); });
}

bool GetRemoteConfigBool(const char* pKey, bool bDefault)
{
    return WithValue(pKey, [&](const RemoteConfigValue* p) { return p ? p->bValue : bDefault; });
}

size_t LogRemoteConfig()
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_config.empty()) return 0;
    WriteDebugOutputF("App Config Data (%lu key/value pairs):\n", static_cast<unsigned long>(s_config.size()));
    for (const auto& [key, value] : s_config) WriteDebugOutput(("Key: " + key + ", Value: " + value.text + "\n").c_str());
    return s_config.size();
}

void OnRemoteConfigReceived(RemoteConfigMap config)
{
    std::lock_guard<std::mutex> hold(s_lock);
    // Replaces the whole map: a key missing from the new configuration goes back to its default
    // instead of keeping its old value.
    s_config = std::move(config);
    s_bReceived = true;
}

void ForgetRemoteConfig()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_config.clear();
    s_bReceived = false;
}

bool RemoteConfigTextAsBool(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return false;
    const char first = text[i];
    if (first == 'Y' || first == 'y' || first == 'T' || first == 't') return true;
    // "-007" loses its sign and zeros and is decided by the 7, so it is true; "0.5" stops at the
    // point and is false.
    if (first == '+' || first == '-') ++i;
    while (i < text.size() && text[i] == '0') ++i;
    return i < text.size() && text[i] >= '1' && text[i] <= '9';
}

HRESULT RemoteConfigFile::Parse(const char* pText, size_t size, RemoteConfigMap* pConfig)
{
    pConfig->clear();
    if (!pText || size > kMaxFileSize) return E_FAIL;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json document = nlohmann::json::parse(pText, pText + size, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return E_FAIL;
    for (const auto& [key, member] : document.items()) {
        RemoteConfigValue value;
        if (member.is_string()) {
            value.text = member.get<std::string>();
            value.bValue = RemoteConfigTextAsBool(value.text);
        } else if (member.is_boolean()) {
            value.bValue = member.get<bool>();
            value.text.assign(1, value.bValue ? '1' : '0');
        } else if (member.is_number()) {
            value.text = member.dump();
            // Taken from the number, not its text: 0.5 is true here, though the string "0.5" reads
            // as false.
            value.bValue = member.get<double>() != 0;
        } else {
            // Null, arrays and objects are left out of the map, so the callers' defaults hold for
            // those keys.
            continue;
        }
        (*pConfig)[key] = std::move(value);
    }
    return S_OK;
}

HRESULT RemoteConfigFile::Load()
{
    const std::string path = GetWritableFolder() + "/" + kFileName;
    std::string text;
    const SaveFileRead read = ReadSaveFile(path, &text, kMaxFileSize);
    if (read == SaveFileRead::kAbsent) return S_FALSE;
    // Parsed into a local map, so a failed load leaves a configuration received earlier untouched.
    RemoteConfigMap config;
    if (read != SaveFileRead::kRead || QIM_FAILED(Parse(text.data(), text.size(), &config))) {
        WriteDebugOutputF("Remote configuration %s cannot be read (it is %s); the defaults hold\n", path.c_str(),
                          DescribeUnusedSaveFile(read, path, kMaxFileSize).c_str());
        return E_FAIL;
    }
    OnRemoteConfigReceived(std::move(config));
    return S_OK;
}
