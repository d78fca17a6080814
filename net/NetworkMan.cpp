/*
 * Runs a network game as a state machine: the current state is a member function that TimedUpdate
 * calls once per tick, and it moves on through SetState. The public requests do little themselves;
 * they leave one action number in a single slot, which the states or TimedUpdate pick up later.
 * Each tick also routes the received packets to the channel objects by their first byte, updates
 * those objects and counts what changed in m_uDataVersion, which decides whether the peer lists
 * are sent out again. Failures and wanted departures both go through StartCleanUp, whose state
 * closes the objects step by step over as many ticks as they need and then returns to idle.
 */
#include "net/NetworkMan.h"

#include <cstdio>
#include <iterator>

#include "game/framework/DeviceInfo.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TextMan.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/NetworkLink.h"
#include "net/session/tNetDataPipe.h"
#include "net/session/tNetDebugRegistry.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetPlayerSet.h"
#include "net/session/tNetResyncher.h"
#include "net/session/tNetSequencer.h"
#include "net/session/tNetSession.h"
#include "net/session/tNetThrottle.h"
#include "net/session/tNetTimer.h"
#include "src/app/Message.h"

QIM_DEFINE_GUID(CLSID_NetworkMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x0C, 0x01);

QIM_BEGIN_INTERFACE_MAP(NetworkMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(NetworkMan, Service, &CLSID_NetworkMan, nullptr)

namespace {

// Bits that can be combined: kBusy | kLow is 6. ShowMessage reads them to add the button line,
// pass on the busy mark and shift the text.
enum : uint8_t { kPlain = 0, kButtons = 1, kBusy = 2, kLow = 4 };

// The row's position is its message number, so a row put in the middle would shift the numbers
// passed to ShowMessage and BeginCleanUp and those in kRefusalMessages.
struct MessageRow {
    const char* pKey;
    uint8_t options;
};

// By message number; above the table, an empty text.
constexpr MessageRow kMessages[NetworkMan::kMaxMessage + 1] = {
    {"", kPlain},
    {"Net.Working", kPlain},
    {"Net.LanSwitchFail", kPlain},
    {"FEText.AllPlayersLeft", kButtons},
    {"Net.LanSwitchFail", kPlain},
    {"FEText.Connecting", kBusy},
    {"FEText.Connecting", kBusy},
    {"FEText.Disconnecting", kPlain},
    {"FEText.WaitingForPlayers", kBusy | kLow},
    {"FEText.WaitingForPlayers", kBusy | kLow},
    {"FEText.FailedToConnect", kPlain},
    {"Net.DeclinedHost", kPlain},
    {"Net.DeclinedJoin", kPlain},
    {"FEXText.SplashMsgInvite", kPlain},
    {"Net.Declined01", kPlain},
    {"Net.Declined03", kPlain},
    {"Prompt.Signout", kPlain},
    {"FEText.NetTimeout", kPlain},
    {"FEText.IncompatableNat", kPlain},
    {"FEText.iPhonePorts", kButtons},
    {"FEText.BeenSignedOut", kButtons},
    {"Net.ServerFull", kButtons},
    {"Net.PS3LostConnection", kButtons},
    {"FEText.Removed", kButtons},
    {"FEText.FailedToConnect", kButtons},
    {"FEText.Removed", kButtons},
    {"Prompt.PS3RoomDestroyed", kButtons},
    {"Prompt.iPhoneServerNewer", kButtons},
    {"Prompt.iPhoneBattery", kButtons},
};

// The clean-up message of a join refusal's reason; 0 for none.
constexpr uint32_t kRefusalMessages[] = {10, 14, 13, 15, 18, 25};

// The y passed to the overlay for rows with kLow; the others get 0.
constexpr uint32_t kLowOffset = 100;

// The key's text, or the key itself when it has none.
XString LookUp(const char* pKey)
{
    // Without a text manager the string is empty, which takes the same path as a missing text and
    // gives back the key.
    XString text = g_pTextMan ? g_pTextMan->FindText(pKey) : XString();
    return text.c_str()[0] ? text : XString(pKey);
}

void Log(const char* pText) { std::printf("%s\n", pText); }

}  // namespace

NetworkMan::NetworkMan()
{
    s_pInstance = this;
    tNetDebugRegistry* registry = tNetDebugRegistry::GetInstance();
    static constexpr struct {
        const char* pName;
        int32_t mode;
    } kChannels[] = {{"NetworkMan", 1},   {"tNetUdpSocket", 1}, {"tNetSession", 3},   {"tNetPlayer", 3},
                     {"tNetPlayerSet", 3}, {"tNetMirror", 1},    {"tNetThrottle", 1},  {"tNetSequencer", 1},
                     {"tNetDataPipe", 1},  {"tNetResyncher", 1}};
    for (const auto& c : kChannels) registry->RegisterChannel(c.pName, c.mode);
    // The registry is given the address of a member, so the destructor has to take it out again.
    registry->AddSpooler(&m_Spooler);
}

// A manager that goes while a session is still open destroys its objects, so that nothing
// is lost.
NetworkMan::~NetworkMan()
{
    // Destroyed at once, without the wait for closing that CloseAndDestroy makes. The session goes
    // last because the others were opened on it.
    tNetMemory::Delete(m_pResyncher);
    tNetMemory::Delete(m_pDataPipe);
    tNetMemory::Delete(m_pSequencer);
    tNetMemory::Delete(m_pMirror);
    tNetMemory::Delete(m_pPlayerSet);
    tNetMemory::Delete(m_pSession);
    tNetDebugRegistry::GetInstance()->RemoveSpooler(&m_Spooler);
    // Another manager built since then keeps its place as the instance.
    if (s_pInstance == this) s_pInstance = nullptr;
}

HRESULT NetworkMan::HandleMessage(Message* pMessage)
{
    // Asks to leave before the base class handles the death, so that the leave packet goes out
    // while the player set still exists.
    if (pMessage->m_uId == kMsgTaskDeath) LeaveGame();
    const HRESULT hr = Service::HandleMessage(pMessage);
    if (pMessage->m_uId != kMsgTaskBirth) return hr;
    if (QIM_FAILED(hr)) return E_FAIL;
    // Fetched only after the base class has accepted the birth; until then the pointer's users
    // find it null and skip it.
    m_pThrottle = tNetThrottle::GetInstance();
    return 0;
}

void NetworkMan::SetState(State state)
{
    // The number tells the search phases apart: a first search from idle goes 0, 2, 3, while a new
    // search from the browse state goes 1, 2, 3. The remaining states give 0.
    if (state == &NetworkMan::UpdateSearch2)
        m_uStateNumber = 2;
    else if (state == &NetworkMan::UpdateBrowse)
        m_uStateNumber = 3;
    else if (state == &NetworkMan::UpdateSearch1 && m_pState == &NetworkMan::UpdateBrowse)
        m_uStateNumber = 1;
    else
        m_uStateNumber = 0;
    // Assigned last, since the UpdateSearch1 test above has to see the state being left.
    m_pState = state;
}

void NetworkMan::Request(uint32_t action)
{
    // There is one slot, so a second request before the first is picked up replaces it.
    m_uAction = action;
    SetFlags(true, {kNetworkBusy});
}

// --- Messages ----------------------------------------------------------------------------

bool NetworkMan::ShowMessage(uint32_t n, uint32_t minimumMs)
{
    // A false result means that the message on show has not had its minimum time yet, and the
    // states then return and ask again next tick. Asking for the number already shown does
    // nothing, so a state may call this every tick without restarting the time.
    if (n == m_uMessage) return true;
    const uint32_t now = tNetNow();
    if (m_uMessage) {
        // The signed difference survives the clock's wrap: with now 0xFFFFFFF0 and the end at 0x10
        // it is -32, still too early. Only taking a message down waits; a different message
        // replaces the old one at once.
        if (n == 0 && static_cast<int32_t>(now - m_uMessageEnd) < 0) return false;
        NetworkLink::RemoveMessage(kMessageId);
        ++m_uDataVersion;
    }
    m_uMessage = n;
    if (n == 0) return true;
    const MessageRow row = n <= kMaxMessage ? kMessages[n] : MessageRow{"", kPlain};
    XString text = row.pKey[0] ? LookUp(row.pKey) : XString();
    if (row.options & kButtons) {
        char line[512];
        // The doubled backslashes put a backslash and the letter n into the text, not a line
        // break. Anything beyond 511 characters is cut off.
        std::snprintf(line, sizeof(line), "%s\\n\\n%s %s", text.c_str(), LookUp("Text.ButtonX").c_str(),
                      LookUp("FEText.BeginGame").c_str());
        text = line;
    }
    const float y = row.options & kLow ? static_cast<float>(kLowOffset) : 0.0f;
    NetworkLink::AddMessage(kMessageId, text.c_str(), 0.0f, y, 0.0f, (row.options & kBusy) != 0);
    // With a minimum of 1000 at time 5000, ShowMessage(0, 0) answers false until 6000.
    m_uMessageEnd = now + minimumMs;
    ++m_uDataVersion;
    return true;
}

void NetworkMan::StopAcceptingPlayers()
{
    ShowMessage(8, 0);
    if (m_pPlayerSet) m_pPlayerSet->SetAcceptingPlayers(false);
}

void NetworkMan::ResumeAcceptingPlayers()
{
    // Taken down directly, whatever minimum time is left. The number must be cleared as well,
    // because GetPendingJoinRequest reports nobody while a message is up.
    NetworkLink::RemoveMessage(kMessageId);
    m_uMessage = 0;
    if (m_pPlayerSet) m_pPlayerSet->SetAcceptingPlayers(true);
}

// --- Requests ----------------------------------------------------------------------------

bool NetworkMan::AddLocalPlayers(uint32_t count, const char* const* ppUniqueIds, const char* const* ppDisplayNames)
{
    // The set is made on first use, before there is a session; UpdateOpenChannels opens it on the
    // session later.
    if (!m_pPlayerSet) {
        m_pPlayerSet = tNetMemory::New<tNetPlayerSet>();
        if (!m_pPlayerSet) {
            FailSilently();
            return false;
        }
        m_apDispatch[kPlayerSetChannel] = m_pPlayerSet;
    }
    return m_pPlayerSet->AddLocalPlayers(count, ppUniqueIds, ppDisplayNames);
}

bool NetworkMan::CreateSession()
{
    // An existing session is used again, so hosting after a search keeps the one that searched.
    if (m_pSession) return true;
    m_pSession = tNetMemory::New<tNetSession>();
    if (!m_pSession) {
        FailSilently();
        return false;
    }
    m_apDispatch[kSessionChannel] = m_pSession;
    // Packets are received through this second pointer, which SetSessionForTests can change
    // without touching m_pSession.
    m_pDispatchSession = m_pSession;
    return true;
}

void NetworkMan::SearchForGames()
{
    if (!CreateSession()) return;
    // With the idle flag gone, TimedUpdate begins to watch the battery and the transport.
    SetFlags(false, {kNetworkIdle, kNetworkScreenFlag4});
    Request(kNetActionSearch);
}

void NetworkMan::HostGame(const char* pUniqueId)
{
    // AddLocalPlayers has to come first, since the game is hosted under the name of the lead
    // player chosen here.
    if (!m_pPlayerSet) {
        Log("NetworkMan::HostGame without local players");
        return;
    }
    if (!CreateSession()) return;
    m_pPlayerSet->SetLeadPlayer(m_pPlayerSet->FindByName(pUniqueId));
    SetFlags(false, {kNetworkIdle, kNetworkBrowsing, kNetworkScreenFlag4});
    Request(kNetActionHost);
}

void NetworkMan::JoinGame(const char* pGameName)
{
    // The session starts joining now; UpdateBrowse takes the action on a later tick and UpdateJoin
    // waits for the outcome. UpdateIdle does not take a join.
    if (m_pSession) m_pSession->Join(pGameName);
    SetFlags(false, {kNetworkBrowsing});
    Request(kNetActionJoin);
}

void NetworkMan::SendLeaveIfUndecided()
{
    // Once the match is decided, no leave packet is sent.
    if (m_pPlayerSet && !IsMatchDecided()) m_pPlayerSet->SendLeave();
}

void NetworkMan::LeaveGame()
{
    // The packet goes out now, but the objects stay until the next TimedUpdate finds the leave
    // action and starts the clean-up.
    SendLeaveIfUndecided();
    Request(kNetActionLeave);
}

void NetworkMan::RequestStartGame()
{
    // NeedsOpenMatch answers true when the request has to be refused; the callers below use it the
    // same way.
    if (NeedsOpenMatch()) return;
    SetFlags(false, {kNetworkMatchOver});
    Request(kNetActionStart);
}

void NetworkMan::LoadingComplete()
{
    if (!NeedsOpenMatch()) Request(kNetActionLoaded);
}

void NetworkMan::RequestEndMatch()
{
    if (!NeedsOpenMatch()) Request(kNetActionEndMatch);
}

void NetworkMan::RequestSnapshot()
{
    if (NeedsOpenMatch()) return;
    SetFlags(false, {kNetworkMatchRunning});
    if (m_pThrottle) m_pThrottle->SetTarget(1);
    // The snapshot is taken in this call, before the action is picked up by an update.
    if (m_pResyncher) m_pResyncher->Snapshot();
    Request(kNetActionSnapshot);
}

void NetworkMan::BeginTurn(uint8_t playerId)
{
    // Saved before the owner is replaced below.
    m_uPreviousTurnOwner = m_uTurnOwner;
    if (NeedsOpenMatch()) {
        Log("NetworkMan::BeginTurn not open");
        return;
    }
    // An id that belongs to no present player, departed ones included, leaves the turn without an
    // owner.
    m_uTurnOwner = GetPlayerById(playerId, false) ? playerId : kNoOwner;
    if (m_pThrottle) m_pThrottle->SetTarget(1);
    Log("NetworkMan::BeginTurn resyncer->Snapshot");
    if (m_pResyncher) m_pResyncher->Snapshot();
    Request(kNetActionBeginTurn);
}

void NetworkMan::EndTurn()
{
    if (NeedsOpenMatch()) return;
    // Cleared here and not when the action is handled, so GetTurnPlayer answers null from this
    // call on.
    m_bInTurn = 0;
    Log("InTurn = FALSE");
    Request(kNetActionEndTurn);
}

tNetPlayer* NetworkMan::GetTurnPlayer() const
{
    return m_bInTurn && TestFlag(kNetworkMatchOpen) ? GetPlayerById(m_uTurnOwner, false) : nullptr;
}

// --- Players -----------------------------------------------------------------------------

uint32_t NetworkMan::GetNumPlayers() const
{
    // A filled test list replaces the player set in these queries. GetNumPlayers and GetPlayer
    // must choose the same source, because the searches below use GetPlayer(i) without a null
    // test.
    if (!m_TestPlayers.empty()) return static_cast<uint32_t>(m_TestPlayers.size());
    return m_pPlayerSet ? m_pPlayerSet->GetNumPlayers() : 0;
}

tNetPlayer* NetworkMan::GetPlayer(uint32_t index) const
{
    if (!m_TestPlayers.empty()) return index < m_TestPlayers.size() ? m_TestPlayers[index] : nullptr;
    return m_pPlayerSet ? m_pPlayerSet->GetPlayer(index) : nullptr;
}

tNetPlayer* NetworkMan::GetPlayerByKey(uint16_t key) const
{
    for (uint32_t i = 0; i < GetNumPlayers(); ++i)
        if (GetPlayer(i)->GetPlayerKey() == key) return GetPlayer(i);
    return nullptr;
}

tNetPlayer* NetworkMan::GetPlayerById(uint32_t id, bool includeDeparted) const
{
    // Ids are one byte; without this test the cast would turn 256 into 0 and find the wrong
    // player.
    if (id > 255) return nullptr;
    if (m_TestPlayers.empty()) return m_pPlayerSet ? m_pPlayerSet->FindById(static_cast<uint8_t>(id), includeDeparted) : nullptr;
    for (tNetPlayer* p : m_TestPlayers)
        if (p->GetId() == id) return p;
    return nullptr;
}

tNetPlayer* NetworkMan::GetPlayerByColourIndex(int32_t index) const
{
    if (index < 0) return nullptr;  // -1 is "no colour yet", held by every unplaced player
    for (uint32_t i = 0; i < GetNumPlayers(); ++i)
        if (GetPlayer(i)->m_nColourIndex == index) return GetPlayer(i);
    return nullptr;
}

tNetPlayer* NetworkMan::GetPendingJoinRequest() const
{
    // Null while any message is shown, so message 8 from StopAcceptingPlayers also hides the
    // waiting player.
    return m_uMessage || !m_pPlayerSet ? nullptr : m_pPlayerSet->GetPlayerAwaitingId();
}

void NetworkMan::AcceptPlayer(uint16_t key)
{
    // Accepting a player means giving them an id, which is what GetPendingJoinRequest finds
    // missing.
    if (m_pPlayerSet) m_pPlayerSet->AssignId(m_pPlayerSet->FindByKey(key));
}

void NetworkMan::DeclinePlayer(uint16_t key)
{
    if (m_pPlayerSet) m_pPlayerSet->KickByAddress(m_pPlayerSet->FindByKey(key));
}

uint32_t NetworkMan::GetNumFoundGames() const
{
    if (!m_TestFound.empty()) return static_cast<uint32_t>(m_TestFound.size());
    return m_pSession ? m_pSession->GetNumFoundGames() : 0;
}

tNetFoundGame* NetworkMan::GetFoundGame(uint32_t index) const
{
    if (!m_TestFound.empty()) return index < m_TestFound.size() ? m_TestFound[index] : nullptr;
    return m_pSession ? m_pSession->GetFoundGame(index) : nullptr;
}

void NetworkMan::PublishGameData(XContainer* pGameData)
{
    if (!TestFlag(kNetworkHost) || !m_pMirror || !pGameData) return;
    // Has to come before the write, as it changes the container whose bytes are published.
    NetworkLink::PrepareSetUp(pGameData);
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    // The bytes last only until the next write, so they go to the mirror at once. When the write
    // fails, the mirror keeps what it had.
    if (NetworkLink::WriteContainer(pGameData, &bytes, &length)) m_pMirror->SetData(bytes, length);
}

XContainer* NetworkMan::ReadMirrorContainer(const QimClass* pClass) const
{
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    // Null when there is no mirror, when it has no data yet, or when the bytes are not a whole
    // container of the class. Otherwise the caller owns the one reference.
    if (!m_pMirror || !m_pMirror->GetData(&bytes, &length)) return nullptr;
    return NetworkLink::ReadContainer(bytes, length, pClass);
}

void NetworkMan::SendGameDataToPlayer(uint16_t key, XContainer* pData)
{
    tNetPlayer* player = GetPlayerByKey(key);
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    // Kept on the player and not in the shared mirror; ReadPlayerContainer reads it back by the
    // same key. An unknown key, null data or a failed write changes nothing.
    if (player && pData && NetworkLink::WriteContainer(pData, &bytes, &length)) player->SetMirrorData(bytes, length);
}

XContainer* NetworkMan::ReadPlayerContainer(uint16_t key, const QimClass* pClass) const
{
    const tNetPlayer* player = GetPlayerByKey(key);
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!player || !player->GetMirrorData(&bytes, &length)) return nullptr;
    return NetworkLink::ReadContainer(bytes, length, pClass);
}

