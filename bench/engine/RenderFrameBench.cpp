// CPU time of whole frames through the render manager and the GL back end on Mesa's off-screen
// surface: the two-layer scene (an opaque quad and a blended quad over it) and 37 layers
// holding 2,000 shapes (every fourth one blended), beside a hand-written GLES 1.1 loop that
// issues the same draws (clear, projection, per shape model-view, colour, blend state, vertex
// pointer, draw) in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/GlBenchEngine.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/render/XRenderManager.h"
#include "src/scene/SceneModule.h"
#include "src/scene/XCamera.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"

namespace {

constexpr int kSize = 64;

struct QuadDraw {
    float x, y;
    XColor4f colour;
    bool blended;
};
std::vector<QuadDraw> g_quads;  // by the scene function's Flags
const float kHalf = 0.05f;
int64_t g_drawCalls = 0;

void DrawQuad(XActionBase*, XSceneFunc* pNode)
{
    const QuadDraw& q = g_quads[pNode->GetFlags()];
    const float v[] = {q.x - kHalf, q.y - kHalf, 0, q.x + kHalf, q.y - kHalf, 0,
                       q.x - kHalf, q.y + kHalf, 0, q.x + kHalf, q.y + kHalf, 0};
    g_pGLState->wanted.clientArrays[kXglVertexArray] = 1;
    g_pGLState->colour[0] = q.colour.r;
    g_pGLState->colour[1] = q.colour.g;
    g_pGLState->colour[2] = q.colour.b;
    g_pGLState->colour[3] = q.colour.a;
    g_gl.VertexPointer(3, xgl::FLOAT, 0, v);
    XglES::Flush();
    g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, 4);
    ++g_drawCalls;
}

struct Bench : GlBenchEngine {
    Bench() : GlBenchEngine(kSize)
    {
        if (!surface) return;
        // The graphical resource manager's scene bins are the layers.
        layers = resources;
        // No bound pass: the scene functions would be called by it as well, and the hand loop
        // has none.
        for (uint8_t bin = 0; bin < XGraphicalResourceManager::kSceneBinCount; ++bin) layers->SetSceneBinFlag(bin, 0);
        blend = QimNewAttribute<XBlendModeGL>();
        blend->AddRef();
        blend->SetSourceFactor(kBlendFactorSrcAlpha);
        blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
    }

    // `count` layers sharing `shapes` shapes in turn; every fourth shape blended.
    void Build(int count, int shapes)
    {
        for (uint8_t bin = 0; bin < XGraphicalResourceManager::kSceneBinCount; ++bin) {
            XMFArray<XContainer*>& children = BinNode(bin)->GetChildren();
            children.Remove(0, children.GetCount());
        }
        g_quads.clear();
        manager->SetCameraCount(count);
        for (int l = 0; l < count; ++l) {
            manager->SetCamera(l, NewTopDownCamera());
        }
        for (int s = 0; s < shapes; ++s) {
            const bool blended = s % 4 == 3;
            g_quads.push_back({-0.9f + 1.8f * static_cast<float>(s % 37) / 37.0f,
                               -0.9f + 1.8f * static_cast<float>(s / 37 % 37) / 37.0f,
                               {static_cast<float>(s % 3) / 2.0f, 0.5f, 1.0f, blended ? 0.5f : 1.0f},
                               blended});
            XSimpleShader* shader = QimNewContainer<XSimpleShader>();
            if (blended) shader->m_Attributes.Append(blend);
            XSceneFunc* geometry = QimNewContainer<XSceneFunc>();
            geometry->SetFunction(reinterpret_cast<void*>(&DrawQuad));
            geometry->SetFlags(static_cast<uint32_t>(s));
            XShape* shape = QimNewContainer<XShape>();
            shape->SetShader(shader);
            shape->SetGeometry(geometry);
            shape->SetFlags(blended ? 2u : 0u);
            BinNode(static_cast<uint8_t>(s % count))->GetChildren().Append(shape);
        }
    }

    // Scene bin n sends its subtree to render bins 2n and 2n + 1.
    XInteriorNode* BinNode(uint8_t bin) { return static_cast<XInteriorNode*>(layers->GetSceneBin(bin)->GetChildren()[0]); }

    XGraphicalResourceManager* layers = nullptr;
    XBlendModeGL* blend = nullptr;
};

Bench& GetBench()
{
    static Bench s_bench;
    return s_bench;
}

void RunManager(benchmark::State& state, int layers, int shapes)
{
    Bench& b = GetBench();
    if (!b.surface) return state.SkipWithError("no GL surface");
    b.Build(layers, shapes);
    // One frame untimed: the first pays for one-time set-up (Mesa's and the manager's), which a
    // short run would count.
    b.manager->RenderFrame(16);
    g_gl.Finish();
    g_drawCalls = 0;
    for (auto _ : state) b.manager->RenderFrame(16);
    g_gl.Finish();
    state.counters["draws/frame"] = static_cast<double>(g_drawCalls) / static_cast<double>(state.iterations());
}

// The same draws written by hand: what the frame issues, without the engine in between.
void RunHandLoop(benchmark::State& state, int shapes)
{
    Bench& b = GetBench();
    if (!b.surface) return state.SkipWithError("no GL surface");
    b.Build(1, shapes);
    const float ortho[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    auto frame = [&] {
        g_gl.ClearColor(0, 0, 0, 1);
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
        g_gl.MatrixMode(xgl::PROJECTION);
        g_gl.LoadMatrixf(ortho);
        g_gl.MatrixMode(xgl::MODELVIEW);
        g_gl.EnableClientState(xgl::VERTEX_ARRAY);
        for (int pass = 0; pass < 2; ++pass)  // opaque shapes first, then the blended ones
            for (const QuadDraw& q : g_quads) {
                if (q.blended != (pass == 1)) continue;
                g_gl.LoadMatrixf(identity);
                if (q.blended) {
                    g_gl.Enable(xgl::BLEND);
                    g_gl.BlendFunc(xgl::SRC_ALPHA, xgl::ONE_MINUS_SRC_ALPHA);
                } else {
                    g_gl.Disable(xgl::BLEND);
                }
                g_gl.Color4f(q.colour.r, q.colour.g, q.colour.b, q.colour.a);
                const float v[] = {q.x - kHalf, q.y - kHalf, 0, q.x + kHalf, q.y - kHalf, 0,
                                   q.x - kHalf, q.y + kHalf, 0, q.x + kHalf, q.y + kHalf, 0};
                g_gl.VertexPointer(3, xgl::FLOAT, 0, v);
                g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, 4);
            }
    };
    frame();  // untimed, as the manager's first frame
    g_gl.Finish();
    for (auto _ : state) frame();
    g_gl.Finish();
    state.counters["draws/frame"] = shapes;
}

void BM_RenderFrameTwoLayers(benchmark::State& state) { RunManager(state, 2, 2); }
void BM_HandLoopTwoQuads(benchmark::State& state) { RunHandLoop(state, 2); }
void BM_RenderFrame37Layers2000Shapes(benchmark::State& state) { RunManager(state, 37, 2000); }
void BM_HandLoop2000Shapes(benchmark::State& state) { RunHandLoop(state, 2000); }
BENCHMARK(BM_RenderFrameTwoLayers);
BENCHMARK(BM_HandLoopTwoQuads);
BENCHMARK(BM_RenderFrame37Layers2000Shapes);
BENCHMARK(BM_HandLoop2000Shapes);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_RenderFrameTwoLayers", "BM_HandLoopTwoQuads"},
                                    {"BM_RenderFrame37Layers2000Shapes", "BM_HandLoop2000Shapes"}});
}
