// The changes over a particle's life (two-stage size, fade in, fade in and out, two-stage and
// static colour) at chosen energies, births on the disc, cylinder and sphere shapes against the
// draws of the reference generator, and births in world space.
#include <functional>
#include <vector>

#include "src/core/math/XMath.h"
#include "tests/scene/particles/EmitterTest.h"
#include "tests/scene/particles/ReferenceEmitterRandom.h"

class EmitterChangesTest : public EmitterTest {
protected:
    // One particle with a life of one second, born at 125 ms and looked at after k more
    // steps of 125 ms, at energy 1 - k / 8.
    static QimPtr<XBasicEmitter> One()
    {
        QimPtr<XBasicEmitter> d = New<XBasicEmitter>();
        d->SetMaxParticles(1);
        d->SetRate(8.0f);
        d->SetInitialEnergy(1.0f);
        d->SetInitialSize(2.0f);
        return d;
    }
    static void StepTo(XBasicEmitter* d, int k)
    {
        for (int n = 0; n <= k + 1; ++n) Step(d, static_cast<uint32_t>(125 * n));
    }
};

TEST_F(EmitterChangesTest, ChangesOverLife)
{
    struct Point {
        int k;
        float size, alpha, r, g, b, a;
    };
    struct Case {
        const char* name;
        std::function<void(XBasicEmitter*)> edit;
        std::vector<Point> points;
    };
    XMath::XColor4f red = {1, 0, 0, 0.5f}, green = {0, 1, 0, 1}, blue = {0, 0, 1, 1};
    const Case cases[] = {
        // size = b + (T - 1) b t1 + (F x size0 x b - T b) t2 with b = size0 = 2, T = 2, F = 0.5:
        // 2 + 2 t1 - 2 t2, ending at F x size0 x b = 2 (not F x b = 1).
        {"two-stage size",
         [](XBasicEmitter* d) {
             d->SetSizeChange(kSizeChangeTwoStage);
             d->SetTargetSizeFactor(2.0f);
             d->SetFinalSizeFactor(0.5f);
             d->SetFirstSizeChangeStart(1.0f);
             d->SetFirstSizeChangeEnd(0.75f);
             d->SetSecondSizeChangeStart(0.5f);
             d->SetSecondSizeChangeEnd(0.25f);
         },
         {{1, 3.0f, 0, 0, 0, 0, 0}, {2, 4.0f, 0, 0, 0, 0, 0}, {5, 3.0f, 0, 0, 0, 0, 0}, {7, 2.0f, 0, 0, 0, 0, 0}}},
        // alpha = min((1 - e) / 0.5, 1)
        {"fade in",
         [](XBasicEmitter* d) {
             d->SetFadeMode(kFadeModeFadeIn);
             d->SetFinalAlpha(1.0f);
             d->SetFadeInEnergy(0.5f);
         },
         {{1, 2, 0.25f, 0, 0, 0, 0}, {3, 2, 0.75f, 0, 0, 0, 0}, {6, 2, 1.0f, 0, 0, 0, 0}}},
        // alpha = min((1 - e) / 0.25, 1) - max(1 - e / 0.25, 0)
        {"fade in and out",
         [](XBasicEmitter* d) {
             d->SetFadeMode(kFadeModeFadeInOut);
             d->SetTargetAlpha(1.0f);
             d->SetFadeInEnergy(0.75f);
             d->SetFadeOutEnergy(0.25f);
         },
         {{1, 2, 0.5f, 0, 0, 0, 0}, {4, 2, 1.0f, 0, 0, 0, 0}, {7, 2, 0.5f, 0, 0, 0, 0}}},
        // rgb = red + (green - red) t1 + (blue - green) t2; the colour's alpha stays as born
        {"two-stage colour",
         [&](XBasicEmitter* d) {
             d->SetColourChange(kColourChangeTwoStage);
             d->SetInitialColour(&red);
             d->SetTargetColour(&green);
             d->SetFinalColour(&blue);
             d->SetFirstColourChangeStart(1.0f);
             d->SetFirstColourChangeEnd(0.5f);
             d->SetSecondColourChangeStart(0.5f);
             d->SetSecondColourChangeEnd(0.0f);
         },
         {{2, 2, 0, 0.5f, 0.5f, 0, 0.5f}, {6, 2, 0, 0, 0.5f, 0.5f, 0.5f}}},
        {"static colour",
         [&](XBasicEmitter* d) {
             d->SetColourChange(kColourChangeStatic);
             d->SetInitialColour(&green);
             d->SetFinalColour(&blue);
         },
         {{5, 2, 0, 0, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        for (const Point& p : c.points) {
            SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(p.k));
            QimPtr<XBasicEmitter> d = One();
            c.edit(d);
            StepTo(d, p.k);
            ASSERT_EQ(Live(d), 1);
            XParticleSet* set = d->GetParticleSet();
            EXPECT_EQ(Particle(d, 0).w, p.size);
            EXPECT_EQ(set->GetAlpha()[0], p.alpha);
            if (d->GetColourChange() == kColourChangeNone) {
                EXPECT_EQ(set->GetColor().GetCount(), 0u);
                continue;
            }
            const XMath::XColor4f& colour = set->GetColor()[0];
            EXPECT_EQ(colour.r, p.r);
            EXPECT_EQ(colour.g, p.g);
            EXPECT_EQ(colour.b, p.b);
            EXPECT_EQ(colour.a, p.a);
        }
    }
}

TEST_F(EmitterChangesTest, ShapesPlaceBirthsFromTheirDraws)
{
    for (EmitterShape shape : {kEmitterShapeDisc, kEmitterShapeCylinder, kEmitterShapeSphere}) {
        SCOPED_TRACE(shape);
        QimPtr<XBasicEmitter> d = One();
        d->SetEmitterShape(shape);
        d->SetMaxEmitterRadius(10.0f);
        d->SetMinEmitterRadius(4.0f);
        d->SetCylinderEmitterMinHeight(1.0f);
        d->SetCylinderEmitterMaxHeight(3.0f);
        d->SetInitialSpeed(-2.0f);  // the sphere's direction is then the velocity's opposite: -Y
        d->SetInitialSizeDeviation(0.5f);
        GetEmitterRandom().Seed(99);
        StepTo(d, 0);
        ASSERT_EQ(Live(d), 1);

        ReferenceEmitterRandom r(99);
        auto s = [&] { return static_cast<float>(r.NextU24()) / 8388607.0f - 1.0f; };
        auto u = [&] { return static_cast<float>(r.NextU24()) / 16777215.0f; };
        for (int n = 0; n < 6; ++n) r.Next();  // rate sample, energy, direction (3), speed
        float radius = 4.0f + 6.0f * u();
        float x = 0, y = 0, z = 0;
        if (shape == kEmitterShapeSphere) {
            y = radius;  // velocity (0, -2, 0), negated and normalised
        } else {
            // The engine's table sine and cosine, as the disc uses them.
            float sine, cosine;
            XMath::SinCos(3.1415927f * s(), sine, cosine);
            x = radius * cosine;
            z = radius * sine;
            if (shape == kEmitterShapeCylinder) {
                float t = 2.0f * s();
                y = t >= 0.0f ? 1.0f + t : t - 1.0f;
            }
        }
        float size = 2.0f + 0.5f * s();
        const XMath::XCoord4f& p = Particle(d, 0);
        EXPECT_NEAR(p.x, x, 1e-5);
        EXPECT_NEAR(p.y, y, 1e-5);
        EXPECT_NEAR(p.z, z, 1e-5);
        EXPECT_EQ(p.w, size);
    }
}

TEST_F(EmitterChangesTest, WorldSpaceTurnsVelocitiesAndPlacesBirths)
{
    QimPtr<XBasicEmitter> d = One();
    d->SetEmitterUsesWorldSpace(true);
    d->SetInitialSpeed(2.0f);
    d->SetFinalSpeedFactor(1.0f);
    d->SetGravity(8.0f);
    // A quarter turn about Z: +Y becomes -X; the emitter stands at (5, 6, 7).
    XMath::XMatrix43f xform = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {5, 6, 7}}};
    d->SetEmitterXForm(&xform);
    XMath::XVector3f linear = {0, 0, 4};
    d->SetLinearVelocity(&linear);
    StepTo(d, 0);
    EXPECT_EQ(Particle(d, 0).x, 5.0f);
    EXPECT_EQ(Particle(d, 0).y, 6.0f);
    EXPECT_EQ(Particle(d, 0).z, 7.0f);
    const EmitterVelocity& v = d->GetState()->m_Velocities[0];
    EXPECT_NEAR(v.x, -2.0f, 1e-5);
    EXPECT_NEAR(v.y, 0.0f, 1e-5);
    EXPECT_EQ(v.z, 4.0f);  // the linear velocity, added once at birth
    Step(d, 250);
    // World-space gravity pulls along -Y: 8 x 0.125 once moved.
    EXPECT_NEAR(Particle(d, 0).x, 5.0f - 0.25f, 1e-5);
    EXPECT_EQ(Particle(d, 0).z, 7.5f);
    EXPECT_NEAR(d->GetState()->m_Velocities[0].y, -1.0f, 1e-5);
}

TEST_F(EmitterChangesTest, OwnSpaceGravityFollowsTheGravityMatrix)
{
    QimPtr<XBasicEmitter> d = One();
    d->SetFinalSpeedFactor(1.0f);
    d->SetGravity(8.0f);
    XMath::XMatrix3f turn = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};  // row 1 is +Z
    d->SetGravityMatrix(&turn);
    d->SetRecurringLinearVelocityUpdate(true);
    XMath::XVector3f linear = {8, 0, 0};
    d->SetLinearVelocity(&linear);
    StepTo(d, 1);
    const EmitterVelocity& v = d->GetState()->m_Velocities[0];
    EXPECT_EQ(v.z, -1.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.x, 0.0f);  // the recurring linear velocity moves but is never kept
    EXPECT_EQ(Particle(d, 0).x, 1.0f);
}