bool NetworkMan::IsMatchDecided() const
{
    switch (NetworkLink::GetMatchStanding()) {
    // A turn-based set-up without game logic counts as decided outside the lobby, so leaving then
    // sends no packet. In the lobby it is still undecided.
    case NetMatchStanding::kNoGameLogic: return !TestFlag(kNetworkLobby);
    case NetMatchStanding::kDecided: return true;
    default: return false;
    }
}

void NetworkMan::SetSessionForTests(tNetSession* pSession)
{
    // m_pSession is left as it is, so the manager receives from this session without taking
    // ownership of it.
    m_pDispatchSession = pSession;
    m_apDispatch[kSessionChannel] = pSession;
}

// --- The update --------------------------------------------------------------------------

uint32_t NetworkMan::TimedUpdate(uint32_t time)
{
    // Copied before the forced bump below, so that a forced version also makes SendPeers run at
    // the end of the tick.
    const uint32_t version = m_uDataVersion;
    if (m_bForceANewDataVersion) {
        m_bForceANewDataVersion = 0;
        ++m_uDataVersion;
        Log("m_bForceANewDataVersion TRUE");
    }
    if (!TestFlag(kNetworkIdle) && !m_bCleaningUp) {
        const uint32_t flow = g_pFlowLink ? g_pFlowLink->m_eState : kGameFlowIdle;
        const uint32_t request = g_pFlowLink ? g_pFlowLink->m_eRequest : 0;
        const bool matchOrLeaving = flow == kGameFlowToMatch || flow == kGameFlowMatch || flow == kGameFlowLeave;
        // Low battery ends the session except on the way into, during or out of a match, or with
        // request 2 or 5. Without a flow link the flow counts as idle, so the battery still
        // matters.
        if (GetBatteryLevel() < kLowBattery && !matchOrLeaving && request != 2 && request != 5) BeginCleanUp(28);
        // Tested again because the battery may just have started the clean-up, and a transport
        // failure must not replace its message.
        if (!m_bCleaningUp) PollTransport();
    }
    // Leaving is handled here and not in the states, so it works from any of them.
    if (m_uAction == kNetActionLeave) StartCleanUp(false);
    // Packets come before the updates and the state function, which therefore see this tick's
    // data.
    DispatchPackets();
    if (m_pMirror) {
        m_pMirror->Update();
        // The same pattern serves the mirror, the player set and the session: a count that differs
        // from the last one seen makes a new data version.
        if (m_pMirror->GetStableVersion() != m_uLastMirrorVersion) {
            m_uLastMirrorVersion = m_pMirror->GetStableVersion();
            ++m_uDataVersion;
        }
    }
    if (m_pPlayerSet) {
        m_pPlayerSet->Update();
        if (m_pPlayerSet->GetChangeCount() != m_uLastPlayerSetCount) {
            m_uLastPlayerSetCount = m_pPlayerSet->GetChangeCount();
            ++m_uDataVersion;
        }
        // The first failure sets m_bCleaningUp, so the later checks in this tick are skipped and
        // its message stays. The order is player set, session, sequencer, resyncher.
        if (!m_bCleaningUp && m_pPlayerSet->TestFlag(kPlayerSetFailed)) CheckPlayerSet();
    }
    if (m_pSession) {
        m_pSession->Update();
        if (m_pSession->GetChangeCount() != m_uLastSessionCount) {
            m_uLastSessionCount = m_pSession->GetChangeCount();
            ++m_uDataVersion;
        }
        if (!m_bCleaningUp && m_pSession->TestFlag(kSessionFailed)) FailWithMessage(3);
    }
    if (m_pSequencer) {
        m_pSequencer->Update();
        if (!m_bCleaningUp && m_pSequencer->TestFlag(kSequencerKept)) FailWithMessage(3);
    }
    if (m_pDataPipe) {
        m_pDataPipe->Update();
        // A data error only raises a flag; unlike a failure, it does not end the session here.
        if (m_pDataPipe->TestFlag(kPipeDataError)) SetFlags(true, {kNetworkDataError});
    }
    if (m_pResyncher) {
        m_pResyncher->Update();
        if (m_pResyncher->TestFlag(kResyncDataError)) SetFlags(true, {kNetworkDataError});
        if (!m_bCleaningUp && m_pResyncher->TestFlag(kResyncFailed)) FailWithMessage(3);
    }
    (this->*m_pState)();
    Service::TimedUpdate(time);
    // Runs after the state function, so channels opened in this tick get their peers at once.
    if (m_uDataVersion != version && m_pPlayerSet) SendPeers();
    CountResults();
    return kUpdateMs;
}

