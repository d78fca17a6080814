// The electromagnet: the force table (the attracting magnet's dead zone of 4, the cap of 1000,
// 150 at the range of 80 and nothing beyond, the repelling one's push down to any distance,
// several magnets summed), the body physics' magnet term, the five working turns and the
// recharge, the damaged model, the turn a moving magnet holds, water, destruction, and the
// bunker buster that a magnet bends by at most 0.004 pi a tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/BunkerBusterRound.h"
#include "game/actors/weapon/direct/ElectromagnetRound.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

class ElectromagnetRoundTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        m_turn = static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic));
        ASSERT_EQ(TurnLogic::GetInstance(), m_turn.get());
    }
    void TearDown() override
    {
        m_turn = nullptr;
        WeaponTest::TearDown();
    }
    // A magnet of the mode placed at (x, y), held still there.
    ElectromagnetRound& Place(float x, float y, int32_t mode, uint32_t time = 1000)
    {
        W().m_State.m_nMagnetMode = mode;
        ElectromagnetRound& m = *W().TakeElectromagnet();
        const float at[3] = {x, y, 0};
        m.Launch(time, at, false, false);
        return m;
    }
    XMath::XVector3f Force(float x, float y) const
    {
        const float at[3] = {x, y, 0};
        float f[3];
        m_weapons->GetMagnetForce(at, f);
        return {f[0], f[1], f[2]};
    }
    const char* Model(const ElectromagnetRound& m) const { return m.GetRoundMesh()->GetName(); }

    QimPtr<TurnLogic> m_turn;
};

TEST_F(ElectromagnetRoundTest, TheForceTable)
{
    struct Case {
        int32_t mode;
        float dx;     // the point's offset from the magnet along x
        float fx;     // the force's x (y and z stay 0)
    } cases[] = {
        // 150 x 6400 / d² towards the magnet, at most 1000; none at 4 or closer, none past 80.
        {0, 4.0f, 0.0f},       {0, 3.0f, 0.0f},    {0, 4.5f, -1000.0f}, {0, 8.0f, -1000.0f},
        {0, 40.0f, -600.0f},   {0, 80.0f, -150.0f}, {0, 80.5f, 0.0f},   {0, -80.0f, 150.0f},
        // Repelling: away from the magnet at any distance above 0.
        {1, 0.001f, 1000.0f},  {1, 2.0f, 1000.0f}, {1, 40.0f, 600.0f},  {1, 80.0f, 150.0f},
        {1, 81.0f, 0.0f},      {1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.dx);
        for (uint32_t n = 0; n < WeaponMan::kMaxMagnets; ++n) W().GetElectromagnet(n)->Retire();
        Place(100, 60, c.mode);
        const XMath::XVector3f f = Force(100 + c.dx, 60);
        EXPECT_NEAR(f.x, c.fx, 1e-3f);
        EXPECT_EQ(f.y, 0.0f);
        EXPECT_EQ(f.z, 0.0f);
    }
}

TEST_F(ElectromagnetRoundTest, MagnetsSumAndOnlyWorkingOnesCount)
{
    Place(140, 60, 0);       // 40 to the right: 600 towards it
    Place(100, 140, 0);      // 80 above: 150 upwards
    Place(100, 20, 1);       // 40 below, repelling: 600 upwards
    const XMath::XVector3f f = Force(100, 60);
    EXPECT_NEAR(f.x, 600.0f, 1e-3f);
    EXPECT_NEAR(f.y, 750.0f, 1e-3f);
    W().GetElectromagnet(0)->GetMagnetState().m_fStrength = 0;
    W().GetElectromagnet(1)->Retire();
    const XMath::XVector3f g = Force(100, 60);
    EXPECT_EQ(g.x, 0.0f);
    EXPECT_NEAR(g.y, 600.0f, 1e-3f);
}

