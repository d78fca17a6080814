// The shell's frame routine with an empty scene on Mesa's off-screen surface (the lock, the
// queued logic update, the engine's frame, the unlock, the present, and the logic update it
// queued) beside the same clear and present with no shell or engine around them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchRatios.h"
#include "platform/PbufferShellSurface.h"
#include "platform/shell/EAGLView.h"
#include "platform/shell/EngineEntry.h"
#include "src/XSOGLES/XglApi.h"

namespace {

constexpr int kWidth = 64, kHeight = 64;

// Presenting waits for the drawing, so both sides pay for the GPU's work alike.
class FinishingSurface : public ShellSurface {
public:
    explicit FinishingSurface(std::unique_ptr<PbufferShellSurface> inner) : m_pInner(std::move(inner)) {}
    bool MakeCurrent() override { return m_pInner->MakeCurrent(); }
    void Present() override { g_gl.Finish(); }
    void GetPixelSize(int32_t* pWidth, int32_t* pHeight) override { m_pInner->GetPixelSize(pWidth, pHeight); }
    void GetViewSize(float* pWidth, float* pHeight) override { m_pInner->GetViewSize(pWidth, pHeight); }

private:
    std::unique_ptr<PbufferShellSurface> m_pInner;
};

struct Bench {
    Bench()
    {
        std::string error;
        auto pbuffer = PbufferShellSurface::Create(kWidth, kHeight, &error);
        if (!pbuffer) {
            std::fprintf(stderr, "no GL surface: %s\n", error.c_str());
            return;
        }
        surface = std::make_unique<FinishingSurface>(std::move(pbuffer));
        view = std::make_unique<EAGLView>(surface.get(), &clock, "en");
        view->layoutSubviews();
        view->WaitForLogic();
    }
    ~Bench()
    {
        if (view) view->StopLogicThread();
        AppShutdown();
    }

    SteppingClock clock{32};
    std::unique_ptr<FinishingSurface> surface;
    std::unique_ptr<EAGLView> view;
};

// Shut down in main, not among the static destructors: the game's own statics (the landscape's
// pixel buffer) are gone by then.
std::unique_ptr<Bench> g_pBench;

Bench& GetBench()
{
    if (!g_pBench) g_pBench = std::make_unique<Bench>();
    return *g_pBench;
}

void BM_ShellFrame(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.view) return state.SkipWithError("no GL surface");
    for (auto _ : state) {
        b.view->drawView();
        b.view->WaitForLogic();
    }
}

void BM_ClearAndPresent(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.view) return state.SkipWithError("no GL surface");
    for (auto _ : state) {
        b.surface->MakeCurrent();
        g_gl.ClearColor(0, 0, 0, 1);
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
        b.surface->Present();
    }
}

BENCHMARK(BM_ShellFrame);
BENCHMARK(BM_ClearAndPresent);

}  // namespace

int main(int argc, char** argv)
{
    const int result = RunBenchmarksWithRatios(argc, argv, {{"BM_ShellFrame", "BM_ClearAndPresent"}});
    g_pBench.reset();
    return result;
}
