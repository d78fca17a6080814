// 1,000 ticks of a rope swinging through a row of posts under a roof of teeth, so that it wraps
// and unwraps round corners all the time (its slowest tick reported), beside the same 1,000
// ticks of swinging in open air. Each tick is the creature's part: the pendulum step, then the
// contact bounce or the wrap check, a kick now and then, and the rope's own update.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/pellum/NinjaRope.h"

namespace {

constexpr uint32_t kTicks = 1000;
constexpr float kPivotX = 64.0f, kPivotY = 120.0f;

// Solid from world x0 to x1 and y0 to y1 on the 256-pixel-high landscape at 0.5 units a pixel.
void Solid(TestLandscape& land, float x0, float y0, float x1, float y1)
{
    for (int32_t r = 256 - int32_t(y1 * 2); r <= 255 - int32_t(y0 * 2); ++r)
        for (int32_t c = int32_t(x0 * 2); c < int32_t(x1 * 2); ++c) land.Pixel(c, r) = 0xFF336699u;
}

void Swing(benchmark::State& state, bool jagged)
{
    GroundWorld world(256, 256);
    if (jagged) {
        for (int32_t k = 0; k < 12; ++k) {
            const float x = 8.0f + 10.0f * float(k);
            Solid(world.land, x, 62.0f + float(k % 3) * 6.0f, x + 2.0f, 92.0f - float(k % 4) * 4.0f);
            Solid(world.land, x + 5.0f, 100.0f + float(k % 5) * 3.0f, x + 6.0f, 118.0f);
        }
        world.land.MarkCellsDirty(0, 0, 255, 255);
        world.land.FlushCellChanges();
    }
    QimPtr<NinjaRope> rope(static_cast<NinjaRope*>(CreateTaskObject(CLSID_NinjaRope)));
    rope->SetSimulation(true);
    rope->Init();
    double peak = 0;
    uint64_t wraps = 0;
    for (auto _ : state) {
        rope->Fire(kPivotX - 50.0f, kPivotY - 50.0f, -1.5707964f);
        NinjaRope::Block& b = rope->m_Block;
        b.m_nState = NINJAROPE_ATTACHED;
        b.m_aPoints[NinjaRope::kHook] = {kPivotX, kPivotY};
        b.m_fLength = b.m_fRadius = std::sqrt(2.0f) * 50.0f;
        b.m_fAngle = -2.3561945f;
        b.m_vSwingVel[0] = 2.0f, b.m_vSwingVel[1] = -2.0f;
        for (uint32_t t = 0; t < kTicks; ++t) {
            const auto start = std::chrono::steady_clock::now();
            rope->ClearKicked();
            rope->Swing();
            float x, y;
            rope->GetSwingPoint(&x, &y);
            if (world.land.IsSolid(x, y))
                rope->SetEndPoint(x, y, true);
            else
                rope->UpdateWrap();
            if (t % 50 == 0) rope->Control(t % 100 ? NINJAROPE_KICK_LEFT : NINJAROPE_KICK_RIGHT);
            rope->Update(20);
            wraps += uint64_t(NinjaRope::kHook - 1 - b.m_nEndIndex);
            const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
            if (took.count() > peak) peak = took.count();
        }
        benchmark::DoNotOptimize(b);
    }
    state.counters["peak_tick_ns"] = peak;
    state.counters["corners_per_tick"] = double(wraps) / double(kTicks) / double(state.iterations());
}

void BM_RopeSwingThroughPosts(benchmark::State& state) { Swing(state, true); }
BENCHMARK(BM_RopeSwingThroughPosts);

void BM_RopeSwingInOpenAir(benchmark::State& state) { Swing(state, false); }
BENCHMARK(BM_RopeSwingInOpenAir);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_RopeSwingThroughPosts", "BM_RopeSwingInOpenAir"}});
}
