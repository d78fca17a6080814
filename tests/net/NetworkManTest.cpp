// The network manager: its flag word and requests, the set-up states to the lobby, the peer
// list, the transport's conditions and the battery, the message table, the clean-up and its
// order, the player checks, the failures of its objects, the standing of the match, the
// creatures' results and its debug channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/DeviceInfo.h"
#include "game/framework/GameFlowLink.h"
#include "net/NetworkLink.h"
#include "net/transport/NetPeerToPeer.h"
#include "net/transport/NetiPhoneInternet.h"
#include "net/NetworkMan.h"
#include "net/session/tNetDebugRegistry.h"
#include "net/session/tNetBytes.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetPlayerSet.h"
#include "net/session/tNetResyncher.h"
#include "net/session/tNetSequencer.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetTestSnapshot.h"
#include "tests/net/transport/NetTransportFixture.h"
#include "tests/net/session/PlayerSetPackets.h"

namespace {

using namespace PlayerSetPackets;

// One message as the link's add callback received it. The strings are copies, so a test can still
// read them after the manager's own text has changed or gone.
struct Shown {
    std::string id, text;
    float x, y, z;
    bool busy;
};

// What the game's side of the links was asked.
struct LinkLog {
    std::vector<Shown> messages;
    std::vector<std::string> removed;
    // What s_pfnHasMessageOverlay answers. While it is true, a failure message holds the clean-up
    // until a result arrives; while it is false, the clean-up runs on to idle without one.
    bool overlay = false;
    // The button answer waiting for the manager, 0 for none. It is handed out once and then falls
    // back to 0, so a test sets it again for each message it wants to answer.
    int32_t result = 0;
    int allLeft = 0, reviews = 0;
    bool resultsShown = false;
    NetMatchStanding standing = NetMatchStanding::kNotTurnBased;
    std::vector<NetPellumResult> pellums;
    // False makes the results link return -1 instead of a count, which keeps "there are no
    // creatures" apart from an empty list with count 0.
    bool creatures = false;
};
// The log of the running test. The link callbacks are lambdas without captures and cannot reach
// the fixture, so they go through this pointer; SetUp points it at m_Log before it installs them.
LinkLog* s_pLog = nullptr;

// A transport whose online conditions the test sets, counting its resets.
class ScriptedTransport : public NetQueueTransport {
public:
    bool IsClientVersionOld() override { return old; }
    bool HasRequestTimedOut() override { return timedOut; }
    bool IsMatchingCancelled() override { return cancelled; }
    bool IsGameFull() override { return full; }
    bool WasRemovedFromGame() override { return removed; }
    bool IsHostDeclined() override { return hostDeclined; }
    bool IsJoinDeclined() override { return joinDeclined; }
    // Counted, not acted on: the scripted conditions stay as the test set them, so a test must
    // reset both the flags and the counter between its cases.
    void ResetServerState() override { ++resets; }
    bool old = false, timedOut = false, cancelled = false, full = false, removed = false, hostDeclined = false,
         joinDeclined = false;
    int resets = 0;
};

// A game flow whose actions do nothing. The battery test needs just its state and request fields,
// which it sets directly; it never passes the object to a manager.
class FakeFlow : public GameFlowLink {
public:
    void RequestTransition(uint32_t) override {}
    void StartFade(int32_t, int32_t, int32_t, float) override {}
    void LoadThemeBundle(const char*) override {}
    void UnloadPreviousThemeBundle() override {}
};

// Read anew whenever the source installed in SetUp is called, so a test changes the battery by
// assigning here, with no need to install the source again.
float s_fBattery = 1.0f;

class NetworkManTest : public testing::Test {
protected:
    // Prepares the process-wide state that the manager reads: transport instance, clock, network
    // flag, link callbacks and battery source. m_Man is already constructed by now, as a fixture's
    // members are built before SetUp runs; tests that need another manager create it afterwards.
    void SetUp() override
    {
        NetiPhoneAbstract::SetInstanceForTests(&m_Transport);
        NetFakeClock::Set(m_uNow);
        tNetSession::m_bNetworkInit = 1;
        m_Transport.m_bEveryPeerConnected = true;
        s_pLog = &m_Log;
        NetworkLink::s_pfnAddMessage = [](const char* pId, const char* pText, float x, float y, float z, bool busy) {
            s_pLog->messages.push_back({pId, pText, x, y, z, busy});
        };
        NetworkLink::s_pfnRemoveMessage = [](const char* pId) { s_pLog->removed.push_back(pId); };
        NetworkLink::s_pfnHasMessageOverlay = [] { return s_pLog->overlay; };
        // The exchange returns the answer and clears it in one step. Without the clearing, one
        // button press would also answer the next message that asks.
        NetworkLink::s_pfnTakeResult = [](const char*) { return std::exchange(s_pLog->result, 0); };
        NetworkLink::s_pfnOnAllPlayersLeft = [] { ++s_pLog->allLeft; };
        NetworkLink::s_pfnReturnToPlayerReview = [] { ++s_pLog->reviews; };
        NetworkLink::s_pfnIsResultsScreenShown = [] { return s_pLog->resultsShown; };
        NetworkLink::s_pfnGetMatchStanding = [] { return s_pLog->standing; };
        // Copies the whole list and returns its length, so the caller's array must have room for
        // each entry; the longest list in these tests has six.
        NetworkLink::s_pfnGetPellumResults = [](NetPellumResult* pOut) {
            if (!s_pLog->creatures) return -1;
            std::copy(s_pLog->pellums.begin(), s_pLog->pellums.end(), pOut);
            return static_cast<int32_t>(s_pLog->pellums.size());
        };
        SetBatteryLevelSource([] { return s_fBattery; });
        // Function statics, since a lambda without captures can name them where it could not name
        // members. They are built at the first SetUp and outlive the fixtures, so tests in one
        // process share the same snapshots. The game comes first because both snapshots keep a
        // reference to it.
        static NetTestGame s_Game;
        static NetTestSnapshot s_Local(s_Game), s_Working(s_Game);
        NetworkLink::s_pfnGetSnapshots = [](tNetSnapshot** ppLocal, tNetSnapshot** ppWorking) {
            *ppLocal = &s_Local, *ppWorking = &s_Working;
        };
    }
    // Undoes the process-wide settings, as later tests in the same program would otherwise call
    // into a log and a transport that are gone. It also runs after a fatal assertion has left a
    // test early, so the values a test changes midway are put back here too.
    void TearDown() override
    {
        SetBatteryLevelSource(nullptr);
        s_fBattery = 1.0f;
        // -1 turns the simulated allocation failures off. A test that stopped between setting a
        // count and clearing it would otherwise make allocations fail in the tests after it.
        tNetMemory::s_nFailAfter = -1;
        NetworkLink::s_pfnAddMessage = nullptr;
        NetworkLink::s_pfnRemoveMessage = nullptr;
        NetworkLink::s_pfnHasMessageOverlay = nullptr;
        NetworkLink::s_pfnTakeResult = nullptr;
        NetworkLink::s_pfnOnAllPlayersLeft = nullptr;
        NetworkLink::s_pfnReturnToPlayerReview = nullptr;
        NetworkLink::s_pfnIsResultsScreenShown = nullptr;
        NetworkLink::s_pfnGetMatchStanding = nullptr;
        NetworkLink::s_pfnGetPellumResults = nullptr;
        NetworkLink::s_pfnGetSnapshots = nullptr;
        NetiPhoneAbstract::SetInstanceForTests(nullptr);
    }
    // n updates of the manager, 20 ms apart.
    void Run(NetworkMan& man, uint32_t n)
    {
        // The clock moves before the update, so the manager sees 20 ms of elapsed time and must
        // return that same 20. Hence 50 updates make one second of fake time, and no real time is
        // waited for.
        for (uint32_t i = 0; i < n; ++i) {
            m_uNow += 20;
            NetFakeClock::Set(m_uNow);
            EXPECT_EQ(man.TimedUpdate(0), 20u);
        }
    }
    void Tick(uint32_t n = 1) { Run(m_Man, n); }
    // The condition is a plain function pointer, so the lambdas given here cannot capture and must
    // find what they need in the manager. It is checked before each update: if it already holds,
    // no time passes. The default limit of 1000 updates is 20 s of fake time; the result tells
    // whether the condition held at the end.
    bool RunUntil(NetworkMan& man, bool (*pfnDone)(const NetworkMan&), uint32_t maxTicks = 1000)
    {
        for (uint32_t i = 0; i < maxTicks && !pfnDone(man); ++i) Run(man, 1);
        return pfnDone(man);
    }
    bool TickUntil(bool (*pfnDone)(const NetworkMan&), uint32_t maxTicks = 1000)
    {
        return RunUntil(m_Man, pfnDone, maxTicks);
    }
    // Counts the packets still held in m_Sent whose first byte is the channel and second the kind.
    // It reads both bytes without a length check, so each packet must have at least two.
    uint32_t Sent(uint8_t channel, uint8_t kind) const
    {
        uint32_t n = 0;
        for (const auto& p : m_Transport.m_Sent) n += p[0] == channel && p[1] == kind;
        return n;
    }
    // A fatal assertion in a helper leaves just the helper, not the test that called it. The same
    // goes for Host and Joiner below: after a failure in one of them the test goes on, and its
    // later errors may be mere consequences.
    static void AddLocal(NetworkMan& man, const char* pName)
    {
        const char* names[] = {pName};
        ASSERT_TRUE(man.AddLocalPlayers(1, names, names));
    }
    void AddLocal(const char* pName) { AddLocal(m_Man, pName); }
    // Hosting with its lead "lead", in the lobby.
    void Host()
    {
        // The local player must be there before HostGame, as it becomes the lead. It receives id
        // 64, which the tests below use to look the lead up. Reaching the lobby takes at least
        // three seconds of fake time, so m_uNow is no longer 5000 when Host returns.
        AddLocal("lead");
        m_Man.HostGame("lead");
        ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.TestFlag(kNetworkLobby); }));
    }
    // A remote player of peer 2 admitted by the host.
    tNetPlayer* Admit(const char* pName, uint32_t uid, uint32_t peer = 2)
    {
        // Accepts whichever request is pending, so no other may be waiting when Admit is called.
        // The returned player belongs to the manager's player set: callers may change it but must
        // not delete it or keep it past the clean-up. A null result means the request never became
        // pending.
        const auto p = JoinRequest({{255, uid, pName, pName}});
        m_Transport.Deliver(peer, p.data(), static_cast<uint32_t>(p.size()));
        // Delivering the packet does not yet produce the pending player; the manager handles it in
        // its next update.
        Tick();
        tNetPlayer* pending = m_Man.GetPendingJoinRequest();
        EXPECT_NE(pending, nullptr);
        if (!pending) return nullptr;
        m_Man.AcceptPlayer(pending->GetPlayerKey());
        Tick(2);
        return pending;
    }
    // Joining the found game "g1", the player set waiting for the host's answer.
    void Joiner(NetworkMan& man)
    {
        AddLocal(man, "me");
        // The transport is shared by the managers of one test. The refusal test calls Joiner seven
        // times, and without the clearing the list would hold one more "g1" each time.
        m_Transport.m_Found.clear();
        PeerInformationImpl game;
        game.pPeerId = "g1";
        m_Transport.m_Found.push_back(game);
        man.SearchForGames();
        // State number 3 is the browsing state. JoinGame comes after it, once the search has
        // started and the manager can match the name against what was found.
        ASSERT_TRUE(RunUntil(man, [](const NetworkMan& m) { return m.GetStateNumber() == 3; }));
        man.JoinGame("g1");
        ASSERT_TRUE(RunUntil(man, [](const NetworkMan& m) { return m.GetState() == &NetworkMan::UpdateWaitPlayerSet; }));
    }

    uint32_t m_uNow = 5000;
    ScriptedTransport m_Transport;
    NetFakeClock m_Clock;
    LinkLog m_Log;
    // Declared last and so destroyed first, while the transport, clock and log still exist.
    // TearDown has run by then, so the link callbacks and the transport instance are already null.
    NetworkMan m_Man;
};

