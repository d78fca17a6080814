// The session: hosting, searching with its found games, joining, closing, and the game answers
// and withdrawals of channel 1; the found-game record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetSession.h"
#include "tests/net/transport/NetTransportFixture.h"

namespace {

// Runs one session on the queue transport, with the clock held and the session's printed output
// captured so that it stays out of the test log. The static switches the library keeps outlive a
// test, so SetUp and TearDown put them into a known state.
class Session : public NetTransportTest {
protected:
    void SetUp() override
    {
        NetTransportTest::SetUp();
        // With the flag set, a session passes its initialisation in one update. The update counts
        // in these tests rely on that: after StartSearch, three updates reach search 2.
        tNetSession::m_bNetworkInit = 1;
        testing::internal::CaptureStdout();
    }
    void TearDown() override
    {
        testing::internal::GetCapturedStdout();
        // The countdown is static, so a test that returns early while it is armed would make
        // allocations fail in the tests after it.
        tNetMemory::s_nFailAfter = -1;
        NetTransportTest::TearDown();
    }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i) m_Session.Update();
    }
    void AddGames(uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i) {
            PeerInformationImpl peer;
            // Ids go on from the size of the found list, so repeated calls give no duplicates:
            // index 0 is "1000" and index 24 is "1024".
            peer.pPeerId = std::to_string(1000 + m_Transport.m_Found.size());
            peer.pPeerDescription = "game " + peer.pPeerId;
            peer.uMaxPlayers = 4, peer.uSchemeId = 100;
            m_Transport.m_Found.push_back(peer);
        }
    }
    // A searching session with its found list.
    void Search()
    {
        m_Session.StartSearch();
        Run(3);  // idle, init, search 1
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(m_Session.GetState(), &tNetSession::UpdateSearch2);
    }
    // A game answer: payload bytes after channel and kind.
    std::vector<uint8_t> Answer(uint32_t sessionId, uint32_t gameId, const char* pName, uint32_t sendTime,
                                const std::vector<uint8_t>& extra)
    {
        // Two bytes of channel and kind, then 84 fixed bytes: session id at 2, game id at 6, four
        // single bytes from 10, the name in 14 to 77, send time at 78, extra length at 82. The
        // extra bytes start at 86.
        std::vector<uint8_t> p(2 + 84 + extra.size(), 0);
        p[0] = kSessionChannel, p[1] = kSessionGameAnswer;
        tNetWriteU32(&p[2], sessionId);
        tNetWriteU32(&p[6], gameId);
        p[10] = 7, p[11] = 6, p[12] = 1, p[13] = 3;
        // Up to 64 bytes are copied without a terminator. A shorter name ends at the zeros the
        // vector was filled with; a name of 64 or more fills the field and leaves no zero in it.
        std::memcpy(&p[14], pName, std::min<size_t>(std::strlen(pName), 64));
        tNetWriteU32(&p[78], sendTime);
        tNetWriteU32(&p[82], static_cast<uint32_t>(extra.size()));
        std::copy(extra.begin(), extra.end(), p.begin() + 2 + 84);
        return p;
    }
    void Process(uint32_t from, const std::vector<uint8_t>& packet)
    {
        tNetAddress address;
        address.SetPeerId(from);
        // The pointer still starts at the channel byte, but the length counts only what follows
        // channel and kind. A packet must hold at least two bytes, or the subtraction wraps.
        m_Session.ProcessPacket(address, packet.data(), static_cast<uint32_t>(packet.size() - 2));
    }

    tNetSession m_Session;
};

TEST_F(Session, OnlyTheRunsFirstSessionSpendsAnExtraInitialisationUpdate)
{
    // Undoes what SetUp set, so that m_Session is the first to initialise. It needs three updates
    // to reach host 1, while the session made after it needs two.
    tNetSession::m_bNetworkInit = 0;
    m_Session.Host("mine");
    Run(2);
    EXPECT_EQ(m_Session.GetState(), &tNetSession::UpdateInitNetwork1) << "the first session waits once";
    Run(1);
    EXPECT_EQ(m_Session.GetState(), &tNetSession::UpdateHost1);
    tNetSession second;
    second.Host("again");
    second.Update();
    second.Update();
    EXPECT_EQ(second.GetState(), &tNetSession::UpdateHost1);
}

