// The player set on one device: ids, the roster and keep-alives as bytes, joins, repeats and
// refusals, the checks of lengths, session ids, names and senders, time-outs, leaving, the
// departed players, and the failures of its memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetPlayerSet.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetHarness.h"
#include "tests/net/transport/NetTransportFixture.h"
#include "tests/net/session/PlayerSetPackets.h"

namespace {

using namespace PlayerSetPackets;
using Packets = std::vector<std::vector<uint8_t>>;

tNetAddress Peer(uint32_t id)
{
    tNetAddress a;
    a.SetPeerId(id);
    return a;
}

// Drives one set by hand: Hear plays the other devices, RunFor moves the clock and collects what
// the set sends. Nothing happens between these calls, so a test decides exactly which updates see
// which packets.
class PlayerSet : public NetTransportTest {
protected:
    void SetUp() override
    {
        NetTransportTest::SetUp();
        NetFakeClock::Set(m_uNow);
        m_Transport.m_bEveryPeerConnected = true;
        m_Man.SetFlagsForTests({kNetworkLobby});
    }
    // These two hooks are static and would leak into later tests. Resetting them here also covers
    // a test that an assertion ended early.
    void TearDown() override
    {
        tNetMemory::s_nFailAfter = -1;
        NetworkLink::s_pfnShowHudMessage = nullptr;
        NetTransportTest::TearDown();
    }
    // Each name also serves as its display name. The assertion leaves only this helper when it
    // fails, not the test that called it.
    void AddLocal(std::vector<const char*> names)
    {
        ASSERT_TRUE(m_Set.AddLocalPlayers(static_cast<uint32_t>(names.size()), names.data(), names.data()));
    }
    // A hosting device whose lead is "lead", running.
    void Host()
    {
        // The hosting flag comes before Open and the lead is chosen while its player already
        // exists; five updates then bring the set to running.
        m_Session.SetFlags(true, {kSessionHosting});
        AddLocal({"lead"});
        m_Set.SetLeadPlayer(m_Set.FindByName("lead"));
        m_Set.Open(&m_Session);
        m_Set.SetAcceptingPlayers(true);
        RunFor(100);
        ASSERT_TRUE(m_Set.TestFlag(kPlayerSetRunning));
    }
    // A joined device with its local players, not yet answered.
    void Join(std::vector<const char*> names)
    {
        // Two updates follow the opening. The set's own players still have id 255 until a roster
        // names them.
        m_Session.SetFlags(true, {kSessionJoined});
        AddLocal(names);
        m_Set.Open(&m_Session);
        RunFor(40);
    }
    // cut changes the length the set is told, not the bytes: a 538-byte request is announced as
    // 536, as 535 with cut -1 and as 537 with cut 1.
    void Hear(uint32_t from, const std::vector<uint8_t>& p, int32_t cut = 0)
    {
        m_Set.ProcessPacket(Peer(from), p.data(), static_cast<uint32_t>(p.size() + cut - 2));
    }
    // Updates every 20 ms for ms; the channel 2 packets sent meanwhile.
    Packets RunFor(uint32_t ms)
    {
        // Starts from an empty list, so a reply sent during an earlier Hear is lost here; tests of
        // direct replies look at m_Sent before they run on.
        m_Transport.m_Sent.clear();
        // A time that is no multiple of 20 is rounded up: 100 ms is five updates, 30 ms would be
        // two.
        for (uint32_t t = 0; t < ms; t += 20) {
            m_uNow += 20;
            NetFakeClock::Set(m_uNow);
            m_Set.Update();
        }
        Packets sent;
        // Players have channels of their own from 16 up, and their packets are left out of the
        // result.
        for (auto& p : m_Transport.m_Sent)
            if (p[0] == 2) sent.push_back(p);
        return sent;
    }
    static uint32_t Count(const Packets& sent, uint8_t kind)
    {
        uint32_t n = 0;
        for (auto& p : sent) n += p[1] == kind;
        return n;
    }
    // "ann" of peer 2 joined and given the next id.
    tNetPlayer* Admit(const std::string& name, uint32_t uid, uint32_t from = 2)
    {
        // Needs a set that accepts players and has fewer than four joined, because the waiting
        // player is used without a check. The returned pointer belongs to the set and ends when
        // the player is dropped.
        Hear(from, JoinRequest({{255, uid, name, name}}, 7));
        tNetPlayer* p = m_Set.GetPlayerAwaitingId();
        m_Set.AssignId(p);
        RunFor(40);
        return p;
    }
    std::vector<Entry> HostRoster(const std::vector<Entry>& others = {})
    {
        // The host's lead always comes first with id 64 and a fixed uid; a roster has four
        // entries, so at most three others fit.
        std::vector<Entry> e = {{64, 0x0A0B0C0D, "boss", "Boss", 3}};
        e.insert(e.end(), others.begin(), others.end());
        return e;
    }

