// The input side of a turn: which consumer may act on each tick's pad, the weapon panel with
// its weapon choice and stealing, and the Dodeda Zaziru with its recharge on the wall clock.
#include <cmath>
#include <cstdio>

#include "frontend/framework/FrontendMan.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "game/hud/HudMan.h"
#include "game/hud/WeaponButton.h"
#include "game/match/StatsMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/input/ReplayMan.h"
#include "game/world/CameraMan.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GoldenDonkeyTimer.h"
#include "net/service/LocalNotifications.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

namespace {

// This bit is tested on the flags word that comes down with the tick. The label toggle below is
// bit 0 too, but of a pad's released buttons, so the two never meet in one test.
constexpr uint32_t kInputBlocked = 1u << 0;
constexpr uint32_t kMenuToggleLabels = 1u << 0;
constexpr int32_t kShotgun = 7;
constexpr int32_t kBridgeKit = 46;
constexpr int32_t kConcreteDonkey = 16;  // what the Dodeda Zaziru arms
constexpr uint32_t kIPadDeviceType = 6;

// Weapons whose choice on the panel is followed by placing their target point.
constexpr int32_t kPanelTargetedKinds[] = {1, 6, 16, 17, 20, 21, 26, 32, 35, 40, 45};

// The last use is kept as a double of wall-clock seconds: UseGoldenDonkey writes it and
// IsGoldenDonkeyCharged measures the recharge from it.
constexpr const char* kLastUseKey = "LastGoldenDonkeyUse";
constexpr const char* kSeenUsageKey = "SeenGoldenDonkeyUsage";
constexpr const char* kAIBeforeKey = "PreGoldenDonkeyNumAI";

// The panel's sounds come from bank 0.
void PlayPanelSample(int32_t sample) { AppLink::PlaySample(0, sample); }

// The watched side of a turn-based match makes no panel sounds.
bool IsOpponentsAsyncTurn()
{
    const AsyncMatchMan* async = AsyncMatchMan::GetActive();
    return async && !async->IsCurrentPellumLocal();
}

bool IsReplayPlaying() { return g_pReplayMan && g_pReplayMan->IsPlaying(); }

// A period from the server that is not a positive number of seconds would divide by zero or
// give a fraction outside 0..1: the default period stands in for it.
double RechargePeriod()
{
    // NaN already fails the comparison with 0; isfinite is there for infinity, which would hold
    // the fraction at 0 for ever.
    const double period = GoldenDonkeyTimer::GetInstance()->GetRechargeSeconds();
    return period > 0.0 && std::isfinite(period) ? period : GoldenDonkeyTimer::kDefaultRechargeSeconds;
}

// While this is null, Now falls back on the system time. A replacement has to count in the same
// seconds since 1970, because its value is compared with the last use kept in the save store.
TurnLogic::WallClock s_pfnWallClock = nullptr;

double Now() { return s_pfnWallClock ? s_pfnWallClock() : GetSecondsSince1970(); }

}  // namespace

