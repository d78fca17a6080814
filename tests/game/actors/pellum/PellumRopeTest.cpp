// The creature's rope in the actor world with the match's own creature manager, on a landscape
// 128 units wide and 64 high with ground below y 14 and, where a test asks, a roof from y 59:
// the fire press, the shot without ammunition, the price paid at the first catch only, the
// press after touching something, the queued parachute, one weapon shot per selection, the
// stick's threshold, the pull along the swing and the phantom's free trial ropes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actors/pellum/NinjaRope.h"
#include "game/data/logic/TeamLogic.h"
#include "game/match/StatsMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "tests/game/actors/ActorTest.h"

namespace {

using K = WeaponKind;
constexpr uint32_t kPadUtilityFire = kPadFuse, kPadStick = kPadTap;
constexpr uint32_t kRopesUsed = 9;

class PellumRopeTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(256, 128);
        Paint(0, 100, 256, 28, 255);
        m_land.FlushCellChanges();
        ActorWorldConfig config;
        config.bRealPellums = true;
        Start(config);
        m_world->Pellums().SelectPellum(0);
        Pellum& p = P();
        p.SetPositionXY(true, 40, 14);
        p.SetActive(true);
        p.SetState(PELLUM_STATE_IDLE);
        p.SetFlags(PF_ON_GROUND);
        p.SetHeldModel(K::Rope);
        p.m_Rec.m_fAimShown.v = 90;  // straight up
        Ammo() = 3;
    }
    void Roof()
    {
        Paint(0, 0, 256, 10, 255);
        m_land.FlushCellChanges();
    }
    Pellum& P() { return *m_world->Pellums().GetPellum(0); }
    NinjaRope& Rope() { return *m_world->Pellums().GetNinjaRope(); }
    int32_t& Ammo() { return TeamLogic::GetInstance()->m_State.teams[0].anAmmo[K::Rope]; }
    uint32_t Ropes() { return g_pStatsMan->TurnStats()[kRopesUsed]; }
    // One tick of the creature and of the rope, with the buttons held (pressed when they were
    // not held in the tick before).
    void Tick(uint32_t buttons = 0, int8_t x = 0, int8_t y = 0)
    {
        PadState& pad = P().m_Rec.m_Pad.v;
        pad.uPressed = buttons & ~pad.uHeld;
        pad.uHeld = buttons;
        pad.aAnalogue[4] = x, pad.aAnalogue[5] = y;
        m_now += 20;
        P().Update(m_now);
        Rope().Update(m_now);
    }
    // Ticks without buttons until the rope is caught and the creature hangs on it.
    bool UntilHanging(uint32_t limit = 30)
    {
        for (uint32_t t = 0; t < limit; ++t) {
            Tick();
            if (P().GetStateWord() == PELLUM_STATE_ON_ROPE) return true;
        }
        return false;
    }
    // Up the rope by 15 climb steps, well clear of the ground.
    void Climb()
    {
        for (int t = 0; t < 15; ++t) Tick(kPadStick, 0, 127);
    }
    uint32_t m_now = 1000;
};

TEST_F(PellumRopeTest, AFirstShotWithoutAmmunitionOnlyPops)
{
    Ammo() = 0;
    Tick(kPadFire);
    EXPECT_EQ(P().m_nLastSpeech, 72);  // "pellumpop"
    EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_IDLE);
    EXPECT_FALSE(P().GetFlags() & (PF_ROPE_OUT | PF_ROPE_UNPAID));
    EXPECT_FALSE(m_world->m_hud.IsShown(15));
}

