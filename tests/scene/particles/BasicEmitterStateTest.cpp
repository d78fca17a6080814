// Basic emitters stepped every 125 ms (times, energies and positions then stay exact binary
// fractions): emission, movement, the changes over life, expiry, finishing and slots.
#include <cmath>
#include <vector>

#include "tests/scene/particles/EmitterTest.h"
#include "tests/scene/particles/ReferenceEmitterRandom.h"

namespace {

constexpr float kStep = 0.125f;

// The description the life tests share: one second of life, straight up at 2 units per second,
// gravity 4 and wind (1, 0, 0), size growing to 3 times, fading out over the last half
// second, red turning to blue, four frames at four frames per second.
QimPtr<XBasicEmitter> LifeEmitter()
{
    QimPtr<XBasicEmitter> d(QimNewContainer<XBasicEmitter>());
    d->SetActive(true);
    d->SetMaxParticles(100);
    d->SetLifeSpan(0.5f);
    d->SetRate(8.0f);
    d->SetInitialEnergy(1.0f);
    d->SetInitialSpeed(2.0f);
    d->SetFinalSpeedFactor(1.0f);
    d->SetGravity(4.0f);
    XMath::XVector3f wind = {1, 0, 0};
    d->SetWindVector(&wind);
    d->SetInitialSize(1.0f);
    d->SetSizeChange(kSizeChangeSingleStage);
    d->SetFinalSizeFactor(3.0f);
    d->SetFadeMode(kFadeModeFadeOut);
    d->SetInitialAlpha(1.0f);
    d->SetFinalAlpha(0.0f);
    d->SetFadeOutEnergy(0.5f);
    d->SetColourChange(kColourChangeSingleStage);
    XMath::XColor4f red = {1, 0, 0, 1}, blue = {0, 0, 1, 1};
    d->SetInitialColour(&red);
    d->SetFinalColour(&blue);
    d->SetNumFrames(4);
    d->SetAnimationFrameRate(4.0f);
    return d;
}

}  // namespace

class BasicEmitterStateTest : public EmitterTest {};

TEST_F(BasicEmitterStateTest, ParticlesLiveTheirLivesAndTheEmitterFinishes)
{
    QimPtr<XBasicEmitter> d = LifeEmitter();
    Step(d, 0);  // makes the state
    ASSERT_NE(d->GetState(), nullptr);
    EXPECT_EQ(d->GetState()->m_ExpiryTime, 0.5f);
    EXPECT_EQ(d->GetState()->m_LastEmissionTime, -0.125f);

    // Live count after the update at 125 ms x (index + 1): two at first (a quarter second
    // since the last emission), one more each step until the life span has passed; the two
    // first die at 1.125 s, then one per step.
    const int32_t live[] = {2, 3, 4, 5, 5, 5, 5, 5, 3, 2, 1, 0, 0};
    XParticleSet* set = d->GetParticleSet();
    for (uint32_t n = 0; n < std::size(live); ++n) {
        uint32_t ms = 125 * (n + 1);
        Step(d, ms);
        SCOPED_TRACE(ms);
        EXPECT_EQ(Live(d), live[n]);
        EXPECT_EQ(d->GetActive(), ms <= 500);
        EXPECT_EQ(d->GetState()->m_Finished, ms >= 1625);  // the update after the last death
        EXPECT_EQ(set->GetPositionSize().GetCount(), ms >= 1500 ? 0u : (ms >= 500 ? 5u : static_cast<uint32_t>(live[n])));
        EXPECT_EQ(set->GetAlpha().GetCount(), set->GetPositionSize().GetCount());
        EXPECT_EQ(set->GetColor().GetCount(), set->GetPositionSize().GetCount());
        EXPECT_EQ(set->GetFrame().GetCount(), set->GetPositionSize().GetCount());
        EXPECT_EQ(set->GetRotation().GetCount(), 0u);

        // Slot 0, born at 125 ms, after k moves: x from the wind (k - 1 steps of growing
        // speed), y from 2 units per second less 0.5 per step of gravity.
        int k = static_cast<int>(n);
        if (k < 1 || k > 7) continue;
        float e = 1.0f - kStep * static_cast<float>(k);
        const XMath::XCoord4f& p = Particle(d, 0);
        EXPECT_NEAR(p.x, kStep * static_cast<float>(k * (k - 1) / 2), 1e-6);
        EXPECT_NEAR(p.y, kStep * (2.0f * static_cast<float>(k) - 0.25f * static_cast<float>(k * (k - 1))), 1e-6);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(p.w, 1.0f + 2.0f * (1.0f - e));
        EXPECT_EQ(set->GetAlpha()[0], e >= 0.5f ? 1.0f : 1.0f - (1.0f - e / 0.5f));
        const XMath::XColor4f& c = set->GetColor()[0];
        EXPECT_EQ(c.r, 1.0f - (1.0f - e));
        EXPECT_EQ(c.g, 0.0f);
        EXPECT_EQ(c.b, 1.0f - e);
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_EQ(set->GetFrame()[0], std::floor(4.0f * (1.0f - e)));
    }
}

