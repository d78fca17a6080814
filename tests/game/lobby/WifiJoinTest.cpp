// The join of a chosen game: the team it publishes and to which player, the join it asks for,
// the steps back after a cancel or a failure, the way on to the lobby, and the name copy of the
// device's player; the deepest lobby path fits the screen stack.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/DeviceInfo.h"
#include "game/lobby/LobbyPlayers.h"
#include "game/lobby/WifiGameLobby.h"
#include "game/lobby/WifiJoin.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// Fixture for the join screen. It stacks the six screens a player passes on the way here, so tests
// can check how far back a failure leads and how deep the stack gets.
class Join : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        for (const char* name : {"AttractScreen", "StartScreen", "PlayScreen", "ChooseMultiplayerPlatform", "WifiBluetoothJoin",
                                 "WifiGamesAvailable"})
            BaseScreen::ScreenStackPushT(CLSID_BaseScreen, name, false);
        net.SetFlagsForTests({kNetworkBrowsing});
    }
    WifiJoin* Open(const char* pGame = "Dunes")
    {
        WifiJoin::ScreenStackPush(pGame);
        auto* s = Shown<WifiJoin>();
        EXPECT_TRUE(s);
        return s;
    }
    // The team of the local player listed last, read back from its mirror.
    QimPtr<TeamData> SentTeamData() const
    {
        // Looks for the player the same way the sending code chooses its target, then reads what
        // was published under that player's key. Null means no local player or nothing published
        // for it.
        const tNetPlayer* player = LobbyPlayers::LastLocalPlayer(&net);
        return player ? Published(player->GetPlayerKey()) : nullptr;
    }
    std::string SentTeam() const
    {
        const QimPtr<TeamData> team = SentTeamData();
        // The text for a missing team lets a comparison fail with a readable message instead of
        // following a null pointer.
        return team ? team->GetTeamName().c_str() : "<none>";
    }
};

// In the rows 0 marks a human team and 2 a computer one. From index 1 the search goes back to H1
// and not on to H2. From index 0 there is nothing before the computer team, so the first human
// team is taken. Index 9 also gives H1, so it does not count as the end of the list, which would
// give H2.
TEST_F(Join, TheCurrentTeamOrTheLastHumanTeamBeforeItIsPublishedAndTheGameJoined)
{
    struct Case {
        const char* what;
        std::vector<LobbyTeamRow> teams;
        uint32_t current;
        const char* published;
    };
    const Case cases[] = {
        {"a human team", {{"H1", 0}, {"C", 2}, {"H2", 0}}, 2, "H2"},
        {"a computer team after a human one", {{"H1", 0}, {"C", 2}, {"H2", 0}}, 1, "H1"},
        {"a computer team first", {{"C", 2}, {"H1", 0}, {"H2", 0}}, 0, "H1"},
        {"an index past the teams", {{"H1", 0}, {"H2", 0}}, 9, "H1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseTeams(c.teams, c.current);
        // The join of the case before may have changed the manager's state, so each case starts
        // browsing again.
        net.SetFlagsForTests({kNetworkBrowsing});
        WifiJoin* s = Open();
        ASSERT_TRUE(s);
        EXPECT_STREQ(s->m_GameName.c_str(), "Dunes");
        EXPECT_EQ(SentTeam(), c.published);
        ASSERT_TRUE(SentTeamData());
        EXPECT_EQ(SentTeamData()->GetAlliedGroup(), 0u);
        EXPECT_EQ(net.GetRequestedAction(), kNetActionJoin);
        EXPECT_EQ(Match().GetUIScreen(), kWifi);
        frontend->PopScreen();
    }
    // One local player, with the device's names.
    ASSERT_EQ(net.GetNumPlayers(), 1u);
    EXPECT_STREQ(net.GetPlayer(0)->GetDisplayName(), GetDeviceName());
    EXPECT_STREQ(net.GetPlayer(0)->GetName(), GetUniqueHostName());
    EXPECT_TRUE(net.GetPlayer(0)->GetFlag(kNetPlayerLocal));
}

// Two of the four players are local, with keys 0 and 2. The team has to go to key 2 alone, so both
// the first local player and the last player of all would be wrong.
TEST_F(Join, TheTeamGoesToTheLocalPlayerListedLast)
{
    UseTeams({{"Reds", 0}});
    tNetPlayer players[4];
    players[0].SetForTests(16, {kNetPlayerLocal}, "", 0);
    players[1].SetForTests(17, {kNetPlayerJoined}, "", 1);
    players[2].SetForTests(18, {kNetPlayerLocal}, "", 2);
    players[3].SetForTests(19, {kNetPlayerJoined}, "", 3);
    net.SetPlayersForTests({&players[0], &players[1], &players[2], &players[3]});
    ASSERT_TRUE(Open());
    EXPECT_EQ(Publications(), 1u);
    for (uint16_t key = 0; key < 4; ++key) EXPECT_EQ(Published(key) != nullptr, key == 2) << key;
    EXPECT_STREQ(Published(2)->GetTeamName().c_str(), "Reds");
    EXPECT_EQ(LobbyPlayers::LastLocalPlayer(&net), &players[2]);
    net.SetPlayersForTests({&players[1], &players[3]});
    EXPECT_EQ(LobbyPlayers::LastLocalPlayer(&net), nullptr);
    // Without a local player the send reports failure; the missing team is no problem here.
    EXPECT_FALSE(LobbyPlayers::SendTeamToLocalPlayer(&net, nullptr));
    // The players live on this function's stack, so the manager has to let go of them before it
    // returns.
    net.SetPlayersForTests({});
}

// A busy manager holds back the join request but not the team, which is published at activation.
TEST_F(Join, APendingRequestIsAwaitedAndAnIdleManagerSendsTheScreenBack)
{
    UseTeams({{"Reds", 0}});
    net.SetFlagsForTests({kNetworkBusy});
    WifiJoin* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(SentTeam(), "Reds");
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone) << "no join while a request is pending";
    s->Update(0);
    EXPECT_EQ(Shown<WifiJoin>(), s);
    frontend->PopScreen();

    struct Case {
        const char* what;
        bool failed;
        const char* back;
    };
    // Both cases end idle, and the last-failed flag decides how far back the screen goes: one step
    // to the games list after a cancel, two to the join screen after a failure.
    for (const Case& c : {Case{"cancelled", false, "WifiGamesAvailable"}, Case{"failed", true, "WifiBluetoothJoin"}}) {
        SCOPED_TRACE(c.what);
        net.SetFlagsForTests({kNetworkBusy});
        s = Open();
        ASSERT_TRUE(s);
        if (c.failed) net.SetFlagsForTests({kNetworkIdle, kNetworkLastFailed});
        else net.SetFlagsForTests({kNetworkIdle});
        s->Update(0);
        EXPECT_EQ(TopName(), c.back);
        // After a cancel the games list is still on top and is popped before it is pushed again;
        // after a failure it is already gone. Either way the next round starts with one of them on
        // top.
        if (!c.failed) frontend->PopScreen();
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "WifiGamesAvailable", false);
    }
    // Idle already at activation: nothing is published or asked; the first tick goes back.
    const uint32_t sent = Publications();
    net.SetFlagsForTests({kNetworkIdle});
    s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(Publications(), sent);
    s->Update(0);
    EXPECT_EQ(TopName(), "WifiGamesAvailable");
}

