// The sea with refraction and light rays, without drawing: the wave grid's sizes and vertices,
// the rays' movement and shape, and the second surface band.
#include <cmath>

#include "game/world/generator/RandomLandscape.h"
#include "game/world/liquids/ScreenWaveGrid.h"
#include "game/world/liquids/iPhone3GSWater.h"
#include "src/scene/geometry/XVertexDataSet.h"
#include "tests/game/world/liquids/LiquidsTest.h"

namespace {

// Makes the sea directly by class id instead of through the water manager, so Start is not used
// and m_water stays null.
class StencilWater : public LiquidsTest {
protected:
    void SetUp() override
    {
        LiquidsTest::SetUp();
        // The theme is in place before the sea is made and initialised.
        m_store->GetGameData()->SetThemeName(XString("Arctic"));
        m_sea = static_cast<iPhone3GSWater*>(CreateTaskObject(CLSID_iPhone3GSWater));
        ASSERT_TRUE(m_sea);
        m_sea->Init();
    }
    void TearDown() override
    {
        // Ends what Init began while the store and the task service of the base fixture still
        // exist.
        m_sea->Shutdown();
        m_sea = nullptr;
        LiquidsTest::TearDown();
    }
    QimPtr<iPhone3GSWater> m_sea;
};

// The cast is unchecked, so the set must hold XCoord3f positions. The tests fetch the pointer
// after the last update of the geometry.
const XMath::XCoord3f* Positions(XGeoSet* set) { return static_cast<XCoord3fSet*>(set->GetCoordSet())->GetElements().GetData(); }

TEST(ScreenWaveGridTest, CellsOfSixtyFourPixelsRoundedUpAndBuffersForAnySize)
{
    // Columns and rows are the size over 64, rounded up: 480 / 64 = 7.5 gives 8. Each row takes
    // two vertices per column edge and two repeated ones that join it to its neighbours: 5 * (2 *
    // 9 + 2) = 100.
    const struct {
        uint32_t w, h, columns, rows, vertices;
    } rows[] = {{480, 320, 8, 5, 100}, {2048, 1536, 32, 24, 1632}, {7680, 4320, 120, 68, 16592}, {1, 1, 1, 1, 6}};
    for (const auto& row : rows) {
        ScreenWaveGrid grid(row.w, row.h);
        EXPECT_EQ(grid.GetColumns(), row.columns);
        EXPECT_EQ(grid.GetRows(), row.rows);
        EXPECT_EQ(grid.GetVertexCount(), row.vertices);
        grid.Build(1000);
        // The strip ends on the right edge at the top of the last row.
        const XMath::XCoord3f& last = grid.GetPositions()[row.vertices - 1];
        // The last column is cut to the screen's width and does not sway, hence exactly 1. The
        // last row is not cut: for 4320 pixels it ends at 68 * 64 = 4352, slightly above 1.
        EXPECT_EQ(last.x, 1.0f);
        EXPECT_FLOAT_EQ(last.y, float(64 * row.rows) / (float(row.h) / 2) - 1);
    }
}

TEST(ScreenWaveGridTest, TheFirstRowOfA480By320Screen)
{
    ScreenWaveGrid grid(480, 320);
    grid.Build(0);
    // Worked out apart from this code: column wave 2 sin(1.6 k), row wave 2 sin(3 j + 3).
    const ScreenWaveGrid::Vertex* v = grid.GetVertices();
    const struct {
        uint32_t i;
        float u, v, x, y;
    } rows[] = {{0, 0, 0, -0.28224f, 0},        {1, 0, 0, -0.28224f, 0},         {2, 0, 0.2f, 0.558831f, 64},
                {3, 0.133333f, 0, 61.718613f, 0}, {4, 0.133333f, 0.2f, 62.559684f, 64}, {17, 1, 0, 480, 0},
                {18, 1, 0.2f, 480, 64},         {19, 1, 0.2f, 480, 64},          {20, 0, 0.2f, 0.558831f, 64},            {22, 0, 0.4f, -0.824237f, 128}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.i);
        EXPECT_NEAR(v[row.i].u, row.u, 1e-5f);
        EXPECT_NEAR(v[row.i].v, row.v, 1e-5f);
        EXPECT_NEAR(v[row.i].x, row.x, 5e-3f);  // the engine's table sine
        // Exact, because the waves move vertices sideways only.
        EXPECT_EQ(v[row.i].y, row.y);
        EXPECT_EQ(v[row.i].z, 0.0f);
    }
    // Pixels become clip coordinates by dividing by half the size and taking 1 away: -0.28224 /
    // 240 - 1 = -1.001176, and for the height 64 / 160 - 1 = -0.6.
    EXPECT_NEAR(grid.GetPositions()[0].x, -1.001176f, 1e-5f);
    EXPECT_NEAR(grid.GetPositions()[2].y, -0.6f, 1e-6f);
    EXPECT_NEAR(grid.GetTexCoords()[4].x, 0.133333f, 1e-5f);
    EXPECT_NEAR(grid.GetTexCoords()[4].y, 0.2f, 1e-6f);
}

