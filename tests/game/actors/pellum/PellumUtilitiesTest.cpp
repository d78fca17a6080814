// The creature's utilities in the actor world with the match's own creature manager, on a
// landscape 128 units wide and high with ground below y 78, above the water's start level: the jet pack's controls and fuel,
// the drill, the parachute, the girder cursor, the team utilities, the timed sequences of the
// teleports, leaving, skipping, surrendering and the lightning strike, the turn's time-out, the
// start of drowning and survival's respawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actors/RandomPellumName.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/data/GameData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/match/StatsMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/ActorTest.h"
#include "tests/game/physics/RecordingBody.h"

namespace {

using K = WeaponKind;
constexpr float kGround = 78.0f;
constexpr uint32_t kPadUtilityFire = kPadFuse, kPadThrustUp = kPadTwoFingers;

class PellumUtilitiesTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(256, 256);
        Paint(0, 100, 256, 156, 255);
        m_land.FlushCellChanges();
        ActorWorldConfig config;
        config.bRealPellums = true;
        config.bWeapons = m_bWeapons;
        Start(config);
        m_world->Pellums().SelectPellum(0);
        for (uint32_t i = 0; i < 4; ++i) {
            Pellum& p = P(i);
            p.SetPositionXY(true, 20.0f + 25.0f * float(i), kGround);
            p.SetActive(true);
            p.SetState(PELLUM_STATE_IDLE);
            p.SetFlags(PF_ON_GROUND);
            p.m_Rec.m_uNow.v = m_now;
        }
        // Past every weapon's delay.
        for (uint32_t team : {0u, 1u}) TeamLogic::GetInstance()->m_State.teams[team].uTurnsTaken = 10;
    }
    Pellum& P(uint32_t n = 0) { return *m_world->Pellums().GetPellum(n); }
    int32_t& Ammo(int32_t kind, uint32_t team = 0) { return TeamLogic::GetInstance()->m_State.teams[team].anAmmo[kind]; }
    uint32_t TurnStat(uint32_t n) { return g_pStatsMan->TurnStats()[n]; }
    // One tick of the creatures given (the current one by default) with the buttons held.
    void Tick(uint32_t buttons = 0, std::vector<uint32_t> who = {0})
    {
        PadState& pad = P().m_Rec.m_Pad.v;
        pad.uPressed = buttons & ~pad.uHeld;
        pad.uReleased = pad.uHeld & ~buttons;
        pad.uHeld = buttons;
        m_now += 20;
        for (uint32_t n : who) P(n).Update(m_now);
    }
    // Ticks until the creature's step or state changes; the time it took.
    uint32_t UntilChange(Pellum& p, uint32_t limit, std::vector<uint32_t> who = {0})
    {
        const uint32_t state = p.GetStateWord(), start = m_now;
        const int32_t step = p.GetStateStep();
        while (m_now - start < limit && p.GetStateWord() == state && p.GetStateStep() == step) Tick(0, who);
        return m_now - start;
    }
    void Select(int32_t kind, int32_t ammo = 1)
    {
        Ammo(kind) = ammo;
        ASSERT_EQ(P().SelectWeapon(kind), 1) << kind;
    }
    void Target(float x, float y)
    {
        const float at[3] = {x, y, 0};
        g_pWeaponMan->SetTarget(at);
    }
    // Creature 3 respawned alone in the world (so that only the ground and mines refuse a
    // point) over ground whose top is the row, the logic generator at a fixed seed; the draws.
    uint32_t RespawnOver(int32_t groundRow)
    {
        for (uint32_t n = 0; n < 3; ++n) P(n).SetActive(false);
        Paint(0, 0, 256, 256, 0);
        Paint(0, groundRow, 256, 256 - groundRow, 255);
        m_land.FlushCellChanges();
        Pellum& p = P(3);
        p.SetActive(false);
        p.SetState(PELLUM_STATE_IDLE);
        if (p.m_Rec.m_nActivity.v != -1) g_pActivityMan->RemoveActivity(p.m_Rec.m_nActivity.v);
        p.m_Rec.m_nActivity.v = -1;
        SeedLogicRandom(77);
        const uint32_t before = GetLogicRandomState().uCount;
        p.RespawnWithNewName(25);
        return GetLogicRandomState().uCount - before;
    }

    uint32_t m_now = 1000;
    // The match's weapon manager whole, with its pools.
    bool m_bWeapons = false;
};

