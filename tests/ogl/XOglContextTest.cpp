/*
 * Runs XOglContext on the GL surface that GlTest sets up and checks it two ways: GlCallRecorder
 * pins the exact calls and their order, and pixels or queried GL state show their effect.
 * Initialise picks the render target, makes the context's state record current through the global
 * g_pGLState and sends the start-up calls; several of the clear and matrix tests use a context
 * without it. Since g_pGLState is shared between contexts, some tests check who may set and clear
 * it.
 */
#include <gtest/gtest.h>

#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XglApi.h"
#include "src/core/object/Qimmo.h"
#include "tests/support/GlCallRecorder.h"
#include "tests/support/GlTest.h"

namespace {

using Calls = std::vector<std::string>;

// 0x4100 is the colour bit 0x4000 and the depth bit 0x100 in one Clear, unlike XOglContext::Clear,
// which sends a call per buffer. The depth test, 0xB71, is enabled twice; the comparison covers
// order and repeats.
const Calls kStartUpCalls = {
    "Enable(0xB71)",  "Clear(0x4100)", "Disable(0xB44)",   "Disable(0xB90)",
    "GetError()",     "Enable(0xB71)", "DepthFunc(0x203)", "Disable(0xBC0)",
};

class XOglContextTest : public GlTest {
protected:
    template <class T>
    static QimPtr<T> Make(const GUID& clsid)
    {
        return static_cast<T*>(QimCreateInstance(clsid));
    }
    static void ExpectMatrix(const float* actual, const float* expected, const char* what)
    {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(actual[i], expected[i]) << what << " element " << i;
    }
};

TEST_F(XOglContextTest, InitialiseBindsTheWindowAndSetsTheStartUpState)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    ASSERT_TRUE(context && window);
    GlCallRecorder recorder;
    ASSERT_EQ(context->Initialise(window.get()), S_OK);
    EXPECT_EQ(recorder.Take(), kStartUpCalls);
    EXPECT_EQ(g_pGLState, context->GetState());
    EXPECT_EQ(context->GetTarget(), static_cast<IXRenderTarget*>(window.get()));
    EXPECT_EQ(context->GetState()->UnitsAvailable(), 1u);
    // Reads the state back from GL, as the recorded calls alone would not show that GL accepted
    // them.
    const XglApi& gl = XglLibraryApi();
    EXPECT_TRUE(gl.IsEnabled(xgl::DEPTH_TEST));
    EXPECT_FALSE(gl.IsEnabled(xgl::CULL_FACE));
    EXPECT_FALSE(gl.IsEnabled(xgl::ALPHA_TEST));
    int32_t depthFunc = 0;
    gl.GetIntegerv(xgl::DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, static_cast<int32_t>(xgl::LEQUAL));
}

TEST_F(XOglContextTest, InitialiseWithAnythingButARenderTargetFailsWithoutGl)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    // A live object that is no render target: Initialise has to refuse it by its type, not just by
    // a null check.
    auto screen = Make<IUnknown>(CLSID_XOglScreen);
    XglESState other{};
    // Another record is made current first, so that a failing Initialise that touched g_pGLState
    // would be seen.
    g_pGLState = &other;
    GlCallRecorder recorder;
    EXPECT_EQ(context->Initialise(screen.get()), E_FAIL);
    EXPECT_EQ(context->Initialise(nullptr), E_FAIL);
    EXPECT_EQ(recorder.Take(), Calls{});
    EXPECT_EQ(g_pGLState, &other);
    EXPECT_EQ(context->GetTarget(), nullptr);
    // The record is a local, so the global must not keep pointing at it after the test.
    g_pGLState = nullptr;
}

TEST_F(XOglContextTest, ASecondInitialiseKeepsTheWindowAndRepeatsTheStartUp)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    auto surface = Make<XOglRenderSurface>(CLSID_XOglRenderSurface);
    ASSERT_EQ(context->Initialise(window.get()), S_OK);
    GlCallRecorder recorder;
    // Succeeds although the surface is not taken: a surface does not displace a window here. The
    // next test shows the reverse, a window replacing a surface.
    EXPECT_EQ(context->Initialise(surface.get()), S_OK);
    EXPECT_EQ(recorder.Take(), kStartUpCalls);
    EXPECT_EQ(context->GetTarget(), static_cast<IXRenderTarget*>(window.get()));
}

