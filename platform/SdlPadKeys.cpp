/*
 * Maps Tab to kPadTriangle: a key-down, repeats included, sets it, a key-up clears it.
 */
#include "platform/SdlPadKeys.h"

#include "game/match/input/RawInputTranslator.h"

bool ForwardSdlPadKey(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    if (event.key.keysym.sym != SDLK_TAB) return false;
    RawInputTranslator::SetKeyButtons(kPadTriangle, event.type == SDL_KEYDOWN);
    return true;
}
