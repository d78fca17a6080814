/*
 * Owns the match players and the front-end players and brings pads to them from this device, the
 * network and asynchronous matches. Pads enter through InjectPadState as raw records, and ReadPad
 * turns them into held, pressed and released buttons when game or menu code asks. Update runs once
 * per tick: it exchanges and records the pads first, lets the task tree handle its input, and then
 * advances m_uTick. That tick number stamps each PadState, so its button changes are worked out
 * once per tick.
 */
#include "game/match/input/PlayerMan.h"

#include <cstring>

#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TaskMan.h"
#include "game/match/input/ReplayMan.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_PlayerMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x44, 0x02);

QIM_BEGIN_INTERFACE_MAP(PlayerMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PlayerMan, BaseManager, &CLSID_PlayerMan)

PlayerMan* g_pPlayerMan = nullptr;

namespace {

// While a front-end overlay is open over the match the local input is not the match's.
bool IsMenuOpen() { return g_pFlowLink && g_pFlowLink->m_nOverlayCount != 0; }

// Turn logic states of a running turn, in which turn-based pads are exchanged.
constexpr uint32_t kFirstTurnState = kTurnInTurn;
// Used with the first state as an inclusive range, so the states numbered between them count as a
// running turn too.
constexpr uint32_t kLastTurnState = kTurnEndingTurn;

Player* MakePlayer(TaskObject* pParent)
{
    Player* p = static_cast<Player*>(CreateTaskObject(CLSID_Player));
    if (!p) return nullptr;
    // This reference belongs to the manager's player arrays and is given back in the destructor. A
    // failed creation leaves a null slot, which is why the loops over the players test for null.
    p->AddRef();
    p->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(pParent, p);
    // Players are part of the replay's snapshots, not of the turn snapshots.
    p->m_uGroups &= static_cast<uint8_t>(~kTaskGroupTurn);
    return p;
}

}  // namespace

PlayerMan::PlayerMan()
{
    // The players are made in Init; this call sets the tick and the record of the last pad sent.
    ResetMatchPlayers();
    g_pPlayerMan = this;
}

PlayerMan::~PlayerMan()
{
    for (uint32_t i = 0; i < kPlayers; ++i) {
        if (m_pMatchPlayers[i]) m_pMatchPlayers[i]->Release();
        if (m_pFrontendPlayers[i]) m_pFrontendPlayers[i]->Release();
    }
    if (g_pPlayerMan == this) g_pPlayerMan = nullptr;
}

void PlayerMan::Init()
{
    for (uint32_t i = 0; i < kPlayers; ++i) {
        Player* p = m_pFrontendPlayers[i] = MakePlayer(this);
        if (!p) continue;
        p->SetControlKind(kPlayerLocal);
        p->m_uFlags = kPlayerFrontend;
        p->m_uSerial = i;
        // A front-end player has its slot number as both serial and pad id. Match players get
        // neither here, only their control kind.
        p->m_nPadId = static_cast<int32_t>(i);
    }
    for (uint32_t i = 0; i < kPlayers; ++i) {
        if (Player* p = m_pMatchPlayers[i] = MakePlayer(this)) p->SetControlKind(kPlayerLocal);
    }
    ClearAsyncPadBuffer();
}

void PlayerMan::ResetMatchPlayers()
{
    // No turn player is known, so the next ExchangeNetworkPads treats the one it finds as new. The
    // asynchronous pad buffer is not touched here; ClearAsyncPadBuffer empties it.
    m_nNetTurnPlayer = -1;
    m_uTick = 0;
    m_uLastSentButtons = 0;
    std::memset(m_aLastSentAnalogue, 0, sizeof(m_aLastSentAnalogue));
    for (Player* p : m_pMatchPlayers) {
        if (!p) continue;
        p->Reset();
        p->SetControlKind(kPlayerLocal);
        // Done after Reset, so the group bit ends up off whatever Reset leaves in it.
        p->m_uGroups &= static_cast<uint8_t>(~kTaskGroupTurn);
    }
}

void PlayerMan::SetRecordingPlayer(uint32_t serial)
{
    for (Player* p : m_pMatchPlayers)
        if (p) p->SetRecording(p->m_uSerial == serial);
}

void PlayerMan::SetReplayFlags(bool on)
{
    for (Player* p : m_pMatchPlayers)
        if (p) p->SetReplay(on);
}

