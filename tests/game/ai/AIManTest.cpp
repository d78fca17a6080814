// The computer player's plan engine with one creature of its own and, where a test asks, one to
// shoot at: each tick's pad buttons and pops, the turn's order, the walks, and the state block.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIRopeMan.h"
#include "game/ai/AIShotSearch.h"
#include "game/ai/AStarMan.h"
#include "game/framework/ActivityMan.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/actors/TestPellums.h"

namespace {

// Steps the computer player's plan by hand, one UpdatePlan call a tick, and compares the pad
// buttons and the codes on the plan with values worked out beforehand. The plan is a stack: the
// entry pushed last runs first, and an operand lies directly under the code that uses it. The
// creature's own update is not run here, so tests write its position, state, facing and aim angle
// themselves. The walk nodes, best shot, rope plan and flight path sit in shared instances, which
// must be in a known state before a plan runs.
class AIManTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_pellums = QimPtr<PellumMan>(static_cast<PellumMan*>(CreateTaskObject(CLSID_PellumMan)));
        m_ai = QimPtr<AIMan>(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
        // Nothing moves this creature between ticks unless a test does so, which makes the tick
        // counts below exact.
        m_pMe = &AddTestPellum(*m_pellums, 0);
        m_pellums->SelectPellum(0);
        // Node 0 is the walk's start at the origin, so the first node that a test adds becomes
        // node 1.
        AIPositionEvaluator::GetInstance()->ResetToPosition(0, 0);
        AIShotSearch::GetInstance()->ResetBestShot();
    }
    void TearDown() override
    {
        // The creatures are taken out while their manager still exists, and the manager is let go
        // only after the computer player.
        RemoveTestPellums(*m_pellums);
        m_ai = nullptr;
        m_pellums = nullptr;
        GameTest::TearDown();
    }
    // Entries pushed in the order given: the last is on top.
    void PushAll(std::initializer_list<int32_t> entries)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        for (int32_t e : entries) ASSERT_TRUE(m_ai->GetPlan().Push(e));
    }
    // The buttons of every tick until the plan is empty (at most the limit).
    std::vector<uint32_t> RunToEmpty(int32_t limit = 2000)
    {
        std::vector<uint32_t> pads;
        // One entry is recorded per tick, so the size of the result is also the number of ticks
        // run. The limit ends the loop for a plan that never empties.
        while (!m_ai->GetPlan().IsEmpty() && int32_t(pads.size()) < limit) {
            m_ai->UpdatePlan();
            pads.push_back(m_ai->GetPad().uButtons);
        }
        return pads;
    }

    QimPtr<PellumMan> m_pellums;
    QimPtr<AIMan> m_ai;
    Pellum* m_pMe = nullptr;
};

// Buttons stay held from tick to tick until their own release code runs. In the cross and triangle
// case the presses build up 0x10 and then 0x8000010, and the releases take them off one at a time:
// 0x8000000, then 0.
TEST_F(AIManTest, PlanScriptsGiveEachTicksButtons)
{
    struct Case {
        const char* what;
        std::vector<int32_t> start;  // bottom first
        int32_t facing;
        std::vector<uint32_t> pads;
    } cases[] = {
        {"press then release holds a button one tick", {PAD_RELEASE_SQUARE, PAD_PRESS_SQUARE}, 1, {0x80, 0}},
        {"cross and triangle", {PAD_RELEASE_TRIANGLE, PAD_RELEASE_CROSS, PAD_PRESS_TRIANGLE, PAD_PRESS_CROSS}, 1,
         {0x10, 0x8000010, 0x8000000, 0}},
        // Replaced on its tick, then two presses, then the idle wait (the creature stands idle).
        {"back-flip facing right", {0, MOVE_BACKFLIP_FACING_RIGHT}, 1, {0, 0x80, 0, 0x80, 0, 0}},
        {"no turn when already facing left", {0, MOVE_JUMP_LEFT}, 0, {0, 0x80, 0, 0}},
        // The turn with right, its idle wait, then the jump.
        {"a jump right turns first", {0, MOVE_JUMP_RIGHT}, 0, {0, 0x40, 0, 0, 0x80, 0, 0}},
    };
    for (const Case& c : cases) {
        // Facing 1 is right and 0 is left. It decides whether a jump needs a turn first: a jump
        // right from facing 0 adds the 0x40 press, its release and an idle wait before the 0x80
        // press.
        m_pMe->m_Rec.m_nFacing.v = c.facing;
        m_ai->GetPlan().Reset();
        for (int32_t e : c.start) ASSERT_TRUE(m_ai->GetPlan().Push(e));
        EXPECT_EQ(RunToEmpty(), c.pads) << c.what;
    }
}