TEST_F(NetworkManTest, TheFlagWordIsOneAndRequestsStoreTheirCodesWithBitOne)
{
    // Just bit 0, kNetworkIdle, is set in a new manager. An owner of 255 stands for nobody, as no
    // turn has begun.
    EXPECT_EQ(m_Man.GetFlags(), 1u);
    EXPECT_EQ(m_Man.GetTurnOwner(), 255);
    EXPECT_EQ(m_Man.GetState(), &NetworkMan::UpdateIdle);
    // needsMatch marks the requests that are dropped while the match is not open. JoinGame and
    // LeaveGame are taken either way, as they are used from outside a match.
    struct Case {
        void (*pfnRequest)(NetworkMan&);
        uint32_t code;
        bool needsMatch;
    } cases[] = {
        {[](NetworkMan& m) { m.EndTurn(); }, 3, true},
        {[](NetworkMan& m) { m.JoinGame("x"); }, 4, false},
        {[](NetworkMan& m) { m.RequestStartGame(); }, 6, true},
        {[](NetworkMan& m) { m.LoadingComplete(); }, 7, true},
        {[](NetworkMan& m) { m.BeginTurn(64); }, 8, true},
        {[](NetworkMan& m) { m.RequestSnapshot(); }, 9, true},
        {[](NetworkMan& m) { m.LeaveGame(); }, 10, false},
        {[](NetworkMan& m) { m.RequestEndMatch(); }, 11, true},
    };
    for (const Case& c : cases) {
        // Both settings get a manager of their own, since a stored request and its busy bit would
        // still be there for the next case.
        for (bool open : {false, true}) {
            NetworkMan man;
            man.SetFlagsForTests({open ? kNetworkMatchOpen : kNetworkIdle});
            c.pfnRequest(man);
            // A dropped request must leave no trace: the action stays 0 and the busy bit stays
            // clear. Setting the bit alone would make the manager look occupied with nothing to
            // carry out.
            const bool taken = open || !c.needsMatch;
            EXPECT_EQ(man.GetRequestedAction(), taken ? c.code : 0u) << c.code << open;
            EXPECT_EQ(man.TestFlag(kNetworkBusy), taken) << c.code << open;
        }
    }
}

