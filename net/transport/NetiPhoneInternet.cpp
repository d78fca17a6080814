/*
 * Plays over an online game server by way of a matching state. Calls such as hosting, searching
 * and joining only set that state on the NetiPhoneInternetImpl object; ServerSendRequest reads it
 * and builds the packet that belongs to it. The builders open a packet with WPBeginPacket, fill in
 * fields from offset 20 on and hand it to sendSomeDataRawToServer. What the server answered is
 * read back from the same object as room info, search results and last response. Kicks go another
 * way: they are sent at once and remembered in slots until confirmed.
 */
#include "net/transport/NetiPhoneInternet.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "net/session/tNetBytes.h"
#include "src/core/storage/QimClock.h"

namespace {

constexpr char kUserName[] = "p4 rel";
constexpr char kSchemeName[] = "iphone scheme name 2";
constexpr const char* kUserIdKey = "RSUIString";

// The system version's digits read as one number ("7.0.4" gives 704).
uint32_t SystemVersionNumber()
{
    uint32_t number = 0;
    // The bound keeps the number within 32 bits: the last digit is added to at most 99,999,999,
    // which gives at most 999,999,999.
    for (const char* p = GetOSBuild(); *p && number < 100000000u; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) number = number * 10 + static_cast<uint32_t>(*p - '0');
    return number;
}

}  // namespace

// Both clocks are read once, here, so the time parts of the id text that MakeUserIdString builds
// stay the same for the life of the object.
NetiPhoneInternet::NetiPhoneInternet()
    : m_nCreationTime(static_cast<int64_t>(GetSecondsSince1970())), m_uCreationClock(GetMillisecondsUnsigned())
{
}

NetiPhoneInternet::~NetiPhoneInternet() = default;

NetiPhoneInternet* NetiPhoneInternet::GetInstance()
{
    static NetiPhoneInternet s_transport;
    return &s_transport;
}

NetiPhoneInternetImpl* NetiPhoneInternet::GetImpl()
{
    // Made on first use and kept from then on, so a pointer taken at the start of a method stays
    // good to its end.
    if (!m_pImpl) m_pImpl = std::make_unique<NetiPhoneInternetImpl>(this);
    return m_pImpl.get();
}

void NetiPhoneInternet::Update() { GetImpl()->Update(); }

void NetiPhoneInternet::StartNetworkSearch(bool host)
{
    NetiPhoneInternetImpl* impl = GetImpl();
    impl->ClearCancelledReason();
    // A search that timed out earlier is reset first, so the new request does not start out from
    // the timed-out state.
    if (impl->GetMatchingState() == NetiPhoneInternetImpl::eMatchingRequestTimedOut) ResetServerState();
    std::printf(host ? "Starting network host game\n" : "Starting network search game\n");
    impl->setMatchingState(host ? NetiPhoneInternetImpl::eMatchingHostGame : NetiPhoneInternetImpl::eMatchingSearchGame);
}

void NetiPhoneInternet::DisconnectFromNetwork()
{
    NetiPhoneInternetImpl* impl = GetImpl();
    impl->ClearCancelledReason();
    // A game id of 0 means no room, and then there is nothing to leave and the matching state is
    // not touched.
    if (impl->GetRoomInfo().m_uGameID != 0) {
        impl->setMatchingState(NetiPhoneInternetImpl::eMatchingIdle);
        // The state is read back after the change to idle, and the request to leave is dropped if
        // it says timed out.
        if (impl->GetMatchingState() != NetiPhoneInternetImpl::eMatchingRequestTimedOut)
            impl->setMatchingState(NetiPhoneInternetImpl::eMatchingLeaveGame);
    }
    std::printf("disconnecting from network\n");
}

void NetiPhoneInternet::StopAdvertisingGame()
{
    // Goes through idle to the hide state, for which ServerSendRequest sends the hide-room packet.
    GetImpl()->setMatchingState(NetiPhoneInternetImpl::eMatchingIdle);
    GetImpl()->setMatchingState(NetiPhoneInternetImpl::eMatchingHideGame);
}

bool NetiPhoneInternet::IsCancelled()
{
    // Three things count as cancelled: a client version the server finds too old, a failed join
    // and a failed room ping. The last two hold only while they are the latest response.
    const int32_t last = GetImpl()->GetLastServerPacketResponse();
    return IsClientVersionOld() || last == eWPT_JOIN_GAME_ACK_FAIL || last == eWPT_PING_UPDATE_ROOM_ACK_FAIL;
}

bool NetiPhoneInternet::IsClientVersionOld()
{
    return GetImpl()->GetMatchingState() == NetiPhoneInternetImpl::eMatchingClientVersionOld;
}

