// Devices through the test game server in one process: users, rooms, the found games, the
// relay in the lobby and in the game, leaving; and the transport's reachability.
#include <gtest/gtest.h>

#include <memory>

#include "tests/net/transport/OnlineTransportFixture.h"

namespace {

using Impl = NetiPhoneInternetImpl;

// Runs whole transports against a WPTestServer over loopback, driven from the test's own thread,
// with progress counted in ticks. A server test picks its address with UseHost, opens the server
// there and then makes its transports; the save store and the host name are shared by the process,
// so they are set first. RunUntil ticks the listed transports in turn and pumps the server after
// each tick, for up to 2,000 rounds, until its condition holds. The tests then read the
// transports' state and the server's log. The reachability test needs no server and works on
// Reachability alone.
class OnlineServer : public OnlineTransportFixture {
protected:
    // The server's log lines of that request type.
    std::vector<std::string> Logged(const WPTestServer& server, const std::string& head)
    {
        // A log line begins with the request type and its size in bytes. The space that closes the
        // head matters: "29 36 " does not also match a 360-byte request of type 29.
        std::vector<std::string> lines;
        for (const std::string& line : server.GetLog())
            if (line.compare(0, head.size(), head) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(OnlineServer, TwoDevicesMeetRelayHideAndLeave)
{
    UseHost(73);
    WPTestServer server;
    ASSERT_TRUE(server.Open(tNetUdpSocket::Loopback(73)));
    NetiPhoneInternet host, joiner;
    host.StartNetworkSearch(true);
    // The host has no user yet, so this wait spans the registration as well as the hosting request
    // queued behind it.
    ASSERT_TRUE(RunUntil({&host, &joiner}, server, [&] { return host.GetImpl()->GetMatchingState() == Impl::eMatchingInLobby; }));
    EXPECT_TRUE(host.IsConnected());
    ASSERT_TRUE(RunUntil({&host, &joiner}, server, [&] { return joiner.GetImpl()->IsUserCreated(); }));
    joiner.StartNetworkSearch(false);
    // No tick has passed since the search began, so no reply can have filled the list.
    EXPECT_EQ(joiner.GetNumFoundGames(), 0u) << "while the search runs";
    ASSERT_TRUE(RunUntil({&host, &joiner}, server, [&] { return joiner.GetNumFoundGames() == 1; }));
    PeerInformationImpl* found = joiner.GetFoundGame(0);
    ASSERT_NE(found, nullptr);
    // The name, the 4 and the 3 are the lobby choices UseHost stored; they have gone through the
    // host's request, the server and the search reply.
    EXPECT_EQ(found->pPeerDescription, "Loop Game");
    EXPECT_EQ(found->uMaxPlayers, 4u);
    EXPECT_EQ(found->uSchemeId, 3u);
    EXPECT_EQ(joiner.GetFoundGame(1), nullptr);
    joiner.JoinGame(found->pPeerId.c_str());
    ASSERT_TRUE(RunUntil({&host, &joiner}, server, [&] {
        return host.GetNumPeersConnected() == 1 && joiner.GetNumPeersConnected() == 1;
    }));
    EXPECT_EQ(joiner.GetImpl()->GetMatchingState(), Impl::eMatchingInLobby);
    EXPECT_STREQ(joiner.GetImpl()->GetRoomInfo().m_Players[1], "p4 rel");

    // A 500-byte session packet in the lobby, then in the game.
    std::vector<uint8_t> packet(500);
    for (size_t i = 0; i < packet.size(); ++i) packet[i] = static_cast<uint8_t>(i * 7);
    const uint32_t hostId = host.GetImpl()->GetUser().m_uUserID;
    // Session data travels as type 3 in the lobby and type 2 in the game. The lobby pass comes
    // first because StopAdvertisingGame moves the host on into the game.
    for (uint32_t type : {3u, 2u}) {
        if (type == 2) {
            host.StopAdvertisingGame();
            ASSERT_TRUE(RunUntil({&host, &joiner}, server, [&] {
                return host.GetImpl()->GetMatchingState() == Impl::eMatchingInGame && host.GetImpl()->GetRoomInfo().m_bHidden;
            }));
        }
        host.SendSomeData(packet.data(), 500);
        Run({&host, &joiner}, server, 2);
        // 528 bytes are the 28 before the payload (header, user id, game id) plus the 500 of the
        // packet. Exactly one line shows that the packet went out once.
        const auto relayed = Logged(server, std::to_string(type) + " 528 ");
        ASSERT_EQ(relayed.size(), 1u) << type;
        uint8_t got[600];
        uint32_t size = 0, peer = 0;
        joiner.ReceiveSomeData(got, sizeof(got), &size, &peer);
        ASSERT_EQ(size, 500u);
        // The peer reported with the data is the sender's user id, not a slot in the room.
        EXPECT_EQ(peer, hostId);
        EXPECT_EQ(std::vector<uint8_t>(got, got + 500), packet);
    }
    // The joiner leaves first, then the host. Both stay in the tick list, and each must come back
    // to idle with its game id cleared.
    for (NetiPhoneInternet* t : {&joiner, &host}) {
        t->DisconnectFromNetwork();
        ASSERT_TRUE(RunUntil({&host, &joiner}, server, [&] { return t->GetImpl()->GetMatchingState() == Impl::eMatchingIdle; }));
        EXPECT_EQ(t->GetImpl()->GetRoomInfo().m_uGameID, 0u);
    }
    // One 36-byte leave request from each of the two devices: neither was sent again.
    EXPECT_EQ(Logged(server, "29 36 ").size(), 2u);
}

TEST_F(OnlineServer, FiveListedGamesKeepTheirOwnNamesStylesAndSizes)
{
    UseHost(74);
    WPTestServer server;
    ASSERT_TRUE(server.Open(tNetUdpSocket::Loopback(74)));
    std::vector<std::unique_ptr<NetiPhoneInternet>> hosts;
    SaveStore* store = SaveStore::GetInstance();
    // Six rooms are hosted although a search reply has space for five, so the last one tests the
    // cut. The sizes run 2, 3, 4, 2, 3, 4, and the sixth style, 100, would stand out if that room
    // were listed.
    for (uint32_t k = 0; k < 6; ++k) {
        store->SetString("WiFiGameName", ("Game " + std::to_string(k)).c_str());
        store->SetUInt("WiFiGameStyle", k == 5 ? 100 : k);
        store->SetUInt("WiFiGameMaxPlayers", 2 + k % 3);
        hosts.push_back(std::make_unique<NetiPhoneInternet>());
        NetiPhoneInternet* h = hosts.back().get();
        h->StartNetworkSearch(true);
        // Waiting for the lobby before the next pass keeps this host from picking up the next
        // game's settings from the shared store. Only the newest host is ticked; the earlier rooms
        // stay listed all the same.
        ASSERT_TRUE(RunUntil({h}, server, [&] { return h->GetImpl()->GetMatchingState() == Impl::eMatchingInLobby; }));
    }
    NetiPhoneInternet searcher;
    searcher.StartNetworkSearch(false);
    ASSERT_TRUE(RunUntil({&searcher}, server, [&] { return searcher.GetNumFoundGames() > 0; }));
    ASSERT_EQ(searcher.GetNumFoundGames(), 5u);
    // The entries are copied out before any is compared, so a later GetFoundGame call cannot
    // change one already taken.
    std::vector<PeerInformationImpl> copies;
    for (uint32_t i = 0; i < 5; ++i) copies.push_back(*searcher.GetFoundGame(i));
    for (uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(copies[k].pPeerDescription, "Game " + std::to_string(k));
        EXPECT_EQ(copies[k].uSchemeId, k);
        EXPECT_EQ(copies[k].uMaxPlayers, 2 + k % 3);
    }
    EXPECT_EQ(searcher.GetFoundGame(5), nullptr);
}

TEST_F(OnlineServer, FullRoomsPrivateRoomsAndKicks)
{
    UseHost(75);
    WPTestServer server;
    ASSERT_TRUE(server.Open(tNetUdpSocket::Loopback(75)));
    SaveStore* store = SaveStore::GetInstance();
    // With two places, the host and a fill the room, which leaves b to be refused.
    store->SetUInt("WiFiGameMaxPlayers", 2);
    store->SetInt("WiFiGameIsPrivate", 1);
    store->SetString("WiFiGameName", "Secret");
    NetiPhoneInternet host, a, b;
    host.StartNetworkSearch(true);
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return host.GetImpl()->GetMatchingState() == Impl::eMatchingInLobby; }));
    // The plain search never lists a private room; the named one finds it.
    store->SetInt("WiFiGameIsPrivate", 0);
    a.StartNetworkSearch(false);
    // The wait is for the search reply, type 18, and not for the count: zero games would also be
    // true before any answer arrived.
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return a.GetImpl()->GetLastServerPacketResponse() == 18; }));
    EXPECT_EQ(a.GetNumFoundGames(), 0u);
    // The store still holds the name "Secret", so with the private choice on, the same call
    // searches for that name.
    store->SetInt("WiFiGameIsPrivate", 1);
    a.StartNetworkSearch(false);
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return a.GetNumFoundGames() == 1; }));
    const std::string id = a.GetFoundGame(0)->pPeerId;
    a.JoinGame(id.c_str());
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return host.GetNumPeersConnected() == 1; }));
    // The room is full now.
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return b.GetImpl()->IsUserCreated(); }));
    // b has not searched itself; it joins with the id copied from a's listing.
    b.JoinGame(id.c_str());
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return b.IsCancelled(); }));
    EXPECT_TRUE(b.IsGameFull());
    // The host removes a; a's next ping learns it.
    const uint32_t aId = a.GetImpl()->GetUser().m_uUserID;
    host.DisconnectPeer(aId);
    EXPECT_EQ(host.GetKickSlots()[0], aId);
    // The slot keeps the id until the server acknowledges the removal, so an empty slot means the
    // kick arrived.
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return host.GetKickSlots()[0] == 0; }));
    // Pings are 501 ticks apart, well within RunUntil's 2,000 rounds.
    ASSERT_TRUE(RunUntil({&host, &a, &b}, server, [&] { return a.WasRemovedFromGame(); }));
    // A kick from a member who does not host is refused.
    a.DisconnectPeer(host.GetImpl()->GetUser().m_uUserID);
    Run({&host, &a, &b}, server, 2);
    // A refused kick is answered with type 37, an accepted one with 36.
    EXPECT_EQ(a.GetImpl()->GetLastServerPacketResponse(), 37);
}

