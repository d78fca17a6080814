// The turn logic's life cycle, its state block and the tick that dispatches on the state.
#include "game/data/logic/TurnLogic.h"

#include <cstring>

#include "frontend/framework/FrontendMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/hud/HudMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/background/BaseBackground.h"
#include "net/async/AsyncMatchMan.h"
#include "game/match/NetiPhoneTrophies.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"

// Drives a match as a state machine advanced once per tick. Init creates the child team logic,
// empties the stamp queue and sets the clocks; Update then dispatches on the state word, and each
// handler moves on by entering another state. Everything the states share lives in one flat block
// that is saved, checked and loaded whole, so its layout and even its unused bytes matter. Girders
// and boomerang shapes cut into the landscape are queued in that block and stamped again after a
// restore. CheckTurnEnd is the common exit from the states of a running turn.
QIM_DEFINE_GUID(CLSID_TurnLogic, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x51, 0x02);

QIM_BEGIN_INTERFACE_MAP(TurnLogic)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TurnLogic, BaseEntity, &CLSID_TurnLogic)

namespace {

// Fills whatever the constructor leaves unset, padding included. It has to be the same constant
// everywhere, because the whole block is saved and compared between devices.
constexpr uint8_t kFill = 0xFA;
// Far beyond any round (the longest scheme has 60 minutes), small enough for whole numbers.
constexpr float kMaxRoundTime = 1.0e9f;

// Has no bound of its own, so n must equal the declared length of the reserved array passed in.
void Guard(uint32_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) p[i] = kStateGuardWord;
}

// NaN fails f == f, and an infinity fails because infinity minus infinity is NaN.
bool IsFinite(float f) { return f == f && f - f == 0.0f; }

}  // namespace

// Sets only what must be readable before Init; the turn time, for instance, still holds the fill
// until Init clears it. The lengths given to Guard must follow the State declaration.
TurnLogic::TurnLogic()
{
    // Saved whole: what nothing sets keeps the allocator's fill, every reserved word the guard.
    State& s = m_State;
    std::memset(&s, kFill, sizeof s);
    s.uReserved0 = s.uReserved23 = s.uReserved24 = s.uReservedEnd = kStateGuardWord;
    for (auto* r : {s.aReserved1, s.aReserved2, s.aReserved3, s.aReserved6, s.aReserved7, s.aReserved8, s.aReserved9,
                    s.aReserved10, s.aReserved11, s.aReserved12, s.aReserved13, s.aReserved14, s.aReserved15,
                    s.aReserved16, s.aReserved17, s.aReserved18, s.aReserved19, s.aReserved21, s.aReserved22,
                    s.aReserved25})
        Guard(r, 2);
    Guard(s.aReserved4, 5);
    Guard(s.aReserved5, 5);
    Guard(s.aReserved20, 3);
    for (auto* column : {&s.stampX, &s.stampY}) {
        for (FloatEntry& e : column->entries) Guard(e.aReserved, 2);
        Guard(column->aReserved, 2);
    }
    for (auto* column : {&s.stampShape, &s.stampKind}) {
        for (ByteEntry& e : column->entries) Guard(e.aReserved, 2);
        Guard(column->aReserved, 2);
    }
    s.uState = kTurnNone;
    s.uSubState = 0;
    s.uTickArgument = 0;
    s.fRoundTime = 300000.0f;
    // Calm until the first turn draws its wind: bodies read it from the first tick on.
    s.fWind = 0.0f;
    s.nSecondHealthCounter = s.nHealthCounter = 0;
    s.uTurnCount = 0;
    // For creature indices -1 means none, the one negative value that CheckState accepts.
    s.nNextToDie = -1;
    s.nCurrentCreature = s.nCurrentPlayerId = -1;
    s.uStampCount = 0;
    s.vTarget[0] = s.vTarget[1] = s.vTarget[2] = 0.0f;
    s.uAfterTurnStep = 0;
    s.fReticleScale = 1.0f;
    s.fElapsedTime = -1.0f;
    // The whole word, not only the two golden-donkey bits: fill bits would read as sudden death
    // begun, targeting pending and a retreat being followed.
    s.uFlags = 0;
    for (PadState& pad : m_Pads) {
        pad.uPrevHeld = 0;
        PadState::Clear(&pad);
    }
    s_pInstance = this;
}

