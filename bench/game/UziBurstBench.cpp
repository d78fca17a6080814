// A full uzi burst, 25 bullets and the slot that ends it, fired from one of 16 creatures into a
// fan of the other 15 inside its cone (each bullet searches the cone, looks at every creature,
// casts its sight rays and knocks all 15 back), beside the same 104 ticks of the uzi round out
// of play among the same creatures.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/UziRound.h"

namespace {

// A burst after the first fires on the 4th update and ends on the 104th.
constexpr uint32_t kTicks = 104;
constexpr float kShooterX = 400.0f, kGround = 80.0f;

// The ground world, a weapon manager with its pool and 16 creatures: the shooter facing left,
// the others on an arc 40 units off, from 25 degrees below its aim to 25 above.
struct UziWorld {
    GroundWorld world;
    QimPtr<WeaponMan> weapons;
    PellumMan pellums;
    std::vector<QimPtr<Pellum>> all;

    UziWorld() : weapons(static_cast<WeaponMan*>(CreateTaskObject(CLSID_WeaponMan)))
    {
        g_pTaskMan->SetRoot(weapons.get());  // SetRoot runs Init: the pool
        WeaponInfo& info = *weapons->GetWeaponInfo(WeaponKind::Uzi);
        info.m_fMaxRange = 60;
        info.m_fSpreadAngle = 60;
        for (uint32_t i = 0; i < PellumMan::kMaxPellums; ++i) {
            QimPtr<Pellum> p(static_cast<Pellum*>(CreateTaskObject(CLSID_Pellum)));
            p->Init();
            pellums.AddPellum(p.get());
            p->SetTeam(int32_t(i % 4));
            p->SetActive(true);
            p->SetState(PELLUM_STATE_IDLE);
            if (i == 0) {
                p->SetPositionXY(true, kShooterX, kGround);
            } else {
                const float t = (-25.0f + 50.0f * float(i - 1) / 14.0f) * 0.017453292f;
                p->SetPositionXY(true, kShooterX - 40.0f * std::cos(t), kGround + 40.0f * std::sin(t));
            }
            p->SetResting(true);
            all.push_back(p);
        }
        pellums.SelectPellum(0);
        Weapon& held = *weapons->m_pWeapon;
        held.m_nFacing = 0;
        held.m_fAimAngle = 0;
        const float origin[3] = {kShooterX, kGround + 2.5f, 0};
        held.SetFireOrigin(origin);
    }
    ~UziWorld()
    {
        for (auto& p : all) {
            p->GetGravestone()->Shutdown();
            p->Shutdown();
        }
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
            if (CollidableEntity* m = weapons->GetPoolMember(i)) m->Shutdown();
        for (Round* single : {weapons->m_pBazookaRound.get(), weapons->m_pHomingRound.get(), weapons->m_pGrenadeRound.get()})
            single->Shutdown();
        g_pTaskMan->ClearRoot();
    }
    UziRound& Uzi() { return static_cast<UziRound&>(*weapons->GetPoolRound(WeaponMan::kUzi)); }
    void Launch() { Uzi().Launch(0, weapons->m_pWeapon->m_vFireOrigin, true, false); }
    void Ticks()
    {
        uint32_t time = 0;
        for (uint32_t t = 0; t < kTicks; ++t) Uzi().Update(time += 20);
    }
};

void BM_UziBurst(benchmark::State& state)
{
    UziWorld w;
    // The first burst after Init runs one update longer; the timed ones are the later kind.
    w.Launch();
    for (uint32_t t = 0; t < kTicks + 1; ++t) w.Uzi().Update(20 * t);
    for (auto _ : state) {
        state.PauseTiming();
        w.Launch();
        state.ResumeTiming();
        w.Ticks();
    }
    if (w.Uzi().IsInPlay()) state.SkipWithError("the burst did not end on its 104th update");
}
BENCHMARK(BM_UziBurst);

void BM_UziOutOfPlay(benchmark::State& state)
{
    UziWorld w;
    for (auto _ : state) w.Ticks();
}
BENCHMARK(BM_UziOutOfPlay);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {{"BM_UziBurst", "BM_UziOutOfPlay"}}); }
