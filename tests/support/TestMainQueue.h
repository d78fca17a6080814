// The game service's main-thread queue on the test's thread: calls made on that thread run at
// once, calls queued from any other thread wait for Run(). Gone with the queue: no main thread.
#pragma once
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "net/service/GameCenterManager.h"

class TestMainQueue {
public:
    TestMainQueue()
    {
        GameCenterManager::theInstance()->SetMainThreadQueue(
            [this](std::function<void()> call) {
                std::lock_guard<std::mutex> hold(m_lock);
                m_calls.push_back(std::move(call));
            },
            std::this_thread::get_id());
    }
    ~TestMainQueue() { GameCenterManager::theInstance()->SetMainThreadQueue({}, {}); }
    TestMainQueue(const TestMainQueue&) = delete;
    TestMainQueue& operator=(const TestMainQueue&) = delete;

    // The calls queued so far, run in order; how many.
    size_t Run()
    {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            now.swap(m_calls);
        }
        for (std::function<void()>& call : now) call();
        return now.size();
    }

private:
    std::mutex m_lock;
    std::vector<std::function<void()>> m_calls;
};
