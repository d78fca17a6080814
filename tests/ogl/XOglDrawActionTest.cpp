/*
 * Checks the draw action, and in a few tests the compile action, by the pixels they leave or the
 * GL calls they send. A test builds a small scene under m_root or a lone node, runs it through
 * Apply or Traverse, then reads pixels back or takes the calls from a GlCallRecorder. Pixel tests
 * that loop over a table clear the buffers and empty the root for each case, because both outlive
 * a frame. Some tests put a capture function into the shared table g_gl and must call
 * XglLoadLibraryApi afterwards, or later tests would still run into it. The colour key tests
 * depend on BeginApply and EndApply being paired, since keys are kept from frame to frame.
 */
#include <gtest/gtest.h>

#include "tests/ogl/DrawActionTest.h"

// Blending over the clear colour (0.2, 0.2, 0.2, 1) = (51, 51, 51, 255); expected values
// worked by hand from the blend equations.
TEST_F(DrawActionTest, BlendCases)
{
    struct Case {
        const char* name;
        BlendFactor source, dest;
        XColor4f colour;
        Rgba expected;
    };
    const Case cases[] = {
        // 0.5 * (1, 0, 0.6, 0.5) + 0.5 * (0.2, 0.2, 0.2, 1) = (0.6, 0.1, 0.4, 0.75)
        {"alpha", kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha, {1, 0, 0.6f, 0.5f}, {153, 25, 102, 191}},
        // (0.4, 0.2, 0, 0.5) + (0.2, 0.2, 0.2, 1), alpha saturated
        {"additive", kBlendFactorOne, kBlendFactorOne, {0.4f, 0.2f, 0, 0.5f}, {153, 102, 51, 255}},
        // One/Zero and MinusOne leave blending off: the source replaces the pixel
        {"replace", kBlendFactorOne, kBlendFactorZero, {0.4f, 0.2f, 0, 0.5f}, {102, 51, 0, 128}},
        {"minus one", kBlendFactorMinusOne, kBlendFactorOne, {0.4f, 0.2f, 0, 0.5f}, {102, 51, 0, 128}},
        {"unknown factor", static_cast<BlendFactor>(40), kBlendFactorOne, {0.4f, 0.2f, 0, 0.5f}, {102, 51, 0, 128}},
        // (0.2, 0.2, 0.2, 1) * (0.5, 1, 0, 1) = (0.1, 0.2, 0, 1)
        {"modulate", kBlendFactorDestColor, kBlendFactorZero, {0.5f, 1, 0, 1}, {25, 51, 0, 255}},
    };
    for (const Case& c : cases) {
        // The destination pixel takes part in the blend, so each case must start from the clear
        // colour; a pixel left by the case before would change the expected sum.
        g_gl.Clear(xgl::COLOR_BUFFER_BIT);
        // Empties the root so that the case's own quad is the only one drawn; otherwise earlier
        // quads would be blended under it.
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        AddShape(Full(c.colour), {Blend(c.source, c.dest)});
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
        ExpectNear(ReadPixel(4, 4), c.expected, c.name);
    }
}

// Reference 0.5 is tried with alpha on both sides: Greater rejects 0.4 and passes 0.6, Less passes
// 0.4, and Never rejects even 1.0. A rejected quad leaves the clear colour (51, 51, 51, 255) in
// the pixel.
TEST_F(DrawActionTest, AlphaTestCases)
{
    struct Case {
        CompareFunction func;
        float ref, alpha;
        bool drawn;
    };
    const Case cases[] = {
        {kCompareFunctionGreater, 0.5f, 0.4f, false}, {kCompareFunctionGreater, 0.5f, 0.6f, true},
        {kCompareFunctionLess, 0.5f, 0.4f, true},     {kCompareFunctionNever, 0.0f, 1.0f, false},
        {static_cast<CompareFunction>(12), 0.5f, 0.4f, true},  // unknown: the test is off
    };
    for (const Case& c : cases) {
        g_gl.Clear(xgl::COLOR_BUFFER_BIT);
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        AddShape(Full({1, 0, 0, c.alpha}), {AlphaTest(c.func, c.ref)});
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
        // The quad is drawn without blending, so its alpha lands in the pixel as it is. Adding 0.5
        // rounds to the nearest byte: 0.4 x 255 + 0.5 = 102.5 gives 102.
        const uint8_t alpha = static_cast<uint8_t>(c.alpha * 255 + 0.5f);
        ExpectNear(ReadPixel(4, 4), c.drawn ? Rgba{255, 0, 0, alpha} : Rgba{51, 51, 51, 255}, "alpha test");
    }
}

// A red quad at depth 0.5 (z 0), then a green one at depth 0.75 (z 0.5).
TEST_F(DrawActionTest, DepthCases)
{
    struct Case {
        const char* name;
        bool enable;
        CompareFunction func;
        bool writeFirst;
        Rgba expected;
    };
    // The green quad's 0.75 is compared with the red quad's stored 0.5. Less fails and red stays;
    // Greater passes. With the test off even Never cannot reject green. When the red quad writes
    // no depth, green is compared with the cleared depth instead and passes Less.
    const Case cases[] = {
        {"less fails", true, kCompareFunctionLess, true, {255, 0, 0, 255}},
        {"greater passes", true, kCompareFunctionGreater, true, {0, 255, 0, 255}},
        {"test off", false, kCompareFunctionNever, true, {0, 255, 0, 255}},
        {"first wrote no depth", true, kCompareFunctionLess, false, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        // glClear leaves the depth buffer alone while depth writes are masked. The mask is
        // therefore opened by hand first, in case an earlier frame ended with writes off; stale
        // depths would decide the next case.
        g_gl.DepthMask(1);
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        XZBufferWriteEnable* write = QimNewAttribute<XZBufferWriteEnable>();
        write->SetEnable(c.writeFirst);
        AddShape(Full({1, 0, 0, 1}, 0.0f), {DepthTest(true, kCompareFunctionLessEqual), write});
        AddShape(Full({0, 1, 0, 1}, 0.5f), {DepthTest(c.enable, c.func)});
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
        ExpectNear(ReadPixel(4, 4), c.expected, c.name);
    }
}

// The first quad (left half, blue) writes 1 into the stencil where it is drawn; the second
// (everywhere, yellow) is drawn where the stencil equals 1. The replace is given as
// DepthFailOp, which goes to GL's depth-pass position.
TEST_F(DrawActionTest, StencilCases)
{
    struct Case {
        const char* name;
        StencilOp depthPass, depthFail;
        Rgba left, right;
    };
    // In the first case the left half holds stencil 1, so yellow covers blue there and is rejected
    // on the right. In the second the stencil keeps its cleared 0, the Equal 1 test rejects yellow
    // everywhere, and blue stays on the left.
    const Case cases[] = {
        {"replace on pass", kStencilOpKeep, kStencilOpReplace, {255, 255, 0, 255}, {51, 51, 51, 255}},
        {"replace on depth fail only", kStencilOpReplace, kStencilOpKeep, {0, 0, 255, 255}, {51, 51, 51, 255}},
    };
    for (const Case& c : cases) {
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT | xgl::STENCIL_BUFFER_BIT);
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        Quad left = Full({0, 0, 1, 1});
        // Ends the quad at the middle of the view, so it covers pixels 0 to 3 of the 8 across. The
        // probe at x 1 lies inside it and the one at x 6 outside.
        left.x1 = 0;
        AddShape(left, {Stencil(kCompareFunctionAlways, 1, kStencilOpKeep, c.depthPass, c.depthFail)});
        AddShape(Full({1, 1, 0, 1}),
                 {Stencil(kCompareFunctionEqual, 1, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep),
                  DepthTest(false, kCompareFunctionAlways)});
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
        ExpectNear(ReadPixel(1, 4), c.left, c.name);
        ExpectNear(ReadPixel(6, 4), c.right, c.name);
    }
}