TEST_F(OnlineServer, AnEmptyHostIsUnreachableAndNothingLeaves)
{
    struct Case {
        const char* host;
        Reachability::Override override;
    };
    // The first case has no name to reach. The second has a valid address with a server listening
    // on it, so there the empty log shows that the route alone held the requests back.
    for (const Case& c : {Case{"", Reachability::Override::kNone}, Case{"127.0.0.76", Reachability::Override::kCellularOnly}}) {
        UseHost(76);
        NetiPhoneInternetImpl::SetServerHostName(c.host);
        Reachability::SetOverrideForTests(c.override);
        WPTestServer server;
        ASSERT_TRUE(server.Open(tNetUdpSocket::Loopback(76)));
        NetiPhoneInternet t;
        // Registration makes five attempts 151 ticks apart. After 755 ticks it is still in the
        // create-user state, and the next tick gives up.
        Run({&t}, server, 5 * 151);
        EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingCreateUser);
        Run({&t}, server, 1);
        EXPECT_TRUE(t.HasRequestTimedOut());
        EXPECT_FALSE(t.IsServerReachable());
        EXPECT_FALSE(t.GetImpl()->IsSocketConnected());
        EXPECT_TRUE(server.GetLog().empty());
    }
}

TEST_F(OnlineServer, ReachabilityStartsFalseAcceptsItsRoutesAndCutsLongNames)
{
    Reachability monitor("127.0.0.77");
    // StartNotifier fails until Init has been called, and even a started monitor reports false
    // until Refresh brings a result.
    EXPECT_FALSE(monitor.StartNotifier()) << "before Init";
    monitor.Init(false);
    EXPECT_TRUE(monitor.StartNotifier());
    EXPECT_FALSE(monitor.GetStatus()) << "before the first result";
    monitor.Refresh();
    EXPECT_TRUE(monitor.GetStatus());
    EXPECT_EQ(monitor.GetAddress(), tNetUdpSocket::Loopback(77));
    struct Case {
        Reachability::Override override;
        bool wifiOnly, anyRoute;
    };
    // Init(false) accepts Wi-Fi only and Init(true) any route, so the cellular case is the one
    // where the two monitors differ.
    for (const Case& c : {Case{Reachability::Override::kCellularOnly, false, true},
                          Case{Reachability::Override::kUnreachable, false, false},
                          Case{Reachability::Override::kReachable, true, true}}) {
        Reachability::SetOverrideForTests(c.override);
        Reachability wifi("127.0.0.77"), any("127.0.0.77");
        wifi.Init(false);
        any.Init(true);
        wifi.StartNotifier();
        any.StartNotifier();
        wifi.Refresh();
        any.Refresh();
        EXPECT_EQ(wifi.GetStatus(), c.wifiOnly);
        EXPECT_EQ(any.GetStatus(), c.anyRoute);
    }
    // The last case left kReachable in force, which would make the next monitor report true
    // whatever its name.
    Reachability::SetOverrideForTests(Reachability::Override::kNone);
    // 1,030 characters are cut to 1,023. The result is still one label far over the 63 characters
    // DNS allows, so it cannot resolve and the status stays false.
    const std::string longName(1030, 'h');
    Reachability cut(longName.c_str());
    EXPECT_EQ(std::string(cut.GetHostName()), longName.substr(0, 1023));
    cut.Init(false);
    cut.StartNotifier();
    cut.Refresh();
    EXPECT_FALSE(cut.GetStatus());
}

