// The keyboard's pad keys: Tab down holds the direction bit and Tab up lets it go; other keys
// and other events are not pad keys.
#include <gtest/gtest.h>

#include "game/framework/input/PadState.h"
#include "game/match/input/RawInputTranslator.h"
#include "platform/SdlPadKeys.h"

namespace {

SDL_Event Key(uint32_t type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    return event;
}

TEST(PadKeys, TabHoldsTheDirectionBitWhileDown)
{
    RawInputTranslator::SetKeyButtons(RawInputTranslator::kKeyButtons, false);
    EXPECT_TRUE(ForwardSdlPadKey(Key(SDL_KEYDOWN, SDLK_TAB)));
    EXPECT_EQ(RawInputTranslator::GetKeyButtons(), uint32_t(kPadTriangle));
    EXPECT_FALSE(ForwardSdlPadKey(Key(SDL_KEYDOWN, SDLK_a)));
    EXPECT_FALSE(ForwardSdlPadKey(Key(SDL_MOUSEBUTTONDOWN, SDLK_TAB)));
    EXPECT_EQ(RawInputTranslator::GetKeyButtons(), uint32_t(kPadTriangle));
    EXPECT_TRUE(ForwardSdlPadKey(Key(SDL_KEYUP, SDLK_TAB)));
    EXPECT_EQ(RawInputTranslator::GetKeyButtons(), 0u);
}

}  // namespace
