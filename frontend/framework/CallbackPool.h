// The pool that every front-end callback lives in: 250 blocks of 64 bytes and a stack of the
// free ones, so that making, firing and dropping callbacks never touches the general heap. The
// block freed last is the next handed out; a free block reads 0xEE in every byte.
#pragma once
#include <cstdint>

#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_CallbackPool);

constexpr uint32_t kCallbackBlockSize = 64;
constexpr uint32_t kCallbackBlockCount = 250;
constexpr uint8_t kFreeCallbackByte = 0xEE;

class CallbackPool : public Service {
    QIM_DECLARE_CLASS(CallbackPool)
public:
    CallbackPool();
    ~CallbackPool();

    // At birth, once the base has taken it: every block free and filled with 0xEE, block 0 at
    // the bottom of the stack and block 249 on top. A pool whose birth failed stays empty.
    HRESULT HandleMessage(Message* pMessage) override;
    // Nothing to do; asks again in 40 ms.
    uint32_t TimedUpdate(uint32_t) override { return 40; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }

    // The top block of the stack. With none free (250 callbacks alive, or a pool that was never
    // born) the program stops with a diagnostic rather than hand out memory below the stack.
    void* Alloc();
    // Ignores null; pushes the block and fills it with 0xEE. A pointer that is no block of this
    // pool, or a block given back while every block is free, stops the program with a diagnostic.
    void Free(void* p);

    uint32_t GetFreeCount() const { return m_uFreeCount; }
    const uint8_t* GetBlock(uint32_t index) const { return m_Blocks[index]; }

private:
    alignas(16) uint8_t m_Blocks[kCallbackBlockCount][kCallbackBlockSize];
    uint8_t* m_pFree[kCallbackBlockCount];
    uint32_t m_uFreeCount = 0;
};

// The one pool (null while none lives).
extern CallbackPool* g_pCallbackPool;
