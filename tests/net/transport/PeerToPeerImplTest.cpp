// The peer-to-peer transport's session side against a session the test plays: the display
// names, the connection limit, the two queues, the peer list and joining.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "net/transport/NetPeerToPeer.h"
#include "net/transport/NetPeerToPeerImpl.h"
#include "tests/net/transport/FakeLocalSession.h"

namespace {

// The tests play the platform's part: they call OnPeerStateChange, OnConnectionRequest,
// OnReceiveData and OnFailure on the transport themselves, and read what it asked of its session
// from the fake's calls and sent lists. Each test has its own transport and an empty store, so no
// peer, counter or setting carries over to the next one.
class PeerToPeerImpl : public testing::Test {
protected:
    // The fake is installed before the transport exists, so any session the transport makes is one
    // the test can inspect.
    void SetUp() override
    {
        SaveStore::Reset();
        FakeLocalSession::Install();
        impl = std::make_unique<NetPeerToPeerImpl>();
    }
    // The order is the reverse of SetUp: the transport goes while the fake it got its sessions
    // from is still installed.
    void TearDown() override
    {
        impl.reset();
        FakeLocalSession::Uninstall();
        SaveStore::Reset();
    }
    // Starts hosting or browsing; the session made for it.
    FakeLocalSession* Start(bool host)
    {
        // Each search makes another session, so a pointer from an earlier Start is out of date and
        // has to be taken again from the new call.
        impl->startNetworkSearch(host);
        return FakeLocalSession::s_pNewest;
    }
    static void SetGame(uint32_t style, uint32_t players, const char* pName)
    {
        SaveStore* store = SaveStore::GetInstance();
        store->SetUInt("WiFiGameStyle", style);
        store->SetUInt("WiFiGameMaxPlayers", players);
        store->SetString("WiFiGameName", pName);
    }
    std::string Tag() const { return impl->GetSessionTag(); }

