// The uzi: the burst's timing (25 bullets every fourth update, the first on the fifth update
// after Init and on the fourth in later bursts, the 26th slot ending it), one spread draw per
// real bullet and none for a trial, the self-hit within 4 units (and at the shooter's very
// feet, straight up), the burst stopped by hurting the shooter, and a trial giving the tick
// count back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actors/weapon/direct/UziRound.h"
#include "game/ai/AIShotTrial.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/weapon/direct/DirectFireTest.h"

namespace {

class UziRoundTest : public DirectFireTest {
protected:
    void SetUp() override
    {
        DirectFireTest::SetUp();
        WeaponInfo& info = *W().GetWeaponInfo(WeaponKind::Uzi);
        info.m_fMaxRange = 30;
        info.m_fSpreadAngle = 0;
        info.m_Round.m_fMaxPush = 60;
    }
    UziRound& Uzi() { return Pool<UziRound>(WeaponMan::kUzi); }
    // A burst from (20, 40), high above everything, firing to the left.
    void Start(UziRound& r) { Aim(r, 20, 40, 0); }
    // Updates until the round leaves play (at most 200): the updates, from 1, on which a
    // bullet went off.
    std::vector<uint32_t> Run(UziRound& r)
    {
        std::vector<uint32_t> shots;
        for (uint32_t n = 1; n <= 200 && r.IsInPlay(); ++n) {
            const int32_t before = r.GetBurst().m_nBulletsLeft;
            Step(r, 1000 + 20 * n);
            if (before > 0 && r.GetBurst().m_nBulletsLeft == before - 1) shots.push_back(n);
            if (!r.IsInPlay()) shots.push_back(1000 + n);  // the update that ended the burst
        }
        return shots;
    }
    // 25 bullets every fourth update from the first one, then the end at the 26th slot.
    static std::vector<uint32_t> Burst(uint32_t first)
    {
        std::vector<uint32_t> out;
        for (uint32_t k = 0; k < 25; ++k) out.push_back(first + 4 * k);
        out.push_back(1000 + first + 4 * 25);
        return out;
    }
};

TEST_F(UziRoundTest, TwentyFiveBulletsEveryFourthUpdateFirstOnTheFifthAfterInitThenOnTheFourth)
{
    Shooter(20, 40, 0);
    UziRound& r = Uzi();
    SeedLogicRandom(4);
    Start(r);
    EXPECT_EQ(r.GetBurst().m_nBulletsLeft, 25);
    EXPECT_EQ(Run(r), Burst(5));
    EXPECT_EQ(r.GetBurst().m_nBulletsLeft, -1);
    EXPECT_EQ(r.GetBurst().m_nTickCount, 1) << "a burst ends in a due slot";
    // One spread draw per bullet: the generator stands 25 draws on.
    const uint32_t next = LogicRandomU32();
    SeedLogicRandom(4);
    for (int k = 0; k < 25; ++k) LogicRandomU32();
    EXPECT_EQ(LogicRandomU32(), next);
    Start(r);
    EXPECT_EQ(Run(r), Burst(4));
}

TEST_F(UziRoundTest, TheSpreadTurnsEachBulletAboutTheAimByUpToHalfTheSpreadEitherWay)
{
    W().GetWeaponInfo(WeaponKind::Uzi)->m_fSpreadAngle = 10;
    Shooter(20, 40, 1, 30);  // facing right, aiming 30 degrees up
    UziRound& r = Uzi();
    Start(r);
    SeedLogicRandom(8);
    for (uint32_t n = 1; n <= 5; ++n) Step(r, 1000 + 20 * n);
    SeedLogicRandom(8);
    const float a = 3.1415927f - (10 * 0.017453292f * (LogicRandomFloat() - 0.5f) - 30 * 0.017453292f);
    EXPECT_NEAR(r.GetOrientation()[2], a, 1e-5f);
    EXPECT_NEAR(r.GetOrientation()[2], 3.1415927f + 30 * 0.017453292f, 5 * 0.017453292f + 1e-5f);
}

TEST_F(UziRoundTest, ABulletStoppingWithinFourOfTheShooterBlastsItDealsFiveAndEndsTheBurst)
{
    // The bullet stops at the block's face, found by the same ray from the muzzle at (36, 12);
    // each bullet's hole moves the face on.
    const float muzzle[3] = {36, 12, 0};
    const struct {
        float back;  // the shooter's distance from the stop, behind it
        bool hit;
        float px, py;  // the push
    } cases[] = {{4.0f, true, -60, 0}, {4.01f, false, 0, 0}, {0, true, 0, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.back);
        float end[3] = {36 + 30, 12, 0};
        CollidableEntity* none = nullptr;
        ASSERT_TRUE(Coll().RayCast(muzzle, end, nullptr, DirectFireRound::kSightMask, &none));
        Pellum& shooter = Shooter(end[0] - c.back, end[1], 1);
        UziRound& r = Uzi();
        Aim(r, muzzle[0], muzzle[1], 3.1415927f);
        shooter.SetResting(true);
        uint32_t n = 1;
        while (r.GetBurst().m_nBulletsLeft == 25) Step(r, 1000 + 20 * n++);
        EXPECT_EQ(shooter.GetPendingDamage(), c.hit ? 5 : 0);
        EXPECT_EQ(shooter.GetStateWord() == PELLUM_STATE_BLASTED, c.hit);
        EXPECT_NEAR(shooter.GetVelocity()[0], c.px, 1e-3f);
        EXPECT_NEAR(shooter.GetVelocity()[1], c.py, 1e-3f);
        EXPECT_FALSE(std::isnan(shooter.GetVelocity()[0]) || std::isnan(shooter.GetVelocity()[1]));
        EXPECT_EQ(r.GetBurst().m_nBulletsLeft, c.hit ? 0 : 24);
        for (uint32_t k = 0; k < 4; ++k) Step(r, 1000 + 20 * n++);
        EXPECT_EQ(r.IsInPlay(), !c.hit) << "the next due slot ends a burst that hit its shooter";
        r.RemoveFromPlay();
    }
}

TEST_F(UziRoundTest, StoppingTheBurstOrHurtingTheShooterEndsItAtTheNextDueSlot)
{
    for (const bool byDamage : {false, true}) {
        SCOPED_TRACE(byDamage);
        Pellum& shooter = Shooter(20, 40, 0);
        UziRound& r = Uzi();
        Start(r);
        uint32_t n = 1;
        while (r.GetBurst().m_nBulletsLeft > 22) Step(r, 1000 + 20 * n++);
        if (byDamage)
            shooter.AddDamage(10);
        else
            r.StopBurst();
        std::vector<uint32_t> shots;
        while (r.IsInPlay() && n < 100) {
            const int32_t before = r.GetBurst().m_nBulletsLeft;
            Step(r, 1000 + 20 * n++);
            if (r.GetBurst().m_nBulletsLeft == before - 1 && before > 0) shots.push_back(n);
        }
        EXPECT_TRUE(shots.empty()) << "no further bullet";
        EXPECT_EQ(r.GetBurst().m_nBulletsLeft, -1);
        EXPECT_LE(n, 18u);
    }
}

TEST_F(UziRoundTest, ATrialBurstDrawsNothingAndGivesTheTickCountBack)
{
    Shooter(20, 40, 0);
    UziRound& r = Uzi();
    AIShotTrial trial;
    // A whole trial straight after Init: the real burst still fires first on its fifth update.
    SeedLogicRandom(12);
    r.SetRoundFlags(RF_SIMULATED);
    Start(r);
    r.SetSimulationRecord(&trial);
    for (uint32_t n = 1; n <= 200 && !r.SimulateStep(1000 + 20 * n); ++n) {
    }
    EXPECT_FALSE(r.IsInPlay());
    EXPECT_EQ(r.GetBurst().m_nTickCount, 0);
    const uint32_t next = LogicRandomU32();
    SeedLogicRandom(12);
    EXPECT_EQ(LogicRandomU32(), next) << "no draw";
    Start(r);
    EXPECT_EQ(Run(r), Burst(5));
    // A trial given up halfway (taken out of play from outside) leaves the later bursts' count.
    r.SetRoundFlags(RF_SIMULATED);
    Start(r);
    for (uint32_t n = 1; n <= 7; ++n) r.SimulateStep(1000 + 20 * n);
    r.RemoveFromPlay();
    Start(r);
    EXPECT_EQ(Run(r), Burst(4));
}

}  // namespace
