/*
 * Translates SDL mouse, finger and window events into began, moved and ended calls on the touch
 * queue. QueueSdlTouchEvent maps the position, picks a touch id and goes through the helpers,
 * which share one list of the touches down. That list decides whether a move or a lift is passed
 * on, and CancelSdlTouches empties it to end whatever remains.
 */
#include "platform/SdlTouchInput.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/TouchWindowMapping.h"
#include "src/app/input/XTouchQueue.h"

namespace {

// Keeps the low 31 bits of SDL's id and sets the top one, so finger 0 becomes 0x80000000 and
// finger 5 becomes 0x80000005.
uint32_t FingerTouchId(SDL_FingerID finger) { return 0x80000000u | (static_cast<uint32_t>(finger) & 0x7FFFFFFFu); }

// The touches down, in the order they began (main thread only, as SDL's events are).
std::vector<uint32_t>& TouchesDown()
{
    static std::vector<uint32_t> s_down;
    return s_down;
}

bool IsDown(uint32_t touch)
{
    const std::vector<uint32_t>& down = TouchesDown();
    return std::find(down.begin(), down.end(), touch) != down.end();
}

void Began(uint32_t touch, XQueuePoint p)
{
    // A touch that begins again while down is listed once, so one lift removes it; the queue still
    // gets the second began.
    if (!IsDown(touch)) TouchesDown().push_back(touch);
    QueueTouchBegan(touch, p.x, p.y);
}

void Moved(uint32_t touch, XQueuePoint p)
{
    if (IsDown(touch)) QueueTouchMoved(touch, p.x, p.y);
}

void Ended(uint32_t touch)
{
    std::vector<uint32_t>& down = TouchesDown();
    auto found = std::find(down.begin(), down.end(), touch);
    if (found == down.end()) return;
    down.erase(found);
    QueueTouchEnded(touch);
}

}  // namespace

uint32_t CancelSdlTouches()
{
    std::printf("touchesCancelled!!!!!!!!!!!!!\n");
    std::vector<uint32_t> down;
    // The swap empties the shared list before the ends are queued, and the local copy keeps their
    // order and the count to return.
    down.swap(TouchesDown());
    for (uint32_t touch : down) QueueTouchEnded(touch);
    return static_cast<uint32_t>(down.size());
}

bool QueueSdlTouchEvent(const SDL_Event& event, int windowWidth, int windowHeight)
{
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Mouse events that SDL makes from touches would count every finger twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        if (event.type == SDL_MOUSEBUTTONUP) {
            Ended(kMouseTouchId);
            return true;
        }
        XQueuePoint p = WindowToQueuePoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y), w, h);
        // The tap count goes in ahead of the began it belongs to; SDL reports 2 clicks for a
        // double click.
        SetTouchTapCount(event.button.clicks);
        Began(kMouseTouchId, p);
        return true;
    }
    case SDL_MOUSEMOTION: {
        // Motion with the left button up is mere hovering and is left to the caller.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return false;
        Moved(kMouseTouchId,
              WindowToQueuePoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), w, h));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: {
        // Finger positions are fractions of the window.
        XQueuePoint p = WindowToQueuePoint(event.tfinger.x, event.tfinger.y, 1.0f, 1.0f);
        if (event.type == SDL_FINGERDOWN) {
            SetTouchTapCount(1);
            Began(FingerTouchId(event.tfinger.fingerId), p);
        } else {
            Moved(FingerTouchId(event.tfinger.fingerId), p);
        }
        return true;
    }
    case SDL_FINGERUP:
        Ended(FingerTouchId(event.tfinger.fingerId));
        return true;
    case SDL_WINDOWEVENT:
        if ((event.window.event != SDL_WINDOWEVENT_FOCUS_LOST && event.window.event != SDL_WINDOWEVENT_LEAVE) ||
            TouchesDown().empty())
            return false;
        CancelSdlTouches();
        return true;
    default:
        return false;
    }
}
