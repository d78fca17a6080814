/*
 * Keeps a set of named values in memory and stores them as one property list in the save folder.
 * The first GetInstance loads the file; after that the setters change memory only, and Write puts
 * the whole set on disk. Getters go through Get and setters through Set, both under the store's
 * own lock, while a separate lock guards making and resetting the instance. The locks are taken in
 * a fixed order: instance, store, then the location table's.
 */
#include "game/framework/SaveStore.h"

#include <filesystem>
#include <memory>

#include "game/framework/SaveLocationTable.h"
#include "src/core/object/QimDebug.h"

namespace {

std::mutex s_instanceLock;
std::unique_ptr<SaveStore> s_pInstance;

void Print(const std::string& line) { WriteDebugOutput((line + "\n").c_str()); }

}  // namespace

SaveStore* SaveStore::GetInstance()
{
    // Held while the constructor loads the file, so a second thread waits and never sees a
    // half-filled store.
    std::lock_guard<std::mutex> hold(s_instanceLock);
    if (!s_pInstance) s_pInstance.reset(new SaveStore());
    return s_pInstance.get();
}

void SaveStore::Reset()
{
    std::lock_guard<std::mutex> hold(s_instanceLock);
    s_pInstance.reset();
}

SaveStore::SaveStore() { Load(); }

std::string SaveStore::GetPath() const { return std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/" + kFileName; }

void SaveStore::Load()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    const std::string path = GetPath();
    Print("Save location: " + path);
    // Loading replaces the values in memory; it does not merge the file into them.
    m_Values.clear();
    std::string text;
    const SaveFileRead read = ReadSaveFile(path, &text);
    if (read == SaveFileRead::kAbsent) {
        Print("Secondary save data does not exist, creating");
        // Nothing is put on disk here: the file first appears with Write.
        return;
    }
    // A text that does not parse leaves m_Values empty, so falling through still yields an empty
    // store.
    if (read == SaveFileRead::kRead && QIM_SUCCEEDED(ReadPropertyList(text.data(), text.size(), &m_Values))) {
        Print("Loading secondary save data");
        return;
    }
    // Kept aside before a fresh store is ever written in its place.
    const std::string kind = DescribeUnusedSaveFile(read, path);
    // The description above has to be made first, because it looks at the path that this call may
    // empty.
    const std::string aside = MoveSaveFileAside(path);
    Print("Secondary save data cannot be read (it is " + kind + "): " +
          (aside.empty() ? "it stays at " + path : "moved to " + aside) + "; starting empty");
}

HRESULT SaveStore::Write()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    const std::string path = GetPath();
    Print("Save location: " + path);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // An error here is only logged; the result comes from the steps below. An existing folder is
    // no error, so the same message appears for it.
    std::filesystem::create_directories(folder, ec);
    Print((ec ? "Failed to create save path: " : "Created new save path: ") + path);
    std::string text;
    HRESULT hr = WritePropertyList(m_Values, &text);
    // Values that cannot be written as text stop here, before the old file is touched.
    if (QIM_SUCCEEDED(hr)) hr = WriteSaveFile(path, text);
    Print(QIM_SUCCEEDED(hr) ? "Write successful" : "Write failed!");
    return hr;
}

// Runs fn on the stored value while the lock is held and returns its result by value, so no
// reference to the map gets out. A null or unknown key gives the result type's default: false, 0
// or an empty string.
template <class Fn>
auto SaveStore::Get(const char* pKey, Fn&& fn) -> decltype(fn(PlistValue()))
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = pKey ? m_Values.find(pKey) : m_Values.end();
    return it == m_Values.end() ? decltype(fn(PlistValue()))() : fn(it->second);
}

bool SaveStore::GetBool(const char* pKey)
{
    return Get(pKey, [](const PlistValue& v) { return v.AsBool(); });
}

int32_t SaveStore::GetInt(const char* pKey)
{
    // Undoes the cast in SetInt: -5 is stored as 4294967291 and comes back as -5.
    return Get(pKey, [](const PlistValue& v) { return static_cast<int32_t>(v.AsUInt()); });
}

uint32_t SaveStore::GetUInt(const char* pKey)
{
    return Get(pKey, [](const PlistValue& v) { return v.AsUInt(); });
}

double SaveStore::GetDouble(const char* pKey)
{
    return Get(pKey, [](const PlistValue& v) { return v.AsDouble(); });
}

std::string SaveStore::GetString(const char* pKey)
{
    return Get(pKey, [](const PlistValue& v) { return v.AsString(); });
}

bool SaveStore::Has(const char* pKey)
{
    // The callback ignores the value, so a key stored as false still counts as present; an absent
    // one gives the default, false.
    return Get(pKey, [](const PlistValue&) { return true; });
}

void SaveStore::Set(const char* pKey, PlistValue value, bool bDefault)
{
    if (!pKey) return;
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // A default only fills a gap: a key that is present keeps its value, even one of another kind.
    // Test and store share one lock, so no other thread's value can slip in between and be
    // overwritten.
    if (bDefault && m_Values.count(pKey)) return;
    m_Values[pKey] = std::move(value);
}

void SaveStore::SetBool(const char* pKey, bool value, bool bDefault) { Set(pKey, PlistValue::Bool(value), bDefault); }
void SaveStore::SetInt(const char* pKey, int32_t value, bool bDefault)
{
    Set(pKey, PlistValue::Integer(static_cast<uint32_t>(value)), bDefault);
}
void SaveStore::SetUInt(const char* pKey, uint32_t value, bool bDefault) { Set(pKey, PlistValue::Integer(value), bDefault); }
void SaveStore::SetDouble(const char* pKey, double value, bool bDefault) { Set(pKey, PlistValue::Real(value), bDefault); }
void SaveStore::SetString(const char* pKey, const char* pValue, bool bDefault)
{
    // Null is stored as empty text, since a std::string cannot be built from a null pointer.
    Set(pKey, PlistValue::String(pValue ? pValue : ""), bDefault);
}