TurnLogic::~TurnLogic()
{
    // A newer instance may already have registered itself; destroying the older one must not
    // unregister it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Runs after construction and before the first tick: until it has set the match-start state,
// Update finds kTurnNone and dispatches nothing.
void TurnLogic::Init()
{
    State& s = m_State;
    s.uState = kTurnMatchStart;
    s.uSubState = 0;
    for (uint32_t i = 0; i < kMaxStamps; ++i) {
        s.stampX.entries[i].value = s.stampY.entries[i].value = 0.0f;
        s.stampShape.entries[i].value = 0;
        s.stampKind.entries[i].value = kStampEmpty;
    }
    s.uStampCount = 0;

    // The local reference keeps the team logic alive through its set-up. It joins the task tree as
    // a child before SetupTeams runs, and the tree holds it once the local reference is released.
    if (TaskObject* teams = CreateTaskObject(CLSID_TeamLogic)) {
        teams->AddRef();
        teams->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, teams);
        static_cast<TeamLogic*>(teams)->SetupTeams();
        teams->Release();
    }

    if (Camera* camera = Camera::GetInstance()) camera->SetMode(1);
    s.uTurnTime = 0;
    m_uReplayStep = 0;

    const SchemeData* scheme = TurnScheme();
    // The scheme gives minutes and the clock counts milliseconds, so 5 minutes become 300000.
    s.fRoundTime = scheme ? scheme->GetRoundTime() * 60000.0f : 0.0f;
    // NaN needs the explicit test, since it compares false with both limits and would slip through
    // the two range checks.
    if (!IsFinite(s.fRoundTime) || s.fRoundTime < 0.0f) s.fRoundTime = 0.0f;
    if (s.fRoundTime > kMaxRoundTime) s.fRoundTime = kMaxRoundTime;
    s.fElapsedTime = 0.0f;
    // Survival counts its round time up from zero, as UpdateTimers shows; the other types count
    // down.
    if (TurnLogicType() == kLogicTypeSurvival) s.fRoundTime = 0.0f;
    s.nCurrentPlayerId = -1;
    for (uint8_t& shown : m_aWaveMessagesShown) shown = 0;
}

