// One turn, state by state: the hot seat, the turn with its idle hints and speech, the weapon
// going off and coming to rest, retreat time, the death sequence and the after-turn effects.
#include <cstring>

#include "game/ai/AIMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/AppLink.h"
#include "game/framework/GameFlowLink.h"
#include "game/hud/HudMan.h"
#include "game/hud/ScreenDarken.h"
#include "game/match/StatsMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/input/ReplayMan.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"

namespace {

// Any of these keeps the camera off the creature.
constexpr uint32_t kNoFollowStates = PELLUM_STATE_WALKING | PELLUM_STATE_TURNING | PELLUM_STATE_JUMPING |
                                     PELLUM_STATE_PLACING_GIRDER | PELLUM_STATE_LIGHTNING;

constexpr uint32_t kHotSeatHeld = 1u << 10;  // current-buttons bit that keeps the camera
// The Get Ready tap of a turn-based hot seat: the touch's signed screen byte y at least 60,
// its byte x shifted by 75 (modulo 256) at most 150.
constexpr int8_t kReadyMinY = 60;
constexpr uint8_t kReadyXShift = 75;
constexpr uint8_t kReadyMaxX = 150;

// Weapons that need a target, and the Zurazodo Zaroze: not chosen for a creature whose last
// weapon cannot be used.
constexpr int32_t kNoAutoChoice[] = {1, 6, 16, 17, 20, 21, 26, 32, 35};
// Weapons whose turn begins with placing the target point.
constexpr int32_t kTargetedKinds[] = {1, 6, 17, 20, 21, 26, 32, 35, 40, 45};
// The hot seat falls back to this kind when no other can be selected. It lies above
// kLastWeaponKind, so the search itself does not try it.
constexpr int32_t kSkipGo = 42;
// The last kind the hot seat's search tries, itself included.
constexpr int32_t kLastWeaponKind = 36;
// Compared with the utility in use, not with the held weapon.
constexpr int32_t kRope = 37;

// The array is taken by reference so that its length is deduced: a kind added to one of the lists
// needs no count changed elsewhere.
template <size_t N>
bool Contains(const int32_t (&kinds)[N], int32_t kind)
{
    for (int32_t k : kinds)
        if (k == kind) return true;
    return false;
}

// Null counts as not human, so a caller may ask without checking the pointer first.
bool IsHuman(const Pellum* p) { return p && !p->IsAIControlled(); }

// The whole seconds of the scheme's turn time gone, by the clock as it shows (rounded up). A
// turn left within its first second used none, where the difference would be -1.
uint32_t SecondsUsed(uint32_t turnTimeLeft)
{
    // With a turn time of 45 s and 30500 ms left the clock shows 30 + 1 = 31, so 14 seconds are
    // used. With all 45000 ms left the difference is 45 - 46 = -1, which becomes 0.
    const SchemeData* scheme = TurnScheme();
    const float used = (scheme ? scheme->GetTurnTime() : 0.0f) - static_cast<float>(turnTimeLeft / 1000 + 1);
    // The upper bound keeps the value inside uint32_t, since converting a float beyond that range
    // is undefined.
    return used > 0.0f && used < 4.0e9f ? static_cast<uint32_t>(used) : 0;
}

// Without a manager the answer is 0xFFFFFFFF. Both callers hand it to FindTeamOfPellum and go on
// only with a team of 0 or more.
uint32_t PellumIndex(const Pellum* p)
{
    const PellumMan* pm = PellumMan::GetInstance();
    return pm ? static_cast<uint32_t>(pm->GetPellumIndex(p)) : 0xFFFFFFFFu;
}

// Clears the follow bit alone. The target last given to the camera is not touched, and
// CameraFollow sets the bit again the next time it accepts a creature.
void ClearCameraFollow()
{
    if (Camera* camera = Camera::GetInstance()) camera->m_uFollowFlags &= ~kCameraFollow;
}

// A front-end screen over the match hides the turn's buttons.
bool IsFrontendScreenUp() { return g_pFlowLink && g_pFlowLink->m_nOverlayCount != 0; }

// The buttons of the held weapon or the utility in use: fuse (13), magnet (14), the utility's
// own (15) and the girder's (16).
void ShowUtilityButtons(const PellumMan& pm)
{
    // This kind matters only while no utility is in use (-1). Only that case hides buttons; the
    // utility cases add theirs to what is already shown.
    const int32_t kind = pm.GetCurrentWeaponKind();
    const Pellum* p = PellumMan::GetCurrentPellum();
    const WeaponMan* wm = WeaponMan::GetInstance();
    switch (pm.GetCurrentUtilityKind()) {
    case -1:
        Hide({15});
        if ((kind == 2 || kind == 3 || kind == 4) && !(p && p->GetLastWeapon() == kSkipGo))
            Show({13});
        else
            Hide({13});
        if (kind == 36)
            Show({14});
        else
            Hide({14});
        break;
    case 39:  // JetPack
    case 41:  // Parachute
        Show({15});
        break;
    case kRope:
        // In fire state 3 the button is left as it is: this line does not hide it.
        if (!(wm && wm->m_pWeapon && wm->m_pWeapon->m_nFireState == 3)) Show({15});
        break;
    case 38: Show({16}); break;  // Girder
    case 36: Show({14}); break;  // Electromagnet
    default: break;
    }
}

}  // namespace

