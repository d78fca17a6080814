// Descriptions the simulation cannot run (divisors of 0, budgets exceeded, arrays that cannot
// be had) get no particles but still run, expire and finish; tiny birth sizes still die; a
// random start frame stays inside the frame count.
#include <functional>

#include "tests/scene/particles/EmitterTest.h"
#include "tests/scene/particles/ReferenceEmitterRandom.h"

namespace {

// A basic description that runs: one second of life, no changes.
void Runnable(XParticleEmitter* d)
{
    // Ten particles keep the byte sums plain: at 40 bytes each they take 400.
    d->SetMaxParticles(10);
    // The rate and the times here are exact binary fractions, and so are the 125 ms steps of the
    // tests, so no rounding blurs a boundary.
    d->SetRate(8.0f);
    d->SetInitialEnergy(1.0f);
    d->SetInitialSize(1.0f);
    // Must not be 0, since fading out divides by it; the cases below set it to 0 to be refused.
    d->SetFadeOutEnergy(0.5f);
    // Replaces the endless life span that New gives, so Runnable has to come after New and before
    // a test's own edits.
    d->SetLifeSpan(0.25f);
}

}  // namespace

class EmitterFaultsTest : public EmitterTest {};

TEST_F(EmitterFaultsTest, DescriptionsThatWouldDivideByZeroGetNoParticles)
{
    // The edit is applied on top of Runnable. The expected number is the particle limit after the
    // state is made: 10 if accepted, 0 if refused.
    struct Case {
        const char* name;
        std::function<void(XBasicEmitter*)> edit;
        uint32_t expected;
    };
    const Case cases[] = {
        {"runnable", [](XBasicEmitter*) {}, 10},
        {"rate 0 divides nothing", [](XBasicEmitter* d) { d->SetRate(0.0f); }, 10},
        {"energy 0", [](XBasicEmitter* d) { d->SetInitialEnergy(0.0f); }, 0},
        {"energy below 0", [](XBasicEmitter* d) { d->SetInitialEnergy(-1.0f); }, 0},
        {"fade in over no energy",
         [](XBasicEmitter* d) {
             d->SetFadeMode(kFadeModeFadeIn);
             // Particles are born with energy 1, so a fade in that ends at 1 has a length of 1 - 1
             // = 0.
             d->SetFadeInEnergy(1.0f);
         },
         0},
        {"fade in and out is clamped",
         [](XBasicEmitter* d) {
             // The same end values are refused in the single fade modes but keep all 10 particles
             // here.
             d->SetFadeMode(kFadeModeFadeInOut);
             d->SetFadeInEnergy(1.0f);
             d->SetFadeOutEnergy(0.0f);
         },
         10},
        {"fade out from 0",
         [](XBasicEmitter* d) {
             d->SetFadeMode(kFadeModeFadeOut);
             d->SetFadeOutEnergy(0.0f);
         },
         0},
        {"first size stage of no length",
         [](XBasicEmitter* d) {
             d->SetSizeChange(kSizeChangeTwoStage);
             d->SetFirstSizeChangeStart(0.5f);
             d->SetFirstSizeChangeEnd(0.5f);
             // The second stage gets a start of its own, so that the first stage, 0.5 - 0.5 = 0
             // long, is the one that refuses the description.
             d->SetSecondSizeChangeStart(0.4f);
         },
         0},
        {"second size stage of no length",
         [](XBasicEmitter* d) {
             d->SetSizeChange(kSizeChangeTwoStage);
             // Only the first start is moved; the second stage keeps its defaults, which give it
             // no length.
             d->SetFirstSizeChangeStart(0.9f);
         },
         0},
        {"size stages unused", [](XBasicEmitter* d) { d->SetSizeChange(kSizeChangeSingleStage); }, 10},
        {"first colour stage of no length",
         [](XBasicEmitter* d) {
             d->SetColourChange(kColourChangeTwoStage);
             d->SetSecondColourChangeStart(1.0f);
         },
         0},
        {"second colour stage of no length",
         [](XBasicEmitter* d) {
             d->SetColourChange(kColourChangeTwoStage);
             d->SetFirstColourChangeStart(1.0f);
         },
         0},
        {"colour stages unused", [](XBasicEmitter* d) { d->SetColourChange(kColourChangeStatic); }, 10},
    };
    for (const Case& c : cases) {
        QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
        Runnable(d);
        c.edit(d);
        // Refusal is not an error: the call still returns S_OK, and only the particle limit tells.
        // Without a service, no budget in use can be the cause of a 0.
        ASSERT_EQ(CreateBasicState(d, 0.0f, nullptr), S_OK);
        EXPECT_EQ(d->GetMaxParticles(), c.expected) << c.name;
        // Also as a missile trail, whose stage fields are its own.
        QimPtr<XMissileTrailEmitter> t = New<XMissileTrailEmitter>();
        // The edits take a basic emitter, so their results are copied across one by one. The
        // particle limit is left out, since d's may already be 0. A new case that edits another
        // field must have it copied here as well.
        Runnable(t);
        t->SetFadeMode(d->GetFadeMode());
        t->SetFadeInEnergy(d->GetFadeInEnergy());
        t->SetFadeOutEnergy(d->GetFadeOutEnergy());
        t->SetInitialEnergy(d->GetInitialEnergy());
        t->SetSizeChange(d->GetSizeChange());
        t->SetColourChange(d->GetColourChange());
        t->SetFirstSizeChangeStart(d->GetFirstSizeChangeStart());
        t->SetFirstSizeChangeEnd(d->GetFirstSizeChangeEnd());
        t->SetSecondSizeChangeStart(d->GetSecondSizeChangeStart());
        t->SetFirstColourChangeStart(d->GetFirstColourChangeStart());
        t->SetSecondColourChangeStart(d->GetSecondColourChangeStart());
        ASSERT_EQ(CreateMissileTrailState(t, 0.0f, nullptr), S_OK);
        EXPECT_EQ(t->GetMaxParticles(), c.expected) << "trail: " << c.name;
    }
    // Snow always fades out.
    for (auto [energy, fadeOut, expected] : {std::tuple{1.0f, 0.5f, 10u}, {0.0f, 0.5f, 0u}, {1.0f, 0.0f, 0u}}) {
        // No fade mode is set, yet a fade-out energy of 0 is enough to refuse snow. Of the three
        // pairs only the first has both energies above 0.
        QimPtr<XSnowEmitter> d = New<XSnowEmitter>();
        Runnable(d);
        d->SetInitialEnergy(energy);
        d->SetFadeOutEnergy(fadeOut);
        ASSERT_EQ(CreateSnowState(d, 0.0f, nullptr), S_OK);
        EXPECT_EQ(d->GetMaxParticles(), expected) << energy << " " << fadeOut;
    }
}

