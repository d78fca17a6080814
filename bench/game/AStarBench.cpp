// The jetpack path search's node expansions a second over the landscape's cell grid at pixel
// scale 1 (80 x 16 cells) and 2 (160 x 40), on open ground, towards a goal walled in (the
// worst case: every reachable cell is expanded) and through a maze of walls, beside a plain
// breadth-first flood of the same cells with the same passability (free, above the water's
// margin, the sky row free) from the same start. Heap allocations inside the loops are counted.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "bench/HeapCount.h"
#include "game/ai/AStarMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/WaterMan.h"
#include "net/NetworkMan.h"

namespace {

enum Scene { kOpen, kWalledIn, kMaze };

// The landscape of the scene, 0.5 units a pixel: 2560 x 256 pixels at scale 1, 5120 x 640 at
// scale 2 (sides are whole chunks of 128 pixels).
struct PathWorld {
    GroundWorld world;
    int32_t columns, rows;
    float startX, startY, goalX, goalY;

    PathWorld(Scene scene, int32_t scale)
        : world(2560 * scale, scale == 1 ? 256 : 640), columns(80 * scale), rows(scale == 1 ? 16 : 40)
    {
        TestLandscape& land = world.land;
        for (int32_t r = 0; r < land.GetHeightPixels(); ++r)
            for (int32_t c = 0; c < land.GetWidthPixels(); ++c) land.Pixel(c, r) = 0;
        auto cells = [&](int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
            for (int32_t r = r0 * 16; r < (r1 + 1) * 16; ++r)
                for (int32_t c = c0 * 32; c < (c1 + 1) * 32; ++c) land.Pixel(c, r) = 0xFF336699u;
        };
        const int32_t mid = rows / 3;  // well above the water's margin
        if (scene == kWalledIn) {
            cells(columns - 4, mid - 2, columns - 2, mid - 2);
            cells(columns - 4, mid + 2, columns - 2, mid + 2);
            cells(columns - 4, mid - 1, columns - 4, mid + 1);
            cells(columns - 2, mid - 1, columns - 2, mid + 1);
        }
        if (scene == kMaze)
            for (int32_t c = 4; c < columns - 4; c += 4) {
                if (c % 8 == 4) cells(c, 0, c, mid + 2);
                else cells(c, 3, c, rows - 1);
            }
        land.MarkCellsDirty(0, 0, land.GetWidthPixels() - 1, land.GetHeightPixels() - 1);
        land.FlushCellChanges();
        startX = land.GetChunkToLandX(1), startY = land.GetChunkToLandY(uint32_t(mid));
        const uint32_t goalColumn = scene == kWalledIn ? uint32_t(columns - 3) : uint32_t(columns - 2);
        goalX = land.GetChunkToLandX(goalColumn), goalY = land.GetChunkToLandY(uint32_t(mid));
    }
};

// Scale 2 wants the HD device class with a network manager and no match.
struct ScaleSetting {
    std::unique_ptr<NetworkMan> net;
    explicit ScaleSetting(int32_t scale)
    {
        StartGroundWorldEngine();
        SetDeviceType(scale == 2 ? 9 : 5);
        if (scale == 2) net = std::make_unique<NetworkMan>();
    }
    ~ScaleSetting() { SetDeviceType(5); }
};

void BM_AStar(benchmark::State& state)
{
    const Scene scene = Scene(state.range(0));
    const int32_t scale = int32_t(state.range(1));
    ScaleSetting setting(scale);
    PathWorld w(scene, scale);
    AStarMan& finder = *AStarMan::GetInstance();
    uint64_t expansions = 0, allocations = 0;
    bool found = false;
    for (auto _ : state) {
        const uint64_t before = s_heapAllocations;
        finder.StartSearch(w.startX, w.startY, w.goalX, w.goalY - 4.0f);
        do ++expansions;
        while (!finder.UpdateSearch(&found));
        allocations += s_heapAllocations - before;
        benchmark::DoNotOptimize(found);
    }
    finder.Reset();
    state.counters["found"] = found ? 1 : 0;
    state.counters["expansions/s"] = benchmark::Counter(double(expansions), benchmark::Counter::kIsRate);
    state.counters["allocations"] = double(allocations);
}

// Every cell reachable from the start, four neighbours each, once.
void BM_Flood(benchmark::State& state)
{
    const Scene scene = Scene(state.range(0));
    const int32_t scale = int32_t(state.range(1));
    ScaleSetting setting(scale);
    PathWorld w(scene, scale);
    const BaseLandscape& land = w.world.land;
    const int32_t cells = w.columns * (w.rows + 1);  // the sky row as row 0 here
    std::vector<uint8_t> seen(static_cast<size_t>(cells));
    std::vector<int32_t> queue(static_cast<size_t>(cells));
    const float water = WaterMan::GetLevel() + 5.0f;
    auto free = [&](int32_t c, int32_t r) {
        if (r == 0) return true;
        const uint32_t cell = uint32_t((r - 1) * w.columns + c);
        return land.GetCellState(cell) == CELL_EMPTY && land.GetChunkToLandY(uint32_t(r - 1)) >= water;
    };
    uint64_t expansions = 0;
    for (auto _ : state) {
        std::fill(seen.begin(), seen.end(), 0);
        int32_t head = 0, tail = 0;
        const int32_t start = (int32_t(land.GetLandToChunkY(w.startY)) + 1) * w.columns + int32_t(land.GetLandToChunkX(w.startX));
        seen[size_t(start)] = 1;
        queue[size_t(tail++)] = start;
        while (head < tail) {
            const int32_t at = queue[size_t(head++)];
            const int32_t c = at % w.columns, r = at / w.columns;
            ++expansions;
            const int32_t next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= w.columns || n[1] < 0 || n[1] > w.rows) continue;
                const int32_t i = n[1] * w.columns + n[0];
                if (seen[size_t(i)] || !free(n[0], n[1])) continue;
                seen[size_t(i)] = 1;
                queue[size_t(tail++)] = i;
            }
        }
        benchmark::DoNotOptimize(tail);
    }
    state.counters["expansions/s"] = benchmark::Counter(double(expansions), benchmark::Counter::kIsRate);
}

void Scenes(benchmark::internal::Benchmark* b)
{
    for (int64_t scale : {1, 2})
        for (int64_t scene : {kOpen, kWalledIn, kMaze}) b->Args({scene, scale});
}

BENCHMARK(BM_AStar)->Apply(Scenes)->ArgNames({"scene", "scale"});
BENCHMARK(BM_Flood)->Apply(Scenes)->ArgNames({"scene", "scale"});

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_AStar/scene:0/scale:1", "BM_Flood/scene:0/scale:1"},
                                    {"BM_AStar/scene:1/scale:1", "BM_Flood/scene:1/scale:1"},
                                    {"BM_AStar/scene:2/scale:1", "BM_Flood/scene:2/scale:1"},
                                    {"BM_AStar/scene:0/scale:2", "BM_Flood/scene:0/scale:2"},
                                    {"BM_AStar/scene:1/scale:2", "BM_Flood/scene:1/scale:2"},
                                    {"BM_AStar/scene:2/scale:2", "BM_Flood/scene:2/scale:2"}});
}
