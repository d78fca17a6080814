// The timed sequences that act on the creature as a whole: the teleport and the team's
// emergency teleport, leaving the match, skipping the turn, surrendering, the lightning strike;
// the turn logic's surrender and time-out; and survival's respawn under a new name, which
// arrives through the end of the teleport. Each step waits for its deadline in m_uStateTime.
#include <cmath>
#include <cstdio>
#include <string>

#include "game/actors/RandomPellumName.h"
#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Round.h"
#include "game/data/GameData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/services/Analytics.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/core/math/XMath.h"

namespace {

using K = WeaponKind;

// Covers the low sixteen collision bits. The teleport adds only flag 1 on its early steps and this
// whole mask from step 6 on, when the creature is visible again at its destination.
constexpr uint32_t kCollideAll = 0xFFFF;
constexpr int32_t kSoundTeleportIn = 55, kSoundTeleportOut = 56;
constexpr int32_t kSpeechCoward = 8;
// Per-turn statistics: teleports, and the skip's score.
constexpr uint32_t kTeleportStat = 5, kSkipStat = 6;
// The bolt leans 30 degrees from the vertical.
constexpr float kBoltLean = 0.5235988f, kCloudTilt = 0.34906584f;
// The bolt's strike clip.
constexpr const char* kBoltClip = "LStrike";
// A strike reaches what is within 20 of its point.
constexpr float kStrikeReach2 = 400.0f;
// Survival's respawn: the clearance of the first try, the tries with halved clearance before
// one last try that ignores mines, and the distance kept from a mine.
constexpr float kRespawnClearance = 18.0f, kMineDistance2 = 100.0f;
// The search loop counts up to and including this number, so there are nine attempts. The
// clearance runs 18, 9, 4.5 and so on, down to about 0.07 on the last.
constexpr uint32_t kRespawnTries = 8;
// Where a creature that left the match is kept.
constexpr float kFarAwayX = -999.9f, kFarAwayY = 999.9f;

// The stat is used directly as an index into the turn's array, so callers pass the constants
// above. Without a statistics manager the amount is dropped.
void AddTurnStat(uint32_t stat, uint32_t amount)
{
    if (g_pStatsMan) g_pStatsMan->TurnStats()[stat] += amount;
}

// Only the follow bit changes; the camera's other follow flags keep their values. The lightning
// turns it off while the bolt has the scene and on again at its end.
void SetCameraFollow(bool on)
{
    if (Camera* camera = Camera::GetInstance())
        camera->m_uFollowFlags = on ? camera->m_uFollowFlags | kCameraFollow : camera->m_uFollowFlags & ~kCameraFollow;
}

// Compares squared distances, so the limit of 100 means 10 units. A mine offset by (6, 7, 0) gives
// 85 and counts as near; one at (6, 8, 0) gives exactly 100 and does not. Mines out of play are
// passed over, and without a weapon manager any point is accepted.
bool NearMine(const float* p)
{
    if (!g_pWeaponMan) return false;
    for (uint32_t m = 0; m < WeaponMan::kMaxMines; ++m) {
        const Round* mine = g_pWeaponMan->GetMine(m);
        if (!mine || !mine->IsInPlay()) continue;
        const float* q = mine->GetPosition();
        const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
        if (dx * dx + dy * dy + dz * dz < kMineDistance2) return true;
    }
    return false;
}

}  // namespace

// An activity index of -1 stands for none, so a sequence that already holds an activity keeps it
// and the new label is ignored.
void Pellum::AddActivityOnce(const char* pLabel)
{
    if (m_Rec.m_nActivity.v == -1) AddActivity(pLabel);
}

// The comparison is strict, so a step goes on in the very tick that reaches the deadline. A delay
// of 0 therefore only puts the next step off to the next call.
bool Pellum::BeforeDeadline() const { return m_Rec.m_uNow.v < m_Rec.m_uStateTime.v; }

// The new deadline counts from the current time, not from the previous deadline, so a late tick
// shifts the steps after it. A 1000 ms step set at 5000 ends at 6000; if the handler first runs at
// 6016, the next delay starts at 6016.
void Pellum::NextStep(int32_t step, uint32_t ms)
{
    m_Rec.m_nStateStep.v = step;
    m_Rec.m_uStateTime.v = m_Rec.m_uNow.v + ms;
}