TEST_F(Session, HostsWithSessionIdZeroThenSetsHosting)
{
    m_Session.Host("a game");
    EXPECT_EQ(m_Session.GetFlags(), 1u << kSessionBusy);
    // The queue transport starts out connected, so this has to come before the updates or host 2
    // would not be seen waiting.
    m_Transport.m_bConnected = false;
    Run(4);
    EXPECT_EQ(m_Transport.m_Searches, std::vector<bool>{true});
    EXPECT_EQ(m_Session.GetState(), &tNetSession::UpdateHost2) << "the online transport waits for its connection";
    m_Transport.m_bConnected = true;
    Run(1);
    EXPECT_EQ(m_Session.GetSessionId(), 0u);
    EXPECT_EQ(m_Session.GetFlags(), 1u << kSessionHosting);
    EXPECT_STREQ(m_Session.GetGameName(), "a game");
    m_Transport.m_bCancelled = true;
    // The cancellation is noticed in an update, and closing takes further ones. CleanUp must still
    // have been called just once at the end.
    Run(4);
    EXPECT_EQ(m_Session.GetFlags(), 1u << kSessionClosed | 1u << kSessionFailed) << "cancelled while hosting";
    EXPECT_EQ(m_Transport.m_nCleanUps, 1);
}

TEST_F(Session, ASearchListsAtMost25GamesAndLaterOnlyNewIndexes)
{
    NetFakeClock::Set(10000);
    // The same pool and shared registers, stirred and drawn as the search will.
    uint8_t id[4], clock[4];
    // The expected id is drawn from a copy of the session's pool. The accumulator and bit count
    // are static and shared by both pools, so they are saved before the copy uses them and put
    // back afterwards; otherwise the search would start from other registers and draw another id.
    tNetRandom expected = m_Session.m_Random;
    const uint8_t accumulator = tNetRandom::s_uAccumulator;
    const uint32_t bits = tNetRandom::s_uBitCount;
    tNetWriteU32(clock, 10000);
    expected.Mix(clock, 4);
    expected.Fill(id, 4);
    tNetRandom::s_uAccumulator = accumulator, tNetRandom::s_uBitCount = bits;
    Search();
    EXPECT_EQ(m_Session.GetSessionId(), tNetReadU32(id)) << "four random bytes after the clock was stirred in";
    EXPECT_EQ(m_Session.GetFlags(), 1u << kSessionSearching);
    AddGames(3);
    Run(1);
    EXPECT_EQ(m_Session.GetNumFoundGames(), 3u);
    EXPECT_EQ(m_Session.GetChangeCount(), 3u);
    // The transport now offers 30 games, of which the session lists the first 25.
    AddGames(27);
    Run(1);
    ASSERT_EQ(m_Session.GetNumFoundGames(), 25u);
    tNetFoundGame* g = m_Session.GetFoundGame(24);
    EXPECT_STREQ(g->GetName(), "1024");
    EXPECT_STREQ(g->GetDescription(), "game 1024");
    EXPECT_EQ(g->GetAddress().GetPeerId(), 1024u);
    // The held clock of 10000 plus 4000 ms.
    EXPECT_EQ(g->GetExpiry(), 14000u);
    EXPECT_EQ(g->GetId(), 0u);
    EXPECT_EQ(m_Session.GetFoundGame(25), nullptr);
    // The record at index 24 has already been read, so its new id must show neither in the listed
    // name nor in the change count, which stays at one per listed game.
    m_Transport.m_Found[24].pPeerId = "changed";
    Run(1);
    EXPECT_EQ(m_Session.GetChangeCount(), 25u) << "no index is read twice";
    EXPECT_STREQ(m_Session.GetFoundGame(24)->GetName(), "1024");
}