    uint32_t m_uNow = 1000;
    // Destruction runs backwards, so the set goes first, while the session it was opened with
    // still exists.
    NetworkMan m_Man;
    tNetSession m_Session;
    tNetPlayerSet m_Set;
};

TEST_F(PlayerSet, TheHostsLeadTakesSixtyFourAndItsKeepAliveGoesOutEveryTwoSeconds)
{
    Host();
    const tNetPlayer* lead = m_Set.FindByName("lead");
    EXPECT_EQ(lead->GetId(), 64);
    EXPECT_TRUE(lead->GetFlag(kNetPlayerJoined));
    // Two keep-alives in 4000 ms are one every 2000 ms.
    const Packets sent = RunFor(4000);
    ASSERT_EQ(Count(sent, 14), 2u);
    // Channel 2, kind 14, a session id of 0 in four bytes, one own id, that id, then 255 in the
    // unused places.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{2, 14, 0, 0, 0, 0, 1, 64, 255, 255, 255}));
}

TEST_F(PlayerSet, AJoinerIsAcceptedWithTheNextIdAndTheRosterGoesOutWithinTwoHundredMs)
{
    Host();
    Hear(2, JoinRequest({{255, 0x11223344, "ann", "Ann"}}, 7));
    tNetPlayer* ann = m_Set.GetPlayerAwaitingId();
    ASSERT_NE(ann, nullptr);
    EXPECT_TRUE(ann->GetFlag(kNetPlayerConnecting));
    m_Set.AssignId(ann);
    // Joining players are numbered from 16 up; 64 is the lead's.
    EXPECT_EQ(ann->GetId(), 16);
    const Packets sent = RunFor(200);
    ASSERT_EQ(Count(sent, 12), 1u);
    // A keep-alive may fall into the same 200 ms and come first, so the roster is whichever of the
    // two packets has kind 12.
    const std::vector<uint8_t>& r = sent[0][1] == 12 ? sent[0] : sent[1];
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 6, r.begin() + 10), (std::vector<uint8_t>{64, 16, 255, 255}));
    // The uids start at byte 10 with four bytes each, so bytes 14 to 17 are the second entry's,
    // low byte first.
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 14, r.begin() + 18), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11}));
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[26 + 64]), "ann");
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[282 + 64]), "Ann");
    // Device types start at byte 538, and the second one's low byte is at 542.
    EXPECT_EQ(r[542], 7);
    EXPECT_TRUE(ann->GetFlag(kNetPlayerJoined));
    EXPECT_EQ(ann->GetDeviceType(), 7);
}

TEST_F(PlayerSet, IdsSkipThoseInUseAndGivingStopsAtFourJoined)
{
    Host();
    std::vector<uint8_t> ids;
    // Each joiner comes from its own peer, 2, 3 and 4, so that the leave below can be sent by the
    // right one.
    for (uint32_t i = 0; i < 3; ++i) ids.push_back(Admit("p" + std::to_string(i), 100 + i, 2 + i)->GetId());
    EXPECT_EQ(ids, (std::vector<uint8_t>{16, 17, 18}));
    Hear(9, JoinRequest({{255, 200, "late", "Late"}}));
    // With the lead, four are joined. The request is not lost: the same player is offered further
    // down without asking again, once a place is free.
    EXPECT_EQ(m_Set.GetPlayerAwaitingId(), nullptr);
    // One leaves; the next takes 19, as ids are not handed back.
    Hear(3, Leave(101, "P1"));
    RunFor(200);
    tNetPlayer* late = m_Set.GetPlayerAwaitingId();
    ASSERT_NE(late, nullptr);
    m_Set.AssignId(late);
    EXPECT_EQ(late->GetId(), 19);
}