// Reads the pads, lets the turn's own controls act on them, then passes the tick on to the
// weapons, creatures, camera and statistics. Those four are called on every tick, blocked or not;
// what differs is the flags word they get, in which kInputBlocked tells them not to act.
void TurnLogic::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    State& s = m_State;
    ReadMergedMenuPads(&m_Pads[1], &m_Pads[2], kPadReadNormal);
    HudMan* hud = HudMan::GetInstance();
    if (hud && (m_Pads[1].uReleased & kMenuToggleLabels)) hud->ToggleCreatureLabels();
    // The previous tick's pad: this tick's is read below.
    if (!AsyncMatchMan::IsActive() && (m_Pads[0].uReleased & kPadTap))
        if (CrateMan* crates = CrateMan::GetInstance()) crates->CloseParachute();
    // A negative player id means that nobody is in turn. No pad is read then, and the held state
    // is cleared so that a button from the last reading does not stay down.
    if (s.nCurrentPlayerId >= 0)
        ReadGamePad(&m_Pads[0], kPadReadNormal, static_cast<uint32_t>(s.nCurrentPlayerId));
    else
        PadState::ClearHeld(&m_Pads[0]);
    const PadState& pad = m_Pads[0];

    const bool blocked = (flags & kInputBlocked) != 0;
    const Pellum* p = PellumMan::GetCurrentPellum();
    // The route is taken from the state before the panel code below runs. Opening the panel from
    // the hot seat calls InTurn within this tick, and the route does not follow that change.
    InputRoute route = RouteInput(s.uState, p && p->IsAIControlled(), flags);

    if (!blocked && (s.uState == kTurnHotSeat || s.uState == kTurnInTurn)) {
        // Remembered before the panel can end the hot seat, so the Dodeda Zaziru test below still
        // sees the state in which the tick began.
        const bool hotSeat = s.uState == kTurnHotSeat;
        if ((pad.uReleased & kPadWeaponPanel) && !(hotSeat && AsyncMatchMan::IsActive())) {
            if (hud) hud->m_aHints[kHudHintWeaponPanel] = 0;
            if (IsWeaponPanelOpen())
                CloseWeaponPanel();
            else if (CanChangeWeapon())
                OpenWeaponPanel(kPanelOwnTeam);
        }
        // The charge is looked up in the save store after the cheap button and mode tests. An
        // armed weapon is not armed a second time, and CanChangeWeapon holds it back as it does
        // the panel.
        if ((pad.uReleased & kPadGoldenDonkey) && !hotSeat && IsGoldenDonkeyMode() && IsGoldenDonkeyCharged(nullptr) &&
            !(s.uFlags & kTurnGoldenDonkeyArmed) && CanChangeWeapon())
            ArmGoldenDonkey();
        if (pad.uPressed & kPadFuse) {
            if (hud) hud->m_aHints[kHudHintWeaponSetting] = 0;
            if (WeaponMan* wm = WeaponMan::GetInstance()) wm->CycleWeaponSetting();
        }
    }
    if (!blocked && s.uState == kTurnTargeting) HandleTargetingInput();
    // Asked again after the button handling, so a panel opened in this tick already gets the pad.
    // The creatures stay blocked for the whole tick even if the choice closes the panel, or the
    // tap that picks a weapon would also reach the creature.
    if (!blocked && IsWeaponPanelOpen()) {
        HandleWeaponPanelInput();
        route.uCreatures = flags | kInputBlocked;
    }

    // The creature in turn and the rounds it steers read the pad of the player whose turn it is
    // (the player value that comes down the tree names no match player of its own).
    const uint32_t player = s.nCurrentPlayerId >= 0 ? static_cast<uint32_t>(s.nCurrentPlayerId) : extra;
    // Once the Dodeda Zaziru is used, the weapons get the tick's own flags instead of the route,
    // so neither the turn state nor an open panel shuts them off.
    if (WeaponMan* wm = WeaponMan::GetInstance())
        wm->HandleInput(gameTime, (s.uFlags & kTurnGoldenDonkeyUsed) ? flags : route.uCreatures, player);
    if (PellumMan* pm = PellumMan::GetInstance()) pm->HandleInput(gameTime, route.uCreatures, player);
    // The camera takes the unrouted flags and so can be moved in states where the creatures are
    // closed; an open weapon panel does not stop it either.
    if (g_pCameraMan) g_pCameraMan->HandleInput(gameTime, flags, extra);
    if (g_pStatsMan) g_pStatsMan->HandleInput(gameTime, route.uStats, extra);
}

// Gives one flags word for the creatures and weapons and one for the statistics. Bits other than
// kInputBlocked pass through: flags of 6 in kTurnInTurn give 6 for the creatures and 7 for the
// statistics, and in kTurnResults the other way round.
TurnLogic::InputRoute TurnLogic::RouteInput(uint32_t state, bool computerPellum, uint32_t flags)
{
    // A block from the caller outranks the state, so no case below can open what was closed above.
    if (flags & kInputBlocked) return {flags, flags};
    const uint32_t open = flags & ~kInputBlocked, closed = flags | kInputBlocked;
    switch (state) {
    case kTurnInTurn:
    case kTurnWeaponFired:
    case kTurnRetreatTime: return {open, closed};
    case kTurnMatchOver:
    case kTurnResults: return {closed, open};
    // Only the computer's virtual pad may drive its creature before the turn starts.
    case kTurnHotSeat: return {computerPellum ? open : closed, closed};
    default: return {closed, closed};
    }
}

