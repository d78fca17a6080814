/*
 * Carries a stream over a buffered C library FILE. Open turns the flags into a mode, opens and
 * checks a descriptor, then wraps it with fdopen. Read, Write and Seek share two pieces of state:
 * m_uPosition, a cached offset that is taken afresh from the file when a transfer falls short, and
 * m_direction, which tells whether the next transfer needs a seek before it. Close is reached from
 * callers, from Open before it takes a new file, and from the destructor.
 */
#include "src/core/storage/XIPhoneStream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFileFolders.h"

// {5B0E1A25-5302-4A10-9C11-2500000000A1}
QIM_DEFINE_GUID(IID_IXCloseableStream, 0x5B0E1A25, 0x5302, 0x4A10, 0x9C, 0x11, 0x25, 0x00, 0x00, 0x00, 0x00, 0xA1);

QIM_BEGIN_INTERFACE_MAP(XIPhoneStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_INTERFACE_ENTRY(IID_IXCloseableStream, IXCloseableStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(XIPhoneStream, XIPhoneStream, nullptr, kClassKindPlain, nullptr)

namespace {

// The open(2) flags of a C library mode ("rb", "wb", "w+b", "ab", "a+b").
int OpenFlags(const char* pMode)
{
    // The plus may stand second or third, so "w+b" and "wb+" both give O_RDWR; testing pMode[1]
    // first keeps a one-letter mode from being read past its end.
    const bool both = pMode[1] == '+' || (pMode[1] && pMode[2] == '+');
    int flags = both ? O_RDWR : (pMode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (pMode[0] == 'w') flags |= O_CREAT | O_TRUNC;
    if (pMode[0] == 'a') flags |= O_CREAT | O_APPEND;
    return flags;
}

// Opens a plain file without waiting for a writer or reader at the other end of a pipe and
// without following a final link when links are refused; -1 (the refusal line written) else.
int OpenPlainFile(const char* pPath, const char* pMode, bool bRefuseLinks)
{
    if (RefuseUnopenableFile(pPath, bRefuseLinks)) return -1;
    // O_NONBLOCK makes the open of a pipe return at once, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int flags = OpenFlags(pMode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (bRefuseLinks ? O_NOFOLLOW : 0);
    const int fd = ::open(pPath, flags, 0666);
    struct stat info{};
    // The first look went by path and may be out of date, so the descriptor itself is asked what
    // was opened.
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // Non-blocking mode was wanted for the open alone; it is taken off before the descriptor
        // is handed on.
        const int status = fcntl(fd, F_GETFL);
        if (status != -1 && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0) return fd;
    }
    // Something else took the file's place between the look and the open.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    // A second look, for the refusal line. ELOOP is what O_NOFOLLOW gives for a final link; an
    // ordinary failure such as ENOENT returns without it.
    if (fd >= 0 || error == ELOOP || error == ENXIO || error == ENODEV) RefuseUnopenableFile(pPath, bRefuseLinks);
    return -1;
}

}  // namespace

// The result of Close is lost here, so a caller who must know whether the last bytes were flushed
// calls Close first.
XIPhoneStream::~XIPhoneStream() { Close(); }

HRESULT XIPhoneStream::Open(const char* pPath, uint32_t flags, XStorageCallback pfnOpen, XStorageCallback pfnClose,
                            bool bRefuseLinks)
{
    if (!pPath) return E_POINTER;
    XString line("Opening ");
    if (line.Append(pPath) && line.AppendChar('\n')) WriteDebugOutput(line.c_str());
    // Closing comes before the mode check, so a failed Open leaves the stream closed. m_path still
    // holds the old path here, which is what the old close callback receives.
    Close();
    const char* mode = FileOpenMode(flags);
    if (!mode) return E_INVALIDARG;
    const int fd = OpenPlainFile(pPath, mode, bRefuseLinks);
    if (fd < 0) return kStreamOpenFailed;
    // From here the FILE owns the descriptor; only a failed fdopen leaves it to be closed by hand.
    m_pFile = fdopen(fd, mode);
    if (!m_pFile) {
        ::close(fd);
        return kStreamOpenFailed;
    }
    TakeFileOffset();
    m_direction = kNone;
    m_path = pPath;
    m_pfnOpen = pfnOpen;
    m_pfnClose = pfnClose;
    if (m_pfnOpen) m_pfnOpen(m_path.c_str());
    return S_OK;
}

HRESULT XIPhoneStream::Close()
{
    if (!m_pFile) return S_OK;
    // fclose ends the FILE even when it fails, so the pointer is cleared whatever the result and a
    // second Close finds nothing to do.
    int closed = std::fclose(m_pFile);
    m_pFile = nullptr;
    if (m_pfnClose) m_pfnClose(m_path.c_str());
    return closed == 0 ? S_OK : E_FAIL;
}

void XIPhoneStream::TakeFileOffset()
{
    long offset = std::ftell(m_pFile);
    m_uPosition = offset < 0 ? 0 : static_cast<uint32_t>(offset);
}

HRESULT XIPhoneStream::TurnTo(Direction direction)
{
    // The directions are -1 and 1, so negation gives the opposite one: after a write (1),
    // TurnTo(kRead) compares 1 with 1 and seeks. kNone (0) matches neither.
    if (m_direction == -direction) {
        if (std::fseek(m_pFile, 0, SEEK_CUR) != 0) return E_FAIL;
        m_direction = kNone;
    }
    return S_OK;
}

HRESULT XIPhoneStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    uint32_t count = 0;
    if (m_pFile) {
        if (QIM_FAILED(TurnTo(kRead))) return E_FAIL;
        count = static_cast<uint32_t>(std::fread(pBuffer, 1, length, m_pFile));
        // A full transfer moves the position by a known amount; after a short one the C library is
        // asked where it stands.
        if (count == length)
            m_uPosition += length;
        else
            TakeFileOffset();
        m_direction = kRead;
    }
    if (count == 0 && length != 0) return kStreamEndOfData;
    return QimStreamTransferResult(count, length, pCount, kStreamEndOfData);
}

HRESULT XIPhoneStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    if (!m_pFile) return E_FAIL;
    if (QIM_FAILED(TurnTo(kWrite))) return E_FAIL;
    uint32_t count = static_cast<uint32_t>(std::fwrite(pBuffer, 1, length, m_pFile));
    if (count == length)
        m_uPosition += length;
    else
        TakeFileOffset();
    m_direction = kWrite;
    if (pCount) *pCount = count;
    return count == length ? S_OK : E_FAIL;
}