TEST_F(PlayerSet, IdsRunToSixtyThreeThenPassTheLeadsSixtyFourToSixteen)
{
    Host();
    std::vector<uint8_t> last;
    // 16 to 63 are 48 ids, so the 49th player is the first to pass the end; 64 is the lead's and
    // in use, and the count returns to 16, which was freed long ago.
    for (uint32_t i = 0; i < 49; ++i) {
        tNetPlayer* p = Admit("q" + std::to_string(i), 300 + i);
        last.push_back(p->GetId());
        // The kick frees the place for the next one. It also bars the name, which is why every
        // round uses a new one.
        m_Set.KickByAddress(p);
        RunFor(100);
    }
    EXPECT_EQ(std::vector<uint8_t>(last.end() - 3, last.end()), (std::vector<uint8_t>{62, 63, 16}));
}

TEST_F(PlayerSet, ARepeatedRequestOnlyReschedulesTheRoster)
{
    Host();
    Admit("ann", 5);
    // Lets the rosters caused by the admission go out first, so the one counted below belongs to
    // the repeated request.
    RunFor(400);
    // The same uid with the name in capitals is still the same player, so the count stays at two.
    Hear(2, JoinRequest({{255, 5, "ANN", "Ann"}}));
    const Packets sent = RunFor(200);
    EXPECT_EQ(Count(sent, 12), 1u);
    EXPECT_EQ(m_Set.GetNumPlayers(), 2u);
}

TEST_F(PlayerSet, PacketsOfAnotherLengthOrSessionAreDropped)
{
    Host();
    const auto request = JoinRequest({{255, 5, "ann", "Ann"}});
    // One byte short and one byte long: the set must compare the length before it reads any entry.
    for (int32_t cut : {-1, 1}) Hear(2, request, cut);
    // The length is right here and only the session id, 77 against 0, is wrong.
    Hear(2, JoinRequest({{255, 5, "ann", "Ann"}}, 5, 77));
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
    Hear(2, request);
    EXPECT_EQ(m_Set.GetNumPlayers(), 2u);
}

TEST_F(PlayerSet, UnterminatedNamesDropThePacketAndDisplayNamesStopAtSixtyThree)
{
    Host();
    auto bad = JoinRequest({{255, 5, "ann", "Ann"}});
    // The last byte of the second entry's name. That entry is otherwise empty, yet a name field
    // without a terminator drops the whole packet, the valid first entry included.
    bad[22 + 64 + 63] = 'x';
    Hear(2, bad);
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
    // 64 letters fill the whole field; the zero written over the last one leaves 63, the longest
    // display name that fits.
    auto longDisplay = JoinRequest({{255, 5, "ann", std::string(64, 'd')}});
    longDisplay[278 + 63] = 0;
    Hear(2, longDisplay);
    ASSERT_EQ(m_Set.GetNumPlayers(), 2u);
    EXPECT_EQ(std::string(m_Set.GetPlayer(1)->GetDisplayName()), std::string(63, 'd'));
}

TEST_F(PlayerSet, RefusalsCarryTheFirstEntryAndTheReason)
{
    Host();
    m_Set.SetAcceptingPlayers(false);
    // Clears what opening the host sent, since the refusal is answered inside Hear, before any
    // update.
    m_Transport.m_Sent.clear();
    Hear(2, JoinRequest({{255, 0x01020304, "ann", "Ann"}}));
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    auto expected = Refusal(0x01020304, "ann", 0);
    EXPECT_EQ(m_Transport.m_Sent[0], expected);
    m_Set.SetAcceptingPlayers(true);
    tNetPlayer* ann = Admit("ann", 0x01020304);
    m_Set.KickByAddress(ann);
    RunFor(100);
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
    EXPECT_STREQ(m_Set.GetRemovedName(0), "ann");
    m_Transport.m_Sent.clear();
    // The second entry matches the removed name, ignoring case and despite another uid, but the
    // refusal names the first entry, bob. Reason 5 is given for a removed name, 0 above for a set
    // that takes no players.
    Hear(2, JoinRequest({{255, 9, "bob", "Bob"}, {255, 9, "ANN", "Ann"}}));
    ASSERT_EQ(m_Transport.m_Sent.size(), 1u);
    EXPECT_EQ(m_Transport.m_Sent[0], Refusal(9, "bob", 5));
}