// Aims the camera at the creature and sets the follow bit. When it refuses, the earlier target and
// bit stay as they were, so a caller that wants following to stop must use ClearCameraFollow.
void TurnLogic::CameraFollow(Pellum* p)
{
    Camera* camera = Camera::GetInstance();
    if (!p || !camera || (p->GetFlags() & PF_PHANTOM) || (p->GetStateWord() & kNoFollowStates)) return;
    camera->SetTarget(p->GetPosition());
    camera->m_uFollowFlags |= kCameraFollow;
}

// Prepares the pause before a turn: a usable weapon is chosen, the AI is started for its own
// creature and the display is set up. uTurnTime counts the hot seat here; HotSeatTick replaces it
// with the real turn time when the turn starts.
void TurnLogic::HotSeat()
{
    State& s = m_State;
    NetTag("HotSeat");
    s.uFlags &= ~(kTurnReplayRecording | kTurnGoldenDonkeyArmed | kTurnGoldenDonkeyUsed);
    Enter(kTurnHotSeat, 0);
    const SchemeData* scheme = TurnScheme();
    s.uTurnTime = SecondsToMs(scheme ? scheme->GetHotSeatTime() : 0.0f);
    RoundDownRoundTime();
    Pellum* p = PellumMan::GetCurrentPellum();
    PellumMan* pm = PellumMan::GetInstance();
    WeaponMan* wm = WeaponMan::GetInstance();
    // HotSeatTick takes this flag as the AI's sign that it is ready, so one left from earlier
    // would end the wait at once.
    if (p) p->ClearFlags(PF_INPUT_USED);
    if (p && pm) {
        int32_t kind = p->GetLastWeapon();
        if (wm && !wm->CanUseWeapon(kind)) {
            kind = kSkipGo;
            // The search selects as it tests: each kind is set first, because SelectWeapon judges
            // the kind that is set. The first one accepted wins, in rising order.
            for (int32_t k = 0; k <= kLastWeaponKind; ++k)
                if (!Contains(kNoAutoChoice, k) && (pm->SetSelectedWeapon(k), pm->SelectWeapon())) {
                    kind = k;
                    break;
                }
        }
        // Also needed after a search that found nothing, which leaves the last kind tried, 36,
        // selected; this puts 42 in its place.
        pm->SetSelectedWeapon(kind);
        pm->SelectWeapon();
    }
    if (wm) wm->ResetMagnetMode();
    if (p && p->IsAIControlled())
        if (AIMan* ai = AIMan::GetInstance()) ai->StartTurn();
    // The target starts at the creature's own position, so it does not keep the previous turn's
    // point.
    if (p) std::memcpy(s.vTarget, p->GetPosition(), sizeof s.vTarget);
    if (wm) wm->ClearTarget();
    Show({2, 3, 6, 1, 4});
    HudMan* hud = HudMan::GetInstance();
    if (hud) hud->ShowAll();
    if (const AsyncMatchMan* async = AsyncMatchMan::GetActive()) {
        // The cell table is brought up to date before the wait; while the player looks at the
        // Get Ready box nothing moves and no match time passes.
        if (g_pLandscapeMan && g_pLandscapeMan->GetLandscape()) g_pLandscapeMan->GetLandscape()->FlushCellChanges();
        if (hud && async->IsCurrentPellumLocal()) {
            hud->ShowGetReadyBox();
            hud->ShowPauseButton(true);
        } else if (hud) {
            hud->ShowTakingTurnBox();
        }
        // HotSeatTick shows this element again when the local player taps.
        Hide({1});
        // Paired with UnfreezeWorld in HotSeatTick, which runs as soon as the turn is ready to
        // start.
        FreezeWorld();
    } else {
        // Both ways out of HotSeatTick, the start of the turn and a decided match, lighten the
        // screen again.
        ScreenDarken::Get().Darken();
    }
    if (pm) pm->AdvanceMarkedForDeath();
}