bool NetiPhoneInternet::HasRequestTimedOut()
{
    return GetImpl()->GetMatchingState() == NetiPhoneInternetImpl::eMatchingRequestTimedOut;
}

void NetiPhoneInternet::ReceiveSomeData(uint8_t* pBuffer, uint32_t capacity, uint32_t* pSize, uint32_t* pPeerId)
{
    *pSize = *pPeerId = 0;
    GetImpl()->sessionReceiveSomeData(pBuffer, capacity, pSize, pPeerId);
}

uint32_t NetiPhoneInternet::GetNumFoundGames()
{
    // Results count only in the idle state, so while a search or another request is under way the
    // list reads as empty.
    if (GetImpl()->GetMatchingState() != NetiPhoneInternetImpl::eMatchingIdle) return 0;
    return static_cast<uint32_t>(GetImpl()->GetSearchResults().m_NumGames);
}

PeerInformationImpl* NetiPhoneInternet::GetFoundGame(uint32_t index)
{
    // Going through GetNumFoundGames also gives null outside the idle state, not only past the end
    // of the list.
    if (index >= GetNumFoundGames()) return nullptr;
    if (!m_pFoundGame) m_pFoundGame = std::make_unique<PeerInformationImpl>();
    const NetiPhoneInternetImpl::sSearchGameInfo& game = GetImpl()->GetSearchResults().m_games[index];
    // One record serves all calls, so the next call overwrites what an earlier pointer shows. The
    // game id becomes decimal text, which JoinGame turns back into a number: 1234 to "1234" to
    // 1234.
    m_pFoundGame->pPeerId = m_pFoundGame->pUUIDString = std::to_string(game.m_uGameID);
    m_pFoundGame->pPeerDescription = game.m_sGameName;
    m_pFoundGame->pPeerConnectionState = 0;
    m_pFoundGame->uMaxPlayers = game.m_uMaxPlayers;
    m_pFoundGame->uSchemeId = game.m_uSchemeID;
    return m_pFoundGame.get();
}

void NetiPhoneInternet::JoinGame(const char* pId)
{
    std::printf("Join a game\n");
    // The id is set before the state, because ServerJoinGame takes the game from it. Text that
    // does not start with a number gives 0.
    GetImpl()->SetGameID(static_cast<uint32_t>(std::strtoul(pId, nullptr, 10)));
    GetImpl()->setMatchingState(NetiPhoneInternetImpl::eMatchingJoinGame);
}

void NetiPhoneInternet::CleanUp() { std::printf("clean up\n"); }

uint32_t NetiPhoneInternet::GetNumPeersConnected()
{
    const uint32_t members = GetImpl()->GetRoomInfo().m_uNumPlayers;
    // The room's number includes this player, so 3 members mean 2 peers. The test keeps an empty
    // room at 0 instead of wrapping round to 4294967295.
    return members > 0 ? members - 1 : 0;
}

void NetiPhoneInternet::DisconnectPeer(uint32_t peerId)
{
    std::printf("disconnect peer %lld\n", static_cast<long long>(peerId));
    // The id goes into the first free slot, 0 meaning free. With all slots taken it is not stored,
    // and the loop below sends only the ids already there.
    for (uint32_t i = 0; i < kKickSlots; ++i) {
        if (m_aKickSlots[i] == 0) {
            m_aKickSlots[i] = peerId;
            std::printf("found a kick slot %d\n", static_cast<int>(i));
            break;
        }
    }
    // Asks again for each kick still unconfirmed, not just the new one, so an earlier request that
    // got no answer is repeated.
    for (uint32_t id : m_aKickSlots)
        if (id != 0) ServerRoomRequest(eWPT_KICK_PLAYER, kWPKickPlayerSize, id);
    std::printf("Disconnect a peer\n");
}

void NetiPhoneInternet::ConfirmKick(uint32_t userId)
{
    for (uint32_t& slot : m_aKickSlots) {
        // The test for 0 matters because free slots hold 0: without it, a confirmation for user 0
        // would match a free slot and be reported as found.
        if (slot == userId && userId != 0) {
            slot = 0;
            std::printf("ack found player %d to kick\n", static_cast<int>(userId));
            return;
        }
    }
    std::printf("ack could NOT find player %d to kick\n", static_cast<int>(userId));
}

