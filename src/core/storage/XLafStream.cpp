/*
 * Presents a byte range of another stream as a stream of its own. Create fixes the bounds and
 * keeps a counted pointer to the source; Read draws from wherever the source stands and advances
 * its own position by what arrived. Moving the source between reads therefore changes which bytes
 * come out.
 */
#include "src/core/storage/XLafStream.h"

QIM_BEGIN_INTERFACE_MAP(XLafStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(XLafStream, XLafStream, nullptr, kClassKindPlain, nullptr)

XLafStream* XLafStream::Create(IXStream* pStream, uint32_t start, uint32_t end)
{
    if (!pStream || end < start) return nullptr;
    XLafStream* p = QimNewObject<XLafStream>();
    if (!p) return nullptr;
    p->m_pStream = pStream;
    p->m_uStart = start;
    p->m_uEnd = end;
    p->m_uPosition = start;
    return p;
}

HRESULT XLafStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    // In a window from 4 to 10 at position 8, a request for 5 bytes has 2 left and asks the source
    // for 2.
    uint32_t left = m_uPosition < m_uEnd ? m_uEnd - m_uPosition : 0;
    uint32_t want = length < left ? length : left;
    uint32_t got = 0;
    HRESULT hr = want ? m_pStream->Read(pBuffer, want, &got) : S_OK;
    if (got > want) got = want;
    m_uPosition += got;
    // Bytes that arrived before a failure are still counted, and the position has already moved
    // past them.
    if (hr < 0) {
        if (pCount) *pCount = got;
        return hr;
    }
    return QimStreamTransferResult(got, length, pCount, kStreamEndOfData);
}

HRESULT XLafStream::Seek(int32_t, uint32_t, uint32_t* pOld)
{
    if (pOld) *pOld = m_uPosition;
    return S_OK;
}

HRESULT XLafStream::Stat(XStreamStat* pStat)
{
    if (!pStat) return E_POINTER;
    *pStat = {m_uEnd - m_uStart, nullptr, 2};
    return S_OK;
}
