/*
 * Answers interface queries by walking a class's interface map, and ends the life of heap objects.
 * Chain entries make the walk recursive: the object pointer is moved to the base class's part and
 * the search goes on in that class's map. Pointer and map must change together, since each cast
 * function expects the start of its own class.
 */
#include "src/core/object/QimObject.h"

#include "src/core/object/QimClass.h"

QIM_DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
QIM_DEFINE_GUID(IID_IXTypedObject, 0x5B0E1A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x01, 0x00, 0x01);

// Called from the base destructor, when the derived parts are already gone; while it is null that
// step is skipped.
void (*g_pfnQimReleaseDxFields)(QimObjectBase* pObject) = nullptr;

void QimDestroyHeapObject(QimClass* pClass, QimObjectBase* pObject, void (*destroy)(QimObjectBase*))
{
    pClass->OnFinalRelease(pObject);
    // The live-list links sit inside the object, so unlinking must precede destroy, which frees
    // them.
    QimClass::UnlinkInstance(pClass, pObject);
    destroy(pObject);
}

namespace {

HRESULT Answer(IUnknown* pPart, void** ppOut)
{
    // The caller owns this reference and must release it.
    pPart->AddRef();
    *ppOut = pPart;
    return S_OK;
}

}  // namespace

HRESULT QimInternalQueryInterface(void* pObject, const QimInterfaceEntry* pMap, const GUID& riid, void** ppOut)
{
    if (!ppOut) return E_POINTER;
    *ppOut = nullptr;
    // Handled ahead of the map so that every query for IUnknown yields the same pointer, whichever
    // interface it came through.
    if (QimGuidEqual(riid, IID_IUnknown)) {
        IUnknown* identity = QimIdentityPart(pObject, pMap);
        return identity ? Answer(identity, ppOut) : E_NOINTERFACE;
    }
    for (const QimInterfaceEntry* e = pMap; e->pfnCast || e->pfnResolver; ++e) {
        if (e->pIid && !QimGuidEqual(*e->pIid, riid)) continue;
        if (e->pfnCast) return Answer(e->pfnCast(pObject), ppOut);
        HRESULT hr = e->pfnResolver(pObject, riid, ppOut, e->pData);
        if (hr == S_OK) return S_OK;
        // A failure ends the search only for an entry with its own IID. A chain entry has none, so
        // its E_NOINTERFACE moves on to the next entry.
        if (hr < 0 && e->pIid) return hr;
    }
    return E_NOINTERFACE;
}

IUnknown* QimIdentityPart(void* pObject, const QimInterfaceEntry* pMap)
{
    // A map that starts with a chain takes the identity of the base class's map.
    while (!pMap[0].pfnCast && pMap[0].pfnResolver == &QimChainResolver) {
        auto* chain = static_cast<const _QimChainData*>(pMap[0].pData);
        pObject = chain->pfnToBase(pObject);
        pMap = chain->pfnMap();
    }
    return pMap[0].pfnCast ? pMap[0].pfnCast(pObject) : nullptr;
}

HRESULT QimChainResolver(void* pObject, const GUID& riid, void** ppOut, const void* pData)
{
    auto* chain = static_cast<const _QimChainData*>(pData);
    return QimInternalQueryInterface(chain->pfnToBase(pObject), chain->pfnMap(), riid, ppOut);
}