const char* NetiPhoneInternet::MakeUserIdString()
{
    std::random_device device;
    char made[64];
    // Joins creation time, millisecond clock, a random number and the system version in
    // hexadecimal without padding, so the length varies. A time of 1700000000, for example,
    // contributes 6553f100.
    std::snprintf(made, sizeof(made), "%llx%llx%x%x", static_cast<unsigned long long>(m_nCreationTime),
                  static_cast<unsigned long long>(m_uCreationClock), static_cast<unsigned>(device()),
                  static_cast<unsigned>(SystemVersionNumber()));
    // Cuts the text to kUserIdLength characters; a shorter one already ends earlier and is
    // unchanged.
    made[kUserIdLength] = 0;
    SaveStore* store = SaveStore::GetInstance();
    // An id already in the store wins over the new one, so the user keeps the same id; the new
    // text is stored only when there is none.
    const std::string kept = store->GetString(kUserIdKey);
    if (kept.empty()) store->SetString(kUserIdKey, made);
    const std::string text = kept.empty() ? std::string(made) : kept.substr(0, kUserIdLength);
    // The text has at most kUserIdLength characters in either case, so m_sUserId needs room for
    // that many and the closing zero.
    std::memcpy(m_sUserId, text.c_str(), text.size() + 1);
    std::printf("replacement UUID: %s \n", m_sUserId);
    return m_sUserId;
}

void NetiPhoneInternet::ServerSendRequest()
{
    NetiPhoneInternetImpl* impl = GetImpl();
    const uint32_t user = impl->GetUser().m_uUserID;
    // States without a case here, idle among them, send nothing.
    switch (impl->GetMatchingState()) {
    case NetiPhoneInternetImpl::eMatchingCreateUser: ServerCreateUser(); break;
    case NetiPhoneInternetImpl::eMatchingHostGame: ServerHostGame(); break;
    case NetiPhoneInternetImpl::eMatchingSearchGame: ServerSearchGame(); break;
    case NetiPhoneInternetImpl::eMatchingJoinGame: ServerJoinGame(); break;
    case NetiPhoneInternetImpl::eMatchingInLobby:
    case NetiPhoneInternetImpl::eMatchingInGame: {
        // In the lobby and in the game alike, the ping carries the user at offset 20 and the game
        // at 24.
        uint8_t packet[kWPPingSize];
        WPBeginPacket(packet, kWPPingSize, eWPT_PING_UPDATE_ROOM);
        tNetWriteU32(packet + 20, user);
        tNetWriteU32(packet + 24, impl->GetGameID());
        impl->sendSomeDataRawToServer(packet, kWPPingSize);
        break;
    }
    case NetiPhoneInternetImpl::eMatchingHideGame:
        std::printf("sending a hide room message\n");
        ServerRoomRequest(eWPT_HIDE_ROOM, kWPHideRoomSize, user);
        break;
    case NetiPhoneInternetImpl::eMatchingLeaveGame: ServerLeaveRoom(); break;
    default: break;
    }
}

void NetiPhoneInternet::ServerCreateUser()
{
    NetiPhoneInternetImpl* impl = GetImpl();
    impl->SetGameConnected(false);
    uint8_t packet[kWPCreateUserSize];
    WPBeginPacket(packet, kWPCreateUserSize, eWPT_CREATEUSER);
    WPWriteText(packet + 20, kUserName, kWPTextWidth);
    // The id text is made or fetched at this point, so the first user request is also what puts a
    // new id into the store.
    WPWriteText(packet + 52, MakeUserIdString(), kUserIdLength);
    packet[94] = static_cast<uint8_t>(GetDeviceType());
    WPFinishPacket(packet, kWPCreateUserSize);
    impl->sendSomeDataRawToServer(packet, kWPCreateUserSize);
}

void NetiPhoneInternet::ServerHostGame()
{
    NetiPhoneInternetImpl* impl = GetImpl();
    impl->SetGameConnected(false);
    SaveStore* store = SaveStore::GetInstance();
    uint8_t packet[kWPCreateGameSize];
    WPBeginPacket(packet, kWPCreateGameSize, eWPT_CREATE_GAME);
    tNetWriteU32(packet + 20, impl->GetUser().m_uUserID);
    tNetWriteU32(packet + 24, store->GetUInt("WiFiGameMaxPlayers"));
    tNetWriteU32(packet + 28, store->GetUInt("WiFiGameStyle"));
    tNetWriteU32(packet + 32, impl->GetEnterRoomKey());
    // The two texts lie 32 bytes apart, at 36 and 68, and the private flag follows at 100. A
    // changed width would move the fields behind it.
    WPWriteText(packet + 36, store->GetString("WiFiGameName").c_str(), kWPTextWidth);
    WPWriteText(packet + 68, kSchemeName, kWPTextWidth);
    packet[100] = store->GetInt("WiFiGameIsPrivate") != 0 ? 1 : 0;
    WPFinishPacket(packet, kWPCreateGameSize);
    impl->sendSomeDataRawToServer(packet, kWPCreateGameSize);
}