// Asked before the panel is opened and before the Dodeda Zaziru is armed. Without a creature in
// turn the last test passes, so just the Shotgun and the bridge kit can then refuse.
bool TurnLogic::CanChangeWeapon() const
{
    const WeaponMan* wm = WeaponMan::GetInstance();
    const Weapon* held = wm ? wm->m_pWeapon.get() : nullptr;
    // Between the Shotgun's two shots.
    if (held && held->m_nKind == kShotgun && held->m_nShotsLeft != 2) return false;
    const PellumMan* pm = PellumMan::GetInstance();
    const Pellum* p = PellumMan::GetCurrentPellum();
    // More than four girders must be left: five still allow a change, four do not. With the kit
    // selected and no creature in turn the change is refused.
    if (pm && pm->GetCurrentWeaponKind() == kBridgeKit && !(p && p->GetGirdersLeft() > 4)) return false;
    return !(p && (p->IsMidMove() || p->IsMidUtilityAction()));
}

// The team is kPanelOwnTeam for an ordinary choice or the index of the team to steal from;
// HandleWeaponPanelInput reads it back from s_uPanelTeam. A call while the panel is open changes
// nothing, not even that team.
void TurnLogic::OpenWeaponPanel(uint32_t team)
{
    State& s = m_State;
    if (IsWeaponPanelOpen()) return;
    // Opening the panel in the hot seat starts the turn. The turn time is set after InTurn, in
    // milliseconds from the scheme's seconds, and is 0 without a scheme.
    if (s.uState == kTurnHotSeat) {
        InTurn();
        const SchemeData* scheme = TurnScheme();
        s.uTurnTime = SecondsToMs(scheme ? scheme->GetTurnTime() : 0.0f);
        RoundDownRoundTime();
    }
    Pellum* p = PellumMan::GetCurrentPellum();
    // The layout follows the device of the player in turn, not the device that shows it, so a
    // watched turn has the panel of the other side.
    bool iPad;
    if (const AsyncMatchMan* async = AsyncMatchMan::GetActive()) {
        iPad = (async->IsCurrentPellumLocal() ? GetDeviceType() : async->GetOpponentDeviceKind()) == kIPadDeviceType;
    } else if (NetworkMan::IsMatchOpen()) {
        const TeamLogic* teams = TeamLogic::GetInstance();
        const PellumMan* pm = PellumMan::GetInstance();
        const int32_t index = pm && p ? pm->GetPellumIndex(p) : -1;
        // The way goes from creature to team to network player. A missing link leaves the type at
        // 0, which is not the tablet type, and the phone layout is shown.
        const int32_t t = teams && index >= 0 ? teams->FindTeamOfPellum(static_cast<uint32_t>(index)) : -1;
        const tNetPlayer* player = t >= 0 ? NetworkMan::GetInstance()->GetPlayerById(teams->m_State.teams[t].uPlayerId) : nullptr;
        const uint32_t type = player ? player->GetDeviceType() : 0;
        WriteDebugOutputF("opening weapon panel on device type %d kiPad %d\n", static_cast<int>(type),
                          static_cast<int>(kIPadDeviceType));
        iPad = type == kIPadDeviceType;
    } else {
        iPad = GetDeviceType() == kIPadDeviceType;
    }
    if (iPad) WriteDebugOutput("iPad HD weapon panel!!!!!");

    s.uFlags |= kTurnWeaponPanelOpen;
    s_uPanelTeam = team;
    if (HudMan* hud = HudMan::GetInstance()) hud->ShowWeaponPanel(iPad ? kWeaponLayoutTablet : kWeaponLayoutPhone);
    // A target confirmed earlier and its markers do not outlive the opening of the panel.
    s.uFlags &= ~kTurnTargetConfirmed;
    ReleaseMarkers();
    if (!IsOpponentsAsyncTurn()) PlayPanelSample(kSampleShotgunReload);
}

