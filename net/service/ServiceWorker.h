// The worker thread of our local services: requests run one after the other in the order they
// were posted, and a failure count makes the next requests that ask for it fail. Requests still
// queued when the worker ends are run first, so every completion is called.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class ServiceWorker {
public:
    ServiceWorker();
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    void Post(std::function<void()> job);
    // Returns once every request posted so far has completed.
    void WaitIdle();
    // The next k calls of TakeFailure give true.
    void FailNext(uint32_t k);
    bool TakeFailure();

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Jobs;
    bool m_bBusy = false;
    bool m_bStop = false;
    uint32_t m_uFailures = 0;
    std::thread m_Thread;
};