HRESULT XIPhoneStream::Seek(int32_t offset, uint32_t origin, uint32_t* pOld)
{
    if (pOld) *pOld = m_uPosition;
    if (origin > kSeekEnd) return kStreamBadSeekOrigin;
    if (!m_pFile) return kStreamSeekFailed;
    // Neither shortcut touches m_direction, so a turn from writing to reading still gets its seek
    // from TurnTo.
    if (origin == kSeekCurrent && offset == 0) return S_OK;
    if (origin == kSeekSet && offset >= 0 && static_cast<uint32_t>(offset) == m_uPosition) return S_OK;
    m_direction = kNone;
    static const int s_whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (std::fseek(m_pFile, offset, s_whence[origin]) != 0) {
        TakeFileOffset();
        return kStreamSeekFailed;
    }
    // The end is not known here, so that case asks the file. Otherwise unsigned wrap-around
    // handles negative offsets: position 100 with offset -20 gives 80.
    if (origin == kSeekEnd)
        TakeFileOffset();
    else
        m_uPosition = (origin == kSeekSet ? 0u : m_uPosition) + static_cast<uint32_t>(offset);
    return S_OK;
}

HRESULT XIPhoneStream::Stat(XStreamStat* pStat)
{
    if (!pStat) return E_POINTER;
    if (!m_pFile) return E_FAIL;
    long here = std::ftell(m_pFile);
    if (here < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0) return E_FAIL;
    long size = std::ftell(m_pFile);
    // The old place is restored before the size is judged, so a file that is too large still keeps
    // its position.
    if (std::fseek(m_pFile, here, SEEK_SET) != 0 || size < 0 || size > long{0xFFFFFFFF}) return E_FAIL;
    m_direction = kNone;
    *pStat = {static_cast<uint32_t>(size), nullptr, 2};
    return S_OK;
}
