// The advert client's keeping of a downloaded 1,024 x 1,024 PNG: decoding it and writing the
// 32-bit TGA file, beside libpng decoding the same bytes alone (the same picture as the TGA
// benchmark's: blocks of 16 equal pixels with a little noise between them).
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/BenchRatios.h"
#include "net/service/AdvertPicture.h"

namespace {

// One picture is 1024 * 1024 * 4 bytes, 4 MiB of RGBA.
constexpr uint32_t kSize = 1024;

// Uses a fixed seed, so both benchmarks decode identical bytes.
std::vector<uint8_t> Png()
{
    std::vector<uint8_t> rgba(size_t{kSize} * kSize * 4);
    uint32_t x = 12345;
    for (size_t p = 0; p < size_t{kSize} * kSize; ++p) {
        // Steps once every 16 pixels and wraps modulo 2^32; the three upper bytes become the
        // colour.
        if (p % 16 == 0) x = x * 1103515245u + 12345u;
        rgba[4 * p + 0] = static_cast<uint8_t>(x >> 24);
        rgba[4 * p + 1] = static_cast<uint8_t>(x >> 16);
        rgba[4 * p + 2] = static_cast<uint8_t>(x >> 8);
        // Runs 0, 7, 14 and so on are half transparent: pixels 0 to 15 get 128, 16 to 111 get 255,
        // 112 to 127 get 128 again.
        rgba[4 * p + 3] = (p / 16) % 7 == 0 ? 128 : 255;
    }
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    // With no memory given, libpng only reports the size needed; the second call writes the file
    // and sets the length really used.
    png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> file(bytes);
    png_image_write_to_memory(&image, file.data(), &bytes, 0, rgba.data(), 0, nullptr);
    file.resize(bytes);
    return file;
}

// The pixels are created inside the loop, so allocating and freeing them is timed with the
// decoding and the file write.
void BM_AdvertPngToTga(benchmark::State& state)
{
    const std::vector<uint8_t> file = Png();
    const std::string path = (std::filesystem::temp_directory_path() / "bench_advertimage.tga").string();
    for (auto _ : state) {
        AdvertPixels pixels;
        if (!AdvertPicture::Decode(AdvertPicture::Kind::kPng, file.data(), file.size(), &pixels)) state.SkipWithError("decode");
        if (!AdvertPicture::WriteTga(path, pixels)) state.SkipWithError("write");
    }
    std::remove(path.c_str());
}

void BM_PngDecodeReference(benchmark::State& state)
{
    const std::vector<uint8_t> file = Png();
    std::vector<uint8_t> out(size_t{kSize} * kSize * 4);
    for (auto _ : state) {
        // The struct holds the state of one read, so each pass starts from a zeroed one.
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) state.SkipWithError("png header");
        // Reading the header sets the format to the file's own, so the wanted one must be set
        // after it; four bytes a pixel is what the output buffer holds.
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) state.SkipWithError("png read");
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(BM_AdvertPngToTga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecodeReference)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_AdvertPngToTga", "BM_PngDecodeReference"}});
}
