/*
 * Answers a class's own reading code from a JSON entry, with a prototype's values as the fallback.
 * The scalar reads get their value through Take, which also marks the entry's key as used, while
 * records and objects come from the prototype by counters that only move forward. A failed read
 * returns an error code and leaves its reason in shared state, so a class that ignores the code is
 * still caught by Finish. Finish has to come after the class has read everything, since it judges
 * the marks the reads left behind.
 */
#include "tools/bundle/ManifestValuesIn.h"

#include <limits>

#include "src/core/text/XString.h"
#include "tools/bundle/PrototypeValues.h"

// The entry and the prototype are held by reference, so both must outlive the stream. Seeding the
// read set with the tool's keys keeps Finish from reporting them as unknown.
ManifestValuesIn::ManifestValuesIn(const nlohmann::json& entry, std::set<std::string> toolKeys, const PrototypeValues* pPrototype)
    : m_entry(entry),
      m_pPrototype(pPrototype),
      m_uBytes(entry.dump().size() + (pPrototype ? pPrototype->GetValues().dump().size() : 0)),
      m_read(std::move(toolKeys))
{
}

std::string ManifestValuesIn::Finish()
{
    // Callbacks run in the order they were added and stop at the first error; one that recorded
    // its own reason through the stream keeps it, because Fail does not overwrite.
    for (const auto& [context, callback] : m_postLoad)
        if (m_error.empty() && callback(context, this) < 0) Fail("the class refused its values after reading them");
    m_postLoad.clear();
    if (!m_error.empty()) return m_error;
    // Only the entry's keys are checked; a prototype value that nobody read is no error.
    for (const auto& [key, value] : m_entry.items())
        if (!m_read.count(key)) return "the class has no field \"" + key + "\"";
    return {};
}

HRESULT ManifestValuesIn::QueryInterface(const GUID& riid, void** ppOut)
{
    if (riid == IID_IXObjectInputStream || riid == IID_IUnknown) {
        *ppOut = static_cast<IXObjectInputStream*>(this);
        return S_OK;
    }
    *ppOut = nullptr;
    return E_NOINTERFACE;
}

const nlohmann::json* ManifestValuesIn::Take(const char* pName)
{
    if (!pName) return nullptr;
    // A key the record lacks is not looked up outside it, so a top-level field of the same name
    // cannot stand in for a record's field.
    if (m_pRecord) return m_pRecord->contains(pName) ? &(*m_pRecord)[pName] : nullptr;
    if (m_entry.contains(pName)) {
        m_read.insert(pName);
        return &m_entry[pName];
    }
    if (m_pPrototype && m_pPrototype->GetValues().contains(pName)) return &m_pPrototype->GetValues()[pName];
    return nullptr;
}

HRESULT ManifestValuesIn::BeginValue(const char* pName)
{
    const nlohmann::json* list = m_pPrototype && pName && !m_pRecord ? &m_pPrototype->GetValues() : nullptr;
    if (list && list->contains(pName) && (*list)[pName].is_array()) {
        const nlohmann::json& records = (*list)[pName];
        // The position starts at 0 for a new name and lasts across calls: with two records the
        // first two calls give records 0 and 1, and the third fails.
        size_t& next = m_nextRecord[pName];
        if (next < records.size()) {
            m_pRecord = &records[next++];
            return S_OK;
        }
    }
    return Fail(std::string("the class reads more \"") + (pName ? pName : "") + "\" records than its source makes");
}

HRESULT ManifestValuesIn::EndValue(const char*)
{
    m_pRecord = nullptr;
    return S_OK;
}

HRESULT ManifestValuesIn::Fail(const std::string& reason)
{
    if (m_error.empty()) m_error = reason;
    return E_FAIL;
}

HRESULT ManifestValuesIn::Unsupported(const char* pName)
{
    // An array the entry does not give succeeds with the caller's memory untouched, even where the
    // prototype has a value of that name.
    if (!pName || !m_entry.contains(pName)) return S_OK;
    m_read.insert(pName);
    return Fail(std::string("\"") + pName + "\" cannot be given as a manifest value");
}

HRESULT ManifestValuesIn::TakeObject(const char* pName, IXSerializable** ppObject)
{
    const bool given = pName && m_entry.contains(pName);
    // Objects are matched by position and not by name, through one counter that ReadObject and
    // ReadInterface share, so the class must read them in the order in which the prototype lists
    // them.
    if (!m_pPrototype || m_pRecord || given || m_uNextObject >= m_pPrototype->GetObjects().size())
        return Fail(std::string("the class holds objects") + (pName ? std::string(" (\"") + pName + "\")" : "") +
                    ", which a manifest entry cannot give");
    *ppObject = m_pPrototype->GetObjects()[m_uNextObject++].get();
    return S_OK;
}