TEST_F(NetworkManTest, ABeginTurnBeforeTheMatchIsOpenOnlyMovesTheOwnerToPrevious)
{
    // The capture lasts until GetCapturedStdout and would swallow other output, so it encloses
    // just the one call.
    testing::internal::CaptureStdout();
    m_Man.BeginTurn(64);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NetworkMan::BeginTurn not open\n");
    EXPECT_EQ(m_Man.GetRequestedAction(), 0u);
    EXPECT_EQ(m_Man.GetTurnOwner(), 255);
    EXPECT_EQ(m_Man.GetPreviousTurnOwner(), 255);
    Host();
    EXPECT_EQ(m_Man.GetTurnOwner(), 64) << "the lead at the lobby";
    // The old owner moves to previous before the new id is looked up, and an unknown id gives 255.
    // So from owner 64, BeginTurn(30) leaves owner 255 and previous 64, and BeginTurn(64) then
    // restores 64.
    m_Man.BeginTurn(30);
    EXPECT_EQ(m_Man.GetTurnOwner(), 255) << "no player has id 30";
    EXPECT_EQ(m_Man.GetPreviousTurnOwner(), 64);
    m_Man.BeginTurn(64);
    EXPECT_EQ(m_Man.GetTurnOwner(), 64);
    EXPECT_EQ(m_Man.GetRequestedAction(), kNetActionBeginTurn);
}

TEST_F(NetworkManTest, HostingOpensTheChannelsAndReachesTheLobby)
{
    AddLocal("lead");
    m_Man.HostGame("lead");
    EXPECT_FALSE(m_Man.TestFlag(kNetworkIdle));
    EXPECT_EQ(m_Man.GetRequestedAction(), kNetActionHost);
    // HostGame just stores the request; the first update picks it up and enters UpdateHost1.
    Tick();
    EXPECT_EQ(m_Man.GetState(), &NetworkMan::UpdateHost1);
    ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.TestFlag(kNetworkLobby); }));
    EXPECT_EQ(m_Log.messages.front().text, "FEText.Connecting");
    EXPECT_TRUE(m_Log.messages.front().busy);
    EXPECT_GE(m_uNow, 5000u + 3000u) << "the hosting message stays three seconds";
    EXPECT_TRUE(m_Man.TestFlag(kNetworkMatchOpen));
    EXPECT_TRUE(m_Man.TestFlag(kNetworkHost));
    EXPECT_FALSE(m_Man.TestFlag(kNetworkBusy));
    EXPECT_EQ(m_Man.GetState(), &NetworkMan::UpdateLobby);
    ASSERT_NE(m_Man.GetMirror(), nullptr);
    EXPECT_TRUE(m_Man.GetMirror()->TestFlag(kMirrorSender));
}

