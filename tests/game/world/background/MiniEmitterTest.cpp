// The mini emitters: emission by the interval, the start values drawn from the local random
// stream, wrapping at the view edges for a particle's depth, death at the water (or lava)
// line, the colour and alpha fades, the groups and their limit, and the inert emitter.
#include <cmath>
#include <vector>

#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "tests/game/world/background/MiniEmittersTest.h"

namespace {

TEST_F(MiniEmitters, AFrameOfThreeAndAHalfIntervalsEmitsThreeAndKeepsTheRest)
{
    XRandom expected = GetLocalRandom();
    MiniEmitter& e = Emitter([](MiniEmitter& m) {
        m.m_fSpawnY = 100.0f;
        m.m_fSpinMin = 1.0f;
        m.m_fSpinMax = 3.0f;
    });
    e.Update(350);
    ASSERT_EQ(e.GetCount(), 3u);
    // 0.35 - 3 x 0.1 in single precision.
    EXPECT_FLOAT_EQ(e.m_fEmitTime, 0.05000000447f);
    EXPECT_NEAR(e.m_fEmitTime, 0.05f, 1e-6f);
    XSpriteSetInstance* sprites = e.GetSpriteSet();
    ASSERT_TRUE(sprites);
    for (uint32_t i = 0; i < 3; ++i) {
        // Angle, acceleration, x, z and spin, one draw each.
        expected.NextFloat();
        expected.NextFloat();
        const float x = 640.0f * expected.NextFloat();
        expected.NextFloat();
        const float spin = 1.0f + 2.0f * expected.NextFloat();
        const MiniEmitter::Particle& p = e.GetParticle(i);
        EXPECT_EQ(p.x, x) << i;
        EXPECT_EQ(p.y, 100.0f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(p.fSpin, spin);
        EXPECT_EQ(sprites->GetEnableArray()[i], 1);
        EXPECT_EQ(sprites->GetPositionArrayConst()[i].x, x);
    }
    EXPECT_EQ(sprites->GetEnableArray()[3], 0);
    EXPECT_EQ(sprites->GetSpriteCount(), 256u);
}

TEST_F(MiniEmitters, WithoutASpawnHeightParticlesStartOnTheWaterLineOfTheirDepth)
{
    MiniEmitter& e = Emitter([](MiniEmitter& m) {
        m.m_fZMin = m.m_fZMax = 34.0f;
        m.m_fSize = 2.0f;
    });
    e.Emit();
    // Water line 45 + 4; minus the size; seen from the eye at y 0, distance 340.
    EXPECT_FLOAT_EQ(e.GetParticle(0).y, 49.0f - 2.0f - 4.9f);
}

TEST_F(MiniEmitters, ParticlesWrapAtTheViewEdgesForTheirDepthOnlyWhenMovingSideways)
{
    MiniEmitter& e = Emitter([](MiniEmitter& m) {
        m.m_fSpawnY = 100.0f;
        m.m_fInterval = 1000.0f;
    });
    // At depth 34 the edges are -100 + 34 x 100 / 340 = -90 and 740 - 34 x 740 / 340 = 666.
    struct Case {
        float x, vx, after;
    };
    const std::vector<Case> cases = {
        {-89.0f, -20.0f, 666.0f},  // moving left past the left edge
        {665.0f, 20.0f, -90.0f},   // moving right past the right edge
        {-95.0f, 0.0f, -95.0f},    // outside, but not moving sideways
        {-89.5f, -1.0f, -89.6f},   // moving left, still inside
        {700.0f, -20.0f, 698.0f},  // outside on the right, moving back in
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        e.Emit();
        MiniEmitter::Particle& p = e.GetParticle(uint32_t(i));
        p.x = cases[i].x;
        p.vx = cases[i].vx;
        p.z = 34.0f;
    }
    e.Update(100);
    ASSERT_EQ(e.GetCount(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_FLOAT_EQ(e.GetParticle(uint32_t(i)).x, cases[i].after) << i;
}

TEST_F(MiniEmitters, AFallingParticleDiesAtTheLiquidLineOfItsDepth)
{
    // Water line at depth 34: 49 + 34 x (0 - 49) / 340 = 44.1; in lava 100 lower, -45.9.
    struct Case {
        const char* theme;
        float y;  // before a fall of 1 unit
        bool alive;
    };
    for (const Case& c : {Case{"Sport", 45.2f, true}, Case{"Sport", 45.0f, false}, Case{"Hell", 44.0f, true},
                          Case{"Hell", -44.8f, true}, Case{"Hell", -45.0f, false}}) {
        Theme(c.theme);
        MiniEmitter& e = Emitter([](MiniEmitter& m) {
            m.m_fSpawnY = 100.0f;
            m.m_fSpeed = -10.0f;  // straight down
            m.m_fInterval = 1000.0f;
            m.m_fZMin = m.m_fZMax = 34.0f;
        });
        e.Update(0);
        e.Emit();
        e.GetParticle(0).y = c.y;
        e.Update(100);
        EXPECT_EQ(e.GetCount(), c.alive ? 1u : 0u) << c.theme << " " << c.y;
        Man().Shutdown();
        m_man = nullptr;
    }
}

TEST_F(MiniEmitters, ColourRatesOfZeroKeepTheStartColour)
{
    for (const float rate : {0.0f, 0.1f}) {
        MiniEmitter& e = Emitter([rate](MiniEmitter& m) {
            m.m_fSpawnY = 100.0f;
            m.m_fSpeed = 5.0f;
            m.m_fInterval = 1000.0f;
            m.m_uColourStart = {10, 20, 30, 40};
            m.m_uColourEnd = {200, 210, 220, 230};
            m.m_fColourRate = rate;
        });
        e.Emit();
        e.Update(100);
        const XMath::XColor4ub c = e.GetSpriteSet()->GetColorArray()[0];
        if (rate == 0.0f) {
            for (uint32_t t = 200; t <= 3000; t += 100) e.Update(t);
            const XMath::XColor4ub later = e.GetSpriteSet()->GetColorArray()[0];
            EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a, later.r, later.g, later.b, later.a}),
                      (std::vector<int>{10, 20, 30, 40, 10, 20, 30, 40}));
        } else {
            // Half a unit of travel: a blend of 0.05, truncated (10 x 0.95 + 200 x 0.05 = 19.5).
            EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{19, 29, 39, 40}));
        }
        Man().Shutdown();
        m_man = nullptr;
    }
}