void Pellum::StartTeleportEffect(const float* pAt)
{
    if (BaseParticleEffect* fx = m_apEffects[kTeleport].get()) {
        fx->SetPosition(pAt[0], pAt[1], pAt[2]);
        fx->Start(1);
    }
}

// Asks for liveness first, so a sequence's normal end and its early end can both call this without
// stopping an effect twice.
void Pellum::StopEffect(uint32_t effect)
{
    if (m_apEffects[effect] && m_apEffects[effect]->IsAlive()) m_apEffects[effect]->Stop(0);
}

// Runs at most one step a tick. Counted from the tick that accepts the target, the departure
// effect starts at 1000 ms, the creature vanishes at 2000, moves at 3000, gets its arrival effect
// at 3500, appears at 4500, drops the held model at 5500 and is released to fall at 7500. Each
// tick may add some delay. The emergency form takes the same path without target, sounds, ammo or
// usage log.
void Pellum::UpdateTeleport(bool emergency)
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    KeepHoldClips();
    uint32_t& flags = r.m_uFlags.v;
    switch (r.m_nStateStep.v) {
    case 1:
        if (!emergency) {
            // Step 1 repeats each tick until a target exists. Nothing has been spent yet, which is
            // why OnTurnTimeOut may still send the creature back to idle from here. An emergency
            // teleport skips the wait and relies on m_vTeleportTarget being filled beforehand.
            if (!g_pWeaponMan || !g_pWeaponMan->IsTargetSet()) return;
            float target[3];
            g_pWeaponMan->GetTargetPoint(target);
            r.m_vTeleportTarget.v = {{target[0], target[1] - 3.0f, target[2]}};
        }
        NextStep(2, 1000);
        AddActivityOnce("Teleport");
        if (!emergency) LogUtility("Teleport");
        AddTurnStat(kTeleportStat, 1);
        return;
    case 2:
        if (BeforeDeadline()) return;
        NextStep(3, 1000);
        StartTeleportEffect(GetPosition());
        if (!emergency) PlayMiscSound(kSoundTeleportIn, 1);
        return;
    case 3:
        if (BeforeDeadline()) return;
        // Ammo is spent here, two seconds after the target was accepted, and not at the choice of
        // the target.
        if (!emergency) UseTeamAmmo(K::Teleport);
        flags &= ~PF_VISIBLE;
        NextStep(4, 1000);
        return;
    case 4:
        if (BeforeDeadline()) return;
        StopEffect(kTeleport);
        // The move comes after the creature was hidden and the departure effect stopped, so the
        // jump itself is not seen.
        SetPosition(r.m_vTeleportTarget.v.v, true);
        NextStep(5, 500);
        return;
    case 5:
        if (BeforeDeadline()) return;
        StartTeleportEffect(r.m_vTeleportTarget.v.v);
        if (!emergency) PlayMiscSound(kSoundTeleportOut, 1);
        NextStep(6, 1000);
        return;
    case 6:
        if (BeforeDeadline()) return;
        // Replaces the height kept from before the teleport with the destination's, so the drop
        // that follows does not start from a height the creature has left.
        r.m_fFallStartY.v = r.m_vTeleportTarget.v.v[1];
        flags &= ~PF_ON_GROUND;
        flags |= PF_VISIBLE;
        // Gravity and movement come back together with visibility; a creature left resting would
        // hang at the target point.
        GetState().gravityScale.v = 1.0f;
        SetResting(false);
        AddCollisionFlags(kCollideAll);
        NextStep(7, 1000);
        return;
    case 7:
        AddCollisionFlags(kCollideAll);
        if (BeforeDeadline()) return;
        StopEffect(kTeleport);
        if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
        StopBodyClip();
        flags |= PF_VISIBLE;
        NextStep(8, 2000);
        return;
    case 8: {
        AddCollisionFlags(kCollideAll);
        if (BeforeDeadline()) return;
        flags |= PF_VISIBLE;
        RemoveActivity();
        r.m_nStateStep.v = 0;
        const TurnLogic* turn = TurnLogic::GetInstance();
        // A teleport made in the pre-turn state leaves the turn usable. An emergency teleport does
        // not get this exception, and a phantom spoils no turn in either case.
        const bool preTurn = !emergency && turn && turn->GetState() == kTurnPreTurn;
        if (!preTurn && !IsPhantom()) flags |= PF_TURN_SPOILED;
        // Ends in falling rather than idle, because the target point may lie above the ground. The
        // target is cleared afterwards so that the next teleport waits in step 1 for a fresh one.
        SetState(PELLUM_STATE_FALLING);
        if (g_pWeaponMan) g_pWeaponMan->ClearTarget();
        return;
    }
    default: return;
    }
}