uint32_t TurnLogic::SaveState(uint8_t* pBuffer)
{
    // This class's block comes first and the base class's follows. LoadState, CheckState and
    // ReportStateDiff rely on the same order and offset, and GetStateSize on the same sum.
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t TurnLogic::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

// Blocks come from peers and files. What is checked is what the logic would follow or compute
// with: the state, the stamp queue, the creature indices and the times.
bool TurnLogic::CheckState(const uint8_t* pBuffer)
{
    // Works on a copy, so a rejected block leaves the running match untouched.
    const State s = ReadStateBlock<State>(pBuffer);
    // The count is a byte and could hold up to 255; bounding it here keeps the loop below inside
    // the 50 entries.
    if (s.uState > kTurnAsyncObserve || s.uStampCount > kMaxStamps) return false;
    for (uint32_t i = 0; i < s.uStampCount; ++i) {
        const uint8_t kind = s.stampKind.entries[i].value;
        if (kind > kStampEmpty) return false;
        // A shape past its set would be read past the set's records when the queue is stamped.
        const uint32_t shapes = !g_pGameDataMan ? 256u
                                : kind == kStampGirder ? g_pGameDataMan->GetGirderShapes().GetCount()
                                                       : g_pGameDataMan->GetBoomerangShapes().GetCount();
        // Without the data manager the limit is 256, which every byte value passes. An empty entry
        // has no shape to check, but its point must still be valid.
        if (kind != kStampEmpty && s.stampShape.entries[i].value >= shapes) return false;
        if (!GameDataMan::IsStampPoint(s.stampX.entries[i].value, s.stampY.entries[i].value)) return false;
    }
    // Four teams of four creatures give 16, so the accepted indices are -1 to 15.
    constexpr int32_t kMaxCreatures = static_cast<int32_t>(TeamLogic::kMaxTeams * TeamLogic::kMaxPellums);
    for (int32_t index : {s.nCurrentCreature, s.nNextToDie})
        if (index < -1 || index >= kMaxCreatures) return false;
    // Must come before the range test, because a NaN round time is neither below zero nor above
    // the maximum.
    if (!IsFinite(s.fWind) || !IsFinite(s.fRoundTime) || !IsFinite(s.fElapsedTime)) return false;
    if (s.fRoundTime < 0.0f || s.fRoundTime > kMaxRoundTime) return false;
    for (float f : s.vTarget)
        if (!IsFinite(f)) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void TurnLogic::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    // Steps over this class's own block in both buffers and lets the base class compare what
    // follows.
    BaseEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

void TurnLogic::PostRestore()
{
    if (m_Reticle.bLoaded) SetTeamColour(m_Reticle, PellumMan::GetCurrentPellum());
    // The restored landscape lacks what was stamped into it during the match.
    if (!g_pGameDataMan) return;
    const State& s = m_State;
    // Stamps are repeated in the order they were queued. They go straight to the data manager and
    // not through QueueStamp, so this loop does not make the queue grow.
    for (uint32_t i = 0; i < s.uStampCount && i < kMaxStamps; ++i) {
        const float x = s.stampX.entries[i].value, y = s.stampY.entries[i].value;
        const uint8_t shape = s.stampShape.entries[i].value;
        switch (s.stampKind.entries[i].value) {
        case kStampGirder: g_pGameDataMan->StampGirder(shape, true, x, y); break;
        case kStampBoomerang: g_pGameDataMan->StampBoomerangShape(shape, true, x, y); break;
        default: break;
        }
    }
}

void TurnLogic::QueueStamp(uint8_t kind, uint8_t shape, float x, float y)
{
    State& s = m_State;
    // A full queue drops the new stamp silently, so the 51st of a match would not be put back by
    // PostRestore.
    if (s.uStampCount >= kMaxStamps) return;
    const uint32_t i = s.uStampCount++;
    s.stampX.entries[i].value = x;
    s.stampY.entries[i].value = y;
    s.stampShape.entries[i].value = shape;
    s.stampKind.entries[i].value = kind;
}

void TurnLogic::AddTurnHealthChange(int32_t amount, bool second)
{
    if (second)
        m_State.nSecondHealthCounter += amount;
    else
        m_State.nHealthCounter += amount;
}

// Only marks the tag; Update captures the snapshot and prints it once complete. A second call
// before that replaces the text and restarts the tick count. The pointer is kept, not the
// characters, so the string must outlive the print.
void TurnLogic::NetTag(const char* pName)
{
    if (!NetworkMan::IsMatchOpen()) return;
    m_bNetTag = 1;
    m_nTagTicks = 0;
    m_pTagText = pName;
    DumpLogicRandomState(pName);
}

// Sets both words together so that a new state never starts with the sub-state of the last one.
void TurnLogic::Enter(uint32_t state, uint32_t subState)
{
    m_State.uState = state;
    m_State.uSubState = subState;
}

// Advances the match by one tick and returns 20 on every path. The order is: async abort, finished
// debug snapshot, network failure, replay, state dispatch, reticle, new snapshot. The first and
// third of these can end the tick early.
uint32_t TurnLogic::Update(uint32_t tick)
{
    State& s = m_State;
    if (AsyncMatchMan::IsActive() && TickAsyncAbort()) return 20;
    if (m_bNetTag) {
        ++m_nTagTicks;
        // A capture requested at the end of one tick is reported here on a later one. The elapsed
        // time is bounded before the cast, since converting a float outside the range of int is
        // undefined; anything not between 0 and 2.0e9 prints as 0.
        if (m_NetSnapshot.IsComplete()) {
            WriteDebugOutputF("\nTurnLogic(%s) Snapshot Ticks %d SnapCRC %x LandCrc %x SnapshotTime %d TavikTimer %d\n",
                              m_pTagText, static_cast<int>(m_nTagTicks), m_NetSnapshot.m_uTaskStateCrc,
                              m_NetSnapshot.m_uLandscapeCrc, static_cast<int>(m_NetSnapshot.GetTime()),
                              static_cast<int>(s.fElapsedTime > 0.0f && s.fElapsedTime < 2.0e9f ? s.fElapsedTime : 0.0f));
            m_NetSnapshot.m_uFlags = 0;
            m_bNetTag = 0;
        }
    }
    s.uTickArgument = tick;
    NetworkMan* net = NetworkMan::GetInstance();
    // After a network failure the states no longer advance; each further tick only asks for the
    // auto-save again while the flag stays set.
    if (net && net->TestFlag(kNetworkLastFailed)) {
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->RequestAutoSave();
        return 20;
    }
    if (m_uReplayStep != 0) UpdateReplay();
    // The state is read once, so a handler that enters a new state has that state's case run on
    // the next tick.
    switch (s.uState) {
    case kTurnMatchStart: MatchStartTick(); break;
    case kTurnPlaceObjects:
        // The hand-over record is static and outlives this object, so flags left by an earlier
        // match are cleared before the first hand-over.
        s_HandOver.bTurnPending = s_HandOver.bMatchOver = false;
        TurnHandingOver();
        break;
    case kTurnPreTurn:
        // The exact comparison works because UpdateTimers stores 0.0f itself once 20 ms or less
        // remain. Survival is left out because its clock starts at zero.
        if (s.fRoundTime == 0.0f && TurnLogicType() != kLogicTypeSurvival) StartSuddenDeath();
        // Sub-states 1 and 2 both lead to 3, 2 after counting the kills. Sub-state 3 then waits,
        // from the next tick on, until nothing in the world is active before the hot seat begins.
        if (s.uSubState == 3) {
            if (!IsAnyActivity()) HotSeat();
        } else if (s.uSubState == 2) {
            CountSurvivalKills();
            s.uSubState = 3;
        } else if (s.uSubState == 1) {
            s.uSubState = 3;
        }
        break;
    case kTurnHotSeat: HotSeatTick(); break;
    case kTurnInTurn: InTurnTick(); break;
    case kTurnTargeting: TargetingTick(); break;
    case kTurnWeaponFired: {
        CheckTurnEnd();
        // CheckTurnEnd may already have left this state; going on would let the weapon's fire
        // state override that change.
        if (s.uState != kTurnWeaponFired) break;
        const uint32_t fire = WeaponMan::GetInstance() ? WeaponMan::GetInstance()->GetFireState() : 0;
        if (fire & kWeaponFireRetreat)
            RetreatTime();
        else if (fire & kWeaponFireApplying)
            ApplyingWeapon();
        break;
    }
    case kTurnRetreatTime: RetreatTimeTick(); break;
    case kTurnApplyingWeapon: {
        if (s.uSubState == 7) {
            const uint32_t fire = WeaponMan::GetInstance() ? WeaponMan::GetInstance()->GetFireState() : 0;
            if (fire & kWeaponFireRetreat)
                RetreatTime();
            else
                InTurn();
        } else if (s.uSubState == 5) {
            DeathSequence();
        }
        // The calls above may have changed the state, so the turn's end is tested only if it is
        // still one of the running ones, from in-turn to applying weapon.
        if (s.uState >= kTurnInTurn && s.uState <= kTurnApplyingWeapon) CheckTurnEnd();
        break;
    }
    case kTurnEndingTurn: EndingTurnTick(); break;
    case kTurnReplay: DecideReplay(); break;
    case kTurnPostTurn:
        if (const AsyncMatchMan* async = AsyncMatchMan::GetActive()) {
            // In a turn-based match, whether there is a turn to send depends on the creature that
            // just played, so this is noted before the hand-over begins.
            s_HandOver.bTurnPending = async->IsCurrentPellumLocal();
            s_HandOver.bMatchOver = false;
            if (HudMan* hud = HudMan::GetInstance()) hud->HideTakingTurnBox();
        }
        TurnHandingOver();
        break;
    case kTurnHandingOver: TickHandingOver(); break;
    case kTurnMatchOver:
        // Leaving the state at once makes the statistics screen open a single time; the results
        // state then waits for it to be dismissed.
        Enter(kTurnResults, 0);
        if (g_pStatsMan) g_pStatsMan->ShowEndOfMatchStats();
        break;
    case kTurnResults:
        if (g_pStatsMan && (g_pStatsMan->m_uFlags & StatsMan::kFlagDismissed) && g_pFlowLink)
            g_pFlowLink->RequestTransition(1);
        break;
    default: break;
    }
    // Placed after the dispatch, so the marker shows the target as this tick's state left it. With
    // no current creature it stays visible.
    if (m_Reticle.bLoaded) {
        float screen[3];
        AppLink::WorldToScreen(s.vTarget, screen);
        m_Reticle.Place(screen);
        const Pellum* p = PellumMan::GetCurrentPellum();
        m_Reticle.Show(!(p && p->m_bHideReticle));
    }
    // Taken last, so the checksums cover the state after this tick's work, and not while an
    // earlier capture is pending.
    if (m_bNetTag && !m_NetSnapshot.IsPending()) {
        WriteDebugOutput("TurnLogic registering snapshot callback");
        m_NetSnapshot.Capture(kSnapshotChecksums | kSnapshotGroup2, 0);
    }
    return 20;
}

void TurnLogic::MatchStartTick()
{
    // Moving on first makes this set-up run for one tick only, even when a manager is absent.
    Enter(kTurnPlaceObjects, 0);
    PellumMan* pm = PellumMan::GetInstance();
    if (HudMan* hud = HudMan::GetInstance(); hud && pm)
        for (uint32_t n = 0; n < pm->GetNumPellums(); ++n) hud->ShowCreatureElement(8, n);
    WeaponMan* wm = WeaponMan::GetInstance();
    const GameData* data = TurnGameData();
    if (wm && data) {
        uint32_t mines = data->GetNumLandscapeMines();
        // All bits set means the landscape names no number of its own, and the debug setting is
        // used.
        if (mines == 0xFFFFFFFFu) mines = g_pGameDataMan->GetDebug().uMines;
        wm->PlaceMines(mines);
        // The landscape's number only decides whether guns or magnets are placed; the argument is
        // 3 whether it says 1 or 10.
        if (data->GetNumLandscapeGuns() != 0) wm->PlaceSentryGuns(3);
        if (data->GetNumLandscapeMagnets() != 0) wm->PlaceMagnets(3);
    }
    NetiPhoneTrophies::OnMatchStart(0);
}

void TurnLogic::StartSuddenDeath()
{
    State& s = m_State;
    // The pre-turn state calls this on every tick with the round time at zero, so the flag makes
    // it act once. As the flag is part of the saved block, a restored match does not apply the
    // health change again.
    if (s.uFlags & kTurnSuddenDeath) return;
    if (HudMan* hud = HudMan::GetInstance()) hud->ShowCommentary(4, 1);
    PlayMiscSample(kSampleSuddenDeath);
    if (PellumMan* pm = PellumMan::GetInstance()) pm->ApplySuddenDeathHealth();
    s.uFlags |= kTurnSuddenDeath;
    if (BackgroundMan* backgrounds = BackgroundMan::GetInstance()) {
        if (BaseBackground* background = backgrounds->GetBackground()) background->StartSuddenDeath(s.uTickArgument);
        backgrounds->PlaySuddenDeathMusic();
    }
}

void TurnLogic::UpdateTimers()
{
    State& s = m_State;
    const LogicType type = TurnLogicType();
    // The time is unsigned, so the last step is clamped: 15 becomes 0 and does not wrap to a huge
    // value. On the firing range it runs down only during retreat.
    if (type != kLogicTypeFireingRange || s.uState == kTurnRetreatTime) s.uTurnTime = s.uTurnTime > 20 ? s.uTurnTime - 20 : 0;
    // The turn time above still runs during the hot seat, but the round and elapsed times stand
    // still.
    if (s.uState == kTurnHotSeat) return;
    const bool replaying = m_uReplayStep == 4;
    if (type == kLogicTypeSurvival) {
        if (s.fRoundTime < kMaxRoundTime) s.fRoundTime += 20.0f;
        const Pellum* p = PellumMan::GetCurrentPellum();
        // These two totals skip the turns of computer-controlled creatures, while the round time
        // above counts in every turn.
        if (MiscLogicData* misc = g_pGameDataMan ? g_pGameDataMan->GetMiscLogicData() : nullptr; misc && !(p && p->IsAIControlled())) {
            misc->Word(MiscLogicData::kTurnTime) += 20;
            misc->Word(MiscLogicData::kSurvivalTime) += 20;
        }
        if (!replaying) s.fElapsedTime += 20.0f;
        return;
    }
    if (type == kLogicTypeFireingRange) return;
    s.fRoundTime = s.fRoundTime > 20.0f ? s.fRoundTime - 20.0f : 0.0f;
    // Outside survival the elapsed time is held during an open network match as well as during a
    // replay.
    if (!NetworkMan::IsMatchOpen() && !replaying) s.fElapsedTime += 20.0f;
}

void TurnLogic::RoundDownRoundTime()
{
    // Non-negative and bounded, so truncation is the floor.
    float& t = m_State.fRoundTime;
    // For example, 61240 ms becomes 61.24, is cut to 61 and stored as 61000.
    t = static_cast<float>(static_cast<uint32_t>(t * 0.001f)) * 1000.0f;
}

uint32_t TurnLogic::RetreatTimeOf(int32_t kind) const
{
    float seconds;
    // The weapons listed have a fixed retreat time whatever the scheme says; all others take the
    // scheme's, or zero without one.
    switch (kind) {
    case 5:   // Dynamite
    case 13:  // Mine
    case 23:  // SentryGun
    case 36:  // Electromagnet
        seconds = 5.0f;
        break;
    case 27: seconds = 10.0f; break;  // Termite
    default: seconds = TurnScheme() ? TurnScheme()->GetRetreatTime() : 0.0f; break;
    }
    return SecondsToMs(seconds);
}

// Counts alliances and not teams, so two allied teams left standing decide a match. Challenge and
// war zone also end once no human team lives, and survival ends only that way.
bool TurnLogic::IsMatchDecided() const
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (!teams) return false;
    switch (TurnLogicType()) {
    case kLogicTypeChallenge:
    case kLogicTypeWarZone: return teams->GetLivingHumanTeams() == 0 || teams->GetLivingAlliances() == 1;
    case kLogicTypeSurvival: return teams->GetLivingHumanTeams() == 0;
    default: return teams->GetLivingAlliances() == 1;
    }
}

// Called from the states of a running turn; it may change the state, so callers must look at the
// state again afterwards.
void TurnLogic::CheckTurnEnd()
{
    PellumMan* pm = PellumMan::GetInstance();
    const uint32_t code = pm ? pm->GetTurnEndState() : 0;
    // Does not return after starting the retreat: the same code may also carry an end bit, and the
    // turn time is read afresh below.
    if (code & kTurnEndRetreat) {
        if (Pellum* p = PellumMan::GetCurrentPellum()) p->ClearFlags(PF_GIRDERS_USED);
        RetreatTime();
    }
    const bool done = (code & (kTurnEndOver | kTurnEndDone)) || m_State.uTurnTime == 0;
    if (done) {
        if (g_pStatsMan) g_pStatsMan->TurnStats()[kIdleStat] += 5;
    } else if (NetworkMan* net = NetworkMan::GetInstance(); net && net->TestFlag(kNetworkDataError)) {
        // A network data error ends the turn too, but is looked at only when the turn is not
        // already done.
        EndingTurn();
        return;
    }
    const bool decided = IsMatchDecided();
    const LogicType type = TurnLogicType();
    if (decided && (type == kLogicTypeChallenge || type == kLogicTypeWarZone) && TeamLogic::GetInstance() &&
        TeamLogic::GetInstance()->GetLivingHumanTeams() == 0) {
        EndingTurn();
        return;
    }
    // A decided match also just ends the turn here, so it leaves through the ending-turn state
    // like any other turn.
    if (done || decided) EndingTurn();
}