TEST_F(EmitterFaultsTest, ParticleBytesCountWhatEachParticleHolds)
{
    struct Case {
        std::function<void(XBasicEmitter*)> edit;
        uint32_t bytes;
    };
    // The plain particle takes 40 bytes. A rotation adds 8; static colour, several frames and a
    // size deviation add 24 together; a single frame adds nothing; the two linked emitters add 8
    // together.
    const Case cases[] = {
        {[](XBasicEmitter*) {}, 40},
        {[](XBasicEmitter* d) { d->SetRotationDirection(kRotationDirectionStatic); }, 48},
        {[](XBasicEmitter* d) {
             d->SetColourChange(kColourChangeStatic);
             d->SetNumFrames(2);
             d->SetInitialSizeDeviation(0.5f);
         },
         64},
        {[](XBasicEmitter* d) { d->SetNumFrames(1); }, 40},
        {[](XBasicEmitter* d) {
             d->SetSecondaryEmitter(QimNewContainer<XBasicEmitter>());
             d->SetDeathEmitter(QimNewContainer<XBasicEmitter>());
         },
         48},
    };
    for (const Case& c : cases) {
        QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
        c.edit(d);
        // Asked before Runnable, as the size follows from the features in use and not from the
        // particle limit.
        EXPECT_EQ(BasicEmitterParticleBytes(d), c.bytes);
        Runnable(d);
        ParticleServiceView service = {1000, false};
        ASSERT_EQ(CreateBasicState(d, 0.0f, &service), S_OK);
        // The state is charged for the whole limit at once, before any particle is born: 10 x 48 =
        // 480 for the rotating case.
        EXPECT_EQ(d->GetState()->m_BudgetBytes, static_cast<int32_t>(10 * c.bytes));
    }
    QimPtr<XMissileTrailEmitter> t = New<XMissileTrailEmitter>();
    EXPECT_EQ(MissileTrailEmitterParticleBytes(t), 48u);  // rotation "any" from the factory
    t->SetInitialSizeDeviation(1.0f);
    EXPECT_EQ(MissileTrailEmitterParticleBytes(t), 52u);
    // Dropping the rotation and adding a colour change together take the trail from 52 bytes to
    // 64.
    t->SetRotationDirection(kRotationDirectionNone);
    t->SetColourChange(kColourChangeSingleStage);
    EXPECT_EQ(MissileTrailEmitterParticleBytes(t), 64u);
}

