/*
 * Runs posted jobs in order on one thread. m_Lock guards the queue, both flags and the failure
 * count; m_Wake announces work or the end, and m_Idle announces that the queue has run dry.
 */
#include "net/service/ServiceWorker.h"

// m_Thread is declared last, so the lock, conditions and queue exist before Run uses them.
ServiceWorker::ServiceWorker() : m_Thread([this] { Run(); }) {}

ServiceWorker::~ServiceWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_bStop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void ServiceWorker::Post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Jobs.push_back(std::move(job));
    }
    m_Wake.notify_one();
}

void ServiceWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_bStop || !m_Jobs.empty(); });
        // An empty queue after the wait means m_bStop is set.
        if (m_Jobs.empty()) return;
        std::function<void()> job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        m_bBusy = true;
        // Unlocked while the job runs, so a job may call Post or TakeFailure. WaitIdle inside a
        // job would never return, because m_bBusy is still set.
        lock.unlock();
        job();
        lock.lock();
        m_bBusy = false;
        if (m_Jobs.empty()) m_Idle.notify_all();
    }
}

void ServiceWorker::WaitIdle()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Idle.wait(lock, [this] { return m_Jobs.empty() && !m_bBusy; });
}

void ServiceWorker::FailNext(uint32_t k)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_uFailures = k;
}

bool ServiceWorker::TakeFailure()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_uFailures == 0) return false;
    --m_uFailures;
    return true;
}
