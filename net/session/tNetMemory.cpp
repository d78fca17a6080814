/*
 * Forwards to the engine's allocator after counting down a test's allowance: set to 2, two
 * requests pass and the third fails.
 */
#include "net/session/tNetMemory.h"

#include "src/core/object/QimAlloc.h"

bool tNetMemory::Fails()
{
    if (s_nFailAfter < 0) return false;
    if (s_nFailAfter == 0) return true;
    --s_nFailAfter;
    return false;
}

void* tNetMemory::Malloc(uint32_t size)
{
    // The size is tested first, so an oversized request uses up no count.
    if (size > INT32_MAX || Fails()) return nullptr;
    return QimMalloc(static_cast<int32_t>(size));
}

void* tNetMemory::Realloc(void* pBlock, uint32_t size)
{
    if (size > INT32_MAX || Fails()) return nullptr;
    return QimRealloc(pBlock, static_cast<int32_t>(size));
}

void tNetMemory::Free(void* pBlock) { QimFree(pBlock); }
