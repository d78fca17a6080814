/*
 * Serves reads from memory by one of two paths: ReadMapped when SetStream found a mapped
 * interface, otherwise a loop that copies from the window and calls Fill when the position lies
 * outside it. Both paths advance m_uPosition, which is separate from the wrapped stream's own
 * position; Fill lines that one up just before loading. SetStream must come first, since reading
 * bytes without a stream fails.
 */
#include "src/core/text/XBufferedStream.h"

#include <cstring>

QIM_DEFINE_GUID(CLSID_XBufferedStream, 0x5B0E1A14, 0x3C2D, 0x4E11, 0x8A, 0x40, 0x51, 0x7E, 0x14, 0x00, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(XBufferedStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_CLASS(XBufferedStream, XBufferedStream, &CLSID_XBufferedStream, kClassKindPlain, nullptr)

XBufferedStream::~XBufferedStream() { QimFree(m_pWindow); }

void XBufferedStream::SetStream(IXStream* pStream)
{
    m_pStream = pStream;
    // A zero length marks the window as empty, so bytes of the former stream are not served for
    // the new one. The allocation is kept for reuse.
    m_uWindowLength = 0;
    m_pMapped = nullptr;
    void* p = nullptr;
    if (pStream && pStream->QueryInterface(IID_IXMemoryMappedStream, &p) == S_OK) {
        m_pMapped = static_cast<IXMemoryMappedStream*>(p);
        m_pMapped->Release();  // the stream itself is held through m_pStream
    }
}

HRESULT XBufferedStream::ReadMapped(uint8_t* pOut, uint32_t length, uint32_t* pCount)
{
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    HRESULT hr = m_pMapped->GetBuffer(&buffer);
    if (hr >= 0) hr = m_pMapped->Stat(&stat);
    if (hr < 0) return hr;
    uint32_t size = stat.uSize < buffer.uCapacity ? stat.uSize : buffer.uCapacity;
    // A position past the end gives 0 here; the bare unsigned subtraction would wrap to a huge
    // count and the copy would leave the buffer.
    uint32_t available = m_uPosition < size ? size - m_uPosition : 0;
    uint32_t take = length < available ? length : available;
    if (take) std::memcpy(pOut, buffer.pBytes + m_uPosition, take);
    m_uPosition += take;
    return QimStreamTransferResult(take, length, pCount, kStreamEndOfData);
}

HRESULT XBufferedStream::Fill(uint32_t alignedStart)
{
    if (!m_pStream) return E_FAIL;
    if (!m_pWindow) {
        m_pWindow = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(m_uWindowSize)));
        if (!m_pWindow) return E_FAIL;
        m_uWindowLength = 0;
    }
    // Emptied before the steps that can fail, so that after a failed seek Read finds no old bytes
    // under the new start.
    m_uWindowLength = 0;
    m_uWindowStart = alignedStart;
    uint32_t position = 0;
    HRESULT hr = m_pStream->Seek(0, kSeekCurrent, &position);
    if (hr < 0) return hr;
    // After a full window the wrapped stream already stands at the next one, so a sequential run
    // needs no seek between windows.
    if (position != alignedStart) {
        hr = m_pStream->Seek(static_cast<int32_t>(alignedStart), kSeekSet, nullptr);
        // A window that starts beyond the end of the data is empty.
        if (hr == kStreamSeekFailed) return kStreamEndOfData;
        if (hr < 0) return hr;
    }
    uint32_t got = 0;
    hr = m_pStream->Read(m_pWindow, m_uWindowSize, &got);
    m_uWindowLength = got < m_uWindowSize ? got : m_uWindowSize;
    return hr;
}

HRESULT XBufferedStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    auto* out = static_cast<uint8_t*>(pBuffer);
    uint32_t done = 0;
    if (pCount) *pCount = 0;
    if (length && !out) return E_POINTER;
    if (m_pMapped) return ReadMapped(out, length, pCount);
    while (done < length) {
        // The window is loaded again only when it does not hold the byte at the position.
        uint32_t offset = m_uPosition - m_uWindowStart;
        bool inside = m_uPosition >= m_uWindowStart && offset < m_uWindowLength;
        // The mask rounds down to a window start and relies on the size being a power of two:
        // position 70000 loads the window at 65536 and reads from offset 4464.
        HRESULT hr = inside ? S_OK : Fill(m_uPosition & ~(m_uWindowSize - 1));
        // Only bytes inside the window are valid (the position may lie past the data).
        offset = m_uPosition - m_uWindowStart;
        uint32_t available = offset < m_uWindowLength ? m_uWindowLength - offset : 0;
        uint32_t take = length - done < available ? length - done : available;
        if (take) std::memcpy(out + done, m_pWindow + offset, take);
        m_uPosition += take;
        done += take;
        // Bytes that arrived before the failure are already copied and counted, so the caller
        // learns how far the read came. The end of data is left to the check below.
        if (hr < 0 && hr != kStreamEndOfData) {
            if (pCount) *pCount = done;
            return hr;
        }
        // No byte gained even after a load means the data has ended; without this exit the loop
        // would never finish.
        if (take == 0) break;
    }
    return QimStreamTransferResult(done, length, pCount, kStreamEndOfData);
}

HRESULT XBufferedStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    // Dropped before the write and whatever its result, since the buffered bytes may no longer
    // match the stream.
    m_uWindowLength = 0;
    if (!m_pStream) return E_FAIL;
    return m_pStream->Write(pBuffer, length, pCount);
}

HRESULT XBufferedStream::Seek(int32_t offset, uint32_t origin, uint32_t* pOld)
{
    if (pOld) *pOld = m_uPosition;
    switch (origin) {
    case kSeekSet: m_uPosition = static_cast<uint32_t>(offset); break;
    // Unsigned addition wraps, so a negative offset moves back: from 100, an offset of -30 gives
    // 70. The result is not checked against the size; a position past the end shows up as a short
    // read.
    case kSeekCurrent: m_uPosition += static_cast<uint32_t>(offset); break;
    case kSeekEnd: {
        if (!m_pStream) return E_FAIL;
        XStreamStat stat = {};
        // The position is assigned only after the size is known, so a failure here leaves it as it
        // was.
        HRESULT hr = m_pStream->Stat(&stat);
        if (hr < 0) return hr;
        m_uPosition = stat.uSize + static_cast<uint32_t>(offset);
        break;
    }
    default: return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT XBufferedStream::SetSize(uint32_t size) { return m_pStream ? m_pStream->SetSize(size) : E_FAIL; }

HRESULT XBufferedStream::Stat(XStreamStat* pStat) { return m_pStream ? m_pStream->Stat(pStat) : E_FAIL; }
