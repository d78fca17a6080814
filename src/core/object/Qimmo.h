// The root object: maps class ids to class objects, GUIDs to types and class ids to services,
// and creates any registered class from its class id.
#pragma once
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(IID_IQimmo);
QIM_DECLARE_GUID(IID_IXTypeResolver);

struct IXTypeResolver : IUnknown {
    virtual QimClass* FindClassByName(const char* pName) = 0;
    virtual XBase::TypeInfo* FindType(const GUID& guid) = 0;

protected:
    ~IXTypeResolver() = default;
};

struct IQimmo : IUnknown {
    virtual HRESULT RegisterType(XBase::TypeInfo* pType) = 0;
    virtual uint32_t UnregisterType(XBase::TypeInfo* pType) = 0;
    virtual XBase::TypeInfo* FindType(const GUID& guid) = 0;
    virtual uint32_t GetTypeCount() = 0;
    virtual XBase::TypeInfo* GetTypeAt(uint32_t index) = 0;
    virtual HRESULT RegisterClass(QimClass* pClass) = 0;
    virtual uint32_t UnregisterClass(QimClass* pClass) = 0;
    virtual QimClass* FindClass(const GUID& clsid) = 0;
    virtual uint32_t GetClassCount() = 0;
    virtual QimClass* GetClassAt(uint32_t index) = 0;
    // The names share the given string; the getters copy it out.
    virtual HRESULT SetHostName(const XString& name) = 0;
    virtual HRESULT GetHostName(XString& name) = 0;
    virtual HRESULT SetAuxString(const XString& name) = 0;
    virtual HRESULT GetAuxString(XString& name) = 0;
    virtual HRESULT SetAppName(const XString& name) = 0;
    virtual HRESULT GetAppName(XString& name) = 0;
    virtual IUnknown* CreateInstance(const GUID& clsid) = 0;
    virtual HRESULT CreateInstanceAs(const GUID& clsid, const GUID& riid, void** ppOut) = 0;
    virtual IUnknown* GetService(const GUID& clsid) = 0;
    virtual HRESULT RegisterService(const GUID& clsid, IUnknown* pService) = 0;
    virtual HRESULT UnregisterService(const GUID& clsid, IUnknown* pService) = 0;
    virtual HRESULT ReleaseServiceIfUnused(const GUID& clsid) = 0;
    virtual HRESULT ReleaseUnusedServices() = 0;
    virtual QimClass* FindClassByName(const char* pName) = 0;
    virtual QimClass* FindClassByGuid(const GUID& clsid) = 0;

protected:
    ~IQimmo() = default;
};

// An ordered map from pointers to static GUIDs, ordered by the GUID bytes; equal bytes are
// one entry (a later insertion replaces the value).
template <class V>
class QimGuidMap {
public:
    struct Entry {
        const GUID* pKey;
        V value;
    };
    V* Find(const GUID& key)
    {
        auto it = LowerBound(key);
        return (it != m_entries.end() && QimGuidEqual(*it->pKey, key)) ? &it->value : nullptr;
    }
    void Set(const GUID* pKey, V value)
    {
        auto it = LowerBound(*pKey);
        if (it != m_entries.end() && QimGuidEqual(*it->pKey, *pKey)) {
            it->pKey = pKey;
            it->value = value;
        } else {
            m_entries.insert(it, Entry{pKey, value});
        }
    }
    uint32_t Erase(const GUID& key)
    {
        auto it = LowerBound(key);
        if (it == m_entries.end() || !QimGuidEqual(*it->pKey, key)) return 0;
        m_entries.erase(it);
        return 1;
    }
    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    Entry* At(uint32_t i) { return i < m_entries.size() ? &m_entries[i] : nullptr; }
    std::vector<Entry>& Entries() { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    typename std::vector<Entry>::iterator LowerBound(const GUID& key)
    {
        auto it = m_entries.begin(), end = m_entries.end();
        size_t n = m_entries.size();
        while (n > 0) {
            size_t half = n / 2;
            if (QimGuidCompare(*it[half].pKey, key) < 0) {
                it += half + 1;
                n -= half + 1;
            } else {
                n = half;
            }
        }
        (void)end;
        return it;
    }
    std::vector<Entry> m_entries;
};

class Qimmo final : public IQimmo, public IXTypeResolver, public QimObjectBase {
public:
    // The root object; the first call builds it.
    static Qimmo* GetInstance();
    static const QimInterfaceEntry* GetInterfaceMap();

    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override { return m_uRefCount++; }
    uint16_t Release() override;

    HRESULT RegisterType(XBase::TypeInfo* pType) override;
    uint32_t UnregisterType(XBase::TypeInfo* pType) override;
    XBase::TypeInfo* FindType(const GUID& guid) override;
    uint32_t GetTypeCount() override { return m_types.Count(); }
    XBase::TypeInfo* GetTypeAt(uint32_t index) override;
    HRESULT RegisterClass(QimClass* pClass) override;
    uint32_t UnregisterClass(QimClass* pClass) override;
    QimClass* FindClass(const GUID& clsid) override;
    uint32_t GetClassCount() override { return m_classes.Count(); }
    QimClass* GetClassAt(uint32_t index) override;
    HRESULT SetHostName(const XString& name) override { return SetName(m_hostName, name); }
    HRESULT GetHostName(XString& name) override { return GetName(m_hostName, name); }
    HRESULT SetAuxString(const XString& name) override { return SetName(m_auxString, name); }
    HRESULT GetAuxString(XString& name) override { return GetName(m_auxString, name); }
    HRESULT SetAppName(const XString& name) override { return SetName(m_appName, name); }
    HRESULT GetAppName(XString& name) override { return GetName(m_appName, name); }
    IUnknown* CreateInstance(const GUID& clsid) override;
    HRESULT CreateInstanceAs(const GUID& clsid, const GUID& riid, void** ppOut) override;
    IUnknown* GetService(const GUID& clsid) override;
    HRESULT RegisterService(const GUID& clsid, IUnknown* pService) override;
    HRESULT UnregisterService(const GUID& clsid, IUnknown* pService) override;
    HRESULT ReleaseServiceIfUnused(const GUID& clsid) override;
    HRESULT ReleaseUnusedServices() override;
    QimClass* FindClassByName(const char* pName) override;
    QimClass* FindClassByGuid(const GUID& clsid) override { return FindClass(clsid); }

    // The service registered under the class id, or null (nothing is created); no reference.
    IUnknown* FindService(const GUID& clsid);

    // Whether the root object exists now (for tests of the engine's life cycle).
    static bool Exists();

private:
    Qimmo() = default;
    ~Qimmo();
    // Adds and drops one reference; the count the service reported before the increment.
    static uint16_t ProbeCount(IUnknown* p);
    static HRESULT SetName(XString& field, const XString& name)
    {
        field = name;
        return S_OK;
    }
    static HRESULT GetName(const XString& field, XString& name)
    {
        name = field;
        return S_OK;
    }

    XString m_hostName = "localhost";
    XString m_auxString;
    XString m_appName;
    QimGuidMap<XBase::TypeInfo*> m_types;
    QimGuidMap<QimClass*> m_classes;
    QimGuidMap<IUnknown*> m_services;
};

// Creates an object by class id; the new object has count 0. Null for an unknown class id.
IUnknown* QimCreateInstance(const GUID& clsid);
