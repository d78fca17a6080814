// The computer player's bazooka trials: 370 shots (37 angles from -90 to 90 degrees by 5, 10
// powers) stepped through the weapon manager to their ends, as simulated ticks per second;
// beside the same ticks of real bazooka shells launched alike, each taken out of play just
// before the tick its trial ended on (so no real blast changes the ground between shots).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/game/ArsenalWorld.h"
#include "bench/BenchRatios.h"
#include "game/ai/AIShotTrial.h"
#include "src/core/math/XMath.h"

namespace {

constexpr int kAngles = 37, kPowers = 10;
constexpr float kFirstAngle = -90.0f, kAngleStep = 5.0f;
// Above the ground, which lies below y 80.
constexpr float kOriginX = 200.0f, kOriginY = 100.0f;
constexpr int kMaxSteps = 3000;

AIShotTrial Shot(int angle, int power)
{
    AIShotTrial t;
    t.m_vOrigin = {kOriginX, kOriginY, 0.0f};
    t.m_nKind = WeaponKind::Bazooka;
    t.m_fAngle = kFirstAngle + kAngleStep * float(angle);
    t.m_fPower = float(power + 1) / float(kPowers);
    t.m_nFacing = 1;
    return t;
}

// Every trial to its end; the steps each took.
std::vector<int> RunTrials(WeaponMan& weapons)
{
    std::vector<int> steps;
    for (int a = 0; a < kAngles; ++a)
        for (int p = 0; p < kPowers; ++p) {
            AIShotTrial t = Shot(a, p);
            int n = 1;
            while (weapons.SimulateShot(t) == 0 && n < kMaxSteps) ++n;
            steps.push_back(n);
        }
    return steps;
}

void BM_BazookaTrials(benchmark::State& state)
{
    Arsenal arsenal;
    int64_t ticks = 0;
    for (auto _ : state) {
        const std::vector<int> steps = RunTrials(*arsenal.weapons);
        for (int n : steps) ticks += n;
    }
    state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BazookaTrials)->Unit(benchmark::kMillisecond);

void BM_RealBazookaTicks(benchmark::State& state)
{
    Arsenal arsenal;
    WeaponMan& weapons = *arsenal.weapons;
    const std::vector<int> steps = RunTrials(weapons);
    Round& shell = *weapons.m_pBazookaRound;
    const WeaponInfo& info = *weapons.GetWeaponInfo(WeaponKind::Bazooka);
    int64_t ticks = 0;
    for (auto _ : state) {
        size_t shot = 0;
        for (int a = 0; a < kAngles; ++a)
            for (int p = 0; p < kPowers; ++p, ++shot) {
                const AIShotTrial t = Shot(a, p);
                const float start[3] = {t.m_vOrigin.x, t.m_vOrigin.y, 0};
                shell.Launch(0, start, true, false);
                const float angle = t.m_fAngle * 0.017453292f + 3.1415927f;
                const float orientation[3] = {0, 0, angle};
                shell.SetOrientation(orientation, false, false);
                const float speed = -(info.m_fMinShotPower + (info.m_fMaxShotPower - info.m_fMinShotPower) * t.m_fPower);
                float s, c;
                XMath::SinCos(angle, s, c);
                const float v[3] = {speed * c, speed * s, 0};
                shell.SetVelocity(v);
                uint32_t time = 0;
                for (int n = 1; n < steps[shot] && shell.IsInPlay(); ++n, ++ticks, time += 20) shell.Update(time);
                if (shell.IsInPlay()) shell.RemoveFromPlay();
            }
    }
    state.counters["ticks/s"] = benchmark::Counter(double(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RealBazookaTicks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_BazookaTrials", "BM_RealBazookaTicks"}});
}