void Pellum::UseTeamAmmo(int32_t kind)
{
    if (g_pWeaponMan) g_pWeaponMan->UseAmmo(kind);
}

// Ends the teleport from whichever step it is in: the effect, the held model and the body clip are
// let go before the creature turns idle.
void Pellum::EndTeleport()
{
    if (m_apEffects[kTeleport] && m_apEffects[kTeleport]->IsAlive()) m_apEffects[kTeleport]->Stop(0);
    if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    StopBodyClip();
    SetState(PELLUM_STATE_IDLE);
}

// Follows the first half of the teleport, but the destination is a fixed spot far away and the
// creature ends inactive. The zero delay after step 1 starts the effect on the next tick; hiding
// and moving follow a second apart.
void Pellum::UpdateLeaving()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    KeepHoldClips();
    switch (r.m_nStateStep.v) {
    case 1:
        AddActivityOnce("TeleportFromGame");
        NextStep(2, 0);
        return;
    case 2:
        if (BeforeDeadline()) return;
        NextStep(3, 1000);
        StartTeleportEffect(GetPosition());
        PlayMiscSound(kSoundTeleportIn, 1);
        return;
    case 3:
        if (BeforeDeadline()) return;
        r.m_uFlags.v &= ~PF_VISIBLE;
        NextStep(4, 1000);
        return;
    case 4: {
        if (BeforeDeadline()) return;
        StopEffect(kTeleport);
        const float away[3] = {kFarAwayX, kFarAwayY, 0};
        // The creature is already invisible here. It is set idle before it is deactivated, so no
        // sequence state is left on an inactive creature.
        SetPosition(away, true);
        SetState(PELLUM_STATE_IDLE);
        SetActive(false);
        RemoveActivity();
        return;
    }
    default: return;
    }
}

// Holds the creature on the ground each tick until fire is held, which confirms the skip.
void Pellum::UpdateSkipGo()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    KeepHoldClips();
    SetResting(true);
    // The ground can disappear while the player hesitates. With ground found, the fall height and
    // slide counters are cleared; without it, resting must end and gravity return, or the creature
    // would hang in the air in the skipping state.
    if (SnapToGround(true, false, false, true)) {
        SetResting(true);
        r.m_uFlags.v |= PF_ON_GROUND;
        r.m_fFallStartY.v = 0;
        r.m_nSlideTicks.v = r.m_nSlideFaceTicks.v = 0;
    } else {
        SetResting(false);
        r.m_uFlags.v &= ~PF_ON_GROUND;
        SetState(PELLUM_STATE_FALLING);
        GetState().gravityScale.v = 1.0f;
        PutAwayHeldWeapon();
    }
    if (r.m_uFlags.v & PF_FIRE_HELD) EndTurnAsCoward(kSkipStat);
}

// Shared by the skip and by the surrender on the firing range. A stat of 0 means no score,
// otherwise 7 is added to it. A phantom goes through the same steps but leaves the turn unspoiled.
void Pellum::EndTurnAsCoward(uint32_t stat)
{
    if (const TeamLogic* teams = TeamLogic::GetInstance())
        if (Pellum* enemy = teams->GetFirstEnemy(this)) enemy->PlaySpeech(kSpeechCoward, -1, 0);
    if (stat) AddTurnStat(stat, 7);
    if (!IsPhantom()) m_Rec.m_uFlags.v |= PF_TURN_SPOILED;
    PutAwayUtilityModel();
}

// Does nothing lasting until fire is held, so the player can still change their mind. After that
// the clips start first and Surrender() comes last, since it leaves this state.
void Pellum::UpdateSurrendering()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    KeepHoldClips();
    SetResting(true);
    if (!(r.m_uFlags.v & PF_FIRE_HELD)) return;
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    if (data && data->GetLogicType() == kLogicTypeFireingRange) {
        // The firing range has no one to surrender to: the turn only ends.
        EndTurnAsCoward(0);
        return;
    }
    PlayBodyClip(kAnimFireSurrender, true, 1.0f);
    if (m_pHeld) m_pHeld->PlayAnim(m_aHeldClip[kHeldFire], BaseMesh::kModeLoop, false, 1.0f, 0);
    LogUtility("Surrender");
    // Committed: the white flag stays up through the idle that follows.
    Surrender();
}