TEST_F(EmitterFaultsTest, BudgetRefusesWhatWouldExceedIt)
{
    // Ten particles need 400 bytes: with exactly 400 free they fit, with 399 they are refused.
    // From an empty budget 26214 x 40 = 1048560 fits and 26215 x 40 = 1048600 does not. There is
    // no partial grant.
    for (auto [total, maxParticles, expected] :
         {std::tuple{kParticleBudgetBytes - 400, 10u, 10u}, {kParticleBudgetBytes - 399, 10u, 0u}, {0u, 26214u, 26214u},
          {0u, 26215u, 0u}, {0u, 0xFFFFFFFFu, 0u}}) {
        QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
        Runnable(d);
        d->SetMaxParticles(maxParticles);  // 40 bytes each
        ParticleServiceView service = {total, false};
        ASSERT_EQ(CreateBasicState(d, 0.0f, &service), S_OK);
        EXPECT_EQ(d->GetMaxParticles(), expected) << total << " " << maxParticles;
        // A refused emitter is charged nothing, so it takes no room from others.
        EXPECT_EQ(d->GetState()->m_BudgetBytes, static_cast<int32_t>(40 * expected));
    }
    // 64 bytes x 2^26 is 2^32: 0 in 32-bit arithmetic, far over the budget in fact.
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    Runnable(d);
    d->SetColourChange(kColourChangeStatic);
    d->SetNumFrames(2);
    d->SetInitialSizeDeviation(0.5f);
    d->SetMaxParticles(0x4000000u);
    ParticleServiceView service = {0, false};
    ASSERT_EQ(CreateBasicState(d, 0.0f, &service), S_OK);
    // The limit is the telling check: a product wrapped to 0 would also charge 0 bytes, but would
    // leave the limit at 2^26.
    EXPECT_EQ(d->GetMaxParticles(), 0u);
    EXPECT_EQ(d->GetState()->m_BudgetBytes, 0);
}

TEST_F(EmitterFaultsTest, RefusedEmitterStillRunsExpiresAndFinishes)
{
    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    Runnable(d);
    // The budget is already used up, so even one particle is too many.
    ParticleServiceView service = {kParticleBudgetBytes, false};
    // The first step also makes the state, so no Create call is needed.
    Step(d, 0, &service);
    EXPECT_EQ(d->GetMaxParticles(), 0u);
    // The life span is 0.25 s, and the emitter is still on at exactly 250 ms; it goes off at the
    // next step, 375.
    for (uint32_t ms = 125; ms <= 250; ms += 125) {
        Step(d, ms, &service);
        EXPECT_EQ(Live(d), 0);
        EXPECT_TRUE(d->GetActive());
    }
    Step(d, 375, &service);
    EXPECT_FALSE(d->GetActive());
    EXPECT_TRUE(d->GetState()->m_Finished);
}

