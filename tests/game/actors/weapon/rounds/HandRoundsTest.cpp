// The hand rounds: the holy hand grenade that goes off two seconds after its first rest however
// it rolls on, and leaves play at once without a star model, silent in the water; the dynamite
// that falls through a creature and stops dead, silent in the water; and the dragon ball that
// damages and pushes everything in reach alike but its firer, whom it keeps from sliding only
// when real, with a trial that records without applying.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/actors/weapon/rounds/HandRounds.h"
#include "game/actors/weapon/Weapon.h"
#include "game/ai/AIShotTrial.h"
#include "game/framework/TaskMan.h"
#include "game/world/WaterMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

// Each test takes a round from the weapon manager's pool, launches it at a chosen game time, then
// either steps it in updates of 20 ms or detonates it directly, and reads the result from the
// round's state, the creatures' pending damage and the explosion count.
class HandRoundsTest : public WeaponTest {
protected:
    void TearDown() override
    {
        // The creatures are removed while their manager still exists, the manager goes next and
        // the base fixture last; after the reset this dereference would be invalid.
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        WeaponTest::TearDown();
    }
    Round& Pool(uint32_t index) { return *W().GetPoolRound(index); }
    // The clock is set before the launch so that both agree on the time, and the velocity after
    // it, so that the test's value is the one that stands.
    void Launch(Round& r, uint32_t time, float x, float y, float vx = 0, float vy = 0)
    {
        const float at[3] = {x, y, 0}, v[3] = {vx, vy, 0};
        g_pTaskMan->m_uGameTime = time;
        r.Launch(time, at, false, false);
        r.SetVelocity(v);
    }
    Pellum& Creature(float x, float y)
    {
        Pellum& p = AddTestPellum(*m_pellums, 0);
        p.SetPositionXY(true, x, y);
        return p;
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }

    // Optional so that TearDown can destroy the manager before the base fixture is torn down,
    // rather than later in the destructor.
    std::optional<PellumMan> m_pellums{std::in_place};
};

TEST_F(HandRoundsTest, TheHolyGrenadeGoesOffTwoSecondsAfterItsFirstRestWhereverItRolls)
{
    auto& g = static_cast<HolyHandGrenadeRound&>(Pool(WeaponMan::kHolyHandGrenade));
    EXPECT_TRUE(g.GetRoundFlags() & RF_TRAIL);
    Launch(g, 1000, 20, 12);
    uint32_t t = 1000, rest = 0;
    // A blast time of 0 means that the grenade has not rested yet. The limit of 3000 ends the loop
    // if it never does, and the assertion below then reports it.
    while (rest == 0 && t < 3000) {
        Step(g, t += 20);
        if (g.GetGrenadeState().m_uBlastTime != 0) rest = t;
    }
    ASSERT_NE(rest, 0u);
    EXPECT_EQ(g.GetGrenadeState().m_uBlastTime, rest + 2000);
    // Knocked on along the floor: the blast keeps its time.
    g.SetResting(false);
    g.SetVelocityXY(20, 20);
    // Stops one update short: the last step here is at rest + 1980, so the single step after the
    // loop falls exactly on the blast time.
    while (t < rest + 1980) {
        Step(g, t += 20);
        EXPECT_TRUE(g.IsInPlay()) << t;
    }
    EXPECT_EQ(g.GetGrenadeState().m_uBlastTime, rest + 2000);
    EXPECT_GT(g.GetPosition()[0], 20.5f) << "it rolled on";
    EXPECT_EQ(Explosions(), 0u);
    Step(g, t += 20);
    EXPECT_EQ(Explosions(), 1u);
    EXPECT_TRUE(g.GetGrenadeState().m_bBlown);
    EXPECT_FALSE(g.IsInPlay()) << "no star model: out of play in the same update";
}

TEST_F(HandRoundsTest, InTheWaterTheGrenadeAndTheDynamiteLeavePlaySilently)
{
    WaterMan water;
    const float level = WaterMan::GetLevel();
    auto& g = static_cast<HolyHandGrenadeRound&>(Pool(WeaponMan::kHolyHandGrenade));
    Launch(g, 1000, 20, level - 2);
    // Without gravity or velocity it hangs two units under the surface and finds no floor, so the
    // rest is set by hand below. The update at 1040 sees it, giving 1040 + 2000 = 3040.
    g.GetState().gravityScale.v = 0;
    Step(g, 1020);
    g.SetResting(true);
    Step(g, 1040);
    ASSERT_EQ(g.GetGrenadeState().m_uBlastTime, 3040u);
    uint32_t t = 1040;
    while (g.IsInPlay() && t < 4000) Step(g, t += 20);
    EXPECT_EQ(t, 3040u);
    Round& d = Pool(WeaponMan::kDynamite);
    Launch(d, 5000, 20, level - 2);
    d.GetState().gravityScale.v = 0;
    t = 5000;
    while (d.IsInPlay() && t < 12000) Step(d, t += 20);
    EXPECT_FALSE(d.IsInPlay()) << "its fuse runs out";
    // One count covers both rounds, so neither the grenade's blast time nor the dynamite's fuse
    // made an explosion.
    EXPECT_EQ(Explosions(), 0u);
}

