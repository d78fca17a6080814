// Missile trails (particles left along the path, never moving) and snow fields (following the
// camera), stepped every 125 ms.
#include <cmath>

#include "tests/scene/particles/EmitterTest.h"

class TrailAndSnowStateTest : public EmitterTest {
protected:
    static QimPtr<XMissileTrailEmitter> Trail()
    {
        QimPtr<XMissileTrailEmitter> d = New<XMissileTrailEmitter>();
        d->SetMaxParticles(50);
        d->SetInitialEnergy(10.0f);
        d->SetInitialSize(1.0f);
        d->SetInitialSpeed(5.0f);
        d->SetMaxParticleGap(2.0f);
        d->SetLifeSpan(-1.0f);
        MoveTo(d, 10, 0, 0);
        return d;
    }
};

TEST_F(TrailAndSnowStateTest, TrailLeavesParticlesAlongThePath)
{
    QimPtr<XMissileTrailEmitter> d = Trail();
    Step(d, 0);
    EXPECT_EQ(d->GetRate(), 10000.0f);
    EXPECT_EQ(d->GetRateDeviation(), 0.0f);
    auto* s = StateOf<MissileTrailEmitterState>(d);
    EXPECT_EQ(s->m_LastPosition.x, 10.0f);
    // The factory's rotation direction is "any": rates are always kept.
    EXPECT_EQ(s->m_RotationRates.GetCount(), 50u);
    EXPECT_EQ(s->m_BudgetBytes, 48 * 50);

    MoveTo(d, 15, 0, 0);  // 5 units at a gap of 2: 2.5, rounded to 3 particles
    Step(d, 125);
    ASSERT_EQ(Live(d), 3);
    const float xs[] = {10.0f, 10.0f + 5.0f / 3.0f, 10.0f + 10.0f / 3.0f};
    for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(Particle(d, i).x, xs[i], 1e-5) << i;
    EXPECT_EQ(d->GetEmitterXForm()->m[3][0], 15.0f);  // put back after placing the particles

    MoveTo(d, 16.5f, 0, 0);  // less than a gap: nothing, and the move is kept for later
    Step(d, 250);
    EXPECT_EQ(Live(d), 3);
    EXPECT_EQ(s->m_LastPosition.x, 15.0f);
    MoveTo(d, 17, 0, 0);
    Step(d, 375);
    ASSERT_EQ(Live(d), 4);
    EXPECT_EQ(Particle(d, 3).x, 15.0f);

    MoveTo(d, 2000, 0, 0);  // a jump: nothing, and the trail starts again from there
    Step(d, 500);
    EXPECT_EQ(Live(d), 4);
    EXPECT_EQ(s->m_LastPosition.x, 2000.0f);

    d->SetActive(false);  // switched off, the trail's start follows the emitter
    MoveTo(d, 2100, 0, 0);
    Step(d, 625);
    EXPECT_EQ(s->m_LastPosition.x, 2100.0f);
    d->SetActive(true);
    MoveTo(d, 2104, 0, 0);
    Step(d, 750);
    EXPECT_EQ(Live(d), 6);
    // Trail particles never move.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_NEAR(Particle(d, i).x, xs[i], 1e-5) << i;
    EXPECT_EQ(Particle(d, 4).x, 2100.0f);
}

TEST_F(TrailAndSnowStateTest, TinyGapEmitsNoMoreThanTheFreeSlots)
{
    QimPtr<XMissileTrailEmitter> d = Trail();
    d->SetMaxParticles(5);
    d->SetMaxParticleGap(1e-30f);  // billions of gaps in one unit
    Step(d, 0);
    MoveTo(d, 11, 0, 0);
    Step(d, 125);
    EXPECT_EQ(Live(d), 5);
    EXPECT_EQ(StateOf<MissileTrailEmitterState>(d)->m_LastPosition.x, 11.0f);
}