// Waits for one of several starts: the tap, the end of the hot seat time, the AI's input flag, a
// spoiled turn or an owner who has left the network match. The turn's first tick then runs within
// this same call.
void TurnLogic::HotSeatTick()
{
    State& s = m_State;
    Pellum* p = PellumMan::GetCurrentPellum();
    bool ready;
    if (const AsyncMatchMan* async = AsyncMatchMan::GetActive()) {
        // This device's player starts with a tap in the lower middle of the screen; the
        // opponent's recorded turn starts at once.
        const PadState& pad = m_Pads[0];
        // Read as a signed byte, x passes from -75 to 75: -75 gives 0 and 75 gives 150, while 76
        // gives 151 and -76 wraps to 255. One comparison thus checks both edges.
        ready = !async->IsCurrentPellumLocal() ||
                ((pad.uReleased & kPadTap) && pad.aAnalogue[5] >= kReadyMinY &&
                 static_cast<uint8_t>(pad.aAnalogue[4] + kReadyXShift) <= kReadyMaxX);
        if (ready && async->IsCurrentPellumLocal()) {
            if (HudMan* hud = HudMan::GetInstance()) {
                hud->HideGetReadyBox();
                hud->ShowPauseButton(false);
            }
            Show({1});
        }
        if (ready) UnfreezeWorld();
    } else if (UpdateTimers(); p && p->IsAIControlled()) {
        // UpdateTimers stands in the condition's initialiser, so it has run for this branch and
        // for the one below, but not for the turn-based match above, whose clock stands still.
        ready = s.uTurnTime == 0 || (p->GetFlags() & PF_INPUT_USED);
        p->ClearFlags(PF_INPUT_USED);
    } else {
        // Here a tap anywhere on the screen will do; the position test belongs to the turn-based
        // match.
        ready = s.uTurnTime == 0 || (m_Pads[0].uReleased & kPadTap);
    }
    // Tested before any start, so that a match already decided goes straight to the end of the
    // turn without entering it.
    if (IsMatchDecided()) {
        ScreenDarken::Get().Lighten(1);
        EndingTurn();
        return;
    }
    CameraFollow(p);
    bool start = ready || (p && (p->GetFlags() & PF_TURN_SPOILED));
    if (NetworkMan* net = NetworkMan::GetInstance(); net && NetworkMan::IsMatchOpen() && p && TeamLogic::GetInstance()) {
        const TeamLogic* teams = TeamLogic::GetInstance();
        const int32_t team = teams->FindTeamOfPellum(PellumIndex(p));
        // The owner is no longer among the players, so nobody would tap. The turn is started at
        // once and InTurnTick then makes the creature surrender.
        if (team >= 0 && !net->GetPlayerById(teams->m_State.teams[team].uPlayerId)) start = true;
    }
    if (start) {
        ScreenDarken::Get().Lighten(0);
        if (HudMan* hud = HudMan::GetInstance()) hud->ShowCommentary(19, 0);
        // Enters the new state first, since InTurnTick returns early in any other.
        InTurn();
        if (g_pPlayerMan) g_pPlayerMan->ClearAsyncPadBuffer();
        const SchemeData* scheme = TurnScheme();
        // Must come before InTurnTick: the hot seat's remainder may be 0, which would read as a
        // turn about to end and set off the hurry speech.
        s.uTurnTime = SecondsToMs(scheme ? scheme->GetTurnTime() : 0.0f);
        RoundDownRoundTime();
        const PellumMan* pm = PellumMan::GetInstance();
        const int32_t kind = pm ? pm->GetCurrentWeaponKind() : -1;
        // Only an idle human creature begins by placing a target. The flag is cleared in every
        // other case, so that a request from an earlier turn cannot linger.
        if (Contains(kTargetedKinds, kind) && p && (p->GetStateWord() & PELLUM_STATE_IDLE) && IsHuman(p))
            s.uFlags |= kTurnTargetingPending;
        else
            s.uFlags &= ~kTurnTargetingPending;
        InTurnTick();
        NetTag("HotSeat GotoInTurn");
        return;
    }
    if (p && p->IsAIControlled()) Hide({12, 13, 14, 11, 19});
}

