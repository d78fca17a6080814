// The computer player's rope planner: a cheap check that the terrain allows a swing from the
// creature towards a target point, then a rehearsal of the whole swing with the phantom on the
// simulation rope, a 20 ms step at a time; a rehearsal that completes its plan keeps the plan's
// parameters, and the rope move replays the same codes on the real creature. One planner for
// the whole run, made on first use.
//
// The plan is a stack of rope codes that act on the current creature's own pad state: while a
// rope move has it under way the computer player injects no pad and its creature reads none. A
// rehearsal's plan drives only the phantom, so the computer's pads keep reaching its creature
// over the rehearsal's ticks.
#pragma once
#include <cstdint>

#include "game/ai/AIPathPlanner.h"
#include "game/ai/AIStateStack.h"

class NinjaRope;
class Pellum;
struct PadState;

// Rope codes.
enum AIRopeCode : int32_t {
    ROPE_CANCEL = 0,         // lets go of the rope
    ROPE_REEL_OUT = 1,       // down to the target's height
    ROPE_SWING = 2,          // towards the target
    ROPE_REEL_IN = 3,        // up to the swing height
    ROPE_FIRE = 4,           // shoots the rope
    ROPE_SELECT = 5,         // takes the rope
    ROPE_AIM = 6,            // straight up
    ROPE_PRESS_CROSS = 7,
    ROPE_RELEASE_CROSS = 8,
    ROPE_EXTEND = 9,         // waits for the hook to hold
    ROPE_FALL = 10,          // 50 ms
    ROPE_TARZAN = 11,        // lets go, falls, fires again and swings on
};

class AIRopeMan : public AIPathPlanner {
public:
    // The rope that has not caught within this many ms of waiting ends the plan.
    static constexpr int32_t kHoldWaitMs = 999;
    // A rehearsal gives up after this many ms of simulated time.
    static constexpr int32_t kSearchLimitMs = 30000;
    // The narrowest channel under the roofs that a swing is tried in.
    static constexpr float kNarrowestChannel = 40.0f;

    struct Params {
        float fSwingHeight;
        float fRoofHeight;  // over the target
        float fStartX, fStartY;
        float fTargetX, fTargetY;
    };

    // What a snapshot keeps of the planner: the plan with its counters, both sets of parameters
    // and whether the plan is a rehearsal's (1) or a move's (0).
    struct Snapshot {
        AIStateStack m_Plan;
        int32_t m_nPrevious, m_nStepTimer, m_nSearchClock;
        float m_fPreviousSpeed;
        Params m_Params, m_Kept;
        int32_t m_nRehearsing;
    };

    AIRopeMan(const AIRopeMan&) = delete;
    AIRopeMan& operator=(const AIRopeMan&) = delete;

    // The planner, made on first use; it is never freed.
    static AIRopeMan* GetInstance();

    // Refused (true) when the quick test fails or there is no phantom; else the rehearsal
    // begins at the start point.
    bool StartSearch(float startX, float startY, float targetX, float targetY) override;
    // One rehearsal step.
    bool UpdateSearch(bool* pFound) override;
    // Keeps the rehearsed plan's parameters.
    bool StorePath() override;

    // Plan and counters emptied.
    void Reset();
    // The kept parameters back and the plan from its start.
    void RestorePlan();
    // One step of the plan on the real creature and the game rope; true once it has ended. A
    // plan that ends with codes left (the hook never held) is emptied, so that the creature
    // takes pads again.
    bool UpdatePlan();
    // The swing's terrain: the roofs over the creature and the target within the rope's reach,
    // the channel under them at least 40 high, and a free level line from the start x to the
    // target x at 0.5, 0.618 or 0.382 of the channel, which becomes the swing height.
    bool QuickTest(float startX, float startY, float targetX, float targetY);
    // One 20 ms step of the plan on the creature and rope; true when the plan reports its end
    // (it is empty, or the hook has not held in time).
    bool ExecuteStep(Pellum* pPellum, NinjaRope* pRope);

    // The target x and the roof height over the target; true, so that the flying hook is
    // steered at it, while a plan runs (a move's or a rehearsal's) and the target lies within 10
    // of the rope's swing point in x, or nearer to it than the rope's last point.
    bool GetRopeAimPoint(float* pX, float* pY) const;

    // A rope move's plan runs on the real creature (a rehearsal's is none).
    bool IsPlanUnderWay() const { return !m_Plan.IsEmpty() && !m_bRehearsing; }
    bool IsRehearsing() const { return m_bRehearsing; }
    Snapshot Save() const;
    void Restore(const Snapshot& s);
    // Every entry of the plan a rope code, the counters in their ranges (no timer near the end
    // of its 32 bits), every parameter a number.
    static bool IsValid(const Snapshot& s);
    const Params& GetParams() const { return m_Params; }
    const Params& GetKeptParams() const { return m_Kept; }
    int32_t GetSearchClock() const { return m_nSearchClock; }

    AIStateStack m_Plan;

private:
    // Stores itself in g_pAIRopeMan.
    AIRopeMan();
    void ResetCounters();
    void PushInitialPlan();
    void FinishRehearsal();
    bool Swing(PadState& pad, NinjaRope& rope);

    int32_t m_nPrevious = -1;   // the code of the last step
    int32_t m_nStepTimer = 0;   // ms in the current code
    int32_t m_nSearchClock = 0;  // ms of rehearsal
    float m_fPreviousSpeed = 0;  // the rope's swing speed at the last step
    Params m_Params = {};
    Params m_Kept = {};
    bool m_bRehearsing = false;
};

// The planner once made, else null.
extern AIRopeMan* g_pAIRopeMan;