TEST_F(BasicEmitterStateTest, ValuesAtTheChosenTimes)
{
    // Slot 0 at 875 ms (energy 0.25) with the numbers worked out by hand.
    QimPtr<XBasicEmitter> d = LifeEmitter();
    for (uint32_t ms = 0; ms <= 875; ms += 125) Step(d, ms);
    const XMath::XCoord4f& p = Particle(d, 0);
    EXPECT_NEAR(p.x, 1.875f, 1e-6);
    EXPECT_NEAR(p.y, 0.5625f, 1e-6);
    EXPECT_EQ(p.w, 2.5f);
    EXPECT_EQ(d->GetParticleSet()->GetAlpha()[0], 0.5f);
    const XMath::XColor4f& c = d->GetParticleSet()->GetColor()[0];
    EXPECT_EQ(c.r, 0.25f);
    EXPECT_EQ(c.b, 0.75f);
    EXPECT_EQ(d->GetParticleSet()->GetFrame()[0], 3.0f);
    // The wind is added once per update, not scaled by the step: 6 updates, 6 units/s.
    EXPECT_EQ(d->GetState()->m_Velocities[0].x, 6.0f);
}

TEST_F(BasicEmitterStateTest, FirstBirthDrawsInTheStatedOrder)
{
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    d->SetMaxParticles(1);
    d->SetRate(8.0f);
    d->SetRateDeviation(0.5f);
    d->SetMaxSpreadAngle(360.0f);
    d->SetInitialEnergy(1.0f);
    d->SetEnergyDeviation(0.25f);
    d->SetInitialSpeed(3.0f);
    d->SetInitialSpeedDeviation(1.0f);
    d->SetInitialSize(1.0f);
    d->SetInitialSizeDeviation(0.5f);
    GetEmitterRandom().Seed(4242);
    Step(d, 0);
    Step(d, 125);
    ASSERT_EQ(Live(d), 1);

    ReferenceEmitterRandom r(4242);
    auto s = [&] { return static_cast<float>(r.NextU24()) / 8388607.0f - 1.0f; };
    auto u = [&] { return static_cast<float>(r.NextU24()) / 16777215.0f; };
    float rateSample = 0.5f * s();
    float energy = 1.0f + 0.25f * s();
    double y = -1.0 + 2.0 * u();
    double radius = 1.0 - std::fabs(y);
    double x = radius * s();
    double z = s() >= 0.0f ? radius - std::fabs(x) : std::fabs(x) - radius;
    double length = std::sqrt(x * x + y * y + z * z);
    double speed = 3.0 + s();
    float size = 1.0f + 0.5f * s();

    auto* state = StateOf<BasicEmitterState>(d);
    EXPECT_EQ(state->m_RateSample, rateSample);
    EXPECT_EQ(state->m_Energies[0], energy);
    EXPECT_NEAR(state->m_Velocities[0].x, speed * x / length, 1e-5);
    EXPECT_NEAR(state->m_Velocities[0].y, speed * y / length, 1e-5);
    EXPECT_NEAR(state->m_Velocities[0].z, speed * z / length, 1e-5);
    EXPECT_EQ(Particle(d, 0).w, size);
    EXPECT_EQ(state->m_BaseSizes[0], size);
    EXPECT_EQ(Particle(d, 0).x, 0.0f);

    // The same seed gives the same step.
    QimPtr<XBasicEmitter> again(static_cast<XBasicEmitter*>(XContainer::Clone(d)));
    again->SetParticleSet(nullptr);
    GetEmitterRandom().Seed(4242);
    Step(again, 0);
    Step(again, 125);
    EXPECT_EQ(StateOf<BasicEmitterState>(again)->m_Energies[0], energy);
    EXPECT_EQ(Particle(again, 0).w, size);
}

