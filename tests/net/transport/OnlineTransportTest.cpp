// The online transport's requests byte for byte, its state machine on the tick, and what the
// replies change, against a raw server socket answered by hand.
#include <gtest/gtest.h>

#include "tests/net/transport/OnlineTransportFixture.h"

namespace {

using Impl = NetiPhoneInternetImpl;

// Checks the transport's wire format and state changes without a game server. Where requests
// matter, a test opens the raw socket, ticks the transport, reads what arrived and answers with
// SendRaw, which needs an earlier ReadRaw to know the client's address. Where only the effect of a
// reply matters, it goes straight into HandleDatagram. Reply builds the common header, with the
// type at offset 16 and the fields from offset 20, and leaves the rest zero. Tests often call
// ReadRaw just to empty the socket, so that the next read holds only the step under test.
class OnlineTransport : public OnlineTransportFixture {};

// Gives n bytes in wire order, so numbers appear low byte first: type 39 reads "27000000". The
// caller must keep from + n within the vector.
std::string Hex(const std::vector<uint8_t>& b, size_t from, size_t n)
{
    std::string s;
    for (size_t i = from; i < from + n; ++i) {
        char two[3];
        std::snprintf(two, sizeof(two), "%02x", b[i]);
        s += two;
    }
    return s;
}

TEST_F(OnlineTransport, TheFirstSendOpensTheSocketAndTheResendCarriesTheCreateUserRequest)
{
    UseHost(60);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    std::vector<uint32_t> at;
    std::vector<uint8_t> p;
    // Ticks 0 to 151. The send at tick 0 only opens the socket, so nothing is heard until the
    // time-out resends the request at tick 151.
    for (uint32_t i = 0; i < 152; ++i) {
        t.Update();
        for (auto& got : ReadRaw()) {
            at.push_back(i);
            p = got;
        }
    }
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingCreateUser);
    ASSERT_EQ(at, std::vector<uint32_t>{151});
    // 100 bytes: a 20-byte header, a 32-byte name, 42 bytes for the id, 2 for the device type and
    // a closing 4-byte word.
    ASSERT_EQ(p.size(), 100u);
    EXPECT_EQ(Hex(p, 0, 20), "4b565452424c5120" "19000100" "0d0c0b0a" "27000000");
    // Six letters and 26 zero bytes fill the 32-byte name field, so no leftover memory goes out
    // with it.
    EXPECT_EQ(Hex(p, 20, 32), "70342072656c" + std::string(52, '0'));
    const std::string id = SaveStore::GetInstance()->GetString("RSUIString");
    ASSERT_FALSE(id.empty());
    // 41 characters and the terminator exactly fill the field from offset 52 to 93, just before
    // the device type.
    ASSERT_LE(id.size(), 41u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 52)), id);
    EXPECT_EQ(p[52 + id.size()], 0);
    // The 7 is the device type set by UseHost, low byte first.
    EXPECT_EQ(p[94], 7);
    EXPECT_EQ(p[95], 0);
    EXPECT_EQ(tNetReadU32(p.data() + 96), 0xb2df1f53u);
    // Another run's transport registers with the id of the first.
    NetiPhoneInternet next;
    EXPECT_EQ(std::string(next.MakeUserIdString()), id);
}

TEST_F(OnlineTransport, HostingWithoutAUserCreatesItThenHostsInTheSameTick)
{
    UseHost(61);
    ASSERT_TRUE(OpenRaw());
    SaveStore::GetInstance()->SetInt("WiFiGameIsPrivate", 1);
    NetiPhoneInternet t;
    t.StartNetworkSearch(true);
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingCreateUser);
    // A host request needs a user id and key, so hosting waits in the queue while the user is
    // made.
    EXPECT_EQ(t.GetImpl()->GetQueuedState(), Impl::eMatchingHostGame);
    CreateUserByHand(t, 1234, 0x55667788);
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingHostGame);
    const auto got = ReadRaw();
    // CreateUserByHand has already read the registration, so this single datagram is the host
    // request sent in the very tick that took the user reply.
    ASSERT_EQ(got.size(), 1u);
    const std::vector<uint8_t>& p = got[0];
    ASSERT_EQ(p.size(), 108u);
    // Type 14, user 1234 (0x4d2), 4 players, style 3, then the key 0x55667788 with its bytes
    // reversed.
    EXPECT_EQ(Hex(p, 16, 20), "0e000000" "d2040000" "04000000" "03000000" "88776655");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 36)), "Loop Game");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 68)), "iphone scheme name 2");
    // The private flag takes one byte, and three zero bytes follow to bring the closing word to
    // offset 104.
    EXPECT_EQ(p[100], 1);
    EXPECT_EQ(Hex(p, 101, 3), "000000");
    EXPECT_EQ(tNetReadU32(p.data() + 104), 0x8c2d0e84u);
}

