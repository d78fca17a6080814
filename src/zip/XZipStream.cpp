/*
 * Delivers the uncompressed bytes of one archive member. Read is the centre: it copies or
 * inflates, then updates the running CRC and the position and checks both at the member's end.
 * Seek is built on it, rewinding with Restart where needed and then reading forward through
 * SkipTo, so skipped bytes pass the same checks. The archive's stream is shared with other
 * members, so its position is set before each fetch. Once Fail has set its flag, nothing here
 * clears it, not even a rewind.
 */
#include "src/zip/XZipStream.h"

QIM_BEGIN_INTERFACE_MAP(XZipStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_END_INTERFACE_MAP()
// Made by the archive only.
QIM_IMPLEMENT_CLASS(XZipStream, XZipStream, nullptr, kClassKindPlain, nullptr)

XZipStream::~XZipStream()
{
    // Only a deflated member whose Init succeeded has zlib state to free; a stored one never sets
    // the flag.
    if (m_bInflating) inflateEnd(&m_zlib);
}

HRESULT XZipStream::Init(XZipArchive* pArchive, IXStream* pArchiveStream, uint32_t dataOffset, const XZipEntry& entry)
{
    m_pArchive = pArchive;
    m_pArchiveStream = pArchiveStream;
    m_uDataOffset = dataOffset;
    m_uCompressedSize = entry.uCompressedSize;
    m_uUncompressedSize = entry.uUncompressedSize;
    m_uExpectedCrc = entry.uCrc32;
    m_uMethod = entry.uMethod;
    if (m_uMethod == kZipDeflated) {
        m_zlib = z_stream{};
        if (inflateInit2(&m_zlib, -MAX_WBITS) != Z_OK) return E_FAIL;  // raw deflate, 32 KB window
        m_bInflating = 1;
    }
    return S_OK;
}

HRESULT XZipStream::Fail()
{
    m_bFailed = 1;
    return E_FAIL;
}

HRESULT XZipStream::Restart()
{
    // inflateReset keeps the memory and the raw format chosen in Init, so a rewind needs no new
    // setup.
    if (m_bInflating && inflateReset(&m_zlib) != Z_OK) return Fail();
    // Input left over from the old position must go: with none available, the next inflation
    // refills from the member's first compressed byte.
    m_zlib.avail_in = 0;
    m_uPosition = m_uConsumed = m_uCrc = 0;
    m_bEnded = 0;
    return S_OK;
}

HRESULT XZipStream::Refill()
{
    uint32_t left = m_uCompressedSize - m_uConsumed;
    // Takes a full buffer or whatever is left: 70000 compressed bytes arrive as 32768, 32768 and
    // 4464.
    uint32_t chunk = left < kInputSize ? left : kInputSize;
    uint32_t at = m_uDataOffset + m_uConsumed;
    uint32_t got = 0;
    // The archive stream seeks by a signed 32-bit offset, so a larger position is refused before
    // the cast could turn it negative. A short read counts as a failure too.
    if (at > 0x7FFFFFFFu || QIM_FAILED(m_pArchiveStream->Seek(static_cast<int32_t>(at), kSeekSet, nullptr)) ||
        QIM_FAILED(m_pArchiveStream->Read(m_input, chunk, &got)) || got != chunk)
        return E_FAIL;
    m_uConsumed += chunk;
    m_zlib.next_in = m_input;
    m_zlib.avail_in = chunk;
    return S_OK;
}

HRESULT XZipStream::ReadStored(uint8_t* pOut, uint32_t length, uint32_t* pDone)
{
    uint32_t at = m_uDataOffset + m_uPosition;
    uint32_t got = 0;
    if (length == 0) return S_OK;
    if (at > 0x7FFFFFFFu || QIM_FAILED(m_pArchiveStream->Seek(static_cast<int32_t>(at), kSeekSet, nullptr)) ||
        QIM_FAILED(m_pArchiveStream->Read(pOut, length, &got)) || got != length)
        return E_FAIL;
    *pDone = length;
    return S_OK;
}

// Inflates until the output is full or the deflate data ends. Asked for no bytes (at the
// member's end), it runs the data on to its end marker, which must come without output.
HRESULT XZipStream::ReadDeflated(uint8_t* pOut, uint32_t length, uint32_t* pDone)
{
    uint8_t none = 0;
    // zlib rejects a null output pointer even when there is no room to fill, so a dummy byte
    // stands in when no output is wanted.
    m_zlib.next_out = length ? pOut : &none;
    m_zlib.avail_out = length;
    while (!m_bEnded) {
        // Refills only once zlib has used up its input, since Refill overwrites the buffer that
        // next_in points into.
        if (m_zlib.avail_in == 0 && m_uConsumed < m_uCompressedSize && QIM_FAILED(Refill())) return E_FAIL;
        int r = inflate(&m_zlib, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            m_bEnded = 1;
            break;
        }
        if (r != Z_OK && r != Z_BUF_ERROR) return E_FAIL;
        if (length && m_zlib.avail_out == 0) break;
        // No progress possible: the compressed bytes are used up, or (at the end) the data
        // holds more than the member's size.
        if (r == Z_BUF_ERROR) return E_FAIL;
    }
    *pDone = length - m_zlib.avail_out;
    return S_OK;
}

HRESULT XZipStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    if (!pBuffer && length) return E_POINTER;
    if (m_bFailed) return E_FAIL;
    uint32_t left = m_uUncompressedSize - m_uPosition;
    uint32_t want = length < left ? length : left;
    bool atEnd = m_uPosition == m_uUncompressedSize;
    // A deflated member that has not met its end marker goes on even at the end position. This is
    // how an empty one (size 0) still gets its data run to the marker and its CRC checked on the
    // first read.
    if (atEnd && (m_uMethod == kZipStored || m_bEnded) && length) return kStreamEndOfData;

    auto* out = static_cast<uint8_t*>(pBuffer);
    uint32_t done = 0;
    HRESULT hr = m_uMethod == kZipStored ? ReadStored(out, want, &done) : ReadDeflated(out, want, &done);
    // The count is still 0 here, so a failed read reports no bytes even if part of the buffer was
    // written.
    if (QIM_FAILED(hr)) return Fail();
    m_uCrc = static_cast<uint32_t>(crc32(m_uCrc, out, done));
    m_uPosition += done;
    if (m_uPosition == m_uUncompressedSize) {
        // The whole member is out: its data must end here and match its CRC.
        if (m_uMethod == kZipDeflated && !m_bEnded) {
            uint32_t none = 0;
            if (QIM_FAILED(ReadDeflated(nullptr, 0, &none))) return Fail();
        }
        if (m_uCrc != m_uExpectedCrc) return Fail();
    } else if (m_bEnded) {
        return Fail();  // the data ended before the member's size
    }
    if (done == 0 && length) return kStreamEndOfData;
    return QimStreamTransferResult(done, length, pCount, kStreamEndOfData);
}

