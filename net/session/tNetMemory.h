// The one way the network library takes memory: the engine's allocation routines behind a seam
// that tests can make fail, so that every failed allocation of the library can be reached.
#pragma once
#include <cstdint>
#include <new>

class tNetMemory {
public:
    // Null when memory runs out (or a test has made this call fail).
    static void* Malloc(uint32_t size);
    static void* Realloc(void* pBlock, uint32_t size);
    // A null block is ignored.
    static void Free(void* pBlock);
    // An object of the library in its own block; null when memory runs out.
    template <class T>
    static T* New()
    {
        void* pBlock = Malloc(sizeof(T));
        return pBlock ? new (pBlock) T : nullptr;
    }
    // Destroys an object made by New (null is ignored).
    template <class T>
    static void Delete(T* pObject)
    {
        if (!pObject) return;
        pObject->~T();
        Free(pObject);
    }

    // Tests: the allocation after n successful ones fails, and every later one too until the
    // count is set back to -1 (never fail).
    static inline int32_t s_nFailAfter = -1;

private:
    static bool Fails();
};
