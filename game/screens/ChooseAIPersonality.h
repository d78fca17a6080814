// The choice of a computer team's personality: registered with its class id and record; its page is a bare screen so far.
#pragma once
#include "game/screens/BareScreen.h"

QIM_DECLARE_BARE_SCREEN(ChooseAIPersonality);