TEST_F(HandRoundsTest, DynamiteFallsThroughACreatureStopsDeadAndBlowsOnItsFuse)
{
    Round& d = Pool(WeaponMan::kDynamite);
    Creature(20, 10);
    EXPECT_TRUE(d.GetRoundFlags() & RF_COUNTDOWN);
    Launch(d, 1000, 20, 16, 15, 0);
    EXPECT_FALSE(d.GetCollisionRecord()->uFlags & (kCollideCreature | kCollidePhantom));
    // The fuse is an absolute game time, not a duration, so it can be compared with t directly.
    const uint32_t fuse = d.GetRoundState().m_uFuseTime.v;
    ASSERT_GT(fuse, 1000u);
    uint32_t t = 1000;
    float landedX = 0;
    bool landed = false;
    while (d.IsInPlay() && t < fuse + 100) {
        Step(d, t += 20);
        // Leaves t at the update that took the dynamite out of play and keeps the landing checks
        // off a round that is gone.
        if (!d.IsInPlay()) break;
        // Height 9.5 is below the creature's 10, so a stop on top of it would not count as a
        // landing. The exact zero is meant: it stops dead instead of slowing down.
        if (!landed && d.GetPosition()[1] < 9.5f && d.GetVelocity()[0] == 0) {
            landed = true;
            landedX = d.GetPosition()[0];
        }
        if (landed) {
            EXPECT_EQ(d.GetPosition()[0], landedX) << "no slide " << t;
        }
    }
    EXPECT_TRUE(landed) << "it fell through the creature to the floor";
    // An exact match works only because the fuse falls on the 20 ms steps counted from 1000.
    EXPECT_EQ(t, fuse);
    EXPECT_EQ(Explosions(), 1u);
}

