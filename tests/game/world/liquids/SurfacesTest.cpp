// The water and lava surfaces: the value noise, the swell's wind floor, the frame clock, the
// strips at level 45, the lava's bands and scroll, and the lava held back on a hi-fi device
// while a random landscape is made.
#include <cstring>
#include <limits>
#include <utility>

#include "game/framework/DeviceInfo.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/PCWater.h"
#include "game/world/liquids/SmoothNoise.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "tests/game/world/liquids/LiquidsTest.h"

namespace {

using Surfaces = LiquidsTest;

// The index counts strip vertices, not columns. The array is looked up at each call, so a test
// sees the positions of the latest frame.
const XMath::XCoord3f& Position(XTriangleStripSet* strip, uint32_t i)
{
    return static_cast<XCoord3fSet*>(strip->GetCoordSet())->GetElements()[i];
}
const XMath::XCoord2f& TexCoord(XTriangleStripSet* strip, uint32_t i)
{
    return static_cast<XTexCoord2fSet*>(strip->GetTexCoordSet())->GetElements()[i];
}

TEST(SmoothNoiseTest, PointsAsTheLatticeAndCosineWeightGiveThem)
{
    // Worked out in single precision, step by step, apart from this code.
    const struct {
        // Nine significant digits identify one single-precision value, and EXPECT_EQ leaves no
        // room for rounding: a change in the order of the arithmetic can fail this test.
        float v, expected;
    } rows[] = {{0.0f, -0.281790972f}, {0.25f, -0.273691863f}, {0.5f, -0.254081905f},
                {1.0f, -0.226373076f}, {2.75f, -0.176685393f}, {13.3f, -0.382748514f}};
    for (const auto& row : rows) EXPECT_EQ(SmoothNoise(row.v), row.expected) << row.v;
    EXPECT_EQ(NoiseLattice(2), 0.293632865f);
    EXPECT_EQ(NoiseLattice(13), -0.451326013f);
}

// Into [0, 2 pi]: by whole turns, and for a phase far out (a wind of 0xFAFAFAFA, the
// allocator's fill, drives the phases to such values) by the remainder, without hanging.
TEST(WrapPhaseTest, NearAndFarPhases)
{
    constexpr float kTurn = 6.2831853f;
    // One turn is enough here: 7 becomes about 0.717 and -1 about 5.283.
    const std::pair<float, float> near[] = {{1.0f, 1.0f}, {7.0f, 7.0f - kTurn}, {-1.0f, kTurn - 1.0f}};
    for (const auto& [in, out] : near) EXPECT_EQ(WrapPhase(in), out) << in;
    float fill;
    const uint32_t bits = 0xFAFAFAFAu;
    // Copies the bit pattern instead of converting the number; the result is finite, about
    // -6.5e35.
    std::memcpy(&fill, &bits, 4);
    // Only the range is checked. Near 1e9 neighbouring floats lie 64 apart, about ten turns, so
    // the phase itself has no meaning any more. Taking one turn away from such a value leaves it
    // unchanged, which is why repeated subtraction would not end.
    for (const float far : {3.24976669e30f, -6.49953369e33f, fill, 1e9f}) {
        const float p = WrapPhase(far);
        EXPECT_GE(p, 0.0f) << far;
        EXPECT_LE(p, kTurn) << far;
    }
    // Infinity and NaN have no remainder, so the phase starts again from 0 instead of carrying a
    // NaN into later frames.
    EXPECT_EQ(WrapPhase(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(WrapPhase(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(Surfaces, WithoutWindTheSwellSettlesAtPointFourEitherWay)
{
    // The manager started here makes the water that GetInstance returns.
    Start("Sport");
    BaseWater* water = BaseWater::GetInstance();
    ASSERT_TRUE(water);
    // The floor keeps the wind's sign, and a wind of exactly 0 counts as positive.
    for (const float wind : {0.0f, -0.1f}) {
        SCOPED_TRACE(wind);
        m_tutorial.m_fWind = wind;
        BaseWater::Waves().fSmoothedWind = 0;
        // Each step closes 0.005 of the gap whatever the time passed, so 0 will do. After 3000
        // steps 0.995^3000, about 3e-7, of the gap is left, far below the tolerance.
        for (int i = 0; i < 3000; ++i) water->SimulateWaves(0);
        EXPECT_NEAR(BaseWater::Waves().fSmoothedWind, wind < 0 ? -0.4f : 0.4f, 1e-5f);
    }
    // One step from rest moves 0.005 of the floored wind.
    BaseWater::Waves().fSmoothedWind = 0;
    m_tutorial.m_fWind = 0.2f;
    water->SimulateWaves(0);
    // A wind of 0.2 is raised to 0.4, so the step is 0.005 * 0.4 = 0.002.
    EXPECT_EQ(BaseWater::Waves().fSmoothedWind, 0.005f * 0.4f);
    m_tutorial.m_fWind = 3.0f;
    water->SimulateWaves(0);
    // A wind above the floor is used as it is: 0.995 * 0.002 + 0.005 * 3 = 0.01699.
    EXPECT_EQ(BaseWater::Waves().fSmoothedWind, 0.995f * (0.005f * 0.4f) + 0.005f * 3.0f);
}

TEST_F(Surfaces, AClockGoingBackwardsGivesNoTimeButTheSurfaceIsRewritten)
{
    Start("Sport");
    BaseWater* water = BaseWater::GetInstance();
    water->FrameUpdate(5000);
    // A copy, not a reference: the state is shared by the whole process and the next frame writes
    // to it.
    const BaseWater::WaveState before = BaseWater::Waves();
    XTriangleStripSet* surface = water->GetSurfaceStrip(0);
    QimArray* coords = static_cast<XCoord3fSet*>(surface->GetCoordSet())->GetElements().GetArray();
    const uint16_t writes = coords->GetWriteCounter();
    water->FrameUpdate(4000);
    // The earlier time becomes the new reference, so the next frame is measured from 4000 and not
    // from 5000.
    EXPECT_EQ(water->GetFrameClock(), 4000u);
    EXPECT_EQ(BaseWater::Waves().fPhase1, before.fPhase1) << "dt 0";
    EXPECT_EQ(BaseWater::Waves().fPhase2, before.fPhase2);
    EXPECT_EQ(BaseWater::Waves().fNoiseScroll, before.fNoiseScroll);
    // Kept in seconds, while the frame clock is in milliseconds.
    EXPECT_EQ(BaseWater::Waves().fPreviousTime, 4.0f);
    EXPECT_NE(static_cast<XCoord3fSet*>(surface->GetCoordSet())->GetElements().GetArray()->GetWriteCounter(), writes)
        << "rewritten all the same";
    (void)coords;
}

TEST_F(Surfaces, TheWaterStripsAtLevelFortyFive)
{
    Start("Sport");
    BaseWater* water = BaseWater::GetInstance();
    XTriangleStripSet* body = water->GetBodyStrip();
    // Two bands of 45 / 2 = 22.5 units with six vertices each: four corners, with the first and
    // the last repeated. The repeats form triangles without area, which lets one strip carry both
    // bands.
    ASSERT_EQ(static_cast<XCoord3fSet*>(body->GetCoordSet())->GetElements().GetCount(), 12u);
    ASSERT_EQ(body->GetStripLength().GetCount(), 1u);
    EXPECT_EQ(body->GetStripLength()[0], 11u) << "the repeated last vertex is not drawn";
    const float y[12] = {0, 0, 22.5f, 0, 22.5f, 22.5f, 22.5f, 22.5f, 45, 22.5f, 45, 45};
    const float x[12] = {-100, -100, -100, 740, 740, 740, -100, -100, -100, 740, 740, 740};
    const float v[12] = {0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 0.5f, 1, 0.5f, 1, 1};
    for (uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(Position(body, i).x, x[i]) << i;
        EXPECT_EQ(Position(body, i).y, y[i]) << i;
        EXPECT_EQ(Position(body, i).z, 0.0f) << i;
        EXPECT_EQ(TexCoord(body, i).x, x[i] < 0 ? 0.0f : 1.0f) << i;
        EXPECT_EQ(TexCoord(body, i).y, v[i]) << i;
    }
    XTriangleStripSet* surface = water->GetSurfaceStrip(0);
    // 64 columns of two vertices, with the first and the last vertex repeated: 2 * 64 + 2 = 130.
    // Column k has its lower vertex at 2k + 1 and its upper one at 2k + 2.
    ASSERT_EQ(static_cast<XCoord3fSet*>(surface->GetCoordSet())->GetElements().GetCount(), 130u);
    EXPECT_EQ(surface->GetStripLength()[0], 129u);
    const float* h = water->GetWaveHeights();
    const float* s = water->GetWaveShifts();
    EXPECT_EQ(Position(surface, 0).x, -100.0f);
    EXPECT_EQ(Position(surface, 2).y, 45.0f + 4.0f + h[0]);
    // Eight units of height span the whole texture, with v = 1 at the crest. A band 4 + h high
    // therefore starts at 1 - (4 + h) / 8: for h = 2 that is 0.25.
    EXPECT_EQ(TexCoord(surface, 1).y, 0.5f - h[0] / 8.0f);
    // Column 5: five steps of 13.333333 summed one by one, its shift added.
    float x5 = -100.0f, u5 = 0.0f;
    // The step is 840 / 63, and for u 1 / 63. Adding in a loop repeats the rounding of the running
    // sum, which a single multiplication need not give, and the comparisons below are exact.
    for (int k = 0; k < 5; ++k) {
        x5 += 13.333333f;
        u5 += 0.015873017f;
    }
    EXPECT_EQ(Position(surface, 11).x, x5 + s[5]);
    // The swell shifts the lower edge sideways but leaves it at the level; only the upper edge
    // rises and falls.
    EXPECT_EQ(Position(surface, 11).y, 45.0f);
    EXPECT_EQ(Position(surface, 12).y, 49.0f + h[5]);
    EXPECT_EQ(TexCoord(surface, 11).x, u5);
    EXPECT_EQ(TexCoord(surface, 12).y, 1.0f);
    EXPECT_EQ(Position(surface, 129).x, Position(surface, 128).x);
    EXPECT_EQ(Position(surface, 129).y, Position(surface, 128).y);
}

TEST_F(Surfaces, LavaBandsScrollAndTheLastUOfEachBand)
{
    Start("Hell");
    BaseLava* lava = BaseLava::GetInstance();
    ASSERT_TRUE(lava);
    EXPECT_EQ(lava->GetScroll(), 0.0f);
    XTriangleStripSet* body = lava->GetBodyStrip();
    // Eight bands of 32 columns: 8 * (2 * 32 + 2) = 528. The surface has 256 columns, 2 * 256 + 2
    // = 514.
    ASSERT_EQ(static_cast<XCoord3fSet*>(body->GetCoordSet())->GetElements().GetCount(), 528u);
    EXPECT_EQ(body->GetStripLength()[0], 527u);
    EXPECT_EQ(static_cast<XCoord3fSet*>(lava->GetSurfaceStrip()->GetCoordSet())->GetElements().GetCount(), 514u);
    for (uint32_t j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        // A band is 45 / 8 = 5.625 high and starts at vertex 66j; vertex 66j + 2 is the first one
        // on its upper edge.
        EXPECT_EQ(Position(body, 66 * j).y, 5.625f * float(j));
        EXPECT_EQ(Position(body, 66 * j + 2).y, 5.625f * float(j + 1));
        EXPECT_EQ(TexCoord(body, 66 * j + 2).y, 0.125f * float(j + 1));
    }
    EXPECT_EQ(Position(body, 527).y, 45.0f) << "the top band ends at the level";

    // Ten seconds after a first frame at 0: -0.2, brought back into [0, 1].
    lava->FrameUpdate(0);
    lava->FrameUpdate(10000);
    // The scroll runs backwards at 0.02 a second: ten seconds give -0.2, and adding 1 gives 0.8.
    EXPECT_EQ(lava->GetScroll(), 0.800000012f);
    for (uint32_t j = 0; j < 8; ++j) {
        EXPECT_EQ(TexCoord(body, 66 * j).x, 0.800000012f) << j;
        // 31 steps of 0.06451613 summed come to 1.99999905.
        EXPECT_EQ(TexCoord(body, 66 * j + 65).x, 2.79999900f) << j;
    }
    // Each frame after the first moves the scroll by about -0.158, so it passes 0 several times,
    // at a different point each time.
    for (uint32_t clock = 10000; clock < 400000; clock += 7919) {
        lava->FrameUpdate(clock);
        ASSERT_GE(lava->GetScroll(), 0.0f);
        ASSERT_LE(lava->GetScroll(), 1.0f);
    }
}

// Draws are counted through a draw node made by hand: the bundles hold no "CustomDraw" here,
// so the lava has no node of its own.
TEST_F(Surfaces, WithoutTheCustomDrawResourceThereIsNoNode)
{
    Start("Hell");
    EXPECT_EQ(BaseLava::GetInstance()->GetDrawNode(), nullptr);
    // The lava's manager leaves the task tree and is released before a second one is started in
    // another theme.
    Man().ClearRoot();
    m_water = nullptr;
    Start("Sport");
    EXPECT_EQ(BaseWater::GetInstance()->GetDrawNode(), nullptr);
}

TEST_F(Surfaces, OnAHiFiDeviceLavaWaitsForTheGenerator)
{
    Start("Hell");
    QimPtr<RandomLandscape> generator(static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape))));
    // IsHeldBack takes no arguments, so the generator whose state is set below must be the one the
    // global points to.
    ASSERT_EQ(g_pRandomLandscape, generator.get());
    const uint32_t oldType = GetDeviceType();
    // Device type 5 holds the lava back while the generator works, but not when it is idle; type 2
    // draws in both states tried. The sea with refraction differs: its test expects nothing drawn
    // in the idle state either.
    struct {
        uint32_t device;
        uint32_t state;
        bool drawn;
    } const rows[] = {{5, RandomLandscape::kGeneratingMask, false}, {5, RandomLandscape::kPlaceObjects, false},
                      {5, RandomLandscape::kFinished, true},       {5, RandomLandscape::kIdle, true},
                      {2, RandomLandscape::kGeneratingMask, true}, {2, RandomLandscape::kFinished, true}};
    for (const auto& row : rows) {
        SetDeviceType(row.device);
        generator->m_State = row.state;
        EXPECT_EQ(!PCLava::IsHeldBack(), row.drawn) << row.device << " " << row.state;
    }
    // The device type belongs to the whole process and would otherwise carry over into later
    // tests. The loop uses only EXPECT, so a failed row still gets here.
    SetDeviceType(oldType);
}

}  // namespace
