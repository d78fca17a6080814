// A read-only window [start, end) of another stream, for playback files. The wrapped stream
// must stand at the window's position; the window never re-seeks it.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"

class XLafStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XLafStream)
public:
    // A window over the stream (counted) from start to end, positioned at start; null for a
    // null stream, an end before the start, or without memory.
    static XLafStream* Create(IXStream* pStream, uint32_t start, uint32_t end);

    // Reads at most up to the end of the window; the position moves by the bytes obtained.
    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    // Reports the position (in the wrapped stream) and moves nothing.
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    HRESULT SetSize(uint32_t) override { return E_NOTIMPL; }
    HRESULT Stat(XStreamStat* pStat) override;

private:
    QimPtr<IXStream> m_pStream;
    uint32_t m_uEnd = 0;
    uint32_t m_uStart = 0;
    uint32_t m_uPosition = 0;
};