// A miss costs nothing; the first catch costs one rope and counts one; letting go and shooting
// again while falling, however often, costs nothing more.
TEST_F(PellumRopeTest, TheRopeIsPaidForAtTheFirstCatchOnly)
{
    P().m_Rec.m_fAimShown.v = 0;  // level to the left, out of the landscape
    Tick(kPadFire);
    EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_FLYING);
    EXPECT_TRUE(P().GetFlags() & PF_ROPE_UNPAID);
    EXPECT_EQ(P().m_Rec.m_nRopeShots.v, 998);
    EXPECT_EQ(P().m_nLastSpeech, 38);  // "ninjaropefire"
    EXPECT_TRUE(m_world->m_hud.IsShown(15) && m_world->m_hud.IsShown(17));
    for (int t = 0; t < 20; ++t) Tick();
    EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_IDLE);
    EXPECT_FALSE(P().GetFlags() & (PF_ROPE_OUT | PF_ROPE_UNPAID));
    EXPECT_EQ(Ammo(), 3);
    EXPECT_EQ(Ropes(), 0u);

    Roof();
    P().SetPositionXY(true, 40, 14);
    P().SetState(PELLUM_STATE_IDLE);
    P().m_Rec.m_fAimShown.v = 90;
    Tick(kPadFire);
    ASSERT_TRUE(UntilHanging());
    EXPECT_EQ(Ammo(), 2);
    EXPECT_EQ(Ropes(), 1u);
    EXPECT_FALSE(P().GetFlags() & PF_ROPE_UNPAID);
    for (int shot = 0; shot < 3; ++shot) {
        Climb();
        Tick(kPadFire);  // lets go
        EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_ROPE_FALLING) << shot;
        EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_IDLE) << shot;
        Tick();
        Tick(kPadFire);  // shoots again
        EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_FALLING) << shot;
        EXPECT_EQ(P().m_Rec.m_nRopeShots.v, 997 - shot) << shot;
        ASSERT_TRUE(UntilHanging()) << shot;
    }
    EXPECT_EQ(Ammo(), 2);
    EXPECT_EQ(Ropes(), 1u);
}

// Once it has touched something after letting go, a press ends the rope use.
TEST_F(PellumRopeTest, AfterATouchAPressEndsTheRope)
{
    P().SetPositionXY(true, 40, 45);
    P().ClearFlags(PF_ON_GROUND);
    P().SetState(PELLUM_STATE_ROPE_FALLING);
    P().SetFlags(PF_ROPE_TOUCHED);
    P().m_Rec.m_nRopeShots.v = 500;
    Tick(kPadFire);
    EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_IDLE);
    EXPECT_EQ(P().m_Rec.m_nRopeShots.v, 500);
    EXPECT_FALSE(P().GetFlags() & PF_ROPE_OUT);
}

// Ending the utility while the hook flies takes the hook back: it never catches unpaid.
TEST_F(PellumRopeTest, EndingTheUtilityTakesAFlyingHookBack)
{
    Roof();
    Tick(kPadFire);
    ASSERT_EQ(Rope().GetRopeState(), NINJAROPE_FLYING);
    P().EndUtility(-1);
    EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_IDLE);
    EXPECT_FALSE(P().GetFlags() & (PF_ROPE_OUT | PF_ROPE_UNPAID));
    for (int t = 0; t < 5; ++t) Tick();
    EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_IDLE);
    EXPECT_EQ(Ammo(), 3);
}

class PellumOnRopeTest : public PellumRopeTest {
protected:
    void SetUp() override
    {
        PellumRopeTest::SetUp();
        Roof();
        Tick(kPadFire);
        ASSERT_TRUE(UntilHanging());
        Climb();
    }
};

TEST_F(PellumOnRopeTest, AQueuedParachuteOpensInTheTickOfTheRelease)
{
    P().m_Rec.m_nLastWeaponKind.v = K::Parachute;
    Tick(kPadUtilityFire);
    EXPECT_EQ(Rope().GetRopeState(), NINJAROPE_IDLE);
    bool opened = false;
    const PellumStepLog& log = P().GetStepLog();
    for (uint32_t i = 0; i < log.uCount; ++i) opened = opened || std::string(log.apSteps[i]) == "OpenParachute";
    EXPECT_TRUE(opened);
    EXPECT_NE(P().GetStateWord(), PELLUM_STATE_ON_ROPE);
}

// The first utility press fires the held weapon and hides the fire control; the second, after
// a release, fires nothing more.
TEST_F(PellumOnRopeTest, OneWeaponShotPerSelection)
{
    ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_ON_ROPE);
    m_world->m_hud.ShowElement(15);
    Tick(kPadUtilityFire);
    EXPECT_EQ(P().m_Rec.m_bRopeShotFired.v.v, 1);
    EXPECT_FALSE(m_world->m_hud.IsShown(15));
    Tick();
    m_world->m_hud.ShowElement(15);
    Tick(kPadUtilityFire);
    EXPECT_TRUE(m_world->m_hud.IsShown(15));
}

