// The cavern border on the test pbuffer: a sprite set of its own named "LevelBorder", white,
// drawn in scene layer 6 over the top edge of a landscape 614.4 x 307.2 units.
#include "game/world/LandscapeMan.h"
#include "src/scene/XCamera.h"
#include "tests/game/world/mesh/MeshGlTest.h"

namespace {

class LevelBorderGl : public MeshGlTest {
protected:
    int32_t LayerCount() const override { return LandscapeMan::kLevelBorderScene + 1; }
};

// The layer looks at x 0 to 32 and y 299 to 331, 4 units a pixel. The last sprite stands at
// (3, 315) and the one before it at (35, 315), each reaching 16 units left and right and 8 up
// and down: together they cover x -13 to 51 and y 307 to 323, the pixel rows whose centres
// are 309, 313, 317 and 321 (rows 2 to 5 from the bottom), 8 units above the top edge and
// across the whole view; the rows at 301, 305, 325 and 329 stay the clear grey.
TEST_F(LevelBorderGl, TheSpritesLieEightUnitsAboveTheTopEdge)
{
    LoadSpriteSets({"LevelBorder"});
    QimPtr<XCamera> camera = QimNewObject<XCamera>();
    const XMath::XVector3f eye = {16, 315, 10}, target = {16, 315, 0}, up = {0, 1, 0};
    camera->SetEyePosition(&eye);
    camera->SetTargetPosition(&target);
    camera->SetUpVector(&up);
    const XProjectionParameters ortho = {-16, 16, -16, 16, 0, 100, 1};
    ASSERT_EQ(camera->SetProjectionParameters(&ortho), S_OK);
    ASSERT_EQ(manager->SetCamera(LandscapeMan::kLevelBorderScene, camera), S_OK);

    QimPtr<LandscapeMan> man(static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan)));
    ASSERT_TRUE(man);
    man->GetDeviceLandscape().SetUnitsPerPixel(0.48f);
    ASSERT_TRUE(man->GetDeviceLandscape().NewLandscape(1280, 640, true));
    man->SetLevelBorder(true);
    ASSERT_TRUE(man->GetLevelBorderInstance());
    ASSERT_EQ(resources->Update(0.0f), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const Rgba white = {255, 255, 255, 255}, grey = ReadPixel(0, 0);
    EXPECT_NE(grey, white);
    for (int x = 0; x < kWidth; ++x) {
        for (int y : {2, 3, 4, 5}) ExpectAt({{x, y}}, white, "a border sprite");
        for (int y : {0, 1, 6, 7}) ExpectAt({{x, y}}, grey, "above or below the border");
    }

    // Removed, the border leaves the layer empty.
    man->SetLevelBorder(false);
    ASSERT_EQ(resources->Update(0.0f), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectAt({{0, 3}, {7, 4}}, grey, "no border");
    man = nullptr;
    iPhoneLandscape::ResetPixelBuffer();
}

}  // namespace