    std::unique_ptr<NetPeerToPeerImpl> impl;
};

// A display name is the eight-character tag, a letter for the style, a letter for the player
// count, then the game's name. Both letters count from A: style 2 gives C and 4 players give E.
// Style 100 does not fit the alphabet and is written as Z, which decodes to 100 and not to 25.
TEST_F(PeerToPeerImpl, AHostAdvertisesItsGameAndABrowserReadsItBack)
{
    struct Case {
        uint32_t style, players;
        const char* pName;
        const char* pLetters;
    } cases[] = {{100, 4, "Lunchtime war", "ZE"}, {2, 2, "Two of us", "CC"}, {0, 3, "", "AD"}};
    for (const Case& c : cases) {
        // The settings must be stored before Start, because the display name is checked on the
        // session that Start makes.
        SetGame(c.style, c.players, c.pName);
        FakeLocalSession* session = Start(true);
        ASSERT_NE(session, nullptr);
        const std::string name = Tag() + c.pLetters + c.pName;
        EXPECT_EQ(session->displayName, name);
        EXPECT_EQ(session->mode, NetLocalSession::Mode::kServer);
        EXPECT_EQ(session->sessionId, std::string(GetBundleAppName()) + GetBundleVersion());
        // The exact comparison also shows that each search has its own session: one kept from the
        // previous case would hold a second entry.
        EXPECT_EQ(session->calls, std::vector<std::string>{"available"});

        PeerInformationImpl record;
        ASSERT_TRUE(NetPeerToPeerImpl::DecodeDisplayName(name, &record));
        EXPECT_EQ(record.uSchemeId, c.style);
        EXPECT_EQ(record.uMaxPlayers, c.players);
        EXPECT_EQ(record.pPeerDescription, c.pName);
        EXPECT_EQ(record.pUUIDString, Tag());
    }
    EXPECT_EQ(Tag().size(), 8u);
}

// The letters FF would mean five players, more than a listed game may have, so a browser is not
// mistaken for a game. A peer first seen as connected is recorded under its whole display name,
// and its id in decimal stands where a decoded game has the tag.
TEST_F(PeerToPeerImpl, ABrowsersNameIsKeptWholeByTheHost)
{
    FakeLocalSession* session = Start(false);
    const std::string browser = Tag() + "FF" + GetDeviceName();
    EXPECT_EQ(session->displayName, browser);
    EXPECT_EQ(session->mode, NetLocalSession::Mode::kClient);

    // A second transport plays the host while the fixture's one stays the browser; the name
    // travels between them only through the call below.
    NetPeerToPeerImpl host;
    host.startNetworkSearch(true);
    host.OnPeerStateChange(77, browser, kNetPeerConnected);
    const PeerInformationImpl record = host.GetPeer(0);
    EXPECT_EQ(record.pPeerDescription, browser);
    EXPECT_EQ(record.pUUIDString, "77");
    EXPECT_EQ(record.pPeerConnectionState, kNetPeerConnected);
    EXPECT_TRUE(host.IsConnected());
    EXPECT_EQ(host.GetNumPeersConnected(), 1);
    EXPECT_STREQ(host.GetSessionState(), "GKPeerStateConnected");
}

TEST_F(PeerToPeerImpl, BadDisplayNamesAreNeverListed)
{
    Start(false);
    // An available peer is listed only if its name has at least ten characters and its player
    // letter means 2 to 4, that is C, D or E. The style letter never causes a refusal: Y gives 24,
    // while Z and characters below A give 100. One literal is split in two because D is a hex
    // digit and would otherwise become part of the escape before it.
    struct Case {
        std::string suffix;
        bool listed;
        uint32_t scheme;
    } cases[] = {
        {"CC", true, 2},         // the shortest name: tag and two letters
        {"C", false, 0},         // nine characters
        {"", false, 0},          // the tag alone
        {"CBGame", false, 0},    // one player
        {"CFGame", false, 0},    // five players
        {"C\x01Game", false, 0},
        {"@CGame", true, 100},   // a style below "A" is a custom one
        {"\x01" "DGame", true, 100},
        {"ZEGame", true, 100},
        {"YEGame", true, 24},
    };
    uint32_t id = 1, listed = 0;
    for (const Case& c : cases) {
        // The ids rise by one with each row, listed or not, so id 2 belongs to the nine-character
        // name that the join at the end asks for.
        impl->OnPeerStateChange(id++, Tag() + c.suffix, kNetPeerAvailable);
        // The flag adds 1 for a listed row and 0 for a refused one. New peers are appended, so the
        // latest listed one is at listed - 1.
        listed += c.listed;
        ASSERT_EQ(impl->GetNumPeers(), listed) << c.suffix;
        if (c.listed) {
            EXPECT_EQ(impl->GetPeer(listed - 1).uSchemeId, c.scheme) << c.suffix;
        }
    }
    // A browser introduced by the host is kept by its whole name, connected, and is no game.
    impl->OnPeerStateChange(99, Tag() + "FFphone", kNetPeerConnected);
    EXPECT_TRUE(impl->isPeerConnected(99));
    EXPECT_EQ(impl->GetPeer(listed).pPeerDescription, Tag() + "FFphone");
    EXPECT_FALSE(impl->GetPeer(listed).isAlive());
    // An ignored peer cannot be joined.
    testing::internal::CaptureStdout();
    impl->joinGame("2");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "joinGame: ERROR no peer with the id 2\n");
}

// The name is decoded when a peer is first seen, and later calls change only its state. DE means
// style 3 and 4 players; had the CC of the second call been taken over, the record would show 2
// and 2.
TEST_F(PeerToPeerImpl, AKnownPeerKeepsItsNameAndAGoneHostStaysUnavailableUntilCleanUp)
{
    Start(false);
    impl->OnPeerStateChange(9, Tag() + "DEFriday match", kNetPeerAvailable);
    impl->OnPeerStateChange(9, Tag() + "CCSomething else", kNetPeerConnecting);
    impl->OnPeerStateChange(9, Tag() + "DEFriday match", kNetPeerUnavailable);
    ASSERT_EQ(impl->GetNumPeers(), 1u);
    const PeerInformationImpl record = impl->GetPeer(0);
    EXPECT_EQ(record.pPeerDescription, "Friday match");
    EXPECT_EQ(record.uSchemeId, 3u);
    EXPECT_EQ(record.uMaxPlayers, 4u);
    EXPECT_EQ(record.pPeerConnectionState, kNetPeerUnavailable);
    EXPECT_FALSE(record.isAlive());
    EXPECT_TRUE(impl->isPeerUnavailable(9));
    EXPECT_FALSE(impl->isPeerConnected(9));
    // An id that was never seen is not reported as unavailable, so a false answer does not prove
    // that the peer exists.
    EXPECT_FALSE(impl->isPeerUnavailable(10));
    EXPECT_STREQ(impl->GetSessionState(), "GKPeerStateUnavailable");
    // First seen unavailable: the record keeps the whole display name.
    impl->OnPeerStateChange(10, Tag() + "CCGone already", kNetPeerUnavailable);
    EXPECT_EQ(impl->GetPeer(1).pPeerDescription, Tag() + "CCGone already");
    impl->cleanUp();
    EXPECT_EQ(impl->GetNumPeers(), 0u);
    EXPECT_STREQ(impl->GetSessionState(), "cleanUp");
}