// Passes through the surrendering state and is idle again before it returns. The zero gravity set
// here lasts only until ReturnToIdle puts 1.0 back.
void Pellum::Surrender()
{
    Record& r = m_Rec;
    if (!IsPhantom()) r.m_uFlags.v |= PF_TURN_SPOILED;
    // Must be set before ReturnToIdle below, which tests this flag to decide whether the held
    // model and body clip stay. Set later, the white flag would be put away at once.
    r.m_uFlags.v |= PF_SURRENDER_COMMITTED;
    if (TeamLogic* teams = TeamLogic::GetInstance()) teams->SurrenderTeam(uint32_t(r.m_nTeam.v));
    GetState().gravityScale.v = 0;
    SetResting(true);
    SetState(PELLUM_STATE_SURRENDERING);
    ReturnToIdle();
}

// Builds the surrender pose directly, without the wait for fire and without calling SurrenderTeam.
// The commitment is recorded even when there is no held model to show.
void Pellum::RaiseSurrenderFlag()
{
    Record& r = m_Rec;
    r.m_uFlags.v |= PF_SURRENDER_COMMITTED;
    if (!m_pHeld) return;
    // The model in hand is released first, so that the surrender's model does not load over it.
    if (m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    // The surrender's own model with its clips and tinted hands; the utility in use stays.
    const int32_t utility = r.m_nUtilityKind.v;
    SetHeldModel(K::Surrender);
    r.m_nUtilityKind.v = utility;
    m_pHeld->PlayAnim(m_aHeldClip[kHeldFire], BaseMesh::kModeLoop, false, 1.0f, 0);
    PlayBodyClip(kAnimFireSurrender, true, 1.0f);
}

bool Pellum::IsSurrenderFlagUp() const { return (m_Rec.m_uFlags.v & PF_SURRENDER_COMMITTED) != 0; }

// Brings back gravity and the idle state, and then puts the model away only if no surrender is
// committed.
void Pellum::ReturnToIdle()
{
    GetState().gravityScale.v = 1.0f;
    SetState(PELLUM_STATE_IDLE);
    if (IsSurrenderFlagUp()) return;
    if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    StopBodyClip();
}

// Does the same as ReturnToIdle but without asking for a committed surrender, so the model and the
// body clip go in any case.
void Pellum::PutAwayUtilityModel()
{
    GetState().gravityScale.v = 1.0f;
    SetState(PELLUM_STATE_IDLE);
    if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    StopBodyClip();
}

// Counted from the accepted target, the cloud gathers for 4000 ms, the bolt then grows for 600 ms
// and strikes, the cloud stops 2000 ms later, and after another 4000 ms the turn is spoiled and
// the creature idle. A phantom runs the same steps and delays without sounds or particle effects.
void Pellum::UpdateLightning()
{
    Record& r = m_Rec;
    AddCollisionFlags(1);
    KeepHoldClips();
    switch (r.m_nStateStep.v) {
    case 1: {
        if (!g_pWeaponMan || !g_pWeaponMan->IsTargetSet()) return;
        // Ammo goes as soon as the target is read, so from here on a time-out lets the strike run
        // to its end.
        UseTeamAmmo(K::LightningStrike);
        float target[3];
        g_pWeaponMan->GetTargetPoint(target);
        r.m_vStrikePoint.v = {{target[0], target[1], target[2]}};
        g_pWeaponMan->ClearTarget();
        if (TurnLogic* turn = TurnLogic::GetInstance()) {
            // The confirmation and the loaded markers belong to the target just used up; they are
            // dropped so that they do not stay on screen during the strike.
            turn->m_State.uFlags &= ~kTurnTargetConfirmed;
            for (TargetMarker* marker : {&turn->m_Reticule, &turn->m_Reticle, &turn->m_Bombs})
                if (marker->bLoaded) marker->Release();
        }
        // Has to run before the positions below are copied: it moves m_vStrikePoint to whatever
        // the bolt meets first and fills m_vCloudPoint.
        PlaceLightning();
        AddActivityOnce("Lightning Strike");
        CollidableEntity::TrackedRecord& tracked = GetState().tracked.v;
        // There are two tracked records: the creature's own takes the strike point, while the one
        // in the sequence's record takes the cloud point and gives its id to the cloud activity.
        for (uint32_t k = 0; k < 3; ++k) tracked.vPosition[k] = r.m_vStrikePoint.v.v[k];
        SetCameraFollow(false);
        for (uint32_t k = 0; k < 3; ++k) r.tracked.v.vPosition[k] = r.m_vCloudPoint.v.v[k];
        if (!IsPhantom() && g_pActivityMan)
            r.m_nCloudActivity.v = g_pActivityMan->AddActivity("LightningCloud", 3, &r.tracked.v.nId);
        if (!IsPhantom()) {
            if (m_apEffects[kFlak]) m_apEffects[kFlak]->Start(1);
            if (m_apSounds[kThunder]) m_apSounds[kThunder]->Play();
        }
        NextStep(2, 4000);
        return;
    }
    case 2:
        if (BeforeDeadline()) return;
        // The bolt was loaded invisible by PlaceLightning and is shown only now, with its clip
        // started first.
        if (m_pLightningBolt && m_pLightningBolt->IsLoaded()) {
            m_pLightningBolt->PlayAnim(m_pLightningBolt->FindAnim(kBoltClip), BaseMesh::kModeLoop, false, 1.0f, 0);
            m_pLightningBolt->GetInstance()->SetVisible(true);
        }
        if (!IsPhantom() && m_apSounds[kLightningHit]) m_apSounds[kLightningHit]->Play();
        NextStep(3, 600);
        return;
    case 3: {
        float& scale = r.m_fBoltScale.v;
        // Grows by 2 a tick from the 0 set in PlaceLightning: 2, 4, 6, then 8, where it stays. The
        // impact effect starts in the tick that reaches 8 and is started again if it dies before
        // the deadline.
        if (scale < 8.0f) scale += 2.0f;
        if (scale >= 8.0f && !IsPhantom() && m_apEffects[kLightningFx] && !m_apEffects[kLightningFx]->IsAlive())
            m_apEffects[kLightningFx]->Start(1);
        if (m_pLightningBolt) m_pLightningBolt->SetScale(scale);
        if (BeforeDeadline()) return;
        if (m_pLightningBolt && m_pLightningBolt->IsLoaded()) m_pLightningBolt->ReleaseInstance();
        // One strike hits at most one entity, the nearest to the adjusted strike point. This runs
        // once, as the step changes right after.
        if (CollidableEntity* hit = FindStruckEntity(r.m_vStrikePoint.v.v)) LightningHit(hit);
        NextStep(4, 2000);
        return;
    }
    case 4:
        if (BeforeDeadline()) return;
        StopEffect(kFlak);
        NextStep(5, 4000);
        return;
    case 5:
        if (BeforeDeadline()) return;
        RemoveActivity();
        // The cloud has an activity of its own beside the creature's, so both must be removed or
        // one would outlive the strike.
        RemoveCloudActivity();
        SetCameraFollow(true);
        r.m_nStateStep.v = 0;
        if (!IsPhantom()) r.m_uFlags.v |= PF_TURN_SPOILED;
        SetState(PELLUM_STATE_IDLE);
        return;
    default: return;
    }
}

// Measures to the centre of each collision record, not to its surface. A centre offset by (12, 16,
// 0) gives 144 + 256 = 400 and is missed, because the comparison is strict. On equal distances the
// earlier record wins, and null means nothing is in reach.
CollidableEntity* Pellum::FindStruckEntity(const float* pPoint)
{
    CollisionMan* collisions = g_pCollisionMan;
    if (!collisions) return nullptr;
    CollidableEntity* nearest = nullptr;
    float best = kStrikeReach2;
    // Only records in use whose entity takes part: a dead creature's disabled body is passed
    // over, so a bolt at its spot can reach its gravestone.
    for (int32_t i = 0; i < collisions->GetRecordCount(); ++i) {
        const CollisionRecord* record = collisions->GetRecord(i);
        if (!record->bEnabled) continue;
        CollidableEntity* owner = collisions->GetRecordOwner(record);
        if (!owner) continue;
        const float dx = record->vCentre[0] - pPoint[0], dy = record->vCentre[1] - pPoint[1],
                    dz = record->vCentre[2] - pPoint[2];
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < best) best = d2, nearest = owner;
    }
    return nearest;
}

