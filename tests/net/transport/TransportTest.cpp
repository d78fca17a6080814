// The choice of the active transport, the answers of the two transports while they reach
// nothing, and the found-game record of the transports.
#include <gtest/gtest.h>

#include "net/transport/NetPeerToPeer.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/transport/NetiPhoneInternet.h"

namespace {

// The choice is shared by the whole process, so the first check holds only if nothing has chosen
// peer-to-peer earlier in the run.
TEST(Transport, TheOnlineServerUntilPeerToPeerIsChosen)
{
    EXPECT_EQ(NetiPhoneAbstract::GetInstance(), NetiPhoneInternet::GetInstance()) << "before any choice";
    NetiPhoneAbstract::SetPeerToPeer(true);
    EXPECT_EQ(NetiPhoneAbstract::GetInstance(), NetPeerToPeer::GetInstance());
    EXPECT_EQ(NetiPhoneAbstract::GetInstance(), NetPeerToPeer::GetInstance());
    // Besides testing the way back, this leaves the online server active for whatever runs next.
    NetiPhoneAbstract::SetPeerToPeer(false);
    EXPECT_EQ(NetiPhoneAbstract::GetInstance(), NetiPhoneInternet::GetInstance());
}

TEST(Transport, StandInsNeverEndASessionByTheirStatus)
{
    // The casts give both pointers the base type, since a braced list in a range for needs a
    // single element type.
    for (NetiPhoneAbstract* t : {static_cast<NetiPhoneAbstract*>(NetPeerToPeer::GetInstance()),
                                 static_cast<NetiPhoneAbstract*>(NetiPhoneInternet::GetInstance())}) {
        t->Update();
        t->ResetServerState();
        t->ResetServerStateCompletely();
        EXPECT_FALSE(t->IsConnected());
        EXPECT_FALSE(t->IsGameFull());
        EXPECT_FALSE(t->WasRemovedFromGame());
        EXPECT_FALSE(t->IsClientVersionOld());
        EXPECT_FALSE(t->HasRequestTimedOut());
        EXPECT_FALSE(t->IsMatchingCancelled());
        EXPECT_FALSE(t->IsHostDeclined());
        EXPECT_FALSE(t->IsJoinDeclined());
        EXPECT_TRUE(t->AlwaysTrue());
        EXPECT_EQ(t->GetNumFoundGames(), 0u);
        EXPECT_EQ(t->GetFoundGame(0), nullptr);
        uint8_t buffer[8];
        // The value 99 cannot be mistaken for an answer: a transport that left the outputs
        // untouched would fail the two checks.
        uint32_t size = 99, peer = 99;
        t->ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(peer, 0u);
    }
    NetiPhoneInternet::GetInstance()->StartNetworkSearch(true);
    EXPECT_FALSE(NetiPhoneInternet::GetInstance()->IsCancelled());
    // Without a local session of the platform a peer-to-peer search fails at once.
    NetPeerToPeer::GetInstance()->StartNetworkSearch(true);
    EXPECT_TRUE(NetPeerToPeer::GetInstance()->IsCancelled());
    EXPECT_STREQ(NetiPhoneInternet::GetInstance()->GetSessionState(), "N/A");
    EXPECT_EQ(NetiPhoneInternet::GetInstance()->GetNumPacketsSendLost(), 0);
    // Peer 5 was never introduced; the online transport still calls it connected, so code that
    // polls peers by id sees no reason to drop it.
    EXPECT_TRUE(NetiPhoneInternet::GetInstance()->IsPeerConnected(5));
    EXPECT_FALSE(NetiPhoneInternet::GetInstance()->IsPeerUnavailable(5));
}

// Only pPeerId decides equality: a and b differ in description, state, players and style and are
// still equal, so their hashes must agree as well.
TEST(Transport, PeerRecordsAreEqualByPeerIdAndAliveOnlyWhenAvailable)
{
    PeerInformationImpl a, b, c;
    a.pPeerId = b.pPeerId = "1234";
    a.pPeerDescription = "one", b.pPeerDescription = "two";
    a.pPeerConnectionState = 0, b.pPeerConnectionState = 2;
    a.uMaxPlayers = 4, b.uSchemeId = 100;
    c.pPeerId = "1235";
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(nullptr));
    EXPECT_EQ(a.hash(), b.hash());
    // The product is unsigned and may wrap, which does no harm as long as hash() multiplies in the
    // same width.
    EXPECT_EQ(a.hash(), std::hash<std::string_view>{}("1234") * 31);
    for (int32_t state : {0, 1, 2, 3, 4}) {
        a.pPeerConnectionState = state;
        EXPECT_EQ(a.isAlive(), state == 0) << state;
    }
    // Nothing is checked here beyond the call returning.
    TrackEvent("game", "weapon_fired", "label");
}

}  // namespace
