// One member of a zip archive as a read-only stream. Deflated members are inflated on the
// fly through zlib; stored members are copied. Every refill positions the archive stream
// afresh, so several members of one archive can be read in turn. The CRC-32 of the delivered
// bytes is checked when the last byte is delivered.
//
// Any failure (damaged data, compressed bytes that run out or end early, a CRC mismatch, a
// failing archive stream) makes this read and every later read fail with E_FAIL.
#pragma once
#include <zlib.h>

#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"
#include "src/zip/XZipArchive.h"

class XZipStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XZipStream)
public:
    static constexpr uint32_t kInputSize = 32768;

    XZipStream() = default;
    ~XZipStream();

    // Takes the archive and its stream (counted) and the member's data at dataOffset with
    // its sizes; the method is kZipStored or kZipDeflated. E_FAIL when zlib refuses.
    HRESULT Init(XZipArchive* pArchive, IXStream* pArchiveStream, uint32_t dataOffset, const XZipEntry& entry);

    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void*, uint32_t, uint32_t* pCount) override;
    // Origin kSeekSet: to any offset inside the member (kStreamSeekFailed beyond it); a move
    // back starts reading again from the member's start, and the bytes up to the offset are
    // read and dropped. (A read buffer reloads its window from the window's start, and the
    // XML reader reads its document twice from offset 0.) Origin kSeekCurrent: offset 0 only
    // (kStreamBadSeekOrigin for others). kSeekEnd: E_NOTIMPL.
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    HRESULT SetSize(uint32_t) override { return E_NOTIMPL; }
    // Size = the uncompressed size.
    HRESULT Stat(XStreamStat* pStat) override;

private:
    HRESULT Restart();
    // Reads and drops bytes until the position is the target.
    HRESULT SkipTo(uint32_t target);
    HRESULT Fail();
    // Reads the next chunk of compressed bytes into the input buffer.
    HRESULT Refill();
    HRESULT ReadStored(uint8_t* pOut, uint32_t length, uint32_t* pDone);
    HRESULT ReadDeflated(uint8_t* pOut, uint32_t length, uint32_t* pDone);

    QimPtr<XZipArchive> m_pArchive;
    QimPtr<IXStream> m_pArchiveStream;
    uint32_t m_uDataOffset = 0;
    uint32_t m_uCompressedSize = 0;
    uint32_t m_uUncompressedSize = 0;
    uint32_t m_uExpectedCrc = 0;
    uint16_t m_uMethod = kZipStored;
    uint32_t m_uPosition = 0;  // bytes delivered so far
    uint32_t m_uConsumed = 0;  // compressed bytes taken from the archive so far
    uint32_t m_uCrc = 0;       // of the bytes delivered so far
    uint8_t m_bInflating = 0;  // the zlib state is initialised
    uint8_t m_bEnded = 0;      // the deflate data reached its end marker
    uint8_t m_bFailed = 0;
    z_stream m_zlib{};
    uint8_t m_input[kInputSize];
};