// A request is accepted while connected plus connecting peers are fewer than the stored maximum.
// With a maximum of 2, one connected peer leaves room, but one connected and one connecting do
// not. A maximum of 0 refuses even the first peer, as 0 is not below 0.
TEST_F(PeerToPeerImpl, TheHostCountsConnectedAndConnectingPeersButNotItself)
{
    Start(true);
    struct Case {
        uint32_t maxPlayers, connected, connecting;
        bool accepted;
    } cases[] = {{2, 1, 0, true}, {2, 1, 1, false}, {2, 0, 2, false}, {2, 0, 0, true},
                 {4, 3, 0, true}, {4, 2, 2, false}, {4, 4, 0, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        // Peers of the previous case would still count towards the limit, so the list is emptied
        // first.
        impl->cleanUp();
        // The maximum is changed after Start, so this relies on the limit being read from the
        // store when a request comes in, not when the search begins.
        SaveStore::GetInstance()->SetUInt("WiFiGameMaxPlayers", c.maxPlayers);
        uint32_t id = 100;
        for (uint32_t i = 0; i < c.connected; ++i) impl->OnPeerStateChange(id++, "x", kNetPeerConnected);
        for (uint32_t i = 0; i < c.connecting; ++i) impl->OnPeerStateChange(id++, "x", kNetPeerConnecting);
        // Peers in other states do not count.
        impl->OnPeerStateChange(id++, "x", kNetPeerDisconnected);
        impl->OnPeerStateChange(id++, "x", kNetPeerAvailable);
        EXPECT_EQ(impl->OnConnectionRequest(999), c.accepted) << c.maxPlayers << " " << c.connected << " " << c.connecting;
    }
}

// The send queue holds five packets. Sending to a full queue drops the new packet and raises the
// lost counter; the packets already waiting keep their place and leave first in, first out.
TEST_F(PeerToPeerImpl, TheSixthSendOfAFrameIsLostAndOnePacketLeavesPerFrame)
{
    uint8_t bytes[10] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // No session: nothing is queued or counted.
    impl->sendSomeData(bytes, 1);
    EXPECT_EQ(impl->GetNumPacketsSendLost(), 0);
    FakeLocalSession* session = Start(true);
    // Packet i has i + 1 bytes and starts with the value 10 + i, so a swapped or shortened packet
    // shows at once: the third is 12, 13, 14.
    for (uint32_t i = 0; i < 6; ++i) impl->sendSomeData(bytes + i, i + 1);
    EXPECT_EQ(impl->GetNumPacketsSendLost(), 1);
    for (uint32_t frame = 1; frame <= 6; ++frame) {
        impl->sendNextDataInQueue();
        // The sixth frame finds the queue empty and sends nothing, so min keeps the expectation at
        // the fifth packet, the bytes 14 to 18.
        ASSERT_EQ(session->sent.size(), std::min(frame, 5u));
        const std::vector<uint8_t> expected(bytes + std::min(frame, 5u) - 1, bytes + 2 * std::min(frame, 5u) - 1);
        EXPECT_EQ(session->sent.back(), expected) << frame;
    }
    // Queued again after the queue has drained.
    impl->sendSomeData(bytes, 6);
    impl->sendNextDataInQueue();
    EXPECT_EQ(session->sent.back(), std::vector<uint8_t>(bytes, bytes + 6));
    EXPECT_EQ(impl->GetNumPacketsSendLost(), 1);
}

// The receive queue holds twenty frames of at most 566 bytes. A frame that meets a full queue
// counts as lost, while one over the limit has a counter of its own and leaves the lost count
// alone.
TEST_F(PeerToPeerImpl, TheTwentyFirstReceiveIsLostAndLongFramesAreRefused)
{
    uint8_t frame[NetPeerToPeerImpl::kFrameBytes] = {};
    for (uint32_t i = 0; i < 21; ++i) {
        frame[0] = static_cast<uint8_t>(i);
        // First byte, length and sender all differ from frame to frame, so the reads below prove
        // the order and that each size stays with its own peer.
        impl->OnReceiveData(frame, 3 + i, 500 + i);
    }
    EXPECT_EQ(impl->GetNumPacketsReceivedLost(), 1);
    // Over the packet limit: dropped on arrival, never queued.
    impl->OnReceiveData(frame, 567, 1);
    impl->OnReceiveData(frame, NetPeerToPeerImpl::kFrameBytes, 1);
    EXPECT_EQ(impl->GetNumPacketsReceivedTooLong(), 2);
    uint8_t buffer[576];
    for (uint32_t i = 0; i < 20; ++i) {
        uint32_t size = 0, peer = 0;
        impl->sessionReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
        EXPECT_EQ(size, 3 + i);
        EXPECT_EQ(peer, 500 + i);
        EXPECT_EQ(buffer[0], i);
    }
    uint32_t size = 0, peer = 0;
    // Reading an empty queue reports size 0 and peer 0, which is how a caller knows that nothing
    // was waiting.
    impl->sessionReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(peer, 0u);
    // The whole limit arrives; a frame longer than the reader's buffer is lost, the next one read.
    impl->OnReceiveData(frame, 566, 2);
    impl->OnReceiveData(frame, 9, 3);
    impl->OnReceiveData(frame, 566, 4);
    // One call passes over the 566 bytes that do not fit into 100, counts them as lost, which
    // makes 2 with the frame from the full queue, and returns the 9 bytes from peer 3. The frame
    // from peer 4 stays queued for the next call.
    impl->sessionReceiveSomeData(buffer, 100, &size, &peer);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(peer, 3u);
    EXPECT_EQ(impl->GetNumPacketsReceivedLost(), 2);
    impl->sessionReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
    EXPECT_EQ(size, 566u);
    EXPECT_EQ(peer, 4u);
}

TEST_F(PeerToPeerImpl, JoiningAnUnknownOrUnavailableGamePrintsOnlyItsError)
{
    FakeLocalSession* session = Start(false);
    impl->OnPeerStateChange(5, Tag() + "CCGone", kNetPeerAvailable);
    // The empty name does no harm here: peer 5 is already known, so only its state is updated.
    impl->OnPeerStateChange(5, "", kNetPeerUnavailable);
    SaveStore::GetInstance()->SetString("WiFiJoinedGameName", "before");
    // Start has already logged a call, which must go before the list can show that a refused join
    // leaves the session alone.
    session->calls.clear();
    struct Case {
        const char* pId;
        const char* pLine;
    } cases[] = {{"6", "joinGame: ERROR no peer with the id 6\n"}, {"5", "joinGame: ERROR the peer 5 is not available\n"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        impl->joinGame(c.pId);
        // The whole output is compared, so a progress line printed before the peer is checked
        // would fail the test too.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.pLine);
    }
    EXPECT_TRUE(session->calls.empty());
    EXPECT_EQ(SaveStore::GetInstance()->GetString("WiFiJoinedGameName"), "before");
}

TEST_F(PeerToPeerImpl, AJoinConnectsForEightySecondsAndStoresTheGamesName)
{
    FakeLocalSession* session = Start(false);
    // The id is above 2147483647, the largest signed 32-bit value, so it survives the trip through
    // the text id only if it is parsed and printed as unsigned.
    impl->OnPeerStateChange(4000000000u, Tag() + "DDTuesday", kNetPeerAvailable);
    session->calls.clear();
    impl->joinGame("4000000000");
    // The order matters: old connections and any pending attempt to the same peer are ended before
    // the new attempt starts, and the browser stops being available last. The timeout is in
    // milliseconds, so 80000 is eighty seconds.
    EXPECT_EQ(session->calls,
              (std::vector<std::string>{"disconnect all", "cancel 4000000000", "connect 4000000000 80000", "unavailable"}));
    EXPECT_EQ(SaveStore::GetInstance()->GetString("WiFiJoinedGameName"), "Tuesday");
    EXPECT_FALSE(impl->IsHost());
    EXPECT_STREQ(impl->GetSessionState(), "joinGame");
    impl->OnPeerStateChange(4000000000u, "", kNetPeerConnected);
    EXPECT_TRUE(impl->isPeerConnected(4000000000u));
    impl->disconnectPeer(4000000000u);
    // Peer 12 was never seen, so nothing reaches the session: four calls from the join and one
    // disconnect make the five counted below.
    impl->disconnectPeer(12);
    EXPECT_EQ(session->calls.back(), "disconnect 4000000000");
    EXPECT_EQ(session->calls.size(), 5u);
}

// A failure and a deliberate exit both end in the cancelled state. After the failure IsConnected
// is false although peer 3 had been connected.
TEST_F(PeerToPeerImpl, FailureAndDisconnectionCancelTheSession)
{
    Start(true);
    impl->OnPeerStateChange(3, "x", kNetPeerConnected);
    testing::internal::CaptureStdout();
    impl->OnFailure(NetLocalSession::kErrorUnavailable, "off");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bluetooth is disabled!!!\n");
    EXPECT_TRUE(impl->IsCancelled());
    EXPECT_FALSE(impl->IsConnected());
    EXPECT_STREQ(impl->GetSessionState(), "Session did fail");
    // A new search clears the cancellation; leaving sets it and drops the session.
    FakeLocalSession* session = Start(true);
    EXPECT_FALSE(impl->IsCancelled());
    EXPECT_TRUE(impl->IsHost());
    session->calls.clear();
    impl->disconnectFromNetwork();
    EXPECT_TRUE(impl->IsCancelled());
    EXPECT_FALSE(impl->IsHost());
    uint8_t byte = 1;
    impl->sendSomeData(&byte, 1);
    EXPECT_EQ(impl->GetNumPacketsSendLost(), 0);
    // Without a platform session a search fails at once.
    FakeLocalSession::Uninstall();
    impl->startNetworkSearch(false);
    EXPECT_TRUE(impl->IsCancelled());
}

// The transport is never handed the fixture's object, yet a search started through it and peers
// reported to impl meet in the same state. The test follows one game through search, listing,
// data, joining and leaving.
TEST_F(PeerToPeerImpl, TheTransportForwardsToTheInstance)
{
    NetPeerToPeer* transport = NetPeerToPeer::GetInstance();
    transport->StartNetworkSearch(false);
    FakeLocalSession* session = FakeLocalSession::s_pNewest;
    impl->OnPeerStateChange(21, Tag() + "CEQuad", kNetPeerAvailable);
    ASSERT_EQ(transport->GetNumFoundGames(), 1u);
    EXPECT_EQ(transport->GetFoundGame(0)->pPeerDescription, "Quad");
    EXPECT_EQ(transport->GetFoundGame(0)->uMaxPlayers, 4u);
    EXPECT_EQ(transport->GetFoundGame(1), nullptr);
    const uint8_t packet[] = {4, 1, 2};
    transport->SendSomeData(packet, sizeof(packet));
    impl->sendNextDataInQueue();
    EXPECT_EQ(session->sent.back(), std::vector<uint8_t>(packet, packet + 3));
    impl->OnReceiveData(packet, 2, 21);
    uint8_t buffer[576];
    // Starting at 7 shows that both values are really written, also by the second read, which
    // finds nothing.
    uint32_t size = 7, peer = 7;
    transport->ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(peer, 21u);
    transport->ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(peer, 0u);
    transport->JoinGame("21");
    impl->OnPeerStateChange(21, "", kNetPeerConnected);
    EXPECT_TRUE(transport->IsConnected());
    EXPECT_TRUE(transport->IsPeerConnected(21));
    EXPECT_EQ(transport->GetNumPeersConnected(), 1u);
    transport->DisconnectFromNetwork();
    EXPECT_TRUE(transport->IsCancelled());
}

}  // namespace
