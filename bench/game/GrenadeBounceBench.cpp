// 300 ticks of a grenade thrown onto the ground, bouncing with its contact step-back, its rest
// speech check and its turning in flight, beside 300 ticks of a plain physical body of the same
// size, mass and restitution thrown the same way.
#include <benchmark/benchmark.h>

#include "bench/game/ArsenalWorld.h"
#include "bench/BenchRatios.h"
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

void BM_GrenadeBounce(benchmark::State& state)
{
    Arsenal arsenal;
    Round& grenade = *arsenal.weapons->m_pGrenadeRound;
    const float at[3] = {0, 0, 0};
    grenade.Launch(0, at, false, false);
    grenade.GetRoundState().m_uFuseTime.v = 0;  // bounces for the whole run
    Throw(grenade);
    RunTicksFromSaved(state, grenade, kTicks, [&](uint32_t time) { grenade.Update(time); });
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
    RunTicksFromSaved(state, *body, kTicks, [&](uint32_t time) { body->Update(time); });
    body->Shutdown();
}
BENCHMARK(BM_PlainBodyBounce);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_GrenadeBounce", "BM_PlainBodyBounce"}});
}