TEST_F(ElectromagnetRoundTest, ABodyWithAMagnetFactorIsPulledAndOneWithoutIsNot)
{
    Place(60, 40, 0);
    RecordingBody* pulled = Body(kCollideCrate, 0, 20, 40);
    RecordingBody* plain = Body(kCollideCrate, 0, 20, 30);
    pulled->GetState().magnet.v = 2.0f;
    for (RecordingBody* b : {pulled, plain}) b->Integrate(0);
    // 2 x 600 x 0.02 along x; gravity -200 x 0.02 along y for both.
    EXPECT_NEAR(pulled->GetVelocity()[0], 24.0f, 1e-4f);
    EXPECT_EQ(plain->GetVelocity()[0], 0.0f);
    EXPECT_EQ(pulled->GetVelocity()[1], plain->GetVelocity()[1]);
}

TEST_F(ElectromagnetRoundTest, ItWorksFiveTurnsAndARechargeStartsThemAgain)
{
    m_turn->m_State.uTurnCount = 10;
    ElectromagnetRound& m = Place(20, 9, 0);
    m.SetResting(true);
    EXPECT_EQ(m.GetMagnetState().m_uLaunchTurn, 10u);
    for (uint32_t turn : {11u, 14u}) {
        m_turn->m_State.uTurnCount = turn;
        Step(m, 2000);
        EXPECT_EQ(m.GetMagnetState().m_fStrength, 1.0f) << turn;
    }
    m_turn->m_State.uTurnCount = 15;
    Step(m, 2020);
    EXPECT_EQ(m.GetMagnetState().m_fStrength, 0.0f);
    EXPECT_TRUE(m.IsInPlay()) << "a spent magnet stays";
    EXPECT_EQ(Force(30, 9).x, 0.0f);
    // A lightning bolt on it recharges it.
    PellumMan pellums;
    Pellum& caller = AddTestPellum(pellums, 0);
    caller.LightningHit(&m);
    RemoveTestPellums(pellums);
    EXPECT_EQ(m.GetMagnetState().m_fStrength, 1.0f);
    EXPECT_EQ(m.GetMagnetState().m_uLaunchTurn, 15u);
    m_turn->m_State.uTurnCount = 19;
    Step(m, 2040);
    EXPECT_EQ(m.GetMagnetState().m_fStrength, 1.0f);
}

// The effect of the mode counts its emitters' delays from the launch time (1 for a launch at
// 0, which would mark no time) and from the game time of a recharge, however long the magnet's
// effects slept before.
TEST_F(ElectromagnetRoundTest, TheModeEffectIsTimedFromTheLaunchAndTheRecharge)
{
    struct Case {
        int32_t mode;
        uint32_t launch, startTime;
    } cases[] = {{0, 5000, 5000}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g_pTaskMan->m_uGameTime = 9000;
        ElectromagnetRound& m = Place(20, 9, c.mode, c.launch);
        EXPECT_EQ(m.GetModeEffect(c.mode)->GetState().uClock, c.startTime);
        g_pTaskMan->m_uGameTime = 12340;
        m.Recharge();
        EXPECT_EQ(m.GetModeEffect(c.mode)->GetState().uClock, 12340u);
        m.Retire();
    }
}