void NetiPhoneInternet::ServerSearchGame()
{
    NetiPhoneInternetImpl* impl = GetImpl();
    impl->SetGameConnected(false);
    SaveStore* store = SaveStore::GetInstance();
    // Sized for the named search and used for both kinds, so the plain search packet must not be
    // the longer one.
    uint8_t packet[kWPSearchGameNamedSize];
    // A private game is looked for by its name alone; the player number and style go only into the
    // open search below.
    if (store->GetInt("WiFiGameIsPrivate") != 0) {
        WPBeginPacket(packet, kWPSearchGameNamedSize, eWPT_SEARCH_GAME_NAMED);
        WPWriteText(packet + 20, store->GetString("WiFiGameName").c_str(), kWPTextWidth);
        WPFinishPacket(packet, kWPSearchGameNamedSize);
        impl->sendSomeDataRawToServer(packet, kWPSearchGameNamedSize);
        return;
    }
    WPBeginPacket(packet, kWPSearchGameSize, eWPT_SEARCH_GAME);
    tNetWriteU32(packet + 20, store->GetUInt("WiFiSearchMaxPlayers"));
    tNetWriteU32(packet + 24, store->GetUInt("WiFiSearchStyle"));
    packet[28] = static_cast<uint8_t>(GetDeviceType());
    WPFinishPacket(packet, kWPSearchGameSize);
    impl->sendSomeDataRawToServer(packet, kWPSearchGameSize);
}

void NetiPhoneInternet::ServerJoinGame()
{
    NetiPhoneInternetImpl* impl = GetImpl();
    impl->SetGameConnected(false);
    const uint32_t game = impl->GetGameID();
    const NetiPhoneInternetImpl::sSearchResults found = impl->GetSearchResults();
    // The maximum comes from the last search's results and stays 0 when the game is not among
    // them.
    uint32_t maxPlayers = 0;
    for (int32_t i = 0; i < found.m_NumGames; ++i)
        if (found.m_games[i].m_uGameID == game) maxPlayers = found.m_games[i].m_uMaxPlayers;
    uint8_t packet[kWPJoinGameSize];
    WPBeginPacket(packet, kWPJoinGameSize, eWPT_JOIN_GAME);
    tNetWriteU32(packet + 20, impl->GetUser().m_uUserID);
    tNetWriteU32(packet + 24, game);
    tNetWriteU32(packet + 28, impl->GetEnterRoomKey());
    tNetWriteU32(packet + 32, maxPlayers);
    WPFinishPacket(packet, kWPJoinGameSize);
    impl->sendSomeDataRawToServer(packet, kWPJoinGameSize);
}

void NetiPhoneInternet::ServerLeaveRoom()
{
    NetiPhoneInternetImpl* impl = GetImpl();
    const uint32_t room = impl->GetRoomInfo().m_uGameID;
    // Without a room there is nothing to tell the server, so the state goes straight to idle and
    // no packet is sent.
    if (room == 0) {
        impl->setMatchingState(NetiPhoneInternetImpl::eMatchingIdle);
        return;
    }
    uint8_t packet[kWPLeaveRoomSize];
    WPBeginPacket(packet, kWPLeaveRoomSize, eWPT_LEAVE_ROOM);
    tNetWriteU32(packet + 20, impl->GetUser().m_uUserID);
    tNetWriteU32(packet + 24, room);
    tNetWriteU32(packet + 28, impl->GetLeaveRoomKey());
    WPFinishPacket(packet, kWPLeaveRoomSize);
    impl->sendSomeDataRawToServer(packet, kWPLeaveRoomSize);
}

void NetiPhoneInternet::ServerRoomRequest(uint32_t type, uint32_t size, uint32_t userId)
{
    NetiPhoneInternetImpl* impl = GetImpl();
    // Shared by the hide and kick requests, so the size passed in must not exceed kWPHideRoomSize.
    uint8_t packet[kWPHideRoomSize];
    WPBeginPacket(packet, size, type);
    tNetWriteU32(packet + 20, userId);
    // Hiding names the game id that was set for this client, a kick the room it is in. The user
    // before it differs too: for hiding it is this player, for a kick the one to remove.
    tNetWriteU32(packet + 24, type == eWPT_HIDE_ROOM ? impl->GetGameID() : impl->GetRoomInfo().m_uGameID);
    WPFinishPacket(packet, size);
    impl->sendSomeDataRawToServer(packet, size);
}
