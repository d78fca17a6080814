// An emitter started through the particle service draws its particles on the test pbuffer
// around the position its entity was given, through a custom resource built by the 1 x 1
// particle builder from a white bitmap (ParticleBundles.h).
#include <gtest/gtest.h>

#include "src/scene/particles/XParticleEmitter.h"
#include "tests/render/ParticleBundles.h"
#include "tests/render/RenderTest.h"
#include "tests/support/GlTest.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

class ParticleFrame : public RenderTestBase<GlTest> {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        service = static_cast<ParticleService*>(CreateTask(CLSID_ParticleService));
        ASSERT_TRUE(service);
        manager = NewGreyScreenManager(kWidth, kHeight, 1);  // 0.25 units a pixel
        ASSERT_TRUE(manager);
        ASSERT_EQ(particle_bundles::LoadAll(resources), S_OK);
    }
    void TearDown() override
    {
        manager = nullptr;
        service = nullptr;
        RenderTestBase::TearDown();
    }
    static void ExpectAt(std::initializer_list<std::array<int, 2>> pixels, Rgba want, const char* what)
    {
        for (const auto& xy : pixels) {
            const Rgba got = ReadPixel(xy[0], xy[1]);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " at " << xy[0] << "," << xy[1];
        }
    }

    QimPtr<ParticleService> service;
    QimPtr<XIPhoneRenderManager> manager;
};

// One particle of half extent 0.25 at the emitter: placed at (0.5, 0.5) it covers x and y from
// 0.25 to 0.75, pixels 5 and 6 both ways; moved to (-0.5, 0) pixels 1 and 2 across, 3 and 4 up.
TEST_F(ParticleFrame, AnEmitterDrawsItsParticlesAroundItsPosition)
{
    QimPtr<XBasicEmitter> d = QimNewContainer<XBasicEmitter>();
    d->SetActive(true);
    d->SetLifeSpan(-1.0f);
    d->SetMaxParticles(1);
    d->SetRate(10.0f);
    d->SetInitialEnergy(100.0f);
    d->SetInitialSize(0.25f);
    d->SetInitialAlpha(1.0f);
    d->SetGraphicalResource("sparks");
    QimPtr<XEmitterEntity> e;
    e.Attach(service->CreateEmitter(d, nullptr, nullptr, 255));
    ASSERT_TRUE(e && e->GetInstance());
    const Rgba kWhite = {255, 255, 255, 255}, kGrey = {51, 51, 51, 255};

    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{5, 5}, {1, 1}}, kGrey, "no particle yet");

    e->SetPosition(XMath::XVector3f{0.5f, 0.5f, 0.0f});
    service->FrameUpdate(1000);
    ASSERT_EQ(e->GetParticleCount(), 1);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{5, 5}, {6, 6}, {5, 6}, {6, 5}}, kWhite, "the particle");
    ExpectAt({{4, 4}, {7, 7}, {4, 5}, {5, 7}, {1, 1}}, kGrey, "around it");

    e->SetPosition(XMath::XVector3f{-0.5f, 0.0f, 0.0f});
    service->FrameUpdate(1016);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{1, 3}, {2, 4}}, kWhite, "moved with the emitter");
    ExpectAt({{5, 5}, {6, 6}}, kGrey, "where it was");

    service->KillAllEmitters();
    service->Update(0);
    e = nullptr;
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{1, 3}, {2, 4}}, kGrey, "gone with its entity");
}

}  // namespace
