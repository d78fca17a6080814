// One frame of 500 shapes (quads, half of them blended, in alternating shaders) drawn by the
// GL draw action, beside a hand-written GL ES 1.1 loop issuing the same draws with every state
// sent for every shape, on Mesa through an off-screen surface. The counters give the GL calls
// per frame of each; their difference is what the state manager and the GL state cache save.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "EglOffscreenSurface.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "Qimmo.h"
#include "RenderStateAttributes.h"
#include "SceneModule.h"
#include "XCtrModule.h"
#include "XGeoSet.h"
#include "XMathModule.h"
#include "XOglDrawAction.h"
#include "XSOglModule.h"
#include "XShader.h"
#include "XShape.h"
#include "XglApi.h"
#include "XglES.h"

namespace {

constexpr int kShapes = 500;
constexpr float kQuad[12] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, -0.1f, 0.1f, 0, 0.1f, 0.1f, 0};

// Counts every GL call, and forwards it to the GL library unless the driver is left out (to
// measure the CPU work in front of the driver alone).
uint64_t s_calls = 0;
bool s_forward = true;

template <class F>
struct Counting;

template <class R, class... A>
struct Counting<R (*)(A...)> {
    template <auto Member>
    static R Call(A... arguments)
    {
        ++s_calls;
        if (s_forward) return (XglLibraryApi().*Member)(arguments...);
        if constexpr (!std::is_void_v<R>) return R{};
    }
};

void CountCalls(bool forward)
{
    s_forward = forward;
#define XGL_COUNT(name, type) g_gl.name = &Counting<decltype(XglApi::name)>::Call<&XglApi::name>;
    XGL_FUNCTIONS(XGL_COUNT)
#undef XGL_COUNT
}

std::unique_ptr<EglOffscreenSurface> MakeSurface()
{
    std::string error;
    auto surface = EglOffscreenSurface::Create(8, 8, EglColourFormat::kRgba8888, &error);
    if (!surface || !surface->MakeCurrent()) std::fprintf(stderr, "no GL surface: %s\n", error.c_str());
    return surface;
}

void StartEngine()
{
    static bool s_started = false;
    if (s_started) return;
    s_started = true;
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueOglModuleClasses();
    RegisterOglUnit();
    QimInitialise(0);
}

XSimpleShader* MakeShader(bool blended)
{
    XSimpleShader* shader = QimNewContainer<XSimpleShader>();
    XBlendModeGL* blend = QimNewAttribute<XBlendModeGL>();
    blend->SetSourceFactor(blended ? kBlendFactorSrcAlpha : kBlendFactorOne);
    blend->SetDestFactor(blended ? kBlendFactorOneMinusSrcAlpha : kBlendFactorZero);
    shader->m_Attributes.Append(blend);
    return shader;
}

// 500 shapes of one quad each, alternating between two shaders.
QimPtr<XInteriorNode> MakeScene()
{
    QimPtr<XInteriorNode> root = QimNewContainer<XInteriorNode>();
    XSimpleShader* shaders[2] = {MakeShader(false), MakeShader(true)};
    for (int i = 0; i < kShapes; ++i) {
        XTriangleStripSet* strip = QimNewContainer<XTriangleStripSet>();
        strip->SetPrimitiveCount(1);
        *strip->GetStripLength().MakeWritable(1) = 4;
        XCoord3fSet* coords = QimNewContainer<XCoord3fSet>();
        std::memcpy(coords->GetElements().MakeWritable(4), kQuad, sizeof kQuad);
        strip->SetCoordSet(coords);
        XConstColorSet* colour = QimNewContainer<XConstColorSet>();
        colour->SetColor({1, 0.5f, 0.25f, 0.5f});
        strip->SetColorSet(colour);
        XShape* shape = QimNewContainer<XShape>();
        shape->SetShader(shaders[i & 1]);
        shape->SetGeometry(strip);
        root->GetChildren().Append(shape);
    }
    return root;
}

// state.range(0): 1 with the driver, 0 without.
void BM_DrawActionFrame(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    StartEngine();
    QimPtr<XOglContext> context = QimNewObject<XOglContext>();
    context->MakeCurrent();
    XglES::ReadCapabilities();
    QimPtr<IXOglDrawAction> action;
    QimCreateInstance(CLSID_XOglDrawAction)->QueryInterface(IID_IXOglDrawAction, reinterpret_cast<void**>(action.Receive()));
    action->SetRenderContext(context.get());
    QimPtr<XInteriorNode> root = MakeScene();
    action->Apply(root.get());  // the first frame sends the defaults
    CountCalls(state.range(0) != 0);
    s_calls = 0;
    for (auto _ : state) action->Apply(root.get());
    state.counters["gl_calls_per_frame"] = static_cast<double>(s_calls) / static_cast<double>(state.iterations());
    XglLoadLibraryApi();
    g_gl.Finish();
    context->ReleaseCurrent();
}
BENCHMARK(BM_DrawActionFrame)->Arg(1)->Arg(0);

// The reference: the same draws with every state sent for every shape.
void BM_HandWrittenFrame(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    CountCalls(state.range(0) != 0);
    s_calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            if (i & 1) {
                g_gl.Enable(xgl::BLEND);
                g_gl.BlendFunc(xgl::SRC_ALPHA, xgl::ONE_MINUS_SRC_ALPHA);
            } else {
                g_gl.Disable(xgl::BLEND);
            }
            g_gl.Color4f(1, 0.5f, 0.25f, 0.5f);
            g_gl.EnableClientState(xgl::VERTEX_ARRAY);
            g_gl.DisableClientState(xgl::COLOR_ARRAY);
            g_gl.VertexPointer(3, xgl::FLOAT, 0, kQuad);
            g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, 4);
        }
    }
    state.counters["gl_calls_per_frame"] = static_cast<double>(s_calls) / static_cast<double>(state.iterations());
    XglLoadLibraryApi();
    g_gl.Finish();
}
BENCHMARK(BM_HandWrittenFrame)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
