/*
 * Hands out aligned memory by moving a pointer through a linked list of blocks; single allocations
 * are not given back. Reset rewinds the blocks for reuse, so memory handed out earlier gets
 * overwritten, while FreeAll releases the blocks themselves.
 */
#include "XBlockAllocator.h"

#include <algorithm>

#include "QimAlloc.h"

namespace {

// Bytes from p to the next 16-byte boundary.
uint64_t Padding(const uint8_t* p)
{
    // With 16-byte alignment, an address ending in 0x4 gives 12 and an aligned one gives 0.
    return (0 - reinterpret_cast<uintptr_t>(p)) & (XBlockAllocator::kAlignment - 1);
}

}  // namespace

XBlockAllocator::XBlockAllocator() : m_uDefaultSize(kBlockAllocatorDefaultSize)
{
    AddBlock(static_cast<int32_t>(m_uDefaultSize));
}

void* XBlockAllocator::Alloc(uint64_t n)
{
    for (Block* block = m_pHead; block; block = block->pNext) {
        auto room = static_cast<uint64_t>(block->pEnd - block->pCurrent);
        uint64_t padding = Padding(block->pCurrent);
        // Padding is compared first because the subtraction is unsigned and would wrap. The fit is
        // strict: 32 free aligned bytes serve a request of 31, not 32.
        if (padding < room && room - padding > n) {
            uint8_t* start = block->pCurrent + padding;
            block->pCurrent = start + n;
            return start;
        }
    }
    uint64_t size = std::max(m_uDefaultSize, n);
    if (size > static_cast<uint64_t>(INT32_MAX) - (kAlignment - 1)) return nullptr;
    auto* start = static_cast<uint8_t*>(AddBlock(static_cast<int32_t>(size)));
    if (!start) return nullptr;
    // AddBlock has just made the new block the head, and its size is at least n.
    m_pHead->pCurrent = start + n;
    return start;
}

void XBlockAllocator::Reset()
{
    for (Block* block = m_pHead; block; block = block->pNext) block->pCurrent = block->pBegin;
}

void XBlockAllocator::FreeAll()
{
    while (Block* block = m_pHead) {
        m_pHead = block->pNext;
        // Frees the address as allocated, since pBegin may have been moved up for alignment.
        QimFree(block->pMemory);
        QimFree(block);
    }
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
    *block = Block{m_pHead, begin, begin + size, begin, memory};
    m_pHead = block;
    return begin;
}