TEST_F(DrawActionTest, ScissorCases)
{
    struct Case {
        bool enable;
        uint32_t left, bottom, width, height;
        int x, y;
        bool drawn;
    };
    // The box at 2 with size 4 covers pixels 2 to 5 on each axis: (3, 3) is inside, (1, 3) is left
    // of it, and (6, 6) is the first pixel past its far corner. With the scissor off, (1, 1) is
    // drawn. The last case gives a left edge and a width beyond the signed range glScissor takes,
    // and pixel (0, 0) must stay undrawn.
    const Case cases[] = {
        {true, 2, 2, 4, 4, 3, 3, true},  {true, 2, 2, 4, 4, 1, 3, false}, {true, 2, 2, 4, 4, 6, 6, false},
        {false, 2, 2, 4, 4, 1, 1, true}, {true, 0x80000000u, 0, 0xFFFFFFFFu, 8, 0, 0, false},
    };
    for (const Case& c : cases) {
        // glClear obeys the scissor test as well. If the case before left its box on, the clear
        // still reaches everything that case drew, because the drawing was bounded by the same
        // box.
        g_gl.Clear(xgl::COLOR_BUFFER_BIT);
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        XScissorMode* scissor = QimNewAttribute<XScissorMode>();
        scissor->SetEnable(c.enable);
        scissor->SetLeft(c.left);
        scissor->SetBottom(c.bottom);
        scissor->SetWidth(c.width);
        scissor->SetHeight(c.height);
        AddShape(Full({0, 1, 1, 1}), {scissor});
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
        ExpectNear(ReadPixel(c.x, c.y), c.drawn ? Rgba{0, 255, 255, 255} : Rgba{51, 51, 51, 255}, "scissor");
    }
}

// A quad over pixels 3-4 moved right by half the view (two pixels) by the view matrix.
TEST_F(DrawActionTest, ShapeIsDrawnAtItsTransformedPosition)
{
    // The view runs from -1 to 1 over 8 pixels, 4 pixels a unit, so -0.25 to 0.25 covers pixels 3
    // and 4. Moved by 0.5 the quad covers 5 and 6, which is why 3 and 7 are probed for the clear
    // colour.
    AddShape({-0.25f, -0.25f, 0.25f, 0.25f, 0, {1, 0, 0, 1}}, {});
    XMath::XMatrix4f view;
    view.SetIdentity();
    // Matrices here keep the translation in their fourth row, so m[3][0] is the move along x.
    view.m[3][0] = 0.5f;
    m_action->SetViewMatrix(&view);
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
    ExpectNear(ReadPixel(3, 3), {51, 51, 51, 255}, "left of it");
    ExpectNear(ReadPixel(5, 3), {255, 0, 0, 255}, "moved");
    ExpectNear(ReadPixel(6, 4), {255, 0, 0, 255}, "moved");
    ExpectNear(ReadPixel(7, 4), {51, 51, 51, 255}, "right of it");
}

// A triangle set through the geometry handlers: (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5) covers
// pixels 2-5 of its lower-left half; the view matrix moves it up by half the view (2 pixels).
TEST_F(DrawActionTest, TriangleSetIsDrawnAtItsTransformedPosition)
{
    XTriangleSet* triangle = QimNewContainer<XTriangleSet>();
    triangle->SetPrimitiveCount(1);
    XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
    XMath::XCoord3f* p = coords->GetElements().MakeWritable(3);
    p[0] = {-0.5f, -0.5f, 0};
    p[1] = {0.5f, -0.5f, 0};
    p[2] = {-0.5f, 0.5f, 0};
    triangle->SetCoordSet(coords);
    XConstColorSet* colour = QimNewContainer<XConstColorSet>();
    colour->SetColor({0, 1, 0, 1});
    triangle->SetColorSet(colour);
    XShape* shape = AddShape(kFull, {});
    // Takes the place of the quad that AddShape gave the shape; the shader set up by AddShape
    // stays in use.
    shape->SetGeometry(triangle);
    XMath::XMatrix4f view;
    view.SetIdentity();
    view.m[3][1] = 0.5f;
    m_action->SetViewMatrix(&view);
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
    struct Pixel {
        int x, y;
        bool inside;
    };
    // After the move the corners are at pixels (2, 4), (6, 4) and (2, 8), with the long side along
    // x + y = 10. Pixel (4, 4) has its centre at (4.5, 4.5), sum 9, and is inside; (5, 7) sums to
    // 13 and is outside. Pixel (2, 2) would be covered only if the move were lost.
    const Pixel pixels[] = {{2, 4, true}, {2, 2, false}, {4, 4, true}, {5, 7, false}, {2, 6, true}, {6, 4, false}};
    for (const Pixel& q : pixels)
        ExpectNear(ReadPixel(q.x, q.y), q.inside ? Rgba{0, 255, 0, 255} : Rgba{51, 51, 51, 255}, "triangle");
    EXPECT_EQ(m_action->GetPrimitiveCount(), 1);
}

// Two shapes in two frames make four draws under the same matrix. One LoadMatrixf must serve them
// all, so the action has to remember across frames what GL already holds.
TEST_F(DrawActionTest, ModelViewIsLoadedOnlyAfterItChanged)
{
    AddShape(kFull, {});
    AddShape(kFull, {});
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    m_action->Apply(m_root.get());
    int loads = 0;
    // Adds 1 for each call whose name starts with LoadMatrixf, since the comparison converts to 0
    // or 1.
    for (const std::string& call : recorder.Take()) loads += call.rfind("LoadMatrixf", 0) == 0;
    EXPECT_EQ(loads, 1);
}

// A shape that leaves blending to the default: the default is sent once, and again in the
// frame after a setter changed it. Pixels over the clear colour (51, 51, 51, 255), by hand:
// replace gives (0.4, 0.2, 0, 0.5); One, One gives (0.4 + 0.2, 0.2 + 0.2, 0 + 0.2, 1).
TEST_F(DrawActionTest, ADefaultChangedBetweenFramesIsSentInTheNextFrame)
{
    AddShape(Full({0.4f, 0.2f, 0, 0.5f}), {});
    // The class gets its slot and default now, and every live manager the default.
    ASSERT_EQ(QimClass::Initialise(XBlendModeGL::GetClassObject()), S_OK);
    // The default is found by its class, because the slot number is given out at run time. Slots
    // may be empty, hence the null check before GetClass. The pointer found is the manager's own
    // object, so the setters called on it below change the default itself.
    XBlendModeGL* blend = nullptr;
    uint32_t count = 0;
    XAttribute* const* defaults = Action()->GetManager()->GetDefaultAttributes(&count);
    for (uint32_t slot = 0; slot < count; ++slot)
        if (defaults[slot] && defaults[slot]->GetClass() == XBlendModeGL::GetClassObject())
            blend = static_cast<XBlendModeGL*>(defaults[slot]);
    ASSERT_NE(blend, nullptr);
    // Keeps the calls that concern blending: Enable or Disable of 0xBE2, which is GL_BLEND, and
    // BlendFunc. Other state sent in the same frame would make the exact comparisons below fail.
    auto blendCalls = [](const std::vector<std::string>& calls) {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.find("0xBE2") != std::string::npos || call.rfind("BlendFunc", 0) == 0) found.push_back(call);
        return found;
    };
    GlCallRecorder recorder;
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
    EXPECT_EQ(blendCalls(recorder.Take()), (std::vector<std::string>{"Disable(0xBE2)"}));
    ExpectNear(ReadPixel(4, 4), {102, 51, 0, 128}, "replace");
    g_gl.Clear(xgl::COLOR_BUFFER_BIT);
    // Take hands over the calls and empties the recorder, so this drops the Clear and whatever
    // came before the frame under test.
    recorder.Take();
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
    EXPECT_EQ(blendCalls(recorder.Take()), std::vector<std::string>{}) << "unchanged: not sent again";
    blend->SetSourceFactor(kBlendFactorOne);
    blend->SetDestFactor(kBlendFactorOne);
    g_gl.Clear(xgl::COLOR_BUFFER_BIT);
    recorder.Take();
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
    EXPECT_EQ(blendCalls(recorder.Take()), (std::vector<std::string>{"Enable(0xBE2)", "BlendFunc(0x1, 0x1)"}));
    ExpectNear(ReadPixel(4, 4), {153, 102, 51, 255}, "additive");
    // One with Zero is the replace case again, which is expressed by switching blending off; no
    // BlendFunc goes out for it.
    blend->SetDestFactor(kBlendFactorZero);
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
    EXPECT_EQ(blendCalls(recorder.Take()), (std::vector<std::string>{"Disable(0xBE2)"}));
}

