// The rope planner's rehearsal on the phantom and the simulation rope, step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actors/pellum/NinjaRope.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIRopeMan.h"
#include "src/core/object/QimAlloc.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/TaskMan.h"
#include "game/world/WaterMan.h"
#include "tests/game/actors/ActorTest.h"

namespace {

// 512 x 512 pixels at 0.5 units (world y = (511 - row) / 2): a floor up to y 10, a roof from
// y 150 up; the creature of the computer's team on the floor.
class AIRopeRehearsalTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(512, 512);
        Land(0, 0, 256, 10);
        Land(0, 150, 256, 256);
        m_land.FlushCellChanges();
        Start({.teams = {1, 1}, .bRealPellums = true});
        TeamLogic::GetInstance()->m_State.teams[0].bComputer = 1;
        TeamLogic::GetInstance()->m_State.teams[0].anAmmo[37] = 5;
        TeamLogic::GetInstance()->m_State.teams[0].uTurnsTaken = 9;
        m_world->Pellums().SelectPellum(0);
    }
    void TearDown() override
    {
        AIRopeMan::GetInstance()->Reset();
        ActorTest::TearDown();
    }
    // Land over world x0 to x1 and y0 to y1.
    void Land(float x0, float y0, float x1, float y1)
    {
        const int32_t top = std::max(512 - int32_t(y1 * 2), 0), bottom = 511 - int32_t(y0 * 2);
        Paint(int32_t(x0 * 2), top, int32_t((x1 - x0) * 2), bottom - top + 1, 255);
    }
    PellumMan& Man() { return m_world->Pellums(); }
    Pellum& P() { return *Man().GetPellum(0); }
    // A rehearsal from x 60 on the floor to the target: the update calls that went on (the
    // last returns the end), the codes on top in turn, and whether it found the way.
    int32_t Rehearse(float targetX, float targetY, bool* pFound, std::vector<int32_t>* pTops = nullptr)
    {
        P().SetPositionXY(true, 60, kFloor);
        AIRopeMan& r = *AIRopeMan::GetInstance();
        EXPECT_FALSE(r.StartSearch(60, kFloor, targetX, targetY));
        for (int32_t steps = 0;; ++steps) {
            const int32_t top = r.m_Plan.Peek(0).value_or(-1);
            if (pTops && (pTops->empty() || pTops->back() != top)) pTops->push_back(top);
            if (r.UpdateSearch(pFound) || steps > 2000) {
                if (pTops) pTops->push_back(r.m_Plan.Peek(0).value_or(-1));
                return steps;
            }
        }
    }
    // The game rope attached with its creature's end (the swing point) at s, the hook (the last
    // point) at l, swinging at vx.
    NinjaRope& Rope(float sx, float sy, float lx, float ly, float vx, float angle = -1.0f)
    {
        NinjaRope& rope = *Man().GetGameRope();
        rope.Fire(lx, ly, angle);
        NinjaRope::Block& b = rope.m_Block;
        b.m_nState = NINJAROPE_ATTACHED;
        b.m_aPoints[b.m_nEndIndex] = {sx, sy};
        b.m_aPoints[NinjaRope::kHook] = {lx, ly};
        b.m_vSwingVel[0] = vx, b.m_vSwingVel[1] = 0;
        b.m_fAngle = angle;
        return rope;
    }
    // The planner's target set (with the swing height of its quick test) and the plan pushed.
    AIRopeMan& Plan(float targetX, float targetY, std::initializer_list<int32_t> pushed)
    {
        AIRopeMan& r = *AIRopeMan::GetInstance();
        r.StartSearch(60, kFloor, targetX, targetY);
        r.Reset();
        Man().ResetSimulation();
        for (int32_t code : pushed) r.m_Plan.Push(code);
        PadState::Clear(&P().m_Rec.m_Pad.v);
        return r;
    }
    const PadState& Pad() { return P().m_Rec.m_Pad.v; }

    static constexpr float kFloor = 10.05f;
};

