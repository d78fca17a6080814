// A growable stream over one block of memory. The block grows in 16 KB steps; reads past the
// end return fewer bytes; seeks outside [0, size] fail and leave the position where it was.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"

class XMemoryStream : public QimObject<IXMemoryMappedStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XMemoryStream)
public:
    static constexpr uint32_t kGrowthStep = 16384;
    // The largest size a block can take (its capacity must fit a signed 32-bit size).
    static constexpr uint32_t kMaxSize = 0x7FFFFFFFu - kGrowthStep;

    // A new stream with no block (count 0). With the fresh-block flag set, growing replaces
    // the block by a new zeroed one instead of keeping the contents (for streams that are
    // sized once and filled through GetBuffer). Null when no memory is left.
    static XMemoryStream* Create(uint32_t freshBlock = 0);
    // A new stream holding a copy of the bytes; null when no memory is left.
    static XMemoryStream* CreateCopy(const void* pBlock, uint32_t length);

    XMemoryStream() = default;
    ~XMemoryStream();

    // Replaces the contents by a copy of the bytes (none with a null block); position 0.
    HRESULT SetData(const void* pBlock, uint32_t length);
    // An object kept alive as long as the stream (counted).
    void SetOwner(IUnknown* pOwner) { m_pOwner = pOwner; }

    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    // Grows the block to the next 16 KB multiple strictly above the size when needed; new
    // bytes read as zero. E_FAIL (nothing changed) above kMaxSize or without memory.
    HRESULT SetSize(uint32_t size) override;
    HRESULT Stat(XStreamStat* pStat) override;
    HRESULT GetBuffer(XStreamBuffer* pBuffer) override;

private:
    // Makes the capacity hold the size, in 16 KB steps; the size itself is not changed.
    HRESULT Reserve(uint32_t size);

    uint8_t* m_pBlock = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uPosition = 0;
    int32_t m_iSize = 0;
    QimPtr<IUnknown> m_pOwner;
    uint8_t m_bFreshBlock = 0;
};