TEST_F(PlayerSet, TheRemovedNamesKeepTheSixteenNewest)
{
    Host();
    // The seventeenth kick pushes out k0; index 0 is the newest name, so k16 is first and k1 last.
    for (uint32_t i = 0; i < 17; ++i) {
        m_Set.KickByAddress(Admit("k" + std::to_string(i), i));
        RunFor(100);
    }
    EXPECT_STREQ(m_Set.GetRemovedName(0), "k16");
    EXPECT_STREQ(m_Set.GetRemovedName(15), "k1");
    m_Transport.m_Sent.clear();
    // The forgotten k0 may ask again and gets no refusal.
    Hear(2, JoinRequest({{255, 0, "k0", "k0"}}));
    EXPECT_EQ(Count(m_Transport.m_Sent, 11), 0u);
}

TEST_F(PlayerSet, AKeepAliveWithAnUnknownOrMissingIdBringsTheRoster)
{
    Host();
    Admit("ann", 5);
    RunFor(400);
    struct Case {
        uint8_t n;
        std::vector<uint8_t> ids;
        uint32_t rosters;
    } cases[] = {{1, {16, 64}, 0}, {1, {16}, 1}, {1, {16, 64, 40}, 1}, {9, {16, 64}, 0}};
    for (const Case& c : cases) {
        Hear(2, KeepAlive(c.n, c.ids));
        EXPECT_EQ(Count(RunFor(200), 12), c.rosters) << int(c.ids.size());
    }
}

TEST_F(PlayerSet, AKeepAliveMovesOnlyPlayersOfItsSenderAndALeaveCountsOnlyFromItsPlayer)
{
    Host();
    tNetPlayer* ann = Admit("ann", 5);
    // Peer 7 claims both players as its own. Ann was last heard from peer 2 and keeps that
    // address, and the local lead keeps its null one.
    Hear(7, KeepAlive(2, {16, 64}));
    EXPECT_EQ(ann->GetAddress().GetPeerId(), 2u);
    EXPECT_TRUE(m_Set.FindByName("lead")->GetAddress().IsNull());
    // The uid and name are right and only the sender is wrong; the same leave from peer 2 works
    // below, even with the name in other capitals.
    Hear(7, Leave(5, "ann"));
    RunFor(100);
    EXPECT_EQ(m_Set.GetNumPlayers(), 2u);
    Hear(2, Leave(5, "Ann"));
    RunFor(100);
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
}

TEST_F(PlayerSet, ASilentRemotePlayerIsDroppedAfterTwentyFiveSecondsALocalOneNever)
{
    Host();
    tNetPlayer* ann = Admit("ann", 5);
    // With the 40 ms run inside Admit this is 24940 ms of silence, just under 25 seconds; the next
    // 200 ms pass the limit. ann must not be read after that, as the player is gone.
    RunFor(24900);
    EXPECT_EQ(m_Set.GetNumPlayers(), 2u);
    EXPECT_TRUE(ann->GetFlag(kNetPlayerJoined));
    RunFor(200);
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
    // More than twice the limit, with the local lead hearing nothing from anyone.
    RunFor(60000);
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
}

TEST_F(PlayerSet, AJoinerIsAnsweredByTheRosterAndRunsWithTheHostsLeadAsLead)
{
    Join({"me"});
    tNetPlayer* me = m_Set.FindByName("me");
    // The roster answers the join when uid and name match an own player; the capitals in ME do not
    // matter.
    Hear(1, Roster(HostRoster({{16, me->GetUid(), "ME", "Me", 5}})));
    // Sent by peer 1 with 64 as its one own id, this ties the host's lead to that peer's address.
    Hear(1, KeepAlive(1, {64, 16}));
    RunFor(100);
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetRunning));
    EXPECT_EQ(me->GetId(), 16);
    const tNetPlayer* lead = m_Set.GetLeadPlayer();
    ASSERT_NE(lead, nullptr);
    EXPECT_STREQ(lead->GetName(), "boss");
    EXPECT_EQ(lead->GetId(), 64);
    EXPECT_EQ(lead->GetDeviceType(), 3);
    EXPECT_TRUE(lead->GetFlag(kNetPlayerJoined));
}