// The index goes back to -1 after removal, so the normal end and EndLightning may both call this.
void Pellum::RemoveCloudActivity()
{
    Record& r = m_Rec;
    if (r.m_nCloudActivity.v == -1) return;
    if (g_pActivityMan) g_pActivityMan->RemoveActivity(r.m_nCloudActivity.v);
    r.m_nCloudActivity.v = -1;
}

// Moves pPoint to the first thing met on a slanted line that comes down to it; without a hit the
// point stays as given. The sine and cosine go back to the caller, which places the bolt along the
// same line.
void Pellum::DropStrikePoint(float* pPoint, float lean, float* pSin, float* pCos)
{
    float& s = *pSin;
    float& c = *pCos;
    // Comes before the exit for a missing collision manager, so the callers get valid values in
    // that case too.
    XMath::SinCos(lean, s, c);
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    const float length = (land ? land->GetWorldHeight() : 0.0f) + 100.0f;
    if (!g_pCollisionMan) return;
    // The line starts beyond the top of the world. With a world height of 300 the length is 400;
    // at 30 degrees the sine is 0.5 and the cosine 0.866, so it starts 200 to the side and about
    // 346 above the point.
    const float from[3] = {pPoint[0] - s * length, pPoint[1] + c * length, pPoint[2]};
    float to[3] = {pPoint[0], pPoint[1], pPoint[2]};
    CollidableEntity* hit = nullptr;
    // The landscape, girders included, takes the bolt first.
    if (g_pCollisionMan->RayCast(from, to, this, 0xFFFFFFFEu, &hit))
        for (uint32_t k = 0; k < 3; ++k) pPoint[k] = to[k];
}