// The calls of single attributes, as the state manager sends them after the defaults.
TEST_F(DrawActionTest, AttributeCalls)
{
    // Each attribute is traversed on its own and the whole list of calls is compared, so a
    // superfluous call fails the case just as a missing one does.
    struct Case {
        const char* name;
        XAttribute* attribute;
        std::vector<std::string> calls;
    };
    XPolygonOffset* offset = QimNewAttribute<XPolygonOffset>();
    offset->SetZSlopeScale(2);
    offset->SetZOffset(3);
    XShadeMode* phong = QimNewAttribute<XShadeMode>();
    phong->SetShadeMode(kShadeModePhong);
    XShadeMode* flat = QimNewAttribute<XShadeMode>();
    flat->SetShadeMode(kShadeModeFlat);
    XPointSize* points = QimNewAttribute<XPointSize>();
    points->SetPointSize(4);
    XLineWidth* lines = QimNewAttribute<XLineWidth>();
    lines->SetLineWidth(3);
    // Setter values are chosen to differ so that swapped arguments show: slope 2 and offset 3 must
    // arrive as PolygonOffset(2, 3). Blending goes off for One with Zero and where a factor is
    // MinusOne, and a stencil operation the table does not cover switches the stencil test off.
    // Phong expects an empty list: no ShadeModel call at all.
    const Case cases[] = {
        // FailOp Keep, DepthFailOp Zero, DepthPassOp Replace
        {"stencil", Stencil(kCompareFunctionLessEqual, 3, kStencilOpKeep, kStencilOpReplace, kStencilOpZero),
         {"Enable(0xB90)", "StencilFunc(0x203, 3, 0xFF)", "StencilOp(0x1E00, 0x1E01, 0x0)"}},
        {"stencil op past the table", Stencil(kCompareFunctionLess, 1, kStencilOpIncrWrap, kStencilOpKeep, kStencilOpKeep),
         {"Disable(0xB90)"}},
        {"blend", Blend(kBlendFactorSrcAlpha, kBlendFactorOne), {"Enable(0xBE2)", "BlendFunc(0x302, 0x1)"}},
        {"polygon offset", offset, {"Enable(0x8037)", "PolygonOffset(2, 3)"}},
        {"phong sends nothing", phong, {}},
        {"flat", flat, {"ShadeModel(0x1D00)"}},
        {"point size", points, {"PointSize(4)"}},
        {"line width", lines, {"LineWidth(3)"}},
        {"one and zero leave blending off", Blend(kBlendFactorOne, kBlendFactorZero), {"Disable(0xBE2)"}},
        {"minus one leaves blending off", Blend(kBlendFactorSrcAlpha, kBlendFactorMinusOne), {"Disable(0xBE2)"}},
    };
    for (const Case& c : cases) {
        // The table holds raw pointers; this reference keeps the attribute alive while it is
        // traversed and is dropped at the end of the turn.
        QimPtr<XAttribute> held = c.attribute;
        GlCallRecorder recorder;
        Action()->Traverse(c.attribute);
        EXPECT_EQ(recorder.Take(), c.calls) << c.name;
    }
}

namespace {

// Colours last sent, by GL parameter name. CaptureMaterial stores them here and does not pass them
// on, so GL's own material is unchanged while it is installed.
std::map<uint32_t, std::array<float, 4>> s_material;
void CaptureMaterial(uint32_t face, uint32_t pname, const float* params)
{
    // OpenGL ES 1 accepts material calls for both faces together only, so another face value would
    // be an error there.
    EXPECT_EQ(face, xgl::FRONT_AND_BACK);
    std::copy(params, params + 4, s_material[pname].begin());
}

}  // namespace

// Each material colour reaches its own GL parameter.
TEST_F(DrawActionTest, MaterialColoursGoToTheirParameters)
{
    QimPtr<XMaterial> material = QimNewAttribute<XMaterial>();
    // The sixteen components are spread so that no two of the four colours are equal; a colour
    // sent to the wrong parameter cannot pass by chance.
    const XColor4f diffuse = {0.1f, 0.2f, 0.3f, 0.4f}, ambient = {0.5f, 0.6f, 0.7f, 0.8f};
    const XColor4f specular = {0.9f, 1, 0, 1}, emissive = {0, 0, 1, 0.5f};
    material->SetDiffuse(&diffuse);
    material->SetAmbient(&ambient);
    material->SetSpecular(&specular);
    material->SetEmissive(&emissive);
    material->SetPower(12);
    // The map outlives the test body, so old entries are dropped before the new ones are compared.
    s_material.clear();
    {
        GlCallRecorder recorder;
        Action()->Traverse(material.get());
        EXPECT_EQ(recorder.Take()[0], "Materialf(0x408, 0x1601, 12)");
    }
    // Installed after the recorder's scope has ended, so the colours go straight to
    // CaptureMaterial. The table is loaded again right after the traversal, before the
    // comparisons.
    g_gl.Materialfv = &CaptureMaterial;
    Action()->Traverse(material.get());
    XglLoadLibraryApi();
    using C = std::array<float, 4>;
    EXPECT_EQ(s_material[xgl::DIFFUSE], (C{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(s_material[xgl::AMBIENT], (C{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(s_material[xgl::SPECULAR], (C{0.9f, 1, 0, 1}));
    EXPECT_EQ(s_material[xgl::EMISSION], (C{0, 0, 1, 0.5f}));
}

// A multi-texture shader's attributes are sent like a simple shader's.
TEST_F(DrawActionTest, MultiTexShaderSendsItsAttributes)
{
    QimPtr<XMultiTexShader> shader = QimNewContainer<XMultiTexShader>();
    // The attribute is appended to the shader directly, and the check below searches the whole
    // recording, because the shader may send other state around it.
    shader->m_Attributes.Append(Blend(kBlendFactorSrcAlpha, kBlendFactorOne));
    GlCallRecorder recorder;
    Action()->Traverse(shader.get());
    const std::vector<std::string> calls = recorder.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "BlendFunc(0x302, 0x1)"), calls.end()) << ::testing::PrintToString(calls);
}

namespace {

// Counts how often the fill mode is really dispatched. CountFillMode stands in for the usual
// handler and sends nothing to GL.
int s_fillModes = 0;
HRESULT CountFillMode(XActionBase*, XContainer*)
{
    ++s_fillModes;
    return S_OK;
}

}  // namespace

// The fill override is kept, and setting it makes the fill mode go again at the next shape.
TEST_F(DrawActionTest, FillOverrideForgetsTheFillMode)
{
    AddShape(kFull, {QimNewAttribute<XFillMode>()});
    ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XFillMode::GetClassObject(), &CountFillMode, kActionModeInherit), S_OK);
    s_fillModes = 0;
    m_action->Apply(m_root.get());
    m_action->Apply(m_root.get());
    // Two frames dispatch the fill mode once, because an attribute that is already in force is not
    // sent again. SetFillOverride must make the action forget that, so the third frame brings the
    // count to 2.
    EXPECT_EQ(s_fillModes, 1);
    EXPECT_EQ(m_action->SetFillOverride(2), S_OK);
    EXPECT_EQ(m_action->GetFillOverride(), 2);
    m_action->Apply(m_root.get());
    EXPECT_EQ(s_fillModes, 2);
}

// A refused context still replaces the old one: after a null the getter returns null, not the
// previous context. 0x80070057 is E_INVALIDARG. The root node is passed last as an object that is
// no render context.
TEST_F(DrawActionTest, SetRenderContextRefusesMissingContexts)
{
    // The cast goes through IXOglRenderContext first to choose which IUnknown base is compared; an
    // object with several interfaces can have several, at different addresses.
    EXPECT_EQ(m_action->GetRenderContext(), static_cast<IUnknown*>(static_cast<IXOglRenderContext*>(m_context.get())));
    EXPECT_EQ(m_action->SetRenderContext(nullptr), static_cast<HRESULT>(0x80070057u));
    EXPECT_EQ(m_action->GetRenderContext(), nullptr);  // the previous context is let go
    EXPECT_EQ(m_action->SetRenderContext(m_context.get()), S_OK);
    EXPECT_EQ(m_action->SetRenderContext(m_root.get()), static_cast<HRESULT>(0x80070057u));
}

namespace {

// Two results for the walk tests: a negative HRESULT, which has its top bit set and means failure,
// and 7, a success code other than S_OK. Both values are unusual, so a test can tell that exactly
// this result came back.
HRESULT Fail(XActionBase*, XContainer*) { return static_cast<HRESULT>(0x80001234u); }
HRESULT Seven(XActionBase*, XContainer*) { return 7; }

}  // namespace

// The handler for the quads' node class fails at the first shape. Apply must return that very
// code, and no Color4f may appear from either shape.
TEST_F(DrawActionTest, NegativeResultStopsTheWalkAndIsReturned)
{
    AddShape(kFull, {});
    AddShape(Full({0, 0, 1, 1}), {});
    ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XSceneFunc::GetClassObject(), &Fail, kActionModeInherit), S_OK);
    GlCallRecorder recorder;
    EXPECT_EQ(m_action->Apply(m_root.get()), static_cast<HRESULT>(0x80001234u));
    int shaders = 0;
    for (const std::string& call : recorder.Take()) shaders += call.rfind("Color4f", 0) == 0;
    EXPECT_EQ(shaders, 0);
}