TEST_F(PlayerSet, ARosterOmittingAnOwnPlayerIsIgnoredWholeAndOnlyTheLeadsAddressCounts)
{
    Join({"me", "you"});
    tNetPlayer* me = m_Set.FindByName("me");
    tNetPlayer* you = m_Set.FindByName("you");
    // Names me but not you. An own id still at 255 shows that no part of the roster was applied,
    // not even the entry that matched.
    Hear(1, Roster(HostRoster({{16, me->GetUid(), "me", "Me"}})));
    EXPECT_EQ(m_Set.GetNumPlayers(), 2u);
    EXPECT_EQ(me->GetId(), 255);
    Hear(1, Roster(HostRoster({{16, me->GetUid(), "me", "Me"}, {17, you->GetUid(), "you", "You"}})));
    Hear(1, KeepAlive(1, {64, 16, 17}));
    RunFor(100);
    EXPECT_EQ(m_Set.GetNumPlayers(), 3u);
    // A roster from elsewhere, once the lead's address is known, changes nothing.
    Hear(4, Roster({{64, 0x0A0B0C0D, "boss", "Boss"}, {16, me->GetUid(), "me", "Me"}, {17, you->GetUid(), "you", "You"},
                    {20, 99, "ghost", "Ghost"}}));
    EXPECT_EQ(m_Set.GetNumPlayers(), 3u);
}

TEST_F(PlayerSet, ARefusalOfAnOwnPlayerFailsTheSetWithItsReason)
{
    Join({"me"});
    const tNetPlayer* me = m_Set.FindByName("me");
    // A right name with a wrong uid is someone else's refusal; below, uid and name both match and
    // the set fails.
    Hear(1, Refusal(me->GetUid() + 1, "me", 5));
    EXPECT_FALSE(m_Set.TestFlag(kPlayerSetFailed));
    Hear(1, Refusal(me->GetUid(), "ME", 3));
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetFailed));
    EXPECT_TRUE(m_Set.HasRefusal());
    EXPECT_EQ(m_Set.GetRefusalReason(), 3);
}

TEST_F(PlayerSet, AJoinerGivesUpAfterFortyNineUnansweredRequests)
{
    Join({"me"});
    // 49 requests in 24500 ms come to one every 500 ms. The set has not failed yet at that point;
    // the next update, 20 ms later, gives up.
    const Packets sent = RunFor(24500);
    EXPECT_EQ(Count(sent, 10), 49u);
    EXPECT_FALSE(m_Set.TestFlag(kPlayerSetFailed));
    RunFor(20);
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetFailed));
    const Packets after = RunFor(2000);
    EXPECT_EQ(Count(after, 10), 0u);
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetClosed));
    // Closing does not clear the failed flag, so the game can still ask for it afterwards.
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetFailed));
}

TEST_F(PlayerSet, AJoinersCloseSendsThirtyNineLeavesFortyMsApartThenDropsAll)
{
    Join({"me"});
    const tNetPlayer* me = m_Set.FindByName("me");
    // Built before the close, as me points to a player that the close destroys.
    const auto leave = Leave(me->GetUid(), "me");
    m_Set.Close();
    // 39 leaves 40 ms apart take about 1560 ms, so 2000 ms leave time for the set to reach closed
    // as well.
    Packets sent = RunFor(2000);
    EXPECT_EQ(Count(sent, 13), 39u);
    EXPECT_EQ(sent.back(), leave);
    EXPECT_EQ(m_Set.GetNumPlayers(), 0u);
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetClosed));
    EXPECT_EQ(m_Set.GetSession(), nullptr);
}

TEST_F(PlayerSet, AHostsCloseDropsAllAtOnce)
{
    Host();
    m_Set.Close();
    m_Set.Update();
    // One update after Close the set is already leaving; a host then sends no leave packets at
    // all.
    EXPECT_EQ(m_Set.GetState(), &tNetPlayerSet::UpdateBeginLeaving);
    const Packets sent = RunFor(200);
    EXPECT_EQ(Count(sent, 13), 0u);
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetClosed));
}