// Tells what a strike at this point would hit, using the same two helpers as the real strike so
// that both agree. Side 0 is the lean PlaceLightning uses when m_bStrikeDirection is off. The
// caller's point is overwritten with the place of impact.
CollidableEntity* Pellum::FindFirstHitOnDiagonal(float* pPoint, int32_t side)
{
    float s, c;
    DropStrikePoint(pPoint, side == 0 ? kBoltLean : -kBoltLean, &s, &c);
    return FindStruckEntity(pPoint);
}

void Pellum::PlaceLightning()
{
    Record& r = m_Rec;
    const float lean = g_pWeaponMan && g_pWeaponMan->m_State.m_bStrikeDirection ? -kBoltLean : kBoltLean;
    float s, c;
    float* strike = r.m_vStrikePoint.v.v;
    DropStrikePoint(strike, lean, &s, &c);
    if (m_apEffects[kLightningFx]) m_apEffects[kLightningFx]->SetPosition(strike[0], strike[1], strike[2]);
    // The bolt sits 80 units back along its own line. For a strike at (100, 50) with positive lean
    // that is about (60, 119.3), and the cloud, 25 further on, lands near (47.5, 140.9).
    const float bolt[3] = {strike[0] - s * 80.0f, strike[1] + c * 80.0f, strike[2]};
    if (m_pLightningBolt && !IsPhantom()) {
        m_pLightningBolt->LoadMesh();
        if (XMeshInstance* instance = m_pLightningBolt->GetInstance()) {
            const XMath::XVector3f at{bolt[0], bolt[1], bolt[2]}, turn{0, 0, lean};
            instance->SetPosition(&at, 0);
            instance->SetRotation(&turn, 0);
            // Hidden until step 2, because the cloud has to gather first.
            instance->SetVisible(false);
        }
    }
    r.m_fBoltScale.v = 0;
    if (BaseParticleEffect* cloud = m_apEffects[kFlak].get()) {
        cloud->SetPosition(bolt[0] - s * 25.0f, bolt[1] + c * 25.0f, bolt[2]);
        cloud->SetRotation(kCloudTilt, 0, 0);
    }
    r.m_vCloudPoint.v = {{bolt[0], bolt[1], bolt[2]}};
}

// Cuts the strike short at any step. Each release tests for its object, since the early steps may
// not have shown or started all of them.
void Pellum::EndLightning()
{
    Record& r = m_Rec;
    StopEffect(kLightningFx);
    StopEffect(kFlak);
    if (m_pLightningBolt && m_pLightningBolt->IsLoaded()) m_pLightningBolt->ReleaseInstance();
    if (m_pHeld && m_pHeld->IsLoaded()) m_pHeld->ReleaseInstance();
    StopBodyClip();
    RemoveCloudActivity();
    r.m_nStateStep.v = 0;
    SetState(PELLUM_STATE_IDLE);
}