TEST_F(OnlineTransport, SearchesArePlainOrNamedByThePrivateChoice)
{
    UseHost(62);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    CreateUserByHand(t, 9, 10);
    ReadRaw();
    t.StartNetworkSearch(false);
    t.Update();
    auto got = ReadRaw();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), 36u);
    // Type 17, then 99 (0x63) twice for the stored search size and style, the device type 7 and
    // the closing word.
    EXPECT_EQ(Hex(got[0], 16, 20), "11000000" "63000000" "63000000" "07000000" "905d82d8");
    // The named search for a private player: only the name.
    SaveStore::GetInstance()->SetInt("WiFiGameIsPrivate", 1);
    // Ends the first search; while it was still running, the second would be queued behind it and
    // not sent.
    SendRaw(Reply(19, 20));
    t.Update();
    t.StartNetworkSearch(false);
    t.Update();
    got = ReadRaw();
    ASSERT_EQ(got.size(), 1u);
    // 20 header bytes, the 32-byte name and the closing word: size, style and device type are left
    // out.
    ASSERT_EQ(got[0].size(), 56u);
    EXPECT_EQ(tNetReadU32(got[0].data() + 16), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(got[0].data() + 20)), "Loop Game");
    EXPECT_EQ(tNetReadU32(got[0].data() + 52), 0x953fcb5eu);
}

// Five sends, time-out + 1 ticks apart, then the timed-out state.
TEST_F(OnlineTransport, FiveSendsThenTimedOut)
{
    UseHost(63);
    ASSERT_TRUE(OpenRaw());
    struct Case {
        bool host;
        const char* joinId;
        uint32_t timeout;
    };
    // Hosting and searching time out after 250 ticks, joining after 500.
    for (const Case& c : {Case{true, nullptr, 250}, Case{false, nullptr, 250}, Case{false, "77", 500}}) {
        NetiPhoneInternet t;
        CreateUserByHand(t, 5, 6);
        ReadRaw();
        if (c.joinId)
            t.JoinGame(c.joinId);
        else
            t.StartNetworkSearch(c.host);
        const uint32_t period = c.timeout + 1;
        // The socket is already open from the registration, so here the first send is heard at
        // tick 0. For hosting, the sends fall at ticks 0, 251, 502, 753 and 1004, and tick 1255,
        // the last one run, gives up.
        const std::vector<uint32_t> at = TicksWithRequests(t, 5 * period + 1);
        EXPECT_EQ(at, (std::vector<uint32_t>{0, period, 2 * period, 3 * period, 4 * period})) << c.timeout;
        EXPECT_TRUE(t.HasRequestTimedOut());
        EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingRequestTimedOut);
    }
}

TEST_F(OnlineTransport, JoinCarriesTheMaximumPlayersOfTheLastSearch)
{
    UseHost(64);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    CreateUserByHand(t, 40, 41);
    ReadRaw();
    t.StartNetworkSearch(false);
    t.Update();
    ReadRaw();
    // 424 bytes are 24 plus five entries of 80, at offsets 24, 104, 184 and so on. An entry starts
    // with its game id and holds its maximum players at +72. The count at offset 20 says how many
    // are valid.
    std::vector<uint8_t> r = Reply(18, 424);
    tNetWriteU32(r.data() + 20, 2);
    tNetWriteU32(r.data() + 24, 500);
    tNetWriteU32(r.data() + 24 + 72, 3);
    tNetWriteU32(r.data() + 104, 600);
    tNetWriteU32(r.data() + 104 + 72, 4);
    // A third entry past the count is not read.
    tNetWriteU32(r.data() + 184, 700);
    tNetWriteU32(r.data() + 184 + 72, 2);
    SendRaw(r);
    t.Update();
    EXPECT_EQ(t.GetNumFoundGames(), 2u);
    struct Case {
        const char* id;
        uint32_t maxPlayers;
    };
    // Game 600 is the second listed entry, so its 4 goes into the request. Game 700 lies past the
    // count of 2, so it is unknown and the request carries 0.
    for (const Case& c : {Case{"600", 4}, Case{"700", 0}}) {
        t.JoinGame(c.id);
        t.Update();
        const auto got = ReadRaw();
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(got[0].size(), 40u);
        EXPECT_EQ(tNetReadU32(got[0].data() + 20), 40u);
        EXPECT_EQ(tNetReadU32(got[0].data() + 24), std::stoul(c.id));
        EXPECT_EQ(tNetReadU32(got[0].data() + 28), 41u);
        EXPECT_EQ(tNetReadU32(got[0].data() + 32), c.maxPlayers);
        EXPECT_EQ(tNetReadU32(got[0].data() + 36), 0x7da9bab1u);
        // Refusing the join ends it, so the next case starts with no request pending.
        SendRaw(Reply(25, 24));
        t.Update();
        EXPECT_TRUE(t.IsJoinDeclined());
        EXPECT_TRUE(t.IsCancelled());
    }
}