TEST_F(PlayerSet, ACloseInEveryStateEndsThatTickInBeginLeaving)
{
    // The counter is also the number of updates run after Open: 0 is a set never opened, and 1 to
    // 3 stop it in successive stages of a host's opening.
    for (int state = 0; state < 4; ++state) {
        tNetPlayerSet set;
        m_Session.SetFlags(state == 3, {kSessionHosting});
        const char* names[] = {"me"};
        set.AddLocalPlayers(1, names, names);
        if (state > 0) set.Open(&m_Session);
        for (int i = 0; i < state; ++i) set.Update();
        set.Close();
        set.Update();
        EXPECT_EQ(set.GetState(), &tNetPlayerSet::UpdateBeginLeaving) << state;
    }
}

TEST_F(PlayerSet, APlayerGoneMidMatchStaysFindableAndANinthDepartureDropsTheOldest)
{
    Host();
    std::vector<std::string> shown;
    // The hook is a plain function pointer, so its lambda can capture nothing and reaches the list
    // through this static.
    static std::vector<std::string>* s_pShown = &shown;
    NetworkLink::s_pfnShowHudMessage = [](const char* pText) { s_pShown->push_back(pText); };
    // Departed players are kept while a match is open; in the lobby, which SetUp chooses, they are
    // not.
    m_Man.SetFlagsForTests({kNetworkMatchOpen});
    // The nine players get ids 16 to 24. Eight departed places remain, so 16 is forgotten and 24
    // is the newest.
    for (uint32_t i = 0; i < 9; ++i) {
        Admit("m" + std::to_string(i), i);
        Hear(2, Leave(i, "m" + std::to_string(i)));
        RunFor(100);
    }
    EXPECT_EQ(m_Set.GetNumDeparted(), 8u);
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(m_Set.FindById(16, true), nullptr);
    const tNetPlayer* last = m_Set.FindById(24, true);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->GetName(), "m8");
    // The second argument decides whether departed players are searched; without it m8 is not
    // found.
    EXPECT_EQ(m_Set.FindById(24, false), nullptr);
}

TEST_F(PlayerSet, APlayerToldToLeaveBeforeItsFirstUpdateCloses)
{
    AddLocal({"me"});
    tNetPlayer* me = m_Set.FindByName("me");
    // The set was never opened, yet its updates must still carry the leaving player to its end and
    // drop it.
    me->Leave(false);
    RunFor(100);
    EXPECT_EQ(m_Set.GetNumPlayers(), 0u);
}

TEST_F(PlayerSet, AFailedThirdLocalPlayerMakesTheOthersLeaveAndFailsTheSet)
{
    // Each player takes two blocks: itself and its mirror.
    tNetMemory::s_nFailAfter = 4;
    const char* names[] = {"a", "b", "c"};
    // Four blocks make players a and b; the fifth, for c, fails, and the call must undo the two it
    // had already made.
    EXPECT_FALSE(m_Set.AddLocalPlayers(3, names, names));
    tNetMemory::s_nFailAfter = -1;
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetFailed));
    RunFor(200);
    // They leave through updates, not inside the failing call, hence the 200 ms before the count
    // is checked.
    EXPECT_EQ(m_Set.GetNumPlayers(), 0u);
    EXPECT_TRUE(m_Set.TestFlag(kPlayerSetClosed));
}

TEST_F(PlayerSet, AFullTableEvictsItsLastPlayerInABoundedLeave)
{
    AddLocal({"a", "b", "c", "d", "e", "f", "g", "h"});
    // The eighth player has never been updated: it leaves from Idle, and the eviction ends.
    AddLocal({"i"});
    EXPECT_EQ(m_Set.GetNumPlayers(), 8u);
    // No update runs between the two calls, so the eviction is finished inside AddLocalPlayers
    // itself.
    EXPECT_EQ(m_Set.FindByName("h"), nullptr);
    EXPECT_NE(m_Set.FindByName("i"), nullptr);
}

TEST_F(PlayerSet, ARosterWhoseAddingFailsMakesItsNewPlayersLeave)
{
    Join({"me"});
    tNetPlayer* me = m_Set.FindByName("me");
    // The new player "two" is made (two blocks), "boss" is not.
    tNetMemory::s_nFailAfter = 2;
    Hear(1, Roster(HostRoster({{16, me->GetUid(), "me", "Me"}, {17, 77, "two", "Two"}})));
    tNetMemory::s_nFailAfter = -1;
    // At this moment the set still holds me and the half-added two; the updates that follow let
    // two go and leave me as it was.
    ASSERT_EQ(m_Set.GetNumPlayers(), 2u);
    RunFor(100);
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
    EXPECT_EQ(m_Set.GetPlayer(0), me);
}

}  // namespace