TEST_F(EmitterFaultsTest, SlotArraysThatCannotBeHadLeaveNoParticles)
{
    // 2^28 velocities of 16 bytes are past any array's size: no memory is asked for.
    QimPtr<XSnowEmitter> snow = New<XSnowEmitter>();
    Runnable(snow);
    snow->SetMaxParticles(0x10000000u);
    ASSERT_EQ(CreateSnowState(snow, 0.0f, nullptr), S_OK);
    EXPECT_EQ(snow->GetMaxParticles(), 0u);
    EXPECT_EQ(snow->GetState()->m_Velocities.GetCount(), 0u);
    // Stepping with empty arrays must not touch a slot.
    Step(snow, 125);
    EXPECT_EQ(Live(snow), 0);
    // Without a service, an emitter whose bytes pass 2^31 is refused before any array.
    QimPtr<XBasicEmitter> basic = New<XBasicEmitter>();
    Runnable(basic);
    // 2^27 x 40 is 5368709120 bytes, past 2^31 = 2147483648.
    basic->SetMaxParticles(0x8000000u);
    ASSERT_EQ(CreateBasicState(basic, 0.0f, nullptr), S_OK);
    EXPECT_EQ(basic->GetMaxParticles(), 0u);
    EXPECT_EQ(basic->GetState()->m_BudgetBytes, 0);
}

TEST_F(EmitterFaultsTest, BirthSizeBelowAHundredthIsRaisedSoTheParticleDies)
{
    // Zero, negative, and positive but below 0.01: all three must end up at the same size.
    for (float size : {0.0f, -3.0f, 0.005f}) {
        QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
        Runnable(d);
        d->SetInitialSize(size);
        // Emission stops after 0.125 s and particles live 0.25 s, so those born by 125 ms are gone
        // by 375.
        d->SetInitialEnergy(0.25f);
        d->SetLifeSpan(0.125f);
        Step(d, 0);
        Step(d, 125);
        ASSERT_EQ(Live(d), 2);
        // The size is kept in w, beside the position.
        EXPECT_EQ(Particle(d, 0).w, 0.01f);
        Step(d, 250);
        Step(d, 375);
        EXPECT_EQ(Live(d), 0);
        Step(d, 500);
        EXPECT_TRUE(d->GetState()->m_Finished);
    }
}

TEST_F(EmitterFaultsTest, RandomStartFrameOfOneIsTheLastFrame)
{
    // With this seed the eighth draw (the first particle's start frame, after the rate
    // sample, energy, three direction draws, speed and size) has all 24 bits set: U = 1.
    constexpr uint32_t kSeed = 6703933;
    ReferenceEmitterRandom reference(kSeed);
    // Skips the seven draws named above. If the order of draws at a birth changes, this count and
    // the seed must change with it.
    for (int n = 0; n < 7; ++n) reference.Next();
    // Checks the seed itself first, so a wrong one is not mistaken for a fault in the emitter.
    ASSERT_EQ(reference.NextU24(), 16777215.0);

    QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
    Runnable(d);
    d->SetMaxParticles(1);
    d->SetNumFrames(4);
    d->SetRandomStartFrame(true);
    // Seeded right before the first step, as any draw in between would shift the sequence.
    GetEmitterRandom().Seed(kSeed);
    Step(d, 0);
    Step(d, 125);
    ASSERT_EQ(Live(d), 1);
    // U = 1 over 4 frames gives 4, one past the last index, so the start must be held at 3.
    EXPECT_EQ(d->GetParticleSet()->GetFrame()[0], 3.0f);
}
