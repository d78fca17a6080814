// The local colours of the settings and controls boxes, in place of the front-end palette's:
// green fill, white second colour, dark green border.
#pragma once
#include "src/core/math/XMathVectors.h"

inline constexpr XMath::XColor4ub kSettingsBoxFill = {0, 255, 0, 255};
inline constexpr XMath::XColor4ub kSettingsBoxSecond = {255, 255, 255, 255};
inline constexpr XMath::XColor4ub kSettingsBoxBorder = {20, 180, 20, 255};
