// The device landscape drawn in an off-screen GL surface: the built level picture with holes
// cut and a girder of the built girder file stamped, one landscape pixel per screen pixel, and
// the uploads only of flagged chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/data/setup/GameDataMan.h"
#include "game/world/Camera.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/core/storage/XFileFolders.h"
#include "src/scene/XCamera.h"
#include "tests/game/world/DeviceLandscapeTest.h"
#include "tests/support/CommonStorage.h"
#include "tests/support/GlCallRecorder.h"

namespace {

constexpr int kWidth = 1280, kHeight = 640;

class DeviceLandscapeGl : public DeviceLandscapeTest {
protected:
    void SetUp() override
    {
        DeviceLandscapeTest::SetUp();
        // The built content is the game folder.
        m_oldGameFolder = GetGameFolder();
        SetGameFolder(QIM_CONTENT_DIR);
        ASSERT_TRUE(UseCommonStorage(QIM_CONTENT_DIR "/"));
        std::string error;
        m_surface = EglOffscreenSurface::Create(kWidth, kHeight, EglColourFormat::kRgba8888, &error);
        ASSERT_NE(m_surface, nullptr) << error;
        ASSERT_TRUE(m_surface->MakeCurrent());
        g_gl.Disable(xgl::DITHER);
        iPhoneLandscape::ResetTextureTable();
        // The state-cache record a render context would have.
        m_glState = {};
        g_pGLState = &m_glState;
        XglES::ResetState(&m_glState);
        XglES::ReadCapabilities();
        // An eye far enough back to reach every chunk.
        m_camera.m_vCentre = {640, 320};
        m_camera.m_fDistance = 2000;
    }
    void TearDown() override
    {
        m_man = nullptr;
        g_pGLState = nullptr;
        m_surface.reset();
        iPhoneLandscape::ResetTextureTable();
        SetDefaultStorage(nullptr);
        SetGameFolder(m_oldGameFolder);
        DeviceLandscapeTest::TearDown();
    }
    // World units are pixels here: the whole landscape fills the surface. Drawn as the draw
    // action would, through the landscape node's handler with the matrices loaded.
    void DrawFrame()
    {
        LoadMatrices(kWholeLandscape);
        g_gl.ClearColor(0, 0, 0, 0);
        g_gl.Clear(xgl::COLOR_BUFFER_BIT);
        ASSERT_EQ(iPhoneLandscape::DrawCallback(nullptr, Land().GetNode()), S_OK);
    }
    static void LoadMatrices(const float* pProjection)
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        g_gl.MatrixMode(xgl::PROJECTION);
        g_gl.LoadMatrixf(pProjection);
        g_gl.MatrixMode(xgl::MODELVIEW);
        g_gl.LoadMatrixf(identity);
    }
    static constexpr float kWholeLandscape[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    static size_t Uploads(const std::vector<std::string>& calls)
    {
        return size_t(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("TexImage2D(", 0) == 0; }));
    }

    std::unique_ptr<EglOffscreenSurface> m_surface;
    std::string m_oldGameFolder;
    XglESState m_glState;
    Camera m_camera;
};

