// Image pixel work beside references measured in the same run: a 1024 x 1024 mip-chain build
// and a conversion of four-byte pixels to 5-6-5 tiles, each beside memcpy of the same bytes; and
// a Lanczos3 resample beside a plain separable loop over the same taps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/scene/images/ImageConversion.h"
#include "src/scene/images/ImageResample.h"
#include "src/scene/images/ImageScale.h"

namespace {

// Each pair of benchmarks starts from the same pseudo-random bytes, so both sides work on equal
// input. The engine side passes its buffers as small views, which hold pointers, sizes and strides
// but do not own the pixels; the vectors beside them must outlive the calls. Buffers are allocated
// before the timed loops, and the results are kept from being optimised away. Main pairs the names
// to report ratios.
constexpr uint32_t kSize = 1024;
// 1024 is 2 to the power 10, so halving down to 1 x 1 gives 10 + 1 = 11 levels.
constexpr uint32_t kLevels = 11;

// A linear congruential generator with a fixed start, so equal lengths give equal bytes in every
// run. The unsigned product wraps modulo 2^32 by definition, and the top eight bits are taken
// because the low bits of such a generator repeat after short periods.
std::vector<uint8_t> Noise(size_t n)
{
    std::vector<uint8_t> b(n);
    uint32_t x = 12345;
    for (uint8_t& v : b) v = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    return b;
}

// Owns the pixels and the per-level strides and offsets of one mip chain. The layout call fills
// both tables and yields the total byte count, which then sizes the data. View hands out pointers
// into these vectors, so a view is good just as long as its Chain lives and the vectors are not
// resized.
struct Chain {
    ImageFormat format;
    std::vector<uint32_t> strides = std::vector<uint32_t>(kLevels), offsets = std::vector<uint32_t>(kLevels);
    std::vector<uint8_t> data;
    explicit Chain(ImageFormat f) : format(f)
    {
        uint32_t bytes = 0;
        ComputeImageLayout(f, kSize, kSize, kLevels, strides.data(), offsets.data(), &bytes);
        data = Noise(bytes);
    }
    ImageChain View()
    {
        return {format, kSize, kSize, kLevels, data.data(), static_cast<uint32_t>(data.size()), strides.data(), offsets.data(), kLevels};
    }
};

void BM_MipChainBuild(benchmark::State& state)
{
    Chain chain(kImageFormat_A8R8G8B8);
    for (auto _ : state) {
        uint32_t bytes = 0;
        // The layout is worked out again inside the loop, so its cost counts towards the build.
        ComputeImageLayout(kImageFormat_A8R8G8B8, kSize, kSize, kLevels, chain.strides.data(), chain.offsets.data(), &bytes);
        benchmark::DoNotOptimize(GenerateMipLevels(chain.View(), kTransparencyOpaque));
        // Makes the compiler treat the written pixels as read by someone, so the writes cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    // Counts the bytes of all levels, the same total the memcpy reference copies and reports.
    state.SetBytesProcessed(state.iterations() * chain.data.size());
}
BENCHMARK(BM_MipChainBuild);

void BM_MipChainMemcpy(benchmark::State& state)
{
    Chain chain(kImageFormat_A8R8G8B8);
    std::vector<uint8_t> copy(chain.data.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), chain.data.data(), copy.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * copy.size());
}
BENCHMARK(BM_MipChainMemcpy);

void BM_ConvertToR5G6B5Tiles(benchmark::State& state)
{
    // The target has two bytes a pixel against four in the source: 2,097,152 bytes from 4,194,304.
    std::vector<uint8_t> src = Noise(kSize * kSize * 4), dst(kSize * kSize * 2);
    ConstImageLevel from{src.data(), static_cast<uint32_t>(src.size()), kSize * 4, kSize, kSize};
    ImageLevel to{dst.data(), static_cast<uint32_t>(dst.size()), kSize * 2, kSize, kSize};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertImageLevel(kImageFormat_A8R8G8B8, kImageFormat_NgcR5G6B5, from, to));
        benchmark::ClobberMemory();
    }
    // Both sides of this pair report source bytes, though the conversion writes half as many as
    // the reference.
    state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_ConvertToR5G6B5Tiles);

