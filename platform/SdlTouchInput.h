// Feeds SDL2's pointer events into the engine's touch queue: the left mouse button is one
// finger, touch-screen fingers are fingers.
#pragma once
#include <SDL_events.h>

#include <cstdint>

// The touch id of the mouse; finger ids have the top bit set, so none is 0 or the mouse's.
constexpr uint32_t kMouseTouchId = 1;

// Queues the event when it is a touch, with positions mapped from a window of the given size
// (in the units of SDL's mouse positions); returns whether it was one.
bool QueueSdlTouchEvent(const SDL_Event& event, int windowWidth, int windowHeight);