TEST_F(AIManTest, WaitsPopOnTheirTick)
{
    PushAll({WAIT_1_SEC});
    // A tick is 20 ms and the first one reads the timer at 0, so tick 51 is the first to read 50 *
    // 20 = 1,000.
    EXPECT_EQ(RunToEmpty().size(), 51u) << "1,000 ms read on the 51st tick";
    // Not idle: 501 ticks count the timer to 10,020, the 502nd gives up.
    m_pMe->m_Rec.m_uState.v = PELLUM_STATE_FALLING;
    PushAll({WAIT_PELLUM_IDLE});
    EXPECT_EQ(RunToEmpty().size(), 502u);
    m_pMe->m_Rec.m_uState.v = PELLUM_STATE_TARGETING;
    // Only the state differs from the wait above, so popping on the first tick shows that this
    // state ends the wait at once, without the long time limit.
    PushAll({WAIT_PELLUM_IDLE});
    EXPECT_EQ(RunToEmpty().size(), 1u) << "0x8 counts as idle";
}

// The safe wait needs a second free of activities: one that comes at tick 21 and goes before
// tick 31 starts the count again, so the wait pops on tick 31 + 50 = 81.
TEST_F(AIManTest, TheSafeWaitStartsAgainOnAnyActivity)
{
    QimPtr<ActivityMan> activities(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
    ASSERT_TRUE(activities);
    activities->Init();
    // The global must point at this instance, or the blast added below would go unseen by code
    // that looks there.
    ASSERT_EQ(g_pActivityMan, activities.get());
    PushAll({WAIT_SAFE});
    int32_t id = -1, ticks = 0;
    while (!m_ai->GetPlan().IsEmpty() && ticks < 200) {
        // The variable counts finished ticks, so the value 20 here means just before the 21st
        // update, and 30 below means just before the 31st.
        if (ticks == 20) id = activities->AddActivity("Blast", 3, nullptr);
        if (ticks == 30) activities->RemoveActivity(id);
        m_ai->UpdatePlan();
        ++ticks;
    }
    EXPECT_EQ(ticks, 81);
}

TEST_F(AIManTest, AWalkHoldsLeftAcrossItsNodesAndSnapsOntoTheLast)
{
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    // The last argument links each node to the one before it: 3 to 2, 2 to 1, and 1 to the start
    // node 0. The walk is found by following these links back from the goal.
    ASSERT_TRUE(eval->AddNode(-10.0f, 0.0f, 0, 0));
    ASSERT_TRUE(eval->AddNode(-20.0f, 0.0f, 0, 1));
    ASSERT_TRUE(eval->AddNode(-30.0f, 0.25f, 0, 2));
    PushAll({SHOT_WALK});
    AIShotSearch::GetInstance()->GetBestShot().m_nNode = 3;
    m_ai->UpdatePlan();  // the walk is pushed, start to goal
    // Three moves, each a walk code with its node operand beneath it, make six entries. The walk
    // code that produced them has been popped.
    ASSERT_EQ(m_ai->GetPlan().GetCount(), 6);
    // Peek(0) is the top and negative offsets go deeper, so this is the operand of the first move:
    // node 1, the one nearest the start.
    EXPECT_EQ(m_ai->GetPlan().Peek(-1), 1);
    // The creature walks 2.5 units a tick; the buttons every tick.
    std::vector<uint32_t> pads;
    float x = 0;
    while (!m_ai->GetPlan().IsEmpty() && pads.size() < 40) {
        x -= 2.5f;
        // The height is set to 0 on every tick, so the 0.25 found at the end can come only from
        // the snap onto the last node.
        m_pMe->SetPositionXY(true, x, 0.0f);
        m_ai->UpdatePlan();
        pads.push_back(m_ai->GetPad().uButtons);
    }
    // Nodes at -10, -20, -30 reached on ticks 4, 8 and 12; left held until the last.
    std::vector<uint32_t> expected(12, 0x20);
    // Arriving at the last node lets go of left on that same tick, so the twelfth entry is 0 and
    // not 0x20.
    expected.back() = 0;
    EXPECT_EQ(pads, expected);
    EXPECT_EQ(m_pMe->GetPosition()[0], -30.0f);
    EXPECT_EQ(m_pMe->GetPosition()[1], 0.25f) << "snapped onto the node";
}

TEST_F(AIManTest, StuckOrLostMovesAreAbandoned)
{
    // Only nodes 0 and 1 exist here, so operand 7 names no node. The overshoot case lands at -17,
    // which is 7 units past the node at -10 and over the limit of 6 on its first tick.
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    ASSERT_TRUE(eval->AddNode(-10.0f, 0.0f, 0, 0));
    struct Case {
        const char* what;
        int32_t node;
        float step;   // per tick
        size_t ticks;  // until the plan is gone
    } cases[] = {
        {"standing still", 1, 0.0f, 22},  // the counter reads 21 on the 22nd tick
        {"overshot by more than 6", 1, -17.0f, 1},
        {"no such node", 7, -1.0f, 1},
        {"an empty plan's peek", -1, -1.0f, 1},
    };
    for (const Case& c : cases) {
        m_ai->GetPlan().Reset();
        m_pMe->SetPositionXY(true, 0, 0);
        // The wait at the bottom shows that the whole plan is dropped and not just the move: if it
        // survived, it would add 51 ticks to the count.
        PushAll({WAIT_1_SEC, c.node, MOVE_WALK_LEFT});
        size_t ticks = 0;
        float x = 0;
        while (!m_ai->GetPlan().IsEmpty() && ticks < 100) {
            x += c.step;
            m_pMe->SetPositionXY(true, x, 0);
            m_ai->UpdatePlan();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks) << c.what;
        // Giving up must also let go of the direction button, or the creature would go on walking
        // with no plan to stop it.
        EXPECT_EQ(m_ai->GetPad().uButtons, 0u) << c.what;
    }
}

// Records the code on top before each tick, so a code that takes several ticks shows up once for
// each of them, while operands such as the weapon kind under TEST_WEAPON do not show up at all.
TEST_F(AIManTest, ATurnSearchesCratesThenShotsAndSkipsItsGo)
{
    // No target: the shot search empties the plan.
    m_ai->StartTurn();
    EXPECT_EQ(m_ai->GetPlan().Peek(0), CRATE_SEARCH);
    EXPECT_EQ(m_ai->GetPlan().Peek(-1), SHOT_FIND_BEST);
    EXPECT_EQ(m_ai->GetPlan().Peek(-2), SHOT_TAKE_SHOT);
    std::vector<int32_t> codes;
    while (!m_ai->GetPlan().IsEmpty() && codes.size() < 200) {
        codes.push_back(*m_ai->GetPlan().Peek(0));
        m_ai->UpdatePlan();
    }
    // The crate search walks the phantom over three ticks.
    EXPECT_EQ(codes, (std::vector<int32_t>{CRATE_SEARCH, CRATE_SEARCH, CRATE_SEARCH, CRATE_WALK, SHOT_FIND_BEST, TEST_RESET}));

    // The second creature is the target, so this time TEST_RESET is followed by the trial codes
    // and a choice of weapon instead of an empty plan.
    AddTestPellum(*m_pellums, 1);
    m_ai->StartTurn();
    codes.clear();
    std::vector<uint32_t> pads;
    while (!m_ai->GetPlan().IsEmpty() && codes.size() < 200) {
        codes.push_back(*m_ai->GetPlan().Peek(0));
        m_ai->UpdatePlan();
        pads.push_back(m_ai->GetPad().uButtons);
    }
    std::vector<int32_t> expected = {CRATE_SEARCH, CRATE_SEARCH, CRATE_SEARCH, CRATE_WALK, SHOT_FIND_BEST, TEST_RESET,
                                     TEST_SEARCH,  TEST_SEARCH,  TEST_SEARCH,  TEST_PICK_WEAPON, TEST_SKIP_GO, TEST_WEAPON,
                                     SHOT_TAKE_SHOT, SHOT_WALK,   SHOT_SELECT_WEAPON};
    // The same one-second wait as in WaitsPopOnTheirTick, seen on top for 51 ticks.
    expected.insert(expected.end(), 51, WAIT_1_SEC);
    expected.insert(expected.end(), {PAD_PRESS_CROSS, PAD_RELEASE_CROSS});
    EXPECT_EQ(codes, expected);
    // The index below subtracts 2 from an unsigned size, which would wrap round if fewer ticks had
    // run.
    ASSERT_GE(pads.size(), 2u);
    // The last two ticks are the press and the release of cross, so the fire button is down for
    // exactly one tick.
    EXPECT_EQ(pads[pads.size() - 2], uint32_t(kPadFire));
    EXPECT_EQ(pads.back(), 0u);
}

// A single tick replaces the shot code with its whole sequence, which is then read from the stack
// without being run. The lists are therefore in running order, top first.
TEST_F(AIManTest, PlanShotExecutesEachKindsSequence)
{
    constexpr int32_t W = SHOT_WALK, S = SHOT_SELECT_WEAPON, F = SHOT_FACE_SHOT_DIRECTION, A = SHOT_AIM,
                      P = SHOT_POWERUP, T = SHOT_TARGET, X = PAD_PRESS_CROSS, R = PAD_RELEASE_CROSS,
                      D = WAIT_WEAPON_FIRED, U = RETREAT_FULL;
    // What follows a rope or jetpack move: these kinds only change the creature's place, so the
    // plan waits until it is idle, then picks a weapon again and takes a shot from there without a
    // new position search.
    const std::vector<int32_t> tail = {WAIT_PELLUM_IDLE, TEST_RESET,       TEST_NO_SEARCH, TEST_FORBID_UTILTIES,
                                       TEST_PICK_WEAPON, TEST_SKIP_GO, SHOT_TAKE_SHOT};
    struct Case {
        int32_t kind;
        int32_t code;  // SHOT_TAKE_SHOT or the second shot
        std::vector<int32_t> order;
    } cases[] = {
        {2, SHOT_TAKE_SHOT, {W, S, F, A, P, D, U}},
        {1, SHOT_TAKE_SHOT, {W, S, F, T, A, P, D, U}},
        {13, SHOT_TAKE_SHOT, {W, S, F, X, R, D, RETREAT_QUICK}},
        {35, SHOT_TAKE_SHOT, {W, S, T, X, R, D, U}},
        {7, SHOT_TAKE_SHOT, {W, S, F, A, X, R, D, WAIT_SAFE, SHOT_FIND_BEST, SHOT_TAKE_2ND_SHOT}},
        {7, SHOT_TAKE_2ND_SHOT, {W, F, A, X, R, D, U}},
        {8, SHOT_TAKE_SHOT, {W, S, F, A, X, R, SHOT_ADJUST_AIM, U}},
        {14, SHOT_TAKE_SHOT, {W, S, F, X, R, WAIT_DETONATION_TIME, X, R, U}},
        {29, SHOT_TAKE_SHOT, {W, S, F, A, X, R, D, WAIT_NO_ACTIVITY, U}},
        {41, SHOT_TAKE_SHOT, {W, S, F, T, X, R}},
        {36, SHOT_TAKE_SHOT, {W, S, F, SHOT_SET_ELECTROMAGNET_MODE, X, R, D, U}},
        {37, SHOT_TAKE_SHOT, {F, MOVE_ROPE}},
        {39, SHOT_TAKE_SHOT, {S, X, R, MOVE_JETPACK, X, R}},
        {40, SHOT_TAKE_SHOT, {S, T, X, R}},
        {43, SHOT_TAKE_SHOT, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> order = c.order;
        // Of the kinds listed, only 37 and 39 carry the tail. Kind 40 ends after its release.
        if (c.kind == 37 || c.kind == 39) order.insert(order.end(), tail.begin(), tail.end());
        m_ai->GetPlan().Reset();
        // The kind is written straight into the best shot, since no search runs here to choose
        // one.
        AIShotSearch::GetInstance()->GetBestShot().m_nKind = c.kind;
        PushAll({c.code});
        m_ai->UpdatePlan();
        std::vector<int32_t> got;
        // Offsets run from 0 down to 1 - count. With three entries they are 0, -1 and -2.
        for (int32_t at = 0; at > -m_ai->GetPlan().GetCount(); --at) got.push_back(*m_ai->GetPlan().Peek(at));
        EXPECT_EQ(got, order) << c.kind;
    }
}

// A direction is held until the creature's angle reaches or passes the shot's, and then the exact
// angle is written over it. From 0 to 10.5, the reading 6 keeps up held, while 12 is past the
// goal, so up is released and 12 becomes 10.5.
TEST_F(AIManTest, AimingHoldsUpOrDownAndWritesTheAngleExactly)
{
    struct Case {
        float start, shot;
        std::vector<float> angles;  // the creature's angle before each later tick
        std::vector<uint32_t> pads;
    } cases[] = {
        {0.0f, 10.5f, {6.0f, 12.0f}, {kPadAimUp, kPadAimUp, 0}},
        {20.0f, -3.25f, {-3.0f, -6.0f}, {kPadAimDown, kPadAimDown, 0}},
        {5.0f, 5.0f, {}, {0}},  // already there: down is pressed and let go at once
    };
    for (const Case& c : cases) {
        m_pMe->m_Rec.m_fAimAngle.v = c.start;
        AIShotSearch::GetInstance()->GetBestShot().m_fAngle = c.shot;
        // A grenade is thrown without aim error.
        AIShotSearch::GetInstance()->GetBestShot().m_nKind = 2;
        // A code in between, so that the aim starts afresh after the last case's.
        PushAll({SHOT_AIM, PAD_RELEASE_CROSS});
        // Runs the release code lying on top of the aim. Its buttons are not recorded, so the
        // first entry in the list belongs to the aim's first tick.
        m_ai->UpdatePlan();
        std::vector<uint32_t> pads;
        for (size_t i = 0; !m_ai->GetPlan().IsEmpty() && i < 10; ++i) {
            // The new angle is set before the tick that reads it, and the first tick sees the
            // starting angle. This makes the button list one longer than the angle list.
            if (i > 0 && i - 1 < c.angles.size()) m_pMe->m_Rec.m_fAimAngle.v = c.angles[i - 1];
            m_ai->UpdatePlan();
            pads.push_back(m_ai->GetPad().uButtons);
        }
        EXPECT_EQ(pads, c.pads) << c.shot;
        EXPECT_EQ(m_pMe->GetAimAngle(), c.shot);
    }
}

TEST_F(AIManTest, AFullPlanIsAbandoned)
{
    // Together with the search code below, this fills the stack to its capacity. An expansion that
    // runs out of room drops the whole plan, so that no half-written sequence is left to run.
    for (int32_t i = 0; i < AIStateStack::kCapacity - 1; ++i) ASSERT_TRUE(m_ai->GetPlan().Push(WAIT_1_SEC));
    ASSERT_TRUE(m_ai->GetPlan().Push(SHOT_FIND_BEST));
    m_ai->UpdatePlan();  // pops itself, then pushes four: the fourth does not fit
    EXPECT_TRUE(m_ai->GetPlan().IsEmpty());
}

TEST_F(AIManTest, TheStateBlockKeepsThePlanAndRefusesBadBlocks)
{
    EXPECT_EQ(m_ai->GetStateSize(), sizeof(AIMan::State) + 1);
    AIPositionEvaluator::GetInstance()->AddNode(-10.0f, 0.0f, 0, 0);
    // From the top: a walk to node 1, a weapon test of kind 42, a weapon choice, a tap of left and
    // a wait. The tick that follows starts the walk, so the block is saved with a move under way
    // and a button held.
    PushAll({WAIT_1_SEC, PAD_RELEASE_LEFT, PAD_PRESS_LEFT, TEST_PICK_WEAPON, 42, TEST_WEAPON, 1, MOVE_WALK_LEFT});
    m_ai->UpdatePlan();
    std::vector<uint8_t> saved(m_ai->GetStateSize());
    ASSERT_EQ(m_ai->SaveState(saved.data()), saved.size());
    ASSERT_TRUE(m_ai->CheckState(saved.data()));
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) {
        m_ai->UpdatePlan();
        // The plan's count goes into the top four bits, clear of the highest button used here,
        // 0x8000000. Four bits hold up to 15, and the plan has eight entries.
        first.push_back(m_ai->GetPad().uButtons | uint32_t(m_ai->GetPlan().GetCount()) << 28);
    }
    // Wipes node 1. The walk can go on as before only if loading brings the node table back too;
    // otherwise it would be dropped for want of its node.
    AIPositionEvaluator::GetInstance()->ResetToPosition(5, 5);
    ASSERT_EQ(m_ai->LoadState(saved.data()), saved.size());
    std::vector<uint32_t> again;
    for (int i = 0; i < 8; ++i) {
        m_ai->UpdatePlan();
        again.push_back(m_ai->GetPad().uButtons | uint32_t(m_ai->GetPlan().GetCount()) << 28);
    }
    EXPECT_EQ(again, first);

    using S = AIMan::State;
    struct Case {
        const char* what;
        // Each function spoils one thing in a block that otherwise passes, so a refusal can be put
        // down to that one change. Filling with 0x7F turns a 32-bit stack top into 0x7F7F7F7F, far
        // past any entry, without relying on the stack's layout. The step timer of INT32_MAX - 10
        // is refused because one more tick of 20 ms would overflow it.
        void (*spoil)(S&);
    } cases[] = {
        {"top past the stack", [](S& s) { std::memset(static_cast<void*>(&s.m_Plan), 0x7F, sizeof s.m_Plan); }},
        {"no plan code on top", [](S& s) { s.m_Plan.Push(0x5003); }},
        {"node operand 16", [](S& s) { s.m_Plan.Push(16), s.m_Plan.Push(MOVE_WALK_RIGHT); }},
        {"weapon kind 49", [](S& s) { s.m_Plan.Push(49), s.m_Plan.Push(TEST_WEAPON); }},
        {"operand missing", [](S& s) { s.m_Plan.Reset(), s.m_Plan.Push(TEST_WEAPON); }},
        {"unknown button", [](S& s) { s.m_Pad.uButtons |= kPadTap; }},
        {"source 0", [](S& s) { s.m_Pad.uSource = kPadSourceLocal; }},
        {"analogue byte", [](S& s) { s.m_Pad.aAnalogue[12] = 1; }},
        {"negative timer", [](S& s) { s.m_nWaitTimer = -20; }},
        {"negative stuck count", [](S& s) { s.m_nStuck = -1; }},
        {"current code", [](S& s) { s.m_nCurrent = 0x8000; }},
        {"generator bank", [](S& s) { s.m_aRandom[8] = 9; }},
        {"node table count", [](S& s) { s.m_Nodes.nCount = 17; }},
        {"node's own parent", [](S& s) { s.m_Nodes.aNodes[1].nParent = 1; }},
        {"best shot's kind", [](S& s) { s.m_Best.m_nKind = 49; }},
        {"rope code 12", [](S& s) { s.m_Rope.m_Plan.Push(12); }},
        {"negative rope code", [](S& s) { s.m_Rope.m_Plan.Push(-1); }},
        {"rope plan's top past the stack", [](S& s) { std::memset(static_cast<void*>(&s.m_Rope.m_Plan), 0x7F, sizeof s.m_Rope.m_Plan); }},
        {"rope's last code -2", [](S& s) { s.m_Rope.m_nPrevious = -2; }},
        {"negative rope step timer", [](S& s) { s.m_Rope.m_nStepTimer = -20; }},
        {"rope step timer at its end", [](S& s) { s.m_Rope.m_nStepTimer = INT32_MAX - 10; }},
        {"rehearsal clock past its limit", [](S& s) { s.m_Rope.m_nSearchClock = 30021; }},
        {"rehearsal flag 2", [](S& s) { s.m_Rope.m_nRehearsing = 2; }},
        {"swing height not a number", [](S& s) { s.m_Rope.m_Params.fSwingHeight = std::numeric_limits<float>::quiet_NaN(); }},
        {"kept target infinite", [](S& s) { s.m_Rope.m_Kept.fTargetX = std::numeric_limits<float>::infinity(); }},
        {"swing speed not a number", [](S& s) { s.m_Rope.m_fPreviousSpeed = std::numeric_limits<float>::quiet_NaN(); }},
        {"path cell past the node table", [](S& s) { s.m_Path.m_Path.Push(AStarMan::kMaxNodes); }},
        {"negative path cell", [](S& s) { s.m_Path.m_Path.Push(-1); }},
        {"path of 41 cells", [](S& s) {
             // The numbers 0 to 40 are valid cells, so the path's length alone is what must be
             // refused. The reset makes the count exactly 41, whatever the block held.
             s.m_Path.m_Path.Reset();
             for (int32_t i = 0; i < 41; ++i) s.m_Path.m_Path.Push(i);
         }},
        {"path's top past the stack", [](S& s) { std::memset(static_cast<void*>(&s.m_Path.m_Path), 0x7F, sizeof s.m_Path.m_Path); }},
        {"goal past the node table", [](S& s) { s.m_Path.m_nGoal = AStarMan::kMaxNodes; }},
        {"goal point not a number", [](S& s) { s.m_Path.m_fGoalY = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        // Both the state and the bytes are copied afresh from the good block, so no case inherits
        // the damage of the one before. Bytes of the block outside the state keep their saved
        // values.
        S s = ReadStateBlock<S>(saved.data());
        c.spoil(s);
        std::vector<uint8_t> bad = saved;
        WriteStateBlock(bad.data(), s);
        EXPECT_FALSE(m_ai->CheckState(bad.data())) << c.what;
    }
}

// The moves under way travel with the plan: the rope plan with its counters and parameters,
// and the jetpack's path with its goal, as a rope move and a flight left them.
TEST_F(AIManTest, TheStateBlockKeepsTheRopePlanAndTheJetpackPath)
{
    AIRopeMan& rope = *AIRopeMan::GetInstance();
    AStarMan& finder = *AStarMan::GetInstance();
    PushAll({MOVE_ROPE});
    for (int32_t code : {ROPE_CANCEL, ROPE_REEL_OUT, ROPE_SWING}) ASSERT_TRUE(rope.m_Plan.Push(code));
    // The goal is pushed first and so lies at the bottom: cell 8 is flown first and cell 40, the
    // goal, last.
    for (int32_t cell : {40, 24, 8}) ASSERT_TRUE(finder.m_Path.Push(cell));
    finder.m_nGoal = 40, finder.m_fGoalX = 12.5f, finder.m_fGoalY = 30.25f;
    std::vector<uint8_t> saved(m_ai->GetStateSize());
    ASSERT_EQ(m_ai->SaveState(saved.data()), saved.size());
    ASSERT_TRUE(m_ai->CheckState(saved.data()));
    // Emptying both shared instances ensures that what is checked below comes from the block and
    // is not left over.
    rope.Reset();
    finder.Reset();
    ASSERT_EQ(m_ai->LoadState(saved.data()), saved.size());
    EXPECT_TRUE(rope.IsPlanUnderWay());
    EXPECT_EQ(rope.m_Plan.GetCount(), 3);
    EXPECT_EQ(rope.m_Plan.Peek(0), ROPE_SWING);
    EXPECT_EQ(rope.m_Plan.Peek(-2), ROPE_CANCEL);
    EXPECT_EQ(finder.m_Path.GetCount(), 3);
    EXPECT_EQ(finder.m_Path.Peek(0), 8);
    EXPECT_EQ(finder.m_nGoal, 40);
    EXPECT_EQ(finder.m_fGoalX, 12.5f);
    EXPECT_EQ(finder.m_fGoalY, 30.25f);
    // Saving again compares the complete block, including the fields that have no check of their
    // own above.
    std::vector<uint8_t> again(saved.size());
    m_ai->SaveState(again.data());
    EXPECT_EQ(again, saved) << "saved back byte for byte";
    // SetUp itself resets only the nodes and the best shot, so this test clears the rope plan and
    // the path that it filled.
    rope.Reset();
    finder.Reset();
}

TEST_F(AIManTest, ThePadRecordReachesOnlyTheComputersPlayers)
{
    QimPtr<PlayerMan> players(static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan)));
    players->Init();
    Player* local = players->GetMatchPlayer(0);
    Player* computer = players->GetMatchPlayer(1);
    Player* replay = players->GetMatchPlayer(2);
    ASSERT_TRUE(local && computer && replay);
    computer->SetControlKind(kPlayerComputer);
    replay->SetControlKind(kPlayerComputer);
    // This player is the computer's as well, but the replay flag must keep the plan's pad away
    // from it.
    replay->m_uFlags |= kPlayerReplay;
    RawPadState mark;
    // A recognisable value that the plan codes used here do not produce: as long as it stays,
    // nothing has been written to this player.
    mark.uButtons = 0x1234;
    mark.uSource = kPadSourceComputer;
    computer->SetRawPad(mark);

    m_ai->UpdatePlan();
    EXPECT_EQ(computer->GetRawPad().uButtons, 0x1234u) << "an empty plan injects nothing";
    PushAll({PAD_RELEASE_RIGHT, PAD_PRESS_RIGHT});
    AIRopeMan::GetInstance()->m_Plan.Push(1);
    // The plan still steps while its pad is held back. The press of right is used up here, so the
    // next tick runs the release and writes 0, not 0x40.
    m_ai->UpdatePlan();
    EXPECT_EQ(computer->GetRawPad().uButtons, 0x1234u) << "a rope plan drives the creature itself";
    AIRopeMan::GetInstance()->m_Plan.Reset();
    m_ai->UpdatePlan();
    EXPECT_EQ(computer->GetRawPad().uButtons, 0u) << "released";
    // Here the rope plan has an entry again, but the rehearsal flag is set with it. The plan's pad
    // must then go through, because the real creature is not on the rope.
    AIRopeMan::Snapshot rehearsal = AIRopeMan::GetInstance()->Save();
    rehearsal.m_Plan.Push(ROPE_SWING);
    rehearsal.m_nRehearsing = 1;
    AIRopeMan::GetInstance()->Restore(rehearsal);
    PushAll({PAD_PRESS_LEFT});
    m_ai->UpdatePlan();
    EXPECT_EQ(computer->GetRawPad().uButtons, uint32_t(kPadLeft)) << "a rehearsal's plan drives only the phantom";
    AIRopeMan::GetInstance()->Reset();
    EXPECT_EQ(computer->GetRawPad().uSource, kPadSourceComputer);
    // The pad carries only the low byte of the player's serial.
    EXPECT_EQ(computer->GetRawPad().uSerial, uint8_t(computer->m_uSerial));
    EXPECT_EQ(local->GetRawPad().uButtons, 0u) << "a local player takes no computer pads";
    EXPECT_EQ(replay->GetRawPad().uButtons, 0u) << "nor does one fed by the replay";
    // Left is still held, since no release followed its press. Ending the turn must therefore
    // write an empty pad as well as empty the plan.
    m_ai->EndTurn();
    EXPECT_EQ(computer->GetRawPad().uButtons, 0u) << "the turn's end releases every button";
    EXPECT_TRUE(m_ai->GetPlan().IsEmpty());
}

TEST(AIManInstance, OnlyItsOwnInstanceClearsTheGlobal)
{
    {
        AIMan first;
        {
            AIMan second;
            EXPECT_EQ(AIMan::GetInstance(), &second);
            // The second instance took over the global when it was made. Pointing it back at the
            // first shows that a destructor clears the global only when it points at the object
            // being destroyed.
            g_pAIMan = &first;
        }
        EXPECT_EQ(g_pAIMan, &first) << "the second did not clear the first";
    }
    EXPECT_EQ(g_pAIMan, nullptr);
}

}  // namespace