// Enters the turn and resets what InTurnTick keeps for its hints and speech. It does not set the
// turn time, which HotSeatTick does right after this call.
void TurnLogic::InTurn()
{
    State& s = m_State;
    NetTag("InTurn");
    Enter(kTurnInTurn, 0);
    Pellum* p = PellumMan::GetCurrentPellum();
    CameraFollow(p);
    static const int32_t kTurnStartLines[2] = {38, 55};  // "orders", "yessir"
    if (p) p->PlayRandomSpeech(kTurnStartLines, 2, -1, 0);
    s.uIdleTime = 0;
    const SchemeData* scheme = TurnScheme();
    const uint32_t seconds = SecondsToMs(scheme ? scheme->GetTurnTime() : 0.0f) / 1000;
    // The idle time after which the creature says "hmm", drawn anew for each turn: with a turn of
    // 45 s, a value below 45000 ms. A draw of 0 means no such speech this turn.
    s.uIdleSpeechTime = LogicRandomBelow(seconds * 1000);
    s.uFlags &= ~(kTurnIdleSpeechSaid | kTurnHurrySpeechSaid | kTurnIdleHintsShown);
    Show({11, 19});
}

// One tick of the turn. The order decides what wins: the end of the turn, then a pending target,
// then a weapon going off, and only when none of these applies the idle hints and buttons.
void TurnLogic::InTurnTick()
{
    State& s = m_State;
    CheckTurnEnd();
    // CheckTurnEnd may have moved on to another state, and the rest of this tick must not act on
    // that one.
    if (s.uState != kTurnInTurn) return;
    UpdateTimers();
    Pellum* p = PellumMan::GetCurrentPellum();
    CameraFollow(p);

    // Kept in a local because the flag is cleared on the next line, while the camera and the idle
    // hints below still need the answer.
    const bool moved = p && (p->GetFlags() & PF_INPUT_USED);
    if (p) p->ClearFlags(PF_INPUT_USED);
    // Stays true outside a network match, where every human creature is played on this device.
    bool local = true;
    NetworkMan* net = NetworkMan::GetInstance();
    if (net && NetworkMan::IsMatchOpen() && p && TeamLogic::GetInstance()) {
        const TeamLogic* teams = TeamLogic::GetInstance();
        const int32_t team = teams->FindTeamOfPellum(PellumIndex(p));
        const tNetPlayer* player = team >= 0 ? net->GetPlayerById(teams->m_State.teams[team].uPlayerId) : nullptr;
        if (!player) {
            // The player has left: his creature gives up and the turn ends at once.
            p->Surrender();
            s.uTurnTime = 100;
            RoundDownRoundTime();
        } else {
            local = player->GetFlag(kNetPlayerLocal);
        }
    }
    // The pan is undone only when the creature has moved out of view, so a player looking around
    // nearby keeps the chosen view. A true "moved" also guarantees that p is not null.
    if (moved && IsHuman(p) && local && !(m_Pads[0].uHeld & kHotSeatHeld) && !AppLink::IsOnScreen(p->GetPosition()))
        if (Camera* camera = Camera::GetInstance()) camera->ResetPan();

    if (s.uFlags & kTurnTargetingPending) {
        // Cleared before the call, so targeting starts once per turn and the following ticks run
        // as usual.
        s.uFlags &= ~kTurnTargetingPending;
        StartTargeting();
        return;
    }
    // Without a weapon manager this reads 0, and the turn goes on as if nothing had been fired.
    const uint32_t fire = WeaponMan::GetInstance() ? WeaponMan::GetInstance()->GetFireState() : 0;
    if (fire & (kWeaponFireRetreat | kWeaponFireBusy)) {
        WeaponFired();
        return;
    }
    if (net && net->HasTurnOwner() != 1 && p) p->Surrender();
    if (!p) return;

    // Idle hints and speech.
    HudMan* hud = HudMan::GetInstance();
    const PellumMan* pm = PellumMan::GetInstance();
    // A phantom, or a missing manager, gives -1, which keeps the calls for creature elements below
    // from using a slot.
    const int32_t slot = (p->GetFlags() & PF_PHANTOM) || !pm ? -1 : pm->GetSlotIndex(p);
    const bool steering = (m_Pads[0].uHeld & (kPadZoom | kPadPan)) != 0;
    // Moving, leaving the idle state and steering the camera all count as activity. They restart
    // the idle clock and let the hints and "hello" come again; the hurry speech is not reset and
    // is said once a turn.
    if (moved || !(p->GetStateWord() & PELLUM_STATE_IDLE) || steering) {
        Hide({3, 4, 11, 12, 19});
        if (hud && slot >= 0) {
            hud->HideCreatureElement(8, static_cast<uint32_t>(slot));
            hud->HideCreatureElement(10, static_cast<uint32_t>(slot));
        }
        s.uFlags &= ~(kTurnIdleSpeechSaid | kTurnIdleHintsShown);
        s.uIdleTime = 0;
    } else {
        // Each idle tick adds 20 ms, so the hints at 2000 come after 100 such ticks and "hello" at
        // 10000 after 500.
        s.uIdleTime += 20;
    }
    // Compares the seconds as the clock shows them: 14000 ms gives 15 and is still quiet, 13999 ms
    // gives 14 and speaks.
    if (s.uTurnTime / 1000 + 1 < 15 && !(s.uFlags & kTurnHurrySpeechSaid)) {
        static const int32_t kHurryLines[2] = {7, 21};  // "comeonthen", "hurry"
        p->PlayRandomSpeech(kHurryLines, 2, -1, 0);
        s.uFlags |= kTurnHurrySpeechSaid;
    }
    if (s.uIdleTime >= 2000 && !(s.uFlags & kTurnIdleHintsShown) && IsHuman(p)) {
        s.uFlags |= kTurnIdleHintsShown;
        Show({4});
        if (hud && slot >= 0) {
            hud->ShowCreatureElement(8, static_cast<uint32_t>(slot));
            hud->ShowCreatureElement(10, static_cast<uint32_t>(slot));
        }
    }
    if (s.uIdleTime >= 10000 && !(s.uFlags & kTurnIdleSpeechSaid) && IsHuman(p)) {
        p->PlaySpeech(19, 0, 0);  // "hello"
        s.uFlags |= kTurnIdleSpeechSaid;
    }
    if (s.uIdleSpeechTime != 0 && s.uIdleTime > s.uIdleSpeechTime) {
        // If another speech is playing the line is dropped, not delayed, because the time is set
        // to 0 either way. AI creatures may say it too.
        if (!pm || !pm->IsSpeechPlaying()) p->PlaySpeech(20, 0, 0);  // "hmm"
        s.uIdleSpeechTime = 0;
    }
    if (s.uIdleTime >= 5000 && !steering) Show({3});
    // A popup or an AI turn hides the weapon buttons; element 11 stays up for a human behind a
    // popup, but not for the AI.
    if ((hud && hud->m_bPopup) || p->IsAIControlled()) {
        Hide({12, 13, 14});
        if (p->IsAIControlled())
            Hide({11});
        else
            Show({11});
        Hide({19});
    } else if (steering) {
        // The utility button goes as well while the camera is steered; ShowUtilityButtons brings
        // it back on a later tick if the utility is still in use.
        Hide({11, 12, 15, 19});
    } else {
        Show({12, 11, 19});
        if (!IsFrontendScreenUp() && pm) ShowUtilityButtons(*pm);
    }
}

