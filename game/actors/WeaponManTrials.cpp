// The weapon manager's trial shots for the computer player: a pooled round of the weapon flown
// tick by tick in its simulated mode, every presentation step skipped, the match's fuse setting
// and target point left as they were.
#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/ai/AIShotTrial.h"
#include "src/core/math/XMath.h"

namespace {

constexpr float kDegrees = 0.017453292f, kPi = 3.1415927f;
constexpr int32_t kStepMs = 20, kStrikeBombs = 5;

bool IsStrike(int32_t kind)
{
    return kind == WeaponKind::AirStrike || kind == WeaponKind::GasStrike || kind == WeaponKind::NapalmStrike;
}

// Out of play and no longer a trial round, so the next real shot is a real one.
void EndTrialRound(Round& round)
{
    if (round.IsInPlay()) round.RemoveFromPlay();
    round.ClearRoundFlags(RF_SIMULATED);
    round.SetSimulationRecord(nullptr);
}

}  // namespace

// Each call flies one tick. It returns 0 while the trial needs more calls and 1 when it is over,
// so the caller repeats it with the same AIShotTrial, which carries the elapsed time and the
// rounds done between calls.
int32_t WeaponMan::SimulateShot(AIShotTrial& t)
{
    bool launch = false;
    if (!m_pTrialRound) {
        TakeRound(t.m_nKind);
        if (!m_pTrialRound) {
            m_State.m_nTrialKind = WeaponKind::None;
            // With no round to fly the trial ends at once, and m_nRoundsDone stays as it was.
            return 1;
        }
        launch = true;
    }
    Round& round = *m_pTrialRound;
    Weapon* w = m_pWeapon.get();
    float origin[3] = {};
    int32_t facing = 0;
    // The held weapon is lent the trial's origin and facing for this call only; both are put back
    // after the step.
    if (w) {
        std::memcpy(origin, w->m_vFireOrigin, sizeof origin);
        facing = w->m_nFacing;
        const float from[3] = {t.m_vOrigin.x, t.m_vOrigin.y, t.m_vOrigin.z};
        w->SetFireOrigin(from);
        w->SetFacing(t.m_nFacing);
    }
    const int32_t fuse = m_State.m_nFuseSetting;
    const uint8_t targetSet = m_State.m_bTargetSet;
    float target[3];
    std::memcpy(target, m_State.m_vTarget, sizeof target);
    if (launch) {
        m_State.m_nFuseSetting = t.m_nFuse;
        round.SetRoundFlags(RF_SIMULATED);
        round.SeedRandom(uint32_t(t.m_nSeed));
        const float aim[3] = {t.m_vTarget.x, t.m_vTarget.y, t.m_vTarget.z};
        float position[3] = {t.m_vOrigin.x, t.m_vOrigin.y, t.m_vOrigin.z};
        float orientation[3] = {0, 0, 0}, velocity[3] = {0, 0, 0};
        const WeaponInfo* info = GetWeaponInfo(t.m_nKind);
        if (IsStrike(t.m_nKind) && w && info) {
            float start[3];
            w->GetStrikeStartPoint(aim, *info, start);
            // The number of rounds already done picks the bomb, so each launch of a strike gets
            // its own place in the row.
            w->GetStrikeBombLaunch(t.m_nRoundsDone, start, position, orientation, velocity);
        } else if (t.m_nKind == WeaponKind::BunkerBuster || t.m_nKind == WeaponKind::SuperBunkerBuster) {
            if (w) w->GetDropStartPoint(aim, position);
        } else if (info) {
            // Both facings shoot upwards for a positive angle. At 30 degrees facing 1 gives a
            // velocity of about (0.87p, 0.5p), and the other facing (-0.87p, 0.5p).
            const float a = t.m_nFacing == 1 ? t.m_fAngle * kDegrees + kPi : -(t.m_fAngle * kDegrees);
            orientation[2] = a;
            // Power 0 gives the minimum and 1 the maximum: with limits of 10 and 50, a power of
            // 0.25 gives 20.
            const float p = info->m_fMinShotPower + (info->m_fMaxShotPower - info->m_fMinShotPower) * t.m_fPower;
            float s = 0, c = 0;
            XMath::SinCos(a, s, c);
            velocity[0] = -p * c, velocity[1] = -p * s;
        }
        t.m_nElapsed = 0;
        // The target goes in before Launch, so the launch runs with the trial's point and fuse in
        // the manager's state.
        m_State.m_bTargetSet = 1;
        std::memcpy(m_State.m_vTarget, aim, sizeof aim);
        round.Launch(0, position, true, false);
        round.SetOrientation(orientation, true, false);
        round.SetVelocity(velocity);
        round.SetSimulationRecord(&t);
    }
    // The round is awake only for its own step and sleeps between calls.
    round.Wake();
    const bool finished = round.SimulateStep(uint32_t(t.m_nElapsed));
    round.Sleep();
    m_State.m_bTargetSet = targetSet;
    std::memcpy(m_State.m_vTarget, target, sizeof target);
    m_State.m_nFuseSetting = fuse;
    if (w) {
        w->SetFireOrigin(origin);
        w->SetFacing(facing);
    }
    t.m_nElapsed += kStepMs;
    if (!finished) return 0;
    EndTrialRound(round);
    m_pTrialRound = nullptr;
    m_State.m_nTrialKind = WeaponKind::None;
    ++t.m_nRoundsDone;
    // A strike starting from 0 rounds done returns 0 after its first four bombs, and the next
    // call, finding no trial round, launches another; the fifth returns 1.
    return IsStrike(t.m_nKind) && t.m_nRoundsDone < kStrikeBombs ? 0 : 1;
}

// Breaks off a trial in mid-flight; with none running it only resets the fields.
void WeaponMan::EndSimulationShot()
{
    if (m_pTrialRound) EndTrialRound(*m_pTrialRound);
    m_pTrialRound = nullptr;
    m_State.m_nTrialKind = WeaponKind::None;
}
