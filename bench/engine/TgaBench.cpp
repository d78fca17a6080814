// TGA decoding of a 1024 x 1024 32-bit picture from memory, raw and run-length encoded, beside
// memcpy of each file's size, a hand-written unpacking of the run-length packets and libpng
// decoding the same picture stored as PNG, in one run.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/images/TgaReader.h"

namespace {

// Both header size fields are 16-bit, so a size above 65535 no longer fits them.
constexpr uint32_t kSize = 1024;
// The braces make the product a size_t: 1024 * 1024 * 4 = 4,194,304 bytes. Every benchmark here
// reports this count per iteration, whatever the size of its file.
constexpr size_t kPictureBytes = size_t{kSize} * kSize * 4;

// Blocks of 16 equal pixels along each row with a little noise between them, so that both
// run-length packets and PNG's filters have something to find.
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> bgra(kPictureBytes);
    uint32_t x = 12345;
    // A row is 1024 / 16 = 64 whole blocks, so no block runs over a row's end and a run packet can
    // hold exactly one block. The unsigned multiplication may wrap; the fixed seed gives each call
    // the same picture.
    for (size_t p = 0; p < size_t{kSize} * kSize; ++p) {
        if (p % 16 == 0) x = x * 1103515245u + 12345u;
        bgra[4 * p + 0] = static_cast<uint8_t>(x >> 24);
        bgra[4 * p + 1] = static_cast<uint8_t>(x >> 16);
        bgra[4 * p + 2] = static_cast<uint8_t>(x >> 8);
        // Blocks 0, 7, 14 and so on get alpha 128. As 64 blocks leave a remainder of 1 when
        // divided by 7, the half-transparent blocks shift by one block from row to row.
        bgra[4 * p + 3] = (p / 16) % 7 == 0 ? 128 : 255;
    }
    return bgra;
}

// The 18-byte TGA header: type 2 is raw true colour, 10 the run-length form. Sizes are stored low
// byte first, so 1024 becomes 0x00, 0x04. The zero first two bytes mean no identification field
// and no colour map, so pixel data starts at byte 18, which the loop reference relies on. The
// final 0x08 declares eight alpha bits.
std::vector<uint8_t> Header(uint8_t type)
{
    return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSize & 0xFF, kSize >> 8, kSize & 0xFF, kSize >> 8, 32, 0x08};
}

std::vector<uint8_t> RawTga()
{
    std::vector<uint8_t> file = Header(2);
    std::vector<uint8_t> picture = Picture();
    file.insert(file.end(), picture.begin(), picture.end());
    return file;
}

// Each 16-pixel block as one run packet.
std::vector<uint8_t> RunLengthTga()
{
    std::vector<uint8_t> file = Header(10);
    std::vector<uint8_t> picture = Picture();
    // The step of 64 bytes is 16 pixels of 4 bytes.
    for (size_t p = 0; p < picture.size(); p += 64) {
        // The top bit marks a run and the low seven bits hold the pixel count less one, so 0x8F
        // repeats the next pixel 16 times. Each block shrinks from 64 bytes to 5, and the file to
        // 18 + 65,536 * 5 = 327,698 bytes.
        file.push_back(0x80 | 15);
        file.insert(file.end(), picture.begin() + static_cast<ptrdiff_t>(p), picture.begin() + static_cast<ptrdiff_t>(p) + 4);
    }
    return file;
}

std::vector<uint8_t> Png()
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> picture = Picture();
    png_alloc_size_t bytes = 0;
    // With no output memory libpng only reports the size needed; the second call writes into a
    // vector of that size. The row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &bytes, 0, picture.data(), 0, nullptr);
    std::vector<uint8_t> file(bytes);
    png_image_write_to_memory(&image, file.data(), &bytes, 0, picture.data(), 0, nullptr);
    file.resize(bytes);
    return file;
}

