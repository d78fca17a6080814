// Curve evaluation: 5,000 curves of 20 keys each at random times inside their keys, as Hermite
// segments beside a hand-written binary search and Hermite polynomial over the same half-float
// keys; and as weighted Bezier segments on the same keys, whose time must be solved for by root
// finding, beside the Hermite evaluation.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/scene/animation/AnimCurveEvaluation.h"
#include "src/scene/animation/HalfFloat.h"

namespace {

constexpr int kCurves = 5000;
constexpr int kKeys = 20;

std::vector<XAnimCurve> MakeCurves(bool weighted)
{
    std::mt19937 gen(35);
    std::uniform_real_distribution<float> step(0.05f, 0.5f), value(-4.0f, 4.0f), handle(0.1f, 0.9f);
    std::vector<XAnimCurve> curves(kCurves);
    for (XAnimCurve& c : curves) {
        c.Flags = kAnimCurveContributes | (weighted ? kAnimCurveWeighted : 0);
        float t = 0.0f;
        for (int k = 0; k < kKeys; ++k) {
            const float span = step(gen);
            const float inX = span * handle(gen) * 3.0f, outX = span * handle(gen) * 3.0f;
            c.Keys.push_back({FloatToHalf(t), FloatToHalf(value(gen)), FloatToHalf(inX), FloatToHalf(value(gen)),
                              FloatToHalf(outX), FloatToHalf(value(gen))});
            t += span;
        }
    }
    return curves;
}

std::vector<float> Times(const std::vector<XAnimCurve>& curves)
{
    std::mt19937 gen(36);
    std::vector<float> times;
    for (const XAnimCurve& c : curves) {
        std::uniform_real_distribution<float> at(0.0f, HalfToFloat(c.Keys.back().Time));
        times.push_back(at(gen));
    }
    return times;
}

void Evaluate(benchmark::State& state, bool weighted)
{
    std::vector<XAnimCurve> curves = MakeCurves(weighted);
    const std::vector<float> times = Times(curves);
    for (auto _ : state)
        for (int i = 0; i < kCurves; ++i) benchmark::DoNotOptimize(EvaluateAnimChannel(&curves[i], times[i]));
    state.SetItemsProcessed(state.iterations() * kCurves);
}

void HermiteCurves(benchmark::State& state) { Evaluate(state, false); }
void WeightedBezierCurves(benchmark::State& state) { Evaluate(state, true); }

// The reference: the segment found by bisecting the key times, its slopes taken from the key
// handles and the cubic evaluated directly, the keys decoded from their halves as they are read
// (as the evaluation does). The times lie inside the keys, so no infinity handling is needed.
float HandWrittenHermite(const XAnimCurve& curve, float x)
{
    const std::vector<XAnimKey>& keys = curve.Keys;
    size_t lo = 0, hi = keys.size() - 1;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (HalfToFloat(keys[mid].Time) <= x)
            lo = mid;
        else
            hi = mid;
    }
    const XAnimKey &from = keys[lo], &to = keys[hi];
    const float x0 = HalfToFloat(from.Time), y0 = HalfToFloat(from.Value);
    const float d = HalfToFloat(to.Time) - x0, h = HalfToFloat(to.Value) - y0;
    const float m0 = HalfToFloat(from.OutY) / HalfToFloat(from.OutX), m1 = HalfToFloat(to.InY) / HalfToFloat(to.InX);
    const float a = (d * m0 + d * m1 - 2.0f * h) / (d * d * d), b = (3.0f * h - 2.0f * d * m0 - d * m1) / (d * d);
    const float s = x - x0;
    return y0 + s * (m0 + s * (b + s * a));
}

void ReferenceHandWrittenHermite(benchmark::State& state)
{
    std::vector<XAnimCurve> curves = MakeCurves(false);
    const std::vector<float> times = Times(curves);
    for (int i = 0; i < kCurves; ++i) {
        const float want = EvaluateAnimChannel(&curves[i], times[i]), got = HandWrittenHermite(curves[i], times[i]);
        if (!(std::fabs(got - want) <= 1e-3f * (1.0f + std::fabs(want))))
            return state.SkipWithError("the hand-written curve differs from the evaluation");
    }
    for (auto _ : state)
        for (int i = 0; i < kCurves; ++i) benchmark::DoNotOptimize(HandWrittenHermite(curves[i], times[i]));
    state.SetItemsProcessed(state.iterations() * kCurves);
}

}  // namespace

BENCHMARK(ReferenceHandWrittenHermite);
BENCHMARK(HermiteCurves);
BENCHMARK(WeightedBezierCurves);

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"HermiteCurves", "ReferenceHandWrittenHermite"},
                                    {"WeightedBezierCurves", "HermiteCurves"}});
}