// Three devices through lossy, duplicating links: a host and two joiners, the host accepting
// each player that waits; a fourth device may forge rosters, keep-alives and leaves.
class PlayerSetSession {
public:
    explicit PlayerSetSession(uint32_t seed, bool forger)
    {
        EXPECT_TRUE(m_Harness.Open(forger ? 4 : 3, seed, NetHarness::Lossy()));
        const char* names[] = {"Host", "Jo", "Kim"};
        for (uint32_t k = 0; k < 3; ++k) {
            NetHarness::Device& d = m_Harness.Get(k);
            tNetPlayerSet& set = m_Sets[k];
            d.man.SetChannelForTests(2, &set);
            d.session.SetFlags(true, {k == 0 ? kSessionHosting : kSessionJoined});
            m_Harness.Activate(k);
            set.AddLocalPlayers(1, &names[k], &names[k]);
            if (k == 0) set.SetLeadPlayer(set.GetPlayer(0));
            set.Open(&d.session);
            set.SetAcceptingPlayers(true);
            // set is bound to an element of m_Sets and this is stored too, so the object must stay
            // where it was built for as long as the harness steps.
            d.update = [&set, k, this] {
                set.Update();
                if (k == 0)
                    if (tNetPlayer* p = set.GetPlayerAwaitingId()) {
                        set.AssignId(p);
                        // Keeps the order in which the host gave ids: the first name here has 16,
                        // the second 17.
                        m_Accepted.push_back(p->GetName());
                    }
            };
        }
    }
    bool AllJoined()
    {
        for (tNetPlayerSet& set : m_Sets) {
            // The count is checked first, so the loop below reads players 0 to 2 only when they
            // exist.
            if (!set.TestFlag(kPlayerSetRunning) || set.GetNumPlayers() != 3) return false;
            for (uint32_t i = 0; i < 3; ++i)
                if (!set.GetPlayer(i)->GetFlag(kNetPlayerJoined)) return false;
        }
        return true;
    }
    // Each device's players as "id name address" in id order.
    std::vector<std::string> View(uint32_t k) const
    {
        std::vector<std::string> v;
        // The counter is wider than the id, since a uint8_t would wrap before reaching 256 and
        // never end the loop. Departed players are left out.
        for (uint32_t id = 0; id < 256; ++id)
            if (const tNetPlayer* p = m_Sets[k].FindById(static_cast<uint8_t>(id), false))
                v.push_back(std::to_string(id) + " " + p->GetName() + " " + std::to_string(p->GetAddress().GetPeerId()));
        return v;
    }

    // Declared before the sets so that it is destroyed after them, as they were opened with its
    // devices' sessions.
    NetHarness m_Harness;
    tNetPlayerSet m_Sets[3];
    std::vector<std::string> m_Accepted;
};

TEST(PlayerSetOnLossyLinks, ThreeDevicesHoldOneRosterWithTheLeadAtSixtyFour)
{
    PlayerSetSession s(5, false);
    ASSERT_TRUE(s.m_Harness.StepUntil([&] { return s.AllJoined(); }, 20000));
    ASSERT_EQ(s.m_Accepted.size(), 2u);
    // On lossy links either joiner may be heard first, so the names expected at 16 and 17 come
    // from the host's record.
    const std::vector<std::string> names = {s.m_Accepted[0], s.m_Accepted[1]};
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(s.m_Sets[k].FindById(64, false)->GetName(), std::string("Host"));
        EXPECT_EQ(s.m_Sets[k].FindById(16, false)->GetName(), names[0]);
        EXPECT_EQ(s.m_Sets[k].FindById(17, false)->GetName(), names[1]);
        EXPECT_STREQ(s.m_Sets[k].GetLeadPlayer()->GetName(), "Host");
    }
    // Ten more seconds of keep-alives and re-sent requests change nothing.
    const auto before = s.View(1);
    // 500 steps for ten seconds, 20 ms each.
    for (int i = 0; i < 500; ++i) s.m_Harness.Step();
    EXPECT_EQ(s.View(1), before);
    EXPECT_EQ(s.m_Sets[0].GetNumPlayers(), 3u);
}