// Select, aim up to exactly 90, fire (press, release), wait for the hold, reel in to the swing
// height at half the channel (30 + 0.5 x 120), swing; the hook over the target (0.5 to the
// right), so the swing hangs still, then reels out to the target's height (30) and lets go.
TEST_F(AIRopeRehearsalTest, TheRehearsalRunsThePlanAndFindsASwingUnderTheHook)
{
    bool found = false;
    std::vector<int32_t> tops;
    const uint64_t before = QimAllocationCount();
    const int32_t steps = Rehearse(60.5f, 30.0f, &found, &tops);
    EXPECT_EQ(QimAllocationCount(), before) << "a rehearsal allocates nothing";
    EXPECT_TRUE(found);
    EXPECT_LT(steps, 1500);
    const std::vector<int32_t> order = {ROPE_SELECT, ROPE_AIM, ROPE_FIRE, ROPE_PRESS_CROSS, ROPE_RELEASE_CROSS, ROPE_EXTEND,
                                        ROPE_REEL_IN, ROPE_SWING, ROPE_REEL_OUT, ROPE_CANCEL, ROPE_PRESS_CROSS,
                                        ROPE_RELEASE_CROSS, -1};
    EXPECT_EQ(tops, order);
    AIRopeMan& r = *AIRopeMan::GetInstance();
    EXPECT_EQ(r.GetParams().fSwingHeight, 90.0f);
    EXPECT_EQ(r.GetParams().fRoofHeight, 150.0f);
    EXPECT_TRUE(r.m_Plan.IsEmpty());
    EXPECT_EQ(Man().GetPhantom()->m_bSuspended, 1) << "the phantom back asleep";
    EXPECT_EQ(PellumMan::GetCurrentPellum(), &P());

    // Kept, then a later candidate's search; the rope move takes the kept parameters back.
    EXPECT_TRUE(r.StorePath());
    r.StartSearch(70, kFloor, 100, 20);
    r.Reset();
    Man().ResetSimulation();
    r.RestorePlan();
    EXPECT_EQ(r.GetParams().fTargetX, 60.5f);
    EXPECT_EQ(r.GetParams().fStartX, 60.0f);
    EXPECT_EQ(r.GetParams().fTargetY, 30.0f);
    EXPECT_EQ(r.m_Plan.GetCount(), 8);
    EXPECT_EQ(r.m_Plan.Peek(0), ROPE_SELECT);
    EXPECT_EQ(r.m_Plan.Peek(-7), ROPE_CANCEL);
}

// A target the swings never settle under gives up after 30,000 ms: 1,500 steps.
TEST_F(AIRopeRehearsalTest, TheRehearsalTimesOutAfter1500Steps)
{
    bool found = true;
    EXPECT_EQ(Rehearse(140.0f, kFloor, &found), 1500);
    EXPECT_FALSE(found);
    EXPECT_TRUE(AIRopeMan::GetInstance()->m_Plan.IsEmpty());
    EXPECT_EQ(Man().GetPhantom()->m_bSuspended, 1);
}

// The hook that has not held after 999 ms ends the plan; the real move then empties it, so the
// creature takes pads again.
TEST_F(AIRopeRehearsalTest, AHookThatDoesNotHoldIn999MsEndsThePlan)
{
    AIRopeMan& r = Plan(100, kFloor, {ROPE_CANCEL, ROPE_EXTEND});
    NinjaRope& rope = *Man().GetGameRope();
    rope.m_Block.m_nState = NINJAROPE_FLYING;
    int32_t calls = 0;
    while (!r.ExecuteStep(&P(), &rope) && calls < 100) ++calls;
    EXPECT_EQ(calls, 50) << "0 to 980 ms wait; at 1,000 the end";
    EXPECT_EQ(r.m_Plan.GetCount(), 2) << "the step reports the end with codes left";

    Plan(100, kFloor, {ROPE_CANCEL, ROPE_EXTEND});
    rope.m_Block.m_nState = NINJAROPE_FLYING;
    for (int32_t i = 0; i < 50; ++i) EXPECT_FALSE(r.UpdatePlan()) << i;
    EXPECT_TRUE(r.UpdatePlan());
    EXPECT_FALSE(r.IsPlanUnderWay()) << "pads reach the creature again";

    Plan(100, kFloor, {ROPE_CANCEL, ROPE_EXTEND});
    rope.m_Block.m_nState = NINJAROPE_ATTACHED;
    EXPECT_FALSE(r.ExecuteStep(&P(), &rope));
    EXPECT_EQ(r.m_Plan.Peek(0), ROPE_CANCEL) << "held: on to the next code";
}

