// The content build's fort-picture step on the busiest fort recipe at high resolution (384 x 864):
// the step beyond drawing the fort (its shape file read and held against the drawn fort, the
// picture made, encoded and written) and the whole "lupc --tga" run (the recipe read and drawn
// again first), each beside plain TGA writes of the same pixels (encoding the RGBA rows and
// writing the file), in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/data/shapes/ShapeSet.h"
#include "tools/content/ContentTools.h"
#include "tools/content/FortPicture.h"
#include "tools/content/TgaFile.h"

namespace {

namespace fs = std::filesystem;

struct Fort {
    Fort()
    {
        char pattern[] = "/tmp/qim_fortbench_XXXXXX";
        dir = mkdtemp(pattern);
        lup = (dir / "Fort.Lup").string();
        out = (dir / "Fort06.tga").string();
        std::ostringstream err;
        if (RunLupc({"--scale", "2", recipe, lup}, err) != 0 || RunLupc(Step(), err) != 0) {
            std::fprintf(stderr, "%s", err.str().c_str());
            std::abort();
        }
        // The drawn fort as the tool holds it once drawn: the shape file's one shape.
        std::ifstream shapes(lup, std::ios::binary);
        const std::string lupBytes((std::istreambuf_iterator<char>(shapes)), {});
        drawn.Read(reinterpret_cast<const uint8_t*>(lupBytes.data()), lupBytes.size(), true);
        // The picture's pixels as RGBA rows from the top, back from its file (bottom row first, BGRA).
        std::ifstream in(out, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        width = uint8_t(file[12]) | uint32_t(uint8_t(file[13])) << 8;
        height = uint8_t(file[14]) | uint32_t(uint8_t(file[15])) << 8;
        rgba.resize(size_t{width} * height * 4);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const char* p = file.data() + 18 + (size_t{height - 1 - y} * width + x) * 4;
                uint8_t* q = rgba.data() + (size_t{y} * width + x) * 4;
                q[0] = uint8_t(p[2]), q[1] = uint8_t(p[1]), q[2] = uint8_t(p[0]), q[3] = uint8_t(p[3]);
            }
    }
    ~Fort() { fs::remove_all(dir); }
    std::vector<std::string> Step() const { return {"--scale", "2", "--tga", "6", "--lup", lup, recipe, out}; }

    fs::path dir;
    std::string recipe = QIM_CONTENT_SOURCE_DIR "/landscape/forts/Fort5.json";
    std::string lup, out;
    ShapeSet drawn;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Made on first use, so that only a run of the benchmarks paints it.
Fort& GetFort() { static Fort s_fort; return s_fort; }

// The whole run of the tool: the recipe read and drawn again, then the step below.
void BM_FortPictureRun(benchmark::State& state)
{
    const std::vector<std::string> step = GetFort().Step();
    for (auto _ : state) {
        std::ostringstream err;
        benchmark::DoNotOptimize(RunLupc(step, err));
    }
}
BENCHMARK(BM_FortPictureRun)->Unit(benchmark::kMillisecond);

// The step beyond the drawing that the fort's shape file shares: the shape file read and held
// against the drawn fort, the picture made from the shape, encoded and written.
void BM_FortPictureStep(benchmark::State& state)
{
    Fort& f = GetFort();
    for (auto _ : state) {
        std::ifstream in(f.lup, std::ios::binary | std::ios::ate);
        std::vector<uint8_t> lup(static_cast<size_t>(in.tellg()));
        in.seekg(0).read(reinterpret_cast<char*>(lup.data()), static_cast<std::streamsize>(lup.size()));
        std::vector<uint8_t> bytes;
        std::string error;
        if (!MakeFortPicture(*f.drawn.GetShape(0), f.lup, lup.data(), lup.size(), &bytes, &error)) return state.SkipWithError(error.c_str());
        std::ofstream out(f.out, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}
BENCHMARK(BM_FortPictureStep)->Unit(benchmark::kMillisecond);

// Reference: the same pixels encoded and written, nothing drawn or checked.
void BM_PlainTgaWrite(benchmark::State& state)
{
    Fort& f = GetFort();
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = EncodeTga32(f.rgba.data(), f.width, f.height, false);
        std::ofstream out(f.out, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}
BENCHMARK(BM_PlainTgaWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_FortPictureStep", "BM_PlainTgaWrite"}, {"BM_FortPictureRun", "BM_PlainTgaWrite"}});
}
