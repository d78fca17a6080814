// The weapon manager's firing rules: which kinds the current creature may choose, and whether
// the held weapon and its rounds are still at work when the turn logic asks how to go on.
#include <algorithm>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/world/LandscapeMan.h"
#include "game/world/landscape/BaseLandscape.h"

namespace {

// The creature's flag bits of a jet pack and a rope already used this turn.
constexpr uint32_t kRopeUsedFlag = 0x2000000u;
constexpr uint32_t kJetPackUsedFlag = 0x4000000u;

using K = WeaponKind;
constexpr auto Kinds = WeaponKind::Set;
constexpr auto InSet = WeaponKind::InSet;
// What may be used on the rope or the jet pack, under the parachute and in a jump.
constexpr uint64_t kRopeSet = Kinds({K::Bazooka, K::Grenade, K::ClusterBomb, K::BananaBomb, K::Dynamite, K::Mine,
                                     K::Sheep, K::HolyHandGrenade, K::SentryGun, K::Boomerang, K::PetrolBomb,
                                     K::BuffaloOfLies, K::Electromagnet, K::Parachute, K::PneumaticDrill});
constexpr uint64_t kParachuteSet = (kRopeSet & ~Kinds({K::Parachute})) | Kinds({K::Totem, K::SuperSheep});
constexpr uint64_t kJumpSet = Kinds({K::Dynamite, K::FirePunch, K::DragonBall, K::Mine, K::Sheep, K::Kamikaze, K::Totem,
                                     K::SuperSheep, K::BuffaloOfLies, K::Electromagnet, K::Rope, K::JetPack,
                                     K::PneumaticDrill});
// What comes from the sky, and so not in a cavern.
constexpr uint64_t kAirborneSet = Kinds({K::AirStrike, K::ConcreteDonkey, K::BunkerBuster, K::SuperBunkerBuster,
                                         K::GasStrike, K::Vorsheen, K::NapalmStrike, K::LightningStrike});
// Kinds that only need their ammunition and turn delay.
constexpr uint64_t kAmmoOnlySet = Kinds({K::Shotgun, K::SkipGo, K::Surrender});

// With no landscape manager, or no landscape loaded, the answer is false and the sky counts as
// open.
bool IsCavern()
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    return land && (land->GetFlags() & LANDSCAPE_CAVERN) != 0;
}

}  // namespace

bool WeaponMan::IsPoolMemberInPlay(uint32_t index) const
{
    const Round* round = GetPoolRound(index);
    return round && round->IsInPlay();
}

// Gives the team's side of the choice: ammunition, turn delay, sky, and what this turn has already
// used up. CanUseWeapon adds the creature's own state on top. A caller that passes ignoreDelay
// still gets the ammunition and other checks.
bool WeaponMan::IsAvailableToTeam(int32_t kind, bool ignoreDelay) const
{
    // This must stay ahead of everything else, because kind later indexes m_anTurnDelay.
    if (kind < 0 || kind >= WeaponKind::kKinds) return false;
    const Pellum* p = PellumMan::GetCurrentPellum();
    const TeamLogic* teams = TeamLogic::GetInstance();
    // Without team logic there is no ammunition to count, so each kind in range is available.
    if (!teams) return true;
    const TurnLogic* turn = TurnLogic::GetInstance();
    // With no current creature, the ammunition and turns of team 0 are read.
    const uint32_t team = p ? static_cast<uint32_t>(p->GetTeam()) : 0;

    bool hasAmmo = true, delayOk = true;
    // After the Dodeda Zaziru's use the donkey comes free, whatever its delay and the sky.
    const bool freeDonkey = turn && !(turn->GetFlags() & kTurnWeaponPanelOpen) && kind == WeaponKind::ConcreteDonkey &&
                            turn->HasUsedGoldenDonkey();
    // Skipping this block leaves hasAmmo and delayOk true, which is what makes the donkey free.
    if (!freeDonkey) {
        if (InSet(kAirborneSet, kind) && IsCavern()) return false;
        hasAmmo = teams->GetAmmo(team, static_cast<uint32_t>(kind)) != 0;
        // The comparison is strict: with a delay of 2, a team that has taken 2 turns is refused
        // and one that has taken 3 is let through.
        if (!ignoreDelay && turn) delayOk = teams->GetTurnsTaken(team) > m_anTurnDelay[kind];
    }
    // These kinds are answered before the held weapon is looked at, so a shotgun with one shot
    // left does not block itself, skipping or surrendering.
    if (InSet(kAmmoOnlySet, kind)) return delayOk && hasAmmo;
    const Weapon* w = m_pWeapon.get();
    // Once a shotgun has fired, the player may not change to another kind: with 2 shots left the
    // others stay open, with 1 or 0 they are refused.
    if (w && w->m_nKind == WeaponKind::Shotgun && w->m_nShotsLeft < 2) return false;
    const uint32_t flags = p ? p->GetFlags() : 0;
    if (kind == WeaponKind::JetPack && (flags & kJetPackUsedFlag)) return false;
    if (kind == WeaponKind::Rope && ((flags & kRopeUsedFlag) || (turn && turn->GetState() == kTurnRetreatTime)))
        return false;
    return delayOk && hasAmmo;
}