TEST_F(XOglContextTest, ASurfaceIsTheTargetUntilAWindowComes)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    auto surface = Make<XOglRenderSurface>(CLSID_XOglRenderSurface);
    ASSERT_EQ(context->Initialise(surface.get()), S_OK);
    EXPECT_EQ(context->GetTarget(), static_cast<IXRenderTarget*>(surface.get()));
    ASSERT_EQ(context->Initialise(window.get()), S_OK);
    EXPECT_EQ(context->GetTarget(), static_cast<IXRenderTarget*>(window.get()));
    // AttachTarget, unlike Initialise, lets a surface replace a window.
    EXPECT_EQ(context->AttachTarget(surface.get()), S_OK);
    EXPECT_EQ(context->GetTarget(), static_cast<IXRenderTarget*>(surface.get()));
}

TEST_F(XOglContextTest, ReleaseCurrentOnlyLetsGoOfItsOwnRecord)
{
    auto a = Make<XOglContext>(CLSID_XOglContext);
    {
        auto b = Make<XOglContext>(CLSID_XOglContext);
        a->MakeCurrent();
        // b is not current, so its release reports S_OK and leaves a's record in place.
        EXPECT_EQ(b->ReleaseCurrent(), S_OK);
        EXPECT_EQ(g_pGLState, a->GetState());
        // b ends at the brace below while its record is current; the global would otherwise point
        // at the state of an ended context.
        b->MakeCurrent();
    }
    EXPECT_EQ(g_pGLState, nullptr) << "a context that ends while current is no longer current";
    a->MakeCurrent();
    EXPECT_EQ(a->ReleaseCurrent(), S_OK);
    EXPECT_EQ(g_pGLState, nullptr);
}

TEST_F(XOglContextTest, ClearSendsEachBufferBracketedByTheDepthMask)
{
    // glClear obeys the depth mask, so depth writes are switched on before a depth clear, and the
    // mask is sent once more at the end. Colour or stencil alone needs no mask. Buffers go in the
    // order colour, depth, stencil.
    auto context = Make<XOglContext>(CLSID_XOglContext);
    const struct {
        uint32_t flags;
        Calls calls;
    } cases[] = {
        {0, {}},
        {kClearColour, {"Clear(0x4000)"}},
        {kClearDepth, {"DepthMask(1)", "Clear(0x100)", "DepthMask(1)"}},
        {kClearDepth | kClearStencil, {"DepthMask(1)", "Clear(0x100)", "Clear(0x400)", "DepthMask(1)"}},
        {kClearColour | kClearDepth | kClearStencil,
         {"DepthMask(1)", "Clear(0x4000)", "Clear(0x100)", "Clear(0x400)", "DepthMask(1)"}},
        {kClearStencil, {"Clear(0x400)"}},
    };
    GlCallRecorder recorder;
    for (const auto& c : cases) {
        EXPECT_EQ(context->Clear(c.flags), S_OK);
        EXPECT_EQ(recorder.Take(), c.calls) << "flags " << c.flags;
    }
}

TEST_F(XOglContextTest, ClearFillsTheSurfaceWithTheClearColour)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    ASSERT_EQ(context->Initialise(window.get()), S_OK);
    ASSERT_EQ(context->SetViewport(0, 0, kWidth, kHeight), S_OK);
    // Colours in steps of 1/255 come back exactly.
    const struct {
        XMath::XColor4f rgba;
        std::array<uint8_t, 4> pixel;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{1, 1, 1, 1}, {255, 255, 255, 255}},
        {{1, 51 / 255.0f, 0, 204 / 255.0f}, {255, 51, 0, 204}},
        {{17 / 255.0f, 128 / 255.0f, 254 / 255.0f, 1}, {17, 128, 254, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(context->SetClearColour(c.rgba), S_OK);
        EXPECT_EQ(context->Clear(kClearColour | kClearDepth), S_OK);
        EXPECT_EQ(ReadPixel(0, 0), c.pixel);
        EXPECT_EQ(ReadPixel(kWidth - 1, kHeight - 1), c.pixel);
        XMath::XColor4f back{};
        EXPECT_EQ(context->GetClearColour(&back), S_OK);
        EXPECT_EQ((std::array<float, 4>{back.r, back.g, back.b, back.a}),
                  (std::array<float, 4>{c.rgba.r, c.rgba.g, c.rgba.b, c.rgba.a}));
    }
}

TEST_F(XOglContextTest, ClearValuesAndViewportReadBackFromGl)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    EXPECT_EQ(context->SetClearDepth(0.25f), S_OK);
    EXPECT_EQ(context->GetClearDepth(), 0.25f);
    EXPECT_EQ(context->SetClearStencil(5), S_OK);
    EXPECT_EQ(context->GetClearStencil(), 5);
    EXPECT_EQ(context->GetClearColour(nullptr), E_POINTER);
    EXPECT_EQ(context->SetViewport(1, 2, 5, 3), S_OK);
    int32_t x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(context->GetViewport(&x, &y, &w, &h), S_OK);
    EXPECT_EQ((std::array<int32_t, 4>{x, y, w, h}), (std::array<int32_t, 4>{1, 2, 5, 3}));
    EXPECT_EQ(context->GetViewport(nullptr, nullptr, &w, nullptr), S_OK);
    EXPECT_EQ(w, 5);
    GlCallRecorder recorder;
    // The negative width is refused before GL sees it, hence the empty call list.
    EXPECT_EQ(context->SetViewport(0, 0, -1, 4), E_INVALIDARG);
    EXPECT_EQ(recorder.Take(), Calls{});
}

