#include "SdlTouchInput.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>

#include "TouchWindowMapping.h"
#include "XTouchQueue.h"

namespace {

uint32_t FingerTouchId(SDL_FingerID finger) { return 0x80000000u | (static_cast<uint32_t>(finger) & 0x7FFFFFFFu); }

}  // namespace

bool QueueSdlTouchEvent(const SDL_Event& event, int windowWidth, int windowHeight)
{
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Mouse events that SDL makes from touches would count every finger twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
        if (event.type == SDL_MOUSEBUTTONUP) {
            QueueTouchEnded(kMouseTouchId);
            return true;
        }
        XQueuePoint p = WindowToQueuePoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y), w, h);
        SetTouchTapCount(event.button.clicks);
        QueueTouchBegan(kMouseTouchId, p.x, p.y);
        return true;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return false;
        XQueuePoint p = WindowToQueuePoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), w, h);
        QueueTouchMoved(kMouseTouchId, p.x, p.y);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION: {
        // Finger positions are fractions of the window.
        XQueuePoint p = WindowToQueuePoint(event.tfinger.x, event.tfinger.y, 1.0f, 1.0f);
        if (event.type == SDL_FINGERDOWN) {
            SetTouchTapCount(1);
            QueueTouchBegan(FingerTouchId(event.tfinger.fingerId), p.x, p.y);
        } else {
            QueueTouchMoved(FingerTouchId(event.tfinger.fingerId), p.x, p.y);
        }
        return true;
    }
    case SDL_FINGERUP:
        QueueTouchEnded(FingerTouchId(event.tfinger.fingerId));
        return true;
    default:
        return false;
    }
}
