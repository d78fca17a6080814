// The pause screen, until it is built: a bare screen pushed by name; it exists while it is on
// show.
#pragma once
#include "frontend/screens/StackedScreens.h"

using PauseScreen = StackedScreen<kPauseScreenName>;