void NetworkMan::PollTransport()
{
    NetiPhoneAbstract* transport = NetiPhoneAbstract::GetInstance();
    // One cause per tick is handled, in this order: old client, timed-out request, cancelled
    // matching.
    if (transport->IsClientVersionOld()) {
        BeginCleanUp(27);
    } else if (transport->HasRequestTimedOut()) {
        BeginCleanUp(24);
        transport->ResetServerState();
    } else if (transport->IsMatchingCancelled()) {
        // The first true test wins: a full game gives 21 even if the player was also removed, and
        // a cancel with no known cause gives 10.
        const uint32_t message = transport->IsGameFull()          ? 21
                                 : transport->WasRemovedFromGame() ? 23
                                 : transport->IsHostDeclined()     ? 11
                                 : transport->IsJoinDeclined()     ? 12
                                                                   : 10;
        BeginCleanUp(message);
        // After a removal from the game the server state is kept; the other causes reset it.
        if (message != 23) transport->ResetServerState();
    }
}

void NetworkMan::CheckPlayerSet()
{
    // A refusal takes its message from the table: reason 2 gives 13 and reason 5 gives 25, while 6
    // is past the end and gives 0. Without a refusal, a joined client gets 24 and anyone else 3.
    uint32_t message = 3;
    if (m_pPlayerSet->HasRefusal()) {
        const uint8_t reason = m_pPlayerSet->GetRefusalReason();
        message = reason < std::size(kRefusalMessages) ? kRefusalMessages[reason] : 0;
    } else if (s_bJoinedAsClient) {
        message = 24;
    }
    // A reason the table does not know ends the session without a message to wait for.
    m_bMessagePending = message != 0;
    ShowMessage(message, 0);
    StartCleanUp(true);
}