TEST_F(OnlineTransport, ARefusalForAnUnknownUserCreatesTheUserAgainThenTheGame)
{
    UseHost(65);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    CreateUserByHand(t, 1, 2);
    ReadRaw();
    t.StartNetworkSearch(true);
    t.Update();
    ASSERT_EQ(ReadRaw().size(), 1u);
    std::vector<uint8_t> r = Reply(16, 24);
    // This reason is not a final decline. The transport drops its user, registers again and puts
    // the hosting back in the queue; an ordinary reason such as 5 would leave IsHostDeclined set.
    tNetWriteU32(r.data() + 20, 0x78EF93AC);
    SendRaw(r);
    t.Update();
    EXPECT_FALSE(t.GetImpl()->IsUserCreated());
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingCreateUser);
    EXPECT_EQ(t.GetImpl()->GetQueuedState(), Impl::eMatchingHostGame);
    auto got = ReadRaw();
    ASSERT_EQ(got.size(), 1u);
    // The socket is open, so type 39 goes out in the same tick as the refusal, with no time-out to
    // wait for.
    EXPECT_EQ(tNetReadU32(got[0].data() + 16), 39u);
    r = Reply(9, 32);
    tNetWriteU32(r.data() + 20, 3);
    SendRaw(r);
    t.Update();
    got = ReadRaw();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(tNetReadU32(got[0].data() + 16), 14u);
    // The repeated host request must carry the new id 3 and not the old 1.
    EXPECT_EQ(tNetReadU32(got[0].data() + 20), 3u);
    EXPECT_FALSE(t.IsHostDeclined());
}

