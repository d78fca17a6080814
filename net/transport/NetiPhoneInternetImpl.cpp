/*
 * Talks to the game server over one UDP socket, as a state machine with a single active request
 * and one queued behind it. Each tick first takes in at most one datagram, whose reply may end the
 * active request, then sends, resends or times out what is active, with the owner building the
 * bytes. Registration comes first: until the server has accepted the user, other requests wait
 * behind it. Replies fill the records that the getters copy out and that relaying to the room
 * depends on. All of this runs under one recursive lock, because the methods call each other and
 * the owner while holding it.
 */
#include "net/transport/NetiPhoneInternetImpl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/transport/NetiPhoneInternet.h"
#include "net/session/tNetBytes.h"

namespace {

// Guards the host name apart from any instance, since the name can be set before one exists.
std::mutex s_hostLock;
std::string s_hostName;

}  // namespace

// Indexed directly by state value, so the order must match eMatchingState entry for entry.
const char* const NetiPhoneInternetImpl::g_MatchingStateNames[kStateCount] = {
    "eMatchingIdle",     "eMatchingClientVersionOld", "eMatchingRequestTimedOut", "eMatchingCreateUser",
    "eMatchingHostGame", "eMatchingSearchGame",       "eMatchingJoinGame",        "eMatchingInLobby",
    "eMatchingInGame",   "eMatchingHideGame",         "eMatchingLeaveGame"};

void NetiPhoneInternetImpl::SetServerHostName(const char* pName)
{
    std::lock_guard<std::mutex> hold(s_hostLock);
    s_hostName = pName ? pName : "";
}

std::string NetiPhoneInternetImpl::GetServerHostName()
{
    std::lock_guard<std::mutex> hold(s_hostLock);
    return s_hostName;
}

// The limits are compared with "greater than", so a create-user request goes out at tick 0 and
// again at tick 151, not 150.
uint32_t NetiPhoneInternetImpl::GetTimeout(int32_t state)
{
    switch (state) {
    case eMatchingCreateUser: return 150;
    case eMatchingHostGame:
    case eMatchingSearchGame: return 250;
    default: return 500;
    }
}

NetiPhoneInternetImpl::NetiPhoneInternetImpl(NetiPhoneInternet* pOwner)
    : m_pOwner(pOwner), m_Reachability(GetServerHostName().c_str())
{
    m_Reachability.Init(false);
    m_Reachability.StartNotifier();
    // Published last, so GetExisting cannot hand another thread an instance whose monitor is not
    // started yet.
    s_pCurrent = this;
}

NetiPhoneInternetImpl::~NetiPhoneInternetImpl()
{
    NetiPhoneInternetImpl* self = this;
    // Clears the pointer only if it still names this object; when a newer instance has already
    // replaced it, that one stays published.
    s_pCurrent.compare_exchange_strong(self, nullptr);
}

void NetiPhoneInternetImpl::SleepSocket()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Only raises a flag: an open socket stays open and ticks go on, but tryConnectSocket makes no
    // new connection until the wake call.
    m_bGoneToSleep = true;
    std::printf("NetiPhoneInternet SleepSocket\n");
}

void NetiPhoneInternetImpl::WakeUpSocket()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_bGoneToSleep = false;
    std::printf("NetiPhoneInternet WakeUpSocket\n");
}

void NetiPhoneInternetImpl::disconnectAndCloseSocket()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (!m_pSocket) {
        std::printf("NetiPhoneInternet disconnectAndCloseSocket no socket to close\n");
        return;
    }
    if (!m_pSocket->IsOpen()) {
        std::printf("NetiPhoneInternet disconnectAndCloseSocket already closed\n");
        return;
    }
    // The socket goes before the complete reset, which therefore finds nothing to close; that is
    // why the connected flag is cleared here as well.
    m_pSocket.reset();
    m_bSocketConnected = false;
    ResetServerStateCompletely();
    std::printf("NetiPhoneInternet disconnectAndCloseSocket\n");
}