TEST_F(HandRoundsTest, TheDragonBallHitsEverythingInReachAlikeButItsFirer)
{
    // The test sets its own push, damage and radius so that the expected numbers follow from
    // values seen here.
    W().GetWeaponInfo(WeaponKind::DragonBall)->m_Round.m_fMaxPush = 140.0f;
    W().GetWeaponInfo(WeaponKind::DragonBall)->m_Round.m_fMaxDamage = 30.0f;
    W().GetWeaponInfo(WeaponKind::DragonBall)->m_Round.m_fOuterDamageRadius = 5.0f;
    Pellum& firer = Creature(20, 12);
    m_pellums->SelectPellum(0);
    // Measured from the raised ball at (20, 13.5), this creature is about 1.4 away, the next 4,
    // the crate about 1.8 and the last about 26. With a radius of 5 the first three are hit, and
    // equal damage at such different distances shows that there is no falloff. The firer is only
    // 1.5 away, so distance is not what spares it.
    Pellum& nearBy = Creature(21, 12.5f);
    Pellum& edge = Creature(24, 13.5f);
    Pellum& far = Creature(40, 30);
    RecordingBody* crate = Body(kCollideCrate, 0, 19, 15);
    // Independently: 0.7077081 x 140 = 99.079134, half of it 49.539567.
    struct Case {
        // Facing 1 pushes towards positive x and 0 mirrors that; the upward part is the same for
        // both.
        int32_t facing;
        float pushX;
    } cases[] = {{1, 99.079134f}, {0, -99.079134f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        // Both cases share these bodies. Without the reset the second would start with the first
        // one's velocity and 30 pending damage, and with the firer already kept from sliding.
        for (Pellum* p : {&firer, &nearBy, &edge, &far}) {
            p->SetVelocityXY(0, 0);
            p->GetState().pendingDamage.v = 0;
            p->SetNoSlide(false);
            p->SetState(PELLUM_STATE_IDLE);
        }
        crate->SetVelocityXY(0, 0);
        crate->GetState().pendingDamage.v = 0;
        if (W().m_pWeapon) W().m_pWeapon->SetFacing(c.facing);
        auto& ball = static_cast<DragonBallRound&>(Pool(WeaponMan::kDragonBall));
        Launch(ball, 1000, 20, 10);
        EXPECT_EQ(ball.GetPosition()[1], 13.5f) << "raised 3.5";
        EXPECT_EQ(ball.PushesLeft(), c.facing == 0);
        EXPECT_FALSE(ball.GetRoundFlags() & RF_COUNTDOWN);
        // Detonated by hand without a step, as the ball has no countdown to wait for.
        ball.Detonate();
        for (CollidableEntity* hit : {static_cast<CollidableEntity*>(&nearBy), static_cast<CollidableEntity*>(&edge),
                                      static_cast<CollidableEntity*>(crate)}) {
            EXPECT_NEAR(hit->GetVelocity()[0], c.pushX, 1e-3f);
            EXPECT_NEAR(hit->GetVelocity()[1], 49.539567f, 1e-3f);
            EXPECT_EQ(hit->GetPendingDamage(), 30);
        }
        EXPECT_EQ(firer.GetVelocity()[0], 0.0f);
        EXPECT_EQ(firer.GetPendingDamage(), 0) << "never the firer";
        EXPECT_TRUE(firer.m_Rec.m_bNoSlide.v.v);
        EXPECT_EQ(far.GetPendingDamage(), 0);
        EXPECT_EQ(Explosions(), 0u) << "no explosion";
        // Frees the pool's round so that the next case can launch it again.
        ball.RemoveFromPlay();
    }
    firer.ResetTurnState();
    EXPECT_FALSE(firer.m_Rec.m_bNoSlide.v.v) << "the next turn slides again";
}

TEST_F(HandRoundsTest, ATrialDragonBallRecordsWithoutApplyingAndLeavesTheFirersSlotEmpty)
{
    W().GetWeaponInfo(WeaponKind::DragonBall)->m_Round.m_fOuterDamageRadius = 5.0f;
    W().GetWeaponInfo(WeaponKind::DragonBall)->m_Round.m_fMaxDamage = 30.0f;
    Pellum& firer = Creature(20, 13.5f);
    m_pellums->SelectPellum(0);
    Pellum& other = Creature(22, 13.5f);
    auto& ball = static_cast<DragonBallRound&>(Pool(WeaponMan::kDragonBall));
    // The round is marked as a trial before its launch; the record follows after the launch but
    // before Detonate, which fills it.
    ball.SetRoundFlags(RF_SIMULATED);
    Launch(ball, 1000, 20, 10);
    AIShotTrial trial;
    ball.SetSimulationRecord(&trial);
    ball.Detonate();
    EXPECT_FALSE(firer.m_Rec.m_bNoSlide.v.v) << "only a real ball";
    EXPECT_EQ(other.GetPendingDamage(), 0);
    // Searched by entity, so the test does not depend on which slot a hit lands in; -1 means not
    // found.
    int32_t firerSlot = -1, otherSlot = -1;
    for (int32_t i = 0; i < int32_t(AIShotTrial::kHitSlots); ++i) {
        if (trial.m_aHits[i].pEntity == &firer) firerSlot = i;
        if (trial.m_aHits[i].pEntity == &other) otherSlot = i;
    }
    EXPECT_EQ(firerSlot, -1);
    ASSERT_NE(otherSlot, -1);
    // The full 30 at a distance of 2 goes into the record, while the creature's own pending damage
    // stays 0.
    EXPECT_EQ(trial.m_aHits[otherSlot].fDamage, 30.0f);
    ball.RemoveFromPlay();
}

TEST_F(HandRoundsTest, TheGrenadeBlockRoundTripsAndRefusesBadMarks)
{
    auto& g = static_cast<HolyHandGrenadeRound&>(Pool(WeaponMan::kHolyHandGrenade));
    Launch(g, 1000, 20, 9);
    std::vector<uint8_t> saved(g.GetStateSize());
    ASSERT_EQ(g.SaveState(saved.data()), saved.size());
    // The untouched block must pass first, so that each refusal below can only come from the one
    // byte changed.
    ASSERT_TRUE(g.CheckState(saved.data()));
    for (auto [offset, value] : {std::pair{4, 2}, std::pair{5, 1}, std::pair{7, 1}}) {
        std::vector<uint8_t> bad = saved;
        bad[size_t(offset)] = uint8_t(value);
        EXPECT_FALSE(g.CheckState(bad.data())) << offset;
    }
    // Moves the round on from the saved moment, so that the load has something to undo. The block
    // was saved before any step, hence the blast time of 0.
    Step(g, 3000);
    EXPECT_EQ(g.LoadState(saved.data()), saved.size());
    EXPECT_EQ(g.GetGrenadeState().m_uBlastTime, 0u);
    g.RemoveFromPlay();
}

}  // namespace
