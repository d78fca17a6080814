/*
 * Keeps the process-wide root object and its three GUID-keyed maps of types, classes and services.
 * A class registration lands in both the class map and the type map, and creation looks a class id
 * up and asks the class object found for an instance. The service map owns one reference per
 * entry, while types and classes are plain pointers that are not counted here. The root is built
 * on first use and ends when Release brings its count to zero, which also releases the services
 * still registered.
 */
#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(IID_IQimmo, 0x5B0E1A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x05);
QIM_DEFINE_GUID(IID_IXTypeResolver, 0x5B0E1A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x06);

namespace {
Qimmo* s_pQimmo = nullptr;
}

QIM_BEGIN_INTERFACE_MAP(Qimmo)
QIM_INTERFACE_ENTRY(IID_IQimmo, IQimmo)
QIM_INTERFACE_ENTRY(IID_IXTypeResolver, IXTypeResolver)
QIM_END_INTERFACE_MAP()

Qimmo* Qimmo::GetInstance()
{
    // No reference is added for the caller. Once the root has ended, the next call builds a new
    // one with empty maps.
    if (!s_pQimmo) {
        void* mem = QimNew(sizeof(Qimmo));
        if (!mem) return nullptr;
        s_pQimmo = new (mem) Qimmo();
    }
    return s_pQimmo;
}

bool Qimmo::Exists() { return s_pQimmo != nullptr; }

HRESULT Qimmo::QueryInterface(const GUID& riid, void** ppOut)
{
    return QimInternalQueryInterface(static_cast<void*>(this), GetInterfaceMap(), riid, ppOut);
}

uint16_t Qimmo::Release()
{
    uint16_t n = --m_uRefCount;
    if (n == 0) {
        // The object was placed in a QimNew block, so its destructor is run by hand before
        // QimFree; the count is returned from a local because the member is gone by then.
        this->~Qimmo();
        QimFree(this);
    }
    return n;
}

Qimmo::~Qimmo()
{
    // The map's references go in class-id order; a service released here may not reach the
    // map again, so the map is detached first.
    std::vector<QimGuidMap<IUnknown*>::Entry> services;
    services.swap(m_services.Entries());
    for (auto& e : services) e.value->Release();
    m_types.Clear();
    m_classes.Clear();
    // Cleared last, so a service that calls GetInstance while it is released above still gets this
    // object instead of building a second root.
    if (s_pQimmo == this) s_pQimmo = nullptr;
}

HRESULT Qimmo::RegisterType(XBase::TypeInfo* pType)
{
    m_types.Set(pType->GetGuid(), pType);
    return S_OK;
}

uint32_t Qimmo::UnregisterType(XBase::TypeInfo* pType) { return m_types.Erase(*pType->GetGuid()); }

XBase::TypeInfo* Qimmo::FindType(const GUID& guid)
{
    XBase::TypeInfo** p = m_types.Find(guid);
    return p ? *p : nullptr;
}

XBase::TypeInfo* Qimmo::GetTypeAt(uint32_t index)
{
    auto* e = m_types.At(index);
    return e ? e->value : nullptr;
}

HRESULT Qimmo::RegisterClass(QimClass* pClass)
{
    m_classes.Set(pClass->GetClassId(), pClass);
    // The class object is itself a type, so FindType finds it under the same GUID.
    return RegisterType(pClass);
}

uint32_t Qimmo::UnregisterClass(QimClass* pClass)
{
    m_classes.Erase(*pClass->GetClassId());
    return UnregisterType(pClass);
}

QimClass* Qimmo::FindClass(const GUID& clsid)
{
    QimClass** p = m_classes.Find(clsid);
    return p ? *p : nullptr;
}

QimClass* Qimmo::GetClassAt(uint32_t index)
{
    auto* e = m_classes.At(index);
    return e ? e->value : nullptr;
}

IUnknown* Qimmo::CreateInstance(const GUID& clsid)
{
    QimClass* pClass = FindClass(clsid);
    return pClass ? pClass->CreateInstance() : nullptr;
}

HRESULT Qimmo::CreateInstanceAs(const GUID& clsid, const GUID& riid, void** ppOut)
{
    if (!ppOut) return E_POINTER;
    IUnknown* p = CreateInstance(clsid);
    if (!p) {
        *ppOut = nullptr;
        return E_FAIL;
    }
    HRESULT hr = p->QueryInterface(riid, ppOut);
    if (hr < 0) {
        // A new object has count 0, so after a failed query nothing holds it; going up to 1 and
        // back makes Release end it.
        p->AddRef();
        p->Release();
    }
    return hr;
}

IUnknown* Qimmo::GetService(const GUID& clsid)
{
    IUnknown** p = m_services.Find(clsid);
    return p ? *p : CreateInstance(clsid);
}

IUnknown* Qimmo::FindService(const GUID& clsid)
{
    IUnknown** p = m_services.Find(clsid);
    return p ? *p : nullptr;
}

HRESULT Qimmo::RegisterService(const GUID& clsid, IUnknown* pService)
{
    if (!pService) return E_POINTER;
    pService->AddRef();
    // The map keeps the address of clsid, not a copy, so the GUID must outlive the entry.
    m_services.Set(&clsid, pService);
    return S_OK;
}

HRESULT Qimmo::UnregisterService(const GUID& clsid, IUnknown* pService)
{
    if (pService) pService->Release();
    m_services.Erase(clsid);
    return S_OK;
}

uint16_t Qimmo::ProbeCount(IUnknown* p)
{
    // AddRef reports the count before the increment, so a service held by the map alone gives 1.
    // The map's own reference keeps this Release from reaching zero.
    uint16_t before = p->AddRef();
    p->Release();
    return before;
}

HRESULT Qimmo::ReleaseServiceIfUnused(const GUID& clsid)
{
    IUnknown** pp = m_services.Find(clsid);
    if (!pp) return E_FAIL;
    IUnknown* p = *pp;
    if (ProbeCount(p) != 1) return S_FALSE;
    m_services.Erase(clsid);
    p->Release();
    return S_OK;
}

HRESULT Qimmo::ReleaseUnusedServices()
{
    bool dropped = true;
    while (dropped) {
        dropped = false;
        // One at a time: a service that holds another releases it when it goes, so the
        // other's count is only known after that.
        auto& entries = m_services.Entries();
        // If A holds B, the counts are 1 and 2: B is passed over, A is dropped, and the restarted
        // scan finds B at 1. The restart is also needed because the release may have changed the
        // vector.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (ProbeCount(entries[i].value) != 1) continue;
            IUnknown* p = entries[i].value;
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            p->Release();
            dropped = true;
            break;
        }
    }
    return S_OK;
}

QimClass* Qimmo::FindClassByName(const char* pName) { return QimClass::FindByName(pName, 0); }

IUnknown* QimCreateInstance(const GUID& clsid)
{
    Qimmo* q = Qimmo::GetInstance();
    return q ? q->CreateInstance(clsid) : nullptr;
}