void NetworkMan::FailWithMessage(uint32_t message)
{
    // Set before StartCleanUp, which keeps it for a failure. Unlike BeginCleanUp, this path sends
    // no leave packet and does not open the player review.
    m_bMessagePending = 1;
    ShowMessage(message, 0);
    StartCleanUp(true);
}

void NetworkMan::SendPeers()
{
    tNetAddress peers[kMaxPeers];
    uint32_t n = 0;
    // Walks from the last player to the first: three players are read as 2, 1, 0, and an empty set
    // reads none. It stops when the array is full.
    for (uint32_t i = m_pPlayerSet->GetNumPlayers(); i-- > 0 && n < kMaxPeers;) {
        const tNetPlayer* p = m_pPlayerSet->GetPlayer(i);
        if (p->GetFlag(kNetPlayerJoined) && !p->GetFlag(kNetPlayerLocal)) peers[n++] = p->GetAddress();
    }
    if (m_pMirror) m_pMirror->SetPeers(peers, n);
    // A joiner's copy of the set-up comes from the host's lead player only.
    const tNetPlayer* lead = m_pPlayerSet->GetLeadPlayer();
    // On the host the lead player is local, so no sender is set there.
    if (m_pMirror && lead && !lead->GetFlag(kNetPlayerLocal)) m_pMirror->SetSender(lead->GetAddress());
    if (m_pSequencer) m_pSequencer->SetPeers(peers, n);
    if (m_pResyncher) m_pResyncher->SetSynchs(peers, n);
}