void PlayerMan::ClearAsyncPadBuffer()
{
    std::memset(static_cast<void*>(m_AsyncPads), 0, sizeof(m_AsyncPads));
    m_uAsyncPadCount = 0;
}

const tNetDataGramPadState* PlayerMan::GetAsyncPadBuffer(uint32_t* pCount) const
{
    if (pCount) *pCount = m_uAsyncPadCount;
    // This is the live buffer, not a copy: the next recorded tick may lengthen it or raise the
    // repeat count of its last entry.
    return m_AsyncPads;
}

Player* PlayerMan::GetPlayer(uint32_t serial) const
{
    for (Player* p : m_pMatchPlayers)
        if (p && p->m_uSerial == serial) return p;
    return nullptr;
}

Player* PlayerMan::GetMenuPlayer(uint32_t serial) const
{
    for (Player* p : m_pFrontendPlayers)
        if (p && p->m_uSerial == serial) return p;
    return nullptr;
}

void PlayerMan::InjectPadState(uint8_t id, const RawPadState& record)
{
    RawPadState copy = record;
    auto deliver = [&](Player* p) {
        // The source is checked even for a broadcast, so a remote record cannot overwrite the pad
        // of a player that takes local input. Players of both sets can receive the same record.
        if (!p || p->GetEffectiveSource() != record.uSource) return;
        if (id != kBroadcast && p->m_nPadId != id) return;
        // The serial in the incoming record is replaced by that of each receiver, so it does not
        // select who gets the pad.
        copy.uSerial = static_cast<uint8_t>(p->m_uSerial);
        p->SetRawPad(copy);
    };
    for (Player* p : m_pMatchPlayers) deliver(p);
    for (Player* p : m_pFrontendPlayers) deliver(p);
}

void PlayerMan::ReadPad(Player* pPlayer, PadState* pOut, uint32_t mode)
{
    const bool remote = pPlayer && pPlayer->GetEffectiveSource() == kPadSourceRemote;
    if ((mode & kPadReadRemoteOnly) && !remote) {
        // A local player's pad goes quiet; anything else keeps what it had.
        if (pPlayer && pPlayer->m_uControlKind == kPlayerLocal &&
            !(pPlayer->m_uFlags & (kPlayerReplay | kPlayerRemoteSource)))
            PadState::Clear(pOut);
        pOut->uStamp = m_uTick;
        return;
    }
    // Blocking applies to ordinary reads only: a remote player read with kPadReadRemoteOnly passes
    // even when kPadReadBlocked is set. Past this test pPlayer cannot be null.
    if (!(mode & kPadReadRemoteOnly) && (!pPlayer || (mode & kPadReadBlocked))) {
        PadState::ClearHeld(pOut);
        pOut->uStamp = m_uTick;
        return;
    }
    const RawPadState& raw = pPlayer->GetRawPad();
    std::memcpy(pOut->aAnalogue, raw.aAnalogue, kPadAnalogueCount);
    // The analogue values are refreshed on every read, the buttons once per tick. Without this
    // return a second read in the same tick would find uPrevHeld equal to held and lose the press.
    if (pOut->uStamp == m_uTick) return;
    // The latch keeps the buttons whose press was reported, and only those report a release.
    // Button 4 going down gives pressed 4 and latch 4; held on, it gives pressed 0 and latch 4;
    // let go, it gives released 4 and latch 0. A button already in uPrevHeld but not in the latch
    // ends without a release.
    const uint32_t held = raw.uButtons, previous = pOut->uPrevHeld, latch = pOut->uLatch;
    pOut->uPressed = held & ~previous;
    pOut->uReleased = latch & ~held;
    pOut->uLatch = (latch & held) | (~latch & pOut->uPressed);
    pOut->uHeld = held;
    pOut->uPrevHeld = held;
    pOut->uStamp = m_uTick;
}

void PlayerMan::Broadcast(uint8_t source, uint8_t serial, uint32_t buttons, const int8_t* pAnalogue)
{
    RawPadState pad;
    pad.uButtons = buttons;
    if (pAnalogue) std::memcpy(pad.aAnalogue, pAnalogue, kPadAnalogueCount);
    pad.uSerial = serial;
    pad.uSource = source;
    // Reaches the players whose effective source equals the given one, whatever the serial.
    InjectPadState(kBroadcast, pad);
}

