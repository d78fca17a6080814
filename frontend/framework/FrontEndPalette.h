// The front end's colour table: 70 red, green, blue, alpha entries that every screen (and the
// other front-end and game units) picks its list-box and label colours from by number.
#pragma once
#include <cstdint>

#include "src/core/math/XMathVectors.h"

inline constexpr uint32_t kFrontEndPaletteSize = 70;
extern const XMath::XColor4ub FrontEndPalette[kFrontEndPaletteSize];
