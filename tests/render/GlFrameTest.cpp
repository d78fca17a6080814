// A whole frame through the GL back end on the test pbuffer: two scene bins of the graphical
// resource manager culled and sorted into one display list, drawn by the GL draw action, and
// the screenshot of it; graph-based resource instances attached to each other, drawn where their
// transforms put them; and sprite-set and bitmap resources drawing frames of a sprite sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XBundleStringTables.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/XCamera.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/render/RenderTest.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTest.h"
#include "tests/support/ObjectFileBytes.h"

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
        // Orthographic cameras looking down -z from the origin: view = identity.
        manager = NewGreyScreenManager(kWidth, kHeight, 2);
        ASSERT_TRUE(manager);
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

// Debug lines over the frame: layer 2 and 3 have cameras deep enough for the lines' depth of
// 200 (orthographic, near -300, far 300), which lands in front of the quads (0.17 against 0.5
// of the depth range).
class GlDebugLines : public GlFrame {
protected:
    void SetUp() override
    {
        GlFrame::SetUp();
        ASSERT_EQ(manager->SetCameraCount(4), S_OK);
        for (int32_t layer : {0, 1, 2, 3}) {
            QimPtr<XCamera> camera = QimNewObject<XCamera>();
            const XMath::XVector3f eye = {0, 0, 0}, target = {0, 0, -1}, up = {0, 1, 0};
            camera->SetEyePosition(&eye);
            camera->SetTargetPosition(&target);
            camera->SetUpVector(&up);
            const float depth = layer >= 2 ? 300.0f : 1.0f;
            const XProjectionParameters ortho = {-1, 1, -1, 1, -depth, depth, 1};
            ASSERT_EQ(camera->SetProjectionParameters(&ortho), S_OK);
            manager->SetCamera(layer, camera);
        }
    }
    // Row 4 of the 8 x 8 surface has its centre at y = 0.125.
    void AddRow4Line(uint8_t layer, uint8_t r, uint8_t g, uint8_t b, uint32_t persistent)
    {
        const float from[3] = {-1.0f, 0.125f, 0.0f}, to[3] = {1.0f, 0.125f, 0.0f};
        manager->AddLine(layer, from, to, r, g, b, persistent);
    }
};

TEST_F(GlDebugLines, AreDrawnAfterTheSceneLayerByLayer)
{
    AddRow4Line(3, 0, 0, 255, 1);
    AddRow4Line(2, 0, 255, 0, 0);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);  // the first frame uploads and sets up
    AddRow4Line(2, 0, 255, 0, 0);
    AddRow4Line(9, 255, 0, 0, 0);  // a layer without a camera: not drawn
    GlCallRecorder recorder;
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    const std::vector<std::string> calls = recorder.Take();
    const std::string begin[] = {"Disable(0xBE2)", "Enable(0xB71)"};
    const auto start = std::search(calls.begin(), calls.end(), std::begin(begin), std::end(begin));
    ASSERT_NE(start, calls.end());
    const auto last = std::find(calls.rbegin(), calls.rend(), "DrawArrays(0x1, 0, 2)").base();
    ASSERT_LT(start, last);
    const std::vector<std::string> lines(start, last);
    const std::vector<std::string> camera = {"MatrixMode(0x1701)", "LoadIdentity()", "Rotatef(0, 0, 0, 1)", "MultMatrixf(*)",
                                             "MatrixMode(0x1700)", "MatrixMode(0x1700)", "LoadMatrixf(*)"};
    std::vector<std::string> expected = {"Disable(0xBE2)", "Enable(0xB71)", "Disable(0xB50)", "DepthFunc(0x203)",
                                         "Color4f(0, 0, 1, 0.5)"};
    for (const char* colour : {"Color4f(0, 1, 0, 1)", "Color4f(0, 0, 1, 1)"}) {
        expected.insert(expected.end(), camera.begin(), camera.end());
        expected.insert(expected.end(), {colour, "VertexPointer(3, 0x1406, 0, *)", "DrawArrays(0x1, 0, 2)"});
    }
    EXPECT_EQ(lines, expected);
    // Lines drawn last win: the blue persistent line over the green per-frame one.
    ExpectNear(ReadPixel(kWidth / 2, 4), {0, 0, 255, 255}, "row 4");
    ExpectNear(ReadPixel(kWidth / 2, 2), {128, 0, 128, 191}, "row 2");
    ExpectNear(ReadPixel(0, 4), {0, 0, 255, 255}, "row 4, outside the quads");
}

