// The instant replay: a remarkable turn is shown once more at reduced speed, from the snapshot
// taken when the weapon was fired, by replaying the recorded pads; the end of the turn is put
// back afterwards. A local presentation only: never in network, turn-based, firing-range or
// survival matches.
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/GameFlowLink.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/match/input/ReplayMan.h"
#include "game/world/Camera.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/QimAppBase.h"

namespace {

// The turn counters the decision reads.
constexpr uint32_t kStatDamage = 0, kStatKills = 1, kStatSelfDamage = 7, kStatSelfKills = 12, kStatHits = 18,
                   kStatFlight = 19;
constexpr int32_t kBazooka = 0;
constexpr float kFadeSeconds = 4.0f;

// These five kinds need 50 more points of damage than the others before WantsReplay calls the turn
// remarkable.
bool IsBigBangWeapon(int32_t kind) { return kind == 5 || kind == 9 || kind == 10 || kind == 14 || kind == 18; }

void Fade(int32_t kind)
{
    if (g_pFlowLink) g_pFlowLink->StartFade(kind, 1, 1, kFadeSeconds);
}

void SnapCamera()
{
    if (Camera* camera = Camera::GetInstance()) camera->m_bSnap = true;
}

bool IsGamePaused() { return g_pFlowLink && g_pFlowLink->m_nPauseCount != 0; }

}  // namespace

// Judges the turn by its counters first and by the kind of match last, so the two debug lines are
// written only for a turn that would otherwise have been replayed. Without a recording or a
// statistics manager there is nothing to judge and the answer is no.
bool TurnLogic::WantsReplay() const
{
    if (!(m_State.uFlags & kTurnReplayRecording) || !g_pStatsMan) return false;
    const uint32_t* stats = g_pStatsMan->TurnStats();
    uint32_t living = 0;
    if (const PellumMan* pm = PellumMan::GetInstance())
        for (uint32_t i = 0; i < pm->GetNumPellums(); ++i) living += pm->GetPellum(i)->GetHealth() > 0;
    const WeaponMan* wm = WeaponMan::GetInstance();
    const int32_t kind = wm && wm->m_pWeapon ? wm->m_pWeapon->m_nKind : -1;
    const int64_t damage = stats[kStatDamage], kills = stats[kStatKills];
    // The bar rises with every pellum still alive, whatever its team: with 4 living it is 25 * 4 +
    // 100 = 200, so 201 points are needed, or 251 for a big bang weapon.
    const int64_t threshold = 25 * int64_t{living} + (IsBigBangWeapon(kind) ? 150 : 100);
    // A long flight counts only if it hurt someone else: over 25 points beyond the self damage, or
    // a kill that was not a self kill. The signed 64-bit sums matter, since 10 dealt with 40 to
    // oneself must give -30 and not wrap to a huge number.
    const bool longShot = kind == kBazooka && stats[kStatFlight] >= 3001 && stats[kStatFlight] <= 4999 &&
                          (damage - int64_t{stats[kStatSelfDamage]} > 25 || int64_t{stats[kStatSelfKills]} < kills);
    if (!(kills > 2 || damage > threshold || stats[kStatHits] >= 30 || longShot)) return false;
    if (NetworkMan::IsMatchOpen()) {
        WriteDebugOutput("In network game so no replay!\n");
        return false;
    }
    if (AsyncMatchMan::IsActive()) {
        WriteDebugOutput("In async turn based game so no replay!\n");
        return false;
    }
    const uint32_t type = TurnLogicType();
    return type != kLogicTypeFireingRange && type != kLogicTypeSurvival;
}

// Called during step 4, this ends the playback instead of judging again, so a replayed turn can
// neither start another replay nor reach PostTurn early. The steps in between ignore the call.
void TurnLogic::DecideReplay()
{
    if (m_uReplayStep == 4) {
        m_uReplayStep = 5;
        return;
    }
    if (m_uReplayStep != 0) return;
    if (WantsReplay())
        m_uReplayStep = 1;
    else
        PostTurn();
}

// Advances at most one step per call, because capturing and restoring are waited for over several
// calls; step 0 is idle.
void TurnLogic::UpdateReplay()
{
    switch (m_uReplayStep) {
    case 1:
        Fade(1);
        // The end of the turn has to be captured completely before step 2 restores snapshot 1 over
        // it, as step 5 returns to this capture.
        m_ReplaySnapshot.Capture(kSnapshotGroup1, 0);
        m_uReplayStep = 2;
        break;
    case 2:
        if (m_ReplaySnapshot.IsComplete()) {
            if (g_pReplayMan) {
                g_pReplayMan->RestoreSnapshot(1);
                g_pReplayMan->StartReplay();
            }
            m_uReplayStep = 3;
        }
        break;
    case 3:
        if (!g_pReplayMan || g_pReplayMan->IsSnapshotComplete(1)) {
            SnapCamera();
            if (QimHelp::QimAppBase* app = QimHelp::QimAppBase::GetInstance()) app->SetTimeScale(kReplaySpeed);
            if (HudMan* hud = HudMan::GetInstance()) hud->HideAll();
            Fade(2);
            m_uReplayStep = 4;
            // Three touched updates use the countdown up and the fourth ends the replay. Lifting
            // the finger does not refill it, but a pause does.
            m_nReplaySkipCountdown = 3;
        }
        break;
    case 4:
        if (g_pReplayMan && g_pReplayMan->IsPlaying()) {
            if (IsGamePaused()) {
                m_nReplaySkipCountdown = 3;
            } else if (g_bTouchActive) {
                if (m_nReplaySkipCountdown == 0) {
                    WriteDebugOutput("\n\nREPALY BAIL OUT\n");
                    m_State.uState = kTurnReplay;
                    m_uReplayStep = 5;
                } else {
                    --m_nReplaySkipCountdown;
                }
            }
        } else {
            m_State.uState = kTurnReplay;
            m_uReplayStep = 5;
        }
        break;
    case 5:
        Fade(1);
        if (PellumMan* pm = PellumMan::GetInstance()) pm->StopSpeech();
        if (g_pReplayMan) g_pReplayMan->StopReplay();
        if (QimHelp::QimAppBase* app = QimHelp::QimAppBase::GetInstance()) app->SetTimeScale(1.0f);
        SnapCamera();
        if (HudMan* hud = HudMan::GetInstance()) hud->ShowAll();
        m_ReplaySnapshot.Restore(kSnapshotGroup1, 0);
        m_uReplayStep = 6;
        break;
    case 6:
        // PostTurn must work on the restored end of the turn, so it waits for the restore. The
        // step is cleared first, leaving DecideReplay ready for the next turn.
        if (m_ReplaySnapshot.IsComplete()) {
            SnapCamera();
            Fade(2);
            m_uReplayStep = 0;
            PostTurn();
        }
        break;
    default: break;
    }
}
