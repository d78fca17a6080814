// The fixture of the draw-action tests: a GL context on the test pbuffer, an XOglDrawAction
// drawing into it, and a root node to hang test shapes under; with the helpers the tests share.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "src/XSOGLES/XOglCompileAction.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XglApi.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/actions/XActionDispatchTable.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XStateManager.h"
#include "src/scene/shading/XTextureMap.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTest.h"

using Rgba = std::array<uint8_t, 4>;

// A rectangle in normalised device coordinates at depth z, in one colour: the geometry of the
// test shapes, drawn by a scene function through the GL state cache as geometry handlers do.
struct Quad {
    // Two opposite corners and a depth. With the identity matrices of the fixture, -1 to 1 spans
    // the whole view.
    float x0, y0, x1, y1, z;
    XColor4f colour;
};

// A scene function hands its callback only the node, so the quad is looked up by the node's
// address. Being an inline function's static, the map is one and the same for every source file
// that includes this header.
inline std::map<const XSceneFunc*, Quad>& Quads()
{
    static std::map<const XSceneFunc*, Quad> s_quads;
    return s_quads;
}

inline void DrawQuad(XActionBase*, XSceneFunc* pNode)
{
    // at() throws for a node that was never registered, so AddShape must have entered it before
    // the draw.
    const Quad& q = Quads().at(pNode);
    // Strip order: bottom left, bottom right, top left, top right, which gives two triangles
    // sharing the diagonal.
    const float vertices[] = {q.x0, q.y0, q.z, q.x1, q.y0, q.z, q.x0, q.y1, q.z, q.x1, q.y1, q.z};
    g_pGLState->wanted.clientArrays[kXglVertexArray] = 1;
    g_pGLState->colour[0] = q.colour.r;
    g_pGLState->colour[1] = q.colour.g;
    g_pGLState->colour[2] = q.colour.b;
    g_pGLState->colour[3] = q.colour.a;
    g_gl.VertexPointer(3, xgl::FLOAT, 0, vertices);
    // The lines above only note the wanted state in the cache. The flush passes it on to GL and so
    // has to come before the draw call.
    XglES::Flush();
    g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, 4);
}

class DrawActionTest : public GlTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GlTest::QueueTestClasses();
    }

    // The order matters: the base prepares GL, then the context is made current, and only then can
    // capabilities be read and GL calls made.
    void SetUp() override
    {
        GlTest::SetUp();
        m_context = QimNewObject<XOglContext>();
        ASSERT_TRUE(m_context);
        m_context->MakeCurrent();
        XglES::ReadCapabilities();
        constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_context->SetProjection(kIdentity);
        m_context->SetModelView(kIdentity);
        // The clear values must be set before Clear uses them. Depth 1 is the farthest, so a quad
        // at z 0 passes a less-than test on the fresh buffer; the grey of 0.2 reads back as about
        // 51.
        g_gl.ClearDepthf(1.0f);
        g_gl.ClearStencil(0);
        g_gl.ClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT | xgl::STENCIL_BUFFER_BIT);
        IUnknown* created = QimCreateInstance(CLSID_XOglDrawAction);
        ASSERT_NE(created, nullptr);
        created->QueryInterface(IID_IXOglDrawAction, reinterpret_cast<void**>(m_action.Receive()));
        ASSERT_TRUE(m_action);
        // The action is bound to the context here, so a test can apply it at once.
        ASSERT_EQ(m_action->SetRenderContext(m_context.get()), S_OK);
        m_root = QimNewContainer<XInteriorNode>();
    }

    // The scene and the action go before the context they draw with, and the base's clean-up comes
    // last.
    void TearDown() override
    {
        m_root = nullptr;
        m_action = nullptr;
        m_context = nullptr;
        // The keys are addresses of nodes now released; a later node could get the same address
        // and find an old quad.
        Quads().clear();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GlTest::TearDown();
    }

    // The downcast holds because SetUp creates the object from this very class's id.
    XOglDrawAction* Action() { return static_cast<XOglDrawAction*>(m_action.get()); }

    // A shape of the quad under the root, with a simple shader of the attributes.
    XShape* AddShape(const Quad& quad, std::initializer_list<XAttribute*> attributes)
    {
        XSimpleShader* shader = QimNewContainer<XSimpleShader>();
        for (XAttribute* a : attributes) shader->m_Attributes.Append(a);
        XSceneFunc* geometry = QimNewContainer<XSceneFunc>();
        // The pointer's type is lost in the cast, so the compiler cannot check that DrawQuad still
        // has the signature the scene function calls.
        geometry->SetFunction(reinterpret_cast<void*>(&DrawQuad));
        Quads()[geometry] = quad;
        XShape* shape = QimNewContainer<XShape>();
        shape->SetShader(shader);
        shape->SetGeometry(geometry);
        m_root->GetChildren().Append(shape);
        return shape;
    }

    QimPtr<XOglContext> m_context;
    QimPtr<IXOglDrawAction> m_action;
    QimPtr<XInteriorNode> m_root;
};

