// What the front end's widgets ask of the game systems above them, which the game module points
// at them when it queues the game's classes (until then the answers are the neutral ones).
#pragma once
#include <cstdint>

#include "src/core/math/XMathVectors.h"

struct FrontendLink {
    // The colour of the set-up's team n; transparent black without a game set-up.
    static XMath::XColor4ub GetTeamColour(uint32_t team)
    {
        return s_pfnGetTeamColour ? s_pfnGetTeamColour(team) : XMath::XColor4ub{0, 0, 0, 0};
    }

    // The second aspect correction of the device's screen (heights of round dots); 1 without one.
    static float GetAspectCorrection() { return s_pfnGetAspectCorrection ? s_pfnGetAspectCorrection() : 1.0f; }

    static inline XMath::XColor4ub (*s_pfnGetTeamColour)(uint32_t team) = nullptr;
    static inline float (*s_pfnGetAspectCorrection)() = nullptr;
};