TEST_F(DeviceLandscapeGl, TheFrameIsTheLandscape)
{
    Land().SetUnitsPerPixel(1.0f);
    ASSERT_TRUE(Land().LoadLevelImage("Island"));
    ASSERT_EQ(Land().GetWidthPixels(), kWidth);
    m_man->Update(0);  // the tick builds the mask from the picture
    GameDataMan store;
    store.LoadGirderShapes();
    ASSERT_EQ(store.GetGirderShapes().GetCount(), kGirderShapeCount);
    ASSERT_TRUE(store.StampGirder(1, false, 640, 560));  // in the sky above the island
    Land().CutCircle(300, 200, 20);
    Land().CutCircle(700, 260, 35);
    EXPECT_FALSE(Land().IsPixelSolid(700, 639 - 260));

    GlCallRecorder recorder;
    DrawFrame();
    EXPECT_EQ(Uploads(recorder.Take()), 50u);
    for (uint32_t i = 0; i < Land().GetChunkCount(); ++i) ASSERT_FALSE(Land().IsChunkFlagged(i));
    std::vector<uint8_t> frame(size_t{kWidth} * kHeight * 4);
    g_gl.ReadPixels(0, 0, kWidth, kHeight, xgl::RGBA, xgl::UNSIGNED_BYTE, frame.data());
    int32_t worst = 0, drawn = 0;
    for (int32_t r = 0; r < kHeight; ++r)
        for (int32_t c = 0; c < kWidth; ++c) {
            const uint32_t p = Land().ReadPixel(c, r);
            const uint8_t* f = &frame[(size_t(kHeight - 1 - r) * kWidth + size_t(c)) * 4];
            const bool shown = (p >> 24) > 25;
            drawn += shown;
            for (int k = 0; k < 3; ++k) {
                const int32_t expected = shown ? int32_t((p >> (8 * k)) & 0xFF) * int32_t(p >> 24) / 255 : 0;
                worst = std::max(worst, std::abs(expected - int32_t(f[k])));
            }
        }
    EXPECT_LE(worst, 2);
    EXPECT_GT(drawn, 100000) << "the island is there";

    // Nothing changed: nothing uploaded. A small hole: its one chunk.
    DrawFrame();
    EXPECT_EQ(Uploads(recorder.Take()), 0u);
    Land().CutCircle(64, 300, 3);  // chunk column 0, row 2
    EXPECT_TRUE(Land().IsChunkFlagged(20));
    DrawFrame();
    const std::vector<std::string> calls = recorder.Take();
    EXPECT_EQ(Uploads(calls), 1u);
    EXPECT_FALSE(Land().IsChunkFlagged(20));
    EXPECT_EQ(Land().GetDrawPending(), 0);
}

TEST_F(DeviceLandscapeGl, ChunksOutOfViewOrFarFromTheEyeAreNotDrawn)
{
    Land().SetUnitsPerPixel(1.0f);
    ASSERT_TRUE(Land().NewLandscape(kWidth, kHeight, false));
    Land().FillImage(0xFF0000FFu);
    GlCallRecorder recorder;
    // The view shows the left half only: 5 x 5 chunks.
    const float leftHalf[16] = {4.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    LoadMatrices(leftHalf);
    Land().Draw(leftHalf, {320, 320, 2000});
    EXPECT_EQ(Uploads(recorder.Take()), 30u) << "5 columns and the one at the edge's margin, 5 rows";
    // From an eye at the left edge that is close: only chunks within its reach.
    Land().FillImage(0xFF0000FFu);
    // Limit 40000 x 1.25: a chunk's top-left corner within 223 units, which are those at
    // (0, 128) and (128, 128) only.
    Land().Draw(leftHalf, {0, 0, 160});
    EXPECT_EQ(Uploads(recorder.Take()), 2u);
}

// The handler meets a node whose landscape has been released, or has gone: it draws nothing.
TEST_F(DeviceLandscapeGl, TheHandlerDrawsNothingOnceTheLandscapeHasGone)
{
    Land().SetUnitsPerPixel(1.0f);
    ASSERT_TRUE(Land().NewLandscape(kWidth, kHeight, false));
    Land().FillImage(0xFF0000FFu);
    QimPtr<XPCBitmapLandscape> node = Land().GetNode();
    GlCallRecorder recorder;
    Land().ReleaseLandscape();
    recorder.Take();
    LoadMatrices(kWholeLandscape);
    recorder.Take();
    EXPECT_EQ(iPhoneLandscape::DrawCallback(nullptr, node.get()), S_OK);
    EXPECT_TRUE(recorder.Take().empty()) << "released";
    m_man = nullptr;
    ASSERT_EQ(g_pIPhoneLandscape, nullptr);
    EXPECT_EQ(iPhoneLandscape::DrawCallback(nullptr, node.get()), S_OK);
    EXPECT_TRUE(recorder.Take().empty()) << "gone";
}

// The match camera follows a point and the frame drawn through its scene camera shows that
// point of the landscape in the middle of the surface.
TEST_F(DeviceLandscapeGl, TheFrameIsCentredWhereTheCameraEyeIs)
{
    Land().SetUnitsPerPixel(1.0f);
    ASSERT_TRUE(Land().NewLandscape(kWidth, kHeight, false));
    Land().FillImage(0x00000000u);
    // A green square of 16 units around world (888, 200): rows 639 - y.
    for (int32_t r = kHeight - 208; r < kHeight - 192; ++r)
        for (int32_t c = 880; c < 896; ++c) Land().WritePixel(c, r, 0xFF00FF00u);
    QimPtr<XCamera> scene = QimNewObject<XCamera>();
    const XProjectionParameters view = {-0.64f, 0.64f, -0.32f, 0.32f, 20.0f, 21000.0f, 0};
    scene->SetProjectionParameters(&view);
    QimPtr<Camera> camera(static_cast<Camera*>(CreateTaskObject(CLSID_Camera)));
    camera->Init();
    camera->SetSceneCamera(scene.get());
    camera->SetMode(kCameraModeFollow);
    camera->m_uFollowFlags = kCameraFollow;
    const float point[3] = {888.0f, 200.0f, 0.0f};
    camera->SetTarget(point);
    camera->SetZoomLevel(2);
    camera->m_bSnap = 1;
    camera->Update(0);
    const XMath::XVector3f eye = camera->GetEyePosition();
    EXPECT_EQ(eye.x, 888.0f);
    EXPECT_EQ(eye.y, 200.0f);
    EXPECT_EQ(eye.z, 340.0f);

    g_gl.MatrixMode(xgl::PROJECTION);
    g_gl.LoadMatrixf(&scene->GetProjectionMatrix()->m[0][0]);
    g_gl.MatrixMode(xgl::MODELVIEW);
    g_gl.LoadMatrixf(&scene->GetViewMatrix()->m[0][0]);
    g_gl.ClearColor(0, 0, 0, 0);
    g_gl.Clear(xgl::COLOR_BUFFER_BIT);
    ASSERT_EQ(iPhoneLandscape::DrawCallback(nullptr, Land().GetNode()), S_OK);
    std::vector<uint8_t> frame(size_t{kWidth} * kHeight * 4);
    g_gl.ReadPixels(0, 0, kWidth, kHeight, xgl::RGBA, xgl::UNSIGNED_BYTE, frame.data());
    double sumX = 0, sumY = 0;
    int32_t green = 0, minX = kWidth, maxX = -1;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t* f = &frame[(size_t(y) * kWidth + size_t(x)) * 4];
            if (f[1] < 128 || f[0] > 64) continue;
            ++green, sumX += x + 0.5, sumY += y + 0.5;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
        }
    // 16 of the 435.2 units across the view at distance 340: 47 pixels wide.
    ASSERT_GT(green, 1500);
    EXPECT_NEAR(maxX - minX + 1, 47, 1);
    EXPECT_NEAR(sumX / green, kWidth / 2.0, 1.0);
    EXPECT_NEAR(sumY / green, kHeight / 2.0, 1.0);
}

}  // namespace