inline constexpr Quad kFull = {-1, -1, 1, 1, 0, {0, 0, 0, 1}};

// Works on a copy, so kFull stays opaque black at depth 0.
inline Quad Full(XColor4f colour, float z = 0)
{
    Quad q = kFull;
    q.colour = colour;
    q.z = z;
    return q;
}

inline XBlendModeGL* Blend(BlendFactor source, BlendFactor dest)
{
    XBlendModeGL* blend = QimNewAttribute<XBlendModeGL>();
    blend->SetSourceFactor(source);
    blend->SetDestFactor(dest);
    return blend;
}

// Compares a fragment's alpha with ref: with a greater-than function and ref 0.5, alpha 0.4 is
// discarded.
inline XAlphaTest* AlphaTest(CompareFunction func, float ref)
{
    XAlphaTest* test = QimNewAttribute<XAlphaTest>();
    test->SetEnable(true);
    test->SetCompareFunction(func);
    test->SetRefValue(ref);
    return test;
}

// In GL a disabled depth test also stops depth writes. A shape that should write depth whatever is
// there needs the test enabled with an always-pass function.
inline XDepthTest* DepthTest(bool enable, CompareFunction func)
{
    XDepthTest* test = QimNewAttribute<XDepthTest>();
    test->SetEnable(enable);
    test->SetCompareFunction(func);
    return test;
}

// The order is fail, depth pass, depth fail, whereas glStencilOp takes depth fail before depth
// pass. All three share one type, so a swap compiles silently.
inline XStencilTest* Stencil(CompareFunction func, uint8_t ref, StencilOp fail, StencilOp depthPass, StencilOp depthFail)
{
    XStencilTest* test = QimNewAttribute<XStencilTest>();
    test->SetEnable(true);
    test->SetCompareFunction(func);
    test->SetRefValue(ref);
    test->SetFailOp(fail);
    test->SetDepthPassOp(depthPass);
    test->SetDepthFailOp(depthFail);
    return test;
}

inline void ExpectNear(const Rgba& got, const Rgba& want, const char* what)
{
    // Two steps of 255 leave room for rounding: 51 accepts 49 to 53. EXPECT lets every wrong
    // channel be reported.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " channel " << i;
}


// Callers name T themselves, since a braced list of plain numbers such as {4} would be deduced as
// int and clash with an array of uint16_t.
template <class T>
void Fill(XMFArray<T>& array, std::initializer_list<T> values)
{
    T* out = array.MakeWritable(static_cast<uint32_t>(values.size()));
    for (const T& v : values) *out++ = v;
}

// A strip over the whole view with texture coordinates (0, 0) at the bottom left to (1, 1) at
// the top right, in white.
inline XTriangleStripSet* TexturedQuad(float s0 = 0, float t0 = 0, float s1 = 1, float t1 = 1)
{
    XTriangleStripSet* strip = QimNewContainer<XTriangleStripSet>();
    strip->SetPrimitiveCount(1);
    // One strip of four vertices, so the coordinates and texture coordinates below must hold four
    // entries each.
    Fill<uint16_t>(strip->GetStripLength(), {4});
    XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
    Fill<XMath::XCoord3f>(coords->GetElements(), {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    strip->SetCoordSet(coords);
    XTexCoord2fSet* uv = QimNewContainer<XTexCoord2fSet>();
    // Matched to the corners by index, so both lists must keep the same order. With s1 at 2 and a
    // repeating texture, the image appears twice across.
    Fill<XMath::XCoord2f>(uv->GetElements(), {{s0, t0}, {s1, t0}, {s0, t1}, {s1, t1}});
    strip->SetTexCoordSet(uv);
    // White leaves the texture's colours unchanged where they are multiplied by the vertex colour.
    XConstColorSet* white = QimNewContainer<XConstColorSet>();
    white->SetColor({1, 1, 1, 1});
    strip->SetColorSet(white);
    return strip;
}