struct JetCase {
    uint32_t buttons, ticks;
    int32_t fuel;
    float thrustX, thrustY;
};
// Left or right costs a unit a tick, up alone one every second tick; left and right together
// climb to 12 and steer left.
const JetCase kJetCases[] = {
    {kPadLeft, 10, 290, -4.0f, 6.0f},
    {kPadRight, 10, 290, 4.0f, 6.0f},
    {kPadThrustUp, 10, 295, 0.0f, 6.0f},
    {kPadLeft | kPadRight, 6, 294, -2.4f, 12.0f},
    {0, 5, 300, 0.0f, 0.0f},
};

TEST_F(PellumUtilitiesTest, TheJetPackThrustsAndBurnsFuelByTheButtonsHeld)
{
    for (const JetCase& c : kJetCases) {
        P().SetPositionXY(true, 60, kGround);
        P().SetState(PELLUM_STATE_IDLE);
        P().SetFlags(PF_ON_GROUND);
        Select(K::JetPack);
        Tick(kPadFire);
        ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_JETPACK) << c.buttons;
        EXPECT_EQ(Ammo(K::JetPack), 0);
        EXPECT_EQ(P().m_Rec.m_nJetFuel.v, 300);
        Tick();
        for (uint32_t t = 0; t < c.ticks; ++t) Tick(c.buttons);
        EXPECT_EQ(P().m_Rec.m_nJetFuel.v, c.fuel) << c.buttons;
        EXPECT_NEAR(P().m_Rec.m_fJetThrustX.v, c.thrustX, 1e-5f) << c.buttons;
        EXPECT_EQ(P().m_Rec.m_fJetThrustY.v, c.thrustY) << c.buttons;
        // A fire press in flight ends it, and the fuel is full again.
        Tick(kPadFire);
        EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_FALLING) << c.buttons;
        EXPECT_EQ(P().m_Rec.m_nJetFuel.v, 300);
        Tick();
    }
}

TEST_F(PellumUtilitiesTest, WithoutFuelTheFireButtonStartsNoFlight)
{
    Select(K::JetPack);
    P().m_Rec.m_nJetFuel.v = 0;
    Tick(kPadFire);
    EXPECT_NE(P().GetStateWord(), PELLUM_STATE_JETPACK);
    EXPECT_EQ(Ammo(K::JetPack), 1);
}

TEST_F(PellumUtilitiesTest, TheDrillDigsAtTheFirstPressAndASecondEndsItSpoilingTheTurn)
{
    Select(K::PneumaticDrill, 2);
    ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_DRILLING);
    EXPECT_EQ(P().GetStateStep(), 1);
    Tick(kPadFire);
    EXPECT_EQ(P().GetStateStep(), 2);
    EXPECT_EQ(Ammo(K::PneumaticDrill), 1);
    EXPECT_FALSE(P().GetFlags() & PF_TURN_SPOILED);
    Tick();
    Tick(kPadFire);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_IDLE);
    EXPECT_TRUE(P().GetFlags() & PF_TURN_SPOILED);

    // Ended before it dug, the turn goes on.
    P().ClearFlags(PF_TURN_SPOILED);
    Select(K::PneumaticDrill);
    P().EndUtility(-1);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_IDLE);
    EXPECT_FALSE(P().GetFlags() & PF_TURN_SPOILED);
    EXPECT_EQ(Ammo(K::PneumaticDrill), 1);
}

struct ChuteCase {
    float vx, vy, openedX, openedY;
};
// A rise stops at once; everything else is quartered.
const ChuteCase kChuteCases[] = {{8, 12, 2, 0}, {8, -12, 2, -3}, {-6, 0, -1.5f, 0}};

TEST_F(PellumUtilitiesTest, TheParachuteStopsARiseAndClosedByFireIsNotReopenedByTheFall)
{
    for (const ChuteCase& c : kChuteCases) {
        P().SetPositionXY(true, 60, kGround + 36);
        P().ClearFlags(PF_ON_GROUND);
        P().SetState(PELLUM_STATE_FALLING);
        const float v[3] = {c.vx, c.vy, 0};
        P().SetVelocity(v);
        Ammo(K::Parachute) = 1;
        P().m_Rec.m_Pad.v.uHeld = kPadFire;
        EXPECT_EQ(P().ChuteFire(), 1);
        EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_PARACHUTE) << c.vy;
        EXPECT_EQ(Ammo(K::Parachute), 0);
        EXPECT_EQ(P().GetVelocity()[0], c.openedX) << c.vy;
        EXPECT_EQ(P().GetVelocity()[1], c.openedY) << c.vy;
        EXPECT_EQ(P().GetState().gravityScale.v, 0.1f);
    }
    P().m_Rec.m_Pad.v.uHeld = kPadFire;
    P().ChuteFire();
    EXPECT_TRUE(P().GetFlags() & PF_CHUTE_CLOSED_BY_FIRE);
    for (int t = 0; t < 40; ++t) {
        Tick();
        EXPECT_NE(P().GetStateWord(), PELLUM_STATE_PARACHUTE) << t;
    }
    // On the ground a press opens nothing.
    P().SetState(PELLUM_STATE_IDLE);
    P().SetFlags(PF_ON_GROUND);
    P().m_Rec.m_Pad.v.uHeld = kPadFire;
    P().ChuteFire();
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_IDLE);
}

