/*
 * Collects what a descriptor writes about itself into a JSON object keyed by field name, with its
 * objects held apart in write order. BeginValue redirects the writes that follow into a new record
 * until EndValue. The first write that cannot be kept sets the error text.
 */
#include "tools/bundle/PrototypeValues.h"

#include "src/core/text/XString.h"

HRESULT PrototypeValues::QueryInterface(const GUID& riid, void** ppOut)
{
    if (riid == IID_IXObjectOutputStream || riid == IID_IUnknown) {
        *ppOut = static_cast<IXObjectOutputStream*>(this);
        return S_OK;
    }
    *ppOut = nullptr;
    return E_NOINTERFACE;
}

HRESULT PrototypeValues::BeginValue(const char* pName)
{
    if (m_pRecord || !pName) return Unkept(pName);
    nlohmann::json& list = m_values[pName];
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(nlohmann::json::object());
    // This pointer into the list stays valid while the record is open, since only BeginValue grows
    // the list and it refuses to nest.
    m_pRecord = &list.back();
    return S_OK;
}

HRESULT PrototypeValues::EndValue()
{
    m_pRecord = nullptr;
    return S_OK;
}

HRESULT PrototypeValues::WriteObject(IXSerializable* pObject, const char* pName)
{
    if (m_pRecord || !pName) return Unkept(pName);
    m_objects.emplace_back(pObject);
    return S_OK;
}

template <class T>
HRESULT PrototypeValues::Keep(T value, const char* pName)
{
    if (!pName) return Unkept(pName);
    (m_pRecord ? *m_pRecord : m_values)[pName] = value;
    return S_OK;
}

HRESULT PrototypeValues::WriteString(const XString& value, const char* pName, bool)
{
    return Keep(std::string(value.c_str()), pName);
}

HRESULT PrototypeValues::Unkept(const char* pName)
{
    if (m_error.empty()) m_error = std::string("the prototype writes \"") + (pName ? pName : "") + "\" in a form a manifest cannot hold";
    return E_FAIL;
}
