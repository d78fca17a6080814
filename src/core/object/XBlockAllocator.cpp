#include "src/core/object/XBlockAllocator.h"

#include <algorithm>

#include "src/core/object/QimAlloc.h"

XBlockAllocator::XBlockAllocator() : m_uDefaultSize(kBlockAllocatorDefaultSize)
{
    AddBlock(static_cast<int32_t>(m_uDefaultSize));
}

void* XBlockAllocator::AllocFromLaterBlock(uint64_t n)
{
    for (; m_pCursor; m_pCursor = m_pCursor->pNext) {
        if (m_pCursor->uResets != m_uResets) {
            m_pCursor->pCurrent = m_pCursor->pBegin;
            m_pCursor->uResets = m_uResets;
        }
        if (uint8_t* start = Take(m_pCursor, n)) return start;
    }
    // No block from the cursor on has room: a new block in front serves, and the cursor is on it.
    uint64_t size = std::max(m_uDefaultSize, n);
    if (size > static_cast<uint64_t>(INT32_MAX) - (kAlignment - 1)) return nullptr;
    auto* start = static_cast<uint8_t*>(AddBlock(static_cast<int32_t>(size)));
    if (!start) return nullptr;
    m_pHead->pCurrent = start + n;
    return start;
}

void XBlockAllocator::Reset()
{
    ++m_uResets;
    m_pCursor = m_pHead;
}

void XBlockAllocator::FreeAll()
{
    while (Block* block = m_pHead) {
        m_pHead = block->pNext;
        QimFree(block->pMemory);
        QimFree(block);
    }
    m_pCursor = nullptr;
}

void* XBlockAllocator::AddBlock(int32_t size)
{
    // Room to move the begin to the next 16-byte boundary; a negative or too large size fails.
    if (size < 0 || size > INT32_MAX - static_cast<int32_t>(kAlignment - 1)) return nullptr;
    void* memory = QimNew(size + static_cast<int32_t>(kAlignment - 1));
    auto* block = static_cast<Block*>(QimNew(sizeof(Block)));
    if (!memory || !block) {
        QimFree(memory);
        QimFree(block);
        return nullptr;
    }
    uint8_t* begin = static_cast<uint8_t*>(memory) + Padding(static_cast<uint8_t*>(memory));
    *block = Block{m_pHead, begin, begin + size, begin, memory, m_uResets};
    m_pHead = block;
    m_pCursor = block;
    return begin;
}
