// The fixture of the device landscape's tests: the landscape manager made by class id, with
// its embedded device landscape, on the standard device class.
#pragma once
#include <vector>

#include "game/framework/DeviceInfo.h"
#include "game/world/LandscapeMan.h"
#include "src/scene/SceneModule.h"
#include "tests/game/GameTestTasks.h"

// The pixels whose alpha is 0.
inline std::vector<std::pair<int32_t, int32_t>> ClearPixels(iPhoneLandscape& land)
{
    std::vector<std::pair<int32_t, int32_t>> clear;
    for (int32_t r = 0; r < land.GetHeightPixels(); ++r)
        for (int32_t c = 0; c < land.GetWidthPixels(); ++c)
            if (land.GetPixelAlpha(c, r) == 0) clear.emplace_back(c, r);
    return clear;
}

class DeviceLandscapeTest : public GameTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
    }
    void SetUp() override
    {
        GameTest::SetUp();
        SetDeviceType(5);
        m_man = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        ASSERT_TRUE(m_man);
    }
    void TearDown() override
    {
        m_man = nullptr;
        SetDeviceType(5);
        GameTest::TearDown();
    }

    iPhoneLandscape& Land() { return m_man->GetDeviceLandscape(); }
    // At 0.5 world units per pixel, so that world positions are exact binary fractions.
    void Make(uint32_t width, uint32_t height)
    {
        Land().SetUnitsPerPixel(0.5f);
        ASSERT_TRUE(Land().NewLandscape(width, height, false));
    }
    // Every pixel the colour, the mask built from it.
    void FillSolid(uint32_t colour)
    {
        Land().FillImage(colour);
        Land().MarkCellsDirty(0, 0, Land().GetWidthPixels(), Land().GetHeightPixels());
        Land().FlushCellChanges();
    }
    QimPtr<LandscapeMan> m_man;
};
