/*
 * Launches one of four animals from a fresh weapon manager and passes it, with the remaining
 * input, to OverlayAndPutBack. The pool and the separately held rounds are shut down before the
 * manager is destroyed.
 */
#include "tests/game/actors/weapon/animals/AnimalStateFuzzInput.h"

#include "game/actors/WeaponMan.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/actors/ActorFuzzWorld.h"

void RunAnimalStateFuzzInput(const uint8_t* pData, size_t size)
{
    RunInActorFuzzWorld(pData, size, [](uint8_t pick, const uint8_t* rest, size_t restSize) {
        WeaponMan weapons;
        weapons.Init();
        static constexpr uint32_t kEntries[4] = {WeaponMan::kSheep, WeaponMan::kBuffalo, WeaponMan::kFerrets,
                                                 WeaponMan::kConcreteDonkey};
        // The remainder keeps the index within the table: pick 6 gives 2, the ferret.
        Round& animal = *weapons.GetPoolRound(kEntries[pick % 4]);
        const float at[3] = {40, 30, 0};
        animal.Launch(0, at, false, false);
        OverlayAndPutBack(animal, rest, restSize);
        // Empty pool slots give null and are skipped.
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
            if (CollidableEntity* member = weapons.GetPoolMember(i)) member->Shutdown();
        for (Round* own : {weapons.m_pBazookaRound.get(), weapons.m_pHomingRound.get(), weapons.m_pGrenadeRound.get()})
            own->Shutdown();
    });
}
