// The game's first logo as the content build makes it: the built "NormalPreLoad.bdl" loaded
// through the game folder's "preload" alias, its sprite set "FEPellumsLogo" drawn at one texel
// per pixel on a pbuffer of the picture's size, and the screenshot compared with the picture
// source drawn afresh and blended over the clear colour by hand. The match's sprite sets of
// "GameBundle.bdl" likewise: the girder cursor's frames and the rope, light-streak and gas
// sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "src/app/resources/XSpriteSetDescriptor.h"
#include "tests/render/ContentFrameTest.h"
#include "tools/content/ShapeRaster.h"
#include "tools/picture/Picture.h"

namespace {

constexpr int kLogoWidth = 256, kLogoHeight = 128;

class ContentLogoFrame : public ContentFrameTest {
protected:
    void SetUp() override
    {
        ContentFrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenPixelFrame(kLogoWidth, kLogoHeight, kClear, &manager));
    }
    void TearDown() override
    {
        manager = nullptr;
        ContentFrameTest::TearDown();
    }

    // The screenshot's w x h pixels from (x0, y0) (bottom left) against the picture's from
    // (left, top), source over the clear colour: c = s x a + d x (1 - a), the alpha as
    // s_a x s_a + d_a x (1 - s_a). Gives up after 8 wrong pixels.
    void ExpectShows(const std::vector<uint8_t>& shot, int x0, int y0, int w, int h, const Picture& picture, uint32_t left, uint32_t top,
                     const char* what)
    {
        const float clear[4] = {kClear.r, kClear.g, kClear.b, kClear.a};
        int wrong = 0;
        for (int y = 0; y < h && wrong < 8; ++y)
            for (int x = 0; x < w && wrong < 8; ++x) {
                const uint8_t* p = &picture.rgba[(size_t(top + h - 1 - y) * picture.width + left + x) * 4];
                const uint8_t* got = &shot[(size_t(y0 + y) * kLogoWidth + x0 + x) * 4];
                const float a = p[3] / 255.0f;
                for (int c = 0; c < 4; ++c) {
                    const float source = c < 3 ? p[c] / 255.0f : a;
                    const float want = 255.0f * (source * a + clear[c] * (1.0f - a));
                    if (std::fabs(got[c] - want) > 2.0f) {
                        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") channel " << c << ": " << int(got[c]) << ", want "
                                      << want;
                        ++wrong;
                    }
                }
            }
    }
    std::vector<uint8_t> Screenshot()
    {
        std::vector<uint8_t> shot(size_t{kLogoWidth} * kLogoHeight * 4);
        g_gl.ReadPixels(0, 0, kLogoWidth, kLogoHeight, xgl::RGBA, xgl::UNSIGNED_BYTE, shot.data());
        return shot;
    }
    static constexpr XMath::XColor4f kClear = {0.2f, 0.4f, 0.6f, 1.0f};
    QimPtr<XIPhoneRenderManager> manager;
};

TEST_F(ContentLogoFrame, TheGameLogoDrawsItsPicture)
{
    ASSERT_EQ(resources->LoadBundleStringTables("bundles:/BundleStrings.qim"), S_OK);
    ASSERT_EQ(resources->RegisterSceneName("kSceneFrontendSprites", 0), S_OK);
    ASSERT_EQ(resources->LoadBundle("preload:/NormalPreLoad.bdl"), S_OK);
    IXBaseResourceDescriptor* logo = resources->FindDescriptor("FEPellumsLogo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->GetSceneIndex(), 0);  // the scene name's layer

    // As the start-up sets its logos up: one sprite of one frame, the whole texture.
    QimPtr<IXResourceInstance> instance;
    ASSERT_EQ(resources->CreateInstance("FEPellumsLogo", instance.Receive(), 255, 0), S_OK);
    auto* sprites = static_cast<XSpriteSetInstance*>(instance.get());
    ASSERT_EQ(sprites->SetSpriteCount(1), S_OK);
    ASSERT_EQ(sprites->SetFrameCount(1), S_OK);
    sprites->GetPositionArray()[0] = {kLogoWidth / 2.0f, kLogoHeight / 2.0f, 0.0f};
    sprites->GetSizeArray()[0] = {kLogoWidth / 2.0f, kLogoHeight / 2.0f};
    sprites->GetColorArray()[0] = {255, 255, 255, 255};
    sprites->GetFrameCoordArray()[0] = {0.0f, 0.0f};
    sprites->GetFrameSizeArray()[0] = {1.0f, 1.0f};
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const std::vector<uint8_t> shot = Screenshot();
    Picture picture;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(QIM_CONTENT_SOURCE_DIR "/bundles/logos/FEPellumsLogo.json", QIM_FONT_FOLDER, &picture, &error)) << error;
    ASSERT_EQ(picture.width, static_cast<uint32_t>(kLogoWidth));
    ASSERT_EQ(picture.height, static_cast<uint32_t>(kLogoHeight));
    ExpectShows(shot, 0, 0, kLogoWidth, kLogoHeight, picture, 0, 0, "the logo");
    // The logo covers most of its picture: the test compared more than the clear colour.
    size_t opaque = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4) opaque += picture.rgba[i] == 255;
    EXPECT_GT(opaque, picture.rgba.size() / 8);
    instance = nullptr;
    ASSERT_EQ(resources->UnloadBundle("preload:/NormalPreLoad.bdl"), S_OK);
}