TEST(ScreenWaveGridTest, TheWavesMoveWithTheClockAndNotBackwards)
{
    ScreenWaveGrid grid(480, 320);
    grid.Build(100);  // 2.3 steps
    EXPECT_FLOAT_EQ(grid.GetColumnWave().fPhase, 0.009f * 2.3f);
    EXPECT_FLOAT_EQ(grid.GetRowWave().fPhase, 0.1f + 0.007f * 2.3f);
    // The row wave starts from a phase of 0.1, the column wave from 0.
    grid.Build(50);
    EXPECT_FLOAT_EQ(grid.GetColumnWave().fPhase, 0.009f * 2.3f);
    // At 23 steps a second this is 9200 steps, or 64.4 radians for the row wave, about ten turns.
    grid.Build(50 + 400000);  // far enough to wrap the row wave
    EXPECT_GE(grid.GetRowWave().fPhase, 0.0f);
    EXPECT_LE(grid.GetRowWave().fPhase, 6.2831853f);
}

TEST_F(StencilWater, RaysStartInTheirRangesAndNeverStayOutside)
{
    for (uint32_t i = 0; i < iPhone3GSWater::kRayCount; ++i) {
        const iPhone3GSWater::Ray& ray = m_sea->GetRay(i);
        EXPECT_GE(ray.fWidth, 10.0f);
        EXPECT_LT(ray.fWidth, 20.0f);
        // Wider rays sway more slowly: a width of 10 goes with a phase speed of 0.2, a width near
        // 20 with almost 0.1.
        EXPECT_NEAR(ray.fWidth * ray.fPhaseSpeed, 2.0f, 1e-5f);
        EXPECT_GE(ray.x, 0.0f);
        EXPECT_LT(ray.x, 840.0f);
        EXPECT_LE(std::fabs(ray.fSpeed), 2.0f);
    }
    // The fastest speed in both directions, so that rays reach both limits within the 200 frames.
    for (uint32_t i = 0; i < iPhone3GSWater::kRayCount; ++i) m_sea->GetRay(i).fSpeed = i % 2 ? 2.0f : -2.0f;
    int wrapped = 0;
    for (int frame = 0; frame < 200; ++frame) {
        float before[iPhone3GSWater::kRayCount], speed[iPhone3GSWater::kRayCount];
        for (uint32_t i = 0; i < iPhone3GSWater::kRayCount; ++i) {
            before[i] = m_sea->GetRay(i).x;
            speed[i] = m_sea->GetRay(i).fSpeed;
        }
        m_sea->UpdateRays(5.0f);
        for (uint32_t i = 0; i < iPhone3GSWater::kRayCount; ++i) {
            const iPhone3GSWater::Ray& ray = m_sea->GetRay(i);
            ASSERT_GE(ray.x, -50.0f);
            ASSERT_LE(ray.x, 860.0f);
            // A changed speed makes the position predicted from the old one meaningless, so only
            // the range check above applies to this ray.
            if (ray.fSpeed != speed[i]) continue;  // it turned
            const float moved = before[i] + speed[i] * 5.0f;
            // A ray that passes a limit is put exactly on the opposite one and the overshoot is
            // dropped: 855 + 2 * 5 = 865 becomes -50, not -45.
            if (moved > 860.0f) {
                EXPECT_EQ(ray.x, -50.0f);
                ++wrapped;
            } else if (moved < -50.0f) {
                EXPECT_EQ(ray.x, 860.0f);
                ++wrapped;
            }
        }
    }
    // Without a single wrap the two branches above would have checked nothing.
    EXPECT_GT(wrapped, 0);
}