TEST_F(ElectromagnetRoundTest, TheDamagedModelShowsOnlyWhenHealthFallsPast25)
{
    struct Case {
        int32_t mode, health, damage;
        const char* model;
    } cases[] = {{0, 30, 10, "MagnetDamagedRed"}, {1, 30, 10, "MagnetDamagedBlue"},
                 {0, 25, 5, "MagnetRed"},         {1, 26, 1, "MagnetDamagedBlue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        ElectromagnetRound& m = Place(20, 9, c.mode);
        EXPECT_EQ(m.GetHealth(), 50) << "the tuned health";
        EXPECT_STREQ(Model(m), c.mode == 1 ? "MagnetBlue" : "MagnetRed");
        m.SetHealth(c.health);
        m.AddDamage(c.damage);
        m.ApplyPendingDamage();
        EXPECT_STREQ(Model(m), c.model);
        m.Retire();
    }
}

TEST_F(ElectromagnetRoundTest, AMovingMagnetHoldsTheTurnAndARestingOneDoesNot)
{
    ElectromagnetRound& m = Place(20, 30, 0);
    EXPECT_EQ(m.GetActivityId(), -1) << "a placed magnet holds nothing";
    EXPECT_EQ(m.GetCollisionType(), kCollideMagnet);
    Step(m, 1020);
    EXPECT_FALSE(m.IsResting());
    EXPECT_NE(m.GetActivityId(), -1);
    EXPECT_EQ(m.GetCollisionRecord()->uFlags & 0x80u, 0u);
    m.SetResting(true);
    Step(m, 1040);
    EXPECT_EQ(m.GetActivityId(), -1);
    EXPECT_EQ(m.GetCollisionRecord()->uFlags & 0x80u, 0x80u);
}

TEST_F(ElectromagnetRoundTest, InWaterItKeepsAFifthOfItsSpeed)
{
    ElectromagnetRound& m = Place(20, 30, 0);
    const float v[3] = {10, -20, 3};
    m.SetVelocity(v);
    m.OnEnterWater();
    EXPECT_EQ(m.GetVelocity()[0], 2.0f);
    EXPECT_EQ(m.GetVelocity()[1], -4.0f);
    EXPECT_EQ(m.GetVelocity()[2], 3.0f);
    EXPECT_EQ(m.GetState().gravityScale.v, 0.7f);
    EXPECT_EQ(m.GetState().windFactor.v, 0.0f);
}

TEST_F(ElectromagnetRoundTest, AtNoHealthItExplodesAndLeavesPlay)
{
    ElectromagnetRound& m = Place(20, 9, 0);
    m.SetResting(true);
    m.AddDamage(50);
    Step(m, 1020);
    EXPECT_FALSE(m.IsInPlay());
    EXPECT_EQ(m_explosions->GetState().count.v, 1u);
}

TEST_F(ElectromagnetRoundTest, TheOldestOfTwelveIsRetiredForAThirteenth)
{
    for (uint32_t n = 0; n < WeaponMan::kMaxMagnets; ++n) Place(10 + n, 9, 0, n == 3 ? 5 : 100 + n);
    ElectromagnetRound* next = W().TakeElectromagnet();
    EXPECT_EQ(next, W().GetElectromagnet(3));
    EXPECT_FALSE(next->IsInPlay());
}

TEST_F(ElectromagnetRoundTest, ARestoreRefusesAnUnknownModeOrStrength)
{
    ElectromagnetRound& m = Place(20, 9, 1);
    std::vector<uint8_t> block(m.GetStateSize());
    ASSERT_EQ(m.SaveState(block.data()), block.size());
    EXPECT_TRUE(m.CheckState(block.data()));
    struct Case {
        size_t offset;
        uint32_t word;
    } cases[] = {{8, 2}, {8, 0xFFFFFFFFu}, {12, 0x7FC00000u}, {12, 0x7F800000u}, {12, 0x40000000u}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = block;
        std::memcpy(bad.data() + c.offset, &c.word, 4);
        EXPECT_FALSE(m.CheckState(bad.data())) << c.offset << " " << c.word;
    }
}

TEST_F(ElectromagnetRoundTest, ADrillingBunkerBusterTurnsTowardsAMagnetByAtMost0004PiATick)
{
    W().GetWeaponInfo(WeaponKind::BunkerBuster)->m_fMagnetFactor = 1.0f;
    W().m_nBunkerBusterParamB = 12;
    Place(40, 4, 0);
    BunkerBusterRound& b = static_cast<BunkerBusterRound&>(*W().GetPoolRound(WeaponMan::kBunkerBuster));
    const float at[3] = {20, 9, 0}, v[3] = {0, -20, 0};
    g_pTaskMan->m_uGameTime = 1000;
    b.Launch(1000, at, false, false);
    b.SetVelocity(v);
    b.GetRoundState().m_fOutOfPlayHeight.v = -1000.0f;
    uint32_t t = 1000, turned = 0;
    while (b.IsInPlay() && t < 5000) {
        const bool drilling = b.GetBusterState().m_eBusterState == BunkerBusterRound::eBusterDrilling;
        const float before = b.GetOrientation()[2];
        Step(b, t += 20);
        if (!drilling || !b.IsInPlay()) continue;
        const float d = b.GetOrientation()[2] - before;
        EXPECT_LE(std::fabs(d), 0.012566371f + 1e-6f) << t;
        turned += std::fabs(d) > 0.0125f;
    }
    EXPECT_GE(turned, 5u) << "the pull to the side turns it at the limit";
}

}  // namespace