void PlayerMan::ExchangeNetworkPads()
{
    NetworkMan* net = NetworkMan::GetInstance();
    if (!net || !net->TestFlag(kNetworkMatchOpen)) return;
    tNetPlayer* turnPlayer = net->GetTurnPlayer();
    // Stays -1 without a turn player or when no match player has its id; after the change is
    // handled below, nothing is exchanged.
    int32_t index = -1;
    if (turnPlayer)
        for (uint32_t i = 0; i < kPlayers && index < 0; ++i)
            if (m_pMatchPlayers[i] && m_pMatchPlayers[i]->m_uSerial == turnPlayer->GetId())
                index = static_cast<int32_t>(i);
    if (index != m_nNetTurnPlayer) {
        // The old turn player's pad must not stay held on the other devices, nor the new one's
        // start from a stale pad.
        if (m_nNetTurnPlayer >= 0)
            Broadcast(kPadSourceRemote, static_cast<uint8_t>(m_pMatchPlayers[m_nNetTurnPlayer]->m_uSerial), 0, nullptr);
        m_nNetTurnPlayer = index;
        if (index >= 0) Broadcast(kPadSourceRemote, static_cast<uint8_t>(m_pMatchPlayers[index]->m_uSerial), 0, nullptr);
    }
    if (index < 0) return;
    Player* player = m_pMatchPlayers[index];
    if (turnPlayer->GetFlag(kNetPlayerLocal)) {
        // Leaves the last sent pad as it is, so once the menu closes the pad is compared with what
        // the other devices really got.
        if (IsMenuOpen()) return;
        const RawPadState& raw = player->GetRawPad();
        // Sent only on a change, so a pad held still costs no datagrams.
        if (raw.uButtons != m_uLastSentButtons || std::memcmp(raw.aAnalogue, m_aLastSentAnalogue, kPadAnalogueCount)) {
            tNetDataGramPadState datagram;
            datagram.SetButtons(raw.uButtons);
            std::memcpy(datagram.aAnalogue, raw.aAnalogue, kPadAnalogueCount);
            net->SendDatagram(datagram);
        }
        m_uLastSentButtons = raw.uButtons;
        std::memcpy(m_aLastSentAnalogue, raw.aAnalogue, kPadAnalogueCount);
        return;
    }
    // Leaves before the queue is looked at, so pads arriving during a replay are not taken out of
    // it here.
    if (player->m_uFlags & kPlayerReplay) return;
    // A datagram of another kind is left for other readers. At most one pad state is taken per
    // call.
    if (net->HasDatagram() != kNetDataGramPadState) return;
    const tNetDataGramPadState* datagram = net->Recv();
    if (!datagram) {
        WriteDebugOutput("wtf? tNetDataGramPadState == NULL");
        return;
    }
    Broadcast(kPadSourceRemote, 0, datagram->GetButtons(), datagram->aAnalogue);
}

void PlayerMan::RecordAsyncPads()
{
    AsyncMatchMan* async = AsyncMatchMan::GetActive();
    TeamLogic* teams = TeamLogic::GetInstance();
    TurnLogic* turn = TurnLogic::GetInstance();
    if (!async || !teams || !turn || turn->GetState() < kFirstTurnState || turn->GetState() > kLastTurnState) return;
    const int32_t id = teams->GetCurrentPlayerId();
    Player* player = id < 0 ? nullptr : GetPlayer(static_cast<uint32_t>(id));
    if (!player) return;
    // The creature belongs to the other side: its recorded pads are played back through the local
    // source, one per tick. A replay returns before NextReceivedPadState, so it uses up none of
    // them.
    if (!async->IsCurrentPellumLocal()) {
        if (player->m_uFlags & kPlayerReplay) return;
        const tNetDataGramPadState& d = async->NextReceivedPadState();
        Broadcast(kPadSourceLocal, 0, d.GetButtons(), d.aAnalogue);
        return;
    }
    const bool menuOpen = IsMenuOpen();
    tNetDataGramPadState datagram;
    // With a menu open the datagram is recorded as constructed, so these ticks still count in the
    // turn's length. The pause button is masked out and never reaches the recording.
    if (!menuOpen) {
        const RawPadState& raw = player->GetRawPad();
        datagram.SetButtons(raw.uButtons & ~kPadPause);
        std::memcpy(datagram.aAnalogue, raw.aAnalogue, kPadAnalogueCount);
    }
    if (m_uAsyncPadCount >= kAsyncPadCapacity) {
        // The turn cannot be recorded further: the local input stays at what was recorded
        // last, so the peer sees the same turn.
        WriteDebugOutput("Async pad buffer full");
        if (!menuOpen) {
            const tNetDataGramPadState& last = m_AsyncPads[kAsyncPadCapacity - 1];
            // A reference, so the change is made in the player's own pad. It takes effect in this
            // tick because Update calls HandleInput only after this method.
            RawPadState& raw = player->GetRawPad();
            raw.uButtons = last.GetButtons();
            std::memcpy(raw.aAnalogue, last.aAnalogue, kPadAnalogueCount);
        }
        return;
    }
    if (m_uAsyncPadCount > 0) {
        tNetDataGramPadState& last = m_AsyncPads[m_uAsyncPadCount - 1];
        // The repeat count is copied first so that the comparison sees only differences in the pad
        // itself. Fifty equal ticks become one entry with a repeat of 50, and 65536 equal ticks
        // become two, with 65535 and 1.
        std::memcpy(datagram.aRepeat, last.aRepeat, sizeof(datagram.aRepeat));
        // A full repeat count starts a new entry rather than wrapping to 0.
        if (std::memcmp(&datagram, &last, sizeof(datagram)) == 0 && last.GetRepeat() < 0xFFFF) {
            last.SetRepeat(static_cast<uint16_t>(last.GetRepeat() + 1));
            return;
        }
    }
    // Overwrites the count borrowed for the comparison above.
    datagram.SetRepeat(1);
    m_AsyncPads[m_uAsyncPadCount++] = datagram;
}