TEST_F(PellumUtilitiesTest, AGirderTapTurnsTheShapeThroughEightAndADragMovesWithoutTurning)
{
    P().SetPositionXY(true, 60, kGround);
    Select(K::Girder);
    ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_PLACING_GIRDER);
    for (int32_t tap = 1; tap <= 8; ++tap) {
        Tick(kPadUtilityFire);
        Tick();
        EXPECT_EQ(P().m_Rec.m_nGirderShape.v, tap % 8) << tap;
    }
    const float x0 = P().GetGirderPosition()[0], y0 = P().GetGirderPosition()[1];
    P().m_Rec.m_Pad.v.aAnalogue[4] = 127;
    Tick(kPadGirder);
    // ex = 254 / 256 less 0.1 and ey = 127 / 256 less 0.1, each x 3.75 on a still cursor.
    EXPECT_NEAR(P().GetGirderPosition()[0] - x0, 0.8921875f * 3.75f, 1e-4f);
    EXPECT_NEAR(P().GetGirderPosition()[1] - y0, 0.39609375f * 3.75f, 1e-4f);
    Tick(kPadGirder);
    Tick();
    EXPECT_EQ(P().m_Rec.m_nGirderShape.v, 0);
    EXPECT_GT(P().GetGirderPosition()[0] - x0, 0.8921875f * 3.75f * 2.0f);
}

TEST_F(PellumUtilitiesTest, TheTeleportStepsTakeTheirTimesHideTheCreatureAndUseTheAmmoInStepThree)
{
    Select(K::Teleport);
    ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_TELEPORTING);
    Tick();
    EXPECT_EQ(P().GetStateStep(), 1) << "no target yet";
    Target(100, kGround + 26);
    Tick();
    ASSERT_EQ(P().GetStateStep(), 2);
    EXPECT_EQ(g_pActivityMan->GetActivityCount(), 1);
    struct StepSeen {
        int32_t step;
        uint32_t ms;
        bool visible;
        int32_t ammo;
    };
    const StepSeen kSteps[] = {{3, 1000, true, 1}, {4, 1000, false, 0}, {5, 1000, false, 0}, {6, 500, false, 0},
                               {7, 1000, true, 0}, {8, 1000, true, 0},  {0, 2000, true, 0}};
    for (const StepSeen& s : kSteps) {
        EXPECT_EQ(UntilChange(P(), 3000), s.ms) << s.step;
        EXPECT_EQ(P().GetStateStep(), s.step);
        EXPECT_EQ((P().GetFlags() & PF_VISIBLE) != 0, s.visible) << s.step;
        EXPECT_EQ(Ammo(K::Teleport), s.ammo) << s.step;
        if (s.step == 5) {
            EXPECT_EQ(P().GetPosition()[0], 100.0f);
            EXPECT_EQ(P().GetPosition()[1], kGround + 23);
        }
    }
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_FALLING);
    EXPECT_EQ(g_pActivityMan->GetActivityCount(), 0);
    EXPECT_FALSE(g_pWeaponMan->IsTargetSet());
    EXPECT_EQ((P().GetFlags() & PF_TURN_SPOILED) != 0, m_world->Turn().GetState() != kTurnPreTurn);
}

TEST_F(PellumUtilitiesTest, TheEmergencyTeleportUsesOneUnitForTheTeamAndAlwaysSpoils)
{
    Select(K::EmergencyTeleport, 2);
    Tick(kPadFire, {0, 1});
    EXPECT_EQ(Ammo(K::EmergencyTeleport), 1);
    for (uint32_t n : {0u, 1u}) EXPECT_EQ(P(n).GetStateWord(), PELLUM_STATE_EMERGENCY_TELEPORT) << n;
    EXPECT_EQ(P(2).GetStateWord(), PELLUM_STATE_IDLE);
    for (int t = 0; t < 400; ++t) Tick(0, {0, 1});
    EXPECT_EQ(Ammo(K::EmergencyTeleport), 1);
    for (uint32_t n : {0u, 1u}) {
        EXPECT_NE(P(n).GetStateWord(), PELLUM_STATE_EMERGENCY_TELEPORT) << n;
        EXPECT_TRUE(P(n).GetFlags() & PF_TURN_SPOILED) << n;
        EXPECT_TRUE(P(n).GetFlags() & PF_VISIBLE) << n;
    }
}

