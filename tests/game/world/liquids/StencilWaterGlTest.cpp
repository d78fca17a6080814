// The sea with refraction and light rays drawn in the off-screen GL surface (which has stencil
// bits): the refraction of the screen copy lands only where the water wrote the stencil, the
// rays brighten the sea, and nothing is drawn while the generator runs.
#include "game/world/generator/RandomLandscape.h"
#include "game/world/liquids/iPhone3GSWater.h"
#include "tests/game/world/liquids/LiquidsGl.h"

namespace {

constexpr uint8_t kCopy[4] = {255, 0, 255, 255};

class StencilWaterGl : public LiquidsGl {
protected:
    void SetUp() override
    {
        LiquidsGl::SetUp();
        int32_t stencilBits = 0;
        g_gl.GetIntegerv(xgl::STENCIL_BITS, &stencilBits);
        ASSERT_GE(stencilBits, 8);
        m_generator = static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape)));
        ASSERT_EQ(g_pRandomLandscape, m_generator.get());
        m_generator->m_State = RandomLandscape::kFinished;
    }
    void TearDown() override
    {
        if (m_sea) m_sea->Shutdown();
        m_sea = nullptr;
        m_generator = nullptr;
        LiquidsGl::TearDown();
    }
    iPhone3GSWater& MakeSea(const char* theme)
    {
        m_store->GetGameData()->SetThemeName(XString(theme));
        m_sea = static_cast<iPhone3GSWater*>(CreateTaskObject(CLSID_iPhone3GSWater));
        m_sea->Init();
        return *m_sea;
    }
    // The engine's screen copy, then a known picture in its texture in place of the frame the
    // copy took (whose parts beyond this small surface GL leaves undefined).
    void MakeScreenCopy()
    {
        ASSERT_EQ(m_action->SetScreenCopySize(kWidth, kHeight), S_OK);
        ASSERT_EQ(XOglDrawAction::ScreenCopyHandler(nullptr, nullptr), S_OK);
        ASSERT_NE(XOglDrawAction::GetScreenCopyTexture(), 0u);
        uint8_t pixels[4 * 4 * 4];
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 4; ++c) pixels[4 * i + c] = kCopy[c];
        g_gl.BindTexture(xgl::TEXTURE_2D, XOglDrawAction::GetScreenCopyTexture());
        g_gl.TexImage2D(xgl::TEXTURE_2D, 0, static_cast<int32_t>(xgl::RGBA), 4, 4, 0, xgl::RGBA, xgl::UNSIGNED_BYTE, pixels);
        // The copy set its filters up in the context it was first made in, which an earlier
        // test of the program may have ended.
        g_gl.TexParameteri(xgl::TEXTURE_2D, xgl::TEXTURE_MIN_FILTER, static_cast<int32_t>(xgl::LINEAR));
    }
    void ExpectLandAbove(const char* what)
    {
        for (int x = 14; x < kWidth; x += 7)  // the landscape starts at world x 0, pixel 10
            for (int y : {60, 75, 89}) {
                SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                ExpectColour(Pixel(x, y), kLand[0], kLand[1], kLand[2], what);
            }
    }

    QimPtr<RandomLandscape> m_generator;
    QimPtr<iPhone3GSWater> m_sea;
};

TEST_F(StencilWaterGl, ShadersComeFromTheThemeOnlyAndMissingOnesAreLeftOut)
{
    iPhone3GSWater& sea = MakeSea("Arctic");
    EXPECT_TRUE(sea.GetFrontShader());
    EXPECT_TRUE(sea.GetTopShader(0));
    EXPECT_EQ(sea.GetTopShader(1), nullptr);
    EXPECT_EQ(sea.GetBackShader(), nullptr);
    EXPECT_EQ(sea.GetRayShader(), nullptr);
    sea.Shutdown();
    // No falling back on another theme's pictures: a theme without its own draws nothing.
    iPhone3GSWater& sport = MakeSea("Sport");
    EXPECT_EQ(sport.GetFrontShader(), nullptr);
    MakeScreenCopy();
    Draw(NodeFor(&sport));
    for (int y : {5, 20, 40, 70}) ExpectColour(Pixel(40, y), kLand[0], kLand[1], kLand[2], "nothing");
}

TEST_F(StencilWaterGl, WithoutAScreenCopyTheWaterIsDrawnOnce)
{
    if (XOglDrawAction::GetScreenCopyTexture() != 0) GTEST_SKIP() << "a screen copy was made earlier in this process";
    iPhone3GSWater& sea = MakeSea("Arctic");
    Draw(NodeFor(&sea));
    // Half of the sea over the landscape, as the plain surface draws it.
    for (int y : {2, 20, 40}) ExpectColour(Pixel(40, y), 100, 50, 100, "sea");
    ExpectLandAbove("above");
}

TEST_F(StencilWaterGl, TheRefractionLandsOnlyWhereTheWaterWroteTheStencil)
{
    iPhone3GSWater& sea = MakeSea("Arctic");
    MakeScreenCopy();
    Draw(NodeFor(&sea));
    // The copy in place of the landscape under the half-transparent sea: 0.502 of the sea's
    // (0, 0, 200) and 0.498 of (255, 0, 255).
    for (int x : {3, 40, 80})
        for (int y : {2, 20, 40}) ExpectColour(Pixel(x, y), 127, 0, 227, "refracted sea");
    ExpectLandAbove("untouched above the water");
    // The back draws the body only, without a stencil.
    Draw(NodeFor(&sea, 1));
    ExpectColour(Pixel(40, 20), kLand[0], kLand[1], kLand[2], "no back picture");
}

TEST_F(StencilWaterGl, NothingIsDrawnWhileTheGeneratorRuns)
{
    iPhone3GSWater& sea = MakeSea("Arctic");
    MakeScreenCopy();
    for (uint32_t state : {RandomLandscape::kGeneratingMask, RandomLandscape::kPlaceForts, RandomLandscape::kIdle}) {
        m_generator->m_State = state;
        Draw(NodeFor(&sea));
        for (int y : {5, 20, 40}) ExpectColour(Pixel(40, y), kLand[0], kLand[1], kLand[2], "held back");
    }
}

TEST_F(StencilWaterGl, TheRaysBrightenTheSeaUnderTheSurface)
{
    AddPicture("Jungle_Godray", {255, 255, 255, 255});
    iPhone3GSWater& sea = MakeSea("Arctic");
    ASSERT_TRUE(sea.GetRayShader());
    MakeScreenCopy();
    // Every ray upright, 20 units wide, spread across the view.
    for (uint32_t i = 0; i < iPhone3GSWater::kRayCount; ++i)
        sea.GetRay(i) = {-40.0f + 6.5f * float(i), 0.0f, 20.0f, 1.5707964f, 0.0f, 0.0f};
    sea.UpdateRays(0.0f);
    Draw(NodeFor(&sea));
    // Without rays the refracted sea has no green; the rays add some everywhere under the
    // surface and leave the sky well above their glow alone.
    for (int x : {20, 40, 80}) {
        const auto got = Pixel(x, 30);
        EXPECT_GT(got[1], 10) << x;
        EXPECT_GE(got[0], 127) << x;
    }
    ExpectLandAbove("above the glow");
}

}  // namespace
