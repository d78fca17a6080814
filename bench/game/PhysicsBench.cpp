// One 20 ms tick of 30 moving bodies and one fast creature among 320 collision records on a
// 1280 x 640 landscape, beside a brute-force all-pairs box test of the same 31 bodies against
// every record (the floor of any broad phase); and the largest explosion carve on a 2560 x 1280
// mask beside clearing the same pixel square with plain bit operations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/data/setup/GameDataMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/LandscapeMan.h"
#include "tests/game/world/RoundExplosionShape.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// A landscape with ground in its lower quarter.
void MakeGround(TestLandscape& land, uint32_t w, uint32_t h, float unitsPerPixel)
{
    land.SetUnitsPerPixel(unitsPerPixel);
    land.NewLandscape(w, h, false);
    for (uint32_t r = h * 3 / 4; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) land.Pixel(int32_t(c), int32_t(r)) = 0xFF336699u;
    land.MarkCellsDirty(0, 0, int32_t(w) - 1, int32_t(h) - 1);
    land.FlushCellChanges();
}

struct World {
    TestLandscape land;
    std::unique_ptr<LandscapeMan> landMan;
    QimPtr<CollisionMan> coll;
    std::vector<QimPtr<CollidableEntity>> bodies;  // the first 31 move

    World()
    {
        StartGroundWorldEngine();
        MakeGround(land, 1280, 640, 0.48f);
        landMan = std::make_unique<LandscapeMan>(&land);
        coll = static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan));
        coll->Init();
        for (int i = 0; i < 320; ++i) {
            CollidableEntity* b = static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity));
            bodies.emplace_back(b);
            b->Init();
            const bool creature = i == 30;
            b->SetPositionXY(false, 10.0f + float(i % 40) * 14.0f, 160.0f + float(i / 40) * 10.0f);
            CollisionRecord templ = {};
            templ.uType = creature ? kCollideCreature : kCollideRound;
            templ.uFlags = creature ? 0xFFFF : 0xFFFF & ~kCollideRound;
            templ.fHalfWidth = templ.fHalfHeight = creature ? 2.0f : 1.0f;
            b->AddCollisionRecord(templ);
            b->MoveRecordToPosition();
            if (i < 31)
                b->SetVelocityXY(creature ? 400.0f : 30.0f * float(i % 5 - 2), creature ? -300.0f : 20.0f);
            else
                b->SetResting(true);
        }
    }
    ~World()
    {
        for (auto& b : bodies) b->Shutdown();
    }
};

void BM_PhysicsTick(benchmark::State& state)
{
    World world;
    uint8_t saved[32][285];
    for (int i = 0; i < 31; ++i) world.bodies[size_t(i)]->SaveState(saved[i]);
    uint32_t time = 0;
    for (auto _ : state) {
        for (int i = 0; i < 31; ++i) world.bodies[size_t(i)]->Update(time += 20);
        state.PauseTiming();
        // Back to the start, so that every tick moves the same bodies the same way.
        for (int i = 0; i < 31; ++i) {
            world.bodies[size_t(i)]->LoadState(saved[i]);
            world.bodies[size_t(i)]->MoveRecordToPosition();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhysicsTick);

void BM_BruteForceBoxPairs(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        int32_t touching = 0;
        for (int i = 0; i < 31; ++i) {
            const CollisionRecord& a = *world.bodies[size_t(i)]->GetCollisionRecord();
            for (int32_t j = 0; j < world.coll->GetRecordCount(); ++j) {
                const CollisionRecord& b = *world.coll->GetRecord(j);
                touching += std::fabs(a.vCentre[0] - b.vCentre[0]) < a.fHalfWidth + b.fHalfWidth &&
                            std::fabs(a.vCentre[1] - b.vCentre[1]) < a.fHalfHeight + b.fHalfHeight;
            }
        }
        benchmark::DoNotOptimize(touching);
    }
}
BENCHMARK(BM_BruteForceBoxPairs);

// Hole radius 100 at 0.24 units per pixel: a square of 192 pixels.
constexpr float kHoleRadius = 100.0f;
constexpr int32_t kHolePixels = 192;

void BM_ExplosionCarve(benchmark::State& state)
{
    StartGroundWorldEngine();
    SetDeviceType(6);  // a device whose pixel buffer holds the high-resolution landscape
    TestLandscape land;
    MakeGround(land, 2560, 1280, 0.24f);
    LandscapeMan landMan(&land);
    GameDataMan store;
    LoadRoundExplosionShape(store);
    QimPtr<ExplosionMan> man = static_cast<ExplosionMan*>(CreateTaskObject(CLSID_ExplosionMan));
    for (auto _ : state) man->CarveLandscape(300.0f, 80.0f, kHoleRadius);
}
BENCHMARK(BM_ExplosionCarve);

void BM_PlainBitSquareClear(benchmark::State& state)
{
    std::vector<uint32_t> mask(2560 / 32 * 1280, 0xFFFFFFFFu);
    const int32_t left = 830, top = 1280 - 1 - 750;
    for (auto _ : state) {
        for (int32_t r = top; r < top + kHolePixels; ++r)
            for (int32_t c = left; c < left + kHolePixels; ++c) mask[size_t(r) * 80 + size_t(c / 32)] &= ~(1u << (c % 32));
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(BM_PlainBitSquareClear);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_PhysicsTick", "BM_BruteForceBoxPairs"},
                                    {"BM_ExplosionCarve", "BM_PlainBitSquareClear"}});
}