TEST_F(PellumUtilitiesTest, LeavingEndsOutOfPlayFarAwayAfterTwoSeconds)
{
    P(1).StartLeaving();
    Tick(0, {1});
    const uint32_t start = m_now;
    while (P(1).IsActive() && m_now - start < 3000) Tick(0, {1});
    EXPECT_EQ(m_now - start, 2020u);
    EXPECT_EQ(P(1).GetPosition()[0], -999.9f);
    EXPECT_EQ(P(1).GetPosition()[1], 999.9f);
    EXPECT_EQ(P(1).GetStateWord(), PELLUM_STATE_IDLE);
    EXPECT_EQ(g_pActivityMan->GetActivityCount(), 0);
}

TEST_F(PellumUtilitiesTest, ASkipConfirmedByFireAddsSevenAndSpoilsTheTurn)
{
    const uint32_t before = TurnStat(6);
    Select(K::SkipGo);
    ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_SKIPPING);
    Tick();
    EXPECT_EQ(TurnStat(6), before);
    Tick(kPadFire);
    Tick(kPadFire);
    EXPECT_EQ(TurnStat(6), before + 7);
    EXPECT_TRUE(P().GetFlags() & PF_TURN_SPOILED);
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_IDLE);
}

TEST_F(PellumUtilitiesTest, ASurrenderCommitsTheTeamButInTheFiringRangeOnlyEndsTheTurn)
{
    for (const bool range : {true, false}) {
        g_pGameDataMan->GetGameData()->m_eLogicType = range ? kLogicTypeFireingRange : kLogicTypeTurn;
        P().ClearFlags(PF_TURN_SPOILED);
        Select(K::Surrender);
        ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_SURRENDERING);
        Tick(kPadFire);
        Tick(kPadFire);
        Tick();
        EXPECT_TRUE(P().GetFlags() & PF_TURN_SPOILED) << range;
        EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_IDLE) << range;
        EXPECT_EQ(P().IsSurrenderFlagUp(), !range);
        EXPECT_EQ(P(1).IsSurrenderFlagUp(), !range) << "the team mate's white flag";
        EXPECT_FALSE(P(2).IsSurrenderFlagUp());
    }
}

TEST_F(PellumUtilitiesTest, TheLightningTakesItsTimesAndHealsTheCreatureItStrikes)
{
    P(2).GetState().health.v = 50;
    Select(K::LightningStrike);
    ASSERT_EQ(P().GetStateWord(), PELLUM_STATE_LIGHTNING);
    Target(P(2).GetPosition()[0], kGround);
    Tick();
    EXPECT_EQ(Ammo(K::LightningStrike), 0);
    EXPECT_EQ(P().GetStateStep(), 2);
    EXPECT_FALSE(g_pWeaponMan->IsTargetSet());
    EXPECT_EQ(g_pActivityMan->GetActivityCount(), 2) << "the strike and the cloud";
    const uint32_t kTimes[] = {4000, 600, 2000, 4000};
    for (uint32_t ms : kTimes) {
        EXPECT_EQ(UntilChange(P(), 5000), ms);
        if (P().GetStateStep() == 4) {
            EXPECT_EQ(P(2).GetHealth() - P(2).GetPendingDamage(), 80);
        }
    }
    EXPECT_EQ(P().GetStateWord(), PELLUM_STATE_IDLE);
    EXPECT_TRUE(P().GetFlags() & PF_TURN_SPOILED);
    EXPECT_EQ(g_pActivityMan->GetActivityCount(), 0);
    EXPECT_EQ(P().m_Rec.m_nCloudActivity.v, -1);
}

TEST_F(PellumUtilitiesTest, ABoltOverAGirderStrikesItsTopAndOneFarFromEverythingHitsNothing)
{
    // A girder-like slab from 20 to 22 above the ground across the world.
    Paint(0, 56, 256, 4, 255);
    m_land.FlushCellChanges();
    Select(K::LightningStrike);
    Target(125, kGround);
    Tick();
    const float* strike = P().m_Rec.m_vStrikePoint.v.v;
    EXPECT_NEAR(strike[1], kGround + 22.0f, 0.6f);
    // Along the bolt's 30-degree lean from the target.
    EXPECT_NEAR(std::fabs(strike[0] - 125.0f), (strike[1] - kGround) * std::tan(0.5235988f), 0.6f);
    for (int t = 0; t < 600; ++t) Tick();
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(P(n).GetPendingDamage(), 0) << n;
}