// With no geometry to visit, the shape's result is what its shader's handler returned. The 7 shows
// that a success code is passed up as it is and not flattened to S_OK.
TEST_F(DrawActionTest, ShapeWithoutGeometryGivesTheShadersResult)
{
    XShape* shape = AddShape(kFull, {});
    shape->SetGeometry(nullptr);
    ASSERT_EQ(m_action->GetDispatchTable()->AddHandler(XSimpleShader::GetClassObject(), &Seven, kActionModeInherit),
              S_OK);
    EXPECT_EQ(m_action->Apply(shape), 7);
}

// Culling is switched without a frame being drawn: both setters send their call right away, and
// 0xB44 is GL_CULL_FACE. Disabling culling sends Disable, so the flag and the GL switch run in
// opposite directions.
TEST_F(DrawActionTest, SetCullDisabledSwitchesCullingAtOnce)
{
    GlCallRecorder recorder;
    m_action->SetCullDisabled(1);
    m_action->SetCullDisabled(0);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"Disable(0xB44)", "Enable(0xB44)"}));
    EXPECT_EQ(m_action->GetCullDisabled(), 0);
}

// The scratch buffer is made in the first frame with the size set by then. A later SetBufferSize
// leaves it as it is: 64 is asked for and 4096 stays. Set the size before the first Apply.
TEST_F(DrawActionTest, ScratchSizeTakesEffectAtTheFirstFrameOnly)
{
    m_action->SetBufferSize(4096);
    m_action->Apply(m_root.get());
    ASSERT_NE(Action()->GetScratchBuffer(), nullptr);
    m_action->SetBufferSize(64);
    EXPECT_EQ(Action()->GetScratchSize(), 4096u);
}

// The table has 5 x 5 x 5 = 125 entries, with a and b running from 1 to 5 and c from 0 to 4. Entry
// 7 is 0 + 5 + 2, giving (51, 102, 153) = 0x336699 under an alpha of 0xFF. An index past 124 gives
// 0, which is fully transparent.
TEST_F(DrawActionTest, ColourKeyTable)
{
    // 25 (a - 1) + 5 (b - 1) + c -> (51 a, 51 b, 51 c + 51)
    EXPECT_EQ(XOglDrawAction::GetColourKeyColour(0), 0xFF333333u);
    EXPECT_EQ(XOglDrawAction::GetColourKeyColour(7), 0xFF336699u);    // a 1, b 2, c 2
    EXPECT_EQ(XOglDrawAction::GetColourKeyColour(124), 0xFFFFFFFFu);  // a 5, b 5, c 4
    EXPECT_EQ(XOglDrawAction::GetColourKeyColour(125), 0u);
}

// A key gets the next free index when it is first looked up and keeps it only while each frame
// looks it up again. Keys 10 and 11 take 0 and 1. The second frame asks for 11 alone, so 10 is
// forgotten and comes back in the third as a new key with index 2, not 0.
TEST_F(DrawActionTest, ColourKeysLiveWhileTheirKeyIsDrawnEveryFrame)
{
    XOglDrawAction* action = Action();
    action->BeginApply(nullptr);
    EXPECT_EQ(action->LookupColourKey(10), 0u);
    EXPECT_EQ(action->LookupColourKey(11), 1u);
    EXPECT_EQ(action->LookupColourKey(10), 0u);
    action->EndApply(nullptr);
    action->BeginApply(nullptr);
    EXPECT_EQ(action->LookupColourKey(11), 1u);  // key 10 is not drawn in this frame
    action->EndApply(nullptr);
    action->BeginApply(nullptr);
    EXPECT_EQ(action->LookupColourKey(10), 2u);
    action->EndApply(nullptr);
    action->BeginApply(nullptr);
    // Indices 0 to 2 have been handed out, so these 122 new keys take 3 to 124 and use up the 125
    // colours. The next new key wraps round to index 0.
    for (uint32_t key = 100; key < 100 + 122; ++key) action->LookupColourKey(key);
    EXPECT_EQ(action->LookupColourKey(5000), 0u);  // the 126th distinct key
    action->EndApply(nullptr);
}

// The failing handler shows whether the walk reaches geometry. With the flag at its starting value
// 1 the failure comes back; with the flag at 0 the shape's geometry is left out and Apply
// succeeds.
TEST_F(DrawActionTest, CompileActionWalksShapesAndHonoursTheGeometryFlag)
{
    QimPtr<IXOglCompileAction> compile;
    QimCreateInstance(CLSID_XOglCompileAction)
        ->QueryInterface(IID_IXOglCompileAction, reinterpret_cast<void**>(compile.Receive()));
    ASSERT_TRUE(compile);
    XShape* shape = AddShape(kFull, {});
    ASSERT_EQ(compile->GetDispatchTable()->AddHandler(XSceneFunc::GetClassObject(), &Fail, kActionModeInherit), S_OK);
    EXPECT_EQ(compile->Apply(m_root.get()), static_cast<HRESULT>(0x80001234u));
    EXPECT_EQ(compile->GetGeometryFlag(), 1);
    compile->SetGeometryFlag(0);
    EXPECT_EQ(compile->Apply(shape), S_OK);
    compile->SetDrawAction(m_action.get());
    EXPECT_EQ(compile->GetDrawAction(), m_action.get());
    compile->SetDrawAction(nullptr);
}