TEST_F(NetworkManTest, ThePeerListOfJoinedRemotePlayersReachesMirrorSequencerAndResyncher)
{
    Host();
    Admit("ann", 1, 2);
    Admit("bob", 2, 3);
    // Delivered but never accepted, so cy counts as a player and not as a peer. The four players
    // are lead, ann, bob and cy; the lead is local and cy has not joined, which leaves two peers
    // for the mirror, the sequencer and the resyncher.
    const auto kept = JoinRequest({{255, 3, "cy", "Cy"}});
    m_Transport.Deliver(4, kept.data(), static_cast<uint32_t>(kept.size()));
    Tick(2);
    EXPECT_EQ(m_Man.GetNumPlayers(), 4u);
    EXPECT_EQ(m_Man.GetMirror()->GetPeerCount(), 2u) << "cy has no id yet";
    EXPECT_EQ(m_Man.GetSequencer()->GetPeerCount(), 2u);
    EXPECT_EQ(m_Man.GetResyncher()->GetSynchCount(), 2u);
}

TEST_F(NetworkManTest, APlayerIsFoundByTheColourIndexItHolds)
{
    Host();
    tNetPlayer* ann = Admit("ann", 1, 2);
    tNetPlayer* bob = Admit("bob", 2, 3);
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(bob, nullptr);
    tNetPlayer* lead = m_Man.GetPlayerById(64);
    ASSERT_NE(lead, nullptr);
    // The indices are written straight into the players, in an order unlike that of joining, so a
    // lookup by position in the set would return the wrong player: the lead is first but holds 2.
    lead->m_nColourIndex = 2;
    ann->m_nColourIndex = 0;
    // bob holds no colour (-1): asking for -1 must not find him.
    struct Case {
        int32_t index;
        const tNetPlayer* found;
    } cases[] = {{0, ann}, {2, lead}, {1, nullptr}, {3, nullptr}, {-1, nullptr}, {99, nullptr}};
    for (const Case& c : cases) EXPECT_EQ(m_Man.GetPlayerByColourIndex(c.index), c.found) << c.index;
    // No update runs between the change and the lookup, so the lookup has to read the players'
    // current indices and not a list made earlier.
    bob->m_nColourIndex = 1;
    EXPECT_EQ(m_Man.GetPlayerByColourIndex(1), bob);
}

TEST_F(NetworkManTest, TheTransportsConditionsEndTheSessionFirstHoldingWins)
{
    // Going down the rows, the winner of one row is cleared in the next, which fixes the order:
    // old, timed out, full, removed, host declined, join declined, then plain cancelled. The last
    // row sets full, removed and both declines without cancelled and gets no message, so these
    // four count just as reasons for a cancelled matching. Messages 27 and 23 do not reset the
    // server state; the other five do so once.
    struct Case {
        bool old, timedOut, cancelled, full, removed, host, join;
        uint32_t message;
        int resets;
    } cases[] = {
        {true, true, true, true, true, true, true, 27, 0}, {false, true, true, true, true, true, true, 24, 1},
        {false, false, true, true, true, true, true, 21, 1}, {false, false, true, false, true, true, true, 23, 0},
        {false, false, true, false, false, true, true, 11, 1}, {false, false, true, false, false, false, true, 12, 1},
        {false, false, true, false, false, false, false, 10, 1}, {false, false, false, true, true, true, true, 0, 0},
    };
    // The overlay keeps each message up until it is answered.
    m_Log.overlay = true;
    for (const Case& c : cases) {
        NetworkMan man;
        ScriptedTransport& t = m_Transport;
        t.old = c.old, t.timedOut = c.timedOut, t.cancelled = c.cancelled, t.full = c.full, t.removed = c.removed;
        t.hostDeclined = c.host, t.joinDeclined = c.join, t.resets = 0;
        man.SetFlagsForTests({kNetworkMatchOpen});
        man.TimedUpdate(0);
        EXPECT_EQ(man.GetCurrentMessage(), c.message) << c.message;
        EXPECT_EQ(t.resets, c.resets) << c.message;
        // A condition both shows its message and moves the manager to the clean-up in the same
        // update; without one, neither happens.
        EXPECT_EQ(man.GetState() == &NetworkMan::UpdateCleanUp, c.message != 0) << c.message;
    }
    // The peer-to-peer transport answers none of them.
    NetPeerToPeer peerToPeer;
    NetiPhoneAbstract::SetInstanceForTests(&peerToPeer);
    // Declared after peerToPeer and so destroyed before it, while the installed transport still
    // exists.
    NetworkMan man;
    man.SetFlagsForTests({kNetworkMatchOpen});
    man.TimedUpdate(0);
    EXPECT_EQ(man.GetCurrentMessage(), 0u);
}