struct HitCase {
    uint32_t type;
    int32_t damage, hooks;
};
// Crates and barrels take 100; the mine's, sentry gun's and totem's reactions are their own; a
// body of such a type that is none of them, and anything else, nothing.
const HitCase kHitCases[] = {
    {kCollideCrate, 100, 0}, {kCollideBarrel, 100, 0}, {kCollideMine, 0, 0},
    {kCollideSentryGun, 0, 0}, {kCollideTotem, 0, 0},  {kCollideFlame, 0, 0},
};

TEST_F(PellumUtilitiesTest, ABoltActsOnWhatItStrikesByItsCollisionType)
{
    for (const HitCase& c : kHitCases) {
        RecordingBody* body = m_world->AddBody(c.type, 0, 100, kGround + 16);
        const int32_t hooks = P().m_nStrikeHooks;
        P().LightningHit(body);
        EXPECT_EQ(body->GetPendingDamage(), c.damage) << c.type;
        EXPECT_EQ(P().m_nStrikeHooks - hooks, c.hooks) << c.type;
        if (c.hooks) {
            EXPECT_EQ(P().m_uLastStrikeHook, c.type);
        }
    }
}

TEST_F(PellumUtilitiesTest, ABoltOnAGravestoneRevivesItsOwnerOnlyWhileTheTeamHasHealth)
{
    Pellum& dead = P(3);
    Gravestone& grave = *dead.GetGravestone();
    grave.SetOwnerIndex(3);
    for (const uint32_t teamHealth : {0u, 40u}) {
        dead.SetActive(false);
        dead.GetState().health.v = 0;
        grave.Place(0);
        grave.SetPositionXY(true, 90, kGround + 6);
        TeamLogic::GetInstance()->m_State.teams[1].uHealth = teamHealth;
        P().LightningHit(&grave);
        EXPECT_EQ(dead.IsActive(), teamHealth > 0) << teamHealth;
        if (!teamHealth) continue;
        EXPECT_EQ(dead.GetHealth() - dead.GetPendingDamage(), 30);
        EXPECT_EQ(dead.GetPosition()[0], 90.0f);
        EXPECT_EQ(dead.GetStateWord(), PELLUM_STATE_IDLE);
        EXPECT_FALSE(grave.IsPlaced());
    }
}

TEST_F(PellumUtilitiesTest, ABoltAtADeadCreaturesSpotPassesItsBodyAndRevivesItFromTheStone)
{
    Pellum& dead = P(3);
    Gravestone& grave = *dead.GetGravestone();
    grave.SetOwnerIndex(3);
    TeamLogic::GetInstance()->m_State.teams[1].uHealth = 40;
    dead.SetActive(false);
    dead.GetState().health.v = 0;
    grave.Place(0);
    grave.SetPositionXY(true, dead.GetPosition()[0] + 6.0f, kGround);
    Select(K::LightningStrike);
    Target(dead.GetPosition()[0], kGround);
    for (int t = 0; t < 400; ++t) Tick();
    EXPECT_TRUE(dead.IsActive());
    EXPECT_EQ(dead.GetHealth() - dead.GetPendingDamage(), 30);
}

struct DrownCase {
    uint32_t state;
    int32_t step;
    bool drowns;
};
// Between two places a teleporting creature does not drown; nor a dying one, one riding the
// kamikaze or one drowning already.
const DrownCase kDrownCases[] = {
    {PELLUM_STATE_TELEPORTING, 6, false}, {PELLUM_STATE_TELEPORTING, 7, true},
    {PELLUM_STATE_EMERGENCY_TELEPORT, 3, false}, {PELLUM_STATE_DYING, 0, false},
    {PELLUM_STATE_KAMIKAZE, 0, false}, {PELLUM_STATE_DROWNING, 0, false},
    {PELLUM_STATE_FALLING, 0, true}, {PELLUM_STATE_IDLE, 0, true},
};