// The lines turn blending off behind the state manager's back; the next frame's translucent
// quad, whose blend was the last one sent, is blended all the same, and the state cache
// still knows what GL has.
TEST_F(GlDebugLines, LeaveTheNextFramesStateAsItWas)
{
    ASSERT_EQ(resources->SetSceneBinRange(1, 90), S_OK);  // the blue, blended quad alone
    AddRow4Line(2, 0, 255, 0, 0);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectNear(ReadPixel(kWidth / 2, 4), {0, 255, 0, 255}, "the line");
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    ExpectNear(ReadPixel(kWidth / 2, 4), {26, 26, 153, 191}, "blended again");
    int32_t texture = -1, colours = -1;
    g_gl.GetIntegerv(xgl::TEXTURE_2D, &texture);
    g_gl.GetIntegerv(xgl::COLOR_ARRAY, &colours);
    EXPECT_EQ(texture != 0, (g_pGLState->current.units[0] & kXglUnitTexture2D) != 0);
    EXPECT_EQ(colours != 0, g_pGLState->current.clientArrays[kXglColorArray] != 0);
}

TEST_F(GlDebugLines, TheSwitchesReachTheGlDrawAction)
{
    void* p = nullptr;
    ASSERT_EQ(manager->GetDrawAction()->QueryInterface(IID_IXOglDrawAction, &p), S_OK);
    QimPtr<IXOglDrawAction> gl;
    gl.Attach(static_cast<IXOglDrawAction*>(p));
    ASSERT_EQ(manager->SetTextureMapSwitch(1), S_OK);
    ASSERT_EQ(manager->SetShaderSwitch(1), S_OK);
    ASSERT_EQ(manager->SetTriangleSetSwitch(1), S_OK);
    ASSERT_EQ(manager->SetDrawOption(3), S_OK);
    EXPECT_EQ(gl->GetMipColourMode(), 1);
    EXPECT_EQ(gl->GetShaderColourKeyMode(), 1);
    EXPECT_EQ(gl->GetTriangleColourKeyMode(), 1);
    EXPECT_EQ(gl->GetFillOverride(), 3);
    EXPECT_EQ(manager->GetTextureMapSwitch(), 1u);
    EXPECT_EQ(manager->GetShaderSwitch(), 1u);
    EXPECT_EQ(manager->GetTriangleSetSwitch(), 1u);
    EXPECT_EQ(manager->GetDrawOption(), 3u);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);
    EXPECT_EQ(manager->GetDrawStatistic(), gl->GetColourKeyCount());
    manager->SetShaderSwitch(0);
    manager->SetTriangleSetSwitch(0);
    manager->SetTextureMapSwitch(0);
}

// The overlay's shape goes through the GL draw action after the scene: its font texture is
// uploaded, its screen text only sets up the pixel projection, and the next frame's shapes get
// their own state back.
TEST_F(GlDebugLines, TheOverlayDrawsThroughTheGlDrawAction)
{
    QimPtr<IXResourceManager> images = GetResourceManager();
    QimPtr<XImage> font = QimNewContainer<XImage>();
    font->SetFormat(kImageFormat_A8R8G8B8);
    font->SetWidth(32);
    font->SetHeight(32);
    ASSERT_EQ(font->UpdateLayout(), S_OK);
    ASSERT_EQ(images->AddImage("Font", font), S_OK);
    ASSERT_TRUE(manager->CreateDebugText("Font"));
    GlCallRecorder recorder;
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(manager->RenderFrame(16), S_OK);
        ExpectNear(ReadPixel(kWidth / 2, kHeight / 2), {128, 0, 128, 191}, "centre");
        ExpectNear(ReadPixel(0, 0), {51, 51, 51, 255}, "corner");
    }
    const std::vector<std::string> calls = recorder.Take();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("TexImage2D(", 0) == 0; }), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetIntegerv(0xBA2, *)"), 2) << "the screen text's viewport, once a frame";
    images->Purge(true);
}

