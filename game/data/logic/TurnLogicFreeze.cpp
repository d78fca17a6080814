// The world freeze of a turn-based hot seat: everything that moves is put to sleep, and on
// waking the game clock is put back so that the wait costs the match no time.
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"

namespace {

// Creatures sleep through their task slots; everything else through its freeze.
void FreezeAll(bool freeze)
{
    auto apply = [freeze](auto* object) {
        if (object) freeze ? object->Freeze() : object->Unfreeze();
    };
    if (PellumMan* pm = PellumMan::GetInstance())
        for (uint32_t i = 0; i < pm->GetNumPellums(); ++i) freeze ? pm->GetPellum(i)->Sleep() : pm->GetPellum(i)->Wake();
    if (WeaponMan* wm = WeaponMan::GetInstance()) {
        for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) apply(wm->GetMine(n));
        for (uint32_t n = 0; n < WeaponMan::kMaxMagnets; ++n) apply(wm->GetElectromagnet(n));
        for (uint32_t n = 0; n < WeaponMan::kMaxSentryGuns; ++n) apply(wm->GetSentryGun(n));
        for (uint32_t n = 0; n < WeaponMan::kMaxFlames; ++n) apply(wm->GetFlame(n));
    }
    if (CrateMan* crates = CrateMan::GetInstance())
        for (auto& row : crates->m_apCrates)
            for (QimPtr<Crate>& c : row) apply(c.get());
}

}  // namespace

void TurnLogic::FreezeWorld()
{
    FreezeAll(true);
    if (g_pTaskMan) m_uFrozenClock = g_pTaskMan->m_uGameTime;
    m_bWorldFrozen = true;
}

void TurnLogic::UnfreezeWorld()
{
    // Without a freeze there is no kept clock to go back to.
    if (!m_bWorldFrozen) return;
    m_bWorldFrozen = false;
    FreezeAll(false);
    if (!g_pTaskMan) return;
    g_pTaskMan->m_uFrozenTime += g_pTaskMan->m_uGameTime - m_uFrozenClock;
    g_pTaskMan->m_uGameTime = m_uFrozenClock;
}
