// The landscape queries over a hilly landscape with caves, at the standard 1280 x 640 pixels
// (0.48 units per pixel) and the high-resolution 2560 x 1280 (0.24), in ns per query, beside
// a naive byte-per-pixel array answering the same queries at the same points; and a full mask
// restore at 2560 x 1280 beside memcpy of the same pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/data/setup/GameDataMan.h"
#include "game/world/landscape/LandscapeModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// One byte per pixel, 1 for solid; the same conversions as the landscape.
struct NaiveLandscape {
    // The order of the fields matters, since Scene fills them with a braced list.
    int32_t width, height;
    // World coordinates are multiplied by ppu to get pixels, and pixel rows by upp to get heights
    // back.
    float ppu, upp;
    std::vector<uint8_t> solid;

    // A pixel outside the landscape counts as clear, so the queries below may step over the edges
    // without reading outside the array.
    bool Pixel(int32_t c, int32_t r) const
    {
        return c >= 0 && c < width && r >= 0 && r < height && solid[size_t(r) * size_t(width) + size_t(c)];
    }
    // Truncation goes towards zero, so at 0.48 units per pixel x = -0.3 still falls in column 0.
    int32_t Column(float x) const { return static_cast<int32_t>(std::trunc(x * ppu)); }
    // Row 0 is the top while y grows upwards. With 640 rows at 0.48, y = 50 is 104 pixels up and
    // so row 535.
    int32_t Row(float y) const { return height - 1 - static_cast<int32_t>(std::trunc(y * ppu)); }
    bool IsSolid(float x, float y) const { return Pixel(Column(x), Row(y)); }
    // Walks down the column from y to y - depth and returns the height of the first solid pixel,
    // or -1 for none. Row 535 of 640 at 0.48 gives 104 * 0.48 = 49.92, not the exact y asked for.
    float FindGroundBelow(float x, float y, float depth) const
    {
        const int32_t c = Column(x), end = Row(y - depth);
        if (c < 0 || c >= width) return -1;
        // A start above the top is moved to row 0, and the second test stops a depth that reaches
        // under the bottom.
        for (int32_t r = std::max(Row(y), 0); r <= end && r < height; ++r)
            if (Pixel(c, r)) return static_cast<float>(height - 1 - r) * upp;
        return -1;
    }
    // From a solid pixel it climbs to the first clear one; from a clear pixel it descends to the
    // first solid one. The starting pixel counts as one of the n steps. The result is a row, or -1
    // when the steps or the rows run out, as in a column solid up to the top.
    int32_t FindSurface(int32_t c, int32_t r, int32_t n) const
    {
        if (Pixel(c, r)) {
            for (int32_t k = 0; k < n && r >= 0; ++k, --r)
                if (!Pixel(c, r)) return r;
        } else {
            for (int32_t k = 0; k < n && r < height; ++k, ++r)
                if (Pixel(c, r)) return r;
        }
        return -1;
    }
    bool IsBoxClear(float cx, float cy, float hw, float hh) const
    {
        // Rounding goes outwards on all four sides, so a pixel the box merely touches is tested
        // too. At 0.48, a centre of 16 with half-width 6 spans 20.83 to 45.83 pixels and tests
        // columns 20 to 46.
        const int32_t top = height - 1 - static_cast<int32_t>(std::ceil((cy + hh) * ppu));
        const int32_t bottom = height - 1 - static_cast<int32_t>(std::floor((cy - hh) * ppu));
        const int32_t left = static_cast<int32_t>(std::floor((cx - hw) * ppu));
        const int32_t right = static_cast<int32_t>(std::ceil((cx + hw) * ppu));
        for (int32_t r = top; r <= bottom; ++r)
            for (int32_t c = left; c <= right; ++c)
                if (Pixel(c, r)) return false;
        return true;
    }
    bool RayCast(float fx, float fy, float tx, float ty) const
    {
        // The ray runs between whole pixels, not between the exact points.
        const float x0 = float(Column(fx)), y0 = float(Row(fy)), x1 = float(Column(tx)), y1 = float(Row(ty));
        const float dx = x1 - x0, dy = y1 - y0;
        const float steps = std::max(std::fabs(dx), std::fabs(dy));
        // Both ends in one pixel would make the division below a division by zero.
        if (steps < 1) return Pixel(Column(fx), Row(fy));
        // The longer axis moves one pixel a step and the other a fraction: 100 columns and 50 rows
        // give 100 steps of 1 and 0.5.
        const float sx = dx / steps, sy = dy / steps;
        float px = x0, py = y0;
        // Counting up to and including steps tests both end pixels; adding 0.5 before the floor
        // picks the nearest pixel.
        for (int32_t i = 0; i <= static_cast<int32_t>(steps); ++i, px += sx, py += sy)
            if (Pixel(static_cast<int32_t>(std::floor(px + 0.5f)), static_cast<int32_t>(std::floor(py + 0.5f))))
                return true;
        return false;
    }
};