HRESULT ManifestValuesIn::ReadObject(IXSerializable** ppObject, const char* pName)
{
    IXSerializable* made = nullptr;
    if (TakeObject(pName, &made) < 0) return E_FAIL;
    // The new reference is taken before the old one is released, so an object that replaces itself
    // survives. The caller's pointer must be null or own a reference.
    if (made) made->AddRef();
    if (*ppObject) (*ppObject)->Release();
    *ppObject = made;
    return S_OK;
}

HRESULT ManifestValuesIn::ReadInterface(void** ppOut, const GUID& riid)
{
    IXSerializable* made = nullptr;
    HRESULT hr = TakeObject(nullptr, &made);
    if (hr < 0) return hr;
    void* p = nullptr;
    // QueryInterface already adds the caller's reference, so there is no AddRef here; a null
    // object passes through as a null pointer.
    if (made && made->QueryInterface(riid, &p) < 0) return Fail("the prototype holds an object of another kind than the class reads");
    IUnknown* old = static_cast<IUnknown*>(*ppOut);
    *ppOut = p;
    if (old) old->Release();
    return S_OK;
}

HRESULT ManifestValuesIn::AddPostLoadCallback(void* pContext, QimPostLoadCallback pfnCallback, int32_t)
{
    m_postLoad.emplace_back(pContext, pfnCallback);
    return S_OK;
}

HRESULT ManifestValuesIn::ReadObjects(IXSerializable** ppObjects, uint32_t, const char* pName) { return ReadObject(ppObjects, pName); }

HRESULT ManifestValuesIn::ReadTag(const void*, uint32_t) { return Fail("the class reads a tag, which a manifest entry cannot give"); }

HRESULT ManifestValuesIn::ReadCount(uint32_t* pCount, const char* pName)
{
    *pCount = 0;
    // A prototype's count is still read here, over the 0 set above.
    if (pName && !m_entry.contains(pName)) return ReadInteger(pCount, pName);
    return Unsupported(pName);
}

template <class T>
HRESULT ManifestValuesIn::ReadInteger(T* pValue, const char* pName)
{
    const nlohmann::json* v = Take(pName);
    if (!v) return S_OK;
    // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, so each
    // branch checks one bound. For uint8_t, 255 fits, while 256 and -1 fail; 1.0 is a float and
    // fails too.
    if (v->is_number_unsigned()) {
        const uint64_t n = v->get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            *pValue = static_cast<T>(n);
            return S_OK;
        }
    } else if (v->is_number_integer()) {
        const int64_t n = v->get<int64_t>();
        if (std::numeric_limits<T>::is_signed && n >= static_cast<int64_t>(std::numeric_limits<T>::min())) {
            *pValue = static_cast<T>(n);
            return S_OK;
        }
    }
    return Fail(std::string("\"") + pName + "\" is not a whole number from " + std::to_string(std::numeric_limits<T>::min() + 0) +
                " to " + std::to_string(std::numeric_limits<T>::max() + 0));
}

HRESULT ManifestValuesIn::ReadBool(bool* pValue, const char* pName)
{
    const nlohmann::json* v = Take(pName);
    if (!v) return S_OK;
    if (!v->is_boolean()) return Fail(std::string("\"") + pName + "\" is not true or false");
    *pValue = v->get<bool>();
    return S_OK;
}

HRESULT ManifestValuesIn::ReadFloat64(double* pValue, const char* pName)
{
    const nlohmann::json* v = Take(pName);
    if (!v) return S_OK;
    if (!v->is_number()) return Fail(std::string("\"") + pName + "\" is not a number");
    *pValue = v->get<double>();
    return S_OK;
}

HRESULT ManifestValuesIn::ReadFloat32(float* pValue, const char* pName)
{
    // Starting from the member's present value lets a missing key write the same finite number
    // back, as float to double and back is exact.
    double d = *pValue;
    const HRESULT hr = ReadFloat64(&d, pName);
    if (hr < 0) return hr;
    if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
        return Fail(std::string("\"") + pName + "\" is out of range");
    *pValue = static_cast<float>(d);
    return S_OK;
}

HRESULT ManifestValuesIn::ReadString(XString& value, const char* pName)
{
    const nlohmann::json* v = Take(pName);
    if (!v) return S_OK;
    if (!v->is_string()) return Fail(std::string("\"") + pName + "\" is not a string");
    const std::string& s = v->get_ref<const std::string&>();
    // The XString is made from a C string, which would end at the first zero byte and silently
    // lose the rest.
    if (s.find('\0') != std::string::npos) return Fail(std::string("\"") + pName + "\" holds a zero byte");
    value = XString(s.c_str());
    return S_OK;
}
