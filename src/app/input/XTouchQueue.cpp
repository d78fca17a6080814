#include "src/app/input/XTouchQueue.h"

#include "src/core/object/QimDebug.h"
#include "src/core/object/QimNoDestroy.h"
#include "src/core/object/XViewGlobals.h"

namespace {

void Queue(uint32_t touch, uint8_t down, uint8_t moved, float x, float y)
{
    if (g_fScreenRotation > 0.0f) {
        x = static_cast<float>(g_ViewHeight) - x;
        y = static_cast<float>(g_ViewWidth) - y;
    }
    GetTouchQueue().Push({touch, down, moved, {0, 0}, x, y});
}

}  // namespace

bool XTouchQueue::Push(const XTouchEvent& event)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state.uCount < XTouchQueueState::kMaxUsed) {
            m_state.aEvents[m_state.uCount++] = event;
            return true;
        }
    }
    WriteDebugOutput("\nXInput - touch queue full");
    return false;
}

void XTouchQueue::SetTapCount(uint32_t count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.uTapCount = count;
}

void XTouchQueue::RequestReset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.uCount = 0;
    m_state.uTapCount = 0;
    m_state.bResetRequested = true;
}

uint32_t XTouchQueue::GetCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.uCount;
}

XTouchQueue& GetTouchQueue()
{
    static QimNoDestroy<XTouchQueue> s_queue;  // the platform may still feed it at exit
    return *s_queue;
}

void QueueTouchBegan(uint32_t touch, float x, float y) { Queue(touch, 1, 0, x, y); }
void QueueTouchMoved(uint32_t touch, float x, float y) { Queue(touch, 1, 1, x, y); }
void QueueTouchEnded(uint32_t touch) { GetTouchQueue().Push({touch, 0, 0, {0, 0}, 0.0f, 0.0f}); }
void SetTouchTapCount(uint32_t count) { GetTouchQueue().SetTapCount(count); }
