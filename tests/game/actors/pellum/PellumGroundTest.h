// The fixture of the creatures' ground movement: a 384 x 256 pixel landscape at a tenth of a
// unit per pixel (column c spans x 0.1c to 0.1c + 0.1, row r spans y 0.1 (255 - r) upwards)
// with a floor whose top pixel row spans y 4.9 to 5.0, so that a creature stands at
// 4.9 + 1.001 x 0.1 = 5.0001; blocks painted by the test; and a creature manager of its own.
#pragma once
#include <cmath>
#include <optional>

#include "game/actors/pellum/PellumMan.h"
#include "game/framework/AppLink.h"
#include "tests/game/actors/ActorTest.h"
#include "tests/game/actors/TestPellums.h"

class PellumGroundTest : public ActorTest {
protected:
    static constexpr float kFloor = 5.0001f;

    void SetUp() override
    {
        ActorTest::SetUp();
        m_landMan.reset();
        m_land.SetUnitsPerPixel(0.1f);
        ASSERT_TRUE(m_land.NewLandscape(384, 256, false));
        Block(0, 38.4f, 0, 5.0f);
        // The whole landscape on the screen: jumps are taken only there.
        AppLink::s_fCx = 19.2f, AppLink::s_fCy = 12.8f, AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 100.0f;
    }
    void TearDown() override
    {
        AppLink::s_fCx = AppLink::s_fCy = 0.0f, AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 1.0f;
        if (m_pellums) RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        ActorTest::TearDown();
    }
    // Solid from x0 to x1 and from y0 to y1 (whole tenths).
    void Block(float x0, float x1, float y0, float y1)
    {
        const int32_t c0 = int32_t(std::lround(x0 * 10)), c1 = int32_t(std::lround(x1 * 10));
        const int32_t top = 256 - int32_t(std::lround(y1 * 10)), bottom = 255 - int32_t(std::lround(y0 * 10));
        Paint(c0, top, c1 - c0, bottom - top + 1, 255);
    }
    // Back to the bare floor, without creatures, for the next case of a table.
    void Clear()
    {
        if (m_pellums) RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        m_landMan.reset();
        Paint(0, 0, 384, 256, 0);
        Block(0, 38.4f, 0, 5.0f);
    }
    // The painted landscape in play, with the creature manager.
    void Ready()
    {
        m_land.FlushCellChanges();
        m_landMan = std::make_unique<LandscapeMan>(&m_land);
        m_pellums.emplace();
        m_pellums->Init();
    }
    // A creature of the team standing idle at x on the floor (facing right: 1).
    Pellum& Stand(float x, int32_t facing = 1, int32_t team = 0)
    {
        Pellum& p = AddTestPellum(*m_pellums, team);
        p.m_Rec.m_nFacing.v = facing;
        p.SetPositionXY(true, x, kFloor);
        p.SetResting(true);
        return p;
    }
    void MakeCurrent(Pellum& p) { m_pellums->SelectPellum(m_pellums->GetPellumIndex(&p)); }
    // n ticks of the creature from the game time on, with the held pad buttons.
    void Tick(Pellum& p, uint32_t n, uint32_t held = 0)
    {
        for (uint32_t i = 0; i < n; ++i) {
            p.m_Rec.m_Pad.v.uHeld = held;
            m_uNow += 20;
            p.Update(m_uNow);
        }
    }

    std::optional<PellumMan> m_pellums;
    uint32_t m_uNow = 1000;
};
