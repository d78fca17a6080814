// The start of drowning: whatever the creature did ends, it splashes and screams, loses its
// health at once and sinks until its deadline (the sinking itself is the drowning state's
// handler).
#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Round.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "game/match/NetiPhoneTrophies.h"
#include "src/app/AppRandom.h"

namespace {

constexpr uint32_t kCollideAll = 0xFFFF, kCollideWater = 0x100;
constexpr int32_t kSoundSplash = 51, kSpeechNooo = 31;
// Enemies drowned this turn, in two of the turn's statistics.
constexpr uint32_t kDrownedStatA = 1, kDrownedStatB = 18;
constexpr uint32_t kSinkTime = 4000;
// The states are single bits, so one mask test covers all the ways of entering the water from the
// air.
constexpr uint32_t kSplashStates = PELLUM_STATE_JUMPING | PELLUM_STATE_FALLING | PELLUM_STATE_BLASTED |
                                   PELLUM_STATE_TELEPORTING | PELLUM_STATE_JETPACK | PELLUM_STATE_EMERGENCY_TELEPORT;

}  // namespace

// Ends what the creature was doing; false when it does not drown now.
bool Pellum::EndActionForDrowning()
{
    Record& r = m_Rec;
    switch (r.m_uState.v) {
    case PELLUM_STATE_TELEPORTING:
    case PELLUM_STATE_EMERGENCY_TELEPORT:
        // Between two places the creature does not drown.
        if (r.m_nStateStep.v < 7) return false;
        // From step 7 on the teleport is broken off: its effect, held model, clip, activity and
        // target are all cleared, and the step returns to 0 for the next state.
        AddCollisionFlags(kCollideAll);
        StopEffect(kTeleport);
        if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
        StopBodyClip();
        RemoveActivity();
        r.m_nStateStep.v = 0;
        if (g_pWeaponMan) g_pWeaponMan->ClearTarget();
        return true;
    // These states run to their own end; false makes StartDrowning leave without changing
    // anything, so a drowning creature does not start again and get a new deadline.
    case PELLUM_STATE_DROWNING:
    case PELLUM_STATE_KAMIKAZE:
    case PELLUM_STATE_DYING: return false;
    // The punch is undone by hand: its round leaves play, the landscape's collision mask is
    // brought up to date, and collisions and normal gravity return.
    case PELLUM_STATE_FIRE_PUNCH: {
        if (Round* fist = g_pWeaponMan ? g_pWeaponMan->GetPoolRound(WeaponMan::kFirePunch) : nullptr)
            fist->RemoveFromPlay();
        if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr) land->UpdateCollisionMask();
        AddCollisionFlags(kCollideAll);
        GetState().gravityScale.v = 1.0f;
        const float still[3] = {0, 0, 0};
        SetVelocity(still);
        SetState(PELLUM_STATE_FALLING);
        return true;
    }
    case PELLUM_STATE_BLOWTORCH: EndBlowTorch(); return true;
    case PELLUM_STATE_JETPACK: EndJetpack(); return true;
    case PELLUM_STATE_ON_ROPE: ReleaseRope(); return true;
    case PELLUM_STATE_DRILLING: EndDrill(); return true;
    default: return true;
    }
}

