// The team manager's burst preview over a real particle service: the burst of the team's
// affiliation starts when none runs, is not started again while it runs, and stops at once
// (its emitters gone) as the manager's deactivation asks.
#include <gtest/gtest.h>

#include "game/screens/teams/TeamPreviewPellum.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "tests/game/world/particles/ParticleFxTest.h"

namespace {

class TeamPreviewParticles : public ParticleFxTest {
protected:
    void SetUp() override
    {
        ParticleFxTest::SetUp();
        WriteBank({NewEmitter("Sparks")});
        WriteParticleFile("ParticleList.txt", "Dynamite.txt\nDynamiteDark.txt\nDynamiteLight.txt\n");
        for (const char* name : {"Dynamite.txt", "DynamiteDark.txt", "DynamiteLight.txt"})
            WriteParticleFile(name, "File = Sparks.xml\nDelay = 0\n");
        StartManager();
    }
    void TearDown() override
    {
        preview.Release();
        ParticleFxTest::TearDown();
    }

    TeamPreviewPellum preview;
};

TEST_F(TeamPreviewParticles, ABurstOfTheAffiliationRunsOnceAtATimeAndStopsAtOnce)
{
    const struct {
        uint32_t affiliation;
        const char* effect;
    } cases[] = {{0, "Dynamite"}, {1, "DynamiteDark"}, {2, "DynamiteLight"}, {7, "Dynamite"}};
    preview.CreateParticleEffect(nullptr);
    ASSERT_TRUE(preview.m_pParticleEffect);
    BaseParticleEffect& burst = *preview.m_pParticleEffect;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.affiliation);
        preview.UpdateParticlePreview(c.affiliation);
        ASSERT_EQ(burst.GetEffect(), man->FindEffect(c.effect));
        EXPECT_TRUE(burst.GetState().uFlags & BaseParticleEffect::kFlagStarted);
        XEmitterEntity* emitter = burst.GetEmitter(0);
        EXPECT_TRUE(emitter);
        // Running: another affiliation's burst waits for it.
        preview.UpdateParticlePreview(c.affiliation == 1 ? 2 : 1);
        EXPECT_EQ(burst.GetEffect(), man->FindEffect(c.effect));
        EXPECT_EQ(burst.GetEmitter(0), emitter);
        preview.StopParticles();
        EXPECT_FALSE(burst.GetState().uFlags & BaseParticleEffect::kFlagStarted);
        EXPECT_EQ(burst.GetEmitter(0), nullptr);
    }
    preview.StopParticles();  // nothing running: nothing to stop
    EXPECT_FALSE(burst.GetState().uFlags & BaseParticleEffect::kFlagStarted);
}

}  // namespace