// Geometry

namespace {

// Coordinates 0.1 apart along x. The geometry tests look at how many there are, not at where they
// lie.
XCoord3fSet* Coords(uint32_t n)
{
    XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
    XMath::XCoord3f* out = coords->GetElements().MakeWritable(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = {0.1f * static_cast<float>(i), 0, 0};
    return coords;
}

template <class G>
G* GeoSet(uint32_t primitives, uint32_t vertices)
{
    // Primitive and vertex counts are given separately so that a test can make them disagree, such
    // as ten triangles over 7 vertices.
    G* geoSet = QimNewContainer<G>();
    geoSet->SetPrimitiveCount(primitives);
    geoSet->SetCoordSet(Coords(vertices));
    return geoSet;
}

XIndexSet* Indices(uint32_t n)
{
    XIndexSet* indices = QimNewContainer<XIndexSet>();
    uint16_t* out = indices->GetIndex().MakeWritable(n);
    // Index i names vertex i. Indices are 16-bit, so n must not exceed 65536 or the values would
    // wrap.
    for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint16_t>(i);
    return indices;
}

// The draw calls of a recording, without the state the flushes send.
std::vector<std::string> Draws(std::vector<std::string> calls)
{
    std::vector<std::string> draws;
    for (std::string& call : calls)
        if (call.rfind("Draw", 0) == 0) draws.push_back(call);
    return draws;
}

// A geo set drawn alone: its draw calls and the primitive count the action reports.
struct DrawCase {
    const char* name;
    XGeoSet* geoSet;
    std::vector<std::string> draws;
    int32_t primitives;
};

template <size_t N>
void ExpectDraws(IXOglDrawAction* action, const DrawCase (&cases)[N])
{
    // Each geometry set is applied on its own, without a shape or a shader, and the action's
    // primitive count covers that one Apply. The held reference releases the set after its case.
    for (const DrawCase& c : cases) {
        QimPtr<XGeoSet> held = c.geoSet;
        GlCallRecorder recorder;
        ASSERT_EQ(action->Apply(c.geoSet), S_OK) << c.name;
        EXPECT_EQ(Draws(recorder.Take()), c.draws) << c.name;
        EXPECT_EQ(action->GetPrimitiveCount(), c.primitives) << c.name;
    }
}

}  // namespace

TEST_F(DrawActionTest, PrimitiveCallsAndCounts)
{
    auto* strip = GeoSet<XTriangleStripSet>(2, 8);
    Fill<uint16_t>(strip->GetStripLength(), {5, 3});
    // The strip of 4 uses vertices 0 to 3. The next asks for 6 from vertex 4 on, but only 4, 5 and
    // 6 exist, so it is cut to 3. The third primitive has no length entry and draws nothing.
    auto* cutStrip = GeoSet<XTriangleStripSet>(3, 7);  // the second strip ends past the vertices; no third length
    Fill<uint16_t>(cutStrip->GetStripLength(), {4, 6});
    auto* shortStrip = GeoSet<XTriangleStripSet>(2, 8);  // a strip of two vertices draws nothing but takes its place
    Fill<uint16_t>(shortStrip->GetStripLength(), {2, 5});
    auto* indexedStrip = GeoSet<XIndexedTriangleStripSet>(2, 8);
    Fill<uint16_t>(indexedStrip->GetStripLength(), {5, 3});
    indexedStrip->SetIndexSet(Indices(8));
    auto* fan = GeoSet<XTriangleFanSet>(1, 6);
    Fill<uint16_t>(fan->GetFanLength(), {6});
    auto* lineStrip = GeoSet<XIndexedLineStripSet>(1, 4);
    Fill<uint16_t>(lineStrip->GetStripLength(), {4});
    lineStrip->SetIndexSet(Indices(4));
    auto* triangles = GeoSet<XIndexedTriangleSet>(2, 6);
    triangles->SetIndexSet(Indices(6));
    auto* badIndex = GeoSet<XIndexedTriangleSet>(2, 5);  // index 5 of the second triangle is past the vertices
    badIndex->SetIndexSet(Indices(6));
    auto* wideIndex = GeoSet<XIndexedTriangleSet>(1, 3);  // 8-bit indices are not drawn
    wideIndex->SetIndexSet(QimNewContainer<XIndexSet8>());
    // Strips and fans without indices count their vertices, 5 + 3 = 8, while indexed triangle
    // strips count triangles, (5 - 2) + (3 - 2) = 4. The short strip still uses up vertices 0 and
    // 1, so the one after it starts at 2. Seven vertices hold two whole triangles, hence 6 are
    // drawn.
    const DrawCase cases[] = {
        {"triangles", GeoSet<XTriangleSet>(10, 30), {"DrawArrays(0x4, 0, 30)"}, 10},
        {"short of vertices", GeoSet<XTriangleSet>(10, 7), {"DrawArrays(0x4, 0, 6)"}, 2},
        {"strips", strip, {"DrawArrays(0x5, 0, 5)", "DrawArrays(0x5, 5, 3)"}, 8},
        {"strip past the vertices", cutStrip, {"DrawArrays(0x5, 0, 4)", "DrawArrays(0x5, 4, 3)"}, 7},
        {"strip too short", shortStrip, {"DrawArrays(0x5, 2, 5)"}, 5},
        {"indexed strips", indexedStrip, {"DrawElements(0x5, 5, 0x1403, *)", "DrawElements(0x5, 3, 0x1403, *)"}, 4},
        {"fan", fan, {"DrawArrays(0x6, 0, 6)"}, 6},
        {"points", GeoSet<XPointSet>(3, 3), {"DrawArrays(0x0, 0, 3)"}, 3},
        {"lines", GeoSet<XLineSet>(2, 4), {"DrawArrays(0x1, 0, 4)"}, 2},
        {"indexed line strip", lineStrip, {"DrawElements(0x3, 4, 0x1403, *)"}, 4},
        {"indexed triangles", triangles, {"DrawElements(0x4, 6, 0x1403, *)"}, 2},
        {"bad index", badIndex, {"DrawElements(0x4, 3, 0x1403, *)"}, 1},
        {"8-bit indices", wideIndex, {}, 0},
    };
    ExpectDraws(m_action, cases);
}

namespace {

// A vertex-data set of n zeroed elements.
template <class S>
S* Set(uint32_t n)
{
    S* set = QimNewContainer<S>();
    // A count of 0 is used as well, for a set that is present but holds nothing; the fill then
    // does nothing.
    auto* out = set->GetElements().MakeWritable(n);
    std::fill(out, out + n, typename S::ElementType{});
    return set;
}

}  // namespace

// Every array switched on bounds what is drawn, not only the coordinates: ten triangles over 30
// coordinates with one other set of fewer elements draw as many whole triangles as that set
// holds (9 colours: 3, 12 normals: 4, 7 texture coordinates: 2); a set with no elements is
// switched off and a constant colour holds any count, so neither limits the draw.
TEST_F(DrawActionTest, EveryArraySwitchedOnLimitsTheDrawnVertices)
{
    // Runs a setter on a fresh geometry set and hands the set back, so each case can be built
    // inside the table itself.
    auto with = [](XGeoSet* geoSet, auto setter) {
        setter(geoSet);
        return geoSet;
    };
    XConstColorSet* constant = QimNewContainer<XConstColorSet>();
    constant->SetColor({1, 1, 1, 1});
    // Five colours serve indices 0 to 4. The first triangle uses 0 to 2 and is drawn; the second
    // uses 3 to 5, and index 5 has no colour, so drawing stops after 3 indices.
    auto* indexed = GeoSet<XIndexedTriangleSet>(2, 6);  // the second triangle uses vertex 5 of 5 colours
    indexed->SetIndexSet(Indices(6));
    indexed->SetColorSet(Set<XColor4ubSet>(5));
    // Colours alone give no positions, so even a complete set of three draws nothing.
    auto* noCoords = QimNewContainer<XTriangleSet>();
    noCoords->SetPrimitiveCount(1);
    noCoords->SetColorSet(Set<XColor4ubSet>(3));
    const DrawCase cases[] = {
        {"9 colours", with(GeoSet<XTriangleSet>(10, 30), [](XGeoSet* g) { g->SetColorSet(Set<XColor4ubSet>(9)); }),
         {"DrawArrays(0x4, 0, 9)"}, 3},
        {"12 normals", with(GeoSet<XTriangleSet>(10, 30), [](XGeoSet* g) { g->SetNormalSet(Set<XNormal3fSet>(12)); }),
         {"DrawArrays(0x4, 0, 12)"}, 4},
        {"7 texture coordinates",
         with(GeoSet<XTriangleSet>(10, 30), [](XGeoSet* g) { g->SetTexCoordSet(Set<XTexCoord2fSet>(7)); }),
         {"DrawArrays(0x4, 0, 6)"}, 2},
        {"no colours", with(GeoSet<XTriangleSet>(10, 30), [](XGeoSet* g) { g->SetColorSet(Set<XColor4fSet>(0)); }),
         {"DrawArrays(0x4, 0, 30)"}, 10},
        {"constant colour", with(GeoSet<XTriangleSet>(10, 30), [constant](XGeoSet* g) { g->SetColorSet(constant); }),
         {"DrawArrays(0x4, 0, 30)"}, 10},
        {"indexed past the colours", indexed, {"DrawElements(0x4, 3, 0x1403, *)"}, 1},
        {"colours without coordinates", noCoords, {}, 0},
    };
    ExpectDraws(m_action, cases);
}

namespace {

// Collects the index pointer of each DrawElements call. Nothing is passed on to GL, so no drawing
// happens while it is installed.
std::vector<const void*> s_elementPointers;
void CaptureDrawElements(uint32_t, int32_t, uint32_t, const void* indices) { s_elementPointers.push_back(indices); }

const void* s_vertexPointer = nullptr;
void CaptureVertexPointer(int32_t, uint32_t, int32_t, const void* pointer) { s_vertexPointer = pointer; }

}  // namespace

// The second strip must start where the first one's 5 indices end. At two bytes for a 16-bit index
// that is 10 bytes further on.
TEST_F(DrawActionTest, IndexedStripsAdvanceTwoBytesPerIndex)
{
    QimPtr<XIndexedTriangleStripSet> strip = GeoSet<XIndexedTriangleStripSet>(2, 8);
    Fill<uint16_t>(strip->GetStripLength(), {5, 3});
    strip->SetIndexSet(Indices(8));
    s_elementPointers.clear();
    g_gl.DrawElements = &CaptureDrawElements;
    m_action->Apply(strip.get());
    // Restores the table before the ASSERT below, which leaves the test at once when it fails; the
    // capture function would otherwise stay installed.
    XglLoadLibraryApi();
    ASSERT_EQ(s_elementPointers.size(), 2u);
    EXPECT_EQ(static_cast<const uint8_t*>(s_elementPointers[1]) - static_cast<const uint8_t*>(s_elementPointers[0]), 10);
}

// A colour array switched on by one set must not leak into the next. After a coloured set, an
// empty colour set has to send DisableClientState(0x8076), the GL_COLOR_ARRAY switch, and no
// ColorPointer.
TEST_F(DrawActionTest, EmptySetsTurnTheirArraysOff)
{
    QimPtr<XTriangleSet> coloured = GeoSet<XTriangleSet>(1, 3);
    XColor4ubSet* colours = QimNewContainer<XColor4ubSet>();
    colours->GetElements().MakeWritable(3);
    coloured->SetColorSet(colours);
    QimPtr<XTriangleSet> empty = GeoSet<XTriangleSet>(1, 3);
    empty->SetColorSet(QimNewContainer<XColor4fSet>());
    // Switches the colour array on first. Without this there would be nothing to turn off, and the
    // DisableClientState the test looks for would have no reason to be sent.
    m_action->Apply(coloured.get());
    EXPECT_EQ(g_pGLState->current.clientArrays[kXglColorArray], 1);
    GlCallRecorder recorder;
    m_action->Apply(empty.get());
    const std::vector<std::string> calls = recorder.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DisableClientState(0x8076)"), calls.end()) << ::testing::PrintToString(calls);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "ColorPointer(4, 0x1406, 0, *)"), calls.end());
    // A constant colour turns the colour array off and becomes the current colour.
    m_action->Apply(coloured.get());
    QimPtr<XTriangleSet> constant = GeoSet<XTriangleSet>(1, 3);
    XConstColorSet* red = QimNewContainer<XConstColorSet>();
    red->SetColor({1, 0, 0, 1});
    constant->SetColorSet(red);
    recorder.Take();
    m_action->Apply(constant.get());
    const std::vector<std::string> constantCalls = recorder.Take();
    EXPECT_NE(std::find(constantCalls.begin(), constantCalls.end(), "DisableClientState(0x8076)"), constantCalls.end());
    EXPECT_NE(std::find(constantCalls.begin(), constantCalls.end(), "Color4f(1, 0, 0, 1)"), constantCalls.end());
    QimPtr<XTriangleSet> noCoords = GeoSet<XTriangleSet>(1, 0);
    recorder.Take();
    m_action->Apply(noCoords.get());
    EXPECT_EQ(Draws(recorder.Take()), std::vector<std::string>{});  // nothing to draw: no vertices
}

namespace {

// An identity matrix with the move in its fourth row, matching the way the tests fill in view
// matrices.
XMath::XMatrix4f Translation(float x, float y, float z)
{
    XMath::XMatrix4f m;
    m.SetIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

}  // namespace

// Bones: 0 moves by (1, 0, 0); 1 is all NaN, so any use of it shows; 2 doubles. Vertex 0,
// weights (0.5, 0, 0.5) on bones (0, 1, 2): 0.5 (2, 2, 3) + 0.5 (2, 4, 6) = (2, 3, 4.5).
// Vertex 1 names bone 7, which the skin does not have: it keeps its own position (4, 5, 6).
TEST_F(DrawActionTest, PaletteSkinningBlendsTheBonesAndSkipsBadIndices)
{
    QimPtr<XSkinShape> skin = QimNewContainer<XSkinShape>();
    XMath::XMatrix4f matrices[3] = {Translation(1, 0, 0), {}, {}};
    // NaN times 0 is still NaN, so a bone with weight 0 has to be left out altogether; multiplying
    // by the zero weight would spoil vertex 0.
    for (auto& row : matrices[1].m)
        for (float& v : row) v = std::numeric_limits<float>::quiet_NaN();
    matrices[2].SetIdentity();
    // Only the three axes are scaled. m[3][3] stays 1, so the matrix doubles a position without
    // changing its fourth component.
    for (int i = 0; i < 3; ++i) matrices[2].m[i][i] = 2;
    for (const XMath::XMatrix4f& m : matrices) {
        XBone* bone = QimNewContainer<XBone>();
        bone->SetTransform(m);
        skin->GetBones().Append(bone);
    }
    XTriangleSet* geoSet = QimNewContainer<XTriangleSet>();
    geoSet->SetPrimitiveCount(1);
    XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
    Fill<XMath::XCoord3f>(coords->GetElements(), {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    geoSet->SetCoordSet(coords);
    XPaletteWeightSet* weights = QimNewContainer<XPaletteWeightSet>();
    // Three weights a vertex: weights and indices are read in groups of three, so both arrays hold
    // 9 entries for the 3 vertices.
    weights->SetWeightCount(3);
    Fill<float>(weights->GetWeights(), {0.5f, 0, 0.5f, 1, 0, 0, 1, 0, 0});
    Fill<uint8_t>(weights->GetIndices(), {0, 1, 2, 7, 0, 0, 0, 0, 0});
    geoSet->SetWeightSet(weights);
    skin->SetGeometry(geoSet);

    GlCallRecorder recorder;
    g_gl.VertexPointer = &CaptureVertexPointer;
    ASSERT_EQ(m_action->Apply(skin.get()), S_OK);
    XglLoadLibraryApi();
    const std::vector<std::string> calls = recorder.Take();
    // The model-view is set to identity for the skinned draw, so the blended positions are not
    // moved a second time by GL.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "LoadIdentity()"), calls.end());
    // The blended positions must lie in memory other than the source set's, whose own coordinates
    // have to stay as they are for the next frame. The values are read after Apply has returned,
    // so that memory must outlive the call.
    ASSERT_NE(s_vertexPointer, coords->GetElements().GetData());
    const auto* p = static_cast<const float*>(s_vertexPointer);
    const float expected[9] = {2, 3, 4.5f, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(p[i], expected[i]) << i;
}

namespace {

std::vector<float> s_normals;
// Copies the first two normals while the call is running, then passes the call on to the library.
// It reads six floats in a row and ignores the stride, so it fits tightly packed data with at
// least two normals.
void CaptureNormalPointer(uint32_t type, int32_t stride, const void* pointer)
{
    const auto* n = static_cast<const float*>(pointer);
    s_normals.assign(n, n + 6);
    XglLibraryApi().NormalPointer(type, stride, pointer);
}

}  // namespace

// Palette-skinned normals are blended by the bones' rotation rows and brought back to unit
// length: bone 0 doubles, so (0, 0, 1) blends to (0, 0, 2) and (0.6, 0.8, 0) to (1.2, 1.6, 0).
TEST_F(DrawActionTest, PaletteSkinnedNormalsAreRenormalised)
{
    QimPtr<XSkinShape> skin = QimNewContainer<XSkinShape>();
    XMath::XMatrix4f doubling;
    doubling.SetIdentity();
    for (int i = 0; i < 3; ++i) doubling.m[i][i] = 2;
    XBone* bone = QimNewContainer<XBone>();
    bone->SetTransform(doubling);
    skin->GetBones().Append(bone);
    // Two vertices do not make a triangle, but the array pointers are still set, and the normals
    // are all that this test looks at.
    XTriangleSet* geoSet = GeoSet<XTriangleSet>(1, 2);
    XPaletteWeightSet* weights = QimNewContainer<XPaletteWeightSet>();
    weights->SetWeightCount(1);
    Fill<float>(weights->GetWeights(), {1, 1});
    Fill<uint8_t>(weights->GetIndices(), {0, 0});
    geoSet->SetWeightSet(weights);
    XNormal3fSet* normals = QimNewContainer<XNormal3fSet>();
    Fill<XMath::XNormal3f>(normals->GetElements(), {{0, 0, 1}, {0.6f, 0.8f, 0}});
    geoSet->SetNormalSet(normals);
    skin->SetGeometry(geoSet);
    s_normals.clear();
    g_gl.NormalPointer = &CaptureNormalPointer;
    m_action->Apply(skin.get());
    XglLoadLibraryApi();
    ASSERT_EQ(s_normals.size(), 6u);
    // The blended normals (0, 0, 2) and (1.2, 1.6, 0) both have length 2, as 1.44 + 2.56 = 4.
    // Dividing by it gives back the normals that went in; without that step they would arrive at
    // twice the length.
    const float expected[6] = {0, 0, 1, 0.6f, 0.8f, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(s_normals[i], expected[i], 1e-3f) << i;
}

// The skinned draw puts identity into the model-view, so what the action remembers as loaded no
// longer holds. The plain shape that follows must load its matrix again although the view has not
// changed, which is the LoadMatrixf after LoadIdentity.
TEST_F(DrawActionTest, SkinnedShapeLeavesTheModelViewForTheNextShapeToReload)
{
    QimPtr<XSkinShape> skin = QimNewContainer<XSkinShape>();
    XBone* bone = QimNewContainer<XBone>();
    bone->SetTransform(Translation(0, 0, 0));
    skin->GetBones().Append(bone);
    XTriangleSet* geoSet = GeoSet<XTriangleSet>(1, 3);
    XWeightSet* weights = QimNewContainer<XWeightSet>();
    weights->SetWeightCount(1);
    Fill<float>(weights->GetWeights(), {1, 1, 1});
    geoSet->SetWeightSet(weights);
    XNormal3fSet* normals = QimNewContainer<XNormal3fSet>();
    Fill<XMath::XNormal3f>(normals->GetElements(), {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    geoSet->SetNormalSet(normals);
    skin->SetGeometry(geoSet);
    m_root->GetChildren().Append(skin.get());
    AddShape(kFull, {});
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    std::vector<std::string> matrixCalls;
    for (const std::string& call : recorder.Take())
        if (call.rfind("Load", 0) == 0 || call.rfind("NormalPointer", 0) == 0) matrixCalls.push_back(call);
    // plain weights draw without normals
    EXPECT_EQ(matrixCalls, (std::vector<std::string>{"LoadMatrixf(*)", "LoadIdentity()", "LoadMatrixf(*)"}));
}

namespace {

// Set by the scene function placed after the shape, to show whether the compile walk got that far.
bool s_laterVisited = false;
void MarkVisited(XActionBase*, XSceneFunc*) { s_laterVisited = true; }

}  // namespace

// With the geometry flag on, an ordinary shape with geometry is refused with 0x80004005, E_FAIL,
// and the walk stops before the next child. A skin shape is accepted. With the flag off the same
// group succeeds, because the shape's geometry is passed over and the walk goes on to the later
// node.
TEST_F(DrawActionTest, CompileActionRefusesPlainGeometry)
{
    QimPtr<IXOglCompileAction> compile;
    QimCreateInstance(CLSID_XOglCompileAction)
        ->QueryInterface(IID_IXOglCompileAction, reinterpret_cast<void**>(compile.Receive()));
    ASSERT_TRUE(compile);
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    group->SetCore(QimNewContainer<XCore>());
    XShape* shape = QimNewContainer<XShape>();
    shape->SetGeometry(GeoSet<XIndexedTriangleSet>(1, 3));
    group->GetChildren().Append(shape);
    XSceneFunc* later = QimNewContainer<XSceneFunc>();
    later->SetFunction(reinterpret_cast<void*>(&MarkVisited));
    group->GetChildren().Append(later);
    s_laterVisited = false;
    EXPECT_EQ(compile->Apply(group.get()), static_cast<HRESULT>(0x80004005u));
    EXPECT_FALSE(s_laterVisited);
    QimPtr<XSkinShape> skin = QimNewContainer<XSkinShape>();
    skin->SetGeometry(GeoSet<XTriangleSet>(1, 3));
    EXPECT_EQ(compile->Apply(skin.get()), S_OK);
    compile->SetGeometryFlag(0);
    EXPECT_EQ(compile->Apply(group.get()), S_OK);
    EXPECT_TRUE(s_laterVisited);
}

// A shape bound of radius 0.5 at the origin, drawn as the translucent white sphere: its front
// and back faces each add 0.1 x 255 to the clear colour's 51 at the centre, 51 + 2 x 25.5 = 102.
TEST_F(DrawActionTest, BoundSpheresAreDrawnAfterTheTraversal)
{
    XShape* shape = AddShape(kFull, {});
    // Without the quad, which would fill the whole view, the sphere is blended straight onto the
    // clear colour.
    shape->SetGeometry(nullptr);
    shape->SetBounds({0, 0, 0, 0.5f});
    QimPtr<XSkinShape> skin = QimNewContainer<XSkinShape>();
    // A sphere for this bound would cover pixel (6, 4): its centre (0.625, 0.125) is 0.40 from
    // (0.5, 0.5). That pixel must keep the clear colour and only one draw is expected, so a skin
    // shape's bound gets no sphere.
    skin->SetBounds({0.5f, 0.5f, 0, 0.5f});
    m_root->GetChildren().Append(skin.get());
    m_action->SetShowBounds(1);
    GlCallRecorder recorder;
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);
    EXPECT_EQ(Draws(recorder.Take()), std::vector<std::string>{"DrawElements(0x4, 1080, 0x1403, *)"});
    // The spheres gathered during the walk are dropped once drawn; otherwise the next frame would
    // draw them again.
    EXPECT_EQ(Action()->GetBoundSphereCount(), 0u);
    EXPECT_EQ(m_action->GetShowBounds(), 1);
    ExpectNear(ReadPixel(4, 4), {102, 102, 102, 255}, "inside the sphere");
    // the sphere has the bound's radius: (0.375, 0.125) is 0.40 from the centre, (0.625,
    // 0.125) 0.64
    ExpectNear(ReadPixel(5, 4), {102, 102, 102, 255}, "inside the radius");
    ExpectNear(ReadPixel(6, 4), {51, 51, 51, 255}, "past the radius");
    ExpectNear(ReadPixel(0, 0), {51, 51, 51, 255}, "outside");
    m_action->SetShowBounds(0);
    m_action->Apply(m_root.get());
    EXPECT_EQ(Draws(recorder.Take()), std::vector<std::string>{});
}

namespace {

// The low 32 bits of the object's address, which the tests expect the action to use as its colour
// key. With 64-bit pointers the upper half is lost.
uint32_t Identity(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

// In shader mode the shader's own attributes give way to the shader of its colour key; off
// brings them back.
TEST_F(DrawActionTest, ShaderColourKeyModeReplacesTheShaders)
{
    XShape* shape = AddShape(kFull, {Blend(kBlendFactorSrcAlpha, kBlendFactorOne)});
    GlCallRecorder recorder;
    m_action->SetShaderColourKeyMode(1);
    m_action->Apply(m_root.get());
    std::vector<std::string> calls = recorder.Take();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "BlendFunc(0x302, 0x1)"), calls.end());
    // The shader is the first key looked up, so it has index 0 and the colour 0xFF333333. The key
    // shader shows it through a texture whose first texel is 33 33 33 FF.
    XSimpleShader* keyShader = Action()->GetColourKeyShader(0);
    ASSERT_NE(keyShader, nullptr);
    ASSERT_EQ(keyShader->m_TextureStages.GetCount(), 1u);
    auto* map = static_cast<XTextureMap*>(keyShader->m_TextureStages[0]);
    ASSERT_NE(map->GetTexture(), nullptr);
    const XMFArray<uint8_t>& texel = map->GetTexture()->GetData();
    ASSERT_GE(texel.GetCount(), 4u);
    EXPECT_EQ((std::vector<uint8_t>(texel.begin(), texel.begin() + 4)), (std::vector<uint8_t>{0x33, 0x33, 0x33, 0xFF}));
    // The lookup has to come in the very next frame, because a key that misses a frame is
    // forgotten. Index 0 shows that the key is known; a new key would get 1.
    m_action->BeginApply(nullptr);
    EXPECT_EQ(Action()->LookupColourKey(Identity(shape->GetShader())), 0u);  // the shader's key is known
    m_action->EndApply(nullptr);
    m_action->SetShaderColourKeyMode(0);
    recorder.Take();
    m_action->Apply(m_root.get());
    calls = recorder.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "BlendFunc(0x302, 0x1)"), calls.end());
}

// In triangle mode each indexed triangle set takes a colour and is counted.
TEST_F(DrawActionTest, TriangleColourKeyModeKeysIndexedTriangleSets)
{
    XShape* shape = AddShape(kFull, {});
    XIndexedTriangleSet* triangles = GeoSet<XIndexedTriangleSet>(1, 3);
    triangles->SetIndexSet(Indices(3));
    shape->SetGeometry(triangles);
    m_action->SetTriangleColourKeyMode(1);
    m_action->Apply(m_root.get());
    EXPECT_EQ(m_action->GetColourKeyCount(), 1);
    EXPECT_EQ(m_action->GetPrimitiveCount(), 1);
    m_action->BeginApply(nullptr);
    EXPECT_EQ(Action()->LookupColourKey(Identity(triangles)), 0u);
    // A key not seen before takes the next index, so 1 proves that the frame used up one index and
    // no more.
    EXPECT_EQ(Action()->LookupColourKey(12345), 1u);
    m_action->EndApply(nullptr);
    m_action->SetTriangleColourKeyMode(0);
    EXPECT_EQ(m_action->GetTriangleColourKeyMode(), 0);
}

// Under a group the key is the group core's identity plus the set's.
TEST_F(DrawActionTest, GroupsOffsetTheTriangleKeys)
{
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    group->SetCore(QimNewContainer<XCore>());
    XShape* shape = AddShape(kFull, {});
    XIndexedTriangleSet* triangles = GeoSet<XIndexedTriangleSet>(1, 3);
    triangles->SetIndexSet(Indices(3));
    shape->SetGeometry(triangles);
    // The shape also hangs under the root, but only the group is applied, so the set is drawn
    // once, with the group's offset in its key.
    group->GetChildren().Append(shape);
    m_action->SetTriangleColourKeyMode(1);
    m_action->Apply(group.get());
    m_action->BeginApply(nullptr);
    // Both identities are 32-bit, so the sum wraps on overflow; the action's key must be formed in
    // the same way to match. The set's own identity is then unknown and gets the next index, 1.
    EXPECT_EQ(Action()->LookupColourKey(Identity(group->GetCore()) + Identity(triangles)), 0u);
    EXPECT_EQ(Action()->LookupColourKey(Identity(triangles)), 1u);  // not the key it was drawn with
    m_action->EndApply(nullptr);
    m_action->SetTriangleColourKeyMode(0);
}

// A set of pairs sends one pointer call with 2 floats a vertex, and gives the same call when
// wrapped in a multi set. A set with no elements sends none.
TEST_F(DrawActionTest, TextureCoordinatesGoToTheirUnits)
{
    struct Case {
        const char* name;
        uint32_t count;
        bool multi;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"pairs", 3, false, {"TexCoordPointer(2, 0x1406, 0, *)"}},
        {"empty", 0, false, {}},
        {"inside a multi set", 3, true, {"TexCoordPointer(2, 0x1406, 0, *)"}},
    };
    for (const Case& c : cases) {
        QimPtr<XTriangleSet> geoSet = GeoSet<XTriangleSet>(1, 3);
        XTexCoord2fSet* pairs = QimNewContainer<XTexCoord2fSet>();
        pairs->GetElements().MakeWritable(c.count);
        if (c.multi) {
            XMultiTexCoordSet* multi = QimNewContainer<XMultiTexCoordSet>();
            multi->GetTexCoordSets().Append(pairs);
            geoSet->SetTexCoordSet(multi);
        } else {
            geoSet->SetTexCoordSet(pairs);
        }
        GlCallRecorder recorder;
        m_action->Apply(geoSet.get());
        std::vector<std::string> pointers;
        for (const std::string& call : recorder.Take())
            if (call.rfind("TexCoordPointer", 0) == 0) pointers.push_back(call);
        EXPECT_EQ(pointers, c.calls) << c.name;
        // The flag marks that the walk is inside a multi set. It must be clear once the set is
        // done, or a plain set drawn later would be taken for part of one.
        EXPECT_EQ(Action()->GetDrawFlags() & kOglDrawMultiTexCoordSet, 0) << c.name;
    }
}