void Pellum::StartDrowning()
{
    Record& r = m_Rec;
    m_Steps.Add("StartDrowning");
    // Kept because ending the action can change the state. A fire punch is FALLING afterwards, yet
    // makes no splash, since the test uses the state from before.
    const uint32_t before = r.m_uState.v;
    if (!EndActionForDrowning()) return;
    const bool phantom = IsPhantom();
    const Pellum* current = PellumMan::GetCurrentPellum();
    if (!phantom) {
        if (before & kSplashStates)
            if (WaterMan* water = WaterMan::GetInstance()) {
                const float* p = GetPosition();
                water->Splash({p[0], p[1] - 8.0f, p[2]});
            }
        if (TeamLogic::GetInstance() && current)
            NetiPhoneTrophies::OnPellumDrowned(uint32_t(current->GetTeam()), uint32_t(r.m_nTeam.v), this);
    }
    if (r.m_uFlags.v & PF_BLAST_TRAIL) {
        StopEffect(kBlastTrail);
        r.m_uFlags.v &= ~PF_BLAST_TRAIL;
    }
    if (current == this) {
        r.m_uFlags.v &= ~PF_ROPE_OUT;
        // The trial's rope is the one in use during a trial; it shows nothing.
        if (NinjaRope* rope = g_pPellumMan ? g_pPellumMan->GetNinjaRope() : nullptr) rope->Detach();
    }
    // The sample is drawn on every device alike, heard or not.
    const int32_t splash = kSoundSplash + int32_t(LogicRandomBelow(2, "DrownSplash"));
    if (!phantom) {
        PlayMiscSound(splash, 0);
        PlaySpeech(kSpeechNooo, -1, 1);
        if (HudMan* hud = HudMan::GetInstance()) hud->AnnounceWaterDeath(m_sName.c_str());
    }
    // The drowning creature has no weapon left to use, so the choice is dropped along with the
    // held model.
    r.m_uFlags.v &= ~PF_WEAPON_CHOSEN;
    PutAwayHeldWeapon();
    SetState(PELLUM_STATE_DROWNING);
    SetMarkedStage(0);
    // Both are read before they are set to zero below. The kill test needs the old health, and the
    // turn's health change is their difference: 60 health with 15 pending gives 45.
    const int32_t health = GetHealth(), pending = GetPendingDamage();
    StopBodyClip();
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    // With the speed at zero, this small share of gravity makes the body sink slowly.
    GetState().gravityScale.v = 0.075f;
    AddCollisionFlags(kCollideAll);
    // Must follow the line that adds all flags, or the water bit would be set again.
    ClearCollisionFlags(kCollideWater);
    // Health is written directly, without ApplyPendingDamage, so that method books no kill and the
    // count has to be made here.
    GetState().health.v = 0;
    GetState().pendingDamage.v = 0;
    // A creature already without health counts for nobody, nor does one drowned in its own team's
    // turn. With no current creature the drowning is counted.
    if (health > 0 && !phantom && (!current || current->GetTeam() != r.m_nTeam.v) && g_pStatsMan) {
        ++g_pStatsMan->TurnStats()[kDrownedStatA];
        ++g_pStatsMan->TurnStats()[kDrownedStatB];
    }
    // Whatever activity the ended action still held goes first, so the creature holds just the
    // drowning one. A phantom ends up with none.
    RemoveActivity();
    if (!phantom) {
        AddActivity("Drowning pellum");
        r.m_uFlags.v |= PF_TURN_SPOILED;
    }
    // The deadline until which the drowning state lets the body sink.
    r.m_uStateTime.v = r.m_uNow.v + kSinkTime;
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    const float* p = GetPosition();
    // Looks for ground under the creature from the water level down; the result chooses between
    // the two clips.
    const bool ground = land && land->FindGroundBelow(p[0], p[1], WaterMan::GetLevel()) >= 0;
    PlayBodyClip(ground ? kAnimDrown : kAnimSink, false, 1.0f);
    const float* o = GetOrientation();
    // The turn about z is taken out so that the body sinks upright; the other two angles are kept.
    SetOrientationXYZ(true, o[0], o[1], 0);
    if ((r.m_uFlags.v & PF_SURRENDER_COMMITTED) && m_pHeld && m_pHeld->IsLoaded())
        m_pHeld->PlayAnim(m_pHeld->FindAnim("Base"), 0, false, 1.0f, 0);
    // A trial's drowning changes no turn's health.
    if (!phantom)
        if (TurnLogic* turn = TurnLogic::GetInstance()) turn->AddTurnHealthChange(health - pending, false);
}