// The reply of a refused or failed request and the status it leaves; NetworkMan's messages
// follow from it (21 full, 23 removed, 11 host declined, 12 join declined, 10 other).
TEST_F(OnlineTransport, RefusalsBecomeTheirStatus)
{
    UseHost(66);
    struct Case {
        uint32_t type, reason;
        int32_t cancel;
        bool full, removed, hostDeclined, joinDeclined, cancelled;
    };
    // A reason is read together with the reply type: 0x24242342 means a full game after 25, but
    // just a cancelled one after 28. A declined host (16) has a cancel reason, yet IsCancelled
    // stays false.
    const Case cases[] = {
        {16, 5, 2, false, false, true, false, false},          {25, 0x24242342, 4, true, false, false, false, true},
        {25, 9, 3, false, false, false, true, true},           {28, 0x83753984, 5, false, true, false, false, true},
        {28, 0x24242342, 1, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        NetiPhoneInternet t;
        std::vector<uint8_t> r = Reply(c.type, 24);
        tNetWriteU32(r.data() + 20, c.reason);
        // The handler takes these replies although no request is pending and no socket was opened.
        t.GetImpl()->HandleDatagram(r.data(), r.size());
        SCOPED_TRACE(c.type);
        EXPECT_EQ(t.GetImpl()->GetCancelledReason(), c.cancel);
        EXPECT_EQ(t.IsGameFull(), c.full);
        EXPECT_EQ(t.WasRemovedFromGame(), c.removed);
        EXPECT_EQ(t.IsHostDeclined(), c.hostDeclined);
        EXPECT_EQ(t.IsJoinDeclined(), c.joinDeclined);
        EXPECT_TRUE(t.IsMatchingCancelled());
        EXPECT_EQ(t.IsCancelled(), c.cancelled);
        t.StartNetworkSearch(false);
        EXPECT_FALSE(t.IsMatchingCancelled()) << "a new search clears the reason";
    }
}

TEST_F(OnlineTransport, VersionTooOldIsFinalAndTheResetLeavesIt)
{
    UseHost(67);
    NetiPhoneInternet t;
    t.StartNetworkSearch(true);
    std::vector<uint8_t> r = Reply(1, 20);
    // A reply is not dropped because its version differs from the one Reply writes; otherwise this
    // refusal could not be delivered.
    tNetWriteU32(r.data() + 8, 0x00020000);  // the server's own version
    t.GetImpl()->HandleDatagram(r.data(), r.size());
    EXPECT_TRUE(t.IsClientVersionOld());
    EXPECT_TRUE(t.IsCancelled());
    t.ResetServerState();
    t.StartNetworkSearch(false);
    t.Update();
    EXPECT_TRUE(t.IsClientVersionOld());
    // The hosting queued at the start is gone and the new search is not queued either: once too
    // old, the transport takes no more work.
    EXPECT_EQ(t.GetImpl()->GetQueuedState(), Impl::eMatchingIdle);
}

TEST_F(OnlineTransport, TheResetRecreatesTheUserBeforeTheQueuedState)
{
    UseHost(68);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    CreateUserByHand(t, 8, 9);
    ReadRaw();
    t.StartNetworkSearch(false);
    t.StartNetworkSearch(true);  // queued behind the search
    t.ResetServerState();
    // The reset drops the running search but keeps the queued hosting.
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingIdle);
    EXPECT_EQ(t.GetImpl()->GetQueuedState(), Impl::eMatchingHostGame);
    t.Update();
    // The old user is not reused after the reset; the next tick registers again, and the hosting
    // still waits behind it.
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingCreateUser);
    EXPECT_EQ(t.GetImpl()->GetQueuedState(), Impl::eMatchingHostGame);
    EXPECT_TRUE(t.GetImpl()->IsSocketConnected());
    // The complete reset also closes the socket.
    t.ResetServerStateCompletely();
    EXPECT_FALSE(t.GetImpl()->IsSocketConnected());
}

TEST_F(OnlineTransport, DisconnectingLeavesOnlyARoomWithAGameIdAndNeverWhenTimedOut)
{
    UseHost(69);
    NetiPhoneInternet t;
    // The temporary vector lives until the call returns, which is enough because its bytes are
    // read during the call.
    t.GetImpl()->HandleDatagram(Reply(9, 32).data(), 32);
    t.DisconnectFromNetwork();
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingIdle) << "no room";
    // A room reply has the game id at offset 20, four 32-byte names from 24, the member count at
    // 152 and a flag byte at 153.
    std::vector<uint8_t> room = Reply(27, 154);
    tNetWriteU32(room.data() + 20, 31);
    room[152] = 2;
    t.GetImpl()->HandleDatagram(room.data(), room.size());
    t.DisconnectFromNetwork();
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingLeaveGame);
    // Type 30 confirms the leave, and with it the room's id, member count and leave key are
    // cleared.
    t.GetImpl()->HandleDatagram(Reply(30, 20).data(), 20);
    EXPECT_EQ(t.GetImpl()->GetRoomInfo().m_uGameID, 0u);
    EXPECT_EQ(t.GetImpl()->GetRoomInfo().m_uNumPlayers, 0u);
    EXPECT_EQ(t.GetImpl()->GetLeaveRoomKey(), 0u);
    t.GetImpl()->HandleDatagram(room.data(), room.size());
    // The room is filled in again, so a leave would otherwise start; the forced state shows that a
    // timed-out transport stays as it is.
    t.GetImpl()->setMatchingState(Impl::eMatchingRequestTimedOut);
    t.DisconnectFromNetwork();
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingRequestTimedOut);
}