void NetworkMan::CountResults()
{
    NetPellumResult pellums[NetworkLink::kMaxPellums];
    const int32_t n = NetworkLink::GetPellumResults(pellums);
    // Without a creature manager the last results stay as they were.
    if (n < 0) return;
    // Totals are rebuilt from zero on each call, so creatures are not counted twice. Two creatures
    // of one team with 2 kills and 1 kill, one of them dead, give 3 kills and 1 loss.
    for (PlayerResult& r : m_aResults) r.uKills = r.uLosses = 0;
    for (int32_t i = 0; i < n && i < static_cast<int32_t>(NetworkLink::kMaxPellums); ++i) {
        // Only four teams have a record.
        if (pellums[i].nTeam < 0 || pellums[i].nTeam >= static_cast<int32_t>(kMaxResults)) continue;
        PlayerResult& r = m_aResults[pellums[i].nTeam];
        r.uKills += pellums[i].uKills;
        r.uLosses += pellums[i].bDead;
    }
}

void NetworkMan::DispatchPackets()
{
    tNetSession* session = m_pDispatchSession;
    // Nothing is read while the session is busy; the packets wait for a later tick.
    if (!session || session->TestFlag(kSessionBusy)) return;
    uint8_t buffer[tNetSession::kReceiveBuffer];
    tNetAddress from;
    uint32_t length = 0;
    while (session->Receive(&from, &length, buffer, sizeof(buffer))) {
        if (length < tNetSession::kHeadSize) continue;
        const uint8_t channel = buffer[0];
        // The length leaves out two bytes but the buffer is passed from its start: a packet of 10
        // bytes gives 8, with the channel byte still at index 0.
        const uint32_t payload = length - 2;
        // Small numbers index the table, and an empty slot drops the packet. Numbers in the player
        // id range all go to the player set.
        if (channel < std::size(m_apDispatch)) {
            if (m_apDispatch[channel]) m_apDispatch[channel]->ProcessPacket(from, buffer, payload);
        } else if (channel >= tNetPlayerSet::kFirstId && channel <= tNetPlayerSet::kLastId &&
                   m_apDispatch[kPlayerSetChannel]) {
            m_apDispatch[kPlayerSetChannel]->ProcessPacket(from, buffer, payload);
        }
        // The session may have closed on the packet; the rest waits.
        if (m_pDispatchSession != session || session->TestFlag(kSessionBusy)) return;
    }
}