// The server's fault options against one host: the transport's resends carry it through.
TEST_F(OnlineServer, TheHostGetsThroughTheServersFaults)
{
    UseHost(85);
    struct Case {
        const char* what;
        WPTestServer::Faults faults;
        uint32_t minTicks;
        bool stale;
    };
    WPTestServer::Faults dropUser, dropGame, duplicate, reorder;
    // dropFirst is indexed by reply type: 9 answers the registration and 15 the hosting request.
    dropUser.dropFirst[9] = 2;
    dropGame.dropFirst[15] = 1;
    duplicate.duplicate = true;
    reorder.reorder = true;
    // The first registration send only opens the socket, so requests leave at ticks 151, 302 and
    // 453; with two replies lost, the third gets through at 3 * 151. A lost game reply costs one
    // hosting time-out, 251 ticks, on top of the first 151. A duplicate costs no resend but leaves
    // a stale copy.
    for (const Case& c : {Case{"drop 2 users", dropUser, 3 * 151, false}, Case{"drop 1 game", dropGame, 151 + 251, false},
                          Case{"duplicate", duplicate, 151, true}, Case{"reorder", reorder, 151 + 251, true}}) {
        // The server lives for one case only, which frees the address for the next and starts its
        // drop counts afresh.
        WPTestServer server;
        ASSERT_TRUE(server.Open(tNetUdpSocket::Loopback(85), c.faults));
        NetiPhoneInternet t;
        t.StartNetworkSearch(true);
        uint32_t ticks = 0;
        ASSERT_TRUE(RunUntil({&t}, server, [&] {
            // This counts checks of the condition, two more than the rounds run, which a lower
            // bound allows.
            ++ticks;
            return t.GetImpl()->GetMatchingState() == Impl::eMatchingInLobby;
        })) << c.what;
        EXPECT_GE(ticks, c.minTicks) << c.what;
        // A duplicated or late reply to an earlier request ends no later one.
        EXPECT_EQ(t.GetImpl()->GetNumStaleReplies() > 0, c.stale) << c.what;
    }
    WPTestServer::Faults old;
    old.versionOld = true;
    old.strayDatagram = true;
    WPTestServer server;
    ASSERT_TRUE(server.Open(tNetUdpSocket::Loopback(85), old));
    NetiPhoneInternet t;
    // No search is started: registration alone brings the version refusal, and the stray datagram
    // must not hide it.
    ASSERT_TRUE(RunUntil({&t}, server, [&] { return t.IsClientVersionOld(); }));
}

}  // namespace
