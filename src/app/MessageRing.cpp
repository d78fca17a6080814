/*
 * Cuts message records one after another from a single block. Alloc moves the write offset and
 * goes back to the start when the tail is too short.
 */
#include "src/app/MessageRing.h"

#include <cassert>

#include "src/core/object/QimAlloc.h"

bool MessageRing::Create(uint32_t capacity)
{
    Destroy();
    capacity &= ~(kAlign - 1);
    if (capacity < 2 * kAlign || capacity > 0x7FFFFFFFu) return false;
    m_pBuffer = static_cast<uint8_t*>(QimMalloc(static_cast<int32_t>(capacity)));
    if (!m_pBuffer) return false;
    m_uCapacity = capacity;
    return true;
}

void MessageRing::Destroy()
{
    QimFree(m_pBuffer);
    m_pBuffer = nullptr;
    m_uWrite = m_uCapacity = m_uInUse = 0;
}

void* MessageRing::Alloc(uint32_t bytes)
{
    if (!m_pBuffer || bytes > m_uCapacity - kAlign) return nullptr;
    uint32_t size = RecordSize(bytes);
    // With 64 bytes, write offset 48, 16 in use and a 32-byte record, the 16-byte tail is skipped
    // and the total is 16 + 16 + 32 = 64, which just fits.
    bool wrap = m_uCapacity - m_uWrite < size;
    uint32_t skipped = wrap ? m_uCapacity - m_uWrite : 0;
    // Bytes from the first record of this frame to the end of the new one.
    uint32_t inUse = (m_uInUse ? m_uInUse + skipped : 0) + size;
    if (inUse > m_uCapacity) {
        assert(!"message ring wrapped onto messages still in use");
        return nullptr;
    }
    m_uInUse = inUse;
    if (wrap) m_uWrite = 0;
    uint8_t* record = m_pBuffer + m_uWrite;
    *reinterpret_cast<uint32_t*>(record) = size;
    m_uWrite += size;
    return record + kAlign;
}