void NetiPhoneInternetImpl::Update()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_bGoneToSleep) std::printf("SLEEPING\n");
    // The first tick checks at once, without counting; after that the counter reaches 250 and
    // starts again from 0.
    if (!m_bReachabilityChecked || ++m_uTicksSinceReachability >= kReachabilityTicks) {
        m_Reachability.Refresh();
        m_bReachabilityChecked = true;
        m_uTicksSinceReachability = 0;
    }
    // Receiving comes before the timer below, so a reply that arrives on the very tick of a
    // time-out still ends its request instead of causing a resend.
    if (m_bSocketConnected) {
        uint32_t from = 0;
        uint16_t port = 0;
        const int32_t size = m_pSocket->Receive(m_ReceiveBuffer, kReceiveBytes, &from, &port);
        // A negative size means there is nothing to handle. The cap keeps the handler inside the
        // buffer should the reported size exceed it.
        if (size >= 0) HandleDatagram(m_ReceiveBuffer, std::min<size_t>(size, kReceiveBytes));
    }
    // Repeated every tick until the user exists; setMatchingState ignores it when registration is
    // already active or queued.
    if (!m_bUserCreated) setMatchingState(eMatchingCreateUser);
    if (m_MatchingState == eMatchingIdle || m_MatchingState == eMatchingClientVersionOld) return;
    if (m_uTicksSinceLastServerRequest > GetTimeout(m_MatchingState)) {
        // The test comes before the increment, so a request is sent once and resent four times.
        // For create-user the sends fall on ticks 0, 151, 302, 453 and 604, and the state becomes
        // timed out on tick 755.
        if (m_uNumServerResends > kMaxResends) {
            setMatchingState(eMatchingRequestTimedOut);
        } else {
            m_uTicksSinceLastServerRequest = 0;
            ++m_uNumServerResends;
        }
    }
    // A zero count marks both a newly started state and a resend, so setting the counter to 0 is
    // how the rest of the class asks for a send.
    if (m_uTicksSinceLastServerRequest == 0 && m_pOwner) m_pOwner->ServerSendRequest();
    ++m_uTicksSinceLastServerRequest;
}

// Starts, queues or ends a request. Passing idle means "the active one is finished" and promotes
// the queued one; any other state starts at once if the machine is idle, or else takes the single
// queue slot.
void NetiPhoneInternetImpl::setMatchingState(int32_t state)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    const bool final = state == eMatchingClientVersionOld || state == eMatchingRequestTimedOut;
    // The two final states cut in from anywhere and empty the queue, so nothing is promoted after
    // them.
    if (final && state != m_MatchingState) {
        m_MatchingState = state;
        m_MatchingStateNext = eMatchingIdle;
        std::printf("\n******** m_MatchingState %s\n", g_MatchingStateNames[state]);
        return;
    }
    // A final state ignores further requests. ResetServerState leads out of the time-out, but not
    // out of the old-version state.
    if (m_MatchingState == eMatchingClientVersionOld || m_MatchingState == eMatchingRequestTimedOut) return;
    // An unregistered user gets registration started first. Asking for host game while idle makes
    // create-user active, and the host request then falls through to the queue slot below.
    if (state != eMatchingCreateUser && !m_bUserCreated) setMatchingState(eMatchingCreateUser);
    if (state == eMatchingIdle) {
        if (m_MatchingState != eMatchingIdle) {
            m_MatchingState = eMatchingIdle;
            m_uNumServerResends = 0;
        }
        // The promoted request gets a zero tick count, so the next timer pass sends it without
        // waiting.
        if (m_MatchingStateNext != eMatchingIdle) {
            m_MatchingState = m_MatchingStateNext;
            m_uTicksSinceLastServerRequest = 0;
            m_MatchingStateNext = eMatchingIdle;
        }
        return;
    }
    // Asking again for what is active or queued changes nothing, so a caller may repeat itself
    // without restarting the timer or the resend count.
    if (state == m_MatchingState || state == m_MatchingStateNext) return;
    if (m_MatchingState != eMatchingIdle) {
        if (m_MatchingStateNext != eMatchingIdle) {
            std::printf("*********** non idle state %s skipped for %s!!!\n", g_MatchingStateNames[m_MatchingStateNext],
                        g_MatchingStateNames[state]);
            std::printf("current %s\nqueued %s\nrequested %s\n", g_MatchingStateNames[m_MatchingState],
                        g_MatchingStateNames[m_MatchingStateNext], g_MatchingStateNames[state]);
        }
        // The newest request wins the slot: with search active and join queued, asking for leave
        // drops the join. The active request also gets its resend allowance back.
        m_MatchingStateNext = state;
        m_uNumServerResends = 0;
        return;
    }
    m_MatchingState = state;
    m_uTicksSinceLastServerRequest = 0;
    m_uNumServerResends = 0;
    std::printf("\n******** m_MatchingState %s\n", g_MatchingStateNames[state]);
}

