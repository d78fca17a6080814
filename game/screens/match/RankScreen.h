// The rank display: registered with its class id and record; its page is a bare screen so far.
#pragma once
#include "game/screens/menus/BareScreen.h"

QIM_DECLARE_BARE_SCREEN(RankScreen);
