/*
 * Each input gets a freshly initialised manager with two dropped crates. The pick modulo 3 chooses
 * what is overlaid, so a pick of 7 gives the weapon crate.
 */
#include "tests/game/actors/crates/CrateStateFuzzInput.h"

#include "game/actors/crates/CrateMan.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/actors/ActorFuzzWorld.h"

void RunCrateStateFuzzInput(const uint8_t* pData, size_t size)
{
    RunInActorFuzzWorld(pData, size, [](uint8_t pick, const uint8_t* rest, size_t restSize) {
        CrateMan crates;
        crates.Init();
        crates.DropCrates(kCrateWeapon, 1, true, 30.0f, -1.0f, 60.0f);
        crates.DropCrates(kCrateBarrel, 1, false, 40.0f, -1.0f, -1.0f);
        switch (pick % 3) {
        case 0: OverlayAndPutBack(crates, rest, restSize); break;
        case 1: OverlayAndPutBack(*crates.GetCrate(kCrateWeapon, 0), rest, restSize); break;
        default: OverlayAndPutBack(*crates.GetCrate(kCrateBarrel, 0), rest, restSize); break;
        }
        // Covers the whole pool, not just the two dropped crates, while the manager still exists.
        for (auto& row : crates.m_apCrates)
            for (QimPtr<Crate>& c : row) c->Shutdown();
    });
}