// The online transport's own answers, from the server's replies, give the manager's messages.
TEST_F(NetworkManTest, TheOnlineServersRefusalsAndSilenceBecomeTheirMessages)
{
    // The messages are those of the scripted conditions above, reached here through the real
    // transport. Type 0 stands for no reply at all: the state is set to timed out directly. Types
    // 25 and 28 appear twice with different reasons, as the reason and not just the type picks the
    // message: 28 gives 23 with one reason and 10 with another.
    struct Case {
        uint32_t type, reason, message;
    } cases[] = {{0, 0, 24}, {1, 0, 27}, {25, 0x24242342, 21}, {28, 0x83753984, 23}, {16, 5, 11}, {25, 9, 12}, {28, 1, 10}};
    m_Log.overlay = true;
    NetiPhoneInternetImpl::SetServerHostName("");
    for (const Case& c : cases) {
        NetiPhoneInternet online;
        NetiPhoneAbstract::SetInstanceForTests(&online);
        if (c.type == 0) {
            online.GetImpl()->setMatchingState(NetiPhoneInternetImpl::eMatchingRequestTimedOut);
        } else {
            // An 8-byte tag, then the type at offset 16 and the reason at 20, which fills the 24
            // bytes. The bytes from 8 to 15 are zero, as the initializer leaves them out.
            uint8_t reply[24] = {'K', 'V', 'T', 'R', 'B', 'L', 'Q', ' '};
            tNetWriteU32(reply + 16, c.type);
            tNetWriteU32(reply + 20, c.reason);
            online.GetImpl()->HandleDatagram(reply, sizeof(reply));
        }
        NetworkMan man;
        man.SetFlagsForTests({kNetworkMatchOpen});
        man.TimedUpdate(0);
        EXPECT_EQ(man.GetCurrentMessage(), c.message) << c.type;
        // The transport ends with this pass of the loop, so the instance must not go on pointing
        // at it.
        NetiPhoneAbstract::SetInstanceForTests(nullptr);
    }
}

TEST_F(NetworkManTest, ALowBatteryEndsTheSessionOutsideTheMatchAndItsRequests)
{
    FakeFlow flow;
    m_Log.overlay = true;
    // The first two rows enclose the limit: 0.2 ends the session and 0.21 does not. The others
    // keep 0.2 and vary the game flow: the three match states hold the message back, and so do
    // requests 2 and 5 in the front end, while request 1 does not.
    struct Case {
        float level;
        uint32_t state, request;
        uint32_t message;
    } cases[] = {{0.2f, kGameFlowFrontEnd, 0, 28}, {0.21f, kGameFlowFrontEnd, 0, 0}, {0.2f, kGameFlowToMatch, 0, 0},
                 {0.2f, kGameFlowMatch, 0, 0},      {0.2f, kGameFlowLeave, 0, 0},      {0.2f, kGameFlowFrontEnd, 2, 0},
                 {0.2f, kGameFlowFrontEnd, 5, 0},   {0.2f, kGameFlowFrontEnd, 1, 28}};
    for (const Case& c : cases) {
        NetworkMan man;
        s_fBattery = c.level;
        flow.m_eState = c.state, flow.m_eRequest = c.request;
        man.SetFlagsForTests({kNetworkMatchOpen});
        man.TimedUpdate(0);
        EXPECT_EQ(man.GetCurrentMessage(), c.message) << c.level << " " << c.state << " " << c.request;
    }
}

TEST_F(NetworkManTest, MessagesComeFromTheirTableWithButtonsBusyAndOffset)
{
    // The double backslashes put a backslash and an n into the expected text, not a line break, so
    // the manager must pass the sequence on as it is. Numbers 29 and 400 have no text, yet
    // ShowMessage accepts them and sends an empty message.
    struct Case {
        uint32_t n;
        const char* text;
        float y;
        bool busy;
    } cases[] = {{2, "Net.LanSwitchFail", 0, false},
                 {3, "FEText.AllPlayersLeft\\n\\nText.ButtonX FEText.BeginGame", 0, false},
                 {4, "Net.LanSwitchFail", 0, false},
                 {5, "FEText.Connecting", 0, true},
                 {8, "FEText.WaitingForPlayers", 100, true},
                 {9, "FEText.WaitingForPlayers", 100, true},
                 {13, "FEXText.SplashMsgInvite", 0, false},
                 {28, "Prompt.iPhoneBattery\\n\\nText.ButtonX FEText.BeginGame", 0, false},
                 {29, "", 0, false},
                 {400, "", 0, false}};
    for (const Case& c : cases) {
        // A minimum time of 0 lets the next case replace the message at once.
        ASSERT_TRUE(m_Man.ShowMessage(c.n, 0));
        const Shown& s = m_Log.messages.back();
        EXPECT_EQ(s.id, "Net");
        EXPECT_EQ(s.text, c.text) << c.n;
        EXPECT_EQ(s.x, 0.0f);
        EXPECT_EQ(s.y, c.y) << c.n;
        EXPECT_EQ(s.z, 0.0f);
        EXPECT_EQ(s.busy, c.busy) << c.n;
    }
}

