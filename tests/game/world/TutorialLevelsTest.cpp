// The tutorials' built levels on the landscape manager's device landscape, at both pixel scales:
// each loads as the level reader takes it, every fixed drop point of its lesson has ground below
// it above the water, and every teleport target and the home point lie in air.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/world/DeviceLandscapeTest.h"

namespace {

using TutorialLevels = DeviceLandscapeTest;

// The water at the start of a match, in world units.
constexpr float kWaterLevel = 45.0f;

struct Point {
    float x, y;
    bool pixel;  // a picture pixel at scale 1 (column, row) times the scale, else a world point
};

struct Lesson {
    const char* pLevel;
    std::vector<Point> drops, air;
};

// The drops of the lessons and where they teleport the creature to.
const Lesson kLessons[] = {
    {"Tutorial1", {}, {}},
    {"Tutorial2", {{320, 300, false}, {360, 300, false}, {410, 300, false}, {460, 300, false}, {500, 300, false}},
     {{380, 153, false}, {433, 163, false}}},
    {"Tutorial3",
     {{493, 315, true}, {1118, 315, true}, {446, 222, true}, {1151, 222, true}, {561, 375, true}, {1037, 375, true},
      {723, 365, true}, {858, 365, true}, {180, 285, true}, {1165, 222, true}},
     {{342, 140, false}}},
};

std::vector<uint8_t> ReadLevel(const std::string& file)
{
    std::ifstream in(std::filesystem::path(QIM_CONTENT_DIR) / "Levels" / file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TutorialLevels, EachLessonsPointsMeetItsGroundAtBothPixelScales)
{
    // Device type 5 keeps the standard landscape, 9 the high-resolution one with its own picture.
    for (const auto& [device, suffix] : {std::pair{5, ""}, std::pair{9, "HD"}}) {
        SetDeviceType(device);
        iPhoneLandscape::ResetPixelBuffer();
        iPhoneLandscape land;
        // A tutorial is no network match: the device's own scale (the test has no network manager).
        const uint32_t s = iPhoneLandscape::GetPixelScale(true);
        ASSERT_EQ(s, device == 9 ? 2u : 1u);
        for (const Lesson& lesson : kLessons) {
            const std::string file = std::string(lesson.pLevel) + suffix + ".png";
            SCOPED_TRACE(file);
            const std::vector<uint8_t> png = ReadLevel(file);
            land.SetUnitsPerPixel(0.48f / static_cast<float>(s));  // as the landscape manager sets it
            ASSERT_TRUE(land.LoadLevelPicture(png.data(), png.size(), file.c_str()));
            EXPECT_EQ(land.GetWidthPixels(), static_cast<int32_t>(1280 * s));
            EXPECT_EQ(land.GetHeightPixels(), static_cast<int32_t>(640 * s));
            land.UpdateCollisionMask();
            const float u = 0.48f / static_cast<float>(s);
            const auto world = [&](const Point& p) {
                if (!p.pixel) return std::pair{p.x, p.y};
                return std::pair{p.x * static_cast<float>(s) * u, (static_cast<float>(land.GetHeightPixels() - 1) - p.y * static_cast<float>(s)) * u};
            };
            for (const Point& p : lesson.drops) {
                const auto [x, y] = world(p);
                EXPECT_FALSE(land.IsSolid(x, y)) << "drop (" << p.x << ", " << p.y << ")";
                // As the crate drop searches: from 10 units above the point, the whole way down.
                const float ground = land.FindGroundBelow(x, y + 10, y + 10);
                EXPECT_GT(ground, kWaterLevel) << "drop (" << p.x << ", " << p.y << ")";
                EXPECT_LT(ground, y) << "drop (" << p.x << ", " << p.y << ")";
            }
            for (const Point& p : lesson.air) {
                const auto [x, y] = world(p);
                EXPECT_FALSE(land.IsSolid(x, y)) << "point (" << p.x << ", " << p.y << ")";
                EXPECT_GT(land.FindGroundBelow(x, y, y), kWaterLevel) << "point (" << p.x << ", " << p.y << ")";
            }
        }
    }
    SetDeviceType(5);
    iPhoneLandscape::ResetPixelBuffer();
}

}  // namespace