// The team is published once when the join screen opens and again on the way into the lobby, hence
// the counts of 1 and 2.
TEST_F(Join, TheLobbySendsTheTeamAgainAndBackFromItComesBackHere)
{
    UseTeams({{"Reds", 0}});
    WifiJoin* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(Publications(), 1u);
    net.SetFlagsForTests({kNetworkLobby, kNetworkMatchOpen});
    s->Update(0);
    EXPECT_EQ(Publications(), 2u);
    EXPECT_EQ(TopName(), "WifiGameLobby");
    // The deepest path: title, start, play, chooser, join screen, games list, join, lobby.
    EXPECT_EQ(frontend->GetScreenCount(), 8u);
    EXPECT_LE(frontend->GetScreenCount(), FrontendMan::kMaxScreens);
    // The session ends: the lobby goes back, and the join screen it re-creates as well.
    net.SetFlagsForTests({kNetworkIdle});
    Shown<WifiGameLobby>()->Update(0);
    EXPECT_EQ(TopName(), "WifiJoin");
    // This is a new screen built from its stack record, so the earlier pointer s must not be used
    // for it.
    WifiJoin* again = Shown<WifiJoin>();
    ASSERT_TRUE(again);
    EXPECT_STREQ(again->m_GameName.c_str(), "Dunes") << "the record carries the name";
    again->Update(0);
    EXPECT_EQ(TopName(), "WifiGamesAvailable");
}

// Setting up the scheme takes both a host and a scheme other than custom: index 100 fails on the
// second, the first case with index 1 on the first.
TEST_F(Join, ACustomSchemeIsNotSetUpHereAndAnotherIsOnAHost)
{
    UseTeams({{"Reds", 0}});
    SchemeData* before = Match().GetScheme();
    struct Case {
        uint32_t scheme;
        bool host;
        bool setUp;
    };
    for (const Case& c : {Case{100, true, false}, Case{1, false, false}, Case{1, true, true}}) {
        SCOPED_TRACE(c.scheme);
        // Puts the starting scheme back, so a scheme set by an earlier case can't pass for this
        // one's.
        Match().SetScheme(before);
        Profile().SetCurrentSchemeIndex(c.scheme);
        if (c.host) net.SetFlagsForTests({kNetworkBrowsing, kNetworkHost});
        else net.SetFlagsForTests({kNetworkBrowsing});
        ASSERT_TRUE(Open());
        EXPECT_EQ(Match().GetScheme() == Profile().m_Scheme[1], c.setUp);
        frontend->PopScreen();
    }
}

// With computer teams alone there is nothing to join with. The screen notes this in m_bNoTeam,
// makes no local player, and its first Update goes back although the manager is still browsing.
TEST_F(Join, WithoutAHumanTeamNothingIsPublishedOrJoinedAndTheScreenGoesBack)
{
    UseTeams({{"Bots", 3}});
    WifiJoin* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_bNoTeam, 1);
    EXPECT_EQ(Publications(), 0u);
    EXPECT_EQ(net.GetNumPlayers(), 0u);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
    s->Update(0);
    EXPECT_EQ(TopName(), "WifiGamesAvailable");
}

TEST(LobbyPlayers, NamesKeepSixtyThreeCharactersAndTheTerminator)
{
    char out[tNetPlayer::kNameSize];
    // Filled with a visible character, so any byte that CopyName leaves untouched shows up below.
    std::memset(out, 'x', sizeof(out));
    const std::string hundred(100, 'n');
    LobbyPlayers::CopyName(out, hundred.c_str());
    EXPECT_EQ(std::string(out), std::string(63, 'n'));
    EXPECT_EQ(out[63], '\0');
    LobbyPlayers::CopyName(out, "Dunes");
    EXPECT_STREQ(out, "Dunes");
    // The rest of the buffer is cleared too, not just ended with one terminator, so nothing of the
    // longer name before it remains.
    for (size_t i = 5; i < sizeof(out); ++i) EXPECT_EQ(out[i], '\0') << i;
    // A null name counts as an empty one.
    LobbyPlayers::CopyName(out, nullptr);
    EXPECT_STREQ(out, "");
}

}  // namespace