TEST_F(MiniEmitters, APositiveAlphaRateEndsParticlesAfterTheirTravelOfOneOverTheRate)
{
    MiniEmitter& e = Emitter([](MiniEmitter& m) {
        m.m_fSpawnY = 100.0f;
        m.m_fSpeed = 10.0f;  // 10 units a second
        m.m_fInterval = 1000.0f;
        m.m_fAlphaRate = 0.1f;
        m.m_uColourEnd = {255, 255, 255, 0};
    });
    e.Emit();
    for (uint32_t t = 100; t <= 900; t += 100) e.Update(t);
    ASSERT_EQ(e.GetCount(), 1u) << "9 of the 10 units";
    EXPECT_NEAR(e.GetParticle(0).y, 109.0f, 1e-3f);
    // Alpha 255 x (1 - 0.9), truncated.
    EXPECT_EQ(e.GetSpriteSet()->GetColorArray()[0].a, 25);
    e.Update(1000);
    e.Update(1100);
    EXPECT_EQ(e.GetCount(), 0u);
    EXPECT_EQ(e.GetSpriteSet()->GetEnableArray()[0], 0);
}

TEST_F(MiniEmitters, RotationTurnsBackwardsWithinOneTurnAndSizeGrows)
{
    MiniEmitter& e = Emitter([](MiniEmitter& m) {
        m.m_fSpawnY = 100.0f;
        m.m_fInterval = 1000.0f;
        m.m_fSpinMin = m.m_fSpinMax = 1.0f;
        m.m_fGrowth = 3.0f;
    });
    e.Emit();
    e.Update(500);
    EXPECT_FLOAT_EQ(e.GetParticle(0).fRotation, 6.2831855f - 0.5f);
    EXPECT_FLOAT_EQ(e.GetParticle(0).fSize, 3.5f);
    EXPECT_FLOAT_EQ(e.GetSpriteSet()->GetSizeArray()[0].x, 3.5f);
    EXPECT_FLOAT_EQ(e.GetSpriteSet()->GetRotationArray()[0], 6.2831855f - 0.5f);
}

// Spins far too fast for a turn at a time: the rotation still comes back within one turn
// (worked in single precision: 5e9 and 15,000,000 less whole turns), and an endless one (drawn
// between zero and infinity) starts again at zero.
TEST_F(MiniEmitters, ATooFastSpinFromTheThemeStillEndsWithinOneTurn)
{
    const struct {
        float min, max, rotation;
    } kCases[] = {{1e10f, 1e10f, 4.3038034f}, {3e7f, 3e7f, 4.6481338f}, {0.0f, INFINITY, 0.0f}};
    for (const auto& c : kCases) {
        MiniEmitter& e = Emitter([&c](MiniEmitter& m) {
            m.m_fSpawnY = 100.0f;
            m.m_fInterval = 1000.0f;
            m.m_fSpinMin = c.min;
            m.m_fSpinMax = c.max;
        });
        e.Emit();
        e.Update(500);
        EXPECT_FLOAT_EQ(e.GetParticle(0).fRotation, c.rotation) << c.max;
    }
}

