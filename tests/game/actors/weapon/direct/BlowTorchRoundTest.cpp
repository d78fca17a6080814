// The blow torch: nothing burns before the first flame point; then a hole of radius 3.5 every
// tick where the flame is, a crate only woken, everything else pushed away from the flame and
// scorched while its pending damage stays at 30 or below, a trial that writes its hits into the
// trial record and cuts nothing, the user's torch and turn counters that only a real torch
// starts, and the flame that goes out with the user's torch.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/actors/weapon/direct/BlowTorchRound.h"
#include "game/ai/AIShotTrial.h"
#include "game/match/StatsMan.h"
#include "game/framework/TaskMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

class BlowTorchRoundTest : public WeaponTest {
protected:
    void SetUp() override
    {
        WeaponTest::SetUp();
        RoundParams& r = W().GetWeaponInfo(WeaponKind::BlowTorch)->m_Round;
        r.m_fMaxPush = 15.0f, r.m_fMaxDamage = 10.0f;
    }
    BlowTorchRound& T() { return *BlowTorchRound::InPool(); }
    void Light(float x, float y)
    {
        const float at[3] = {x, y, 0};
        g_pTaskMan->m_uGameTime = 1000;
        T().Launch(1000, at, false, false);
    }
    bool Solid(float x, float y) { return (m_land.Pixel(int32_t(2 * x), 127 - int32_t(2 * y)) >> 24) != 0; }
};

TEST_F(BlowTorchRoundTest, WithoutAFlamePointItBurnsNothingAndThenCutsRadius35)
{
    Light(20, 4);
    EXPECT_FALSE(T().IsBurning());
    Step(T(), 1020);
    EXPECT_TRUE(Solid(20, 4));
    const float flame[3] = {20, 4, 0};
    T().SetFlamePoint(flame);
    EXPECT_TRUE(T().IsBurning());
    Step(T(), 1040);
    for (float dx : {0.0f, 2.5f, -2.5f}) EXPECT_FALSE(Solid(20 + dx, 4)) << dx;
    for (float dx : {4.5f, -4.5f}) EXPECT_TRUE(Solid(20 + dx, 4)) << dx;
    T().Stop();
    EXPECT_FALSE(T().IsInPlay());
}

TEST_F(BlowTorchRoundTest, ACrateIsOnlyWokenAndOtherPendingDamageStaysAt30)
{
    RecordingBody* crate = Body(kCollideCrate, 0xFFFF, 21, 20);
    RecordingBody* barrel = Body(kCollideBarrel, 0xFFFF, 19, 20);
    for (RecordingBody* b : {crate, barrel}) b->SetResting(true);
    barrel->AddDamage(5);
    Light(20, 20);
    const float flame[3] = {20, 20, 0};
    T().SetFlamePoint(flame);
    Step(T(), 1020);
    EXPECT_FALSE(crate->IsResting());
    EXPECT_EQ(crate->GetVelocity()[0], 0.0f);
    EXPECT_EQ(crate->GetPendingDamage(), 0);
    // 15 away from the flame, to the left; 5 + 10.
    EXPECT_EQ(barrel->GetVelocity()[0], -15.0f);
    EXPECT_EQ(barrel->GetVelocity()[1], 0.0f);
    EXPECT_EQ(barrel->GetPendingDamage(), 15);
    struct Tick {
        uint32_t time;
        int32_t pending;
    } ticks[] = {{1040, 25}, {1060, 25}, {1080, 25}};
    for (const Tick& k : ticks) {
        barrel->SetPositionXY(true, 19, 20);
        Step(T(), k.time);
        EXPECT_EQ(barrel->GetPendingDamage(), k.pending) << k.time;
    }
}

TEST_F(BlowTorchRoundTest, ATrialRecordsItsHitsAndCutsNothing)
{
    RecordingBody* barrel = Body(kCollideBarrel, 0xFFFF, 20, 5.5f);
    T().SetRoundFlags(RF_SIMULATED);
    Light(20, 4);
    AIShotTrial trial;
    T().SetSimulationRecord(&trial);
    const float flame[3] = {20, 4, 0};
    T().SetFlamePoint(flame);
    Step(T(), 1020);
    EXPECT_TRUE(Solid(20, 4));
    EXPECT_EQ(trial.m_aHits[0].pEntity, barrel);
    EXPECT_EQ(trial.m_aHits[0].vPush.y, 15.0f);
    EXPECT_EQ(trial.m_aHits[0].fDamage, 10.0f);
    EXPECT_EQ(barrel->GetPendingDamage(), 0);
    EXPECT_EQ(barrel->GetVelocity()[1], 0.0f);
}

TEST_F(BlowTorchRoundTest, ARealTorchCountsAndStartsTheUsersTorchAndATrialDoesNeither)
{
    std::optional<PellumMan> pellums{std::in_place};
    QimPtr<StatsMan> stats(static_cast<StatsMan*>(CreateTaskObject(CLSID_StatsMan)));
    stats->Init();
    Pellum& user = AddTestPellum(*pellums, 0);
    user.SetPositionXY(true, 20, 30);
    pellums->SelectPellum(0);
    struct Case {
        bool simulated;
        uint32_t statA, statB, state;
    } cases[] = {{true, 0, 0, PELLUM_STATE_IDLE}, {false, 5, 3, PELLUM_STATE_BLOWTORCH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simulated);
        if (c.simulated) T().SetRoundFlags(RF_SIMULATED);
        Light(20, 30);
        EXPECT_EQ(stats->TurnStats()[5], c.statA);
        EXPECT_EQ(stats->TurnStats()[6], c.statB);
        EXPECT_EQ(user.GetStateWord(), c.state);
        T().Stop();
        T().ClearRoundFlags(RF_SIMULATED);
    }
    // The user's torch ending puts the flame out.
    Light(20, 30);
    ASSERT_TRUE(T().IsInPlay());
    user.EndBlowTorch();
    EXPECT_FALSE(T().IsInPlay());
    RemoveTestPellums(*pellums);
}

TEST_F(BlowTorchRoundTest, ARestoreRefusesABurningMarkOtherThanYesOrNo)
{
    Light(20, 20);
    std::vector<uint8_t> block(T().GetStateSize());
    ASSERT_EQ(T().SaveState(block.data()), block.size());
    EXPECT_TRUE(T().CheckState(block.data()));
    block[0] = 2;
    EXPECT_FALSE(T().CheckState(block.data()));
}

}  // namespace
