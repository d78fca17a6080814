// The sentry gun in the actor world with the match's creature and weapon managers, on a
// landscape 256 units wide and 128 high with ground below y 20: deployment (by hand and by a
// creature firing the sentry gun weapon), the choice of target,
// the lock-on and the burst, the lowered barrel and the reload, the lost and unreachable
// targets, the bullets, the gun's own blast, the saved block and the lightning's change of side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/weapon/direct/SentryGun.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "tests/game/actors/ActorTest.h"
#include "tests/game/physics/RecordingBody.h"

namespace {

constexpr float kGround = 20.0f;
constexpr float kPi = 3.1415927f;

class SentryGunTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // Past the match start, in which no gun shoots.
        StartArmedOnGround(200.0f);
    }
    Pellum& P(uint32_t n) { return *m_world->Pellums().GetPellum(n); }
    // Standing still at the point: out of the way of the gun's sight and range tests.
    static void Park(Pellum& p, float x, float y)
    {
        const float at[3] = {x, y, 0};
        p.SetPosition(at, true);
        std::memcpy(p.GetState().previous.v.v, at, sizeof at);
    }
    // At the point, having moved there in its last step.
    static void Move(Pellum& p, float x, float y)
    {
        Park(p, x, y);
        p.GetState().previous.v.v[0] = x - 0.5f;
    }
    SentryGun& Deploy(float x, bool right = true, int32_t team = -1)
    {
        SentryGun* gun = g_pWeaponMan->TakeSentryGun();
        const float at[3] = {x, kGround + 2.5f, 0};
        gun->Deploy(m_now, at, right);
        gun->SetTeam(team, false);
        return *gun;
    }
    // The gun's own ticks only (the creatures stay where the test puts them).
    void Tick(SentryGun& gun, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            m_now += 20;
            g_pTaskMan->m_uGameTime = m_now;
            gun.Update(m_now);
        }
    }
    // Ticks until the state changes (at most the limit); the ticks taken.
    int Until(SentryGun& gun, int32_t state, int limit = 500)
    {
        int n = 0;
        while (gun.GetSentryState() != state && n < limit) Tick(gun), ++n;
        return n;
    }
    uint32_t m_now = 1000;
};

TEST_F(SentryGunTest, ADeployedGunStandsBesideTheCreatureAimingTheWayItFaces)
{
    SentryGun& gun = Deploy(50.0f, true);
    EXPECT_TRUE(gun.IsInPlay());
    EXPECT_EQ(gun.GetPosition()[0], 54.0f);
    EXPECT_EQ(gun.GetPosition()[1], kGround);
    EXPECT_EQ(gun.GetAim(), SentryGun::kRestRight);
    EXPECT_EQ(gun.GetGunState().m_vEye[1], kGround + 8.5f);
    EXPECT_EQ(gun.GetSentryState(), SentryGun::eSentryTurningToRest);
    EXPECT_EQ(gun.GetAmmo(), 50);
    EXPECT_EQ(gun.GetHealth(), 50);
    EXPECT_EQ(gun.GetTeam(), -1);
    EXPECT_EQ(gun.GetDeployTime(), m_now);
    SentryGun& left = Deploy(90.0f, false);
    // Their effects count from the deployment, though they have not run since the match began.
    for (const SentryGun* g : {&gun, &left})
        for (uint32_t n = 0; n < SentryGun::kEffects; ++n) {
            ASSERT_TRUE(g->GetEffect(n)) << n;
            EXPECT_EQ(g->GetEffect(n)->GetState().uClock, 1000u) << n;
        }
    EXPECT_EQ(gun.GetEffect(SentryGun::kEffects), nullptr);
    EXPECT_EQ(left.GetPosition()[0], 86.0f);
    EXPECT_EQ(left.GetAim(), SentryGun::kRestLeft);
    // Already at rest: it scans, sweeping 15 degrees either side of its rest side.
    Tick(gun);
    EXPECT_EQ(gun.GetSentryState(), SentryGun::eSentryScanning);
    float low = 10, high = 0;
    for (int i = 0; i < 400; ++i) {
        Tick(gun);
        low = std::min(low, gun.GetAim()), high = std::max(high, gun.GetAim());
    }
    EXPECT_NEAR(low, SentryGun::kRestRight - 0.2617994f, 1e-5f);
    EXPECT_NEAR(high, SentryGun::kRestRight + 0.2617994f, 1e-5f);
    EXPECT_EQ(gun.GetTarget(), -1) << "nobody moves";
}