TEST_F(PellumUtilitiesTest, DrowningStartsOnlyWhereTheCreatureCanDrown)
{
    for (const DrownCase& c : kDrownCases) {
        Pellum& p = P(2);
        p.SetActive(true);
        p.SetState(c.state, c.step);
        p.ClearFlags(PF_TURN_SPOILED);
        p.GetState().health.v = 60;
        p.StartDrowning();
        EXPECT_EQ(p.GetHealth(), c.drowns ? 0 : 60) << c.state << " " << c.step;
        EXPECT_EQ((p.GetFlags() & PF_TURN_SPOILED) != 0, c.drowns) << c.state;
        EXPECT_EQ(p.GetStateWord(), c.drowns ? PELLUM_STATE_DROWNING : c.state);
        p.SetState(PELLUM_STATE_IDLE);
        if (g_pActivityMan && p.m_Rec.m_nActivity.v != -1) g_pActivityMan->RemoveActivity(p.m_Rec.m_nActivity.v);
        p.m_Rec.m_nActivity.v = -1;
    }
}

TEST_F(PellumUtilitiesTest, ADrownedEnemyCountsHisHealthLessPendingDamageAndATeamMateNoKill)
{
    const uint32_t a = TurnStat(1), b = TurnStat(18);
    const int32_t healthBefore = m_world->Turn().m_State.nHealthCounter;
    Pellum& enemy = P(2);
    enemy.GetState().health.v = 60;
    enemy.GetState().pendingDamage.v = 20;
    enemy.StartDrowning();
    EXPECT_EQ(enemy.GetHealth(), 0);
    EXPECT_EQ(enemy.GetPendingDamage(), 0);
    EXPECT_EQ(enemy.m_Rec.m_uStateTime.v, enemy.m_Rec.m_uNow.v + 4000);
    EXPECT_EQ(enemy.GetState().gravityScale.v, 0.075f);
    EXPECT_EQ(TurnStat(1), a + 1);
    EXPECT_EQ(TurnStat(18), b + 1);
    EXPECT_EQ(m_world->Turn().m_State.nHealthCounter - healthBefore, 40) << "the health it had less the pending";
    EXPECT_EQ(m_world->m_hud.m_Messages.empty(), true);
    P(1).GetState().health.v = 60;
    P(1).StartDrowning();
    EXPECT_EQ(TurnStat(1), a + 1) << "a team mate is no enemy";
    EXPECT_EQ(TurnStat(18), b + 1);
    // A second start changes nothing.
    enemy.GetState().health.v = 10;
    enemy.StartDrowning();
    EXPECT_EQ(enemy.GetHealth(), 10);
}

// The samples started on the misc bank.
std::vector<int32_t> s_started;

// The splash is "splash" or "splish" by the drowning's first draw of the logic generator: the
// same sample on every device, whatever the seed.
TEST_F(PellumUtilitiesTest, TheSplashSampleIsOneDrawOfTheLogicGenerator)
{
    AppLink::s_pfnStartSample = [](int32_t bank, int32_t sample) -> SoundInstance* {
        if (bank == SoundBankMan::FindBank("Misc")) s_started.push_back(sample);
        return nullptr;
    };
    // Past the gap that keeps a second line from following too soon.
    g_pTaskMan->m_uGameTime = 100000;
    bool heard[2] = {};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedLogicRandom(seed);
        const LogicRandomState state = GetLogicRandomState();
        const int32_t expected = 51 + int32_t(LogicRandomBelow(2));
        ASSERT_EQ(SetLogicRandomState(state), S_OK);
        s_started.clear();
        Pellum& p = P(2);
        p.SetActive(true);
        p.SetState(PELLUM_STATE_IDLE);
        p.GetState().health.v = 60;
        p.StartDrowning();
        ASSERT_EQ(s_started.size(), 1u) << seed;
        EXPECT_EQ(s_started[0], expected) << seed;
        heard[expected - 51] = true;
        g_pActivityMan->RemoveActivity(p.m_Rec.m_nActivity.v);
        p.m_Rec.m_nActivity.v = -1;
        g_pTaskMan->m_uGameTime += 1000;
    }
    EXPECT_TRUE(heard[0] && heard[1]) << "both samples come up";
    AppLink::s_pfnStartSample = nullptr;
}