// The game starts again on a surface of its own, as each game run of one program does: the
// names the chunks had belong to the context that went with the old surface, and the same
// numbers now name the new context's own textures. Every chunk goes up again, under none of
// the names the new context gave its own textures, and is drawn.
TEST_F(DeviceLandscapeGl, ANewRenderContextGivesEveryChunkANameOfItsOwn)
{
    Land().SetUnitsPerPixel(1.0f);
    ASSERT_TRUE(Land().NewLandscape(kWidth, kHeight, false));
    Land().FillImage(0xFF0000FFu);
    DrawFrame();
    ASSERT_NE(iPhoneLandscape::GetTextureName(0), 0u);

    m_surface.reset();
    std::string error;
    m_surface = EglOffscreenSurface::Create(kWidth, kHeight, EglColourFormat::kRgba8888, &error);
    ASSERT_NE(m_surface, nullptr) << error;
    ASSERT_TRUE(m_surface->MakeCurrent());
    g_gl.Disable(xgl::DITHER);
    m_glState = {};
    XglES::ResetState(&m_glState);
    XglES::ReadCapabilities();
    uint32_t own = 0;
    g_gl.GenTextures(1, &own);
    ASSERT_NE(own, 0u);

    GlCallRecorder recorder;
    DrawFrame();
    EXPECT_EQ(Uploads(recorder.Take()), 50u);
    for (uint32_t i = 0; i < Land().GetChunkCount(); ++i) {
        EXPECT_NE(iPhoneLandscape::GetTextureName(i), 0u) << i;
        EXPECT_NE(iPhoneLandscape::GetTextureName(i), own) << i;
    }
    uint8_t pixel[4] = {};
    g_gl.ReadPixels(kWidth / 2, kHeight / 2, 1, 1, xgl::RGBA, xgl::UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    // The next frame of the same context uploads nothing.
    DrawFrame();
    EXPECT_EQ(Uploads(recorder.Take()), 0u);
}