struct PickCase {
    const char* what;
    int32_t gunTeam;
    float x[4];      // the creatures' places (a negative one parks far away)
    bool moving[4];
    int32_t target;
};
// Creatures 0 and 1 are team 0's, 2 and 3 team 1's; the gun stands at x 54 on the ground at
// y 20, its eye about 6 higher.
const PickCase kPickCases[] = {
    {"the nearest mover of another team", 0, {140, 150, 100, 80}, {true, true, true, true}, 3},
    {"never its own team", 1, {120, 90, 20, 30}, {true, true, true, true}, 1},
    {"a creature in the way hides the one behind", -1, {70, 90, -1, -1}, {false, true, false, false}, -1},
    {"a still creature is never picked", -1, {60, 100, -1, -1}, {false, true, false, false}, 1},
    {"a neutral gun picks any team", -1, {-1, -1, 64, -1}, {false, false, true, false}, 2},
    {"none beyond 130", -1, {-1, 190, -1, -1}, {false, true, false, false}, -1},
};

struct SetDownCase {
    int32_t facing;  // the creature's
    float x, aim;    // where the gun stands and how it aims
};
// The creature at x 100 on the ground: the gun 4 units to the side it faces at the height of
// its feet, aiming that way; it then falls the 1 unit below its body onto the ground.
const SetDownCase kSetDownCases[] = {{1, 104.0f, 3 * kPi / 2}, {0, 96.0f, kPi / 2}};

// The creature selects the sentry gun and presses fire: the fire delay of 250 ms later the
// weapon sets down the pool's next gun for the creature's team, uses the team's round of it,
// launches nothing and ends the shot, so the turn may go on to the retreat.
TEST_F(SentryGunTest, ACreatureThatFiresTheSentryGunSetsARealGunDownForItsTeam)
{
    m_world->Pellums().SelectPellum(0);
    TeamLogic::GetInstance()->m_State.teams[0].uTurnsTaken = 10;  // past the weapon's delay
    int32_t& ammo = TeamLogic::GetInstance()->m_State.teams[0].anAmmo[WeaponKind::SentryGun];
    Weapon& held = *g_pWeaponMan->m_pWeapon;
    for (const SetDownCase& c : kSetDownCases) {
        SCOPED_TRACE(c.facing);
        Pellum& p = P(0);
        Park(p, 100.0f, kGround);
        p.SetState(PELLUM_STATE_IDLE);
        p.SetFlags(PF_ON_GROUND);
        p.m_Rec.m_nFacing.v = c.facing;
        p.m_Rec.m_uNow.v = m_now;
        ammo = 2;
        ASSERT_EQ(p.SelectWeapon(WeaponKind::SentryGun), 1);
        SentryGun* gun = nullptr;
        for (uint32_t n = 0; n < WeaponMan::kMaxSentryGuns && !gun; ++n)
            if (!g_pWeaponMan->GetSentryGun(n)->IsInPlay()) gun = g_pWeaponMan->GetSentryGun(n);
        ASSERT_TRUE(gun);
        const uint32_t pressed = m_now + 20;
        // Fire held for three ticks, then let go; the creature and the held weapon tick.
        for (int t = 0; t < 20 && !gun->IsInPlay(); ++t) {
            m_now += 20;
            g_pTaskMan->m_uGameTime = m_now;
            PadState& pad = p.m_Rec.m_Pad.v;
            const uint32_t buttons = t < 3 ? uint32_t{kPadFire} : 0u;
            pad.uPressed = buttons & ~pad.uHeld;
            pad.uReleased = pad.uHeld & ~buttons;
            pad.uHeld = buttons;
            p.Update(m_now);
            held.Update(m_now);
        }
        ASSERT_TRUE(gun->IsInPlay());
        // 250 ms after the press, at the first tick not before it: 260.
        EXPECT_EQ(gun->GetDeployTime(), pressed + 260);
        EXPECT_EQ(m_now, pressed + 260);
        EXPECT_EQ(gun->GetPosition()[0], c.x);
        EXPECT_FLOAT_EQ(gun->GetPosition()[1], held.m_vFireOrigin[1]) << "the feet";
        EXPECT_NEAR(held.m_vFireOrigin[1], kGround, 0.1f);
        EXPECT_EQ(gun->GetAim(), c.aim);
        EXPECT_EQ(gun->GetTeam(), 0);
        EXPECT_EQ(gun->GetAmmo(), 50);
        EXPECT_EQ(gun->GetHealth(), 50);
        EXPECT_EQ(ammo, 1) << "one round of the team's";
        EXPECT_EQ(held.m_nLiveRounds, 0);
        EXPECT_FALSE(g_pWeaponMan->m_pBazookaRound->IsInPlay()) << "no round is launched";
        EXPECT_EQ(held.m_nFireState, kWeaponLastShotDone);
        Tick(*gun);
        held.Update(m_now);
        EXPECT_EQ(held.m_nFireState, kWeaponUnarmed) << "the weapon is used up for the turn";
        EXPECT_EQ(g_pWeaponMan->GetFireState(), kWeaponFireRetreat | kWeaponFireApplying);
        // It settles on the ground beside the creature and scans.
        Tick(*gun, 50);
        EXPECT_NEAR(gun->GetPosition()[1], kGround - 1.0f, 0.1f) << "its body (from 1 above it) on the ground";
        EXPECT_EQ(gun->GetPosition()[0], c.x);
        EXPECT_EQ(gun->GetSentryState(), SentryGun::eSentryScanning);
        p.ResetTurnState();
    }
}

