/*
 * Ties the life of callbacks to the pool and sends triggers to the front-end manager's queue.
 * Release deletes at a count of zero, which returns the block. A twin is queued as one callback
 * and runs its halves directly.
 */
#include "frontend/framework/FrontEndCallback.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/framework/FrontendMan.h"

// The blocks are sized for two-word member pointers, as every callback kind holds one.
static_assert(sizeof(void*) != 8 || sizeof(void (FrontEndCallback::*)()) == 16);

namespace {

// Shared by every callback that has not been triggered yet, so making one allocates nothing.
const XString& NotSet()
{
    static const XString s_notSet("NOT_SET");
    return s_notSet;
}

}  // namespace

FrontEndCallback::FrontEndCallback() : m_Id(NotSet()) {}

void* FrontEndCallback::operator new(std::size_t)
{
    if (!g_pCallbackPool) {
        std::fprintf(stderr, "FrontEndCallback: no callback pool to make a callback in\n");
        std::abort();
    }
    return g_pCallbackPool->Alloc();
}

void FrontEndCallback::operator delete(void* p)
{
    // Once the pool is gone its blocks are gone too, so nothing is given back.
    if (g_pCallbackPool) g_pCallbackPool->Free(p);
}

void FrontEndCallback::Trigger(const XString& id, int32_t value)
{
    SetIdAndValue(id, value);
    // Keeps the callback alive while it is queued. With no manager nothing is queued, and a
    // callback that nobody else holds is deleted on return.
    const QimPtr<FrontEndCallback> hold(this);
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->QueueCallback(hold);
}

int32_t FrontEndCallback::Release()
{
    const int32_t count = --m_nRefCount;
    if (count == 0) delete this;
    return count;
}

namespace GenericCallback {

TwinCallback::TwinCallback(const QimPtr<FrontEndCallback>& pFirst, const QimPtr<FrontEndCallback>& pSecond)
    : m_pFirst(pFirst), m_pSecond(pSecond)
{
    static_assert(sizeof(TwinCallback) <= kCallbackBlockSize);
}

QimPtr<FrontEndCallback> TwinCallback::Make(const QimPtr<FrontEndCallback>& pFirst, const QimPtr<FrontEndCallback>& pSecond)
{
    return new TwinCallback(pFirst, pSecond);
}

void TwinCallback::Trigger(const XString& id, int32_t value)
{
    FrontEndCallback::Trigger(id, value);
    // The halves are only given the values: triggering them would queue each one as well and run
    // it twice. A ParamId half reads its own id when it runs, so it needs its copy.
    if (m_pFirst) m_pFirst->SetIdAndValue(id, value);
    if (m_pSecond) m_pSecond->SetIdAndValue(id, value);
}

void TwinCallback::execute()
{
    if (m_pFirst) m_pFirst->execute();
    if (m_pSecond) m_pSecond->execute();
}

bool TwinCallback::IsAimedAt(const TaskObject* pTask) const
{
    return (m_pFirst && m_pFirst->IsAimedAt(pTask)) || (m_pSecond && m_pSecond->IsAimedAt(pTask));
}

}  // namespace GenericCallback
