// The kamikaze round: the tunnel of radius 3.5 bored a unit above its straight path, the blast
// at the end of its 0.6 s fuse with the firer riding it out of play, the knock-back of a
// standing creature once (the way the firer faces) while a moving one is passed unharmed, its
// deafness to contacts and pushes, and the trial that rides the phantom, cuts nothing and
// scores its health.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/actors/weapon/rounds/KamikazeRound.h"
#include "game/ai/AIShotTrial.h"
#include "game/framework/TaskMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

class KamikazeRoundTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        RoundParams& r = W().GetWeaponInfo(WeaponKind::Kamikaze)->m_Round;
        r.m_fRadius = 3.0f, r.m_fMaxPush = 50.0f, r.m_fMaxDamage = 30.0f, r.m_fFuseTime = 0.6f;
    }
    void TearDown() override
    {
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        WeaponTest::TearDown();
    }
    KamikazeRound& K() { return static_cast<KamikazeRound&>(*W().GetPoolRound(WeaponMan::kKamikaze)); }
    // Launched from (x, y) at (vx, vy), weightless; ticked until it leaves play.
    uint32_t Fly(float x, float y, float vx, float vy)
    {
        const float at[3] = {x, y, 0}, v[3] = {vx, vy, 0};
        g_pTaskMan->m_uGameTime = 1000;
        K().Launch(1000, at, false, false);
        K().SetVelocity(v);
        K().GetState().gravityScale.v = 0;
        K().GetState().drag.v = 0;
        uint32_t t = 1000;
        while (K().IsInPlay() && t < 3000) Step(K(), t += 20);
        return t;
    }
    bool Solid(float x, float y) { return (m_land.Pixel(int32_t(2 * x), 127 - int32_t(2 * y)) >> 24) != 0; }
    Pellum& Creature(float x, float y, int32_t facing)
    {
        Pellum& p = AddTestPellum(*m_pellums, 0);
        p.SetPositionXY(true, x, y);
        p.m_Rec.m_nFacing.v = facing;
        return p;
    }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }

    std::optional<PellumMan> m_pellums{std::in_place};
};

TEST_F(KamikazeRoundTest, ItBoresATunnelAUnitAboveItsPathAndExplodesAfterItsFuse)
{
    Pellum& firer = Creature(60, 40, 1);
    firer.GetState().health.v = 70;
    m_pellums->SelectPellum(0);
    // Along y 4 inside the floor, from x 6 at 25 a second: 15 units in 0.6 s.
    EXPECT_EQ(Fly(6, 4, 25, 0), 1600u);
    EXPECT_EQ(Explosions(), 1u);
    EXPECT_FALSE(K().IsInPlay());
    // The firer rode it and left play with it, with no death of its own.
    EXPECT_FALSE(firer.IsActive());
    EXPECT_EQ(firer.GetHealth(), 0);
    EXPECT_EQ(firer.GetStateWord(), PELLUM_STATE_IDLE);
    // The tunnel around y 5: 3.5 down to y 1.5; below it the floor stands.
    for (float x : {9.0f, 12.0f, 15.0f}) {
        EXPECT_FALSE(Solid(x, 5.0f)) << x;
        EXPECT_FALSE(Solid(x, 1.75f)) << x;
        EXPECT_TRUE(Solid(x, 1.0f)) << x;
    }
}

TEST_F(KamikazeRoundTest, AStandingCreatureIsBlastedOnceAndAMovingOneIsPassedUnharmed)
{
    struct Case {
        int32_t facing;
        float pushX;
    } cases[] = {{1, 17.101007f}, {0, -17.101007f}};
    uint32_t explosions = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        RemoveTestPellums(*m_pellums);
        m_pellums.emplace();
        Creature(4, 50, c.facing);
        m_pellums->SelectPellum(0);
        Pellum& standing = Creature(20, 20, 1);
        Pellum& walking = Creature(26, 20, 1);
        walking.SetState(PELLUM_STATE_WALKING);
        for (Pellum* p : {&standing, &walking}) {
            p->GetState().gravityScale.v = 0;
            p->SetResting(true);
        }
        // 48 units in 0.6 s: the blast at the end is far from both.
        Fly(10, 20, 80, 0);
        EXPECT_EQ(Explosions(), ++explosions);
        // 50 x (cos 70, sin 70) degrees = (17.101007, 46.984631).
        EXPECT_NEAR(standing.GetVelocity()[0], c.pushX, 1e-3f);
        EXPECT_NEAR(standing.GetVelocity()[1], 46.984631f, 1e-3f);
        EXPECT_EQ(standing.GetPendingDamage(), 30) << "once";
        EXPECT_EQ(walking.GetPendingDamage(), 0);
        EXPECT_EQ(walking.GetVelocity()[0], 0.0f);
    }
}

TEST_F(KamikazeRoundTest, ContactsAndPushesNeverReachIt)
{
    Pellum& firer = Creature(60, 40, 1);
    m_pellums->SelectPellum(0);
    const float at[3] = {10, 20, 0}, v[3] = {30, 0, 0}, shove[3] = {0, 500, 0};
    K().Launch(1000, at, false, false);
    EXPECT_EQ(firer.GetStateWord(), PELLUM_STATE_KAMIKAZE) << "the firer rides it";
    K().SetVelocity(v);
    EXPECT_EQ(K().GetCollisionRecord()->uFlags & 0xFFFF, 0u);
    K().AddVelocity(shove);
    EXPECT_EQ(K().GetVelocity()[1], 0.0f);
    K().OnCollide(nullptr, v);
    EXPECT_TRUE(K().IsInPlay());
    EXPECT_EQ(K().GetRoundState().m_uDetonateTime.v, 0u);
    K().RemoveFromPlay();
}

TEST_F(KamikazeRoundTest, ATrialRidesThePhantomCutsNothingAndScoresItsHealth)
{
    m_pellums->Init();
    ASSERT_TRUE(m_pellums->GetPhantom());
    Pellum& firer = Creature(60, 40, 1);
    firer.GetState().health.v = 64;
    m_pellums->SelectPellum(0);
    Pellum& phantom = *m_pellums->GetPhantom();
    phantom.SetActive(true);
    phantom.GetState().health.v = 64;
    K().SetRoundFlags(RF_SIMULATED);
    AIShotTrial trial;
    const float at[3] = {6, 4, 0}, v[3] = {25, 0, 0};
    K().Launch(1000, at, false, false);
    K().SetSimulationRecord(&trial);
    K().SetVelocity(v);
    K().GetState().gravityScale.v = 0;
    uint32_t t = 1000;
    while (K().IsInPlay() && t < 3000) Step(K(), t += 20);
    EXPECT_TRUE(Solid(9, 5)) << "no tunnel";
    EXPECT_EQ(trial.m_aHits[0].pEntity, &phantom);
    EXPECT_EQ(trial.m_aHits[0].fDamage, 64.0f);
    EXPECT_FALSE(phantom.IsActive());
    EXPECT_EQ(firer.GetHealth(), 64) << "no change to the firer";
    EXPECT_EQ(firer.GetPendingDamage(), 0);
    EXPECT_TRUE(firer.IsActive());
    EXPECT_EQ(firer.GetStateWord(), PELLUM_STATE_IDLE);
}

}  // namespace