void TurnLogic::WeaponFired()
{
    State& s = m_State;
    NetTag("m_pSnapshotTag");
    const WeaponMan* wm = WeaponMan::GetInstance();
    // True for kind 7 with at most one shot left. The snapshot and recording are then left alone,
    // so this shot does not start a replay of its own.
    const bool lastShotgunShot = wm && wm->m_pWeapon && wm->m_pWeapon->m_nKind == 7 && wm->m_pWeapon->m_nShotsLeft < 2;
    if (!lastShotgunShot && g_pReplayMan) {
        g_pReplayMan->CaptureSnapshot(1);
        g_pReplayMan->StartRecording();
        s.uFlags |= kTurnReplayRecording;
    }
    Enter(kTurnWeaponFired, 0);
    Hide({4});
    ClearCameraFollow();
    Hide({11, 12, 13, 14, 19});
}

// Starts the time to get away after firing. From here uTurnTime holds the retreat time for the
// weapon kind, not the turn time.
void TurnLogic::RetreatTime()
{
    State& s = m_State;
    NetTag("RetreatTime");
    // Has to come before uTurnTime is overwritten below, since the seconds used are worked out
    // from the turn time still left.
    if (g_pStatsMan) g_pStatsMan->TurnStats()[kSecondsUsedStat] = SecondsUsed(s.uTurnTime);
    Enter(kTurnRetreatTime, 0);
    const PellumMan* pm = PellumMan::GetInstance();
    s.uTurnTime = RetreatTimeOf(pm ? pm->GetCurrentWeaponKind() : -1);
    RoundDownRoundTime();
    s.uFlags &= ~kTurnFollowRetreat;
    if (Pellum* p = PellumMan::GetCurrentPellum()) {
        p->ClearFlags(PF_INPUT_USED);
        // A creature on the rope keeps it in hand, so that it can retreat with it.
        if (!pm || pm->GetCurrentUtilityKind() != kRope) p->PutAwayWeapon();
    }
}

