// The touch queue between the view's touch handlers (the main thread) and the touch device
// (the logic thread). The handlers append events; once per poll the device takes them over in
// order, leaving behind those it cannot handle yet. One lock covers the entries, the tap count
// and the reset request, so both threads may use the queue at any time.
#pragma once
#include <cstdint>
#include <mutex>

struct XTouchEvent {
    uint32_t uId;     // the platform's identity of the touch
    uint8_t bDown;    // 1: began or moved; 0: ended
    uint8_t bMoved;   // 1: moved
    uint8_t abPad[2];
    float x;  // portrait points
    float y;
};
static_assert(sizeof(XTouchEvent) == 16);

// What the device takes over while it holds the lock.
struct XTouchQueueState {
    static constexpr uint32_t kEntries = 64;
    static constexpr uint32_t kMaxUsed = kEntries - 1;

    XTouchEvent aEvents[kEntries];
    uint32_t uCount = 0;
    uint32_t uTapCount = 0;
    bool bResetRequested = false;
};

class XTouchQueue {
public:
    // Appends the event; when the queue is full it is dropped with a debug line and false.
    bool Push(const XTouchEvent& event);
    void SetTapCount(uint32_t count);
    // Empties the queue and the tap count now; the device applies the rest of the reset
    // (its fingers and values belong to the logic thread) at its next poll.
    void RequestReset();
    // Runs fn(XTouchQueueState&) under the lock.
    template <class Fn>
    void Drain(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fn(m_state);
    }
    uint32_t GetCount();

private:
    std::mutex m_mutex;
    XTouchQueueState m_state;
};

// The process's touch queue, fed by the platform layer and drained by the touch device.
XTouchQueue& GetTouchQueue();

// The view's entry points; positions are portrait points (x along the view's height). While
// the screen is rotated (a positive rotation) they are mirrored into the view first.
void QueueTouchBegan(uint32_t touch, float x, float y);
void QueueTouchMoved(uint32_t touch, float x, float y);
void QueueTouchEnded(uint32_t touch);
void SetTouchTapCount(uint32_t count);
