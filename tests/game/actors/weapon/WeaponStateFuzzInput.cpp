/*
 * Builds a complete weapon manager inside the actor fuzz world, chooses one object from it and
 * hands that object, with the remaining input bytes, to OverlayAndPutBack. The pick byte is
 * reduced modulo 21, so each byte value leads to some case. Some objects are launched or deployed
 * first so that their block describes something in play. The manager lives for one call, and its
 * rounds are shut down before it goes out of scope.
 */
#include "tests/game/actors/weapon/WeaponStateFuzzInput.h"

#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/direct/BlowTorchRound.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/actors/ActorFuzzWorld.h"

void RunWeaponStateFuzzInput(const uint8_t* pData, size_t size)
{
    RunInActorFuzzWorld(pData, size, [](uint8_t pick, const uint8_t* rest, size_t restSize) {
        WeaponMan weapons;
        weapons.Init();
        const float at[3] = {20, 40, 0};
        // Launched before the switch, so the shell is in flight whichever block is chosen,
        // including the manager's own.
        weapons.m_pBazookaRound->Launch(0, at, false, false);
        weapons.m_pBazookaRound->SetVelocityXY(30, 10);
        const uint32_t direct[] = {WeaponMan::kShotgun, WeaponMan::kUzi, WeaponMan::kBaseballBat, WeaponMan::kProd,
                                   WeaponMan::kFirePunch};
        const float still[3] = {0, 0, 0}, target[3] = {50, 60, 0};
        // Picks wrap around: 33 gives 12, the holy hand grenade. The values 5 to 9 have no label
        // and fall to the default.
        switch (pick % 21) {
        case 10:
            weapons.LightFires(1, at, still, 3);
            OverlayAndPutBack(*weapons.GetFlame(0), rest, restSize);
            break;
        case 11:
            // The target is set before the launch, so the missile starts with one.
            weapons.SetTarget(target);
            weapons.m_pHomingRound->Launch(0, at, false, false);
            OverlayAndPutBack(*weapons.m_pHomingRound, rest, restSize);
            break;
        case 12:
        case 13: {
            // The holy hand grenade and the bunker buster in play, with their own blocks.
            Round& round = *weapons.GetPoolRound(pick % 21 == 12 ? WeaponMan::kHolyHandGrenade : WeaponMan::kBunkerBuster);
            round.Launch(0, at, false, false);
            OverlayAndPutBack(round, rest, restSize);
            break;
        }
        case 14:
        case 15:
        case 16:
        case 17:
        case 18: {
            // The magnet, the burning torch, the termites, the gas pump and the quake in play.
            const uint32_t own[] = {WeaponMan::kMagnets, WeaponMan::kBlowTorch, WeaponMan::kTermite,
                                    WeaponMan::kGasPump, WeaponMan::kEarthquake};
            // Subtracting 14 turns the case into an index: pick 15 gives own[1], the torch.
            Round& round = *weapons.GetPoolRound(own[pick % 21 - 14]);
            round.Launch(0, at, false, false);
            // Only case 15 selects the torch's pool entry, so the downcast must stay behind this
            // check.
            if (pick % 21 == 15) static_cast<BlowTorchRound&>(round).SetFlamePoint(at);
            OverlayAndPutBack(round, rest, restSize);
            break;
        }
        case 19: {
            // A neutral sentry gun standing on the ground.
            SentryGun& gun = *weapons.GetSentryGun(0);
            gun.Deploy(0, at, true);
            gun.SetTeam(-1, false);
            OverlayAndPutBack(gun, rest, restSize);
            break;
        }
        case 20: {
            Round& totem = *weapons.GetTotem(0);
            totem.Launch(0, at, false, false);
            OverlayAndPutBack(totem, rest, restSize);
            break;
        }
        case 0: OverlayAndPutBack(weapons, rest, restSize); break;
        case 1: OverlayAndPutBack(*weapons.GetMine(0), rest, restSize); break;
        case 2: OverlayAndPutBack(*weapons.GetPoolRound(WeaponMan::kClusters), rest, restSize); break;
        case 3: OverlayAndPutBack(*weapons.m_pBazookaRound, rest, restSize); break;
        case 4: OverlayAndPutBack(*weapons.m_pWeapon, rest, restSize); break;
        // Reached by 5 to 9 alone, which index the five entries of direct: 7 gives direct[2], the
        // bat.
        default: {
            // A direct-fire round in play, so that a restored one strikes in its updates.
            Round& round = *weapons.GetPoolRound(direct[pick % 21 - 5]);
            round.Launch(0, at, false, false);
            OverlayAndPutBack(round, rest, restSize);
            break;
        }
        }
        // Runs after each case, since a pool slot may be null and the three rounds below are held
        // by members of their own.
        for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
            if (CollidableEntity* member = weapons.GetPoolMember(i)) member->Shutdown();
        for (Round* own : {weapons.m_pBazookaRound.get(), weapons.m_pHomingRound.get(), weapons.m_pGrenadeRound.get()})
            own->Shutdown();
    });
}
