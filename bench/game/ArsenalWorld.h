// For the benchmarks of rounds: the ground world (a cave if asked) with a weapon manager and
// its pools asleep, taken down again after; and the timed run of a body's ticks from where it
// was put, which each iteration starts again from its saved block untimed.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/game/GroundWorld.h"
#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollidableEntity.h"

struct Arsenal {
    GroundWorld world;
    QimPtr<WeaponMan> weapons;
    explicit Arsenal(bool cave = false)
        : world(1280, 640, cave), weapons(static_cast<WeaponMan*>(CreateTaskObject(CLSID_WeaponMan)))
    {
        g_pTaskMan->SetRoot(weapons.get());  // SetRoot runs Init: the pool
    }
    ~Arsenal()
    {
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
            if (CollidableEntity* m = weapons->GetPoolMember(i)) m->Shutdown();
        for (Round* single : {weapons->m_pBazookaRound.get(), weapons->m_pHomingRound.get(), weapons->m_pGrenadeRound.get()})
            single->Shutdown();
        g_pTaskMan->ClearRoot();
    }
};

template <class Tick>
void RunTicksFromSaved(benchmark::State& state, CollidableEntity& body, uint32_t ticks, Tick tick)
{
    std::vector<uint8_t> saved(body.GetStateSize());
    body.SaveState(saved.data());
    for (auto _ : state) {
        uint32_t time = 0;
        for (uint32_t t = 0; t < ticks; ++t) tick(time += 20);
        state.PauseTiming();
        body.LoadState(saved.data());
        body.PostRestore();
        body.MoveRecordToPosition();
        state.ResumeTiming();
    }
}
