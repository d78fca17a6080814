// One drag tick of the weapon panel on the phone layout (the touch, the update and its 49
// availability refreshes) beside the bare calls of the rules it asks for each button: the
// weapon manager's may-use and turn delay and the team's ammunition.
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/input/PadState.h"
#include "game/hud/WeaponPanel.h"

namespace {

struct PanelWorld {
    PanelWorld()
    {
        data.CreateDefaultData();
        data.SetLockFlag(0);
        data.SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
        teams.m_State.teamCount.uValue = 2;
        for (uint32_t t = 0; t < 2; ++t)
            for (uint32_t k = 0; k < TeamLogic::kNumWeapons; ++k) teams.m_State.teams[t].anAmmo[k] = int32_t(k % 4) - 1;
        teams.m_State.teams[0].uTurnsTaken = 2;
        weapons = static_cast<WeaponMan*>(CreateTaskObject(CLSID_WeaponMan));
        g_pTaskMan->SetRoot(weapons.get());
        for (int32_t k = 0; k < WeaponKind::kKinds; ++k) weapons->m_anTurnDelay[k] = uint32_t(k % 3);
        panel = static_cast<WeaponPanel*>(CreateTaskObject(CLSID_WeaponPanel));
        panel->Init();
        panel->Open(-1, kWeaponLayoutPhone);
        panel->UpdatePanel(20);
    }
    ~PanelWorld()
    {
        g_pTaskMan->RemoveChildTasks(panel.get());
        panel->Shutdown();
        panel = nullptr;
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
            if (CollidableEntity* m = weapons->GetPoolMember(i)) m->Shutdown();
        g_pTaskMan->ClearRoot();
    }

    GroundWorld world;
    GameDataMan data;
    TeamLogic teams;
    QimPtr<WeaponMan> weapons;
    QimPtr<WeaponPanel> panel;
};

void BM_WeaponPanelDragTick(benchmark::State& state)
{
    PanelWorld w;
    PadState pad{};
    pad.uHeld = kPadTap;
    pad.aAnalogue[5] = 0;
    uint32_t time = 20;
    int8_t x = -60;
    for (auto _ : state) {
        // The finger swings 225 units each tick, so the strip never rests.
        x = int8_t(-x);
        pad.aAnalogue[4] = x;
        benchmark::DoNotOptimize(w.panel->HandleTouch(pad, -1));
        w.panel->UpdatePanel(time += 20);
    }
    benchmark::DoNotOptimize(w.panel->GetStripX());
}
BENCHMARK(BM_WeaponPanelDragTick);

// Reference: the rules' own calls for the 49 kinds, as a refresh makes them.
void BM_BareAvailabilityCalls(benchmark::State& state)
{
    PanelWorld w;
    for (auto _ : state) {
        uint32_t usable = 0;
        for (int32_t k = 0; k < WeaponKind::kKinds; ++k)
            usable += uint32_t(w.weapons->CanUseWeapon(k)) + w.weapons->m_anTurnDelay[k] +
                      uint32_t(w.teams.GetAmmo(0, uint32_t(k)));
        benchmark::DoNotOptimize(usable);
    }
}
BENCHMARK(BM_BareAvailabilityCalls);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_WeaponPanelDragTick", "BM_BareAvailabilityCalls"}});
}