void TurnLogic::CloseWeaponPanel()
{
    State& s = m_State;
    if (!IsWeaponPanelOpen()) return;
    s.uFlags &= ~kTurnWeaponPanelOpen;
    if (HudMan* hud = HudMan::GetInstance()) hud->DismissWeaponPanel();
    const PellumMan* pm = PellumMan::GetInstance();
    const int32_t kind = pm ? pm->GetCurrentWeaponKind() : -1;
    // The kind is read at closing time, so a new weapon must be selected before this call. Closing
    // without a choice tests the weapon already selected, and -1 matches no entry.
    for (int32_t k : kPanelTargetedKinds)
        if (k == kind) s.uFlags |= kTurnTargetingPending;
    if (!IsOpponentsAsyncTurn()) PlayPanelSample(kSampleShotgunReload);
}

void TurnLogic::HandleWeaponPanelInput()
{
    State& s = m_State;
    HudMan* hud = HudMan::GetInstance();
    if (!hud) return;
    const int32_t kind = hud->WeaponPanelTouch(&m_Pads[0], -1);
    // The panel knows only the weapons of the tables; anything else would index past them.
    if (kind < 0 || kind >= static_cast<int32_t>(TeamLogic::kNumWeapons)) return;
    // Sounds are heard on the device whose player is choosing; a match on one device keeps them
    // on.
    bool sounds = true;
    if (NetworkMan::IsMatchOpen()) {
        const tNetPlayer* player = NetworkMan::GetInstance()->GetTurnPlayer();
        sounds = !player || player->GetFlag(kNetPlayerLocal);
    } else if (const AsyncMatchMan* async = AsyncMatchMan::GetActive()) {
        sounds = async->IsCurrentPellumLocal();
    }
    WeaponMan* wm = WeaponMan::GetInstance();
    if (s_uPanelTeam != kPanelOwnTeam) {
        // Stealing: the victim's team gives the weapon up to the thief's. A panel team that is
        // no team of the match has nothing to give.
        TeamLogic* teams = TeamLogic::GetInstance();
        const Pellum* p = PellumMan::GetCurrentPellum();
        if (teams && p && s_uPanelTeam < teams->GetNumTeams()) {
            if (wm && wm->m_pWeapon) wm->m_pWeapon->Steal();
            const uint32_t w = static_cast<uint32_t>(kind);
            teams->UseAmmo(s_uPanelTeam, w);
            teams->AddAmmo(p->GetTeam(), w, 1);
            if (sounds) PlayPanelSample(kSampleSteal);
        }
        // The theft closes the panel here and not through CloseWeaponPanel, which would start
        // targeting for the weapon the thief has selected at the moment.
        s.uFlags &= ~kTurnWeaponPanelOpen;
        hud->DismissWeaponPanel();
        return;
    }
    PellumMan* pm = PellumMan::GetInstance();
    // The comma runs SetSelectedWeapon first and lets the result of SelectWeapon decide. On a
    // refusal the panel stays open for another choice.
    if (pm && (pm->SetSelectedWeapon(kind), pm->SelectWeapon())) {
        if (sounds) PlayPanelSample(kSampleCursorSelect);
        CloseWeaponPanel();
        if (wm) wm->ClearTarget();
        // Any weapon taken from the panel disarms the Dodeda Zaziru, which can then be armed again
        // in the same turn.
        s.uFlags &= ~kTurnGoldenDonkeyArmed;
    } else if (sounds) {
        PlayPanelSample(kSampleTwang3);
    }
}

void TurnLogic::SetWallClock(WallClock pfnClock) { s_pfnWallClock = pfnClock; }