TEST_F(NetworkManTest, AMessageStaysItsMinimumTimeUnlessAnotherReplacesIt)
{
    const uint32_t version = m_Man.GetDataVersion();
    EXPECT_TRUE(m_Man.ShowMessage(5, 1000));
    EXPECT_EQ(m_Man.GetDataVersion(), version + 1);
    // Repeating the current message succeeds without adding it again. It does not shorten the
    // first call's 1000 ms either: the removal at 999 ms is still refused, although the repeat
    // asked for 0.
    EXPECT_TRUE(m_Man.ShowMessage(5, 0)) << "the same message";
    EXPECT_EQ(m_Log.messages.size(), 1u);
    NetFakeClock::Set(m_uNow + 999);
    EXPECT_FALSE(m_Man.ShowMessage(0, 0));
    EXPECT_EQ(m_Man.GetCurrentMessage(), 5u);
    // The minimum time holds back just the removal by message 0. Another message takes the place
    // at once, and the old one is removed from the screen first, hence the one entry in removed.
    // Message 7 brought a minimum of 0, so it can be removed straight away.
    EXPECT_TRUE(m_Man.ShowMessage(7, 0));
    EXPECT_EQ(m_Log.removed.size(), 1u);
    EXPECT_EQ(m_Man.GetCurrentMessage(), 7u);
    EXPECT_TRUE(m_Man.ShowMessage(0, 0));
    EXPECT_EQ(m_Man.GetCurrentMessage(), 0u);
    EXPECT_EQ(m_Log.removed.size(), 2u);
}

TEST_F(NetworkManTest, TheCleanUpDestroysItsObjectsInOrderEachOnceClosed)
{
    Host();
    Admit("ann", 1);
    m_Man.LeaveGame();
    std::vector<std::vector<bool>> seen;
    // At most 400 updates, or 8 s. Looking after each one catches the states in between, which a
    // single check at the end would miss.
    for (int i = 0; i < 400 && !m_Man.TestFlag(kNetworkIdle); ++i) {
        Tick();
        // Listed in the order of destruction, resyncher first and session last; the check below
        // depends on this order.
        const std::vector<bool> alive = {m_Man.GetResyncher() != nullptr, m_Man.GetDataPipe() != nullptr,
                                         m_Man.GetSequencer() != nullptr, m_Man.GetMirror() != nullptr,
                                         m_Man.GetPlayerSet() != nullptr, m_Man.GetSession() != nullptr};
        // Keeps a state just when it differs from the last, so objects that take several updates
        // to close add one entry.
        if (seen.empty() || seen.back() != alive) seen.push_back(alive);
    }
    ASSERT_TRUE(m_Man.TestFlag(kNetworkIdle));
    EXPECT_EQ(m_Man.GetFlags(), 1u) << "a leave is no failure";
    // Each state of the objects: those gone are a prefix of the order.
    EXPECT_EQ(seen.front(), std::vector<bool>(6, true));
    EXPECT_EQ(seen.back(), std::vector<bool>(6, false));
    // An object may be gone only if the one before it is gone too. {false, false, true, true,
    // true, true} passes, while {true, false, true, true, true, true} fails at k = 1, as the data
    // pipe went before the resyncher.
    for (const auto& alive : seen)
        for (size_t k = 1; k < alive.size(); ++k) EXPECT_TRUE(alive[k] || !alive[k - 1]) << k;
    EXPECT_EQ(Sent(2, 13), 1u) << "the leave went out once; a host then drops its players at once";
}

TEST_F(NetworkManTest, AFailureWaitsForItsAnswerAndLeavesBitsZeroAndFourteen)
{
    Host();
    m_Log.overlay = true;
    m_Man.OnAppBecameActive();
    EXPECT_EQ(m_Man.GetCurrentMessage(), 24u);
    // The failure replaces the whole flag word: lobby, host and match open are gone and just the
    // busy bit is left.
    EXPECT_EQ(m_Man.GetFlags(), 1u << kNetworkBusy);
    // A second call during the clean-up must not start it again or change the message.
    m_Man.OnAppBecameActive();
    Tick(200);
    EXPECT_EQ(m_Man.GetState(), &NetworkMan::UpdateCleanUp) << "waiting for the button";
    // The objects are torn down while the message is still up; just the way to idle waits for the
    // button.
    EXPECT_EQ(m_Man.GetSession(), nullptr);
    m_Log.result = 2;
    Tick();
    EXPECT_EQ(m_Man.GetCurrentMessage(), 7u) << "hosting had started: Disconnecting";
    ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.TestFlag(kNetworkIdle); }));
    EXPECT_EQ(m_Man.GetFlags(), 1u << kNetworkIdle | 1u << kNetworkLastFailed);
    // Bit 14 stays through the next search, until the next clean-up starts.
    m_Man.OnAppBecameActive();
    EXPECT_EQ(m_Man.GetCurrentMessage(), 0u) << "idle: nothing";
    m_Man.SearchForGames();
    ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.GetStateNumber() == 3; }));
    EXPECT_EQ(m_Man.GetFlags(), 1u << kNetworkBrowsing | 1u << kNetworkLastFailed);
    m_Man.LeaveGame();
    // One update is enough to start the clean-up, and its start clears bit 14. As a leave is no
    // failure, the bit is not set again at the end.
    Tick();
    EXPECT_FALSE(m_Man.TestFlag(kNetworkLastFailed));
    ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.GetCurrentMessage() == 7; }));
    EXPECT_EQ(m_Log.messages.back().text, "FEText.Disconnecting");
    const uint32_t shown = m_uNow;
    ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.TestFlag(kNetworkIdle); }));
    // Exactly 50 updates. The overlay is still true here and no answer is waiting, so the
    // disconnecting message ends by its time and not by a button.
    EXPECT_EQ(m_uNow - shown, 1000u);
    EXPECT_EQ(m_Man.GetFlags(), 1u);
}

// The set-up of one CheckPlayers call and what it must do. lead false takes the lead away;
// unavailable makes ann the lead and her peer unreachable; alone leaves her out. ok is the result,
// and the two counts are the calls expected on the all-left and player-review links.
struct CheckCase {
    const char* name;
    bool lead, unavailable, alone, resultsShown, lobby;
    bool ok;
    int allLeft, reviews;
};