void TurnLogic::RetreatTimeTick()
{
    State& s = m_State;
    CheckTurnEnd();
    if (s.uState != kTurnRetreatTime) return;
    UpdateTimers();
    Pellum* p = PellumMan::GetCurrentPellum();
    if (p && (p->GetFlags() & PF_INPUT_USED)) {
        p->ClearFlags(PF_INPUT_USED);
        // Remembered for the rest of the retreat: the camera stays where the weapon left it until
        // the first input and follows the creature from then on.
        s.uFlags |= kTurnFollowRetreat;
        // The bit is set directly because CameraFollow refuses a walking or jumping creature,
        // which is a likely state just after input.
        if (Camera* camera = Camera::GetInstance()) camera->m_uFollowFlags |= kCameraFollow;
    }
    if (s.uFlags & kTurnFollowRetreat) CameraFollow(p);
    // Being hit ends the retreat.
    if (s.uTurnTime == 0 || (p && p->GetPendingDamage() >= 1)) EndingTurn();
}

void TurnLogic::ApplyingWeapon()
{
    State& s = m_State;
    NetTag("ApplyingWeapon");
    // Step 5 is the first step of DeathSequence, which applies the pending damage.
    s.uDeathStep = 5;
    Enter(kTurnApplyingWeapon, 5);
    ReleaseMarkers();
    // Both counters at 0 mean that no health change was counted this turn, and an enemy comments
    // on the miss. PostTurn reads the same counters and then clears them.
    if (s.nSecondHealthCounter == 0 && s.nHealthCounter == 0)
        if (const TeamLogic* teams = TeamLogic::GetInstance())
            if (Pellum* enemy = teams->GetFirstEnemy(PellumMan::GetCurrentPellum())) enemy->PlaySpeech(30, 0, 0);  // "missed"
    Hide({11, 12, 13, 14, 19});
}

// Closes the playing part of the turn, from a hot seat in a decided match as well as from the
// retreat. It only tidies up and enters sub-state 3; the after-turn effects are left to
// EndingTurnTick.
void TurnLogic::EndingTurn()
{
    State& s = m_State;
    NetTag("EndingTurn");
    if (NetworkMan* net = NetworkMan::GetInstance()) net->EndTurn();
    ClearCameraFollow();
    s.uFlags &= ~kTurnTargetConfirmed;
    ReleaseMarkers();
    CloseWeaponPanel();
    if (WeaponMan* wm = WeaponMan::GetInstance()) wm->RekindleGroundFlames();
    Enter(kTurnEndingTurn, 3);
    Pellum* p = PellumMan::GetCurrentPellum();
    if (p && p->IsAIControlled())
        if (AIMan* ai = AIMan::GetInstance()) ai->EndTurn();
    if (p) p->OnTurnTimeOut();
    Hide({2, 11, 12, 13, 14, 19});
}

