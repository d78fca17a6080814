// Feeds SDL2's pointer events into the engine's touch queue: the left mouse button is one
// finger, touch-screen fingers are fingers. SDL has no cancelled touch: a touch still down
// when the window loses the focus or the pointer leaves it is cancelled here, so the game is
// never left with a finger that will never lift.
#pragma once
#include <SDL_events.h>

#include <cstdint>

// The touch id of the mouse; finger ids have the top bit set, so none is 0 or the mouse's.
constexpr uint32_t kMouseTouchId = 1;

// Queues the event when it is a touch, with positions mapped from a window of the given size
// (in the units of SDL's mouse positions); returns whether it was one. A move or a lift of a
// touch that is not down (never began, or was cancelled) queues nothing. A focus loss or a
// pointer leaving the window while touches are down cancels them (and counts as one).
bool QueueSdlTouchEvent(const SDL_Event& event, int windowWidth, int windowHeight);

// The view's cancelled touches: every touch still down ends. The number of touches ended.
uint32_t CancelSdlTouches();