class CheckPlayersTable : public NetworkManTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(CheckPlayersTable, Case)
{
    const CheckCase& c = GetParam();
    Host();
    tNetPlayer* ann = c.alone ? nullptr : Admit("ann", 1);
    tNetPlayerSet* set = m_Man.GetPlayerSet();
    if (!c.lead) set->SetLeadPlayer(nullptr);
    if (c.unavailable && ann) {
        set->SetLeadPlayer(ann);
        // Peer 2 is the one Admit uses by default, so it is ann's.
        m_Transport.m_uUnavailablePeer = 2;
    }
    m_Log.resultsShown = c.resultsShown;
    // An undecided standing, so that no decided match affects the outcome.
    m_Log.standing = NetMatchStanding::kUndecided;
    // Host left the lobby bit set. The call overwrites the flag word and so clears the bit, which
    // the rows outside the lobby need: with it still set, Alone would behave like AloneInLobby and
    // ask for no player review.
    m_Man.SetFlagsForTests({kNetworkMatchOpen});
    if (c.lobby) m_Man.SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby});
    EXPECT_EQ(m_Man.CheckPlayers(), c.ok);
    EXPECT_EQ(m_Man.GetCurrentMessage(), c.ok ? 0u : 3u);
    EXPECT_EQ(m_Log.allLeft, c.allLeft);
    EXPECT_EQ(m_Log.reviews, c.reviews);
}

// A missing lead fails even with the results on screen, and without the all-left call. An
// unreachable lead or a host alone fails with both calls, unless the results are shown, in which
// case the check passes. In the lobby the all-left call remains but there is no review to return
// to.
INSTANTIATE_TEST_SUITE_P(NetworkMan, CheckPlayersTable,
                         testing::Values(CheckCase{"Two", true, false, false, false, false, true, 0, 0},
                                         CheckCase{"NoLead", false, false, false, true, false, false, 0, 1},
                                         CheckCase{"Unavailable", true, true, false, false, false, false, 1, 1},
                                         CheckCase{"UnavailableResults", true, true, false, true, false, true, 0, 0},
                                         CheckCase{"Alone", true, false, true, false, false, false, 1, 1},
                                         CheckCase{"AloneInLobby", true, false, true, false, true, false, 1, 0},
                                         CheckCase{"AloneResults", true, false, true, true, false, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkManTest, ThePlayerSetsFailureEndsTheSessionWithTheRefusalsMessage)
{
    // Indexed by the refusal's reason. Reason 6 has no message, marked by 0, so its clean-up must
    // reach idle without a button.
    const uint32_t expected[] = {10, 14, 13, 15, 18, 25, 0};
    for (uint8_t reason = 0; reason < 7; ++reason) {
        SCOPED_TRACE(reason);
        NetworkMan man;
        Joiner(man);
        // The refusal has to carry the uid that the manager gave its own player, so it is read
        // from the set and not assumed.
        const tNetPlayer* me = man.GetPlayerSet()->FindByName("me");
        const auto refusal = Refusal(me->GetUid(), "me", reason);
        m_Transport.Deliver(2, refusal.data(), static_cast<uint32_t>(refusal.size()));
        // The search and the join may already have shown messages, so silence is measured against
        // this count and not against an empty log.
        const size_t before = m_Log.messages.size();
        Run(man, 1);
        if (expected[reason])
            EXPECT_EQ(man.GetCurrentMessage(), expected[reason]);
        else
            EXPECT_EQ(m_Log.messages.size(), before) << "no message";
        EXPECT_EQ(man.GetState(), &NetworkMan::UpdateCleanUp);
        m_Log.overlay = true;
        // 6 s of updates, enough for the clean-up without a message to finish. Those with one must
        // still be waiting after that time.
        Run(man, 300);
        EXPECT_EQ(man.TestFlag(kNetworkIdle), expected[reason] == 0) << "a message waits for its button";
        m_Log.overlay = false;
    }
}

TEST_F(NetworkManTest, AJoinerWhoseRequestsGoUnansweredEndsWithTwentyFour)
{
    Joiner(m_Man);
    m_Log.overlay = true;
    // 1300 updates are 26 s. The default limit of 20 s would stop before the 24.5 s that the
    // unanswered requests take at least.
    ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.GetState() == &NetworkMan::UpdateCleanUp; }, 1300));
    EXPECT_EQ(m_Man.GetCurrentMessage(), 24u);
    EXPECT_GE(m_uNow, 5000u + 24500u);
    m_Log.result = 1;
    ASSERT_TRUE(TickUntil([](const NetworkMan& m) { return m.TestFlag(kNetworkIdle); }));
}

TEST_F(NetworkManTest, AHostsFailedPlayerSetEndsWithThree)
{
    NetworkMan host;
    AddLocal(host, "lead");
    host.HostGame("lead");
    ASSERT_TRUE(RunUntil(host, [](const NetworkMan& m) { return m.TestFlag(kNetworkLobby); }));
    // 0 makes the very next allocation fail. The player set remembers the failure, and the manager
    // finds it at its next update.
    tNetMemory::s_nFailAfter = 0;
    const char* names[] = {"second"};
    EXPECT_FALSE(host.AddLocalPlayers(1, names, names));
    // Restored before the update, so that just the player set has failed and not something the
    // update allocates itself. The host gets 3, where a refused joiner gets one of the messages of
    // the table above.
    tNetMemory::s_nFailAfter = -1;
    Run(host, 1);
    EXPECT_EQ(host.GetCurrentMessage(), 3u);
}

