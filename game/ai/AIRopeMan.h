// The computer player's rope planner as the creatures and the rope see it, until rope moves are
// planned: one planner for the whole run, made on first use; its plan of rope codes, under way
// while it is not empty (the computer's creature then takes no pad input), and the point that
// the plan steers the flying hook at.
#pragma once
#include "game/ai/AIStateStack.h"

class AIRopeMan {
public:
    AIRopeMan(const AIRopeMan&) = delete;
    AIRopeMan& operator=(const AIRopeMan&) = delete;

    // The planner, made on first use; it is never freed.
    static AIRopeMan* GetInstance();

    bool IsPlanUnderWay() const { return !m_Plan.IsEmpty(); }
    // The target's x and the roof height over the target. True when the hook is to be steered
    // at it: until the rope's swing is planned, whenever a plan is under way.
    bool GetRopeAimPoint(float* pX, float* pY) const;

    AIStateStack m_Plan;
    float m_fRoofHeight = 0;  // over the target
    float m_fTargetX = 0;

private:
    // Stores itself in g_pAIRopeMan.
    AIRopeMan();
};

// The planner once made, else null.
extern AIRopeMan* g_pAIRopeMan;