// A 2 x 2 sheet of four flat colours (R5G6B5: red, green, blue, white, row by row) and a
// texture font whose frame f is texel (f % 2, f / 2).
QimPtr<XTexFont> SheetFont()
{
    QimPtr<XImage> image = QimNewContainer<XImage>();
    image->SetFormat(kImageFormat_R5G6B5);
    image->SetWidth(2);
    image->SetHeight(2);
    image->SetMipLevels(1);
    EXPECT_GE(image->UpdateLayout(), 0);
    const uint8_t texels[8] = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
    std::memcpy(image->MakeDataWritable(), texels, sizeof texels);
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    map->SetTexture(image);
    map->SetEnable(true);
    map->SetBlend(kOglBlendReplace);
    map->SetMagFilter(kFilterModeNearest);
    map->SetMinFilter(kFilterModeNearest);
    map->SetAddressModeS(kAddressModeClamp);
    map->SetAddressModeT(kAddressModeClamp);
    QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
    font->m_TextureStages.Append(map.get());
    XMath::XCoord2f* coords = font->m_CharCoords.MakeWritable(4);
    XMath::XVector2f* sizes = font->m_CharSizes.MakeWritable(4);
    for (int f = 0; f < 4; ++f) {
        coords[f] = {0.5f * static_cast<float>(f % 2), 0.5f * static_cast<float>(f / 2)};
        sizes[f] = {0.5f, 0.5f};
    }
    return font;
}

QimPtr<IXGraphSet> NewGraphSet()
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    EXPECT_EQ(made->QueryInterface(IID_IXGraphSet, &p), S_OK);
    QimPtr<IXGraphSet> set;
    set.Attach(static_cast<IXGraphSet*>(p));
    return set;
}

// The object file of the root, as the binary writer makes it.
std::string ObjectBytes(IXSerializable* pRoot)
{
    return ObjectFileBytes(pRoot);
}

// The custom descriptor's graph: one green quad.
HRESULT QuadCreate(XCustomDescriptor* pDescriptor)
{
    QimPtr<XSceneFunc> geometry = QimNewContainer<XSceneFunc>();
    geometry->SetFunction(reinterpret_cast<void*>(&DrawQuad));
    QuadColours()[geometry] = {0, 1, 0, 1};
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetShader(QimPtr<XSimpleShader>(QimNewContainer<XSimpleShader>()));
    shape->SetGeometry(geometry);
    pDescriptor->SetGraph(shape);
    return S_OK;
}

