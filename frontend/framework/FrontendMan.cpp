#include "frontend/framework/FrontendMan.h"

#include <utility>

#include "src/core/object/QimDebug.h"

void FrontendMan::QueueCallback(const QimPtr<FrontEndCallback>& pCallback)
{
    if (!pCallback) return;
    if (Next(m_uWrite) == m_uRead) {
        WriteDebugOutputF("FrontendMan: the callback queue is full; \"%s\" is dropped\n", pCallback->GetId().c_str());
        return;
    }
    m_Queue[m_uWrite] = pCallback;
    m_uWrite = Next(m_uWrite);
}

uint32_t FrontendMan::Update(uint32_t)
{
    while (m_uRead != m_uWrite) {
        const QimPtr<FrontEndCallback> callback = std::move(m_Queue[m_uRead]);
        m_uRead = Next(m_uRead);
        callback->execute();
    }
    return 20;
}

void FrontendMan::DropCallbacksAimedAt(const TaskObject* pTask)
{
    uint32_t kept = m_uRead;
    for (uint32_t slot = m_uRead; slot != m_uWrite; slot = Next(slot)) {
        if (m_Queue[slot]->IsAimedAt(pTask)) {
            m_Queue[slot] = nullptr;
            continue;
        }
        if (kept != slot) m_Queue[kept] = std::move(m_Queue[slot]);
        kept = Next(kept);
    }
    m_uWrite = kept;
}

void FrontendMan::ShowMatchResults(const Stat* pRows, uint32_t count)
{
    m_Results.assign(pRows, pRows + count);
    ++m_nResultsShown;
}
