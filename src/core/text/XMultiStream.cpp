/*
 * Fans each write out to a list of counted outputs, in the order they were added. With no outputs
 * a write still succeeds and reports the full length.
 */
#include "src/core/text/XMultiStream.h"

QIM_DEFINE_GUID(CLSID_XMultiStream, 0x5B0E1A14, 0x3C2D, 0x4E11, 0x8A, 0x40, 0x51, 0x7E, 0x14, 0x00, 0x01, 0x04);

QIM_BEGIN_INTERFACE_MAP(XMultiStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XMultiStream, XMultiStream, &CLSID_XMultiStream, kClassKindPlain, nullptr)

HRESULT XMultiStream::AddStream(IXSequentialStream* pStream)
{
    if (!pStream || pStream == static_cast<IXSequentialStream*>(this)) return E_FAIL;
    // Stored before it is counted, so a failed append leaves no stray reference.
    if (!m_streams.PushBack(pStream)) return E_FAIL;
    pStream->AddRef();
    return S_OK;
}

HRESULT XMultiStream::RemoveAll()
{
    // Detached first: releasing an output may reach this stream again.
    XDynArray<IXSequentialStream*> streams(static_cast<XDynArray<IXSequentialStream*>&&>(m_streams));
    // The member list is already empty here; the local array frees the block when it goes out of
    // scope.
    for (IXSequentialStream* p : streams) p->Release();
    return S_OK;
}

HRESULT XMultiStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (pCount) *pCount = length;  // each output reports its own count in turn
    for (IXSequentialStream* p : m_streams) {
        // Each output overwrites the count, so the caller ends up with that of the last one
        // called.
        HRESULT hr = p->Write(pBuffer, length, pCount);
        if (hr < 0) return hr;
    }
    return S_OK;
}
