// Curve evaluation: 5,000 curves of 20 keys each at random times inside their keys, once as
// Hermite segments (the reference) and once as weighted Bezier segments on the same keys, whose
// time must be solved for by root finding.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "AnimCurveEvaluation.h"
#include "HalfFloat.h"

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

void ReferenceHermiteCurves(benchmark::State& state) { Evaluate(state, false); }
void WeightedBezierCurves(benchmark::State& state) { Evaluate(state, true); }

}  // namespace

BENCHMARK(ReferenceHermiteCurves);
BENCHMARK(WeightedBezierCurves);
BENCHMARK_MAIN();