void NetiPhoneInternetImpl::HandleDatagram(const uint8_t* pBytes, size_t size)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // This has to pass before any field is read, because the fixed offsets used below and in
    // HandleReply have no length checks of their own.
    if (!WPIsReadable(pBytes, size)) {
        ++m_uNumRepliesRefused;
        return;
    }
    const uint32_t type = tNetReadU32(pBytes + 16);
    const int32_t answered = AnsweredState(type);
    const bool inRoom = m_MatchingState == eMatchingInLobby || m_MatchingState == eMatchingInGame;
    // A reply that ends a request counts only while that request is active or the machine is idle.
    // A late search reply during a join would otherwise end the join. The failed room ping is
    // accepted in both lobby and game, as both keep the room alive.
    if (answered != eMatchingIdle && m_MatchingState != eMatchingIdle && m_MatchingState != answered &&
        !(answered == eMatchingInLobby && inRoom)) {
        ++m_uNumStaleReplies;
        return;
    }
    m_eLastServerPacketResponse = static_cast<int32_t>(type);
    HandleReply(type, pBytes, size);
}

int32_t NetiPhoneInternetImpl::AnsweredState(uint32_t type)
{
    switch (type) {
    case eWPT_CREATEUSER_ACK_SUCCESS: return eMatchingCreateUser;
    case eWPT_CREATE_JOIN_GAME_ACK_SUCCESS:
    case eWPT_CREATE_JOIN_GAME_ACK_FAIL: return eMatchingHostGame;
    case eWPT_SEARCH_GAME_ACK_SUCCESS:
    case eWPT_SEARCH_GAME_ACK_FAIL:
    case eWPT_SEARCH_GAME_NAMED_ACK_SUCCESS:
    case eWPT_SEARCH_GAME_NAMED_ACK_FAIL: return eMatchingSearchGame;
    case eWPT_JOIN_GAME_ACK_SUCCESS:
    case eWPT_JOIN_GAME_ACK_FAIL: return eMatchingJoinGame;
    case eWPT_PING_UPDATE_ROOM_ACK_FAIL: return eMatchingInLobby;
    case eWPT_LEAVE_ROOM_ACK_SUCCESS: return eMatchingLeaveGame;
    case eWPT_HIDE_ROOM_ACK_SUCCESS:
    case eWPT_HIDE_ROOM_ACK_FAIL: return eMatchingHideGame;
    // Types that end no request, such as peer data, kick replies, successful pings and the failed
    // create-user, map to idle and so are not dropped as stale.
    default: return eMatchingIdle;
    }
}