void DecodeTga(benchmark::State& state, const std::vector<uint8_t>& file)
{
    // The file is copied into the stream before the loop, so that copy is not timed.
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(file.size()));
    for (auto _ : state) {
        TgaImage* tga = LoadTga(stream, "bench", false);
        if (!tga) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(tga);
        // Freed inside the loop, so each iteration pays for the picture's release as well as its
        // decoding.
        FreeTgaImage(tga);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureBytes));
}

void CopyFile(benchmark::State& state, const std::vector<uint8_t>& file)
{
    std::vector<uint8_t> out(file.size());
    for (auto _ : state) {
        std::memcpy(out.data(), file.data(), file.size());
        benchmark::DoNotOptimize(out.data());
        // Makes the compiler assume the copied bytes are read, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    }
    // Counts the unpacked picture, not the bytes copied: the run-length copy moves 327,698 bytes
    // but reports 4,194,304, which keeps its rate comparable with the decoder's.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureBytes));
}

void BM_TgaDecodeRaw(benchmark::State& state) { DecodeTga(state, RawTga()); }
void BM_TgaDecodeRunLength(benchmark::State& state) { DecodeTga(state, RunLengthTga()); }
void BM_MemcpyRawTgaSize(benchmark::State& state) { CopyFile(state, RawTga()); }
void BM_MemcpyRunLengthTgaSize(benchmark::State& state) { CopyFile(state, RunLengthTga()); }

// The packets unpacked by a plain loop into a new pixel block, as the decoder returns one.
void BM_RunLengthLoopReference(benchmark::State& state)
{
    const std::vector<uint8_t> file = RunLengthTga();
    for (auto _ : state) {
        uint8_t* out = static_cast<uint8_t*>(std::malloc(kPictureBytes));
        size_t at = 18, written = 0;
        while (written < kPictureBytes && at < file.size()) {
            const uint8_t packet = file[at++];
            // Packet 0x8F gives (15 + 1) * 4 = 64 bytes of output.
            const size_t bytes = ((packet & 0x7Fu) + 1u) * 4u;
            // A packet that would write past the picture ends the loop. The subtraction cannot
            // wrap, because written never exceeds kPictureBytes.
            if (bytes > kPictureBytes - written) break;
            if (packet & 0x80) {
                if (file.size() - at < 4) break;
                for (size_t b = 0; b < bytes; b += 4) std::memcpy(out + written + b, &file[at], 4);
                at += 4;
            } else {
                if (file.size() - at < bytes) break;
                std::memcpy(out + written, &file[at], bytes);
                at += bytes;
            }
            written += bytes;
        }
        if (written != kPictureBytes) state.SkipWithError("short picture");
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureBytes));
}

void BM_PngDecodeReference(benchmark::State& state)
{
    const std::vector<uint8_t> file = Png();
    // One output buffer serves all iterations, so unlike the run-length loop this reference does
    // not time an allocation for its pixels.
    std::vector<uint8_t> out(kPictureBytes);
    for (auto _ : state) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) state.SkipWithError("png header");
        // Must follow the header read, which fills in the format found in the file; the value set
        // here asks the second call to deliver BGRA.
        image.format = PNG_FORMAT_BGRA;
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) state.SkipWithError("png read");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureBytes));
}

}  // namespace

BENCHMARK(BM_TgaDecodeRaw);
BENCHMARK(BM_MemcpyRawTgaSize);
BENCHMARK(BM_TgaDecodeRunLength);
BENCHMARK(BM_MemcpyRunLengthTgaSize);
BENCHMARK(BM_RunLengthLoopReference);
BENCHMARK(BM_PngDecodeReference);

int main(int argc, char** argv)
{
    // Each pair names a measured benchmark and its reference by registered name, so renaming a
    // function means changing its string here too.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_TgaDecodeRaw", "BM_MemcpyRawTgaSize"},
                                    {"BM_TgaDecodeRunLength", "BM_MemcpyRunLengthTgaSize"},
                                    {"BM_TgaDecodeRunLength", "BM_RunLengthLoopReference"},
                                    {"BM_TgaDecodeRunLength", "BM_PngDecodeReference"}});
}