bool TurnLogic::IsGoldenDonkeyCharged(float* pFraction) const
{
    if (pFraction) *pFraction = 0.0f;
    SaveStore* store = SaveStore::GetInstance();
    if (!store) return false;
    const double period = RechargePeriod();
    store->SetDouble(kLastUseKey, 0.0, true);
    const double since = Now() - store->GetDouble(kLastUseKey);
    // A clock set back behind the last use has recharged nothing (nor has one that gives no
    // number).
    if (!(since > 0.0)) return false;
    // With a period of 3600 and a last use at 10000, a clock of 11800 gives 1800 / 3600 = 0.5 and
    // false; from 13600 on it is 1.0 and true.
    if (pFraction) *pFraction = since < period ? static_cast<float>(since / period) : 1.0f;
    return since >= period;
}

// The armed flag goes up before the selection and is taken back if that fails, so a refusal leaves
// the turn unarmed.
void TurnLogic::ArmGoldenDonkey()
{
    State& s = m_State;
    s.uFlags |= kTurnGoldenDonkeyArmed;
    PellumMan* pm = PellumMan::GetInstance();
    if (!pm || (pm->SetSelectedWeapon(kConcreteDonkey), !pm->SelectWeapon())) {
        PlayPanelSample(kSampleTwang3);
        s.uFlags &= ~kTurnGoldenDonkeyArmed;
        return;
    }
    PlayPanelSample(kSampleCursorSelect);
    if (WeaponMan* wm = WeaponMan::GetInstance()) wm->ClearTarget();
    // CloseWeaponPanel sets this flag for weapons picked on the panel; this way does not pass
    // through it and must set the flag itself.
    s.uFlags |= kTurnTargetingPending;
    SaveStore* store = SaveStore::GetInstance();
    if (!store) return;
    store->SetBool(kSeenUsageKey, false, true);
    if (store->GetBool(kSeenUsageKey)) return;
    if (FrontendMan* fe = FrontendMan::GetInstance()) fe->OpenGoldenDonkeyUseScreen();
    store->SetBool(kSeenUsageKey, true);
}

// The used flag is set before the store is looked for, so TurnHandingOver ends the match even when
// nothing can be saved.
void TurnLogic::UseGoldenDonkey()
{
    m_State.uFlags |= kTurnGoldenDonkeyUsed;
    SaveStore* store = SaveStore::GetInstance();
    if (!store) return;
    const bool replay = IsReplayPlaying();
    // A replay shows a use that has already been counted: it must not restart the recharge,
    // schedule a notification or log the event. The number of living computer creatures is stored
    // in both cases.
    if (!replay) {
        store->SetDouble(kLastUseKey, Now());
        LocalNotifications::GetInstance()->Schedule(1, "FEText.GoldenDonkeyRecharge", "FEText.LaunchGame",
                                                    RechargePeriod());
    }
    const TeamLogic* teams = TeamLogic::GetInstance();
    const uint32_t living = teams ? teams->GetNumLivingAIPellums() : 0;
    store->SetInt(kAIBeforeKey, static_cast<int32_t>(living));
    WriteDebugOutputF("Number of alive AI pellums when dodeda zaziru fired = %d\n", static_cast<int>(living));
    if (replay) return;
    const GameData* data = TurnGameData();
    const bool warZone = TurnLogicType() == kLogicTypeWarZone;
    const uint32_t mission = data ? (warZone ? data->GetCurrentWarZone() : data->GetCurrentChallenge()) : 0;
    char value[32];
    std::snprintf(value, sizeof value, "Mission %u", mission + 1);
    Analytics::LogEventWithParameter("Dodeda Zaziru Skip", warZone ? "Warzone" : "Challenge", value, false);
}

// Reads the armed flag, so it is true from the choice of the weapon on, before it is fired, and
// false again after another choice on the panel. HasSkippedWithGoldenDonkey below is the one that
// waits for the use.
bool TurnLogic::HasUsedGoldenDonkey() const
{
    return IsGoldenDonkeyMode() && (m_State.uFlags & kTurnGoldenDonkeyArmed);
}

bool TurnLogic::HasSkippedWithGoldenDonkey() const
{
    return IsGoldenDonkeyMode() && (m_State.uFlags & kTurnGoldenDonkeyUsed);
}
