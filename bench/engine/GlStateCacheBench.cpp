// The state set-up of four draw calls (textured, textured, untextured, textured) through the
// GL state cache, beside the same draws sending every state each time, on Mesa through an
// off-screen surface.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/BenchRatios.h"
#include "platform/EglOffscreenSurface.h"
#include "src/XSOGLES/XglApi.h"
#include "src/XSOGLES/XglES.h"

namespace {

// Both benchmarks walk the same table of draws, so they differ in how the state reaches GL. One
// writes the wanted state into a record that g_pGLState points to and lets XglES::Flush act on it;
// the other calls the GL table directly for every state. No geometry is submitted, so the loops
// time state set-up alone. Main pairs the two by name to report their ratio.
struct Draw {
    bool textured;
    float alpha;
};
// The steps between neighbours differ on purpose of coverage: first to second changes alpha alone,
// second to third changes texturing and alpha, third to fourth changes texturing back, and fourth
// to the first of the next pass changes nothing.
constexpr Draw kDraws[] = {{true, 1.0f}, {true, 0.5f}, {false, 1.0f}, {true, 1.0f}};

std::unique_ptr<EglOffscreenSurface> MakeSurface()
{
    std::string error;
    auto surface = EglOffscreenSurface::Create(8, 8, EglColourFormat::kRgba8888, &error);
    if (!surface || !surface->MakeCurrent()) std::fprintf(stderr, "no GL surface: %s\n", error.c_str());
    return surface;
}

void BM_CachedFlush(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    XglESState record{};
    XglES::ResetState(&record);
    // The XglES calls below take no record argument, so the global has to point at this one before
    // they run.
    g_pGLState = &record;
    XglES::ReadCapabilities();
    for (auto _ : state) {
        for (const Draw& d : kDraws) {
            record.wanted.clientArrays[kXglVertexArray] = 1;
            record.wanted.clientArrays[kXglColorArray] = d.textured;
            record.colour[3] = d.alpha;
            XglES::SetTextureUnitsInUse(d.textured ? 1 : 0);
            if (d.textured) {
                XglES::EnableTexture(xgl::TEXTURE_2D);
                XglES::EnableTexCoordArray();
            }
            XglES::Flush();
        }
    }
    // Waits for the queued GL work after the timed loop has ended, so the wait is not counted.
    g_gl.Finish();
    // The record is a local of this function; clearing the global keeps it from pointing at a dead
    // stack frame.
    g_pGLState = nullptr;
}
BENCHMARK(BM_CachedFlush);

// The reference: every state sent before every draw.
void BM_EveryStateSent(benchmark::State& state)
{
    auto surface = MakeSurface();
    if (!surface) return state.SkipWithError("no GL surface");
    for (auto _ : state) {
        for (const Draw& d : kDraws) {
            g_gl.ActiveTexture(xgl::TEXTURE0);
            if (d.textured)
                g_gl.Enable(xgl::TEXTURE_2D);
            else
                g_gl.Disable(xgl::TEXTURE_2D);
            g_gl.Color4f(1.0f, 1.0f, 1.0f, d.alpha);
            g_gl.EnableClientState(xgl::VERTEX_ARRAY);
            g_gl.DisableClientState(xgl::NORMAL_ARRAY);
            if (d.textured)
                g_gl.EnableClientState(xgl::COLOR_ARRAY);
            else
                g_gl.DisableClientState(xgl::COLOR_ARRAY);
            g_gl.ClientActiveTexture(xgl::TEXTURE0);
            if (d.textured)
                g_gl.EnableClientState(xgl::TEXTURE_COORD_ARRAY);
            else
                g_gl.DisableClientState(xgl::TEXTURE_COORD_ARRAY);
        }
    }
    g_gl.Finish();
}
BENCHMARK(BM_EveryStateSent);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_CachedFlush", "BM_EveryStateSent"}});
}