TEST_F(NetworkManTest, AllocationFailuresEndSilentlyWithBitsZeroAndFourteen)
{
    // 0: the player set; 1: the session (after the set and one player, three blocks); 2 to 5:
    // mirror, sequencer, data pipe and resyncher when the channels open.
    for (int which = 0; which < 6; ++which) {
        SCOPED_TRACE(which);
        m_Log.messages.clear();
        NetworkMan man;
        const char* names[] = {"lead"};
        if (which == 0) tNetMemory::s_nFailAfter = 0;
        // The result is not checked, as this call is meant to fail when which is 0.
        man.AddLocalPlayers(1, names, names);
        if (which == 1) tNetMemory::s_nFailAfter = 0;
        man.HostGame("lead");
        if (which >= 2) {
            // Stops just before the update that creates the four objects, so the count set next
            // starts with the mirror.
            ASSERT_TRUE(RunUntil(man, [](const NetworkMan& m) { return m.GetState() == &NetworkMan::UpdateOpenChannels; }));
            // The number of allocations that still succeed: 0 fails the mirror at which 2, and 3
            // lets mirror, sequencer and data pipe through and fails the resyncher at which 5.
            tNetMemory::s_nFailAfter = which - 2;
        }
        Run(man, 1);
        // Just one update runs with failing memory; the clean-up afterwards has it back.
        tNetMemory::s_nFailAfter = -1;
        ASSERT_TRUE(RunUntil(man, [](const NetworkMan& m) { return m.GetState() == &NetworkMan::UpdateIdle; }));
        EXPECT_EQ(man.GetFlags(), 1u << kNetworkIdle | 1u << kNetworkLastFailed);
        EXPECT_EQ(man.GetPlayerSet(), nullptr);
        EXPECT_EQ(man.GetSession(), nullptr);
        // No failure message: at most the hosting's and the disconnecting one.
        for (const Shown& s : m_Log.messages) EXPECT_TRUE(s.text == "FEText.Connecting" || s.text == "FEText.Disconnecting") << s.text;
    }
}

TEST_F(NetworkManTest, TheMatchIsDecidedByItsStanding)
{
    // Just kNoGameLogic depends on the lobby: it counts as decided outside and as undecided
    // inside. kDecided holds even in the lobby.
    struct Case {
        NetMatchStanding standing;
        bool lobby, decided;
    } cases[] = {{NetMatchStanding::kNotTurnBased, false, false}, {NetMatchStanding::kNoGameLogic, false, true},
                 {NetMatchStanding::kNoGameLogic, true, false},   {NetMatchStanding::kNoTeams, false, false},
                 {NetMatchStanding::kUndecided, false, false},    {NetMatchStanding::kDecided, true, true}};
    for (const Case& c : cases) {
        m_Log.standing = c.standing;
        m_Man.SetFlagsForTests({c.lobby ? kNetworkLobby : kNetworkIdle});
        EXPECT_EQ(m_Man.IsMatchDecided(), c.decided) << static_cast<int>(c.standing) << c.lobby;
    }
}

TEST_F(NetworkManTest, PlayerResultsCountKillsAndLossesOfTheFirstFourTeams)
{
    m_Log.creatures = true;
    // Team, kills and whether the creature was lost. Team 0 has two entries, giving 2 + 1 = 3
    // kills and one loss. Teams 4 and -1 lie outside the four results and must be skipped, not
    // counted for a neighbour or written past the end.
    m_Log.pellums = {{0, 2, false}, {0, 1, true}, {3, 4, true}, {4, 9, true}, {-1, 5, true}, {2, 0, false}};
    m_Man.TimedUpdate(0);
    const uint32_t kills[] = {3, 0, 0, 4}, losses[] = {1, 0, 0, 1};
    for (uint32_t t = 0; t < 4; ++t) {
        EXPECT_EQ(m_Man.GetPlayerResult(t).uKills, kills[t]) << t;
        EXPECT_EQ(m_Man.GetPlayerResult(t).uLosses, losses[t]) << t;
    }
}

TEST_F(NetworkManTest, TheConstructorRegistersTenDebugChannelsAndItsSpooler)
{
    tNetDebugRegistry* registry = tNetDebugRegistry::GetInstance();
    // The fixture's own manager has registered its channels already. Clearing them makes sure that
    // what is found below comes from the manager built next.
    registry->Reset();
    {
        NetworkMan man;
        const char* names[] = {"NetworkMan",    "tNetUdpSocket", "tNetSession",   "tNetPlayer",   "tNetPlayerSet",
                               "tNetMirror",    "tNetThrottle",  "tNetSequencer", "tNetDataPipe", "tNetResyncher"};
        const int32_t modes[] = {1, 1, 3, 3, 3, 1, 1, 1, 1, 1};
        for (uint32_t i = 0; i < 10; ++i) {
            // Channels are filled from the top down: NetworkMan is 31 and tNetResyncher, the
            // tenth, is 22.
            EXPECT_STREQ(registry->GetChannel(31 - i).pName, names[i]);
            EXPECT_EQ(registry->GetChannel(31 - i).mode, modes[i]);
        }
        EXPECT_NE(registry->GetSpooler(3), nullptr);
    }
    // The inner scope has ended the manager, and its destructor must take the spooler out of slot
    // 3, or the registry would keep a pointer to a destroyed object.
    EXPECT_EQ(registry->GetSpooler(3), nullptr);
}

}  // namespace