struct Point {
    float x, y;
};

// Rolling hills over the lower half, with round caves cut into them.
struct Scene {
    // Scale 1 is 1280 x 640 pixels at 0.48 units and scale 2 is 2560 x 1280 at 0.24, so both
    // worlds measure 614.4 x 307.2 units.
    explicit Scene(int scale)
    {
        // Two scenes are built, but the engine must be started once.
        static const bool s_engine = [] {
            QueueBaseModuleClasses();
            RegisterBaseUnit();
            QueueCtrModuleClasses();
            RegisterCtrUnit();
            QueueLandscapeModuleClasses();
            RegisterLandscapeUnit();
            return QimInitialise(0) == S_OK;
        }();
        (void)s_engine;
        SetDeviceType(6);
        const int32_t w = 1280 * scale, h = 640 * scale;
        land.SetUnitsPerPixel(0.48f / float(scale));
        land.NewLandscape(uint32_t(w), uint32_t(h), false);
        naive = {w, h, 1.0f / (0.48f / float(scale)), 0.48f / float(scale), std::vector<uint8_t>(size_t(w) * h)};
        // A fixed seed, with the draws in braced lists taken left to right, repeats the same caves
        // and points on each run.
        std::mt19937 random(7);
        std::vector<std::array<float, 3>> caves;
        // Centres lie in the lower half of the rows, with radii of 10 to 49 pixels times the
        // scale.
        for (int i = 0; i < 40; ++i)
            caves.push_back({float(random() % uint32_t(w)), float(h / 2 + random() % uint32_t(h / 2)),
                             float(scale * (10 + random() % 40))});
        for (int32_t c = 0; c < w; ++c) {
            // Dividing by the scale gives both resolutions the same hills. At column 0 the ground
            // is row 288 of 640 or row 576 of 1280, and the two sines move it by at most 85 rows
            // times the scale.
            const float t = float(c) / float(scale);
            const int32_t ground = int32_t(float(h) * 0.45f + float(scale) * (60 * std::sin(t * 0.01f) + 25 * std::sin(t * 0.047f)));
            for (int32_t r = std::max(ground, 0); r < h; ++r) {
                bool inCave = false;
                for (const auto& cave : caves) {
                    const float dx = float(c) - cave[0], dy = float(r) - cave[1];
                    inCave = inCave || dx * dx + dy * dy < cave[2] * cave[2];
                }
                if (inCave) continue;
                // Both landscapes get the pixel together; a write to one alone would make the
                // compared queries answer differently.
                land.Pixel(c, r) = 0xFF406080u;
                naive.solid[size_t(r) * size_t(w) + size_t(c)] = 1;
            }
        }
        // Settles the cells written above before a query is timed.
        land.FlushCellChanges();
        const float worldW = float(w) * naive.upp, worldH = float(h) * naive.upp;
        // The fractions stop at 0.9999, so the points stay inside the world. There are 1024 of
        // them to let Run wrap its index with a mask.
        for (int i = 0; i < 1024; ++i)
            points.push_back({worldW * float(random() % 10000) / 10000.0f, worldH * float(random() % 10000) / 10000.0f});
    }
    ~Scene() { land.ReleaseLandscape(); }

    TestLandscape land;
    NaiveLandscape naive;
    std::vector<Point> points;
};

Scene& GetScene(int64_t scale)
{
    // Both scenes are built on the first call, whichever is asked for. Run fetches its scene ahead
    // of the timed loop, so the building is not measured.
    static Scene s_sd(1), s_hd(2);
    return scale == 1 ? s_sd : s_hd;
}

// Feeds the points in turn to the query, going back to the first after 1023, so that a landscape
// query and its naive partner see the same sequence.
template <class F>
void Run(benchmark::State& state, F query)
{
    Scene& s = GetScene(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        const Point& p = s.points[i++ & 1023];
        benchmark::DoNotOptimize(query(s, p));
    }
    state.SetLabel(state.range(0) == 1 ? "SD" : "HD");
}