TEST_F(Session, AJoinKeepsTheNamedGameAndAnUnknownNameFails)
{
    Search();
    AddGames(4);
    Run(1);
    // Join looks the name up among the listed games, so the update before it is needed to list
    // them. The other three records are dropped and the chosen one moves to index 0.
    m_Session.Join("1002");
    EXPECT_EQ(m_Session.GetNumFoundGames(), 1u);
    EXPECT_STREQ(m_Session.GetFoundGame(0)->GetName(), "1002");
    EXPECT_EQ(m_Transport.m_Joined, "1002");
    EXPECT_EQ(m_Session.GetSessionId(), 0u);
    EXPECT_EQ(m_Session.GetFlags(), 1u << kSessionStarted | 1u << kSessionJoined);

    tNetSession other;
    other.StartSearch();
    // The fourth update is the first one in search 2, where the transport's four games can be
    // listed. The join therefore fails on the name and not for lack of games.
    for (int i = 0; i < 4; ++i) other.Update();
    other.Join("nobody");
    EXPECT_EQ(other.GetFlags(), 1u << kSessionBusy | 1u << kSessionFailed) << "at once";
    EXPECT_EQ(other.GetNumFoundGames(), 0u);
    for (int i = 0; i < 3; ++i) other.Update();
    EXPECT_EQ(other.GetFlags(), 1u << kSessionClosed | 1u << kSessionFailed);
}

TEST_F(Session, AKillClosesFromEveryStateTheIdleAndInitialisationOnesIncluded)
{
    // updates before the kill: 0 idle with a request, 1 in the initialisation (the update after
    // StartSearch), 3 searching
    for (int before : {0, 1, 3}) {
        tNetSession session;
        session.StartSearch();
        for (int i = 0; i < before; ++i) session.Update();
        session.Kill();
        // Read after Kill, so the one clean-up expected below has to come from the updates that
        // follow.
        const int cleanUps = m_Transport.m_nCleanUps;
        // The limit of six updates turns a session that never closes into a failed expectation
        // instead of an endless loop.
        for (int i = 0; i < 6 && !session.TestFlag(kSessionClosed); ++i) session.Update();
        EXPECT_EQ(session.GetFlags(), 1u << kSessionClosed) << before;
        EXPECT_EQ(m_Transport.m_nCleanUps, cleanUps + 1) << before;
        EXPECT_EQ(session.GetNumFoundGames(), 0u);
    }
    tNetSession idle;
    idle.Kill();
    for (int i = 0; i < 4; ++i) idle.Update();
    EXPECT_EQ(idle.GetFlags(), 1u << kSessionClosed) << "killed without any request";
}

TEST_F(Session, AFailedAllocationFailsTheSearch)
{
    // 0: the found list; 1: the first record
    for (int32_t fail : {0, 1}) {
        tNetSession session;
        AddGames(2);
        session.StartSearch();
        session.Update();
        session.Update();
        // Armed only after the idle and initialisation updates, so that the countdown starts with
        // the allocations of the search itself.
        tNetMemory::s_nFailAfter = fail;
        for (int i = 0; i < 6 && !session.TestFlag(kSessionClosed); ++i) session.Update();
        tNetMemory::s_nFailAfter = -1;
        EXPECT_EQ(session.GetFlags(), 1u << kSessionClosed | 1u << kSessionFailed) << fail;
    }
}

