// The keys of SDL2's keyboard that give pad bits no touch region gives: Tab holds the direction
// bit (the air strike lesson's flip of the strike's direction) while it is down.
#pragma once
#include <SDL_events.h>

// Hands a key press or lift of such a key to the touch translator; returns whether it was one.
bool ForwardSdlPadKey(const SDL_Event& event);