// The swinger lets go when a hurt of a point or more reaches it; no hurt, healing and another
// creature's hurt leave it hanging.
TEST_F(PellumOnRopeTest, AHurtSwingerLetsGoOfTheRope)
{
    Pellum& other = *m_world->Pellums().GetPellum(1);
    const struct {
        Pellum* victim;
        int32_t amount;
        bool letsGo;
    } cases[] = {{&other, 10, false}, {&P(), 0, false}, {&P(), -5, false}, {&P(), 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.victim == &P() ? "swinger " : "other ") << c.amount);
        ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_ON_ROPE);
        c.victim->AddDamage(c.amount, 0);
        EXPECT_EQ(Rope().GetRopeState() == NINJAROPE_IDLE, c.letsGo);
    }
    Tick();
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_ROPE_FALLING);
}

struct StickCase {
    int8_t x, y;
    int32_t control;
};
const StickCase kStickCases[] = {
    {33, 0, NINJAROPE_KICK_RIGHT}, {32, 0, NINJAROPE_NO_CONTROL}, {-33, 5, NINJAROPE_KICK_LEFT},
    {-32, 0, NINJAROPE_NO_CONTROL}, {0, 33, NINJAROPE_SHORTEN},  {10, -33, NINJAROPE_EXTEND},
    {0, -32, NINJAROPE_NO_CONTROL}, {40, 40, NINJAROPE_SHORTEN}, {-40, -40, NINJAROPE_EXTEND},
};

TEST_F(PellumOnRopeTest, AStickDeflectionOf33CountsAnd32DoesNot)
{
    for (const StickCase& c : kStickCases) {
        P().ClearFlags(PF_INPUT_USED);
        Rope().m_Block.m_nControl = -1;
        Tick(kPadStick, c.x, c.y);
        EXPECT_EQ(Rope().m_Block.m_nControl, c.control) << int(c.x) << " " << int(c.y);
        EXPECT_EQ((P().GetFlags() & PF_INPUT_USED) != 0, c.control != NINJAROPE_NO_CONTROL) << int(c.x) << " " << int(c.y);
    }
}

// Each tick the creature is sent to 2.5 under the rope's swing point in one step.
TEST_F(PellumOnRopeTest, TheSwingPullsTheCreatureAlong)
{
    Rope().m_Block.m_vSwingVel[0] = 1.0f;
    for (int t = 0; t < 5; ++t) {
        Tick();
        ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_ON_ROPE) << t;
        float sx, sy;
        Rope().GetSwingPoint(&sx, &sy);
        EXPECT_NEAR(P().GetPosition()[0], sx, 1e-3f) << t;
        EXPECT_NEAR(P().GetPosition()[1], sy - 2.5f, 1e-3f) << t;
    }
    EXPECT_EQ(P().GetState().gravityScale.v, 0.0f);
}

// The phantom's trial rope on the simulation rope: no ammunition used, no rope counted, no HUD.
TEST_F(PellumRopeTest, ThePhantomsTrialRopeCostsAndShowsNothing)
{
    Roof();
    PellumMan& man = m_world->Pellums();
    Pellum& phantom = *man.GetPhantom();
    phantom.Wake();
    phantom.SetActive(true);
    phantom.SetTeam(0);
    phantom.SetPositionXY(true, 40, 14);
    phantom.SetState(PELLUM_STATE_IDLE);
    phantom.SetHeldModel(K::Rope);
    phantom.m_Rec.m_fAimShown.v = 90;
    man.SetPhantomOriginal(&P());
    man.UseSimulationRope();
    ASSERT_EQ(PellumMan::GetCurrentPellum(), &phantom);
    ASSERT_TRUE(Rope().IsSimulation());
    PadState& pad = phantom.m_Rec.m_Pad.v;
    pad.uHeld = pad.uPressed = kPadFire;
    bool hung = false;
    for (int t = 0; t < 20 && !hung; ++t) {
        m_now += 20;
        phantom.Update(m_now);
        Rope().StepSimulation();
        pad.uPressed = pad.uHeld = 0;
        hung = phantom.GetStateWord() == PELLUM_STATE_ON_ROPE;
    }
    EXPECT_TRUE(hung);
    EXPECT_EQ(Ammo(), 3);
    EXPECT_EQ(Ropes(), 0u);
    EXPECT_FALSE(m_world->m_hud.IsShown(15) || m_world->m_hud.IsShown(17));
    man.UseGameRope();
    man.SetPhantomOriginal(nullptr);
    phantom.Sleep();
}

}  // namespace