// As the creature manager sets the girder cursor up (one sprite, eight frames, frame k at v
// origin 0.875 - 0.125 k and v size 0.125) it shows, for frame 5, girder shape 5 of the
// landscape's girder recipe with its middle at the frame's middle: the pixels the landscape
// stamps (alpha 65 or more) in their colours, nothing elsewhere. Beside it the rope section,
// frame 5 of the gas cloud and a light streak, each one texel a pixel.
TEST_F(ContentLogoFrame, TheMatchsSpriteSetsDrawTheirFrames)
{
    ASSERT_EQ(resources->LoadBundleStringTables("bundles:/BundleStrings.qim"), S_OK);
    for (const char* scene : {"kSceneLandscape", "kScene3D", "kScenePellums", "kSceneWeapons", "kScene3DAlpha", "kSceneWaterFront",
                              "kScene3DFront", "kScene3DFront2", "kSceneHUD"})
        ASSERT_EQ(resources->RegisterSceneName(scene, 0), S_OK) << scene;
    ASSERT_EQ(resources->LoadBundle("bundles:/GameBundle.bdl"), S_OK);
    // One sprite covering w x h pixels from (x, y), showing frame 0 of its frame table.
    const auto sprite = [&](const char* pName, uint32_t frames, float x, float y, float w, float h, XMath::XCoord2f coord,
                            XMath::XVector2f size) {
        QimPtr<IXResourceInstance> instance;
        EXPECT_EQ(resources->CreateInstance(pName, instance.Receive(), 255, 0), S_OK) << pName;
        auto* sprites = static_cast<XSpriteSetInstance*>(instance.get());
        EXPECT_EQ(sprites->SetSpriteCount(1), S_OK);
        EXPECT_EQ(sprites->SetFrameCount(frames), S_OK);
        sprites->GetPositionArray()[0] = {x + w / 2, y + h / 2, 0.0f};
        sprites->GetSizeArray()[0] = {w / 2, h / 2};
        sprites->GetColorArray()[0] = {255, 255, 255, 255};
        sprites->GetFrameCoordArray()[0] = coord;
        sprites->GetFrameSizeArray()[0] = size;
        return instance;
    };
    QimPtr<IXResourceInstance> girder = sprite("Girder", 8, 0, 0, 64, 64, {0, 0.875f}, {1, 0.125f});
    auto* cursor = static_cast<XSpriteSetInstance*>(girder.get());
    for (uint32_t k = 1; k < 8; ++k) {
        cursor->GetFrameCoordArray()[k] = {0.0f, 0.875f - 0.125f * static_cast<float>(k)};
        cursor->GetFrameSizeArray()[k] = {1.0f, 0.125f};
    }
    cursor->GetFrameNumberArray()[0] = 5;
    // The gas cloud's frame 5 is column 1, row 1 of 4 x 4 from the top: u from 0.25, v from 0.5.
    QimPtr<IXResourceInstance> rope = sprite("RopeSection", 1, 80, 0, 16, 16, {0, 0}, {1, 1});
    QimPtr<IXResourceInstance> gas = sprite("GasCloud", 1, 112, 0, 32, 32, {0.25f, 0.5f}, {0.25f, 0.25f});
    QimPtr<IXResourceInstance> laser = sprite("Laser", 1, 160, 0, 64, 8, {0, 0}, {1, 1});
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const std::vector<uint8_t> shot = Screenshot();

    // Girder shape 5 drawn from the landscape recipe in the middle of a 64 x 64 frame.
    std::ifstream in(QIM_CONTENT_SOURCE_DIR "/landscape/Girder.json");
    const nlohmann::json recipe = nlohmann::json::parse(in);
    const nlohmann::json& shape = recipe["shapes"][5];
    const uint32_t w = shape["width"], h = shape["height"];
    ShapeRaster raster(w, h, 0);
    std::string error;
    ASSERT_TRUE(raster.Fill(shape["fill"], 1, &error)) << error;
    Picture beam;
    beam.width = beam.height = 64;
    beam.rgba.assign(64 * 64 * 4, 0);
    const int64_t left = std::llround(32 - w / 2.0), top = std::llround(32 - h / 2.0);
    int stamped = 0;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = raster.GetPixels()[y * w + x];
            if ((p >> 24) < 65) continue;
            uint8_t* out = &beam.rgba[((top + y) * 64 + left + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(p >> (8 * c));
            out[3] = 255;
            ++stamped;
        }
    EXPECT_GT(stamped, 300) << "a beam to compare";
    ExpectShows(shot, 0, 0, 64, 64, beam, 0, 0, "girder frame 5");

    const struct {
        const char* source;
        int x, w, h;
        uint32_t left, top;
    } sheets[] = {{"RopeSection", 80, 16, 16, 0, 0}, {"GasCloud", 112, 32, 32, 32, 32}, {"Laser", 160, 64, 8, 0, 0}};
    for (const auto& sheet : sheets) {
        Picture picture;
        ASSERT_TRUE(DrawPictureFile(std::string(QIM_CONTENT_SOURCE_DIR "/bundles/weapons/sprites/") + sheet.source + ".json",
                                    QIM_FONT_FOLDER, &picture, &error))
            << error;
        ExpectShows(shot, sheet.x, 0, sheet.w, sheet.h, picture, sheet.left, sheet.top, sheet.source);
    }
    girder = rope = gas = laser = nullptr;
    ASSERT_EQ(resources->UnloadBundle("bundles:/GameBundle.bdl"), S_OK);
}

}  // namespace
