// The deterministic math routines beside the library's: XRandom::Next beside std::mt19937,
// SinCos beside sincosf, InvSqrt beside 1 / sqrtf, Atan2 and Acos beside atan2f and acosf on a
// million fixed arguments (each with its largest error from the double-precision result, in
// units in the last place, as the counter "max_ulps"), the 4 x 4 matrix product beside a plain
// triple loop; and the block allocator beside malloc and free of the same sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/math/XMath.h"
#include "src/core/math/XMathMatrix.h"
#include "src/core/math/XRandom.h"
#include "src/core/object/XBlockAllocator.h"

namespace {

// Each engine routine has a reference benchmark that runs the same loop over the same fixed-seed
// inputs, so a pair differs in the routine called. Inputs are made before the timed loop, and
// results are summed or handed to DoNotOptimize so that the work is not removed. The two
// trigonometric pairs share templates that also measure accuracy, outside the timing. Main must
// build the inverse square root table before the benchmarks run and frees it after them.
constexpr int kCount = 1024;

// The generator is seeded afresh on every call, so two benchmarks that ask for the same range get
// the same 1024 values.
std::vector<float> Values(float lo, float hi)
{
    std::mt19937 gen(1234);
    std::uniform_real_distribution<float> dist(lo, hi);
    std::vector<float> v(kCount);
    for (float& x : v) x = dist(gen);
    return v;
}

void RandomNext(benchmark::State& state)
{
    XRandom r;
    r.Seed(1);
    // Each number is kept on its own, so the compiler cannot skip a draw whose value goes unused.
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(r.Next());
    state.SetItemsProcessed(state.iterations() * kCount);
}

void ReferenceMt19937(benchmark::State& state)
{
    std::mt19937 r(1);
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(r());
    state.SetItemsProcessed(state.iterations() * kCount);
}

void SinCos(benchmark::State& state)
{
    std::vector<float> angles = Values(-10.0f, 10.0f);
    for (auto _ : state) {
        float sum = 0;
        for (float a : angles) {
            float s, c;
            // The qualifier matters: inside this function the bare name would find the benchmark
            // itself.
            XMath::SinCos(a, s, c);
            sum += s + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void ReferenceSincosf(benchmark::State& state)
{
    std::vector<float> angles = Values(-10.0f, 10.0f);
    for (auto _ : state) {
        float sum = 0;
        for (float a : angles) {
            float s, c;
            ::sincosf(a, &s, &c);
            sum += s + c;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void InvSqrt(benchmark::State& state)
{
    // The lower bound keeps zero out, so the reciprocal root stays finite. The reference draws
    // from the same range.
    std::vector<float> values = Values(0.001f, 1000.0f);
    for (auto _ : state) {
        float sum = 0;
        for (float x : values) sum += XMath::InvSqrt(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void ReferenceOneOverSqrtf(benchmark::State& state)
{
    std::vector<float> values = Values(0.001f, 1000.0f);
    for (auto _ : state) {
        float sum = 0;
        for (float x : values) sum += 1.0f / std::sqrt(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// A million arguments: y and x of atan2 in [-100, 100], x of acos in [-1, 1].
constexpr int kTrigCount = 1 << 20;

struct TrigArguments {
    std::vector<float> y, x, c;
};

// Built once, on the first call, and shared read-only by the four trigonometric benchmarks, so
// their errors and times refer to the same arguments. The count is 2^20 = 1,048,576.
const TrigArguments& Arguments()
{
    static const TrigArguments arguments = [] {
        TrigArguments a;
        std::mt19937 gen(4321);
        std::uniform_real_distribution<float> wide(-100.0f, 100.0f), unit(-1.0f, 1.0f);
        for (int i = 0; i < kTrigCount; ++i) {
            a.y.push_back(wide(gen));
            a.x.push_back(wide(gen));
            a.c.push_back(unit(gen));
        }
        return a;
    }();
    return arguments;
}

// Gives the distance between a float result and the double reference, measured in the spacing of
// floats near the reference. A float has 23 fraction bits, so that spacing is 2^(exponent - 23).
// For a reference of 1.5 the exponent is 0, and a result that is 2^-22 away counts as 2 units.
double UlpsOff(float got, double reference)
{
    // Below the smallest normal exponent, -126, the spacing of floats stays at 2^-149. The limit
    // also covers a reference of zero, for which ilogb returns a huge negative number, so the
    // divisor does not become zero.
    int exponent = std::max(std::ilogb(reference), -126);
    return std::fabs(static_cast<double>(got) - reference) / std::ldexp(1.0, exponent - 23);
}

// Runs one arc tangent routine twice over the arguments: first untimed, to find the largest error
// against the double-precision result, then in the timed loop. The parameter hides the library
// function of the same name, so the reference call has to be written with std::.
template <typename F>
void Atan2Loop(benchmark::State& state, F atan2)
{
    const TrigArguments& a = Arguments();
    double worst = 0;
    for (int i = 0; i < kTrigCount; ++i)
        worst = std::max(worst, UlpsOff(atan2(a.y[i], a.x[i]), std::atan2(static_cast<double>(a.y[i]), static_cast<double>(a.x[i]))));
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kTrigCount; ++i) sum += atan2(a.y[i], a.x[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTrigCount);
    state.counters["max_ulps"] = worst;
}

// Works like Atan2Loop, with one argument per call: the error pass comes first and stays out of
// the timing.
template <typename F>
void AcosLoop(benchmark::State& state, F acos)
{
    const TrigArguments& a = Arguments();
    double worst = 0;
    for (float c : a.c) worst = std::max(worst, UlpsOff(acos(c), std::acos(static_cast<double>(c))));
    for (auto _ : state) {
        float sum = 0;
        for (float c : a.c) sum += acos(c);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kTrigCount);
    state.counters["max_ulps"] = worst;
}

void Atan2(benchmark::State& state) { Atan2Loop(state, XMath::Atan2); }
void ReferenceAtan2f(benchmark::State& state) { Atan2Loop(state, [](float y, float x) { return ::atan2f(y, x); }); }
void Acos(benchmark::State& state) { AcosLoop(state, XMath::Acos); }
void ReferenceAcosf(benchmark::State& state) { AcosLoop(state, [](float x) { return ::acosf(x); }); }

// Cuts the 1024 values into 1024 / 16 = 64 matrices, filled row by row: k = 6 lands in m[1][2].
// Both product benchmarks get the same matrices.
std::vector<XMath::XMatrix4f> Matrices()
{
    std::vector<float> v = Values(-2.0f, 2.0f);
    std::vector<XMath::XMatrix4f> m(kCount / 16);
    for (size_t i = 0; i < m.size(); ++i)
        for (int k = 0; k < 16; ++k) m[i].m[k / 4][k % 4] = v[i * 16 + k];
    return m;
}

void MatrixProduct(benchmark::State& state)
{
    std::vector<XMath::XMatrix4f> m = Matrices();
    XMath::XMatrix4f out;
    for (auto _ : state) {
        // Multiplies neighbours, so 64 matrices give 63 products a pass; the bound i + 1 keeps the
        // second factor inside the vector.
        for (size_t i = 0; i + 1 < m.size(); ++i) {
            XMath::XMatrix4f::Multiply(out, m[i], m[i + 1]);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.size() - 1));
}

void ReferenceLoopProduct(benchmark::State& state)
{
    std::vector<XMath::XMatrix4f> m = Matrices();
    XMath::XMatrix4f out;
    for (auto _ : state) {
        for (size_t n = 0; n + 1 < m.size(); ++n) {
            const auto& a = m[n].m;
            const auto& b = m[n + 1].m;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    float sum = 0;
                    for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
                    // The sum is stored in a separate matrix; writing into a or b would change
                    // elements that later sums still read.
                    out.m[i][j] = sum;
                }
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(m.size() - 1));
}

// A frame's worth of small pieces: 256 requests of 8 to 200 bytes, then all taken back.
std::vector<uint64_t> Sizes()
{
    std::mt19937 gen(99);
    std::uniform_int_distribution<uint64_t> dist(8, 200);
    std::vector<uint64_t> sizes(256);
    for (uint64_t& n : sizes) n = dist(gen);
    return sizes;
}

void BlockAllocator(benchmark::State& state)
{
    std::vector<uint64_t> sizes = Sizes();
    // One allocator serves all passes, so whatever it keeps across Reset can be used again by the
    // next pass.
    XBlockAllocator allocator;
    for (auto _ : state) {
        for (uint64_t n : sizes) benchmark::DoNotOptimize(allocator.Alloc(n));
        // Takes the 256 pieces back in one call, which stands against the reference's 256 calls of
        // free.
        allocator.Reset();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}

void ReferenceMallocFree(benchmark::State& state)
{
    std::vector<uint64_t> sizes = Sizes();
    // The pointer array is sized before the loop, so the reference pays for malloc and free and
    // not for growing a vector.
    std::vector<void*> pieces(sizes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i) {
            pieces[i] = std::malloc(sizes[i]);
            benchmark::DoNotOptimize(pieces[i]);
        }
        for (void* p : pieces) std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}

// The registered names are the function names, and main pairs them as strings, so renaming a
// function means changing its entry there too.
BENCHMARK(RandomNext);
BENCHMARK(ReferenceMt19937);
BENCHMARK(SinCos);
BENCHMARK(ReferenceSincosf);
BENCHMARK(InvSqrt);
BENCHMARK(ReferenceOneOverSqrtf);
BENCHMARK(Atan2);
BENCHMARK(ReferenceAtan2f);
BENCHMARK(Acos);
BENCHMARK(ReferenceAcosf);
BENCHMARK(MatrixProduct);
BENCHMARK(ReferenceLoopProduct);
BENCHMARK(BlockAllocator);
BENCHMARK(ReferenceMallocFree);

}  // namespace

int main(int argc, char** argv)
{
    // The table the math unit's start-up builds; the engine itself is not needed here.
    if (XMath::BuildInvSqrtTable() < 0) return 1;
    // The result is held back so that the table can be freed after the last benchmark and before
    // returning.
    const int result = RunBenchmarksWithRatios(argc, argv,
                                               {{"RandomNext", "ReferenceMt19937"},
                                                {"SinCos", "ReferenceSincosf"},
                                                {"InvSqrt", "ReferenceOneOverSqrtf"},
                                                {"Atan2", "ReferenceAtan2f"},
                                                {"Acos", "ReferenceAcosf"},
                                                {"MatrixProduct", "ReferenceLoopProduct"},
                                                {"BlockAllocator", "ReferenceMallocFree"}});
    XMath::FreeInvSqrtTable();
    return result;
}