HRESULT XZipStream::Write(const void*, uint32_t, uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return E_NOTIMPL;
}

HRESULT XZipStream::Seek(int32_t offset, uint32_t origin, uint32_t* pOld)
{
    // Set before the origin is looked at, so the old position is reported even when the move is
    // refused.
    if (pOld) *pOld = m_uPosition;
    switch (origin) {
    case kSeekSet: {
        if (offset < 0 || static_cast<uint32_t>(offset) > m_uUncompressedSize) return kStreamSeekFailed;
        uint32_t target = static_cast<uint32_t>(offset);
        if (target == m_uPosition) return S_OK;
        // From position 5000 to 1000, the member restarts and 1000 bytes are dropped; from 1000 to
        // 5000, only the 4000 between are.
        if (target < m_uPosition && QIM_FAILED(Restart())) return E_FAIL;
        return SkipTo(target);
    }
    case kSeekCurrent:
        // Moves nothing, but gives the caller the current position through pOld.
        return offset == 0 ? S_OK : kStreamBadSeekOrigin;
    case kSeekEnd:
        return E_NOTIMPL;
    default:
        return kStreamBadSeekOrigin;
    }
}

HRESULT XZipStream::SkipTo(uint32_t target)
{
    uint8_t scratch[16384];
    while (m_uPosition < target) {
        uint32_t left = target - m_uPosition;
        uint32_t got = 0;
        // A skip of 40000 bytes takes reads of 16384, 16384 and 7232. The test for 0 bytes ends
        // the loop if a read succeeds without delivering anything.
        if (QIM_FAILED(Read(scratch, left < sizeof scratch ? left : sizeof scratch, &got)) || got == 0) return E_FAIL;
    }
    return S_OK;
}

HRESULT XZipStream::Stat(XStreamStat* pStat)
{
    if (!pStat) return E_POINTER;
    *pStat = XStreamStat{m_uUncompressedSize, nullptr, 2};
    return S_OK;
}