TEST(PlayerSetOnLossyLinks, AFourthDeviceForgingRostersKeepAlivesAndLeavesChangesNothing)
{
    PlayerSetSession s(9, true);
    ASSERT_TRUE(s.m_Harness.StepUntil([&] { return s.AllJoined(); }, 20000));
    std::vector<std::vector<std::string>> before = {s.View(0), s.View(1), s.View(2)};
    NetHarness::Device& forger = s.m_Harness.Get(3);
    // The first claims the three real players as the forger's own; the second adds 20, an id
    // nobody holds.
    std::vector<std::vector<uint8_t>> forged = {KeepAlive(3, {64, 16, 17}), KeepAlive(4, {16, 17, 64, 20})};
    std::vector<Entry> roster;
    // Real ids, uids and names are used, so the receivers can tell these packets from true ones
    // only by where they come from.
    for (uint8_t id : {64, 16, 17}) {
        const tNetPlayer* p = s.m_Sets[0].FindById(id, false);
        forged.push_back(Leave(p->GetUid(), p->GetName()));
        roster.push_back({id, p->GetUid(), p->GetName(), "Forged"});
    }
    roster.push_back({20, 1234, "Ghost", "Ghost"});
    forged.push_back(Roster(roster));
    // Turns 64, 16, 17, 20 into 64, 20, 17, 16, so the second roster lists 64, 17 and the ghost
    // and leaves out player 16.
    std::swap(roster[1], roster[3]);
    forged.push_back(Roster({roster[0], roster[2], roster[1]}));
    // All seven packets go out at each of the forger's updates, so lossy links cannot hide the
    // attempt over 250 steps.
    forger.update = [&] {
        for (const auto& p : forged) forger.session.Broadcast(p.data(), static_cast<uint32_t>(p.size()));
    };
    for (int i = 0; i < 250; ++i) s.m_Harness.Step();
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(s.View(k), before[k]) << k;
    EXPECT_TRUE(s.AllJoined());
}

namespace {

TEST_F(PlayerSet, SilenceDropsOnlyWhileTheMatchIsUndecidedAndFailsOnlyTheLead)
{
    // Static, so that the captureless lambda can read it and the test can change the answer later
    // on.
    static NetMatchStanding s_standing = NetMatchStanding::kDecided;
    NetworkLink::s_pfnGetMatchStanding = [] { return s_standing; };
    m_Man.SetFlagsForTests({kNetworkMatchOpen});
    Join({"me"});
    tNetPlayer* me = m_Set.FindByName("me");
    Hear(1, Roster(HostRoster({{16, me->GetUid(), "me", "Me"}, {17, 55, "ann", "Ann"}})));
    Hear(1, KeepAlive(1, {64, 16}));
    // Ann is heard from her own peer once, so that both remote players have spoken before the
    // silence begins.
    Hear(2, KeepAlive(1, {17, 64}));
    RunFor(100);
    ASSERT_EQ(m_Set.GetNumPlayers(), 3u);
    // Longer than the 25 seconds after which a silent player is otherwise dropped.
    RunFor(30000);
    EXPECT_EQ(m_Set.GetNumPlayers(), 3u) << "a decided match keeps its silent players";
    s_standing = NetMatchStanding::kUndecided;
    // The silence has run on meanwhile, so both remote players go within 100 ms of the change
    // instead of getting a new 25 seconds.
    RunFor(100);
    // TearDown does not touch this hook, so it is cleared before the assertions below can end the
    // test.
    NetworkLink::s_pfnGetMatchStanding = nullptr;
    EXPECT_EQ(m_Set.GetNumPlayers(), 1u);
    ASSERT_NE(m_Set.FindById(64, true), nullptr);
    // Both are found as departed because the match is open; losing the lead is marked as a
    // failure, losing ann is not.
    EXPECT_TRUE(m_Set.FindById(64, true)->GetFlag(kNetPlayerFailed)) << "the lead";
    ASSERT_NE(m_Set.FindById(17, true), nullptr);
    EXPECT_FALSE(m_Set.FindById(17, true)->GetFlag(kNetPlayerFailed));
}

}  // namespace