TEST_F(OnlineTransport, KickSlotsHoldFourPendingRemovalsAndRepeatThem)
{
    UseHost(70);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    CreateUserByHand(t, 1, 2);
    ReadRaw();
    std::vector<uint8_t> room = Reply(27, 154);
    tNetWriteU32(room.data() + 20, 88);
    room[152] = 4;
    t.GetImpl()->HandleDatagram(room.data(), room.size());
    t.DisconnectPeer(500);
    t.DisconnectPeer(500);
    auto got = ReadRaw();
    // Each call takes the first free slot and then sends a request for every filled one: one for
    // the first call and two for the second. A repeated id is not merged; it takes a slot of its
    // own.
    ASSERT_EQ(got.size(), 3u);
    for (const auto& p : got) {
        ASSERT_EQ(p.size(), 32u);
        EXPECT_EQ(tNetReadU32(p.data() + 16), 35u);
        EXPECT_EQ(tNetReadU32(p.data() + 20), 500u);
        EXPECT_EQ(tNetReadU32(p.data() + 24), 88u);
        EXPECT_EQ(tNetReadU32(p.data() + 28), 0xeb1f6a59u);
    }
    EXPECT_EQ(t.GetKickSlots()[0], 500u);
    EXPECT_EQ(t.GetKickSlots()[1], 500u);
    std::vector<uint8_t> ack = Reply(36, 24);
    tNetWriteU32(ack.data() + 20, 500);
    // One acknowledgement frees one slot, the first that holds the id, so the second 500 remains.
    t.GetImpl()->HandleDatagram(ack.data(), ack.size());
    EXPECT_EQ(t.GetKickSlots()[0], 0u);
    EXPECT_EQ(t.GetKickSlots()[1], 500u);
    for (uint32_t id : {601u, 602u, 603u, 604u}) t.DisconnectPeer(id);
    // 601 goes into the freed slot 0 and two requests leave; 602 and 603 fill slots 2 and 3,
    // sending three and then four. 604 finds no slot and is dropped, but the four pending requests
    // are still repeated.
    EXPECT_EQ(ReadRaw().size(), 2u + 3u + 4u + 4u);
    const uint32_t* slots = t.GetKickSlots();
    EXPECT_EQ((std::vector<uint32_t>(slots, slots + 4)), (std::vector<uint32_t>{601, 500, 602, 603}));
}

TEST_F(OnlineTransport, PingsRepeatEvery501TicksWhileTheServerAnswers)
{
    UseHost(71);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    CreateUserByHand(t, 1, 2);
    ReadRaw();
    std::vector<uint8_t> created = Reply(15, 28);
    tNetWriteU32(created.data() + 20, 44);
    tNetWriteU32(created.data() + 24, 45);
    t.GetImpl()->HandleDatagram(created.data(), created.size());
    // The reply to a host request is enough to enter the lobby; no room reply has come yet.
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingInLobby);
    EXPECT_TRUE(t.IsConnected());
    std::vector<uint8_t> room = Reply(27, 154);
    tNetWriteU32(room.data() + 20, 44);
    room[152] = 2;
    std::vector<uint32_t> at;
    // Seven full periods, so seven pings, whatever the offset of the first.
    for (uint32_t i = 0; i < 501 * 7; ++i) {
        t.Update();
        const auto got = ReadRaw();
        for (const auto& p : got) {
            at.push_back(i);
            ASSERT_EQ(p.size(), 28u);
            // Type 26, user 1 and game 44 (0x2c), the id the host reply gave.
            EXPECT_EQ(Hex(p, 16, 12), "1a000000" "01000000" "2c000000");
            // Each ping is answered, so none runs into its time-out and the lobby state holds.
            SendRaw(room);
        }
    }
    EXPECT_EQ(at.size(), 7u);
    for (size_t k = 1; k < at.size(); ++k) EXPECT_EQ(at[k] - at[k - 1], 501u);
    EXPECT_EQ(t.GetImpl()->GetMatchingState(), Impl::eMatchingInLobby);
    // Two members make one peer: the device does not count itself.
    EXPECT_EQ(t.GetNumPeersConnected(), 1u);
}

TEST_F(OnlineTransport, ASocketOfAnotherPortIsNeverHeard)
{
    UseHost(72);
    ASSERT_TRUE(OpenRaw());
    tNetUdpSocket stray;
    // Port 0 lets the system choose a free port, so the address matches the server's and only the
    // port differs.
    ASSERT_TRUE(stray.Open(tNetUdpSocket::Loopback(72), 0));
    NetiPhoneInternet t;
    // 152 ticks bring the first request, from which ReadRaw learns where to send.
    TicksWithRequests(t, 152);
    const std::vector<uint8_t> old = Reply(1, 20);
    stray.SendTo(m_uClientAddress, m_uClientPort, old.data(), 20);
    TicksWithRequests(t, 3);
    EXPECT_FALSE(t.IsClientVersionOld());
    // The same bytes from port 6681 take effect, so it was the sender's port and not the content
    // that silenced the stray.
    SendRaw(old);
    TicksWithRequests(t, 1);
    EXPECT_TRUE(t.IsClientVersionOld());
}

