// The wake requests the collision manager passes on to the creature, weapon and crate
// managers, in the order they came, until those managers wake real bodies.
#pragma once
#include <cstdint>
#include <vector>

class CollidableEntity;

struct WakeCall {
    const char* pMethod;  // "PellumMan::WakePellumsNear" and the like
    float vPoint[3];
    const CollidableEntity* pExclude;
    bool bSkipCurrent;
    float fRadius;
};

class WakeLog {
public:
    static void Record(const char* pMethod, const float* pPoint, const CollidableEntity* pExclude, bool skipCurrent,
                       float radius)
    {
        s_Calls.push_back({pMethod, {pPoint[0], pPoint[1], pPoint[2]}, pExclude, skipCurrent, radius});
    }
    static const std::vector<WakeCall>& Calls() { return s_Calls; }
    static void Clear() { s_Calls.clear(); }

private:
    static inline std::vector<WakeCall> s_Calls;
};
