// The rounds from the sky: the strike bombs' start above the target, the air-strike bomb that
// sinks in the water and never explodes while the others splash and still explode, the gas
// that poisons every creature in reach, the napalm bomb's fires, and the meteor shower: its
// times, places and drift, its wait for busy meteors, its end, and a restore in the middle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/SkyRounds.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/rounds/LitFlames.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

// Launches the rounds that fall from above and checks their start, their behaviour in water and
// what their blasts leave behind, then plays whole meteor showers through the weapon manager.
// RunShower is the core of the shower tests: it advances the game time and the manager together
// and records each meteor that enters play. The random generator is shared state, so tests seed
// it, run, and then seed it again or restore it to repeat the same draws. Where a trial round and
// a real one are compared, the trial goes first, because the real one leaves poison or fires
// behind.
class SkyRoundsTest : public WeaponTest {
protected:
    void Launch(Round& r, float x, float y, float vx, float vy)
    {
        const float at[3] = {x, y, 0}, v[3] = {vx, vy, 0};
        r.Launch(1000, at, false, false);
        // The velocity is given after the launch, so it replaces whatever the launch set.
        r.SetVelocity(v);
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
    Round& Meteor(uint32_t n) { return *W().GetPoolRound(WeaponMan::kMeteors + n); }
    // The manager's updates from the time to the end, 20 ms apart: each launch's pool position
    // with its start and velocity.
    struct Drop {
        uint32_t time, position;
        float x, y, vx, vy;
        // Compares the floats exactly, so the restored shower has to repeat its positions and
        // velocities without the slightest difference.
        bool operator==(const Drop&) const = default;
    };
    // Both ends are included, so equal times make a single update. A drop is a meteor that was out
    // of play before the manager's update and in play after it.
    std::vector<Drop> RunShower(uint32_t from, uint32_t to)
    {
        std::vector<Drop> drops;
        for (uint32_t t = from; t <= to; t += 20) {
            g_pTaskMan->m_uGameTime = t;
            std::vector<bool> before;
            // Noted before the update, since meteors from earlier drops may still be in play and
            // must not be recorded twice.
            for (uint32_t n = 0; n < WeaponMan::kMaxMeteors; ++n) before.push_back(Meteor(n).IsInPlay());
            W().Update(t);
            for (uint32_t n = 0; n < WeaponMan::kMaxMeteors; ++n)
                if (!before[n] && Meteor(n).IsInPlay()) {
                    const float* p = Meteor(n).GetPosition();
                    const float* v = Meteor(n).GetVelocity();
                    drops.push_back({t, n, p[0], p[1], v[0], v[1]});
                }
        }
        return drops;
    }
};

TEST_F(SkyRoundsTest, StrikeBombsStartInARowAboveTheTargetToLandCentredOnIt)
{
    const WeaponInfo& info = *W().GetWeaponInfo(WeaponKind::AirStrike);
    // The distances below are worked out for this gravity and this number of bombs, so a change of
    // tuning stops the test here.
    ASSERT_EQ(info.m_fGravityFactor, 0.5f);
    ASSERT_EQ(info.m_nRoundsPerShot, 5);
    const float target[3] = {300, 0, 0};
    float start[3];
    W().m_pWeapon->GetStrikeStartPoint(target, info, start);
    // 3.2 s at half gravity: 0.5 x 100 x 3.2^2 = 512 up; 3.2 x 50 and two bombs' spacing back.
    EXPECT_NEAR(start[1], 512.0f, 1e-3f);
    // The first bomb starts at 110 and the others follow 15 apart up to 170. With 160 of forward
    // travel they land from 270 to 330, around the target at 300.
    EXPECT_NEAR(start[0], 300.0f - 160.0f - 30.0f, 1e-3f);
    float sum = 0;
    for (int32_t n = 0; n < 5; ++n) {
        float at[3], turn[3], v[3];
        W().m_pWeapon->GetStrikeBombLaunch(n, start, at, turn, v);
        // Launching the bomb takes it out of the free ones, so the next pass gets another entry;
        // after five there is none left.
        Round& bomb = *W().GetFreeAirStrikeRound();
        bomb.Launch(1000, at, false, false);
        bomb.SetOrientation(turn, false, false);
        bomb.SetVelocity(v);
        EXPECT_EQ(bomb.GetPosition()[0], start[0] + 15.0f * float(n));
        EXPECT_EQ(bomb.GetState().gravityScale.v, 0.5f);
        EXPECT_TRUE(bomb.GetRoundFlags() & RF_TRAIL);
        // Adds up where the bombs land: the start plus the sideways speed over the 3.2 seconds of
        // the fall.
        sum += at[0] + v[0] * 3.2f;
    }
    EXPECT_NEAR(sum / 5.0f, 300.0f, 1e-3f) << "the row's middle falls on the target";
    EXPECT_EQ(W().GetFreeAirStrikeRound(), nullptr) << "five in the pool";
}

TEST_F(SkyRoundsTest, AnAirStrikeBombSinksInTheWaterAndNeverExplodesTheOthersOnlySplash)
{
    const struct {
        uint32_t entry;
        bool sinks;
    } cases[] = {{WeaponMan::kAirStrikes, true},
                 {WeaponMan::kGasStrikes, false},
                 {WeaponMan::kNapalmStrikes, false},
                 {WeaponMan::kMeteors, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Round& r = *W().GetPoolRound(c.entry);
        // The mode is the same for the four kinds, so when the air-strike bomb does not explode
        // below, the water is the reason.
        EXPECT_EQ(r.GetParams().m_nImpactMode, 1) << "explodes on contact";
        Launch(r, 20, 30, 30, -40);
        // Kept from before the water, because the rounds that merely splash must come out with the
        // same gravity.
        const float gravity = r.GetState().gravityScale.v;
        r.SetRoundFlags(RF_IN_WATER);
        r.OnEnterWater();
        // Sinking keeps a fifth of the sideways speed and a fiftieth of the fall: 30 x 0.2 = 6 and
        // -40 x 0.02 = -0.8.
        EXPECT_NEAR(r.GetVelocity()[0], c.sinks ? 6.0f : 30.0f, 1e-5f);
        EXPECT_NEAR(r.GetVelocity()[1], c.sinks ? -0.8f : -40.0f, 1e-5f);
        EXPECT_EQ(r.GetState().gravityScale.v, c.sinks ? 0.5f : gravity);
        if (c.sinks) {
            EXPECT_EQ(r.GetState().windFactor.v, 0.0f);
        }
        const uint32_t before = Explosions();
        r.OnCollide(nullptr, nullptr);
        EXPECT_FALSE(r.IsInPlay());
        EXPECT_EQ(Explosions(), before + (c.sinks ? 0u : 1u));
        // Puts out any fires the blast lit, so that they do not burn on into the next case.
        for (Flame* f : LitFlames(W())) f->Extinguish();
    }
}

TEST_F(SkyRoundsTest, GasPoisonsEveryCreatureInReachOfEitherTeamAndATrialCanisterNobody)
{
    PellumMan pellums;
    // The outer damage radius, widened from its 10 so that the creatures stand well apart.
    W().GetWeaponInfo(WeaponKind::GasStrike)->m_Round.m_fOuterDamageRadius = 40.0f;
    Pellum& own = AddTestPellum(pellums, 0);
    Pellum& other = AddTestPellum(pellums, 1);
    Pellum& far = AddTestPellum(pellums, 1);
    // A body that is not a creature stands close to the canister, so the poisoning has to cope
    // with one in its reach.
    RecordingBody* crate = Body(kCollideCrate, 0, 22, 30);
    // Nothing here clears the poison, so the trial canister has to go first; after the real one
    // its check would find creatures already poisoned.
    for (bool simulated : {true, false}) {
        SCOPED_TRACE(simulated);
        // The canister bursts at 20, so the creatures are 10, 35 and 60 away: two within the
        // widened 40 and one outside. They are put back on each pass in case a blast moved them.
        own.SetPositionXY(true, 30, 30), other.SetPositionXY(true, 55, 30), far.SetPositionXY(true, 80, 30);
        Round& gas = *W().GetFreeGasStrikeRound();
        if (simulated) gas.SetRoundFlags(RF_SIMULATED);
        Launch(gas, 20, 30, 0, 0);
        gas.Detonate();
        EXPECT_EQ((own.m_Rec.m_uFlags2.v & PF2_POISONED) != 0, !simulated);
        EXPECT_EQ((other.m_Rec.m_uFlags2.v & PF2_POISONED) != 0, !simulated);
        EXPECT_FALSE(far.m_Rec.m_uFlags2.v & PF2_POISONED) << "out of reach";
        gas.RemoveFromPlay();
    }
    EXPECT_NE(crate, nullptr);
    RemoveTestPellums(pellums);
}

TEST_F(SkyRoundsTest, ANapalmBombLightsThreeOneTurnFiresAndATrialBombNone)
{
    // The real bomb's three fires are still lit at the end of its pass and would spoil the trial's
    // count of none, hence the order.
    for (bool simulated : {true, false}) {
        SCOPED_TRACE(simulated);
        Round& bomb = *W().GetFreeNapalmRound();
        if (simulated) bomb.SetRoundFlags(RF_SIMULATED);
        Launch(bomb, 20, 30, 0, -50);
        bomb.OnCollide(nullptr, nullptr);
        const std::vector<Flame*> lit = LitFlames(W());
        ASSERT_EQ(lit.size(), simulated ? 0u : 3u);
        for (const Flame* f : lit) EXPECT_EQ(f->GetFlameBlock().m_uLastTurn, 1u);
    }
}

TEST_F(SkyRoundsTest, TheShowerDropsTwentyMeteorsFromTwoSecondsOn700MsApartDriftingToTheMiddle)
{
    // Starts the count at zero, so that the 20 found at the end are the meteors of this shower.
    W().m_pWeapon->m_nLiveRounds = 0;
    const int32_t activities = m_activities->GetActivityCount();
    W().StartMeteorShower(1000);
    EXPECT_EQ(W().m_State.m_nMeteorsLeft, 20);
    EXPECT_EQ(W().m_State.m_uNextMeteorTime, 3000u);
    EXPECT_EQ(m_activities->GetActivityCount(), activities + 1) << "the turn waits";
    SeedLogicRandom(9);
    // The last meteor is due at 3000 + 19 x 700 = 16300, within the run. 700 is a multiple of 20,
    // so each due time falls exactly on an update.
    const std::vector<Drop> drops = RunShower(1020, 17000);
    ASSERT_EQ(drops.size(), 20u);
    // Replayed: one draw a meteor, for its x over the landscape's 64 units.
    SeedLogicRandom(9);
    const float sine = 0.34202015f, cosine = 0.93969262f;  // of 20 degrees
    for (uint32_t k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        const Drop& d = drops[k];
        EXPECT_EQ(d.time, 3000u + 700u * k);
        // The cursor starts at 0 and the search begins behind it, so the twenty meteors take
        // entries 1 to 20 of the 21 and entry 0 stays unused.
        EXPECT_EQ(d.position, k + 1 < 21 ? (k + 1) % 21 : 0u) << "after the cursor, in turn";
        EXPECT_EQ(d.x, LogicRandomFloat() * 64.0f);
        EXPECT_EQ(d.y, 64.0f + 100.0f);
        // A meteor right of the middle at 32 leans left and the others lean right: 200 x 0.342 =
        // 68.4 sideways, with 187.9 downwards.
        EXPECT_NEAR(d.vx, (d.x > 32.0f ? -200.0f : 200.0f) * sine, 0.2f);
        EXPECT_NEAR(d.vy, -200.0f * cosine, 0.2f);
    }
    EXPECT_EQ(W().m_pWeapon->m_nLiveRounds, 20);
    EXPECT_EQ(W().m_State.m_nMeteorsLeft, 0);
    EXPECT_EQ(W().m_State.m_uNextMeteorTime, 0u);
    EXPECT_EQ(W().m_State.m_nMeteorActivity, -1);
    EXPECT_EQ(m_activities->GetActivityCount(), activities + 20) << "the shower's own is gone; the meteors hold theirs";
    EXPECT_TRUE(W().IsVorsheenInPlay());
}

TEST_F(SkyRoundsTest, TheVorsheenFiredStartsTheShower)
{
    Weapon& held = *W().m_pWeapon;
    held.SetWeaponKind(WeaponKind::Vorsheen);
    // Put straight into the firing state, so that one update of the weapon at 1000 fires it; the
    // first meteor is then due 2 seconds later.
    held.m_nFireState = kWeaponFiring;
    held.Update(1000);
    EXPECT_EQ(W().m_State.m_nMeteorsLeft, 20);
    EXPECT_EQ(W().m_State.m_uNextMeteorTime, 3000u);
    EXPECT_FALSE(W().m_pBazookaRound->IsInPlay()) << "no round of its own";
}

TEST_F(SkyRoundsTest, BusyMeteorsHoldTheShowerBackWithoutLosingOne)
{
    // Every meteor's explosion runs until 5000: nothing falls before, one at 5000.
    for (uint32_t n = 0; n < WeaponMan::kMaxMeteors; ++n) Meteor(n).GetRoundState().m_uEffectEndTime.v = 5000;
    W().StartMeteorShower(0);
    // The first meteor is due at 2000, but no entry is free, so these updates must neither drop
    // one nor lower the number left.
    std::vector<Drop> drops = RunShower(2000, 4980);
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(W().m_State.m_nMeteorsLeft, 20);
    drops = RunShower(5000, 5000);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].position, 1u);
    EXPECT_EQ(W().m_State.m_nMeteorsLeft, 19);
    // The one meteor the cursor stands on is taken last, when it is the only one free.
    for (uint32_t n = 0; n < WeaponMan::kMaxMeteors; ++n) Meteor(n).GetRoundState().m_uEffectEndTime.v = n == 1 ? 0 : 9000;
    // The meteor that fell at 5000 is taken out again and its effect time is 0, so entry 1 is the
    // only free one. The search goes from 2 round through 0 and reaches it last.
    Meteor(1).RemoveFromPlay();
    drops = RunShower(5700, 5700);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].position, 1u);
}

