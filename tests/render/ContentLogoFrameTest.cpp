// The game's first logo as the content build makes it: the built "NormalPreLoad.bdl" loaded
// through the game folder's "preload" alias, its sprite set "FEPellumsLogo" drawn at one texel
// per pixel on a pbuffer of the picture's size, and the screenshot compared with the picture
// source drawn afresh and blended over the clear colour by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "src/app/resources/XSpriteSetDescriptor.h"
#include "tests/render/ContentFrameTest.h"
#include "tools/picture/Picture.h"

namespace {

constexpr int kLogoWidth = 256, kLogoHeight = 128;

class ContentLogoFrame : public ContentFrameTest {
protected:
    void SetUp() override
    {
        ContentFrameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenContentFrame(kLogoWidth, kLogoHeight));
        manager = QimNewObject<XIPhoneRenderManager>();
        ASSERT_TRUE(manager);
        XScreenSettings settings{};
        settings.width = kLogoWidth;
        settings.height = kLogoHeight;
        manager->SetScreenDescription(&settings);
        ASSERT_EQ(manager->Initialise(), S_OK);
        manager->SetClearColour(1, &kClear);
        manager->SetClearDepth(1, 1.0f);
        // One pixel per unit, the origin at the bottom left.
        ASSERT_EQ(manager->SetCameraCount(1), S_OK);
        QimPtr<XCamera> camera = NewTopDownCamera();
        const XProjectionParameters pixels = {0, kLogoWidth, 0, kLogoHeight, -1, 1, 1};
        ASSERT_EQ(camera->SetProjectionParameters(&pixels), S_OK);
        manager->SetCamera(0, camera);
    }
    void TearDown() override
    {
        manager = nullptr;
        ContentFrameTest::TearDown();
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

    std::vector<uint8_t> shot(size_t{kLogoWidth} * kLogoHeight * 4);
    g_gl.ReadPixels(0, 0, kLogoWidth, kLogoHeight, xgl::RGBA, xgl::UNSIGNED_BYTE, shot.data());
    Picture picture;
    std::string error;
    ASSERT_TRUE(DrawPictureFile(QIM_CONTENT_SOURCE_DIR "/bundles/logos/FEPellumsLogo.json", QIM_FONT_FOLDER, &picture, &error)) << error;
    ASSERT_EQ(picture.width, static_cast<uint32_t>(kLogoWidth));
    ASSERT_EQ(picture.height, static_cast<uint32_t>(kLogoHeight));
    // Source over destination: c = s x a + d x (1 - a), the alpha as s_a x s_a + d_a x (1 - s_a).
    const float clear[4] = {kClear.r, kClear.g, kClear.b, kClear.a};
    int wrong = 0;
    for (int y = 0; y < kLogoHeight && wrong < 8; ++y)
        for (int x = 0; x < kLogoWidth && wrong < 8; ++x) {
            const uint8_t* p = &picture.rgba[(size_t(kLogoHeight - 1 - y) * kLogoWidth + x) * 4];
            const uint8_t* got = &shot[(size_t(y) * kLogoWidth + x) * 4];
            const float a = p[3] / 255.0f;
            for (int c = 0; c < 4; ++c) {
                const float source = c < 3 ? p[c] / 255.0f : a;
                const float want = 255.0f * (source * a + clear[c] * (1.0f - a));
                if (std::fabs(got[c] - want) > 2.0f) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << ": " << int(got[c]) << ", want " << want;
                    ++wrong;
                }
            }
        }
    // The logo covers most of its picture: the test compared more than the clear colour.
    size_t opaque = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4) opaque += picture.rgba[i] == 255;
    EXPECT_GT(opaque, picture.rgba.size() / 8);
    instance = nullptr;
    ASSERT_EQ(resources->UnloadBundle("preload:/NormalPreLoad.bdl"), S_OK);
}

}  // namespace