TEST_F(MiniEmitters, AnIntervalOfZeroOrLessEmitsNothing)
{
    for (const float interval : {0.0f, -0.5f}) {
        MiniEmitter& e = Emitter([interval](MiniEmitter& m) { m.m_fInterval = interval; });
        e.Update(1000);
        EXPECT_EQ(e.GetCount(), 0u) << interval;
        Man().Shutdown();
        m_man = nullptr;
    }
}

TEST_F(MiniEmitters, AFullBufferSkipsEmissionsButUsesTheTime)
{
    MiniEmitter& e = Emitter([](MiniEmitter& m) {
        m.m_fSpawnY = 100.0f;
        m.m_fInterval = 0.001f;
    });
    e.Update(300);  // 299 or 300 intervals
    EXPECT_EQ(e.GetCount(), 256u);
    EXPECT_LT(e.m_fEmitTime, 0.001f);
    // An interval from the theme far too short to take from 0.3 s one at a time still ends.
    MiniEmitter& tiny = Emitter([](MiniEmitter& m) {
        m.m_fSpawnY = 100.0f;
        m.m_fInterval = 1e-30f;
    });
    tiny.Update(300);
    EXPECT_EQ(tiny.GetCount(), 256u);
    EXPECT_GT(tiny.m_fEmitTime, 0.0f);
    EXPECT_LE(tiny.m_fEmitTime, 1e-30f);
}

TEST_F(MiniEmitters, WithoutItsSpriteSetAnEmitterStaysInert)
{
    MiniEmitter* e = Man().CreateEmitter(kSceneBackgroundSnow);
    ASSERT_TRUE(e);
    e->m_strSpriteSet = XString("Test_Missing");
    e->m_fEmitTime = 5.0f;
    e->Init();
    EXPECT_TRUE(e->IsInert());
    EXPECT_EQ(e->GetSpriteSet(), nullptr);
    e->Update(1000);
    Man().FrameUpdate(2000);
    EXPECT_EQ(e->GetCount(), 0u);
}

TEST_F(MiniEmitters, GroupsFollowTheSceneIndexAndHoldEightEach)
{
    struct Case {
        uint32_t scene, group;
    };
    for (const Case& c : {Case{kSceneForegroundParticles, 0}, Case{kSceneBackgroundParticles, 1},
                          Case{kSceneBackgroundSnow, 2}, Case{0x102, 1}, Case{5, 0}, Case{14, 0}})
        EXPECT_EQ(MiniEmitterMan::GetGroup(c.scene), c.group) << c.scene;
    for (uint32_t i = 0; i < 8; ++i) {
        MiniEmitter* e = Man().CreateEmitter(kSceneBackgroundSnow);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->m_uScene, uint32_t(kSceneBackgroundSnow));
        EXPECT_EQ(Man().GetEmitter(2, i), e);
    }
    EXPECT_EQ(Man().CreateEmitter(kSceneBackgroundSnow), nullptr) << "a ninth in the group";
    EXPECT_EQ(Man().GetCount(2), 8u);
    EXPECT_TRUE(Man().CreateEmitter(kSceneForegroundParticles)) << "another group has room";
    EXPECT_EQ(Man().GetCount(0), 1u);
}

TEST_F(MiniEmitters, TheManagerPlantsANodePerGroupAndMovesEveryEmitter)
{
    Man();
    for (uint32_t g = 0; g < MiniEmitterMan::kGroups; ++g) ASSERT_TRUE(Man().GetDrawNode(g)) << g;
    EXPECT_EQ(Man().GetDrawNode(0)->GetUserId(), 11u);
    EXPECT_EQ(Man().GetDrawNode(1)->GetUserId(), 2u);
    EXPECT_EQ(Man().GetDrawNode(2)->GetUserId(), 3u);
    MiniEmitter* e[3];
    for (uint32_t g = 0; g < 3; ++g) {
        e[g] = Man().CreateEmitter(g == 0 ? kSceneForegroundParticles : g == 1 ? kSceneBackgroundParticles
                                                                                : kSceneBackgroundSnow);
        e[g]->m_strSpriteSet = XString(g == 1 ? "Test_Leaf" : "Test_Snow");
        e[g]->m_fSpawnY = 100.0f;
        e[g]->Init();
    }
    Man().FrameUpdate(250);
    for (uint32_t g = 0; g < 3; ++g) EXPECT_EQ(e[g]->GetCount(), 2u) << g;
    Man().Shutdown();
    EXPECT_EQ(Man().GetCount(1), 0u);
    EXPECT_EQ(Man().GetDrawNode(1), nullptr);
}

}  // namespace