TEST_F(SkyRoundsTest, AShowerRestoredMidwayFallsAsTheUninterruptedOne)
{
    W().StartMeteorShower(0);
    SeedLogicRandom(3);
    // By 5000 five meteors have fallen, at 2000, 2700, 3400, 4100 and 4800, so the blocks are
    // saved with fifteen still to come.
    RunShower(20, 5000);
    // The manager's and the meteors' blocks and the generator at 5000.
    std::vector<std::vector<uint8_t>> saved;
    auto save = [&](TaskObject& t) {
        saved.emplace_back(t.GetStateSize());
        t.SaveState(saved.back().data());
    };
    // The manager's block is at index 0, which puts meteor n at n + 1 when they are loaded.
    save(W());
    for (uint32_t n = 0; n < WeaponMan::kMaxMeteors; ++n) save(Meteor(n));
    const LogicRandomState random = GetLogicRandomState();
    const std::vector<Drop> straight = RunShower(5020, 20000);
    // Without this check, two showers that dropped nothing would count as equal.
    ASSERT_FALSE(straight.empty());
    ASSERT_TRUE(W().CheckState(saved[0].data()));
    W().LoadState(saved[0].data());
    for (uint32_t n = 0; n < WeaponMan::kMaxMeteors; ++n) {
        ASSERT_TRUE(Meteor(n).CheckState(saved[n + 1].data()));
        Meteor(n).LoadState(saved[n + 1].data());
        Meteor(n).PostRestore();
    }
    // The manager finishes its restore last, when its own block and those of the meteors are
    // already loaded.
    W().PostRestore();
    // The uninterrupted run used up draws, so the generator goes back to its state at 5000;
    // otherwise the meteors would fall at other places.
    ASSERT_EQ(SetLogicRandomState(random), 0);
    EXPECT_EQ(RunShower(5020, 20000), straight);
}

}  // namespace