TEST_F(StencilWater, ANarrowRayReachesTheFullLevelDown)
{
    // Both results fit 0.8 of the level plus 0.2 of it times 3 / width: 36 + 9 = 45 at width 3,
    // and 36 + 9 * 0.1 = 36.9 at width 30.
    EXPECT_FLOAT_EQ(iPhone3GSWater::RayDepth(45.0f, 3.0f), 45.0f);
    EXPECT_FLOAT_EQ(iPhone3GSWater::RayDepth(45.0f, 30.0f), 36.0f + 0.9f);
    // Width 10 at a phase whose sine is 0: w = 3, half width 1.5, depth 45, foot x + 13.5.
    iPhone3GSWater::Ray& ray = m_sea->GetRay(0);
    ray = {100.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f};
    // No time passes, so the ray keeps the values just set and only its geometry is rewritten.
    m_sea->UpdateRays(0.0f);
    const XMath::XCoord3f* p = Positions(m_sea->GetRayGeometry(0));
    // Two triangles for the shaft, from the level down to the foot, then two for the glow that
    // rises 6.9 above the level.
    const float expected[12][2] = {{98.5f, 45}, {112, 0},     {115, 0},     {115, 0},     {101.5f, 45}, {98.5f, 45},
                                   {98.5f, 45}, {98.5f, 51.9f}, {101.5f, 51.9f}, {101.5f, 51.9f}, {101.5f, 45}, {98.5f, 45}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(p[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(p[i].y, expected[i][1]) << i;
    }
    const auto* uv = static_cast<XTexCoord2fSet*>(m_sea->GetRayGeometry(0)->GetTexCoordSet())->GetElements().GetData();
    // On the shaft v runs from 1 at the surface to 0 at the foot; the glow starts at 0.8 on the
    // same surface line.
    EXPECT_EQ(uv[0].y, 1.0f);
    EXPECT_EQ(uv[1].y, 0.0f);
    EXPECT_FLOAT_EQ(uv[6].y, 0.8f);
    EXPECT_FLOAT_EQ(uv[10].y, 0.8f);
    EXPECT_EQ(uv[10].x, 1.0f);
    const auto* shade = static_cast<XColor4ubSet*>(m_sea->GetRayGeometry(0)->GetColorSet())->GetElements().GetData();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(shade[i].a, 85);
    EXPECT_EQ(m_sea->GetRayGeometry(0)->GetPrimitiveCount(), 4u);
}

TEST_F(StencilWater, TheSecondBandFollowsTheSwellTwoColumnsOn)
{
    m_tutorial.m_fWind = 2.0f;
    // Twelve frames under a wind of 2, so the swell has a shape that can be compared.
    for (uint32_t clock = 33; clock < 400; clock += 33) m_sea->FrameUpdate(clock);
    const XMath::XCoord3f* first = Positions(m_sea->GetSurfaceStrip(0));
    const XMath::XCoord3f* second = Positions(m_sea->GetSurfaceStrip(1));
    // The upper vertex of column k: 2 for column 0, else 2k + 2.
    const auto top = [](uint32_t k) { return k == 0 ? 2u : 2 * k + 2; };
    // The modulo makes the last two columns of the second band take their heights from columns 0
    // and 1 of the first.
    for (uint32_t k = 0; k < BaseWater::kColumns; ++k)
        EXPECT_EQ(second[top(k)].y, first[top((k + 2) % BaseWater::kColumns)].y) << k;
    // The sideways shift too, on the columns that move sideways in both.
    for (uint32_t k = 1; k + 2 < BaseWater::kColumns; ++k)
        EXPECT_NEAR(second[2 * k + 1].x - first[2 * k + 1].x, m_sea->GetWaveShifts()[k + 2] - m_sea->GetWaveShifts()[k],
                    1e-4f)
            << k;
    // On a flat surface the equalities above would hold for any offset, so two heights must really
    // differ.
    EXPECT_NE(second[top(5)].y, first[top(5)].y);
}

}  // namespace
