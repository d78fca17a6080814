// The deterministic math routines beside the library's: XRandom::Next beside std::mt19937,
// SinCos beside sincosf, InvSqrt beside 1 / sqrtf, the 4 x 4 matrix product beside a plain
// triple loop; and the block allocator beside malloc and free of the same sizes.
#include <benchmark/benchmark.h>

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

// Times each math routine and its reference over the same prepared inputs, so that a pair differs
// only in the code under test. Inputs come from generators with fixed seeds and are made before
// the timed loop starts. Results go through DoNotOptimize, which keeps the compiler from dropping
// work nobody reads. The functions register under their own names, and main pairs those names for
// the ratio report, so renaming one means changing its string there too. Main also has to build
// the inverse square root table before the run and free it afterwards.
constexpr int kCount = 1024;

// The constant seed makes two calls with the same range return identical values, which is what
// lets a routine and its reference be compared. The distribution is half open: lo can occur, hi is
// meant to stay out.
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
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(r.Next());
    // Each pass of the outer loop makes 1,024 calls, so the count is multiplied to give a rate per
    // call instead of per pass.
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
        // Adding both results into one sum means neither the sine nor the cosine can be optimized
        // away, at the price of two additions per angle. The reference loop pays the same price.
        float sum = 0;
        for (float a : angles) {
            float s, c;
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
    // The range starts above zero because the reference divides by the square root, and it spans
    // six powers of ten so that many float exponents are exercised.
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
        // With a float argument std::sqrt picks its float overload, so the whole expression stays
        // in single precision.
        for (float x : values) sum += 1.0f / std::sqrt(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

// Cuts the 1,024 values into 64 matrices of 16. For i = 2 and k = 7 the element is row 7 / 4 = 1,
// column 7 % 4 = 3, taken from v[2 * 16 + 7] = v[39].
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
        // Multiplies neighbours, so 64 matrices give 63 products a pass; the bound i + 1 < size
        // keeps m[i + 1] inside the vector.
        for (size_t i = 0; i + 1 < m.size(); ++i) {
            XMath::XMatrix4f::Multiply(out, m[i], m[i + 1]);
            // Done after each product, since out is overwritten by the next one and only the last
            // would otherwise count as used.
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
                    // Row i of the left matrix times column j of the right one, the order in which
                    // the library's product is given its operands too.
                    for (int k = 0; k < 4; ++k) sum += a[i][k] * b[k][j];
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
    // Both ends are included here, unlike in the float distribution above.
    std::uniform_int_distribution<uint64_t> dist(8, 200);
    std::vector<uint64_t> sizes(256);
    for (uint64_t& n : sizes) n = dist(gen);
    return sizes;
}

void BlockAllocator(benchmark::State& state)
{
    std::vector<uint64_t> sizes = Sizes();
    // Lives across all passes, so what it keeps after a Reset can serve the next pass.
    XBlockAllocator allocator;
    for (auto _ : state) {
        for (uint64_t n : sizes) benchmark::DoNotOptimize(allocator.Alloc(n));
        allocator.Reset();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}

void ReferenceMallocFree(benchmark::State& state)
{
    std::vector<uint64_t> sizes = Sizes();
    // Sized before the timed loop, so that storing the pointers costs no allocation of its own.
    // The pieces are freed in the order they were made.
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

BENCHMARK(RandomNext);
BENCHMARK(ReferenceMt19937);
BENCHMARK(SinCos);
BENCHMARK(ReferenceSincosf);
BENCHMARK(InvSqrt);
BENCHMARK(ReferenceOneOverSqrtf);
BENCHMARK(MatrixProduct);
BENCHMARK(ReferenceLoopProduct);
BENCHMARK(BlockAllocator);
BENCHMARK(ReferenceMallocFree);

}  // namespace

int main(int argc, char** argv)
{
    // The table the math unit's start-up builds; the engine itself is not needed here.
    if (XMath::BuildInvSqrtTable() < 0) return 1;
    // The result is held in a variable so that the table is freed only after the last benchmark
    // has run.
    const int result = RunBenchmarksWithRatios(argc, argv,
                                               {{"RandomNext", "ReferenceMt19937"},
                                                {"SinCos", "ReferenceSincosf"},
                                                {"InvSqrt", "ReferenceOneOverSqrtf"},
                                                {"MatrixProduct", "ReferenceLoopProduct"},
                                                {"BlockAllocator", "ReferenceMallocFree"}});
    XMath::FreeInvSqrtTable();
    return result;
}
