/*
 * Hands out and takes back fixed-size blocks through a stack of pointers; the constructor
 * publishes the pool in a global. The stack is filled only once the birth message succeeds, so
 * Alloc before that stops the program. Misuse ends in abort, not in an error return.
 */
#include "frontend/framework/CallbackPool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

QIM_DEFINE_GUID(CLSID_CallbackPool, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x01);

QIM_BEGIN_INTERFACE_MAP(CallbackPool)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(CallbackPool, Service, &CLSID_CallbackPool, nullptr)

CallbackPool* g_pCallbackPool = nullptr;

namespace {

[[noreturn]] void Stop(const char* pWhy)
{
    std::fprintf(stderr, "CallbackPool: %s\n", pWhy);
    std::abort();
}

}  // namespace

CallbackPool::CallbackPool() { g_pCallbackPool = this; }

CallbackPool::~CallbackPool()
{
    // A pool that is no longer the published one leaves the pointer alone.
    if (g_pCallbackPool == this) g_pCallbackPool = nullptr;
}

HRESULT CallbackPool::HandleMessage(Message* pMessage)
{
    const HRESULT hr = Service::HandleMessage(pMessage);
    if (pMessage->m_uId != kMsgTaskBirth) return hr;
    if (QIM_FAILED(hr)) return E_FAIL;
    for (uint32_t i = 0; i < kCallbackBlockCount; ++i) m_pFree[i] = m_Blocks[i];
    m_uFreeCount = kCallbackBlockCount;
    std::memset(m_Blocks, kFreeCallbackByte, sizeof m_Blocks);
    return hr;
}

void* CallbackPool::Alloc()
{
    if (m_uFreeCount == 0) Stop("all 250 callbacks are in use");
    return m_pFree[--m_uFreeCount];
}

void CallbackPool::Free(void* p)
{
    if (!p) return;
    // Unsigned subtraction wraps for a pointer below the array, so one comparison rejects both
    // sides. Offset 128 is block 2; 100 leaves remainder 36, and 16000 is just past the end.
    const uintptr_t at = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_Blocks);
    if (at >= sizeof m_Blocks || at % kCallbackBlockSize != 0) Stop("a callback given back is no block of the pool");
    // Also keeps the push below inside m_pFree.
    if (m_uFreeCount == kCallbackBlockCount) Stop("a callback was given back while every block is free");
    std::memset(p, kFreeCallbackByte, kCallbackBlockSize);
    m_pFree[m_uFreeCount++] = static_cast<uint8_t*>(p);
}