TEST_F(BasicEmitterStateTest, FramesWrapByMaskingWithTheCountLessOne)
{
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    d->SetMaxParticles(1);
    d->SetRate(8.0f);
    d->SetInitialEnergy(2.0f);
    d->SetInitialSize(1.0f);
    d->SetNumFrames(6);
    d->SetAnimationFrameRate(8.0f);
    Step(d, 0);
    const float frames[] = {0, 1, 0, 1, 4, 5, 4, 5, 0};  // ages giving 0 to 8, masked with 5
    for (uint32_t k = 0; k < std::size(frames); ++k) {
        Step(d, 125 * (k + 1));
        EXPECT_EQ(d->GetParticleSet()->GetFrame()[0], frames[k]) << k;
    }
}

TEST_F(BasicEmitterStateTest, RotationRatesAndSpin)
{
    for (auto [direction, sign] : {std::pair{kRotationDirectionClockwise, 1.0f}, {kRotationDirectionCounterClockwise, -1.0f}}) {
        QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
        d->SetMaxParticles(1);
        d->SetRate(8.0f);
        d->SetInitialEnergy(2.0f);
        d->SetInitialSize(1.0f);
        d->SetRotationDirection(direction);
        d->SetMinRotationRate(90.0f);
        d->SetMaxRotationRate(90.0f);  // raised by 0.001 degrees per second
        for (uint32_t ms = 0; ms <= 625; ms += 125) Step(d, ms);
        float rate = StateOf<BasicEmitterState>(d)->m_RotationRates[0];
        EXPECT_NEAR(rate, sign * 90.0005f * 0.017453292f, 0.0005f * 0.017453292f);
        // The start angle is the rate; four steps of an eighth of a second add half of it.
        EXPECT_NEAR(d->GetParticleSet()->GetRotation()[0], 1.5f * rate, 1e-6);
    }
}

TEST_F(BasicEmitterStateTest, LifeDoesNotRunWhileSwitchedOff)
{
    // Two seconds of life: one second on, five off, then on again for the second left.
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    d->SetMaxParticles(1000);
    d->SetRate(8.0f);
    d->SetInitialEnergy(100.0f);
    d->SetInitialSize(1.0f);
    d->SetLifeSpan(2.0f);
    Step(d, 0);
    for (uint32_t ms = 125; ms <= 1000; ms += 125) Step(d, ms);
    EXPECT_EQ(Live(d), 9);
    d->SetActive(false);
    for (uint32_t ms = 1125; ms <= 6000; ms += 125) Step(d, ms);
    EXPECT_EQ(Live(d), 9);
    EXPECT_EQ(d->GetState()->m_ExpiryTime, 7.0f);
    d->SetActive(true);
    for (uint32_t ms = 6125; ms <= 7000; ms += 125) Step(d, ms);
    EXPECT_TRUE(d->GetActive());
    EXPECT_EQ(Live(d), 18);
    Step(d, 7125);
    EXPECT_FALSE(d->GetActive());
    EXPECT_EQ(Live(d), 18);
}

TEST_F(BasicEmitterStateTest, FractionOfAParticleIsDropped)
{
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    d->SetMaxParticles(1000);
    d->SetRate(10.0f);
    d->SetInitialEnergy(100.0f);
    d->SetInitialSize(1.0f);
    d->SetLifeSpan(-1.0f);
    Step(d, 0);
    Step(d, 150);
    int32_t before = Live(d);
    for (uint32_t n = 2; n < 12; ++n) {
        Step(d, 150 * n);
        EXPECT_EQ(Live(d), before + static_cast<int32_t>(n) - 1) << n;
    }
}

