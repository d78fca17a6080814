// Memory handed out by bumping a pointer through a chain of large blocks and taken back all
// at once: a traversal builds its per-frame lists from one and resets it once instead of
// freeing many small pieces.
//
// Every result starts on a 16-byte boundary, so that any value type may be placed in it. A
// cursor names the block that serves; a request goes to it when its room after the aligned
// position is strictly greater than the request, else the cursor moves on to older blocks, and
// when none is left a block of max(default size, request) bytes is put in front of the chain
// and serves. A request that exactly fills a block's room therefore takes another block.
//
// Reset costs the same however many blocks there are: it raises a reset count and puts the
// cursor back on the newest block; a block the cursor reaches with an older count is rewound
// then. A frame that needs no more than the last one thus walks its blocks once and allocates
// nothing.
#pragma once
#include <cstdint>

// The block size an allocator takes at construction.
constexpr uint64_t kBlockAllocatorDefaultSize = 8192;

class XBlockAllocator {
public:
    static constexpr uint64_t kAlignment = 16;

    // Creates the first block of the default size.
    XBlockAllocator();
    XBlockAllocator(const XBlockAllocator&) = delete;
    XBlockAllocator& operator=(const XBlockAllocator&) = delete;
    ~XBlockAllocator() { FreeAll(); }

    // n bytes, or null when no memory is left or n exceeds what one block can hold
    // (2^31 - 1 - 15 bytes). Inline for the usual case of a request the serving block takes.
    void* Alloc(uint64_t n)
    {
        if (m_pCursor && m_pCursor->uResets == m_uResets)
            if (uint8_t* start = Take(m_pCursor, n)) return start;
        return AllocFromLaterBlock(n);
    }
    // Every block's position goes back to its begin (each when the cursor next reaches it);
    // the memory stays allocated and every earlier result becomes invalid.
    void Reset();
    // Frees every block and its record.
    void FreeAll();
    // Puts a new block of size usable bytes in front of the chain and returns its begin; null
    // for a negative size or when memory is exhausted.
    void* AddBlock(int32_t size);

private:
    struct Block {
        Block* pNext;
        uint8_t* pBegin;    // aligned start of the usable bytes
        uint8_t* pEnd;
        uint8_t* pCurrent;  // next free byte
        void* pMemory;      // what QimNew gave
        uint64_t uResets;   // the reset count pCurrent belongs to
    };

    // Bytes from p to the next 16-byte boundary.
    static uint64_t Padding(const uint8_t* p) { return (0 - reinterpret_cast<uintptr_t>(p)) & (kAlignment - 1); }
    // The piece of n bytes from the block, or null when its room is not greater than n.
    static uint8_t* Take(Block* pBlock, uint64_t n)
    {
        auto room = static_cast<uint64_t>(pBlock->pEnd - pBlock->pCurrent);
        uint64_t padding = Padding(pBlock->pCurrent);
        if (padding >= room || room - padding <= n) return nullptr;
        uint8_t* start = pBlock->pCurrent + padding;
        pBlock->pCurrent = start + n;
        return start;
    }
    // Alloc past the serving block: older blocks rewound as the cursor reaches them, else a
    // new block.
    void* AllocFromLaterBlock(uint64_t n);

    uint64_t m_uDefaultSize;
    Block* m_pHead = nullptr;    // the newest block first
    Block* m_pCursor = nullptr;  // the block that serves; older ones may still have room
    uint64_t m_uResets = 0;
};
