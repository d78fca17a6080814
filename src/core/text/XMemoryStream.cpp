/*
 * Keeps a byte stream in one heap block, with a size, a capacity and a position tracked apart from
 * each other. Writing and resizing both go through Reserve, which is the step that grows the
 * block, while the size moves only once that has succeeded. The position is not pulled back when
 * the size shrinks, so Read and Write each handle a position past the end.
 */
#include "src/core/text/XMemoryStream.h"

#include <cstring>

QIM_BEGIN_INTERFACE_MAP(XMemoryStream)
QIM_INTERFACE_ENTRY(IID_IXMemoryMappedStream, IXMemoryMappedStream)
QIM_INTERFACE_ENTRY(IID_IXStream, IXStream)
QIM_INTERFACE_ENTRY(IID_IXSequentialStream, IXSequentialStream)
QIM_END_INTERFACE_MAP()

QIM_IMPLEMENT_ABSTRACT_CLASS(XMemoryStream, XMemoryStream, nullptr, kClassKindPlain, nullptr)

XMemoryStream* XMemoryStream::Create(uint32_t freshBlock)
{
    XMemoryStream* p = QimNewObject<XMemoryStream>();
    if (p) p->m_bFreshBlock = freshBlock != 0;
    return p;
}

XMemoryStream* XMemoryStream::CreateCopy(const void* pBlock, uint32_t length)
{
    XMemoryStream* p = Create(0);
    if (p && p->SetData(pBlock, length) < 0) {
        // The new object has count 0, so it is taken to 1 and released again to destroy it by the
        // normal route.
        p->AddRef();
        p->Release();
        return nullptr;
    }
    return p;
}

XMemoryStream::~XMemoryStream() { QimFree(m_pBlock); }

HRESULT XMemoryStream::SetData(const void* pBlock, uint32_t length)
{
    // Dropping the block first means SetSize starts from nothing; if it then fails, the stream is
    // left empty rather than with its old bytes.
    QimFree(m_pBlock);
    m_pBlock = nullptr;
    m_uCapacity = 0;
    m_iSize = 0;
    m_uPosition = 0;
    if (!pBlock) return S_OK;
    HRESULT hr = SetSize(length);
    if (hr < 0) return hr;
    if (length) std::memcpy(m_pBlock, pBlock, length);
    return S_OK;
}

HRESULT XMemoryStream::Reserve(uint32_t size)
{
    if (size > kMaxSize) return E_FAIL;
    if (m_uCapacity >= size) return S_OK;
    // Rounds to the next multiple strictly above the size: 100 gives 16384, and 16384 gives 32768.
    // The kMaxSize test above keeps the sum within a signed 32-bit value.
    uint32_t capacity = (size + kGrowthStep) & ~(kGrowthStep - 1);
    uint8_t* block;
    if (m_bFreshBlock) {
        block = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(capacity)));
        if (!block) return E_FAIL;
        QimFree(m_pBlock);
        // With size 0, SetSize and Write zero the new block from its start, not from the old end.
        m_iSize = 0;  // the old contents are gone
    } else {
        block = static_cast<uint8_t*>(QimRealloc(m_pBlock, static_cast<int32_t>(capacity)));
        if (!block) return E_FAIL;
    }
    m_pBlock = block;
    m_uCapacity = capacity;
    return S_OK;
}

HRESULT XMemoryStream::SetSize(uint32_t size)
{
    HRESULT hr = Reserve(size);
    if (hr < 0) return hr;
    uint32_t oldSize = static_cast<uint32_t>(m_iSize);
    if (size > oldSize) std::memset(m_pBlock + oldSize, 0, size - oldSize);
    m_iSize = static_cast<int32_t>(size);
    return S_OK;
}

HRESULT XMemoryStream::Write(const void* pBuffer, uint32_t length, uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    if (length == 0) return S_OK;
    if (!pBuffer) return E_POINTER;
    // Summed in 64 bits, so a large length cannot wrap round and pass the limit test.
    uint64_t end = uint64_t{m_uPosition} + length;
    if (end > kMaxSize) return E_FAIL;
    uint32_t size = static_cast<uint32_t>(m_iSize);
    if (end > size) {
        // Within the block already (most writes of a growing stream) there is nothing to reserve.
        if (end > m_uCapacity) {
            HRESULT hr = Reserve(static_cast<uint32_t>(end));
            if (hr < 0) return hr;
            // Read again because Reserve sets the size to 0 when it replaces the block.
            size = static_cast<uint32_t>(m_iSize);
        }
        // Bytes between the old end and the position (after the size was cut) read as zero.
        if (m_uPosition > size) std::memset(m_pBlock + size, 0, m_uPosition - size);
        m_iSize = static_cast<int32_t>(end);
    }
    if (length == 1)
        m_pBlock[m_uPosition] = *static_cast<const uint8_t*>(pBuffer);
    else
        std::memcpy(m_pBlock + m_uPosition, pBuffer, length);
    m_uPosition = static_cast<uint32_t>(end);
    if (pCount) *pCount = length;
    return S_OK;
}

HRESULT XMemoryStream::Read(void* pBuffer, uint32_t length, uint32_t* pCount)
{
    uint32_t size = static_cast<uint32_t>(m_iSize);
    uint32_t available = m_uPosition < size ? size - m_uPosition : 0;  // the size may have shrunk
    uint32_t take = length < available ? length : available;
    if (take && !pBuffer) return E_POINTER;
    if (take) std::memcpy(pBuffer, m_pBlock + m_uPosition, take);
    m_uPosition += take;
    return QimStreamTransferResult(take, length, pCount, kStreamEndOfData);
}

HRESULT XMemoryStream::Seek(int32_t offset, uint32_t origin, uint32_t* pOld)
{
    // The old position is reported before any check, so the caller gets it even when the seek
    // fails.
    if (pOld) *pOld = m_uPosition;
    int64_t target;
    switch (origin) {
    case kSeekSet: target = offset; break;
    case kSeekCurrent: target = int64_t{m_uPosition} + offset; break;
    case kSeekEnd: target = int64_t{m_iSize} + offset; break;
    default: return kStreamBadSeekOrigin;
    }
    if (target < 0 || target > m_iSize) return kStreamSeekFailed;
    m_uPosition = static_cast<uint32_t>(target);
    return S_OK;
}

HRESULT XMemoryStream::Stat(XStreamStat* pStat)
{
    if (!pStat) return E_POINTER;
    *pStat = {static_cast<uint32_t>(m_iSize), nullptr, 2};
    return S_OK;
}

// Hands out the stream's own block with its capacity, not its size. The pointer goes stale once
// the block is replaced by growth or by SetData.
HRESULT XMemoryStream::GetBuffer(XStreamBuffer* pBuffer)
{
    if (!pBuffer) return E_POINTER;
    *pBuffer = {m_pBlock, m_uCapacity};
    return S_OK;
}
