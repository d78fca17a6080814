// Small persistent values that are not part of the profile (option flags, scores, one-time
// message flags, lobby choices): a key/value property list "SaveData.xml" in the save folder.
// Used from the logic, main and achievement threads: every operation holds the store's lock.
#pragma once
#include <mutex>
#include <string>

#include "game/framework/PropertyList.h"

class SaveStore {
public:
    static constexpr const char* kFileName = "SaveData.xml";

    // The store, loaded on first use.
    static SaveStore* GetInstance();
    // Forgets the instance (tests, and a change of the save folder).
    static void Reset();

    // (Re)reads the file. A file that cannot be read is moved aside under a dated name (and
    // logged), and the store starts empty, so the next write succeeds.
    void Load();
    // Writes the file through a temporary file renamed over the old one; the values stay in
    // memory whatever happens.
    HRESULT Write();

    // A missing key gives false, 0, 0.0 or the empty string; another kind is converted.
    bool GetBool(const char* pKey);
    int32_t GetInt(const char* pKey);
    uint32_t GetUInt(const char* pKey);
    double GetDouble(const char* pKey);
    // A copy: no buffer is shared between the threads.
    std::string GetString(const char* pKey);
    bool Has(const char* pKey);

    // With bDefault set the value is stored only when the key is absent.
    void SetBool(const char* pKey, bool value, bool bDefault = false);
    void SetInt(const char* pKey, int32_t value, bool bDefault = false);
    void SetUInt(const char* pKey, uint32_t value, bool bDefault = false);
    void SetDouble(const char* pKey, double value, bool bDefault = false);
    void SetString(const char* pKey, const char* pValue, bool bDefault = false);

    std::string GetPath() const;

private:
    SaveStore();
    void Set(const char* pKey, PlistValue value, bool bDefault);
    template <class Fn>
    auto Get(const char* pKey, Fn&& fn) -> decltype(fn(PlistValue()));

    std::recursive_mutex m_Lock;
    PlistDict m_Values;
};
