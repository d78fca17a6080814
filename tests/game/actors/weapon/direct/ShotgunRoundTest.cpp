// The shotgun: a ray shortened to 85 % sideways while the cone reaches the whole range, the
// small explosion only where the ray stops at something, the muzzle flash always, the end a
// second after the shot, the reload sound only with a shot left in an unspoiled turn, and a
// trial that scores its explosion without shaking the device.
#include <gtest/gtest.h>

#include "game/actors/weapon/direct/ShotgunRound.h"
#include "game/ai/AIShotTrial.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/Haptics.h"
#include "game/world/audio/Vibration.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "tests/game/actors/weapon/direct/DirectFireTest.h"

namespace {

class ShotgunRoundTest : public DirectFireTest {
protected:
    void SetUp() override
    {
        DirectFireTest::SetUp();
        WeaponInfo& info = *W().GetWeaponInfo(WeaponKind::Shotgun);
        info.m_fMaxRange = 50;
        info.m_fSpreadAngle = 10;
        RoundParams& r = info.m_Round;
        r.m_fOuterDamageRadius = 4, r.m_fInnerDamageRadius = 1;
        r.m_fMinDamage = 10, r.m_fMaxDamage = 30;
        r.m_fMinPush = 10, r.m_fMaxPush = 20;
    }
    ShotgunRound& Shotgun() { return Pool<ShotgunRound>(WeaponMan::kShotgun); }
    uint32_t Explosions() const { return m_explosions->GetState().count.v; }
    static bool Armed(const BaseParticleEffect* e) { return e && (e->GetState().uFlags & BaseParticleEffect::kFlagRunning); }
};

TEST_F(ShotgunRoundTest, TheRayReaches85PercentSidewaysWhileTheConeTakesTheWholeRange)
{
    // Straight to the left from (58, 40): the ray ends 42.5 along, at x 15.5.
    const struct {
        float x;  // of a small barrel on the axis
        bool explodes;
    } cases[] = {{13, false}, {16, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        RecordingBody* barrel = Target(kCollideBarrel, c.x, 40, 0.3f);
        ShotgunRound& r = Shotgun();
        const uint32_t before = Explosions();
        Aim(r, 58, 40, 0);
        Step(r, 1020);
        EXPECT_GT(barrel->GetPendingDamage(), 0) << "the cone reaches 50";
        EXPECT_EQ(Explosions(), before + (c.explodes ? 1u : 0u));
        EXPECT_EQ(Armed(r.GetHitEffect()), c.explodes);
        if (c.explodes) {
            // Where the ray meets the barrel's circle, 0.42 short of its centre.
            const float* at = m_explosions->GetState().table[before].v.tracked.vPosition;
            EXPECT_NEAR(at[0], 16 + 0.42426407f, 1e-3f);
            EXPECT_NEAR(at[1], 40, 1e-3f);
        }
        // The muzzle flash either way, 8 back along the shortened ray, turned a quarter on.
        ASSERT_TRUE(Armed(r.GetShootEffect()));
        EXPECT_NEAR(r.GetShootEffect()->GetState().vPosition.x, 58 - 8 * 0.85f, 1e-4f);
        EXPECT_NEAR(r.GetShootEffect()->GetState().vRotation.z, 1.5707964f, 1e-6f);
        r.RemoveFromPlay();
        r.GetHitEffect()->CancelStopTimers();
        r.GetShootEffect()->CancelStopTimers();
        barrel->SetCollisionEnabled(false);
    }
}

TEST_F(ShotgunRoundTest, TheRoundEndsASecondAfterItsShotAndShowsTheRecoilForOneTick)
{
    ShotgunRound& r = Shotgun();
    Aim(r, 58, 40, 0);
    Step(r, 1020);
    EXPECT_TRUE(r.HasFiredThisTick());
    EXPECT_EQ(r.GetShot().m_uEndTime, 2020u);
    Step(r, 1040);
    EXPECT_FALSE(r.HasFiredThisTick());
    Step(r, 2019);
    EXPECT_TRUE(r.IsInPlay());
    Step(r, 2020);
    EXPECT_FALSE(r.IsInPlay());
}

class ShotgunSoundTest : public ShotgunRoundTest {
protected:
    ShotgunSoundTest() { m_Sounds = {"shotgunreload", "shotgunfire"}; }
};

TEST_F(ShotgunSoundTest, TheReloadSoundPlaysOnlyWithAShotLeftInAnUnspoiledTurn)
{
    ShotgunRound& r = Shotgun();
    const struct {
        int32_t shotsLeft;
        bool spoiled, reloads;
    } cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shotsLeft + 10 * c.spoiled);
        Pellum& shooter = Shooter(58, 30, 0);
        if (c.spoiled) shooter.SetFlags(PF_TURN_SPOILED);
        W().m_pWeapon->m_nShotsLeft = c.shotsLeft;
        Aim(r, 58, 40, 0);
        Step(r, 1020);
        ASSERT_NE(r.GetReloadSound(), nullptr);
        EXPECT_FALSE(r.GetReloadSound()->IsPlaying());
        Step(r, 2020);
        EXPECT_FALSE(r.IsInPlay());
        EXPECT_EQ(r.GetReloadSound()->IsPlaying(), c.reloads);
        r.GetReloadSound()->Stop();
    }
}

TEST_F(ShotgunRoundTest, ATrialScoresTheExplosionWithoutMakingItOrShakingTheDevice)
{
    static int s_vibrations;
    s_vibrations = 0;
    Haptics::SetVibrator([](Haptics::Done done) {
        ++s_vibrations;
        done();
    });
    Vibration::GetInstance()->SetEnabled(true);
    RecordingBody* barrel = Target(kCollideBarrel, 30, 40, 0.3f);
    ShotgunRound& r = Shotgun();
    AIShotTrial trial;
    r.SetRoundFlags(RF_SIMULATED);
    Aim(r, 58, 40, 0);
    r.SetSimulationRecord(&trial);
    EXPECT_FALSE(r.SimulateStep(1020));
    EXPECT_EQ(Explosions(), 0u);
    EXPECT_EQ(s_vibrations, 0);
    EXPECT_EQ(trial.m_aHits[0].pEntity, barrel);
    EXPECT_GT(trial.m_aHits[0].fDamage, 0.0f);
    EXPECT_EQ(barrel->GetPendingDamage(), 0);
    EXPECT_FALSE(Armed(r.GetShootEffect()));
    EXPECT_TRUE(r.SimulateStep(2020));
    // A real shot shakes it once.
    Aim(r, 58, 40, 0);
    EXPECT_EQ(s_vibrations, 1);
    r.RemoveFromPlay();
    Vibration::GetInstance()->SetEnabled(false);
    Haptics::SetVibrator(nullptr);
}

}  // namespace
