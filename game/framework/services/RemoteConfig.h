// Values the engagement service delivers as remote game configuration. Until the
// configuration arrives every key lacks a value and the callers' defaults hold. Here the
// configuration comes from a local file of the writable folder, "RemoteConfig.json": one JSON
// object whose members are texts, booleans or numbers (other members carry no value).
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "src/core/object/QimTypes.h"

// One configuration value with both of its readings.
struct RemoteConfigValue {
    std::string text;
    bool bValue = false;
};
using RemoteConfigMap = std::map<std::string, RemoteConfigValue>;

// The keys the game reads.
inline constexpr const char* kShowBrastowUpsell = "ShowBrastowUpsell";
inline constexpr const char* kBrastowAppStoreURL = "BrastowAppStoreURL";

bool IsRemoteConfigReceived();
std::string GetRemoteConfigString(const char* pKey, const char* pDefault);
bool GetRemoteConfigBool(const char* pKey, bool bDefault);
// Logs the configuration; the number of keys (0 without a configuration).
size_t LogRemoteConfig();

// The engagement client's configuration callback: the configuration is now this one.
void OnRemoteConfigReceived(RemoteConfigMap config);
// Back to "nothing received" (tests, and a new session).
void ForgetRemoteConfig();

// The boolean reading of a text: true when, after leading spaces, it starts with 'Y', 'y',
// 'T' or 't', or is a number (sign and leading zeros allowed) whose first other digit is 1-9.
bool RemoteConfigTextAsBool(const std::string& text);

class RemoteConfigFile {
public:
    static constexpr const char* kFileName = "RemoteConfig.json";
    // Larger files are refused unread.
    static constexpr size_t kMaxFileSize = 1 << 20;

    // The members of one JSON object; E_FAIL (and an empty map) for anything else.
    static HRESULT Parse(const char* pText, size_t size, RemoteConfigMap* pConfig);
    // Reads the file of the writable folder and delivers it as the received configuration.
    // S_FALSE when there is no file; E_FAIL when it cannot be read (nothing is delivered).
    static HRESULT Load();
};