// Replies shorter than the bytes read from them, or with a foreign magic, are dropped.
TEST_F(OnlineTransport, ShortAndForeignRepliesAreDropped)
{
    UseHost(78);
    struct Case {
        uint32_t type, size;
        bool read;
    };
    // The pairs sit on both sides of each limit: type 9 needs 29 bytes, 27 needs 154 and 18 needs
    // 424. Types with no fields to read, the unknown 77 among them, pass with the bare 20-byte
    // header.
    const Case cases[] = {{9, 28, false},  {9, 29, true},    {27, 153, false}, {27, 154, true},  {18, 423, false},
                          {18, 424, true}, {24, 155, false}, {15, 27, false},  {16, 23, false},  {36, 23, false},
                          {1, 19, false},  {1, 20, true},    {30, 20, true},   {77, 20, true},   {2, 27, false}};
    for (const Case& c : cases) {
        NetiPhoneInternet t;
        // Reply writes its header up to byte 19, so the vector is made at least 20 long and then
        // cut down to the size under test.
        std::vector<uint8_t> r = Reply(c.type, std::max(c.size, 20u));
        r.resize(c.size);
        t.GetImpl()->HandleDatagram(r.data(), r.size());
        EXPECT_EQ(t.GetImpl()->GetNumRepliesRefused(), c.read ? 0 : 1) << c.type << " " << c.size;
        // A refused reply must not be recorded as the last response either, which stays 0.
        EXPECT_EQ(t.GetImpl()->GetLastServerPacketResponse(), c.read ? static_cast<int32_t>(c.type) : 0);
    }
    NetiPhoneInternet t;
    std::vector<uint8_t> foreign = Reply(1, 20);
    foreign[7] = 'X';
    t.GetImpl()->HandleDatagram(foreign.data(), foreign.size());
    EXPECT_FALSE(t.IsClientVersionOld());
    EXPECT_EQ(t.GetImpl()->GetNumRepliesRefused(), 1);
}

TEST_F(OnlineTransport, CountsAreClampedAndTextsTerminated)
{
    UseHost(79);
    struct Case {
        int32_t numGames, listed;
        uint8_t members, kept;
    };
    // The game count is held between 0 and 5: 9 gives 5, and -1 gives 0 rather than a huge
    // unsigned number. Member counts stop at 4, so 200 becomes 4 while 1 is kept.
    for (const Case& c : {Case{9, 5, 200, 4}, Case{-1, 0, 4, 4}, Case{3, 3, 1, 1}}) {
        NetiPhoneInternet t;
        t.GetImpl()->HandleDatagram(Reply(9, 32).data(), 32);
        std::vector<uint8_t> r = Reply(18, 424);
        tNetWriteU32(r.data() + 20, static_cast<uint32_t>(c.numGames));
        for (uint32_t i = 0; i < 5; ++i) {
            std::memset(r.data() + 24 + 80 * i + 4, 'A' + i, 64);  // both texts fill their fields
            // Each entry claims 1,000 players, which must be stored as 4.
            tNetWriteU32(r.data() + 24 + 80 * i + 76, 1000);
        }
        t.GetImpl()->HandleDatagram(r.data(), r.size());
        EXPECT_EQ(t.GetNumFoundGames(), static_cast<uint32_t>(c.listed));
        for (int32_t i = 0; i < c.listed; ++i) {
            // The field holds 32 letters and no terminator, so a plain string read would run on
            // into the next text.
            EXPECT_EQ(t.GetFoundGame(i)->pPeerDescription, std::string(32, static_cast<char>('A' + i)));
            EXPECT_EQ(t.GetImpl()->GetSearchResults().m_games[i].m_uNumPlayers, 4u);
        }
        EXPECT_EQ(t.GetFoundGame(c.listed), nullptr);
        std::vector<uint8_t> room = Reply(27, 154);
        tNetWriteU32(room.data() + 20, 5);
        // Fills all four names to the end. The last one is directly followed by the member count,
        // so only a terminator added on copying can end it at 32 characters.
        std::memset(room.data() + 24, 'z', 128);
        room[152] = c.members;
        t.GetImpl()->HandleDatagram(room.data(), room.size());
        EXPECT_EQ(t.GetImpl()->GetRoomInfo().m_uNumPlayers, c.kept);
        EXPECT_EQ(std::string(t.GetImpl()->GetRoomInfo().m_Players[3]), std::string(32, 'z'));
        std::vector<uint8_t> joined = Reply(24, 156);
        // The join reply has its count as a 32-bit number at offset 24, and the same limit
        // applies.
        tNetWriteU32(joined.data() + 24, c.members);
        t.GetImpl()->HandleDatagram(joined.data(), joined.size());
        EXPECT_EQ(t.GetImpl()->GetJoinedGame().m_uNumPlayers, c.kept);
    }
}

