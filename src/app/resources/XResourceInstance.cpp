#include "XResourceInstance.h"

#include "XBaseResourceDescriptor.h"

XResourceInstance::~XResourceInstance() { ReleaseDescriptor(); }

HRESULT XResourceInstance::QueryInterface(const GUID&, void** ppOut)
{
    if (ppOut) *ppOut = nullptr;
    return E_NOINTERFACE;
}

uint16_t XResourceInstance::AddRef()
{
    const uint16_t before = GetRefCount();
    m_uState = static_cast<uint16_t>((m_uState & ~kInstanceCountMask) | ((m_uState + 1) & kInstanceCountMask));
    return before;
}

uint16_t XResourceInstance::Release()
{
    m_uState = static_cast<uint16_t>((m_uState & ~kInstanceCountMask) | ((m_uState - 1) & kInstanceCountMask));
    const uint16_t count = GetRefCount();
    if (count == 0) Recycle();
    return count;
}

HRESULT XResourceInstance::Initialise(IXBaseResourceDescriptor*, uint8_t scene, uint32_t flags)
{
    m_uScene = scene;
    m_uState = static_cast<uint16_t>((m_uState & ~kInstanceRealClock) | ((flags & 1u) ? kInstanceRealClock : 0));
    return E_NOTIMPL;
}

void XResourceInstance::ReleaseDescriptor()
{
    if (m_pDescriptor) m_pDescriptor->Release();
    m_pDescriptor = nullptr;
}