void NetiPhoneInternetImpl::HandleReply(uint32_t type, const uint8_t* p, size_t size)
{
    switch (type) {
    case eWPT_CLIENT_VERSION_OLD:
        setMatchingState(eMatchingClientVersionOld);
        std::printf("eWPT_CLIENT_VERSION_OLD\n");
        break;
    case eWPT_PEER_DATA_IN_GAME:
    case eWPT_PEER_DATA_IN_LOBBY:
        if (size > kMaxRelayDatagram) {
            ++m_uNumPacketsReceivedTooLong;
        } else if (tNetReadU32(p + 24) != m_uGameID || m_uGameID == 0) {
            ++m_uNumForeignRoomPackets;
        } else {
            m_ReceiveQueue.Push(p + kWPPeerDataHeader, static_cast<uint32_t>(size - kWPPeerDataHeader),
                                tNetReadU32(p + 20));
        }
        break;
    case eWPT_CREATEUSER_ACK_SUCCESS:
        // The user flag is still false here, so setMatchingState first asks for create-user again.
        // That is ignored because it is the active state, and the call then goes on to idle and
        // promotes what waited.
        setMatchingState(eMatchingIdle);
        m_User.m_uUserID = tNetReadU32(p + 20);
        m_User.m_uEnterGameKey = tNetReadU32(p + 24);
        m_User.m_bDLCButton = p[28];
        m_uEnterRoomKey = m_User.m_uEnterGameKey;
        m_bUserCreated = true;
        std::printf("eWPT_CREATEUSER_ACK_SUCCESS userID %d enterRoomKey %d\n", static_cast<int>(m_User.m_uUserID),
                    static_cast<int>(m_uEnterRoomKey));
        break;
    case eWPT_CREATEUSER_ACK_FAIL: std::printf("eWPT_CREATEUSER_ACK_FAIL\n"); break;
    case eWPT_CREATE_JOIN_GAME_ACK_SUCCESS:
        m_CreatedGame.m_uGameID = tNetReadU32(p + 20);
        m_CreatedGame.m_uLeaveGameKey = tNetReadU32(p + 24);
        m_uGameID = m_CreatedGame.m_uGameID;
        m_bIsGameConnected = true;
        m_uLeaveRoomKey = m_CreatedGame.m_uLeaveGameKey;
        // Idle must come first, since asking for the lobby while the host request is active would
        // only queue it. If another request was waiting, it becomes active and the lobby takes the
        // slot behind it.
        setMatchingState(eMatchingIdle);
        setMatchingState(eMatchingInLobby);
        break;
    case eWPT_CREATE_JOIN_GAME_ACK_FAIL:
        m_uCreateJoinRoomFail = tNetReadU32(p + 20);
        setMatchingState(eMatchingIdle);
        // The server no longer knows this user, so the user flag is dropped and hosting asked for
        // again: create-user becomes active, host game waits behind it, and no cancel reason is
        // reported.
        if (m_uCreateJoinRoomFail == kWPReasonUserUnknown) {
            ResetServerState();
            setMatchingState(eMatchingHostGame);
        } else {
            m_MatchingCancelledReason = 2;
        }
        break;
    case eWPT_SEARCH_GAME_ACK_SUCCESS:
    case eWPT_SEARCH_GAME_NAMED_ACK_SUCCESS: {
        // The count is read as signed and clamped, so 0xFFFFFFFF becomes -1 and then 0. All
        // entries are copied whatever the count, so readers must stop at m_NumGames.
        m_SearchResults.m_NumGames =
            std::clamp(static_cast<int32_t>(tNetReadU32(p + 20)), 0, static_cast<int32_t>(kWPMaxGames));
        for (uint32_t i = 0; i < kWPMaxGames; ++i) {
            // Entries are 80 bytes apart after a 24-byte start, so entry 2 begins at byte 184.
            const uint8_t* entry = p + 24 + 80 * i;
            sSearchGameInfo& game = m_SearchResults.m_games[i];
            game.m_uGameID = tNetReadU32(entry);
            WPReadText(entry + 4, kWPTextWidth, game.m_sGameName);
            WPReadText(entry + 36, kWPTextWidth, game.m_sSchemeName);
            game.m_uSchemeID = tNetReadU32(entry + 68);
            game.m_uMaxPlayers = tNetReadU32(entry + 72);
            game.m_uNumPlayers = std::min(tNetReadU32(entry + 76), kWPMaxRoomPlayers);
        }
        setMatchingState(eMatchingIdle);
        m_bIsGameConnected = true;
        break;
    }
    case eWPT_SEARCH_GAME_ACK_FAIL:
    case eWPT_SEARCH_GAME_NAMED_ACK_FAIL: setMatchingState(eMatchingIdle); break;
    // This reply sets the leave key and the player names but not m_uGameID, which must come from
    // SetGameID before peer packets of the joined room are accepted.
    case eWPT_JOIN_GAME_ACK_SUCCESS:
        m_JoinedGame.m_uLeaveGameKey = tNetReadU32(p + 20);
        m_JoinedGame.m_uNumPlayers = std::min(tNetReadU32(p + 24), kWPMaxRoomPlayers);
        for (uint32_t i = 0; i < kWPMaxRoomPlayers; ++i)
            WPReadText(p + 28 + kWPTextWidth * i, kWPTextWidth, m_JoinedGame.m_Players[i]);
        m_uLeaveRoomKey = m_JoinedGame.m_uLeaveGameKey;
        setMatchingState(eMatchingIdle);
        setMatchingState(eMatchingInLobby);
        m_bIsGameConnected = true;
        break;
    case eWPT_JOIN_GAME_ACK_FAIL:
        m_uJoinRoomFail = tNetReadU32(p + 20);
        setMatchingState(eMatchingIdle);
        // 4 is what the owner reports as a full game, 3 as any other declined join.
        m_MatchingCancelledReason = m_uJoinRoomFail == kWPReasonGameFull ? 4 : 3;
        break;
    case eWPT_PING_UPDATE_ROOM_ACK_SUCCESS:
        m_RoomInfo.m_uGameID = tNetReadU32(p + 20);
        for (uint32_t i = 0; i < kWPMaxRoomPlayers; ++i)
            WPReadText(p + 24 + kWPTextWidth * i, kWPTextWidth, m_RoomInfo.m_Players[i]);
        m_RoomInfo.m_uNumPlayers = std::min<uint8_t>(p[152], kWPMaxRoomPlayers);
        m_RoomInfo.m_bHidden = p[153];
        // The lobby and game states repeat their request at each time-out, and every repeat counts
        // as a resend. Without this reset a healthy room would time out after a few answered
        // pings.
        if (m_MatchingState == eMatchingInLobby || m_MatchingState == eMatchingInGame) m_uNumServerResends = 0;
        break;
    case eWPT_PING_UPDATE_ROOM_ACK_FAIL:
        setMatchingState(eMatchingIdle);
        // 5 tells the owner that the player was removed; other ping failures give 1.
        m_MatchingCancelledReason = tNetReadU32(p + 20) == kWPReasonRemoved ? 5 : 1;
        break;
    case eWPT_LEAVE_ROOM_ACK_SUCCESS:
        setMatchingState(eMatchingIdle);
        m_uLeaveRoomKey = 0;
        // A zero room id in this record stops sendSomeDataPeers from relaying.
        m_RoomInfo.m_uGameID = 0;
        m_RoomInfo.m_uNumPlayers = 0;
        m_RoomInfo.m_bHidden = 0;
        break;
    case eWPT_HIDE_ROOM_ACK_SUCCESS:
        setMatchingState(eMatchingIdle);
        setMatchingState(eMatchingInGame);
        break;
    case eWPT_HIDE_ROOM_ACK_FAIL: setMatchingState(eMatchingIdle); break;
    case eWPT_KICK_PLAYER_ACK_SUCCESS:
        // Runs with the lock held; being recursive, it lets the owner call back into this object
        // on the same thread.
        if (m_pOwner) m_pOwner->ConfirmKick(tNetReadU32(p + 20));
        break;
    case eWPT_KICK_PLAYER_ACK_FAIL: std::printf("eWPT_KICK_PLAYER_ACK_FAIL\n"); break;
    default: std::printf("unknown packet type receieved\n"); break;
    }
}

