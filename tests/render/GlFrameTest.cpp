// A whole frame through the GL back end on the test pbuffer: two scene bins of the graphical
// resource manager culled and sorted into one display list, drawn by the GL draw action, and
// the screenshot of it; and graph-based resource instances attached to each other, drawn where
// their transforms put them.
#include <gtest/gtest.h>

#include <map>

#include "GlTest.h"
#include "RenderStateAttributes.h"
#include "RenderTest.h"
#include "XBinSelector.h"
#include "XCamera.h"
#include "XGraphBasedInstance.h"
#include "XSceneFunc.h"
#include "XShader.h"
#include "XShape.h"
#include "XglApi.h"
#include "XglES.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// The quad geometry of the test shapes: a square from -0.5 to 0.5 at z = 0 in one colour,
// drawn by a scene function through the GL state cache as geometry handlers do.
std::map<const XSceneFunc*, XColor4f>& QuadColours()
{
    static std::map<const XSceneFunc*, XColor4f> s_colours;
    return s_colours;
}

void DrawQuad(XActionBase*, XSceneFunc* pNode)
{
    const XColor4f& c = QuadColours().at(pNode);
    static const float kVertices[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0};
    g_pGLState->wanted.clientArrays[kXglVertexArray] = 1;
    g_pGLState->colour[0] = c.r;
    g_pGLState->colour[1] = c.g;
    g_pGLState->colour[2] = c.b;
    g_pGLState->colour[3] = c.a;
    g_gl.VertexPointer(3, xgl::FLOAT, 0, kVertices);
    XglES::Flush();
    g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, 4);
}

class GlFrame : public RenderTestBase<GlTest> {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        manager = QimNewObject<XIPhoneRenderManager>();
        ASSERT_TRUE(manager);
        XScreenSettings settings{};
        settings.width = kWidth;
        settings.height = kHeight;
        manager->SetScreenDescription(&settings);
        ASSERT_EQ(manager->Initialise(), S_OK);
        const XMath::XColor4f grey = {0.2f, 0.2f, 0.2f, 1.0f};
        manager->SetClearColour(1, &grey);
        manager->SetClearDepth(1, 1.0f);

        // Orthographic cameras looking down -z from the origin: view = identity.
        ASSERT_EQ(manager->SetCameraCount(2), S_OK);
        for (int32_t layer = 0; layer < 2; ++layer) {
            QimPtr<XCamera> camera = QimNewObject<XCamera>();
            const XMath::XVector3f eye = {0, 0, 0}, target = {0, 0, -1}, up = {0, 1, 0};
            camera->SetEyePosition(&eye);
            camera->SetTargetPosition(&target);
            camera->SetUpVector(&up);
            const XProjectionParameters ortho = {-1, 1, -1, 1, -1, 1, 1};
            ASSERT_EQ(camera->SetProjectionParameters(&ortho), S_OK);
            manager->SetCamera(layer, camera);
        }
        // Layer 0: an opaque red quad in bin 0; layer 1: a blue quad at alpha 0.5, blended, in
        // the transparent bin 3.
        AddLayer(0, {1, 0, 0, 1}, false);
        AddLayer(2, {0, 0, 1, 0.5f}, true);
    }
    void TearDown() override
    {
        manager = nullptr;
        QuadColours().clear();
        RenderTestBase::TearDown();
    }

    void AddLayer(uint8_t opaqueBin, XColor4f colour, bool translucent)
    {
        // Scene bin n of the graphical resource manager sends its subtree to render bins 2n
        // and 2n + 1.
        auto* root = static_cast<XInteriorNode*>(resources->GetSceneBin(opaqueBin / 2)->GetChildren()[0]);
        QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
        QimPtr<XSceneFunc> geometry = QimNewContainer<XSceneFunc>();
        geometry->SetFunction(reinterpret_cast<void*>(&DrawQuad));
        QuadColours()[geometry] = colour;
        QimPtr<XShape> shape = QimNewContainer<XShape>();
        shape->SetShader(shader);
        shape->SetGeometry(geometry);
        if (translucent) {
            XBlendModeGL* blend = QimNewAttribute<XBlendModeGL>();
            blend->SetSourceFactor(kBlendFactorSrcAlpha);
            blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
            shader->m_Attributes.Append(blend);
            shader->SetFlags(1u << 1);
            shape->SetFlags(1u << 1);
        }
        root->GetChildren().Append(shape.get());
    }

    static void ExpectNear(const Rgba& got, const Rgba& want, const char* what)
    {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " channel " << i;
    }

    QimPtr<XIPhoneRenderManager> manager;
};