// --- Clean-up ----------------------------------------------------------------------------

void NetworkMan::StartCleanUp(bool failed)
{
    // A wanted leave waits for no answer; a failure keeps the pending mark its caller set.
    if (!failed) m_bMessagePending = 0;
    m_uAction = kNetActionNone;
    // Replaces all flags at once, so the host, lobby and open-match flags go too. Anything that
    // depends on them has to be read before this call.
    m_uFlags = 1u << kNetworkBusy;
    m_bFailed = failed;
    m_bCleaningUp = 1;
    SetState(&NetworkMan::UpdateCleanUp);
    Log("NetworkMan::BeginCleanUp - NetiPhoneAbstract::GetInstance()->DisconnectFromNetwork");
    NetiPhoneAbstract::GetInstance()->DisconnectFromNetwork();
}

void NetworkMan::BeginCleanUp(uint32_t message)
{
    // Read first, since the answer may depend on the lobby flag that StartCleanUp wipes.
    const bool decided = IsMatchDecided();
    if (message == 3 && !decided && !TestFlag(kNetworkLobby)) NetworkLink::ReturnToPlayerReview();
    m_bMessagePending = 1;
    ShowMessage(message, 0);
    // Sent before StartCleanUp disconnects the transport.
    if (!decided && m_pPlayerSet) m_pPlayerSet->SendLeave();
    StartCleanUp(true);
}

