// The fixture of the landscape tests: the game's classes, the standard device class and an
// array-backed landscape, given back before the engine stops.
#pragma once
#include "game/data/setup/GameDataMan.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/world/TestLandscape.h"

class LandscapeTest : public GameTest {
protected:
    void TearDown() override
    {
        m_land.ReleaseLandscape();
        SetDeviceType(5);
        GameTest::TearDown();
    }

    // At 0.5 world units per pixel, so that world positions are exact binary fractions.
    void Make(uint32_t width, uint32_t height)
    {
        m_land.SetUnitsPerPixel(0.5f);
        ASSERT_TRUE(m_land.NewLandscape(width, height, false));
    }
    // Pixels of a rectangle as the device's drawing sets them, the cells under it marked dirty.
    void Paint(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t alpha)
    {
        m_land.Paint(left, top, width, height, alpha);
    }

    TestLandscape m_land;
};