TEST_F(SentryGunTest, ItPicksTheNearestMovingCreatureOfAnotherTeamInRange)
{
    for (const PickCase& c : kPickCases) {
        SentryGun& gun = Deploy(50.0f);
        gun.SetTeam(c.gunTeam, false);
        for (uint32_t i = 0; i < 4; ++i) {
            if (c.x[i] < 0) Park(P(i), 240.0f, 120.0f);
            else if (c.moving[i]) Move(P(i), c.x[i], kGround);
            else Park(P(i), c.x[i], kGround);
        }
        Tick(gun, 2);
        EXPECT_EQ(gun.GetTarget(), c.target) << c.what;
        gun.Retire();
    }
}

TEST_F(SentryGunTest, ItLocksOnForASecondThenFiresFiftyBulletsInTwoSecondsAndLowersItsBarrel)
{
    SentryGun& gun = Deploy(50.0f);
    Tick(gun);
    ASSERT_EQ(gun.GetSentryState(), SentryGun::eSentryScanning);
    Move(P(2), 90.0f, kGround);
    Tick(gun);
    ASSERT_EQ(gun.GetSentryState(), SentryGun::eSentryLockingOn);
    EXPECT_NE(gun.GetGunState().m_nActivity, -1) << "the turn waits";
    EXPECT_EQ(Until(gun, SentryGun::eSentryFiring), 50) << "1000 ms";
    // Standing still now: a locked target stays valid.
    Park(P(2), 90.0f, kGround);
    std::vector<int> shots;
    for (int t = 0; t < 200 && gun.GetSentryState() == SentryGun::eSentryFiring; ++t) {
        const int32_t before = gun.GetAmmo();
        Tick(gun);
        if (gun.GetAmmo() != before) shots.push_back(t);
    }
    ASSERT_EQ(shots.size(), 50u);
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 2) << i;
    EXPECT_EQ(gun.GetSentryState(), SentryGun::eSentryLowered);
    EXPECT_EQ(gun.GetGunState().m_nActivity, -1);
    EXPECT_GT(P(2).GetPendingDamage(), 0);
    EXPECT_LE(P(2).GetPendingDamage(), 50);
    Tick(gun, 50);
    EXPECT_FLOAT_EQ(gun.GetAim(), SentryGun::kHighest) << "30 degrees from straight down on its side";
    EXPECT_EQ(gun.GetSentryState(), SentryGun::eSentryLowered) << "until the next turn";
    ++m_world->Turn().m_State.uTurnCount;
    Tick(gun);
    EXPECT_EQ(gun.GetAmmo(), 50);
    EXPECT_EQ(gun.GetSentryState(), SentryGun::eSentryTurningToRest);
}