void NetworkMan::OnAppBecameActive()
{
    // Coming back to the foreground with a session under way ends it as a failed connection.
    if (!TestFlag(kNetworkIdle) && !m_bCleaningUp) BeginCleanUp(24);
}

// Called again each tick until the object reports through flag 0 that it has closed; false means
// "not yet". A null object counts as done, which lets UpdateCleanUp repeat its whole list.
template <class T>
bool NetworkMan::CloseAndDestroy(T*& pObject, tNetChannel*& pDispatch)
{
    if (!pObject) return true;
    // Types that have Kill are ended with it, the others with Close; the choice is made when the
    // template is compiled.
    if constexpr (requires { pObject->Kill(); })
        pObject->Kill();
    else
        pObject->Close();
    if (!pObject->TestFlag(0)) return false;
    // The slot is emptied before the object is deleted, or DispatchPackets would call a destroyed
    // channel. A slot that holds something else is left alone.
    if (pDispatch == pObject) pDispatch = nullptr;
    tNetMemory::Delete(pObject);
    pObject = nullptr;
    return true;
}

void NetworkMan::UpdateCleanUp()
{
    if (m_pThrottle) m_pThrottle->SetTarget(0);
    // The || stops at the first object still closing, so the next one is not touched until it has
    // gone. The session comes after this list because the channels were opened on it.
    if (!CloseAndDestroy(m_pResyncher, m_apDispatch[5]) || !CloseAndDestroy(m_pDataPipe, m_apDispatch[4]) ||
        !CloseAndDestroy(m_pSequencer, m_apDispatch[3]) || !CloseAndDestroy(m_pMirror, m_apDispatch[0]) ||
        !CloseAndDestroy(m_pPlayerSet, m_apDispatch[kPlayerSetChannel]))
        return;
    // CloseAndDestroy sets m_pSession to null, so the address is kept for the comparison below; it
    // is not followed after the delete.
    tNetSession* session = m_pSession;
    if (!CloseAndDestroy(m_pSession, m_apDispatch[kSessionChannel])) return;
    if (session && m_pDispatchSession == session) m_pDispatchSession = nullptr;
    // Waits for the player to answer 1 or 2. Without an overlay no answer could come and the
    // clean-up would hang here.
    if (m_bMessagePending && NetworkLink::HasMessageOverlay()) {
        const int32_t result = NetworkLink::TakeResult(kMessageId);
        if (result != 1 && result != 2) return;
        m_bMessagePending = 0;
        ShowMessage(0, 0);
    }
    // Shown after a search or a hosting attempt when no other message is up. The next line then
    // holds the clean-up for its 1000 ms.
    if (m_bShowDisconnecting && m_uMessage == 0) ShowMessage(7, 1000);
    if (!ShowMessage(0, 0)) return;
    m_bShowDisconnecting = 0;
    s_bJoinedAsClient = 0;
    m_uAction = kNetActionNone;
    // The idle flag comes back only when everything is gone, together with the mark of a failure.
    m_uFlags = 1u << kNetworkIdle | (m_bFailed ? 1u << kNetworkLastFailed : 0);
    m_bCleaningUp = 0;
    SetState(&NetworkMan::UpdateIdle);
}

bool NetworkMan::CheckPlayers()
{
    const tNetPlayer* lead = m_pPlayerSet ? m_pPlayerSet->GetLeadPlayer() : nullptr;
    if (lead) {
        // Alone means that the lead player's peer cannot be reached or that at most one player is
        // left. While the results screen shows, that is accepted.
        const bool alone = lead->IsPeerUnavailable() || m_pPlayerSet->GetNumPlayers() <= 1;
        if (!alone || NetworkLink::IsResultsScreenShown()) return true;
    }
    if (lead) NetworkLink::OnAllPlayersLeft();
    BeginCleanUp(3);
    return false;
}

// --- Set-up states -----------------------------------------------------------------------

void NetworkMan::UpdateIdle()
{
    if (m_uAction == kNetActionSearch) {
        m_uAction = kNetActionNone;
        SetState(&NetworkMan::UpdateSearch1);
    } else if (m_uAction == kNetActionHost) {
        m_uAction = kNetActionNone;
        SetState(&NetworkMan::UpdateHost1);
    }
}

void NetworkMan::UpdateSearch1()
{
    // Makes the later clean-up show the disconnecting message.
    m_bShowDisconnecting = 1;
    m_pSession->StartSearch();
    SetState(&NetworkMan::UpdateSearch2);
}

void NetworkMan::UpdateSearch2()
{
    ShowMessage(5, 1000);
    // Busy is tested before the result flag, which counts only once the session has finished; the
    // join and host states do the same.
    if (m_pSession->TestFlag(kSessionBusy)) return;
    if (!m_pSession->TestFlag(kSessionSearching)) return FailSilently();
    if (!NetiPhoneAbstract::IsPeerToPeer() && !NetiPhoneAbstract::GetInstance()->IsConnected()) return;
    if (!ShowMessage(0, 0)) return;
    // The failure of the last session stays told until the next clean-up.
    m_uFlags = 1u << kNetworkBrowsing | (m_uFlags & 1u << kNetworkLastFailed);
    SetState(&NetworkMan::UpdateBrowse);
}