// Ends what the player was still deciding on and lets committed actions finish. A phantom is
// brought to idle as well, but the turn is not marked for it.
void Pellum::OnTurnTimeOut()
{
    Record& r = m_Rec;
    const int32_t u = r.m_nUtilityKind.v;
    if (u == K::Rope || u == K::Girder || u == K::JetPack || u == K::Parachute || u == K::BridgeKit) EndUtility(-1);
    // Read after EndUtility, which may have changed the state.
    const uint32_t s = r.m_uState.v;
    // Only step 1 counts as waiting for a target. In later steps a teleport or strike is under way
    // and is left to finish.
    const bool waiting = (s == PELLUM_STATE_TELEPORTING || s == PELLUM_STATE_LIGHTNING) && r.m_nStateStep.v == 1;
    if (s == PELLUM_STATE_SKIPPING || s == PELLUM_STATE_SURRENDERING || waiting) SetState(PELLUM_STATE_IDLE);
    if (IsPhantom()) return;
    AddActivityOnce("pellum timed out");
    r.m_uFlags.v |= PF_TURN_SPOILED;
}

// The point is meaningful only when this returns true; rejected candidates are written to pPoint
// as well.
bool Pellum::FindRespawnPoint(float* pPoint)
{
    if (!g_pLandscapeMan) return false;
    float clearance = kRespawnClearance;
    // A bounded search: the halved clearances first, then one try that lets mines be.
    for (uint32_t attempt = 0; attempt <= kRespawnTries; ++attempt) {
        const bool lastTry = attempt == kRespawnTries;
        bool found = false;
        const XMath::XVector3f at = g_pLandscapeMan->FindRandomSurfacePoint(true, 100, &found, 0, 0, clearance);
        // Halves after each early attempt, whether no spot was found or the spot lay near a mine,
        // so crowded landscapes get easier to fit.
        if (!lastTry) clearance *= 0.5f;
        if (!found) {
            std::printf("didn't place pellum\n");
            continue;
        }
        pPoint[0] = at.x, pPoint[1] = at.y, pPoint[2] = at.z;
        if (lastTry || !NearMine(pPoint)) return true;
    }
    return false;
}

void Pellum::RespawnWithNewName(int32_t health)
{
    Record& r = m_Rec;
    float at[3];
    if (!FindRespawnPoint(at)) {
        // Nowhere to stand: the creature stays out of play.
        SetActive(false);
        return;
    }
    SetPosition(at, true);
    // Switching off and then on makes sure of a change from inactive to active, whatever the
    // creature was before.
    SetActive(false);
    SetActive(true);
    AddCollisionFlags(kCollideAll);
    GetState().health.v = health;
    r.m_uFlags2.v &= ~PF2_POISONED;
    RebuildSkin();
    ResetTurnState();
    PlayBodyClip(kAnimBase, true, 1.0f);
    // Enters the teleport at step 5: the creature already stands at its destination, so target,
    // ammo and departure do not apply and only the arrival is played.
    SetState(PELLUM_STATE_TELEPORTING, 5);
    // Steps 5 and 6 read this for the arrival effect and the fall height, so it must match the
    // position set above.
    r.m_vTeleportTarget.v = {{at[0], at[1], at[2]}};
    // Built while m_sName still holds the old name; the new one is drawn a few lines below.
    const std::string label = "Teleport" + m_sName;
    AddActivityOnce(label.c_str());
    // Step 5 waits for this deadline, which leaves one second before the arrival effect.
    r.m_uStateTime.v = r.m_uNow.v + 1000;
    m_sName = GetRandomPellumName().c_str();
    const int32_t slot = g_pPellumMan ? g_pPellumMan->GetSlotIndex(this) : -1;
    // The HUD is refreshed after the name has changed. A slot of -1 means there is no creature
    // manager, and then the HUD is left alone.
    if (HudMan* hud = HudMan::GetInstance(); hud && slot >= 0) {
        hud->UpdateCreatureName(slot);
        hud->HideCreatureElement(8, uint32_t(slot));
        hud->ShowCreatureElement(8, uint32_t(slot));
    }
}