uint32_t PlayerMan::Update(uint32_t time)
{
    // Comes first so that a remote pad received now is already in place for the replay recording
    // and for the game's input in the same tick.
    ExchangeNetworkPads();
    if (g_pReplayMan && g_pReplayMan->IsRecording())
        for (Player* p : m_pMatchPlayers)
            if (p && (p->m_uFlags & kPlayerRecording)) g_pReplayMan->RecordPad(time, p->GetRawPad());
    RecordAsyncPads();
    if (g_pTaskMan && g_pTaskMan->m_pRoot) g_pTaskMan->m_pRoot->HandleInput(time, 0, 0);
    // Raised after HandleInput, so all reads made within it share one stamp and see the same
    // presses.
    ++m_uTick;
    return 20;
}

void ReadGamePad(PadState* pPad, uint32_t mode, uint32_t serial)
{
    // Without a player manager the pad is cleared by ClearHeld, so callers need no test of their
    // own.
    if (g_pPlayerMan)
        g_pPlayerMan->ReadGamePad(pPad, mode, serial);
    else
        PadState::ClearHeld(pPad);
}

void ReadMenuPad(PadState* pPad, uint32_t mode, uint32_t serial)
{
    if (g_pPlayerMan)
        g_pPlayerMan->ReadMenuPad(pPad, mode, serial);
    else
        PadState::ClearHeld(pPad);
}

void ReadMergedMenuPads(PadState* pOut, PadState* pPads, uint32_t mode)
{
    // pPads needs kPlayers entries that the caller keeps between calls, as each holds the previous
    // buttons and stamp of its own player. pOut is built from zero each time.
    for (uint32_t i = 0; i < PlayerMan::kPlayers; ++i) ReadMenuPad(&pPads[i], mode, i);
    pOut->uPrevHeld = pOut->uHeld = pOut->uReleased = pOut->uPressed = pOut->uLatch = 0;
    std::memset(pOut->aAnalogue, 0, kPadAnalogueCount);
    for (uint32_t i = 0; i < PlayerMan::kPlayers; ++i) {
        const PadState& p = pPads[i];
        pOut->uPrevHeld |= p.uPrevHeld;
        pOut->uHeld |= p.uHeld;
        pOut->uReleased |= p.uReleased;
        pOut->uPressed |= p.uPressed;
        pOut->uLatch |= p.uLatch;
        // The bytes are added unsigned and cast back, which keeps signs right: 60 and -10 are
        // added as 60 + 246 = 306 and give 50. Sums beyond the signed byte range wrap round.
        for (uint32_t k = 0; k < kPadAnalogueCount; ++k)
            pOut->aAnalogue[k] = static_cast<int8_t>(static_cast<uint8_t>(pOut->aAnalogue[k]) + static_cast<uint8_t>(p.aAnalogue[k]));
    }
}
