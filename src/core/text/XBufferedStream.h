// A read buffer over another stream: reads move through 64 KB windows aligned to 64 KB, so
// a run of small reads costs one read of the wrapped stream per window. Over a stream that
// keeps its bytes in memory (IXMemoryMappedStream) reads copy straight from those bytes
// instead, asked for afresh on every read. Writes go straight through and drop the window.
// The buffered position is its own; seeks only move it.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"

QIM_DECLARE_GUID(CLSID_XBufferedStream);

class XBufferedStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XBufferedStream)
public:
    static constexpr uint32_t kWindowSize = 65536;

    XBufferedStream() = default;
    ~XBufferedStream();

    void SetStream(IXStream* pStream);
    IXStream* GetStream() const { return m_pStream; }

    // Reads stop at the end of the wrapped stream with a short count; any other failure of
    // the wrapped stream is passed up.
    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    HRESULT SetSize(uint32_t size) override;
    HRESULT Stat(XStreamStat* pStat) override;

private:
    HRESULT ReadMapped(uint8_t* pOut, uint32_t length, uint32_t* pCount);
    // Loads the window that starts at the aligned position. A window that holds fewer bytes
    // than its size (the end of the data, or a failed read) is loaded again when a read
    // passes its end, so a failure is reported on every read that needs the missing bytes.
    HRESULT Fill(uint32_t alignedStart);

    QimPtr<IXStream> m_pStream;
    IXMemoryMappedStream* m_pMapped = nullptr;  // the wrapped stream's mapped face, when it has one
    uint32_t m_uWindowSize = kWindowSize;
    uint8_t* m_pWindow = nullptr;
    uint32_t m_uWindowStart = 0;
    uint32_t m_uWindowLength = 0;
    uint32_t m_uPosition = 0;
};