TEST_F(OnlineTransport, OversizedRelaysAndAFullQueueAreDroppedAndCounted)
{
    UseHost(80);
    NetiPhoneInternet t;
    std::vector<uint8_t> created = Reply(15, 28);
    // Sets the current game to 12; relays are matched against it.
    tNetWriteU32(created.data() + 20, 12);
    t.GetImpl()->HandleDatagram(created.data(), created.size());
    // Builds a relayed packet: the sender's user id at offset 20, the game id at 24 and the
    // payload from 28, filled with one byte so that a packet can be told from the others.
    auto relay = [](uint32_t game, uint32_t payload, uint8_t fill) {
        std::vector<uint8_t> r = Reply(3, 28 + payload);
        tNetWriteU32(r.data() + 20, 99);
        tNetWriteU32(r.data() + 24, game);
        std::memset(r.data() + 28, fill, payload);
        return r;
    };
    // 566 payload bytes are the most a relay may carry; one more and the packet is dropped and
    // counted.
    t.GetImpl()->HandleDatagram(relay(12, 567, 1).data(), 28 + 567);
    EXPECT_EQ(t.GetImpl()->GetNumPacketsReceivedTooLong(), 1);
    t.GetImpl()->HandleDatagram(relay(13, 10, 1).data(), 38);
    EXPECT_EQ(t.GetImpl()->GetNumForeignRoomPackets(), 1) << "another room's data";
    // The queue holds 20 packets. All 21 are of the largest allowed size, so the one lost is lost
    // for want of space and not for its length.
    for (uint8_t k = 0; k < 21; ++k) t.GetImpl()->HandleDatagram(relay(12, 566, k).data(), 28 + 566);
    EXPECT_EQ(t.GetNumPacketsReceivedLost(), 1);
    uint8_t buffer[566];
    uint32_t size = 0, peer = 0;
    t.ReceiveSomeData(buffer, sizeof(buffer), &size, &peer);
    EXPECT_EQ(size, 566u);
    EXPECT_EQ(peer, 99u);
    // Fill 0 marks the first packet. It is still there, so a full queue drops the newcomer and not
    // the oldest.
    EXPECT_EQ(buffer[565], 0) << "oldest first";
}

TEST_F(OnlineTransport, NoPeerDataLeavesWhileTheRoomHasOneMember)
{
    UseHost(81);
    ASSERT_TRUE(OpenRaw());
    NetiPhoneInternet t;
    CreateUserByHand(t, 21, 22);
    ReadRaw();
    std::vector<uint8_t> room = Reply(27, 154);
    tNetWriteU32(room.data() + 20, 7);
    // With one member there is nobody to relay to, so SendSomeData puts nothing on the wire.
    room[152] = 1;
    t.GetImpl()->HandleDatagram(room.data(), room.size());
    const uint8_t packet[3] = {1, 2, 3};
    t.SendSomeData(packet, 3);
    EXPECT_TRUE(ReadRaw().empty());
    room[152] = 2;
    // With this byte set the data goes out as type 2, the in-game type, and not as the lobby's 3.
    room[153] = 1;
    t.GetImpl()->HandleDatagram(room.data(), room.size());
    t.SendSomeData(packet, 3);
    const auto got = ReadRaw();
    ASSERT_EQ(got.size(), 1u);
    // Type 2, user 21 (0x15), game 7, then the three payload bytes from offset 28.
    EXPECT_EQ(Hex(got[0], 16, 15), "02000000" "15000000" "07000000" "010203");
}

}  // namespace
