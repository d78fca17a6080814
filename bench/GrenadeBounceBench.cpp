// 300 ticks of a grenade thrown onto the ground, bouncing with its contact step-back, its rest
// speech check and its turning in flight, beside 300 ticks of a plain physical body of the same
// size, mass and restitution thrown the same way.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "bench/GroundWorld.h"
#include "game/actors/WeaponMan.h"
#include "game/match/physics/CollidableEntity.h"

namespace {

constexpr uint32_t kTicks = 300;

// From above the ground, thrown up and sideways, so that it bounces several times.
void Throw(CollidableEntity& b)
{
    b.SetPositionXY(true, 200.0f, 110.0f);
    b.SetVelocityXY(60.0f, 80.0f);
}

// Each iteration runs the ticks from the throw; the throw itself is not timed.
template <class Tick>
void Run(benchmark::State& state, CollidableEntity& body, Tick tick)
{
    std::vector<uint8_t> saved(body.GetStateSize());
    body.SaveState(saved.data());
    for (auto _ : state) {
        uint32_t time = 0;
        for (uint32_t t = 0; t < kTicks; ++t) tick(time += 20);
        state.PauseTiming();
        body.LoadState(saved.data());
        body.MoveRecordToPosition();
        state.ResumeTiming();
    }
}

// The ground world with a weapon manager and its pool (asleep), taken down again after.
struct Arsenal {
    GroundWorld world;
    QimPtr<WeaponMan> weapons;
    Arsenal() : weapons(static_cast<WeaponMan*>(CreateTaskObject(CLSID_WeaponMan)))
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

void BM_GrenadeBounce(benchmark::State& state)
{
    Arsenal arsenal;
    Round& grenade = *arsenal.weapons->m_pGrenadeRound;
    const float at[3] = {0, 0, 0};
    grenade.Launch(0, at, false, false);
    grenade.GetRoundState().m_uFuseTime.v = 0;  // bounces for the whole run
    Throw(grenade);
    Run(state, grenade, [&](uint32_t time) { grenade.Update(time); });
}
BENCHMARK(BM_GrenadeBounce);

void BM_PlainBodyBounce(benchmark::State& state)
{
    Arsenal arsenal;
    const RoundParams& p = arsenal.weapons->GetWeaponInfo(WeaponKind::Grenade)->m_Round;
    QimPtr<CollidableEntity> body(static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity)));
    body->Init();
    CollisionRecord record = {};
    record.uType = kCollideRound;
    record.uFlags = 0xFFFB;
    record.fHalfWidth = record.fHalfHeight = p.m_fRadius * 0.70710677f;
    body->AddCollisionRecord(record);
    body->GetState().mass.v = p.m_fMass;
    body->GetState().bounce.v = p.m_fRestitution;
    body->GetState().gravityScale.v = 1.0f;
    Throw(*body);
    Run(state, *body, [&](uint32_t time) { body->Update(time); });
    body->Shutdown();
}
BENCHMARK(BM_PlainBodyBounce);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_GrenadeBounce", "BM_PlainBodyBounce"}});
}