// Blue (0, 0, 1) at alpha 0.5 over opaque red: 0.5 x (0, 0, 255) + 0.5 x (255, 0, 0) =
// (127.5, 0, 127.5), alpha 0.5 x 0.5 + 0.5 x 1 = 0.75 (191); outside the quads the grey clear
// colour (0.2 x 255 = 51).
TEST_F(GlFrame, TwoLayersBlendAtTheCentreOverTheClearColour)
{
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectNear(ReadPixel(kWidth / 2, kHeight / 2), {128, 0, 128, 191}, "centre");
    ExpectNear(ReadPixel(0, 0), {51, 51, 51, 255}, "corner");
    ExpectNear(ReadPixel(kWidth - 1, kHeight - 1), {51, 51, 51, 255}, "far corner");
}

TEST_F(GlFrame, BinsOutsideTheManagersRangeAreNotDrawn)
{
    ASSERT_EQ(resources->SetSceneBinRange(1, 90), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    // Only the blue quad, blended over the grey clear colour: 0.5 x 255 + 0.5 x 51 = 153 blue,
    // 0.5 x 51 = 25.5 red and green, alpha 0.5 x 0.5 + 0.5 x 1 = 0.75.
    ExpectNear(ReadPixel(kWidth / 2, kHeight / 2), {26, 26, 153, 191}, "centre");
    ASSERT_EQ(resources->SetSceneBinRange(0, 0), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectNear(ReadPixel(kWidth / 2, kHeight / 2), {255, 0, 0, 255}, "centre, red alone");
}

TEST_F(GlFrame, TheCompileActionHasTheDrawAction)
{
    ASSERT_TRUE(manager->GetCompileAction());
    void* p = nullptr;
    ASSERT_EQ(manager->GetDrawAction()->QueryInterface(IID_IXOglDrawAction, &p), S_OK);
    QimPtr<IXOglDrawAction> glAction;
    glAction.Attach(static_cast<IXOglDrawAction*>(p));
    EXPECT_EQ(manager->GetCompileAction()->GetDrawAction(), glAction.get());
    ASSERT_EQ(manager->ResetDevice(0), S_OK);
    EXPECT_NE(manager->GetCompileAction()->GetDrawAction(), glAction.get());
    EXPECT_NE(manager->GetCompileAction()->GetDrawAction(), nullptr);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    EXPECT_NEAR(ReadPixel(kWidth / 2, kHeight / 2)[0], 128, 2);
}

TEST_F(GlFrame, TheScreenShotHoldsTheReadBack)
{
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ASSERT_EQ(manager->SaveScreenShot(nullptr, storage), S_OK);
    ASSERT_EQ(storage->files.size(), 1u);
    const std::string bytes = storage->Bytes(storage->files.begin()->first);
    ASSERT_EQ(bytes.size(), 54u + kWidth * kHeight * 3u);  // 8 x 3 bytes a row: no padding
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgba gl = ReadPixel(x, y);
            const size_t at = 54 + static_cast<size_t>(y * kWidth + x) * 3;
            ASSERT_EQ(static_cast<uint8_t>(bytes[at]), gl[2]) << x << "," << y;
            ASSERT_EQ(static_cast<uint8_t>(bytes[at + 1]), gl[1]) << x << "," << y;
            ASSERT_EQ(static_cast<uint8_t>(bytes[at + 2]), gl[0]) << x << "," << y;
        }
}

TEST_F(GlFrame, ReadingOutsideTheWindowFails)
{
    uint8_t pixels[4 * 4] = {};
    QimPtr<XOglWindow> window = QimNewObject<XOglWindow>();
    ASSERT_TRUE(window);
    window->Initialise(nullptr, 0, 0, kWidth, kHeight);
    EXPECT_EQ(window->ReadPixels(kWidth - 1, 0, 2, 1, pixels), E_INVALIDARG);
    EXPECT_EQ(window->ReadPixels(0, 0, 0, 1, pixels), E_INVALIDARG);
    EXPECT_EQ(window->ReadPixels(-1, 0, 1, 1, pixels), E_INVALIDARG);
    EXPECT_EQ(window->ReadPixels(0, 0, 2, 2, nullptr), E_INVALIDARG);
    EXPECT_EQ(window->ReadPixels(0, 0, 2, 2, pixels), S_OK);
}

// A graph-based instance whose content is one quad of the fixture's colours.
class QuadInstance : public XGraphBasedInstance {
public:
    uint32_t GetKind() override { return kResourceCustom; }
    const char* GetClassName() override { return "QuadInstance"; }
    HRESULT Update(float) override { return S_OK; }
    uint8_t GetSectionId() override { return 0; }
    HRESULT Build(uint8_t scene, XColor4f colour)
    {
        XGraphBasedInstance::Initialise(nullptr, scene, 0);
        HRESULT hr = BuildRoot("quad");
        if (hr < 0) return hr;
        QimPtr<XSceneFunc> geometry = QimNewContainer<XSceneFunc>();
        geometry->SetFunction(reinterpret_cast<void*>(&DrawQuad));
        QuadColours()[geometry] = colour;
        QimPtr<XShape> shape = QimNewContainer<XShape>();
        shape->SetShader(QimPtr<XSimpleShader>(QimNewContainer<XSimpleShader>()));
        shape->SetGeometry(geometry);
        m_pRoot->GetChildren().Append(shape.get());
        m_uState |= kInstanceVisible;
        return AppendRootToScene();
    }
};

// Parent at (-0.5, -0.5) at half size: its quad covers x and y from -0.75 to -0.25, pixels 1
// and 2 of 8 (0.25 units a pixel). The child 2 units along the parent's x: world x 2 x 0.5 -
// 0.5 = 0.5, half size as well, pixels 5 and 6. A quarter turn of the parent swings the child
// to (-0.5, 0.5): pixels 1 and 2 across, 5 and 6 up.
TEST_F(GlFrame, AttachedInstancesDrawWhereTheirTransformsPutThem)
{
    for (uint8_t bin : {0, 1}) {
        auto& children = static_cast<XInteriorNode*>(resources->GetSceneBin(bin)->GetChildren()[0])->GetChildren();
        children.Remove(0, children.GetCount());
    }
    QuadInstance parent, child;
    ASSERT_EQ(parent.Build(0, {1, 0, 0, 1}), S_OK);
    ASSERT_EQ(child.Build(0, {0, 0, 1, 1}), S_OK);
    const XMath::XVector3f at = {-0.5f, -0.5f, 0}, half = {0.5f, 0.5f, 1}, along = {2, 0, 0};
    parent.SetPosition(&at, 0);
    parent.SetScale(&half, 0);
    child.SetPosition(&along, 0);
    ASSERT_EQ(parent.AttachChild(&child, nullptr), S_OK);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const Rgba red = {255, 0, 0, 255}, blue = {0, 0, 255, 255}, grey = {51, 51, 51, 255};
    for (int xy : {1, 2}) {
        ExpectNear(ReadPixel(xy, xy), red, "parent");
        ExpectNear(ReadPixel(xy + 4, xy), blue, "child");
    }
    ExpectNear(ReadPixel(1, 5), grey, "nothing above the parent yet");
    const XMath::XVector3f quarter = {0, 0, 1.5707964f};
    parent.SetRotation(&quarter, 0);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectNear(ReadPixel(1, 1), red, "parent in place");
    ExpectNear(ReadPixel(5, 1), grey, "the child has left");
    for (int x : {1, 2})
        for (int y : {5, 6}) ExpectNear(ReadPixel(x, y), blue, "child above the parent");
    ASSERT_EQ(parent.DetachChild(&child), S_OK);
    EXPECT_EQ(child.Recycle(), S_OK);
    EXPECT_EQ(parent.Recycle(), S_OK);
}

}  // namespace