// Later states overrule earlier ones. The parachute test replaces the rope result, so a Totem
// refused on the rope is allowed if the parachute bit is set too, while the jump and falling tests
// can only take permission away.
bool WeaponMan::CanUseWeapon(int32_t kind) const
{
    if (!IsAvailableToTeam(kind, false)) return false;
    const Pellum* p = PellumMan::GetCurrentPellum();
    // With no current creature the state word is 0, and the team's answer stands alone.
    const uint32_t s = p ? p->GetStateWord() : 0;
    bool allowed = true;
    if (s & (PELLUM_STATE_ON_ROPE | PELLUM_STATE_JETPACK)) allowed = InSet(kRopeSet, kind);
    if (s & PELLUM_STATE_PARACHUTE) allowed = InSet(kParachuteSet, kind);
    if ((s & PELLUM_STATE_JUMPING) && !InSet(kJumpSet, kind)) allowed = false;
    if ((kind == WeaponKind::Girder || kind == WeaponKind::Teleport) &&
        (s & (PELLUM_STATE_FALLING | PELLUM_STATE_RECOVERING)))
        allowed = false;
    return allowed;
}

bool WeaponMan::IsHeldRoundAtWork() const
{
    const Weapon* w = m_pWeapon.get();
    if (!w) return false;
    // These two are judged by the active round alone; the kinds below are judged by their own pool
    // members, whichever round is active.
    if (w->m_nKind == WeaponKind::Shotgun || w->m_nKind == WeaponKind::Uzi) {
        const Round* active = GetActiveRound();
        if (active && active->IsInPlay()) return true;
    }
    return (w->m_nKind == WeaponKind::SuperBunkerBuster && IsPoolMemberInPlay(kBunkerBuster)) ||
           (w->m_nKind == WeaponKind::GasPump && IsPoolMemberInPlay(kGasPump));
}

// Covers winding up, firing, rounds still out, and a creature in its lightning state, which counts
// even when no weapon is held.
bool WeaponMan::IsWeaponActive() const
{
    const Weapon* w = m_pWeapon.get();
    if (w && (w->m_nFireState == kWeaponPoweringUp || w->m_nFireState == kWeaponFiring)) return true;
    if (IsHeldRoundAtWork()) return true;
    const Pellum* p = PellumMan::GetCurrentPellum();
    return p && (p->GetStateWord() & PELLUM_STATE_LIGHTNING);
}

// Builds the turn logic's answer in order: busy kinds return at once, and only then are the
// applying and retreat bits worked out.
uint32_t WeaponMan::GetFireState() const
{
    const Weapon* w = m_pWeapon.get();
    if (!w) return 0;
    if (w->m_nFireState == kWeaponPoweringUp || w->m_nFireState == kWeaponFiring) return kWeaponFireBusy;
    // The kind comes from the manager's state and not from the held weapon. The first two kinds
    // are busy for as long as they are active; the next two only while IsWeaponActive agrees.
    const int32_t k = m_State.m_nActiveKind;
    if (k == WeaponKind::Boomerang || k == WeaponKind::BuffaloOfLies) return kWeaponFireBusy;
    if (k == WeaponKind::Sheep || k == WeaponKind::SuperBunkerBuster) return IsWeaponActive() ? kWeaponFireBusy : 0;
    const uint32_t r = w->m_nLiveRounds == 0 && w->m_nFireState != kWeaponLastShotDone ? kWeaponFireApplying : 0;
    // Retreat is withheld while shots remain or a shotgun, Uzi or blow torch round is in play. A
    // shotgun with 1 shot left returns r alone; with 0 left and those rounds out of play, the
    // retreat bit is added.
    if (w->m_nShotsLeft > 0 || IsPoolMemberInPlay(kShotgun) || IsPoolMemberInPlay(kUzi)) return r;
    return IsPoolMemberInPlay(kBlowTorch) ? r : r | kWeaponFireRetreat;
}