void IsSolid(benchmark::State& state) { Run(state, [](Scene& s, const Point& p) { return s.land.IsSolid(p.x, p.y); }); }
void NaiveIsSolid(benchmark::State& state)
{
    Run(state, [](Scene& s, const Point& p) { return s.naive.IsSolid(p.x, p.y); });
}
void FindGroundBelow(benchmark::State& state)
{
    // A depth of 400 units is more than the world's 307.2, so the search can go down to the bottom
    // row from any of the points.
    Run(state, [](Scene& s, const Point& p) { return s.land.FindGroundBelow(p.x, p.y, 400); });
}
void NaiveFindGroundBelow(benchmark::State& state)
{
    Run(state, [](Scene& s, const Point& p) { return s.naive.FindGroundBelow(p.x, p.y, 400); });
}
void FindSurface(benchmark::State& state)
{
    Run(state, [](Scene& s, const Point& p) {
        // The naive conversions supply the start for both versions, and the limit is the full
        // height of the column.
        return s.land.FindSurface(s.naive.Column(p.x), s.naive.Row(p.y), uint32_t(s.naive.height));
    });
}
void NaiveFindSurface(benchmark::State& state)
{
    Run(state, [](Scene& s, const Point& p) {
        return s.naive.FindSurface(s.naive.Column(p.x), s.naive.Row(p.y), s.naive.height);
    });
}
void IsBoxClear(benchmark::State& state)
{
    // Half-sizes of 6 units make a box 25 pixels wide at 0.48 and 50 at 0.24, before the rounding
    // outwards.
    Run(state, [](Scene& s, const Point& p) { return s.land.IsBoxClear(nullptr, nullptr, p.x, p.y, 6, 6); });
}
void NaiveIsBoxClear(benchmark::State& state)
{
    Run(state, [](Scene& s, const Point& p) { return s.naive.IsBoxClear(p.x, p.y, 6, 6); });
}
// From each point 60 units across and 30 down.
void RayCast(benchmark::State& state)
{
    Run(state, [](Scene& s, const Point& p) {
        XMath::XVector2f to = {p.x + 60, p.y - 30};
        return s.land.RayCast({p.x, p.y}, to);
    });
}
void NaiveRayCast(benchmark::State& state)
{
    Run(state, [](Scene& s, const Point& p) { return s.naive.RayCast(p.x, p.y, p.x + 60, p.y - 30); });
}
BENCHMARK(IsSolid)->Arg(1)->Arg(2);
BENCHMARK(NaiveIsSolid)->Arg(1)->Arg(2);
BENCHMARK(FindGroundBelow)->Arg(1)->Arg(2);
BENCHMARK(NaiveFindGroundBelow)->Arg(1)->Arg(2);
BENCHMARK(FindSurface)->Arg(1)->Arg(2);
BENCHMARK(NaiveFindSurface)->Arg(1)->Arg(2);
BENCHMARK(IsBoxClear)->Arg(1)->Arg(2);
BENCHMARK(NaiveIsBoxClear)->Arg(1)->Arg(2);
BENCHMARK(RayCast)->Arg(1)->Arg(2);
BENCHMARK(NaiveRayCast)->Arg(1)->Arg(2);

// The whole HD mask back into the pixels, beside copying the pixels themselves.
void LoadMaskHD(benchmark::State& state)
{
    Scene& s = GetScene(2);
    std::vector<uint8_t> mask(s.land.GetCellCount() * 64);
    // Saved once outside the loop. Loading it puts back the state the scene already has, so the
    // shared scene is left as it was for the other queries.
    s.land.SaveMask(mask.data(), uint32_t(mask.size()), false);
    for (auto _ : state) benchmark::DoNotOptimize(s.land.LoadMask(mask.data(), uint32_t(mask.size()), false));
    // Counts the pixels restored, 13,107,200 bytes a pass, and not the smaller mask read, so that
    // the rate can be compared with the memcpy below.
    state.SetBytesProcessed(int64_t(state.iterations()) * 2560 * 1280 * 4);
}
void MemcpyHDPixels(benchmark::State& state)
{
    std::vector<uint32_t> from(2560 * 1280, 0xFF406080u), to(2560 * 1280);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        // Makes the compiler treat the copied pixels as read, or it could drop the copy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2560 * 1280 * 4);
}
BENCHMARK(LoadMaskHD)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpyHDPixels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // The suffix is the scale passed to Arg, so a query is compared with the naive one at the same
    // resolution.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"IsSolid/1", "NaiveIsSolid/1"},
                                    {"IsSolid/2", "NaiveIsSolid/2"},
                                    {"FindGroundBelow/1", "NaiveFindGroundBelow/1"},
                                    {"FindGroundBelow/2", "NaiveFindGroundBelow/2"},
                                    {"FindSurface/1", "NaiveFindSurface/1"},
                                    {"FindSurface/2", "NaiveFindSurface/2"},
                                    {"IsBoxClear/1", "NaiveIsBoxClear/1"},
                                    {"IsBoxClear/2", "NaiveIsBoxClear/2"},
                                    {"RayCast/1", "NaiveRayCast/1"},
                                    {"RayCast/2", "NaiveRayCast/2"},
                                    {"LoadMaskHD", "MemcpyHDPixels"}});
}
