// One frame of 500 shapes (quads, half of them blended, in alternating shaders) drawn by the
// GL draw action, beside a hand-written GL ES 1.1 loop issuing the same draws with every state
// sent for every shape, on Mesa through an off-screen surface. The counters give the GL calls
// per frame of each; their difference is what the state manager and the GL state cache save.
// Then sprite sets and a texture upload through the action, each beside the same GL work
// written by hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/GlCallCount.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"

namespace {

constexpr int kShapes = 500;
// Both frame loops warm up the driver alike and then draw a fixed number of frames.
constexpr int kWarmUpFrames = 20;
constexpr int kFrames = 300;
constexpr float kQuad[12] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, -0.1f, 0.1f, 0, 0.1f, 0.1f, 0};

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
    // Every class initialised, as in the game: every attribute class has its state slot and
    // default, so each shape's list leaves out all but one of them.
    QimClass::InitialiseAll();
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

// With the driver, each frame waits for it to finish (uncounted), so that no frame's figure
// depends on where the driver's batching happened to fall.
void FinishFrame()
{
    if (s_glForward) XglLibraryApi().Finish();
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
    // The first frames send the defaults and make the driver build its programs.
    for (int i = 0; i < kWarmUpFrames; ++i) action->Apply(root.get());
    g_gl.Finish();
    CountGlCalls(state.range(0) != 0);
    s_glCalls = 0;
    for (auto _ : state) {
        action->Apply(root.get());
        FinishFrame();
    }
    state.counters["gl_calls_per_frame"] = static_cast<double>(s_glCalls) / static_cast<double>(state.iterations());
    XglLoadLibraryApi();
    g_gl.Finish();
    context->ReleaseCurrent();
}
BENCHMARK(BM_DrawActionFrame)->Arg(1)->Arg(0)->Iterations(kFrames);

// The reference: the same draws with every state sent for every shape. Each shape has its own
// copy of the quad, as the scene's shapes have: a driver given one pointer over and over again
// skips work that a pointer per shape costs.
float s_quads[kShapes][12];

void HandWrittenFrame()
{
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
        g_gl.VertexPointer(3, xgl::FLOAT, 0, s_quads[i]);
        g_gl.DrawArrays(xgl::TRIANGLE_STRIP, 0, 4);
    }
}

void BM_HandWrittenFrame(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    for (auto& quad : s_quads) std::memcpy(quad, kQuad, sizeof kQuad);
    CountGlCalls(true);
    for (int i = 0; i < kWarmUpFrames; ++i) HandWrittenFrame();
    g_gl.Finish();
    CountGlCalls(state.range(0) != 0);
    s_glCalls = 0;
    for (auto _ : state) {
        HandWrittenFrame();
        FinishFrame();
    }
    state.counters["gl_calls_per_frame"] = static_cast<double>(s_glCalls) / static_cast<double>(state.iterations());
    XglLoadLibraryApi();
    g_gl.Finish();
}
BENCHMARK(BM_HandWrittenFrame)->Arg(1)->Arg(0)->Iterations(kFrames);

// Sprites: 4 sets of 500 under one texture font, drawn by the action's sprite handler, beside
// a hand-written loop building the same 16-bit client arrays and issuing the same draws.
constexpr int kSpriteSets = 4;
constexpr int kSpritesPerSet = 500;

float SpriteX(int i) { return static_cast<float>(i % 50) * 0.04f - 1.0f; }
float SpriteY(int i) { return static_cast<float>(i / 50) * 0.2f - 1.0f; }

QimPtr<XInteriorNode> MakeSpriteScene()
{
    QimPtr<XInteriorNode> root = QimNewContainer<XInteriorNode>();
    XTexFont* font = QimNewContainer<XTexFont>();
    *font->m_CharCoords.MakeWritable(1) = {0, 0};
    *font->m_CharSizes.MakeWritable(1) = {1, 1};
    for (int s = 0; s < kSpriteSets; ++s) {
        XSpriteSet* set = QimNewContainer<XSpriteSet>();
        std::memset(set->GetFrameNumber().MakeWritable(kSpritesPerSet), 0, kSpritesPerSet);
        XMath::XCoord3f* p = set->GetPosition().MakeWritable(kSpritesPerSet);
        for (int i = 0; i < kSpritesPerSet; ++i) p[i] = {SpriteX(i), SpriteY(i), 0};
        *set->GetSize().MakeWritable(1) = {0.02f, 0.02f};
        XShape* shape = QimNewContainer<XShape>();
        shape->SetShader(font);
        shape->SetGeometry(set);
        root->GetChildren().Append(shape);
    }
    return root;
}

QimPtr<IXOglDrawAction> MakeAction(XOglContext* pContext)
{
    QimPtr<IXOglDrawAction> action;
    QimCreateInstance(CLSID_XOglDrawAction)->QueryInterface(IID_IXOglDrawAction, reinterpret_cast<void**>(action.Receive()));
    action->SetRenderContext(pContext);
    return action;
}

void BM_SpriteSetsFrame(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    StartEngine();
    QimPtr<XOglContext> context = QimNewObject<XOglContext>();
    context->MakeCurrent();
    XglES::ReadCapabilities();
    QimPtr<IXOglDrawAction> action = MakeAction(context.get());
    QimPtr<XInteriorNode> root = MakeSpriteScene();
    action->Apply(root.get());
    for (auto _ : state) {
        action->Apply(root.get());
        FinishFrame();
    }
    g_gl.Finish();
    context->ReleaseCurrent();
}
BENCHMARK(BM_SpriteSetsFrame);

