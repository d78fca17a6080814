// The challenge list with its team choice: registered with its class id and record; its page is a bare screen so far.
#pragma once
#include "game/screens/menus/BareScreen.h"

QIM_DECLARE_BARE_SCREEN(ChallengesScreen);
