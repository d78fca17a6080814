// The engine's allocation routines: thin layers over the platform allocator.
// Every block from them is given back with QimFree. A negative size (a caller's signal of an
// overflowing count) gives null; so does an exhausted allocator. No routine prints anything.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

void* QimMalloc(int32_t size, int32_t unused = 0);
void* QimRealloc(void* block, int32_t size, int32_t unused = 0);
// The others are QimMalloc and free themselves, inline: every object and array of a load and
// of its release passes through them.
inline void* QimNew(int32_t size, int32_t = 0) { return QimMalloc(size); }
inline void* QimMallocEx(int32_t size, int32_t = 0, int32_t = 0) { return QimMalloc(size); }
inline void QimFree(void* block)
{
    if (block) std::free(block);
}
// How many allocations (QimNew, QimMalloc, QimMallocEx, QimRealloc) were asked for since the
// start: a loop that should allocate nothing after warm-up is checked by it.
uint64_t QimAllocationCount();

// Byte count of n elements of the given size, or -1 when it does not fit a signed 32-bit size.
inline int32_t QimArrayBytes(uint64_t count, uint64_t elementSize)
{
    uint64_t bytes = count * elementSize;
    if (elementSize != 0 && (bytes / elementSize != count || bytes > 0x7FFFFFFFu)) return -1;
    return static_cast<int32_t>(bytes);
}

// Static record of application state that the game tests; nothing sets its flags.
struct XVolatileMem {
    virtual int32_t Reserved0() { return 0; }
    virtual int32_t Reserved1() { return 0; }
    virtual ~XVolatileMem() = default;
    uint8_t abState[64] = {};
    int32_t iValue = -1;
    uint32_t uValue = 0;
    uint8_t bFlag0 = 0;
    uint8_t bFlag1 = 0;
    uint8_t bFlag2 = 0;
};
XVolatileMem* GetVolatileMem();