// Sub-states 3 and 4 wait for quiet, 5 runs the deaths and 7 takes the next after-turn step. A
// whole pass reads 3, 5, 7 (totems and poison), 5, 7 (water), 4, 5, 7 and then the replay, so each
// effect is followed by its own round of deaths.
void TurnLogic::EndingTurnTick()
{
    State& s = m_State;
    switch (s.uSubState) {
    case 3:
    case 4:
        if (!IsAnyActivity()) {
            s.uSubState = 5;
            s.uDeathStep = 5;
        }
        break;
    case 5: DeathSequence(); break;
    case 7:
        if (IsAnyActivity()) break;
        switch (s.uAfterTurnStep) {
        case 0:
            if (PellumMan* pm = PellumMan::GetInstance()) {
                pm->ApplyTotemEffects();
                pm->ApplyPoisonDamage();
            }
            // Back to the death sequence, because the poison may have left damage to apply; the
            // next visit to sub-state 7 takes step 1.
            s.uSubState = 5;
            s.uDeathStep = 5;
            s.uAfterTurnStep = 1;
            break;
        case 1: {
            const SchemeData* scheme = TurnScheme();
            const bool suddenDeathScheme = scheme && scheme->GetSchemeName() &&
                                           std::strcmp(scheme->GetSchemeName()->GetName().c_str(), "FEText.SuddenDeath") == 0;
            if (suddenDeathScheme || (s.uFlags & kTurnSuddenDeath))
                if (WaterMan* water = WaterMan::GetInstance()) water->RaiseWater();
            // Returns to waiting instead of going straight to the deaths, so that the movement
            // caused by the water can settle first.
            s.uSubState = 4;
            s.uAfterTurnStep = 2;
            break;
        }
        default:
            NetTag("Replay");
            Enter(kTurnReplay, 0);
            // Reset here so that the next turn's effects begin again with step 0.
            s.uAfterTurnStep = 0;
            break;
        }
        break;
    default: break;
    }
}

// Lets creatures die one at a time. With one victim the steps run 5, 3, 6, then 5 and 3 again, and
// the second search finds nobody and passes to sub-state 7.
void TurnLogic::DeathSequence()
{
    State& s = m_State;
    PellumMan* pm = PellumMan::GetInstance();
    switch (s.uDeathStep) {
    case 5:
        // Damage comes before the search, so that a creature whose health it uses up is found in
        // the same round.
        if (pm) pm->ApplyPendingDamage();
        s.nNextToDie = pm ? pm->FindNextToDie() : -1;
        s.uDeathStep = 3;
        break;
    case 3:
        // Waits for the damage to play out before the death begins or the sequence ends.
        if (IsAnyActivity()) break;
        if (s.nNextToDie >= 0)
            s.uDeathStep = 6;
        else
            s.uSubState = 7;
        break;
    case 6: {
        Pellum* p = pm && s.nNextToDie >= 0 ? pm->GetPellum(static_cast<uint32_t>(s.nNextToDie)) : nullptr;
        if (p && (p->GetFlags() & PF_ACTIVE)) {
            // Asked only once: while the creature is dying this step does nothing until it is no
            // longer active. The sequence then starts over, which also applies any damage its
            // death did to others.
            if (!(p->GetStateWord() & PELLUM_STATE_DYING)) p->StartDying();
        } else {
            s.uSubState = 5;
            s.uDeathStep = 5;
        }
        break;
    }
    default:
        // A restored block may name no step: the sequence starts over.
        s.uDeathStep = 5;
        break;
    }
}

void TurnLogic::PostTurn()
{
    State& s = m_State;
    NetTag("PostTurn");
    Enter(kTurnPostTurn, 0);
    if (g_pStatsMan) g_pStatsMan->EndTurn();
    Pellum* p = PellumMan::GetCurrentPellum();
    // Only a turn without counted health changes, in a match still open, gets a comment. One draw
    // decides between the creature's own "oops" and an enemy's "boring".
    if (!IsMatchDecided() && s.nSecondHealthCounter == 0 && s.nHealthCounter == 0) {
        if (LogicRandomBelow(2) != 0) {
            if (p) p->PlaySpeech(37, 0, 0);  // "oops"
        } else if (const TeamLogic* teams = TeamLogic::GetInstance()) {
            if (Pellum* enemy = teams->GetFirstEnemy(p)) enemy->PlaySpeech(1, 0, 0);  // "boring"
        }
    }
    // Cleared after the test above, so that the next turn counts from 0.
    s.nSecondHealthCounter = s.nHealthCounter = 0;
    const PellumMan* pm = PellumMan::GetInstance();
    if (HudMan* hud = HudMan::GetInstance(); hud && p && pm) hud->ShowCreatureElement(8, static_cast<uint32_t>(pm->GetPellumIndex(p)));
}