TEST_F(Session, GameAnswersUpdateOrAppendOnlyForThisSearch)
{
    NetFakeClock::Set(5000);
    Search();
    const uint32_t id = m_Session.GetSessionId();
    Process(77, Answer(id, 42, "far away", 4900, {1, 2, 3}));
    ASSERT_EQ(m_Session.GetNumFoundGames(), 1u);
    tNetFoundGame* g = m_Session.GetFoundGame(0);
    EXPECT_STREQ(g->GetName(), "far away");
    EXPECT_EQ(g->GetId(), 42u);
    EXPECT_EQ(g->GetSchemeId(), 7);
    EXPECT_EQ(g->GetMaxPlayers(), 6);
    EXPECT_EQ(g->GetAddress().GetPeerId(), 77u);
    EXPECT_EQ(g->GetExtraLength(), 3u);
    EXPECT_EQ(g->GetExtra()[2], 3);
    EXPECT_EQ(m_Session.GetChangeCount(), 1u);
    // Repeating the answer byte for byte shows that the change count follows content, not
    // arrivals. The next answer differs in its last extra byte alone and does count.
    Process(77, Answer(id, 42, "far away", 4900, {1, 2, 3}));
    EXPECT_EQ(m_Session.GetChangeCount(), 1u) << "the same answer changes nothing";
    Process(77, Answer(id, 42, "far away", 4900, {1, 2, 4}));
    EXPECT_EQ(m_Session.GetChangeCount(), 2u);
    EXPECT_EQ(m_Session.GetNumFoundGames(), 1u) << "the same game id is updated";

    // Refused: another session's id, byte 11 not 3, a wrong extra length (short, long, one
    // that would overflow), a started session, a null sender.
    std::vector<std::vector<uint8_t>> refused = {Answer(id + 1, 43, "x", 0, {})};
    // Each refused answer has a game id of its own, so one let through by mistake would show up as
    // a second record instead of updating game 42.
    refused.push_back(Answer(id, 44, "x", 0, {}));
    refused.back()[13] = 2;
    refused.push_back(Answer(id, 45, "x", 0, {9, 9}));
    tNetWriteU32(&refused.back()[82], 3);
    refused.push_back(Answer(id, 46, "x", 0, {9, 9}));
    tNetWriteU32(&refused.back()[82], 1);
    refused.push_back(Answer(id, 47, "x", 0, {9, 9}));
    // In 32 bits 84 + 0xFFFFFFFE wraps to 82, which is below the 86 payload bytes sent, so
    // comparing a plain sum with the length would not catch it.
    tNetWriteU32(&refused.back()[82], 0xFFFFFFFE);
    refused.push_back(Answer(id, 48, "x", 0, {}));
    // Leaves 83 payload bytes, one short of the fixed part; the extra length field itself is cut.
    refused.back().resize(85);
    for (const auto& p : refused) Process(77, p);
    Process(0, Answer(id, 49, "x", 0, {}));
    m_Session.SetStarted(true);
    Process(77, Answer(id, 50, "x", 0, {}));
    // Put back, since the answers below must be accepted again.
    m_Session.SetStarted(false);
    EXPECT_EQ(m_Session.GetNumFoundGames(), 1u);

    // A 64-character name keeps 63 and its terminator; not past 25 records.
    const std::string longName(70, 'n');
    // One record is already listed, so 24 of these 30 fit: the senders 100 to 123.
    for (uint32_t i = 0; i < 30; ++i) Process(100 + i, Answer(id, 1000 + i, longName.c_str(), 0, {}));
    EXPECT_EQ(m_Session.GetNumFoundGames(), 25u);
    EXPECT_EQ(std::strlen(m_Session.GetFoundGame(1)->GetName()), 63u);

    // A withdrawal removes the sender's record, only for this search.
    std::vector<uint8_t> gone = {kSessionChannel, kSessionGameWithdrawn, 0, 0, 0, 0};
    tNetWriteU32(&gone[2], id + 1);
    Process(77, gone);
    EXPECT_EQ(m_Session.GetNumFoundGames(), 25u);
    tNetWriteU32(&gone[2], id);
    const uint32_t changes = m_Session.GetChangeCount();
    Process(77, gone);
    EXPECT_EQ(m_Session.GetNumFoundGames(), 24u);
    EXPECT_EQ(m_Session.GetChangeCount(), changes + 1);
    for (uint32_t i = 0; i < m_Session.GetNumFoundGames(); ++i)
        EXPECT_NE(m_Session.GetFoundGame(i)->GetAddress().GetPeerId(), 77u);
    // Now five payload bytes instead of four. Sender 101 is still listed and the session id is
    // right, so the length is the only ground for ignoring it.
    gone.push_back(0);
    Process(101, gone);
    EXPECT_EQ(m_Session.GetNumFoundGames(), 24u) << "another length is ignored";
}

TEST_F(Session, AnAnswerWithoutMemoryIsNotListedOrFailsTheSession)
{
    Search();
    const uint32_t id = m_Session.GetSessionId();
    // One allocation succeeds and the next fails. The found list was allocated during Search, so
    // the count starts at the record.
    tNetMemory::s_nFailAfter = 1;  // the record, not its extra bytes
    Process(77, Answer(id, 42, "game", 0, {1, 2}));
    EXPECT_EQ(m_Session.GetNumFoundGames(), 0u) << "no empty record";
    EXPECT_EQ(m_Session.GetChangeCount(), 0u);
    EXPECT_TRUE(m_Session.TestFlag(kSessionSearching));
    tNetMemory::s_nFailAfter = 0;  // the record itself
    Process(77, Answer(id, 42, "game", 0, {1, 2}));
    tNetMemory::s_nFailAfter = -1;
    // The flags change within ProcessPacket, before another update. Missing extra bytes only lose
    // the answer, while a missing record fails the session.
    EXPECT_EQ(m_Session.GetFlags(), 1u << kSessionBusy | 1u << kSessionFailed);
}