void NetworkMan::UpdateBrowse()
{
    // Other actions return early and stay in the slot; only a handled one is cleared at the end.
    const uint32_t action = m_uAction;
    if (action == kNetActionSearch) {
        SetFlags(false, {kNetworkBrowsing});
        SetState(&NetworkMan::UpdateSearch1);
    } else if (action == kNetActionJoin) {
        SetState(&NetworkMan::UpdateJoin);
    } else if (action == kNetActionHost) {
        SetState(&NetworkMan::UpdateHost1);
    } else {
        return;
    }
    m_uAction = kNetActionNone;
}

void NetworkMan::UpdateJoin()
{
    ShowMessage(6, 1000);
    if (!NetiPhoneAbstract::IsPeerToPeer()) {
        NetiPhoneAbstract* transport = NetiPhoneAbstract::GetInstance();
        if (transport->IsCancelled()) return transport->IsGameFull() ? BeginCleanUp(21) : FailSilently();
        if (!transport->IsConnected()) return;
    }
    if (m_pSession->TestFlag(kSessionBusy)) return;
    if (!m_pSession->TestFlag(kSessionJoined)) return FailSilently();
    // Lets CheckPlayerSet report a failed connection instead of departed players; the end of the
    // clean-up clears it.
    s_bJoinedAsClient = 1;
    SetState(&NetworkMan::UpdateOpenChannels);
}

void NetworkMan::UpdateHost1()
{
    m_bShowDisconnecting = 1;
    const tNetPlayer* lead = m_pPlayerSet ? m_pPlayerSet->GetLeadPlayer() : nullptr;
    // Nobody to host for: there is no game to name.
    if (!lead) return FailSilently();
    m_pSession->Host(lead->GetName());
    SetState(&NetworkMan::UpdateHost2);
}

void NetworkMan::UpdateHost2()
{
    // The 3000 ms also delay the lobby, because UpdateWaitPlayerSet has to take this message down
    // first.
    ShowMessage(6, 3000);
    if (m_pSession->TestFlag(kSessionBusy)) return;
    if (!m_pSession->TestFlag(kSessionHosting)) return FailSilently();
    // Set before the next state, which opens the mirror as host or as joiner by this flag.
    SetFlags(true, {kNetworkHost});
    SetState(&NetworkMan::UpdateOpenChannels);
}

void NetworkMan::UpdateOpenChannels()
{
    if (!m_pPlayerSet) return FailSilently();
    m_pPlayerSet->Open(m_pSession);
    m_pPlayerSet->SetAcceptingPlayers(true);
    m_pMirror = tNetMemory::New<tNetMirror>();
    // Each object is made only if the one before it was, so the test of m_pResyncher alone covers
    // all four. Those made before a failure are left to the clean-up.
    m_pSequencer = m_pMirror ? tNetMemory::New<tNetSequencer>() : nullptr;
    m_pDataPipe = m_pSequencer ? tNetMemory::New<tNetDataPipe>() : nullptr;
    m_pResyncher = m_pDataPipe ? tNetMemory::New<tNetResyncher>() : nullptr;
    m_apDispatch[0] = m_pMirror;
    m_apDispatch[3] = m_pSequencer;
    m_apDispatch[4] = m_pDataPipe;
    m_apDispatch[5] = m_pResyncher;
    if (!m_pResyncher) return FailSilently();
    m_pMirror->SetName("network manager");
    m_pMirror->Open(TestFlag(kNetworkHost));
    m_pMirror->SetChannel(0);
    m_pMirror->SetSession(m_pSession);
    m_pSequencer->Open(m_pSession);
    m_pDataPipe->Open(m_pSession);
    tNetSnapshot* local;
    tNetSnapshot* working;
    NetworkLink::GetSnapshots(&local, &working);
    m_pResyncher->SetSnapshots(local, working);
    m_pResyncher->Open(m_pSession);
    // Makes TimedUpdate call SendPeers in this same tick, so the new channels learn their peers.
    ++m_uDataVersion;
    SetState(&NetworkMan::UpdateWaitPlayerSet);
}

void NetworkMan::UpdateWaitPlayerSet()
{
    if (m_pPlayerSet->TestFlag(kPlayerSetBusy)) return;
    if (!m_pPlayerSet->TestFlag(kPlayerSetRunning)) return FailSilently();
    if (m_pSequencer->TestFlag(kSequencerBusy)) return;
    // A host may wait alone, so only a joiner is checked. After a false answer the clean-up state
    // is already set and must not be overwritten.
    if (!TestFlag(kNetworkHost) && !CheckPlayers()) return;
    if (!ShowMessage(0, 0)) return;
    const tNetPlayer* lead = m_pPlayerSet->GetLeadPlayer();
    m_bTurnOwnerLocal = lead && lead->GetFlag(kNetPlayerLocal);
    // The lead player owns the turn at first; without one there is no owner.
    m_uTurnOwner = lead ? lead->GetId() : kNoOwner;
    ++m_uDataVersion;
    SetFlags(false, {kNetworkBusy});
    // From here NeedsOpenMatch can let the match requests through, and IsMatchDecided treats
    // missing game logic as undecided.
    SetFlags(true, {kNetworkMatchOpen, kNetworkLobby});
    SetState(&NetworkMan::UpdateLobby);
}