TEST_F(TrailAndSnowStateTest, SnowFollowsTheCamera)
{
    QimPtr<XSnowEmitter> d = New<XSnowEmitter>();
    d->SetMaxParticles(10);
    d->SetRate(8.0f);
    d->SetLifeSpan(-1.0f);
    d->SetInitialEnergy(1.0f);
    d->SetFadeOutEnergy(0.5f);
    d->SetInitialAlpha(1.0f);
    d->SetInitialSize(2.0f);
    d->SetFinalSizeFactor(0.5f);
    d->SetGravity(8.0f);
    d->SetEmitterUsesWorldSpace(true);
    d->SetHeightAboveCamera(10.0f);
    d->SetDisturbIntervalEnergy(0.1f);
    XMath::XMatrix43f camera = XMath::XMatrix43f::kIdentity;
    camera.m[3][0] = 100;
    camera.m[3][1] = 50;
    d->SetCameraMatrix(&camera);

    Step(d, 0);
    Step(d, 125);  // two flakes at the emitter, 10 above the camera
    ASSERT_EQ(Live(d), 2);
    EXPECT_EQ(Particle(d, 0).x, 100.0f);
    EXPECT_EQ(Particle(d, 0).y, 60.0f);
    EXPECT_EQ(Particle(d, 0).w, 2.0f);
    Step(d, 250);  // gravity gives -1 per step; single-stage size whatever SizeChange says
    EXPECT_EQ(Particle(d, 0).y, 60.0f);
    EXPECT_EQ(Particle(d, 0).w, 1.875f);
    Step(d, 375);
    EXPECT_EQ(Particle(d, 0).y, 59.875f);
    EXPECT_EQ(Live(d), 4);

    camera.m[3][0] = 1000;  // a cut of 900 units: the field is shifted, not moved
    d->SetCameraMatrix(&camera);
    Step(d, 500);
    EXPECT_EQ(Particle(d, 0).x, 1000.0f);
    EXPECT_EQ(Particle(d, 0).y, 59.875f);
    EXPECT_EQ(Particle(d, 0).w, 1.625f);
    EXPECT_EQ(d->GetEmitterXForm()->m[3][0], 1000.0f);
    Step(d, 625);
    EXPECT_EQ(Particle(d, 0).y, 59.625f);
    EXPECT_EQ(d->GetParticleSet()->GetAlpha()[0], 1.0f);
    Step(d, 750);  // fading out whatever FadeMode says: energy 0.375 of 0.5
    EXPECT_EQ(Particle(d, 0).y, 59.25f);
    EXPECT_EQ(d->GetParticleSet()->GetAlpha()[0], 0.75f);
}

TEST_F(TrailAndSnowStateTest, SnowRadiiFollowTheViewingAxis)
{
    QimPtr<XSnowEmitter> d = New<XSnowEmitter>();
    d->SetInitialEnergy(1.0f);
    d->SetFadeOutEnergy(0.5f);
    d->SetMaxEmitterRadius(10.0f);
    d->SetMinEmitterRadius(4.0f);
    XMath::XMatrix43f camera = XMath::XMatrix43f::kIdentity;
    camera.m[2][1] = -0.75f;
    d->SetCameraMatrix(&camera);
    Step(d, 0);
    Step(d, 125);
    EXPECT_EQ(d->GetMinEmitterRadius(), 1.0f);  // 4 x 0.25
    EXPECT_EQ(d->GetMaxEmitterRadius(), 5.0f);  // 10 x 0.5, the least factor
    camera.m[2][1] = 0.25f;
    d->SetCameraMatrix(&camera);
    Step(d, 250);
    EXPECT_EQ(d->GetMinEmitterRadius(), 3.0f);
    EXPECT_EQ(d->GetMaxEmitterRadius(), 7.5f);
}

TEST_F(TrailAndSnowStateTest, SnowFlakesAreDisturbedAtTheirInterval)
{
    QimPtr<XSnowEmitter> d = New<XSnowEmitter>();
    d->SetMaxParticles(1);
    d->SetRate(8.0f);
    d->SetInitialEnergy(10.0f);
    d->SetFadeOutEnergy(0.5f);
    d->SetInitialSize(1.0f);
    d->SetMaxDisturbAmount(3.0f);
    d->SetDisturbIntervalEnergy(0.3f);
    Step(d, 0);
    Step(d, 125);
    auto* s = StateOf<SnowEmitterState>(d);
    EXPECT_EQ(s->m_LastDisturbEnergy[0], 10.0f);
    float vx = s->m_Velocities[0].x;
    EXPECT_LE(std::fabs(vx), 3.0f);
    Step(d, 250);
    Step(d, 375);  // 0.25 of energy gone: not yet
    EXPECT_EQ(s->m_Velocities[0].x, vx);
    EXPECT_EQ(s->m_LastDisturbEnergy[0], 10.0f);
    Step(d, 500);  // 0.375 gone: new horizontal speeds
    EXPECT_EQ(s->m_LastDisturbEnergy[0], 9.625f);
    EXPECT_NE(s->m_Velocities[0].x, vx);
}