void BM_ConvertMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> src = Noise(kSize * kSize * 4), dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * src.size());
}
BENCHMARK(BM_ConvertMemcpy);

// One 512 x 512 channel to 341 x 341: a downscale with about 10 taps a pixel.
constexpr uint32_t kFrom = 512, kTo = 341;

void BM_ResampleLanczos(benchmark::State& state)
{
    std::vector<uint8_t> src = Noise(kFrom * kFrom), dst(kTo * kTo);
    ImageChannel to{dst.data(), static_cast<uint32_t>(dst.size()), kTo, kTo, kTo, 1};
    ConstImageChannel from{src.data(), static_cast<uint32_t>(src.size()), kFrom, kFrom, kFrom, 1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResampleChannel(to, from, kFilterLanczos3));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResampleLanczos);

// The reference: the same taps and weights worked out before the loop, edges clamped, and two
// plain nested passes.
void BM_ResamplePlainSeparable(benchmark::State& state)
{
    // The first pass narrows the rows but keeps their number, so the middle image is 341 wide and
    // 512 high.
    std::vector<uint8_t> src = Noise(kFrom * kFrom), mid(kTo * kFrom), dst(kTo * kTo);
    // On a downscale the kernel is stretched over the source: 3 * 512 / 341 is about 4.5 source
    // pixels to either side.
    const double scale = double(kTo) / kFrom, width = 3.0 / scale;
    const FilterKernel& k = *GetFilterKernel(kFilterLanczos3);
    std::vector<int> first(kTo), count(kTo);
    std::vector<double> weights;
    for (uint32_t i = 0; i < kTo; ++i) {
        double c = i / scale;
        // For i = 1 the centre is about 1.50, so the taps run from ceil(-3.003) = -3 to
        // floor(6.006) = 6, which is 10 taps. For i = 0 they run from -4 to 4, which is 9.
        first[i] = int(std::ceil(c - width));
        count[i] = int(std::floor(c + width)) - first[i] + 1;
        // Weights of all target pixels lie end to end in one list. Multiplying by the scale makes
        // up for the stretched kernel, so that a pixel's weights add up to about one.
        for (int j = 0; j < count[i]; ++j) weights.push_back(k.pfnValue((c - (first[i] + j)) * scale) * scale);
    }
    // Taps outside the image read the edge pixel: -3 becomes 0 and 514 becomes 511.
    auto at = [](int j) { return std::clamp(j, 0, int(kFrom) - 1); };
    // Lanczos has negative lobes, so a sum can leave 0 to 255, and converting such a double to a
    // byte would be undefined. The cast drops the fraction: 99.9 gives 99.
    auto clamp = [](double s) { return uint8_t(std::clamp(s, 0.0, 255.0)); };
    for (auto _ : state) {
        for (uint32_t y = 0; y < kFrom; ++y) {
            const double* w = weights.data();
            // The weight pointer steps over the taps of the current x before x moves on; the other
            // way round it would use the next pixel's count.
            for (uint32_t x = 0; x < kTo; w += count[x], ++x) {
                double s = 0;
                for (int j = 0; j < count[x]; ++j) s += w[j] * src[y * kFrom + at(first[x] + j)];
                mid[y * kTo + x] = clamp(s);
            }
        }
        // The image is square, so the same taps and weights serve the vertical pass, which starts
        // again from the first weight.
        const double* w = weights.data();
        for (uint32_t y = 0; y < kTo; w += count[y], ++y) {
            for (uint32_t x = 0; x < kTo; ++x) {
                double s = 0;
                for (int j = 0; j < count[y]; ++j) s += w[j] * mid[at(first[y] + j) * kTo + x];
                dst[y * kTo + x] = clamp(s);
            }
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResamplePlainSeparable);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_MipChainBuild", "BM_MipChainMemcpy"},
                                    {"BM_ConvertToR5G6B5Tiles", "BM_ConvertMemcpy"},
                                    {"BM_ResampleLanczos", "BM_ResamplePlainSeparable"}});
}