TEST_F(BasicEmitterStateTest, FreedSlotsAreReused)
{
    // Particles of alternating lives: the short ones free slots below the highest, which the
    // next births take before the slot range grows.
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    d->SetMaxParticles(3);
    d->SetRate(8.0f);
    d->SetInitialEnergy(0.25f);
    d->SetInitialSize(1.0f);
    d->SetLifeSpan(-1.0f);
    Step(d, 0);
    Step(d, 125);  // slots 0 and 1
    Step(d, 250);  // slot 2
    EXPECT_EQ(Live(d), 3);
    Step(d, 375);  // 0 and 1 die (slot 1 becomes the hint); one birth takes slot 1
    EXPECT_EQ(Live(d), 2);
    EXPECT_EQ(d->GetState()->m_HighestSlot, 2);
    EXPECT_EQ(Particle(d, 0).w, 0.0f);
    EXPECT_EQ(Particle(d, 1).w, 1.0f);
    EXPECT_EQ(d->GetState()->m_FreeSlotHint, 0);
    EXPECT_EQ(d->GetState()->m_PeakLiveCount, 3);
}

TEST_F(BasicEmitterStateTest, PausedServiceStopsTheClockOfLife)
{
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    d->SetMaxParticles(10);
    d->SetRate(8.0f);
    d->SetInitialEnergy(1.0f);
    d->SetInitialSize(1.0f);
    d->SetLifeSpan(1.0f);
    Step(d, 0);
    Step(d, 125);
    ParticleServiceView paused = {0, true};
    Step(d, 250, &paused);
    Step(d, 375, &paused);
    EXPECT_EQ(Live(d), 2);
    EXPECT_EQ(d->GetState()->m_Energies[0], 1.0f);
    EXPECT_EQ(d->GetState()->m_ExpiryTime, 1.25f);
    EXPECT_EQ(d->GetState()->m_LastEmissionTime, 0.25f);
    Step(d, 500);
    EXPECT_EQ(Live(d), 4);  // a quarter second since the last emission
    EXPECT_EQ(d->GetState()->m_Energies[0], 0.875f);
}

namespace {

struct RecordingChild final : IXEmitterChild {
    void SetActive(bool b) override { active.push_back(b); }
    void SetPosition(const XMath::XVector3f& p) override { positions.push_back(p.y); }
    void ResetPeakLiveCount() override { ++resets; }
    std::vector<bool> active;
    std::vector<float> positions;
    int resets = 0;
};

}  // namespace

TEST_F(BasicEmitterStateTest, ChildEmittersFollowAndOutliveTheirParticle)
{
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    d->SetMaxParticles(1);
    d->SetRate(8.0f);
    d->SetInitialEnergy(0.25f);
    d->SetInitialSpeed(8.0f);
    d->SetFinalSpeedFactor(1.0f);
    d->SetInitialSize(1.0f);
    d->SetSecondaryEmitter(QimNewContainer<XBasicEmitter>());
    d->SetDeathEmitter(QimNewContainer<XBasicEmitter>());
    Step(d, 0);
    BaseEmitterState* s = d->GetState();
    ASSERT_EQ(s->m_SecondaryEmitters.GetCount(), 1u);
    ASSERT_EQ(s->m_DeathEmitters.GetCount(), 1u);
    EXPECT_EQ(s->m_BudgetBytes, 48);
    RecordingChild secondary, death;
    s->m_SecondaryEmitters[0] = &secondary;
    s->m_DeathEmitters[0] = &death;
    Step(d, 125);  // born at 0
    Step(d, 250);  // moved to 1
    d->SetActive(false);
    Step(d, 375);  // moved to 2, then dies there
    EXPECT_EQ(secondary.active, (std::vector<bool>{true, false}));
    EXPECT_EQ(secondary.resets, 1);
    EXPECT_EQ(death.active, (std::vector<bool>{false, true}));
    EXPECT_EQ(death.positions.size(), 1u);
    ASSERT_EQ(secondary.positions.size(), 3u);
    EXPECT_EQ(secondary.positions[0], 0.0f);
    EXPECT_NEAR(secondary.positions[1], 1.0f, 1e-6);
    EXPECT_NEAR(secondary.positions[2], 2.0f, 1e-6);
    EXPECT_NEAR(death.positions[0], 2.0f, 1e-6);
}