// The small codes: cross press and release with their edges, the 50 ms fall, the re-fire's
// five codes, and letting go as a press and a release.
TEST_F(AIRopeRehearsalTest, TheSmallCodesActOnTheCreaturesPad)
{
    NinjaRope& rope = Rope(60, 80, 60, 150, 0);
    AIRopeMan& r = Plan(100, kFloor, {ROPE_RELEASE_CROSS, ROPE_PRESS_CROSS});
    r.ExecuteStep(&P(), &rope);
    EXPECT_EQ(Pad().uHeld & kPadFire, uint32_t(kPadFire));
    EXPECT_EQ(Pad().uPressed & kPadFire, uint32_t(kPadFire));
    r.ExecuteStep(&P(), &rope);
    EXPECT_EQ(Pad().uHeld & kPadFire, 0u);
    EXPECT_EQ(Pad().uPressed & kPadFire, 0u);
    EXPECT_EQ(Pad().uReleased & kPadFire, uint32_t(kPadFire));
    EXPECT_TRUE(r.ExecuteStep(&P(), &rope)) << "empty: the end";

    Plan(100, kFloor, {ROPE_FALL});
    for (int32_t i = 0; i < 3; ++i) {
        r.ExecuteStep(&P(), &rope);
        EXPECT_EQ(r.m_Plan.Peek(0), ROPE_FALL) << i;
    }
    r.ExecuteStep(&P(), &rope);
    EXPECT_TRUE(r.m_Plan.IsEmpty()) << "at 60 ms, the first step after 50";

    Plan(100, kFloor, {ROPE_TARZAN});
    r.ExecuteStep(&P(), &rope);
    const int32_t tarzan[] = {ROPE_CANCEL, ROPE_FALL, ROPE_FIRE, ROPE_EXTEND, ROPE_SWING};
    ASSERT_EQ(r.m_Plan.GetCount(), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(r.m_Plan.Peek(-i), tarzan[i]) << i;
    r.ExecuteStep(&P(), &rope);
    EXPECT_EQ(r.m_Plan.Peek(0), ROPE_PRESS_CROSS);
    EXPECT_EQ(r.m_Plan.Peek(-1), ROPE_RELEASE_CROSS);
    EXPECT_EQ(r.m_Plan.Peek(-2), ROPE_FALL);
}

// Reel in holds the climb until the swing point is at the swing height; reel out holds the
// drop until it is at the target's height.
TEST_F(AIRopeRehearsalTest, ReelingStopsAtTheSwingAndTargetHeights)
{
    AIRopeMan& r = Plan(100, 30, {ROPE_REEL_IN});
    ASSERT_EQ(r.GetParams().fSwingHeight, 90.0f);  // 30 + 0.5 x 120
    for (const auto& [y, holds] : {std::pair{89.9f, true}, {90.0f, false}}) {
        NinjaRope& rope = Rope(60, y, 60, 150, 0);
        Plan(100, 30, {ROPE_REEL_IN});
        r.ExecuteStep(&P(), &rope);
        EXPECT_EQ(r.IsPlanUnderWay(), holds) << y;
        EXPECT_EQ((Pad().uHeld & kPadTap) != 0, holds) << y;
        EXPECT_EQ(Pad().aAnalogue[5], holds ? 127 : 0) << y << ": the climb";
    }
    for (const auto& [y, holds] : {std::pair{30.1f, true}, {30.0f, false}}) {
        NinjaRope& rope = Rope(60, y, 60, 150, 0);
        Plan(100, 30, {ROPE_REEL_OUT});
        r.ExecuteStep(&P(), &rope);
        EXPECT_EQ(r.IsPlanUnderWay(), holds) << y;
        EXPECT_EQ(Pad().aAnalogue[5], holds ? -127 : 0) << y << ": the drop";
    }
}

// The swing kicks towards the target and lets go (for the re-fire) near it, when fast, or when
// the swing slows past its peak; with the hook over the target it damps until it hangs.
TEST_F(AIRopeRehearsalTest, TheSwingLetsGoNearFastOrPastItsPeak)
{
    const struct Case {
        const char* what;
        float sx, lx, target;
        float speeds[2];  // the rope's swing speed at the first and the second step
        int8_t stick;     // held at the first step (0: let go at once)
        bool goesOn;      // still swinging after the second step
    } cases[] = {
        {"within 10 of the target", 95, 60, 104.9f, {2, 2}, 0, false},
        {"nearer than the hook", 80, 40, 110, {2, 2}, 0, false},
        {"far to the right", 60, 60, 100, {2, 3}, 127, true},
        {"far to the left", 60, 60, 20, {-2, -3}, -127, true},
        {"fast", 60, 60, 100, {10.5f, 10.5f}, 0, false},
        {"slowing below 1 going right", 60, 60, 100, {2, 0.9f}, 127, false},
        {"slowing but above 1 going right", 60, 60, 100, {2, 1.5f}, 127, true},
        {"slowing above -1 going left", 60, 60, 20, {-2, -0.9f}, -127, false},
        {"rising while below 1", 60, 60, 100, {0.5f, 0.6f}, 127, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIRopeMan& r = Plan(c.target, kFloor, {ROPE_SWING});
        NinjaRope& rope = Rope(c.sx, 80, c.lx, 150, c.speeds[0]);
        r.ExecuteStep(&P(), &rope);
        EXPECT_EQ(Pad().aAnalogue[4], c.stick);
        EXPECT_EQ(r.m_Plan.Peek(0), c.stick ? ROPE_SWING : ROPE_TARZAN);
        if (!c.stick) continue;
        rope.m_Block.m_vSwingVel[0] = c.speeds[1];
        r.ExecuteStep(&P(), &rope);
        EXPECT_EQ(r.m_Plan.Peek(0), c.goesOn ? ROPE_SWING : ROPE_TARZAN);
        if (!c.goesOn) {
            EXPECT_EQ(Pad().uHeld, 0u) << "let go";
        }
    }

    // Over the target: x 0.9 a step until the rope hangs within 0.01 of straight down.
    AIRopeMan& r = Plan(100.5f, kFloor, {ROPE_SWING});
    NinjaRope& rope = Rope(90, 80, 100, 150, 4.0f, -1.5707964f - 0.02f);
    r.ExecuteStep(&P(), &rope);
    EXPECT_EQ(rope.m_Block.m_vSwingVel[0], 4.0f * 0.9f);
    EXPECT_TRUE(r.IsPlanUnderWay());
    rope.m_Block.m_fAngle = -1.5707964f + 0.009f;
    r.ExecuteStep(&P(), &rope);
    EXPECT_FALSE(r.IsPlanUnderWay());
    EXPECT_EQ(rope.m_Block.m_vSwingVel[0], 0.0f);
    EXPECT_EQ(rope.m_Block.m_vSwingVel[1], 0.0f);
}

// The hook is steered at the target's x and the roof over it while a plan runs and the target
// is within 10 of the swing point, or nearer to it than the rope's last point.
TEST_F(AIRopeRehearsalTest, TheHookIsSteeredAtTheRoofOverANearTarget)
{
    const struct {
        float sx, lx, target;
        bool plan, steered;
    } cases[] = {{95, 95, 104.9f, true, true}, {95, 95, 105.1f, true, false}, {80, 40, 110, true, true},
                 {80, 60, 110, true, false},   {95, 95, 104.9f, false, false}};
    for (const auto& c : cases) {
        AIRopeMan& r = Plan(c.target, kFloor, {});
        if (c.plan) r.m_Plan.Push(ROPE_EXTEND);
        Rope(c.sx, 80, c.lx, 150, 0);
        float x = 0, y = 0;
        EXPECT_EQ(r.GetRopeAimPoint(&x, &y), c.steered) << c.target << " " << c.lx;
        EXPECT_EQ(x, c.target);
        EXPECT_EQ(y, 150.0f);
    }
}

// The kept swing replayed by the rope move on the real creature and the creatures' rope: the
// same codes at the same steps as the rehearsal, the same path to the point it lets go; the
// computer player injects nothing meanwhile and its creature reads no pad.
TEST_F(AIRopeRehearsalTest, TheRopeMoveReplaysTheRehearsalOnTheRealCreature)
{
    AIRopeMan& r = *AIRopeMan::GetInstance();
    P().SetPositionXY(true, 60, kFloor);
    ASSERT_FALSE(r.StartSearch(60, kFloor, 60.5f, 30.0f));
    std::vector<std::vector<float>> rehearsed;
    std::vector<int32_t> codes;
    bool found = false;
    for (int32_t i = 0; i < 1500; ++i) {
        codes.push_back(r.m_Plan.Peek(0).value_or(-1));
        if (r.UpdateSearch(&found)) break;
        const float* at = Man().GetPhantom()->GetPosition();
        rehearsed.push_back({at[0], at[1]});
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(r.StorePath());
    r.Reset();

    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    ASSERT_TRUE(ai->GetPlan().Push(MOVE_ROPE));
    NinjaRope& rope = *Man().GetGameRope();
    std::vector<std::vector<float>> replayed;
    std::vector<int32_t> replayedCodes;
    uint32_t now = 1000;
    while (!ai->GetPlan().IsEmpty() && replayedCodes.size() < 1500) {
        ai->UpdatePlan();
        replayedCodes.push_back(r.m_Plan.Peek(0).value_or(-1));
        if (r.IsPlanUnderWay()) {
            P().m_Rec.m_Pad.v.uStamp = 7;
            P().HandleInput(now, kPadReadNormal, 0);
            EXPECT_EQ(P().m_Rec.m_Pad.v.uStamp, 7u) << "no pad read";
        }
        now += 20;
        P().Update(now);
        rope.Update(now);
        const float* at = P().GetPosition();
        replayed.push_back({at[0], at[1]});
    }
    EXPECT_TRUE(ai->GetPlan().IsEmpty());
    EXPECT_FALSE(r.IsPlanUnderWay());
    ASSERT_GE(replayed.size(), rehearsed.size());
    // The rehearsal's codes, as each step found them, are those the move left on top one step on.
    codes.erase(codes.begin());
    replayedCodes.resize(codes.size());
    EXPECT_EQ(replayedCodes, codes);
    float worst = 0;
    for (size_t i = 0; i < rehearsed.size(); ++i)
        worst = std::max({worst, std::fabs(replayed[i][0] - rehearsed[i][0]), std::fabs(replayed[i][1] - rehearsed[i][1])});
    EXPECT_LT(worst, 0.1f);
    ai = nullptr;
}

// A phantom that collides while it swings ends the rehearsal at once, not found.
TEST_F(AIRopeRehearsalTest, ACollisionWhileSwingingEndsTheRehearsal)
{
    AIRopeMan& r = *AIRopeMan::GetInstance();
    P().SetPositionXY(true, 60, kFloor);
    ASSERT_FALSE(r.StartSearch(60, kFloor, 60.5f, 30.0f));
    bool found = true;
    ASSERT_FALSE(r.UpdateSearch(&found));
    Pellum& phantom = *Man().GetPhantom();
    phantom.SetFlags(PF_ROPE_TOUCHED);
    EXPECT_TRUE(r.UpdateSearch(&found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(r.m_Plan.IsEmpty());
    EXPECT_EQ(phantom.m_bSuspended, 1);
    phantom.ClearFlags(PF_ROPE_TOUCHED);
}

// A phantom reeled down into the water ends the rehearsal, not found: a pit in the floor from
// x 62 to 80 and from y 10 down to 0.5, filled to y 5, the target in it at x 68, y 4, which the
// rope's end (2.5 over the creature's feet) reaches only with the creature below the water line
// (y 7) at which it drowns. The same swing into the pit when dry is found.
TEST_F(AIRopeRehearsalTest, ARehearsalThatEndsInTheWaterIsRejected)
{
    Paint(124, 492, 36, 19, 0);
    m_land.FlushCellChanges();
    m_world.reset();
    Start({.teams = {1, 1}, .bWater = true, .bRealPellums = true});
    TeamLogic::GetInstance()->m_State.teams[0].bComputer = 1;
    TeamLogic::GetInstance()->m_State.teams[0].anAmmo[37] = 5;
    TeamLogic::GetInstance()->m_State.teams[0].uTurnsTaken = 9;
    Man().SelectPellum(0);
    for (const auto& [level, drowns] : {std::pair{-20.0f, false}, {5.0f, true}}) {
        SCOPED_TRACE(level);
        WaterMan::GetInstance()->m_State.m_vLevel.y = level;
        bool found = !drowns;
        std::vector<int32_t> tops;
        const int32_t steps = Rehearse(68.0f, 4.0f, &found, &tops);
        EXPECT_EQ(found, !drowns);
        EXPECT_LT(steps, 1500);
        EXPECT_TRUE(AIRopeMan::GetInstance()->m_Plan.IsEmpty());
        EXPECT_EQ(Man().GetPhantom()->m_bSuspended, 1) << "the phantom back asleep";
        // Drowned while it reels down to the target; else it lets go there.
        ASSERT_GE(tops.size(), 2u);
        EXPECT_EQ(tops[tops.size() - 2], drowns ? ROPE_REEL_OUT : ROPE_RELEASE_CROSS);
    }
}

// A snapshot taken in the middle of the rope move and restored after the planner has been
// reset and has kept another swing: the rest of the move runs as it ran from the snapshot the
// first time, code for code and step for step.
TEST_F(AIRopeRehearsalTest, ASnapshotInTheMiddleOfTheRopeMoveReplaysAlike)
{
    bool found = false;
    const int32_t rehearsed = Rehearse(60.5f, 30.0f, &found);
    ASSERT_TRUE(found);
    AIRopeMan& r = *AIRopeMan::GetInstance();
    ASSERT_TRUE(r.StorePath());
    r.Reset();

    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    ASSERT_TRUE(ai->GetPlan().Push(MOVE_ROPE));
    NinjaRope& rope = *Man().GetGameRope();
    uint32_t now = 1000;
    const auto tick = [&] {
        ai->UpdatePlan();
        now += 20;
        P().Update(now);
        rope.Update(now);
    };
    for (int32_t i = 0; i < rehearsed / 2; ++i) tick();
    ASSERT_TRUE(r.IsPlanUnderWay());
    ASSERT_EQ(rope.GetRopeState(), NINJAROPE_ATTACHED) << "swinging";
    TaskObject* tasks[] = {ai.get(), &P(), &rope};
    std::vector<std::vector<uint8_t>> saved;
    for (TaskObject* t : tasks) {
        saved.emplace_back(t->GetStateSize());
        ASSERT_EQ(t->SaveState(saved.back().data()), saved.back().size());
        ASSERT_TRUE(t->CheckState(saved.back().data()));
    }
    const uint32_t at = now;
    const auto rest = [&] {
        std::vector<float> trace;
        for (int32_t i = 0; i < 1500 && !ai->GetPlan().IsEmpty(); ++i) {
            trace.push_back(float(r.m_Plan.Peek(0).value_or(-1)));
            tick();
            const float* p = P().GetPosition();
            trace.insert(trace.end(), {p[0], p[1], float(P().m_Rec.m_Pad.v.uHeld)});
        }
        return trace;
    };
    const std::vector<float> first = rest();
    ASSERT_TRUE(ai->GetPlan().IsEmpty());
    EXPECT_FALSE(r.IsPlanUnderWay());

    ASSERT_FALSE(r.StartSearch(70, kFloor, 100, 20));
    ASSERT_TRUE(r.StorePath());
    r.Reset();
    Man().ResetSimulation();
    for (size_t i = 0; i < std::size(tasks); ++i) {
        ASSERT_EQ(tasks[i]->LoadState(saved[i].data()), saved[i].size());
        tasks[i]->PostRestore();
    }
    now = at;
    EXPECT_TRUE(r.IsPlanUnderWay()) << "the rope plan came back with the computer player's block";
    EXPECT_EQ(r.GetKeptParams().fTargetX, 60.5f);
    EXPECT_EQ(rest(), first);
    ai = nullptr;
}

// A rehearsal drives only the phantom: over its ticks the computer player still hands its idle
// pad to its players, and its creature reads pads.
TEST_F(AIRopeRehearsalTest, TheRehearsalsTicksKeepThePadsFlowing)
{
    AIRopeMan& r = *AIRopeMan::GetInstance();
    P().SetPositionXY(true, 60, kFloor);
    ASSERT_FALSE(r.StartSearch(60, kFloor, 60.5f, 30.0f));
    bool found = false;
    ASSERT_FALSE(r.UpdateSearch(&found));
    EXPECT_TRUE(r.IsRehearsing());
    EXPECT_FALSE(r.IsPlanUnderWay()) << "no move under way";
    P().m_Rec.m_Pad.v.uStamp = 7;
    P().HandleInput(1000, kPadReadNormal, 0);
    EXPECT_EQ(P().m_Rec.m_Pad.v.uStamp, 0u) << "the pad read";
    for (int32_t i = 0; i < 1500 && !r.UpdateSearch(&found); ++i) {}
    ASSERT_TRUE(found);
    EXPECT_FALSE(r.IsRehearsing());
    r.RestorePlan();
    EXPECT_TRUE(r.IsPlanUnderWay()) << "the move's plan is under way";
    r.Reset();
}

}  // namespace