bool NetiPhoneInternetImpl::tryConnectSocket()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Returns the present state when there is nothing to do or no way to connect: already
    // connected, asleep or host unreachable.
    if (m_bSocketConnected || m_bGoneToSleep || !m_Reachability.GetStatus()) return m_bSocketConnected;
    // A socket left over from a failed connect is kept and tried again rather than remade.
    if (!m_pSocket) m_pSocket = std::make_unique<tNetUdpSocket>();
    if (!m_pSocket->IsOpen() && !m_pSocket->Open(0, 0)) {
        std::printf("NetiPhoneInternet socket could not be made\n");
        return false;
    }
    std::printf("Trying to connect to host...%s:%d\n", m_Reachability.GetHostName(), kWPServerPort);
    m_bSocketConnected = m_pSocket->Connect(m_Reachability.GetAddress(), kWPServerPort);
    if (m_bSocketConnected)
        std::printf("NetiPhoneInternet socket to %s:%d open\n", m_Reachability.GetHostName(), kWPServerPort);
    else
        std::printf("NetiPhoneInternet socket to %s:%d failed to connect\n", m_Reachability.GetHostName(), kWPServerPort);
    return m_bSocketConnected;
}

void NetiPhoneInternetImpl::sendSomeDataRawToServer(const uint8_t* pBytes, uint32_t length)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (!m_bSocketConnected) {
        // The bytes are dropped even if connecting succeeds now, so the caller's next send is the
        // first that can go out.
        tryConnectSocket();
        return;
    }
    m_pSocket->Send(pBytes, length);
}

void NetiPhoneInternetImpl::sendSomeDataPeers(const uint8_t* pBytes, uint32_t length)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (!m_bSocketConnected) {
        tryConnectSocket();
        return;
    }
    // The room record is filled by ping replies, so nothing is relayed before the first one, nor
    // to an empty room. The payload limit is 566 bytes; 567 is dropped without a count.
    if (m_RoomInfo.m_uGameID == 0 || m_RoomInfo.m_uNumPlayers <= 1 || length > kMaxRelayDatagram - kWPPeerDataHeader)
        return;
    uint8_t datagram[kMaxRelayDatagram];
    WPBeginPacket(datagram, kWPPeerDataHeader, m_RoomInfo.m_bHidden ? eWPT_PEER_DATA_IN_GAME : eWPT_PEER_DATA_IN_LOBBY);
    tNetWriteU32(datagram + 20, m_User.m_uUserID);
    tNetWriteU32(datagram + 24, m_RoomInfo.m_uGameID);
    // Skipping the copy for an empty payload allows a null pointer with length 0.
    if (length) std::memcpy(datagram + kWPPeerDataHeader, pBytes, length);
    m_pSocket->Send(datagram, kWPPeerDataHeader + length);
}