// The phantom standing in for the current creature drowns in its rope trial: the trial's rope
// is let go, the match's rope and the turn's health, statistics and activities are untouched.
TEST_F(PellumUtilitiesTest, APhantomDrowningInARopeTrialLetsGoOfTheTrialRopeOnly)
{
    PellumMan& man = m_world->Pellums();
    Pellum* phantom = man.GetPhantom();
    ASSERT_NE(phantom, nullptr);
    man.SetPhantomOriginal(&P());
    phantom->m_bSuspended = 0;
    ASSERT_EQ(PellumMan::GetCurrentPellum(), phantom);
    man.UseSimulationRope();
    man.GetSimulationRope()->Fire(60, kGround + 10, 1.0f);
    man.GetGameRope()->Fire(60, kGround + 10, 1.0f);
    ASSERT_NE(man.GetSimulationRope()->GetRopeState(), 0);
    const int32_t health = m_world->Turn().m_State.nHealthCounter;
    const uint32_t a = TurnStat(1), activities = uint32_t(g_pActivityMan->GetActivityCount());
    phantom->SetActive(true);
    phantom->GetState().health.v = 50;
    phantom->StartDrowning();
    EXPECT_EQ(phantom->GetStateWord(), PELLUM_STATE_DROWNING);
    EXPECT_EQ(man.GetSimulationRope()->GetRopeState(), 0);
    EXPECT_NE(man.GetGameRope()->GetRopeState(), 0);
    EXPECT_EQ(m_world->Turn().m_State.nHealthCounter, health);
    EXPECT_EQ(TurnStat(1), a);
    EXPECT_EQ(uint32_t(g_pActivityMan->GetActivityCount()), activities);
    EXPECT_FALSE(phantom->GetFlags() & PF_TURN_SPOILED);
    man.GetGameRope()->Detach();
    man.UseGameRope();
    phantom->m_bSuspended = 1;
    man.SetPhantomOriginal(nullptr);
}

TEST_F(PellumUtilitiesTest, TheTimeOutEndsMovingUtilitiesIdlesTheWaitingOnesAndSpoils)
{
    struct TimeOutCase {
        int32_t kind;
        bool target;
        uint32_t after;
    };
    const TimeOutCase kCases[] = {
        {K::Teleport, false, PELLUM_STATE_IDLE},   {K::Teleport, true, PELLUM_STATE_TELEPORTING},
        {K::SkipGo, false, PELLUM_STATE_IDLE},     {K::LightningStrike, false, PELLUM_STATE_IDLE},
        {K::Girder, false, PELLUM_STATE_IDLE},     {K::Surrender, false, PELLUM_STATE_IDLE},
    };
    for (const TimeOutCase& c : kCases) {
        P().ClearFlags(PF_TURN_SPOILED);
        Select(c.kind);
        if (c.target) {
            Target(100, kGround + 26);
            Tick();
        }
        P().OnTurnTimeOut();
        EXPECT_EQ(P().GetStateWord(), c.after) << c.kind;
        EXPECT_TRUE(P().GetFlags() & PF_TURN_SPOILED) << c.kind;
        P().EndUtility(-1);
        P().ResetTurnState();
    }
}

int FixedDraw() { return 1; }

TEST_F(PellumUtilitiesTest, ARespawnArrivesThroughTheTeleportsEndUnderANewName)
{
    SetRandomNameDraw(&FixedDraw);
    Pellum& p = P(3);
    p.m_sName = "Old";
    p.SetActive(false);
    p.GetState().health.v = 0;
    p.RespawnWithNewName(25);
    SetRandomNameDraw(nullptr);
    EXPECT_TRUE(p.IsActive());
    EXPECT_EQ(p.GetHealth(), 25);
    EXPECT_EQ(p.GetStateWord(), PELLUM_STATE_TELEPORTING);
    EXPECT_EQ(p.GetStateStep(), 5);
    EXPECT_EQ(p.m_sName, "Mr Blank") << "no names text in this world";
    EXPECT_EQ(p.GetTeleportTarget()[0], p.GetPosition()[0]);
    for (int t = 0; t < 300 && p.GetStateWord() == PELLUM_STATE_TELEPORTING; ++t) Tick(0, {3});
    EXPECT_NE(p.GetStateWord(), PELLUM_STATE_TELEPORTING);
}

// The respawn's tries ask for a clearance of 18, then 9, 4.5, 2.25: a surface point must lie
// more than the clearance above the water (45 here). Every search that finds nothing has made
// its 101 tries of two draws each; the search that finds a point in open ground its first.
TEST_F(PellumUtilitiesTest, ARespawnHalvesItsClearanceAfterEachTryThatFindsNothing)
{
    struct Case {
        int32_t groundRow;  // the first solid pixel row
        float surface;
        uint32_t failed;    // the tries that find nothing
    };
    // Surfaces 78, 56, 52 and 48 pass the clearances 18, 9, 4.5 and 2.25 first.
    const Case kCases[] = {{100, 78, 0}, {144, 56, 1}, {152, 52, 2}, {160, 48, 3}};
    const Pellum& p = P(3);
    uint32_t baseline = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.surface);
        const uint32_t draws = RespawnOver(c.groundRow);
        if (c.failed == 0) baseline = draws;
        EXPECT_EQ(draws, baseline + 202 * c.failed);
        EXPECT_TRUE(p.IsActive());
        EXPECT_EQ(p.GetStateWord(), PELLUM_STATE_TELEPORTING);
        EXPECT_EQ(p.GetStateStep(), 5);
        EXPECT_NEAR(p.GetPosition()[1], c.surface, 0.5f);
    }
}