void BM_HandWrittenSprites(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    static int16_t positions[kSpritesPerSet * 24], texCoords[kSpritesPerSet * 12];
    const int cornerX[6] = {-1, 1, -1, 1, 1, -1}, cornerY[6] = {-1, -1, 1, -1, 1, 1};
    for (auto _ : state) {
        for (int s = 0; s < kSpriteSets; ++s) {
            for (int i = 0; i < kSpritesPerSet; ++i) {
                for (int v = 0; v < 6; ++v) {
                    int16_t* p = positions + (i * 6 + v) * 4;
                    p[0] = static_cast<int16_t>((SpriteX(i) + static_cast<float>(cornerX[v]) * 0.02f) * 16.0f);
                    p[1] = static_cast<int16_t>((SpriteY(i) + static_cast<float>(cornerY[v]) * 0.02f) * 16.0f);
                    p[2] = 0;
                    p[3] = 1;
                    texCoords[(i * 6 + v) * 2] = static_cast<int16_t>(cornerX[v] > 0 ? 256 : 0);
                    texCoords[(i * 6 + v) * 2 + 1] = static_cast<int16_t>(cornerY[v] > 0 ? 256 : 0);
                }
            }
            g_gl.DisableClientState(xgl::NORMAL_ARRAY);
            g_gl.DisableClientState(xgl::COLOR_ARRAY);
            g_gl.EnableClientState(xgl::TEXTURE_COORD_ARRAY);
            g_gl.EnableClientState(xgl::VERTEX_ARRAY);
            g_gl.Color4f(1, 1, 1, 1);
            g_gl.TexCoordPointer(2, xgl::SHORT, 0, texCoords);
            g_gl.VertexPointer(4, xgl::SHORT, 0, positions);
            g_gl.MatrixMode(xgl::TEXTURE);
            g_gl.PushMatrix();
            g_gl.Scalef(1.0f / 256, 1.0f / 256, 1.0f / 256);
            g_gl.MatrixMode(xgl::MODELVIEW);
            g_gl.PushMatrix();
            g_gl.Scalef(1.0f / 16, 1.0f / 16, 1.0f / 16);
            g_gl.DrawArrays(xgl::TRIANGLES, 0, 6 * kSpritesPerSet);
            g_gl.MatrixMode(xgl::TEXTURE);
            g_gl.PopMatrix();
            g_gl.MatrixMode(xgl::MODELVIEW);
            g_gl.PopMatrix();
        }
    }
    g_gl.Finish();
}
BENCHMARK(BM_HandWrittenSprites);

// A 1024 x 1024 A8R8G8B8 texture with its 11 mip levels uploaded by the texture-map handler
// (its image marked changed every time), beside glTexImage2D of the same levels.
constexpr uint16_t kTextureSize = 1024;
constexpr uint16_t kTextureLevels = 11;

void BM_TextureUploadAction(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    StartEngine();
    QimPtr<XOglContext> context = QimNewObject<XOglContext>();
    context->MakeCurrent();
    XglES::ReadCapabilities();
    QimPtr<IXOglDrawAction> action = MakeAction(context.get());
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    XImage* image = QimNewContainer<XImage>();
    image->SetFormat(kImageFormat_A8R8G8B8);
    image->SetWidth(kTextureSize);
    image->SetHeight(kTextureSize);
    image->SetMipLevels(kTextureLevels);
    image->UpdateLayout();
    std::memset(image->MakeDataWritable(), 0x80, image->GetData().GetCount());
    map->SetTexture(image);
    map->SetEnable(true);
    for (auto _ : state) {
        image->MarkChanged();
        action->Apply(map.get());
        g_gl.Finish();
    }
    context->ReleaseCurrent();
}
BENCHMARK(BM_TextureUploadAction)->Unit(benchmark::kMillisecond);

void BM_TextureUploadGl(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    std::vector<uint8_t> data(4u * kTextureSize * kTextureSize, 0x80);
    uint32_t name = 0;
    g_gl.GenTextures(1, &name);
    for (auto _ : state) {
        g_gl.BindTexture(xgl::TEXTURE_2D, name);
        g_gl.PixelStorei(xgl::UNPACK_ALIGNMENT, 4);
        for (int i = 0; i < kTextureLevels; ++i) {
            const int32_t d = std::max(kTextureSize >> i, 1);
            g_gl.TexImage2D(xgl::TEXTURE_2D, i, static_cast<int32_t>(xgl::RGBA), d, d, 0, xgl::RGBA, xgl::UNSIGNED_BYTE,
                            data.data());
        }
        g_gl.Finish();
    }
}
BENCHMARK(BM_TextureUploadGl)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_DrawActionFrame/1/iterations:300", "BM_HandWrittenFrame/1/iterations:300"},
                                       {"BM_DrawActionFrame/0/iterations:300", "BM_HandWrittenFrame/0/iterations:300"},
                                       {"BM_SpriteSetsFrame", "BM_HandWrittenSprites"},
                                       {"BM_TextureUploadAction", "BM_TextureUploadGl"},
                                   });
}
