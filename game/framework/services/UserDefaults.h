// The standard user defaults of the platform: a property list "UserDefaults.plist" in the
// writable folder, safe to use from any thread. A file that cannot be read or does not parse
// is moved aside ("<name>.unreadable-<date and time>") and the defaults start empty.
#pragma once
#include <mutex>
#include <optional>
#include <string>

#include "game/framework/PropertyList.h"

class UserDefaults {
public:
    static constexpr const char* kFileName = "UserDefaults.plist";

    // Loaded on first use from the writable folder.
    static UserDefaults* Standard();
    // Forgets the loaded defaults (tests, and a change of the writable folder).
    static void ResetStandard();

    std::optional<PlistValue> Get(const char* pKey);
    void Set(const char* pKey, PlistValue value);
    // Writes the file through a temporary file renamed over the old one.
    HRESULT Synchronize();

    const std::string& GetPath() const { return m_path; }

private:
    explicit UserDefaults(std::string path);

    std::mutex m_lock;
    std::string m_path;
    PlistDict m_values;
};