void NetiPhoneInternetImpl::sessionReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize,
                                                   uint32_t* pPeerId)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_ReceiveQueue.Pop(pBuffer, capacity, pSize, pPeerId);
}

void NetiPhoneInternetImpl::ResetServerState()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // An outdated client stays outdated: no reset lets it register again.
    if (m_MatchingState == eMatchingClientVersionOld) return;
    m_bIsGameConnected = false;
    m_bUserCreated = false;
    // The queued state is left alone, so a waiting request can still run once the user is
    // registered again.
    m_MatchingState = eMatchingIdle;
    std::printf("NetiPhoneInternet::ResetServerState\n");
}

void NetiPhoneInternetImpl::ResetServerStateCompletely()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    ResetServerState();
    if (m_pSocket && m_pSocket->IsOpen()) {
        m_pSocket.reset();
        m_bSocketConnected = false;
        std::printf("Closing Socket within ResetServerStateCompletely\n");
    }
    std::printf("NetiPhoneInternet::ResetServerStateCompletely\n");
}

// Each getter copies its value while the lock is held, so a whole record such as the search
// results cannot be half overwritten by a tick.
#define QIM_LOCKED_GET(type, name, expression)                   \
    type NetiPhoneInternetImpl::name()                           \
    {                                                            \
        std::lock_guard<std::recursive_mutex> hold(m_Lock);      \
        return expression;                                       \
    }
// Each call locks separately, so two getters in a row may see different ticks.
QIM_LOCKED_GET(int32_t, GetMatchingState, m_MatchingState)
QIM_LOCKED_GET(int32_t, GetQueuedState, m_MatchingStateNext)
QIM_LOCKED_GET(int32_t, GetCancelledReason, m_MatchingCancelledReason)
QIM_LOCKED_GET(int32_t, GetLastServerPacketResponse, m_eLastServerPacketResponse)
QIM_LOCKED_GET(bool, IsUserCreated, m_bUserCreated)
QIM_LOCKED_GET(bool, IsGameConnected, m_bIsGameConnected)
QIM_LOCKED_GET(bool, IsSocketConnected, m_bSocketConnected)
QIM_LOCKED_GET(bool, IsServerReachable, m_Reachability.GetStatus())
QIM_LOCKED_GET(uint32_t, GetGameID, m_uGameID)
QIM_LOCKED_GET(uint32_t, GetEnterRoomKey, m_uEnterRoomKey)
QIM_LOCKED_GET(uint32_t, GetLeaveRoomKey, m_uLeaveRoomKey)
QIM_LOCKED_GET(NetiPhoneInternetImpl::sUser, GetUser, m_User)
QIM_LOCKED_GET(NetiPhoneInternetImpl::sSearchResults, GetSearchResults, m_SearchResults)
QIM_LOCKED_GET(NetiPhoneInternetImpl::sJoinedGame, GetJoinedGame, m_JoinedGame)
QIM_LOCKED_GET(NetiPhoneInternetImpl::sRoomInfo, GetRoomInfo, m_RoomInfo)
QIM_LOCKED_GET(uint32_t, GetResends, m_uNumServerResends)
QIM_LOCKED_GET(int32_t, GetNumPacketsReceivedLost, m_ReceiveQueue.GetNumLost())
QIM_LOCKED_GET(int32_t, GetNumPacketsReceivedTooLong, m_uNumPacketsReceivedTooLong)
QIM_LOCKED_GET(int32_t, GetNumRepliesRefused, m_uNumRepliesRefused)
QIM_LOCKED_GET(int32_t, GetNumForeignRoomPackets, m_uNumForeignRoomPackets)
QIM_LOCKED_GET(int32_t, GetNumStaleReplies, m_uNumStaleReplies)
#undef QIM_LOCKED_GET

void NetiPhoneInternetImpl::ClearCancelledReason()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // The resets leave the reason standing, so it must be cleared here before a new attempt, or
    // the old refusal is still reported.
    m_MatchingCancelledReason = 0;
}

void NetiPhoneInternetImpl::SetGameConnected(bool connected)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_bIsGameConnected = connected;
}

void NetiPhoneInternetImpl::SetGameID(uint32_t id)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_uGameID = id;
}
