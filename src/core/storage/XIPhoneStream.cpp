#include "src/core/storage/XIPhoneStream.h"

#include "src/core/object/QimDebug.h"

// {5B0E1A25-5302-4A10-9C11-2500000000A1}
QIM_DEFINE_GUID(IID_IXCloseableStream, 0x5B0E1A25, 0x5302, 0x4A10, 0x9C, 0x11, 0x25, 0x00, 0x00, 0x00, 0x00, 0xA1);

QIM_BEGIN_INTERFACE_MAP(XIPhoneStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_INTERFACE_ENTRY(IID_IXCloseableStream, IXCloseableStream)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(XIPhoneStream, XIPhoneStream, nullptr, kClassKindPlain, nullptr)

XIPhoneStream::~XIPhoneStream() { Close(); }

HRESULT XIPhoneStream::Open(const char* pPath, uint32_t flags, XStorageCallback pfnOpen, XStorageCallback pfnClose)
{
    if (!pPath) return E_POINTER;
    XString line("Opening ");
    if (line.Append(pPath) && line.AppendChar('\n')) WriteDebugOutput(line.c_str());
    Close();
    const char* mode = FileOpenMode(flags);
    if (!mode) return E_INVALIDARG;
    m_pFile = std::fopen(pPath, mode);
    if (!m_pFile) return kStreamOpenFailed;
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
    if (origin == kSeekCurrent && offset == 0) return S_OK;
    if (origin == kSeekSet && offset >= 0 && static_cast<uint32_t>(offset) == m_uPosition) return S_OK;
    m_direction = kNone;
    static const int s_whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (std::fseek(m_pFile, offset, s_whence[origin]) != 0) {
        TakeFileOffset();
        return kStreamSeekFailed;
    }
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
    if (std::fseek(m_pFile, here, SEEK_SET) != 0 || size < 0 || size > long{0xFFFFFFFF}) return E_FAIL;
    m_direction = kNone;
    *pStat = {static_cast<uint32_t>(size), nullptr, 2};
    return S_OK;
}