TEST_F(XOglContextTest, ProjectionIsTheGivenMatrixBehindTheScreenRotation)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    const float m[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, -1, 0.5f, -0.25f, -2, 0};
    {
        GlCallRecorder recorder;
        ASSERT_EQ(context->SetProjection(m), S_OK);
        // The rotation is sent even at 0 degrees, and the mode goes back to model-view (0x1700) so
        // that later matrix calls do not hit the projection.
        EXPECT_EQ(recorder.Take(), (Calls{"MatrixMode(0x1701)", "LoadIdentity()", "Rotatef(0, 0, 0, 1)", "MultMatrixf(*)",
                                          "MatrixMode(0x1700)"}));
    }
    float back[16];
    ASSERT_EQ(context->GetProjection(back), S_OK);
    ExpectMatrix(back, m, "projection");
    float direct[16];
    // Asks GL without the context, so that an error shared by SetProjection and GetProjection
    // could not hide.
    XglLibraryApi().GetFloatv(xgl::PROJECTION_MATRIX, direct);
    ExpectMatrix(direct, m, "GL's projection");

    // A quarter turn: the rotation R (x' = -y, y' = x) is applied after M, so column j of the
    // result is R times column j of M: (x, y, z, w) -> (-y, x, z, w).
    g_fScreenRotation = 90.0f;
    ASSERT_EQ(context->SetProjection(m), S_OK);
    g_fScreenRotation = 0.0f;
    // The fourth column (0.5, -0.25, -2, 0) becomes (0.25, 0.5, -2, 0), and the second (0, 3, 0,
    // 0) becomes (-3, 0, 0, 0).
    const float rotated[16] = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, -1, -1, 0.25f, 0.5f, -2, 0};
    ASSERT_EQ(context->GetProjection(back), S_OK);
    // The sine and cosine of 90 degrees need not be exact in floats, so this compares with a
    // tolerance where the unrotated case asks for equality.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(back[i], rotated[i], 1e-6f) << "element " << i;
    EXPECT_EQ(context->SetProjection(nullptr), E_POINTER);
}

TEST_F(XOglContextTest, ModelViewIsLoadedAsGiven)
{
    auto context = Make<XOglContext>(CLSID_XOglContext);
    // Not symmetric, so a transposition would show: the translation 7, 8, 9 sits in elements 12 to
    // 14.
    const float m[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 7, 8, 9, 1};
    {
        GlCallRecorder recorder;
        ASSERT_EQ(context->SetModelView(m), S_OK);
        EXPECT_EQ(recorder.Take(), (Calls{"MatrixMode(0x1700)", "LoadMatrixf(*)"}));
    }
    float back[16];
    ASSERT_EQ(context->GetModelView(back), S_OK);
    ExpectMatrix(back, m, "model-view");
}

class XOglContextRgb565Test : public XOglContextTest {
protected:
    // The fixture asks this for the surface's format, so the inherited set-up runs on 16-bit
    // colour.
    EglColourFormat GetFormat() const override { return EglColourFormat::kRgb565; }
};

TEST_F(XOglContextRgb565Test, ClearsAnRgb565Surface)
{
    // Confirms that the surface really is 5-6-5 with no alpha; otherwise the alpha of 255 expected
    // below would prove nothing.
    EXPECT_EQ(m_pSurface->GetBits()[0], 5);
    EXPECT_EQ(m_pSurface->GetBits()[1], 6);
    EXPECT_EQ(m_pSurface->GetBits()[2], 5);
    EXPECT_EQ(m_pSurface->GetBits()[3], 0);
    auto context = Make<XOglContext>(CLSID_XOglContext);
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    ASSERT_EQ(context->Initialise(window.get()), S_OK);
    // Full and empty channels are exact in 5-6-5; alpha reads back as 1 without an alpha channel.
    const struct {
        XMath::XColor4f rgba;
        std::array<uint8_t, 4> pixel;
    } cases[] = {
        {{1, 0, 1, 0}, {255, 0, 255, 255}},
        {{0, 1, 0, 0.5f}, {0, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        context->SetClearColour(c.rgba);
        context->Clear(kClearColour);
        EXPECT_EQ(ReadPixel(3, 4), c.pixel);
    }
}

}  // namespace
