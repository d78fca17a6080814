// The computer player: plays the creatures of computer-controlled teams purely through pad
// records. Its plan is a stack of state codes; once per 20 ms tick it carries out the code on
// top (which pops itself when done and may push a sub-plan) and hands the pad record it built to
// the player manager like a human pad, so a computer turn records and replays like any other.
#pragma once
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIRopeMan.h"
#include "game/ai/AIShot.h"
#include "game/ai/AIStateStack.h"
#include "game/ai/AStarMan.h"
#include "game/framework/BaseManager.h"
#include "game/framework/input/PadState.h"
#include "src/core/math/XRandom.h"

class Pellum;

QIM_DECLARE_GUID(CLSID_AIMan);

// Plan codes; code >> 12 is the family.
enum AIStateCode : int32_t {
    WAIT_PELLUM_IDLE = 0x1000,
    WAIT_WEAPON_FIRED = 0x1001,
    WAIT_DETONATION_TIME = 0x1002,
    WAIT_NO_ACTIVITY = 0x1003,
    WAIT_1_SEC = 0x1004,
    WAIT_SAFE = 0x1006,
    MOVE_WALK_LEFT = 0x2000,
    MOVE_WALK_RIGHT = 0x2001,
    MOVE_JUMP_LEFT = 0x2004,
    MOVE_JUMP_RIGHT = 0x2005,
    MOVE_BACKFLIP_FACING_LEFT = 0x2006,
    MOVE_BACKFLIP_FACING_RIGHT = 0x2007,
    MOVE_JETPACK = 0x2008,
    MOVE_ROPE = 0x2009,
    PAD_PRESS_LEFT = 0x3000,
    PAD_RELEASE_LEFT = 0x3001,
    PAD_PRESS_RIGHT = 0x3002,
    PAD_RELEASE_RIGHT = 0x3003,
    PAD_PRESS_SQUARE = 0x3008,
    PAD_RELEASE_SQUARE = 0x3009,
    PAD_PRESS_CROSS = 0x300A,
    PAD_RELEASE_CROSS = 0x300B,
    PAD_PRESS_TRIANGLE = 0x300C,
    PAD_RELEASE_TRIANGLE = 0x300D,
    TEST_RESET = 0x4000,
    TEST_SEARCH = 0x4001,
    TEST_NO_SEARCH = 0x4002,
    TEST_PICK_WEAPON = 0x4003,
    TEST_SKIP_GO = 0x4004,
    TEST_WEAPON = 0x4005,
    TEST_FORBID_UTILTIES = 0x4006,
    SHOT_FIND_BEST = 0x5000,
    SHOT_WALK = 0x5001,
    SHOT_SELECT_WEAPON = 0x5002,
    SHOT_TAKE_SHOT = 0x5004,
    SHOT_TAKE_2ND_SHOT = 0x5005,
    SHOT_AIM = 0x5006,
    SHOT_ADJUST_AIM = 0x5007,
    SHOT_POWERUP = 0x5008,
    SHOT_FACE_SHOT_DIRECTION = 0x5009,
    SHOT_TARGET = 0x500A,
    SHOT_SET_ELECTROMAGNET_MODE = 0x500B,
    RETREAT_FULL = 0x6000,
    RETREAT_QUICK = 0x6001,
    RETREAT_WALK = 0x6002,
    CRATE_SEARCH = 0x7000,
    CRATE_WALK = 0x7001,
};

class AIMan : public BaseManager {
    QIM_DECLARE_CLASS(AIMan)
public:
    // Searches run this many times ten steps a tick.
    static constexpr int32_t kAISearchSpeed = 3;
    // The buttons a plan sets: fire, left, right, jump, aim up, aim down, weapon mode.
    static constexpr uint32_t kPlanButtons =
        kPadFire | kPadLeft | kPadRight | kPadJump | kPadAimUp | kPadAimDown | kPadTriangle;

    // The snapshot block, raw.
    struct State {
        AIStateStack m_Plan;
        RawPadState m_Pad;
        int32_t m_nCurrent;    // the code on top at this tick's start (-1 none yet)
        int32_t m_nPrevious;   // the code on top last tick: a handler runs first when they differ
        int32_t m_nWaitTimer;  // ms
        int32_t m_nStuck;      // MOVE ticks without the creature moving
        float m_fLastX, m_fLastY;  // the creature at the last MOVE tick
        uint8_t m_aRandom[XRandom::kSnapshotSize];
        // What the plan still uses of the searches.
        AIShot m_Best;
        AIPositionEvaluator::Table m_Nodes;
        // The moves under way: the rope plan and the jetpack's path.
        AIRopeMan::Snapshot m_Rope;
        AStarMan::Snapshot m_Path;
    };
    static_assert(sizeof(State) == 1496 + 1096 + 1040);

    AIMan();
    ~AIMan();
    // The one computer player, or null; the same as g_pAIMan.
    static AIMan* GetInstance();

    uint32_t Update(uint32_t time) override;
    void Init() override {}
    void Shutdown() override {}
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    // The turn of a computer creature begins: search crates, then shots, then shoot.
    void StartTurn();
    // The turn ends: the plan is emptied and every button released.
    void EndTurn() { ResetPlan(); }
    void ResetPlan();
    void UpdatePlan();
    // The creature the computer player acts for: the selected one, never the phantom.
    Pellum* GetControlledPellum() const;
    // The team's Control - 1 (0-4); 0, logged, for a Control outside 1-5 or no team.
    int32_t GetPersonalityIndex() const;

    AIStateStack& GetPlan() { return m_State.m_Plan; }
    const RawPadState& GetPad() const { return m_State.m_Pad; }
    const State& GetState() const { return m_State; }
    XRandom& GetRandom() { return m_Random; }
    // Whether the value is one of the plan codes.
    static bool IsPlanCode(int32_t code);
    // Whether the code takes an operand from the entry below it.
    static bool TakesOperand(int32_t code);

private:
    bool Push(int32_t entry, const char* pName);
    bool IsFirstTick() const { return m_State.m_nCurrent != m_State.m_nPrevious; }
    void UpdateWait(Pellum* p);
    void UpdateMove(Pellum* p);
    void UpdatePad();
    void UpdateTest(Pellum* p);
    void UpdateShot(Pellum* p);
    void UpdateRetreat(Pellum* p);
    void UpdateCrate(Pellum* p);
    void Abandon();
    bool RunPositionSearch(Pellum* p, int32_t budget);
    void RunWeaponTrials(int32_t kind);
    void PlanShot(Pellum* p, bool second);
    void PushSequence(std::initializer_list<int32_t> executionOrder);
    void PushWalkPath(int32_t node);
    void PushTurn(int32_t facing);
    void Press(uint32_t bits) { m_State.m_Pad.uButtons |= bits; }
    void Release(uint32_t bits) { m_State.m_Pad.uButtons &= ~bits; }
    void Inject();

    State m_State;
    XRandom m_Random;
};

// The computer player while one lives, else null.
extern AIMan* g_pAIMan;