TEST(NetFoundGame, WithThePeerToPeerTransportReadsThroughToThePeerRecord)
{
    PeerInformationImpl peer;
    peer.pPeerId = "4242", peer.pPeerDescription = std::string(70, 'x');
    peer.uMaxPlayers = 3, peer.uSchemeId = 100, peer.pPeerConnectionState = 1;
    tNetFoundGame g;
    tNetAddress a;
    a.SetPeerId(4242);
    // The record keeps the pointer to the peer, not a copy, so the peer must outlive it; the
    // changes made to the peer below show through.
    g.Set("stored", "stored text", 0, &peer, 2, 1, 5, a, 0, 0, nullptr);
    EXPECT_STREQ(g.GetName(), "stored") << "the online transport keeps what was stored";
    EXPECT_EQ(g.GetSchemeId(), 5);
    NetiPhoneAbstract::SetPeerToPeer(true);
    peer.pPeerId = "4343";
    EXPECT_STREQ(g.GetName(), "4343");
    EXPECT_EQ(g.GetDescription(), std::string(63, 'x'));
    EXPECT_EQ(g.GetMaxPlayers(), 3);
    EXPECT_EQ(g.GetSchemeId(), 100);
    EXPECT_FALSE(g.IsAlive());
    peer.pPeerConnectionState = 0;
    EXPECT_TRUE(g.IsAlive());
    // The switch is static and would carry over into later tests.
    NetiPhoneAbstract::SetPeerToPeer(false);
}

TEST(NetFoundGame, SetReportsChangesAndKeepsARecordWhoseBytesCannotGrow)
{
    NetFakeClock clock;
    NetFakeClock::Set(2000);
    tNetFoundGame g;
    tNetAddress a, b;
    a.SetPeerId(1), b.SetPeerId(2);
    const uint8_t extra[] = {1, 2, 3, 4};
    const std::string longText(80, 'd');
    EXPECT_TRUE(g.Set("name", longText.c_str(), 0, nullptr, 4, 1, 100, a, 0, 0, nullptr));
    EXPECT_EQ(std::strlen(g.GetDescription()), 63u);
    // The clock's 2000 plus 4000 ms.
    EXPECT_EQ(g.GetExpiry(), 6000u);
    g.m_bHidden = g.m_bSeen = g.m_bUnavailable = 1;
    // The description, player limit and scheme differ here, yet the result is false: the name, the
    // address and the extra bytes decide what counts as a change. The three marks are cleared all
    // the same.
    EXPECT_FALSE(g.Set("name", "other", 5, nullptr, 2, 1, 3, a, 0, 0, nullptr)) << "same name and address";
    EXPECT_EQ(g.m_bHidden + g.m_bSeen + g.m_bUnavailable, 0);
    EXPECT_TRUE(g.Set("name", "", 0, nullptr, 2, 1, 3, b, 0, 0, nullptr)) << "another address";
    EXPECT_TRUE(g.Set("name", "", 0, nullptr, 2, 1, 3, b, 4, 0, extra));
    EXPECT_FALSE(g.Set("name", "", 0, nullptr, 2, 1, 3, b, 4, 0, extra));
    EXPECT_TRUE(g.Set("name", "", 0, nullptr, 2, 1, 3, b, 3, 0, extra)) << "another length";
    // The record holds three extra bytes and the next call brings four, so it has to allocate.
    // False can also mean an unchanged record, hence the checks of the expiry, the old name and
    // the old length.
    tNetMemory::s_nFailAfter = 0;
    EXPECT_FALSE(g.Set("renamed", "", 0, nullptr, 2, 1, 3, a, 4, 0, extra));
    tNetMemory::s_nFailAfter = -1;
    EXPECT_EQ(g.GetExpiry(), 0u);
    EXPECT_STREQ(g.GetName(), "name") << "the record as it was";
    EXPECT_EQ(g.GetExtraLength(), 3u);
    EXPECT_TRUE(g.Set("name", "", 0, nullptr, 2, 1, 3, b, 0, 0, nullptr)) << "the extra bytes dropped";
    EXPECT_EQ(g.GetExtra(), nullptr);
}

}  // namespace