// Another gun's body set down in front of the barrel once the target is locked: the sight passes
// it, the bullets stop at it, each hurting by 1 and pushing by 8 within 0.3 rad of the aim.
TEST_F(SentryGunTest, EveryBulletHurtsBy1AndPushesBy8AlongItsSpread)
{
    SentryGun& gun = Deploy(50.0f);
    Tick(gun);
    Move(P(2), 90.0f, kGround);
    Tick(gun);
    ASSERT_EQ(Until(gun, SentryGun::eSentryFiring), 50);
    RecordingBody* shield = m_world->AddBody(kCollideSentryGun, 0, 64.0f, 25.0f, 5.0f, 5.0f);
    const float aim = gun.GetAim();
    Tick(gun, 120);
    ASSERT_EQ(gun.GetSentryState(), SentryGun::eSentryLowered);
    EXPECT_EQ(shield->GetPendingDamage(), 50);
    EXPECT_EQ(P(2).GetPendingDamage(), 0);
    const float* v = shield->GetVelocity();
    const float push = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    EXPECT_LE(push, 400.0f + 1e-3f);
    EXPECT_GE(push, 400.0f * std::cos(0.3f));
    // Along the aim: the bullet direction (-sin a, -cos a) of an aim near 270 degrees.
    EXPECT_NEAR(std::atan2(-v[0], -v[1]) + 2 * kPi, aim, 0.35f);
}

TEST_F(SentryGunTest, ADeadOrFarTargetEndsTheBurstAndOneBelowTheStopIsDropped)
{
    const auto lockOn = [&](SentryGun& gun, float x, float y) {
        Park(P(2), 240.0f, 120.0f);
        Tick(gun);
        Move(P(2), x, y);
        Tick(gun);
        EXPECT_EQ(Until(gun, SentryGun::eSentryFiring), 50);
    };
    {
        SentryGun& gun = Deploy(50.0f);
        lockOn(gun, 90.0f, kGround);
        Tick(gun, 4);
        P(2).GetState().pendingDamage.v = P(2).GetHealth();
        Tick(gun);
        EXPECT_EQ(gun.GetSentryState(), SentryGun::eSentryTurningToRest);
        EXPECT_EQ(gun.GetTarget(), -1);
        P(2).GetState().pendingDamage.v = 0;
        gun.Retire();
    }
    {
        SentryGun& gun = Deploy(50.0f);
        lockOn(gun, 90.0f, kGround);
        Park(P(2), 230.0f, kGround);
        Tick(gun);
        EXPECT_EQ(gun.GetSentryState(), SentryGun::eSentryTurningToRest) << "out of range";
        gun.Retire();
    }
    {
        // On a ledge: the creature just below and to the right of the barrel's pivot.
        SentryGun& gun = Deploy(50.0f);
        gun.SetPositionXY(true, 54.0f, 60.0f);
        gun.GetState().gravityScale.v = 0;
        Tick(gun);
        Move(P(2), 56.0f, 30.0f);
        Tick(gun);
        EXPECT_EQ(Until(gun, SentryGun::eSentryFiring), 50);
        // From about 270 degrees by 0.3 a tick: the stop at 330 within five ticks.
        const int ticks = Until(gun, SentryGun::eSentryTurningToRest, 20);
        EXPECT_GE(ticks, 2);
        EXPECT_LE(ticks, 5) << "turned down to the stop and gave up";
        EXPECT_FLOAT_EQ(gun.GetAim(), SentryGun::kHighest);
        EXPECT_EQ(gun.GetTarget(), -1);
        EXPECT_EQ(gun.GetAmmo(), 50) << "not a shot";
    }
}