// One bundle of a sprite set and a bitmap on the sheet and a custom quad. Sprite i at the centre
// of quadrant i (x then y), half size 0.25 (pixels 1-2 or 5-6 each way), shows frame
// (i + 1) % 4: green, blue, white, red. The bitmap (frame 0, red) at the centre, half size
// 0.25: pixels 3 and 4. The custom quad, half size, at (0, -0.75): pixels 3-4 across, 0-1 up.
TEST_F(GlFrame, SpritesBitmapsAndCustomGraphsOfABundleDrawWhereTheyArePut)
{
    for (uint8_t bin : {0, 1}) {
        auto& children = static_cast<XInteriorNode*>(resources->GetSceneBin(bin)->GetChildren()[0])->GetChildren();
        children.Remove(0, children.GetCount());
    }
    QimPtr<XBundleStringTables> tables = QimNewContainer<XBundleStringTables>();
    *tables->m_CallbackFunctions.MakeWritable(1) = XString("QuadCreate");
    QimPtr<IXGraphSet> tableSet = NewGraphSet();
    tableSet->AddGraph(&GUID_BundleStringTables, tables.get(), "BundleStrings");
    const std::string strings = ObjectBytes(tableSet);
    ASSERT_EQ(resources->LoadBundleStringTablesEx("strings", strings.data(), static_cast<uint32_t>(strings.size())), S_OK);
    ASSERT_EQ(resources->RegisterCallback("QuadCreate", reinterpret_cast<XResourceCallback>(&QuadCreate)), S_OK);

    QimPtr<XSpriteSetDescriptor> sheet = QimNewObject<XSpriteSetDescriptor>();
    sheet->SetResourceId(XString("sheet"));
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
    shape->SetShader(SheetFont());
    sheet->SetShape(shape);
    QimPtr<XBitmapDescriptor> icon = QimNewObject<XBitmapDescriptor>();
    icon->SetResourceId(XString("icon"));
    icon->SetSpriteShader(SheetFont());
    QimPtr<XCustomDescriptor> quad = QimNewObject<XCustomDescriptor>();
    quad->SetResourceId(XString("quad"));
    quad->SetCallbackIndices(0, -1, -1);
    QimPtr<IXGraphSet> bundle = NewGraphSet();
    for (IXBaseResourceDescriptor* d : {static_cast<IXBaseResourceDescriptor*>(sheet.get()), static_cast<IXBaseResourceDescriptor*>(icon.get()),
                                        static_cast<IXBaseResourceDescriptor*>(quad.get())})
        bundle->AddGraph(&GUID_GeometryGraph, d, d->GetName());
    const std::string bytes = ObjectBytes(bundle);
    ASSERT_EQ(resources->LoadBundleEx("bundle", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);

    QimPtr<IXResourceInstance> sprites, bitmap, custom;
    ASSERT_EQ(resources->CreateInstance("sheet", sprites.Receive(), 0, 0), S_OK);
    ASSERT_EQ(resources->CreateInstance("icon", bitmap.Receive(), 0, 0), S_OK);
    ASSERT_EQ(resources->CreateInstance("quad", custom.Receive(), 0, 0), S_OK);
    auto* set = static_cast<XSpriteSetInstance*>(sprites.get());
    ASSERT_EQ(set->SetSpriteCount(4), S_OK);
    XMath::XCoord3f* position = set->GetPositionArray();
    XMath::XVector2f* size = set->GetSizeArray();
    uint8_t* frame = set->GetFrameNumberArray();
    for (int i = 0; i < 4; ++i) {
        position[i] = {i % 2 ? 0.5f : -0.5f, i / 2 ? 0.5f : -0.5f, 0.0f};
        size[i] = {0.25f, 0.25f};
        frame[i] = static_cast<uint8_t>((i + 1) % 4);
    }
    const XMath::XVector3f quarter = {0.25f, 0.25f, 1.0f}, half = {0.5f, 0.5f, 1.0f}, low = {0.0f, -0.75f, 0.0f};
    bitmap->SetScale(&quarter, 0);
    custom->SetScale(&half, 0);
    custom->SetPosition(&low, 0);
    ASSERT_EQ(manager->RenderFrame(16), S_OK);

    const Rgba red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};
    const Rgba shown[4] = {green, blue, white, red};
    for (int i = 0; i < 4; ++i)
        for (int d : {1, 2}) ExpectNear(ReadPixel(i % 2 ? d + 4 : d, i / 2 ? d + 4 : d), shown[i], "sprite");
    for (int x : {3, 4}) {
        for (int y : {3, 4}) ExpectNear(ReadPixel(x, y), red, "bitmap");
        for (int y : {0, 1}) ExpectNear(ReadPixel(x, y), green, "custom quad");
        ExpectNear(ReadPixel(x, 6), {51, 51, 51, 255}, "above the bitmap");
    }
    sprites = bitmap = custom = nullptr;
    ASSERT_EQ(resources->UnloadBundle("bundle"), S_OK);
}

}  // namespace
