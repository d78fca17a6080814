// The fixture of the liquids drawn in an off-screen GL surface through the draw action's
// handler for custom drawing, over the device landscape as the landscape layer draws it first.
#pragma once
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/liquids/PCWater.h"
#include "game/world/liquids/XCustomDraw.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/images/XImage.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/world/liquids/LiquidsTest.h"

// 84 x 90 pixels over x -100 to 740 and y 0 to 90: one pixel row per unit of height.
constexpr int kWidth = 84, kHeight = 90;
// The landscape: one pixel per world unit from the origin, every pixel solid in this colour.
constexpr uint8_t kLand[3] = {200, 100, 0};
// Read in memory order on a little-endian machine the word gives C8, 64, 00, FF, which is 200,
// 100, 0 and full alpha. It has to match kLand, which the pixel checks compare against.
constexpr uint32_t kLandPixel = 0xFF0064C8u;  // R, G, B, A bytes
// Column by column, as GL takes matrices. World x -100 gives -200/840 + 200/840 - 1 = -1 and x 740
// gives 1; y 0 and 90 give -1 and 1 likewise.
constexpr float kOrtho[16] = {2.0f / 840, 0, 0, 0, 0, 2.0f / 90, 0, 0, 0, 0, 1, 0, 100.0f * 2 / 840 - 1, -1, 0, 1};
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class LiquidsGl : public LiquidsTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueOglModuleClasses();
        RegisterOglUnit();
        LiquidsTest::QueueTestClasses();
    }
    void SetUp() override
    {
        LiquidsTest::SetUp();
        std::string error;
        m_surface = EglOffscreenSurface::Create(kWidth, kHeight, EglColourFormat::kRgba8888, &error);
        ASSERT_NE(m_surface, nullptr) << error;
        // Every GL call below needs a current context, so this comes before the first use of g_gl.
        ASSERT_TRUE(m_surface->MakeCurrent());
        // Dithering could shift single pixels away from the flat colours that the tests read back.
        g_gl.Disable(xgl::DITHER);
        m_context = QimNewObject<XOglContext>();
        m_context->MakeCurrent();
        XglES::ReadCapabilities();
        m_context->SetProjection(kOrtho);
        m_context->SetModelView(kIdentity);
        IUnknown* made = QimCreateInstance(CLSID_XOglDrawAction);
        ASSERT_TRUE(made);
        made->QueryInterface(IID_IXOglDrawAction, reinterpret_cast<void**>(m_action.Receive()));
        ASSERT_TRUE(m_action);
        ASSERT_EQ(m_action->SetRenderContext(m_context.get()), S_OK);
        // Through this entry Apply reaches the liquids: a custom draw node met by the action is
        // passed to CustomDraw::DrawHandler.
        ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XCustomDraw::GetClassObject(), &CustomDraw::DrawHandler, 0), S_OK);
        iPhoneLandscape::ResetTextureTable();
        m_landscape = static_cast<LandscapeMan*>(CreateTaskObject(CLSID_LandscapeMan));
        iPhoneLandscape& land = m_landscape->GetDeviceLandscape();
        land.SetUnitsPerPixel(1.0f);
        // At one unit per pixel the land covers x 0 to 1280, so pixel columns 0 to 9 of the view,
        // x -100 to 0, show only the clear colour.
        ASSERT_TRUE(land.NewLandscape(1280, 640, false));
        land.FillImage(kLandPixel);
        // Far enough back to reach every chunk in view.
        m_camera.m_vCentre = {320, 45};
        m_camera.m_fDistance = 2000;
        m_files = GetResourceManager();
        // Arctic's sea, half transparent; its top; Hell's lava and its top, opaque.
        AddPicture("Arctic_WaterFront", {0, 0, 200, 128});
        AddPicture("Arctic_WaterTop1", {0, 200, 0, 128});
        AddPicture("Hell_LavaBase", {250, 50, 0, 255});
        AddPicture("Hell_LavaGradientTop", {250, 250, 0, 255});
    }
    void TearDown() override
    {
        // Whatever may own GL objects is let go while the surface still exists; the surface itself
        // goes after the files are purged.
        m_action = nullptr;
        m_landscape = nullptr;
        iPhoneLandscape::ResetTextureTable();
        m_context = nullptr;
        // Still null when SetUp stopped at an earlier assertion.
        if (m_files) m_files->Purge(true);
        m_files = nullptr;
        m_surface.reset();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        LiquidsTest::TearDown();
    }
    // Adds a 4 x 4 picture of a single colour, so neither filtering nor texture coordinates can
    // change what a test reads back.
    void AddPicture(const std::string& name, std::array<uint8_t, 4> rgba)
    {
        QimPtr<XImage> image = QimNewContainer<XImage>();
        image->SetFormat(kImageFormat_A8R8G8B8);
        image->SetWidth(4);
        image->SetHeight(4);
        image->SetMipLevels(1);
        ASSERT_GE(image->UpdateLayout(), 0);
        // The bytes are stored in the order R, G, B, A, despite the order in the format's name.
        uint8_t* data = image->MakeDataWritable();
        for (uint32_t i = 0; i < 16; ++i)
            for (uint32_t c = 0; c < 4; ++c) data[4 * i + c] = rgba[c];
        ASSERT_EQ(m_files->AddImage(("Liquids/" + name + ".tga").c_str(), image), S_OK);
    }
    // The frame: the landscape, then the node through the draw action.
    void Draw(XContainer* node)
    {
        g_gl.ClearColor(0, 0, 0, 1);
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
        // Loaded straight into GL for each frame, because the landscape callback is called
        // directly and not through the draw action.
        g_gl.MatrixMode(xgl::PROJECTION);
        g_gl.LoadMatrixf(kOrtho);
        g_gl.MatrixMode(xgl::MODELVIEW);
        g_gl.LoadMatrixf(kIdentity);
        ASSERT_EQ(iPhoneLandscape::DrawCallback(nullptr, m_landscape->GetDeviceLandscape().GetNode()), S_OK);
        // Proves that land lies below the liquid level before the node is drawn, so a later check
        // at this pixel shows what the node alone did.
        ExpectColour(Pixel(40, 20), kLand[0], kLand[1], kLand[2], "the landscape first");
        EXPECT_EQ(m_action->Apply(node), S_OK);
    }
    QimPtr<XCustomDraw> NodeFor(TaskObject* task, uint32_t userId = 0)
    {
        QimPtr<XCustomDraw> node = QimNewContainer<XCustomDraw>();
        node->SetTask(task);
        node->SetUserId(userId);
        return node;
    }
    // GL counts rows from the bottom, so row y covers heights y to y + 1, and column x covers ten
    // units: column 40 is world x 300 to 310.
    static std::array<uint8_t, 4> Pixel(int x, int y)
    {
        std::array<uint8_t, 4> rgba{};
        g_gl.ReadPixels(x, y, 1, 1, xgl::RGBA, xgl::UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // Allows 2 steps per channel for rounding in the blend; alpha is not compared.
    static void ExpectColour(const std::array<uint8_t, 4>& got, int r, int g, int b, const char* what)
    {
        EXPECT_NEAR(got[0], r, 2) << what;
        EXPECT_NEAR(got[1], g, 2) << what;
        EXPECT_NEAR(got[2], b, 2) << what;
    }

    // Declared first and therefore destroyed last, after the members that may hold GL objects.
    std::unique_ptr<EglOffscreenSurface> m_surface;
    QimPtr<XOglContext> m_context;
    QimPtr<IXOglDrawAction> m_action;
    QimPtr<IXResourceManager> m_files;
    QimPtr<LandscapeMan> m_landscape;
    Camera m_camera;
};