TEST_F(SentryGunTest, ItsHealthBelowTenSmokesAndAtNoneOrInTheWaterItBlowsUp)
{
    SentryGun& gun = Deploy(50.0f);
    Tick(gun);
    gun.AddDamage(41, 0);
    Tick(gun);
    EXPECT_EQ(gun.GetHealth(), 9);
    EXPECT_TRUE(gun.IsInPlay());
    Park(P(0), 54.0f, kGround);
    gun.AddDamage(9, 0);
    Tick(gun);
    EXPECT_FALSE(gun.IsInPlay());
    EXPECT_EQ(gun.GetPosition()[0], -999.0f);
    // Within half the radius of 6 of the centre: the full 20.
    EXPECT_EQ(P(0).GetPendingDamage(), 20);
}

TEST_F(SentryGunTest, TheBlockIs449BytesAndARestoreRefusesWhatTheGunCannotHold)
{
    SentryGun& gun = Deploy(50.0f);
    Tick(gun, 3);
    EXPECT_EQ(gun.GetStateSize(), 449u);
    std::vector<uint8_t> good(gun.GetStateSize());
    EXPECT_EQ(gun.SaveState(good.data()), 449u);
    ASSERT_TRUE(gun.CheckState(good.data()));
    uint32_t word;
    std::memcpy(&word, good.data() + 160, 4);
    EXPECT_EQ(word, SentryGun::kGuard);
    int32_t ammo;
    std::memcpy(&ammo, good.data() + 108, 4);
    EXPECT_EQ(ammo, 50);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Bad {
        const char* what;
        void (*mutate)(SentryGun::State&, float);
    };
    const Bad cases[] = {
        {"a guard", [](SentryGun::State& s, float) { s.auReserved7[1] = 0; }},
        {"state 6", [](SentryGun::State& s, float) { s.m_eSentryState = 6; }},
        {"state -1", [](SentryGun::State& s, float) { s.m_eSentryState = -1; }},
        {"team 4", [](SentryGun::State& s, float) { s.m_nTeam = 4; }},
        {"team -2", [](SentryGun::State& s, float) { s.m_nTeam = -2; }},
        {"target 16", [](SentryGun::State& s, float) { s.m_nTarget = 16; }},
        {"target -2", [](SentryGun::State& s, float) { s.m_nTarget = -2; }},
        {"target 7, no such creature", [](SentryGun::State& s, float) { s.m_nTarget = 7; }},
        {"aim", [](SentryGun::State& s, float n) { s.m_vAim[1] = n; }},
        {"aim target", [](SentryGun::State& s, float n) { s.m_vAimTarget[1] = n; }},
        {"eye", [](SentryGun::State& s, float n) { s.m_vEye[0] = n; }},
        {"freeze mark 2", [](SentryGun::State& s, float) { s.m_bFrozen = 2; }},
        {"unknown flag", [](SentryGun::State& s, float) { s.m_uSentryFlags |= 0x4; }},
    };
    for (const Bad& c : cases) {
        SentryGun::State s;
        std::memcpy(&s, good.data(), sizeof s);
        c.mutate(s, nan);
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data(), &s, sizeof s);
        EXPECT_FALSE(gun.CheckState(bad.data())) << c.what;
    }
    // Creature 3 and team 3 are there.
    SentryGun::State s;
    std::memcpy(&s, good.data(), sizeof s);
    s.m_nTarget = 3, s.m_nTeam = 3, s.m_eSentryState = SentryGun::eSentryLowered;
    std::memcpy(good.data(), &s, sizeof s);
    EXPECT_TRUE(gun.CheckState(good.data()));
    std::vector<uint8_t> after(gun.GetStateSize());
    gun.LoadState(good.data());
    gun.SaveState(after.data());
    EXPECT_EQ(after, good);
}

TEST_F(SentryGunTest, ALightningBoltWinsAnEnemyGunOverAndLeavesAnOwnOneAlone)
{
    SentryGun& enemy = Deploy(50.0f, true, 1);
    SentryGun& own = Deploy(90.0f, true, 0);
    SentryGun& neutral = Deploy(130.0f, true, -1);
    for (SentryGun* gun : {&enemy, &own, &neutral}) P(0).LightningHit(gun);
    EXPECT_EQ(enemy.GetTeam(), 0);
    EXPECT_EQ(own.GetTeam(), 0);
    EXPECT_EQ(neutral.GetTeam(), 0);
    EXPECT_EQ(P(0).m_nStrikeHooks, 0);
}

}  // namespace