// With the match's weapons: the held weapon and the pools.
class PellumArmedTest : public PellumUtilitiesTest {
protected:
    PellumArmedTest() { m_bWeapons = true; }
};

// Over ground that the clearances 18 and 9 refuse, the third try (clearance 4.5) finds a point;
// a mine in play within 10 of it sends the search on to the halved clearances, which end at
// least 10 from the mine.
TEST_F(PellumArmedTest, ARespawnPointNearAMineIsRefusedAndTheSearchGoesOn)
{
    ASSERT_NE(g_pWeaponMan->GetMine(0), nullptr);
    const uint32_t clear = RespawnOver(152);
    const float x3 = P(3).GetPosition()[0], y3 = P(3).GetPosition()[1];
    ASSERT_TRUE(P(3).IsActive());
    // Eight to the side of where the third try stood, towards the middle of the world.
    const float at[3] = {x3 < 64 ? x3 + 8 : x3 - 8, y3 + 1, 0};
    Round& mine = *g_pWeaponMan->GetMine(0);
    mine.Launch(m_now, at, false, false);
    const uint32_t draws = RespawnOver(152);
    const float* p = P(3).GetPosition();
    EXPECT_TRUE(P(3).IsActive());
    EXPECT_EQ(P(3).GetStateStep(), 5);
    EXPECT_GT(draws, clear) << "more tries than without the mine";
    const float dx = p[0] - at[0], dy = p[1] - at[1];
    EXPECT_GE(dx * dx + dy * dy, 100.0f) << p[0];
    EXPECT_NEAR(p[1], 52.0f, 0.5f);
    mine.RemoveFromPlay();
}

// Firing a weapon whose use shows the creature ends its invisibility; the earthquake does not.
TEST_F(PellumArmedTest, FiringAWeaponThatShowsTheCreatureEndsItsInvisibility)
{
    for (const auto& [kind, ends] : {std::pair{K::Bazooka, true}, std::pair{K::Earthquake, false}}) {
        SCOPED_TRACE(kind);
        P().SetState(PELLUM_STATE_IDLE);
        P().SetFlags(PF_ON_GROUND);
        P().ClearFlags(PF_TURN_SPOILED);
        P().StartInvisibility();
        ASSERT_TRUE(P().GetFlags2() & PF2_INVISIBLE);
        Select(kind);
        Tick(kPadFire);
        EXPECT_EQ((P().GetFlags2() & PF2_INVISIBLE) == 0, ends);
        Tick();
        P().EndInvisibility();
        P().ResetTurnState();
    }
}

TEST_F(PellumUtilitiesTest, ARespawnWithNoFreeSurfaceStaysOutOfPlayWithNoActivity)
{
    Paint(0, 0, 256, 256, 255);
    m_land.FlushCellChanges();
    Pellum& p = P(3);
    p.SetActive(false);
    p.RespawnWithNewName(25);
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(p.m_Rec.m_nActivity.v, -1);
}

}  // namespace

namespace {

struct NoiseCase {
    int32_t n;
    float noise;
};
// Computed apart in unsigned 32-bit arithmetic; the largest and the negative inputs wrap the
// same way (no signed overflow for the sanitizer to meet).
const NoiseCase kNoiseCases[] = {{0, -0.28179097f}, {1, -0.22637308f}, {2, 0.29363286f},
                                 {-1, 0.90012628f}, {2147483647, 0.90012628f}, {100000, -0.14795160f}};

TEST(PellumJetWobbleTest, TheNoiseIsUnsigned32BitAndTheSmoothingBlendsNeighbours)
{
    for (const NoiseCase& c : kNoiseCases) EXPECT_FLOAT_EQ(Pellum::JetNoise(c.n), c.noise) << c.n;
    EXPECT_FLOAT_EQ(Pellum::JetSmooth(2.0f), 0.29363286f) << "a whole step is its own noise";
    EXPECT_NEAR(Pellum::JetSmooth(0.5f), -0.25408190f, 1e-6f) << "half way, half each";
}

}  // namespace
