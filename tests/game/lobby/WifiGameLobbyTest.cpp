// The lobby over a network manager whose flags and players each case sets: the match set-up of
// its activation, the rows and the Start button, start while a team is still arriving, removing
// players, leaving, the way to the match and back, and what forged rosters and faulty scheme
// indices are reduced to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/RemoveTeamMenuItem.h"
#include "game/framework/services/Analytics.h"
#include "game/lobby/WifiGameLobby.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetPlayerSet.h"
#include "src/core/storage/QimClock.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// A player of the session with its published team (none without a name).
struct SessionPlayer {
    uint8_t id;
    bool local;
    const char* pName;
    // Null means no team has arrived, while an empty string gives a published team with an empty
    // name. The Start button must wait in both cases.
    const char* pTeam;
};

// A test describes the session with UsePlayers and the manager's flags, opens the lobby, then
// moves it on with Update ticks or by calling its handlers directly. What the lobby did is read
// from the manager's requested action and message, the recorded disconnections and the flow's
// request. Publishing a changed team or replacing the players between ticks plays the part of the
// other devices.
class Lobby : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        UseTeams({{"Reds", 0}});
        // Leaving the lobby must uncover this screen, which the leaving test checks by name.
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "WifiBluetoothHost", false);
        HostFlags();
    }
    void TearDown() override
    {
        // The team references are dropped before the base takes down its set-up. The players stay
        // in m_players until the fixture is destroyed, so pointers to them hold through the base's
        // TearDown.
        m_teams.clear();
        LobbyScreenTest::TearDown();
    }
    void HostFlags() { net.SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby, kNetworkHost}); }
    // SetFlagsForTests replaces the whole set, so the three host flags are listed again beside the
    // extra one.
    void HostFlags(uint32_t bit) { net.SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby, kNetworkHost, bit}); }
    // The session's players, in the set's order (player i has key i), each with its team, if
    // any, published in its mirror.
    void UsePlayers(const std::vector<SessionPlayer>& players)
    {
        // Destroying the old players invalidates the pointers an earlier call handed to the
        // manager, so nothing that reads the session may come between here and SetPlayersForTests.
        m_players.clear();
        m_teams.clear();
        std::vector<tNetPlayer*> list;
        for (size_t i = 0; i < players.size(); ++i) {
            const SessionPlayer& p = players[i];
            auto player = std::make_unique<tNetPlayer>();
            const uint16_t key = static_cast<uint16_t>(i);
            if (p.local) player->SetForTests(p.id, {kNetPlayerJoined, kNetPlayerLocal}, p.pName, key);
            else player->SetForTests(p.id, {kNetPlayerJoined}, p.pName, key);
            tNetAddress address;
            // Peer ids follow the position, so the player at index 1 has peer 101, the number the
            // removal test expects to see disconnected.
            address.SetPeerId(100 + static_cast<uint32_t>(i));
            player->SetAddress(address);
            // A player without a team still takes a slot, with a null pointer, so that a key can
            // index m_teams directly.
            m_teams.push_back(p.pTeam ? NewTeam(p.pTeam) : QimPtr<TeamData>());
            // The raw pointer is taken before the move below empties the local owner. It stays
            // valid as m_players grows, because only the owners are moved, not the players.
            list.push_back(player.get());
            m_players.push_back(std::move(player));
        }
        net.SetPlayersForTests(list);
        // Teams go out in a second pass because Publish addresses a player by key, which needs the
        // players to be in the session already.
        for (size_t i = 0; i < players.size(); ++i)
            if (m_teams[i]) Publish(static_cast<uint16_t>(i));
    }
    // Call it again after replacing or renaming a team, as the lobby learns of the change through
    // the published data. The key must be below the size of m_teams.
    void Publish(uint16_t key) { net.SendGameDataToPlayer(key, m_teams[key]); }
    WifiGameLobby* Open()
    {
        WifiGameLobby::ScreenStackPush();
        auto* s = Shown<WifiGameLobby>();
        EXPECT_TRUE(s);
        return s;
    }
    // The player rows: id and whether a remove row.
    static std::vector<std::pair<std::string, bool>> Rows(WifiGameLobby* s)
    {
        std::vector<std::pair<std::string, bool>> rows;
        ScrolledMenu* menu = s->m_pPlayerList->m_pMenu;
        for (uint32_t i = 0; i < menu->GetChildCount(); ++i) {
            BaseWindow* row = menu->GetChild(static_cast<int32_t>(i));
            // The menu's other children are skipped. A remove row is an edit row as well, so it
            // passes the first cast and the second one tells the two apart.
            if (dynamic_cast<EditMenuItem*>(row)) rows.emplace_back(row->m_Id.c_str(), dynamic_cast<RemoveTeamMenuItem*>(row) != nullptr);
        }
        return rows;
    }
    // A missing button also reads as false; tests that care about the difference check
    // m_pStartButton themselves.
    static bool StartEnabled(WifiGameLobby* s) { return s->m_pStartButton && s->m_pStartButton->m_bEnabled; }

    std::vector<std::unique_ptr<tNetPlayer>> m_players;
    std::vector<QimPtr<TeamData>> m_teams;
};

TEST_F(Lobby, ActivationSetsTheMatchUpAndAsksTheManagerToEndItsWait)
{
    SchemeData* scheme = Profile().m_Scheme[0];
    scheme->SetSentryGunsOnLand(3);
    scheme->SetMagnetsOnLand(2);
    Match().SetScheme(scheme);
    Store().SetString("WiFiGameName", "Dunes");
    UsePlayers({{64, true, "Host", "Reds"}});
    // The current team number is expected to be a clock reading in units of 16 ms taken during
    // activation. If the clock reads 1600 before and 1632 after, any value from 100 to 102 passes.
    const uint32_t before = static_cast<uint32_t>(GetMilliseconds()) / 16;
    WifiGameLobby* s = Open();
    const uint32_t after = static_cast<uint32_t>(GetMilliseconds()) / 16;
    ASSERT_TRUE(s);
    EXPECT_EQ(Match().GetRandLandUpdateHack(), 0xFFFFFFFFu);
    EXPECT_GE(Match().GetCurrentTeam(), before);
    EXPECT_LE(Match().GetCurrentTeam(), after);
    EXPECT_EQ(Match().GetNumLandscapeGuns(), 3u);
    EXPECT_EQ(Match().GetNumLandscapeMagnets(), 2u);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionEndMatch);
    // One behind the manager's version counts as out of date: at version 7 the lobby starts from
    // 6, so the first tick sees a difference.
    EXPECT_EQ(s->m_uSeenVersion, net.GetDataVersion() - 1) << "the first tick refreshes";
    // The host's title comes from the name it gave its game; a joining device shows
    // WiFiJoinedGameName instead.
    EXPECT_STREQ(static_cast<TextMenuItem*>(s->m_pTitleList->m_pMenu->FindWindow("Title"))->m_Text.c_str(), "Dunes");
    EXPECT_EQ(Store().GetString("WiFiJoinedGameName"), "Any Old Game");
    EXPECT_EQ(s->m_pNetIcons[0]->m_uCurrentFrame, 0u) << "peer-to-peer";
    EXPECT_EQ(s->m_pSchemeItem->m_bLocked, 1) << "the session's one scheme";
    ASSERT_TRUE(s->m_pPopup1);
    EXPECT_EQ(s->m_pPopup1->m_bVisible, 0);
    // The host alone: Start is shown, disabled; from the next tick on the lists swap the focus.
    s->Update(0);
    ASSERT_TRUE(s->m_pStartButton);
    EXPECT_FALSE(StartEnabled(s));
    EXPECT_EQ(s->m_bFocusCallbacksSet, 0);
    s->Update(0);
    EXPECT_EQ(s->m_bFocusCallbacksSet, 1);
    EXPECT_EQ(s->m_pSelectedList, s->m_pGameStyleList.get());
    // The triangle callbacks are run directly, without a key press. After the first the player
    // list has the focus, after the second the style list has it again.
    Run(s->m_pPlayerList->m_pCallbacks[kTriangleCallback]);
    EXPECT_EQ(s->m_pSelectedList, s->m_pPlayerList.get());
    Run(s->m_pGameStyleList->m_pCallbacks[kTriangleCallback]);
    EXPECT_EQ(s->m_pSelectedList, s->m_pGameStyleList.get());
}

TEST_F(Lobby, TheHostPublishesTheMatchSetUpBeforeTheLandscapeCounts)
{
    struct Case {
        const char* what;
        bool host;
    };
    for (const Case& c : {Case{"the host", true}, Case{"a joiner", false}}) {
        SCOPED_TRACE(c.what);
        // The host's pass sets the lock and the warzone mark, and the joiner's pass expects
        // neither, so both are reset at the start of each pass.
        g_pGameDataMan->ClearExtraWeaponsFlag();
        Match().SetWarzoneGame(false);
        // With the count at zero beforehand, a 3 in the published copy could only mean that the
        // guns were counted before publishing.
        Match().SetNumLandscapeGuns(0);
        SchemeData* scheme = Profile().m_Scheme[0];
        scheme->SetSentryGunsOnLand(3);
        Match().SetScheme(scheme);
        if (c.host) HostFlags();
        else net.SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby});
        tNetMirror* mirror = tNetMemory::New<tNetMirror>();
        ASSERT_TRUE(mirror);
        mirror->HoldForTests();
        net.SetMirrorForTests(mirror);
        UsePlayers({{64, c.host, "Host", "Reds"}});
        ASSERT_TRUE(Open());
        // One publishing raises the version to 1. The joiner's stays 0 although UsePlayers has
        // published a team, because teams go to the players' own mirrors and not to this one.
        EXPECT_EQ(mirror->GetVersion(), c.host ? 1u : 0u);
        EXPECT_EQ(g_pGameDataMan->GetLockFlag(GameDataMan::kLockFlagExtraWeapons), c.host);
        const QimPtr<GameData> copy = net.GetMirrorGameData<GameData>();
        if (c.host) {
            ASSERT_TRUE(copy);
            // The mirror yields a separate object, so what the lobby writes to the match
            // afterwards does not show in it.
            EXPECT_NE(copy.get(), &Match());
            EXPECT_EQ(copy->GetRandLandUpdateHack(), 0xFFFFFFFFu);
            EXPECT_EQ(copy->GetCurrentTeam(), Match().GetCurrentTeam());
            EXPECT_TRUE(copy->GetWarzoneGame());
            EXPECT_TRUE(Match().GetWarzoneGame());
            EXPECT_EQ(copy->GetNumLandscapeGuns(), 0u) << "counted after the publishing";
            EXPECT_EQ(Match().GetNumLandscapeGuns(), 3u);
            ASSERT_TRUE(copy->GetScheme());
            // The scheme travels with the copy, so its 3 guns are there even though the landscape
            // count is still 0.
            EXPECT_EQ(copy->GetScheme()->GetSentryGunsOnLand(), 3u);
        } else {
            EXPECT_FALSE(copy) << "nothing in the mirror";
            EXPECT_FALSE(Match().GetWarzoneGame());
        }
        frontend->PopScreen();
        // The manager must let go of the mirror before it is freed, and memory from
        // tNetMemory::New goes back through tNetMemory::Delete.
        net.SetMirrorForTests(nullptr);
        tNetMemory::Delete(mirror);
    }
    g_pGameDataMan->ClearExtraWeaponsFlag();
}

TEST_F(Lobby, RowsRunFromTheHighestIdAndStartWaitsForEveryPublishedTeam)
{
    // The guest has key 0 and the host key 1, so the order of the session is the reverse of the
    // row order checked below.
    UsePlayers({{16, false, "Guest", nullptr}, {64, true, "Host", "Reds"}});
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    EXPECT_EQ(Rows(s), (std::vector<std::pair<std::string, bool>>{{"Host", false}, {"Guest", true}}));
    const XMath::XColor4ub* colours = GameDataMan::GetTeamColourTable();
    // Colours follow the row and not the key: the host in row 0 takes colour 0 although its key is
    // 1.
    EXPECT_EQ(s->m_pPlayerList->m_pMenu->FindWindow("Host")->m_NormalColour.r, colours[0].r);
    EXPECT_EQ(s->m_pPlayerList->m_pMenu->FindWindow("Guest")->m_NormalColour.g, colours[1].g);
    EXPECT_EQ(net.GetPlayerById(64)->m_nColourIndex, 0);
    EXPECT_EQ(net.GetPlayerById(16)->m_nColourIndex, 1);
    EXPECT_FALSE(StartEnabled(s)) << "the guest's team has not arrived";
    // Arrived with an empty name, then busy, then ready.
    m_teams[0] = NewTeam("");
    Publish(0);
    s->Update(0);
    EXPECT_FALSE(StartEnabled(s)) << "an empty team name";
    // The same team object is renamed, and the second Publish is what carries the new name to the
    // lobby.
    m_teams[0]->SetTeamName(XString("Blues"));
    Publish(0);
    // SetForTests takes the player's whole state, so id, name and key are repeated. Key 0 must
    // stay, since the guest's team is published under it.
    m_players[0]->SetForTests(16, {kNetPlayerJoined, kNetPlayerBusy}, "Guest", 0);
    s->Update(0);
    EXPECT_FALSE(StartEnabled(s)) << "busy";
    m_players[0]->SetForTests(16, {kNetPlayerJoined}, "Guest", 0);
    s->Update(0);
    EXPECT_TRUE(StartEnabled(s));
    EXPECT_STREQ(static_cast<EditMenuItem*>(s->m_pPlayerList->m_pMenu->FindWindow("Guest"))->m_Value.c_str(), "Blues");

    Fire(s->m_pStartButton);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionStart);
    EXPECT_EQ(s->m_bStartRequested, 1);
    // With every team present the request goes out at once and never passes through the pending
    // state.
    EXPECT_EQ(s->m_bStartPending, 0);
    s->Update(0);
    EXPECT_FALSE(StartEnabled(s)) << "pressed once";

    // Loading: the match is asked for once, with its analytics event.
    HostFlags(kNetworkLoading);
    // Clearing the request first proves that the next tick made it. It is cleared again below to
    // show that a second tick under the same flag asks for nothing.
    m_flow->m_eRequest = kFlowRequestNone;
    s->Update(0);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
    EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Multi Player");
    EXPECT_EQ(s->m_nLock, WifiGameLobby::kLockStarted);
    m_flow->m_eRequest = kFlowRequestNone;
    s->Update(0);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone);
}

TEST_F(Lobby, AJoiningDeviceShowsEditRowsOnlyAndNoStart)
{
    net.SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby});
    Store().SetString("WiFiJoinedGameName", "Dunes");
    UsePlayers({{64, false, "Host", "Reds"}, {16, true, "Me", "Blues"}, {17, false, "Third", "Greens"}});
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    // The ids 64, 17 and 16 give the order Host, Third, Me. No row offers removal on a device that
    // is not the host.
    EXPECT_EQ(Rows(s), (std::vector<std::pair<std::string, bool>>{{"Host", false}, {"Third", false}, {"Me", false}}));
    EXPECT_FALSE(s->m_pStartButton);
    EXPECT_STREQ(static_cast<TextMenuItem*>(s->m_pTitleList->m_pMenu->FindWindow("Title"))->m_Text.c_str(), "Dunes");
    // There is no button to fire here, so the handler is called directly to show that it checks
    // for the host itself.
    s->TryStart();
    EXPECT_NE(net.GetRequestedAction(), kNetActionStart) << "only the host starts";
    EXPECT_EQ(s->m_bStartRequested, 0);
}

TEST_F(Lobby, StartWhileATeamArrivesStopsJoinsAndStartsOnceItHasArrived)
{
    UsePlayers({{64, true, "Host", "Reds"}, {16, false, "Guest", nullptr}});
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    // The button is disabled while the guest's team is missing, so the handler is called directly.
    s->TryStart();
    EXPECT_EQ(s->m_bStartPending, 1);
    EXPECT_EQ(net.GetCurrentMessage(), 8u) << "no more joins";
    // The check is for anything but a start, because activation has already left its own request
    // to end the match.
    EXPECT_NE(net.GetRequestedAction(), kNetActionStart);
    m_teams[1] = NewTeam("Blues");
    Publish(1);
    // Two ticks are allowed between the team's arrival and the request, and the test does not say
    // which of them makes it.
    s->Update(0);
    s->Update(0);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionStart);
    EXPECT_EQ(s->m_bStartPending, 0);
}

TEST_F(Lobby, IfEveryoneElseLeavesWhileStartIsPendingJoinsReopen)
{
    UsePlayers({{64, true, "Host", "Reds"}, {16, false, "Guest", nullptr}});
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    s->TryStart();
    // The message must be 8 at this point, or the 0 expected after the guest has left would prove
    // nothing.
    ASSERT_EQ(net.GetCurrentMessage(), 8u);
    UsePlayers({{64, true, "Host", "Reds"}});
    s->Update(0);
    EXPECT_EQ(s->m_bStartPending, 0);
    EXPECT_EQ(net.GetCurrentMessage(), 0u) << "joins are allowed again";
    EXPECT_FALSE(StartEnabled(s));
    s->TryStart();
    EXPECT_EQ(s->m_bStartPending, 0) << "alone nothing starts";
}

TEST_F(Lobby, TheHostAdmitsAJoinerOnTheTickItsRequestShowsAndMayRemoveIt)
{
    const char* ids[] = {"lead"};
    const char* names[] = {"Lead"};
    // This test fills the manager's own player set instead of calling UsePlayers, so that
    // admission works on a real join request.
    ASSERT_TRUE(net.AddLocalPlayers(1, ids, names));
    tNetPlayerSet* set = net.GetPlayerSet();
    set->SetLeadPlayer(set->FindByName("lead"));
    tNetAddress address;
    address.SetPeerId(5);
    tNetPlayer* ann = set->FindOrAddPlayer("ann", "Ann", &address, false, 0x1234);
    ASSERT_TRUE(ann);
    const uint16_t key = ann->GetPlayerKey();
    // A connecting player without an id is what the manager reports as a pending join request, as
    // the assertion below confirms.
    ann->SetForTests(tNetPlayer::kNoId, {kNetPlayerConnecting}, "Ann", key);
    // The address is set again after each SetForTests, because the disconnection is later
    // recognised by peer id 5.
    ann->SetAddress(address);
    ASSERT_EQ(net.GetPendingJoinRequest(), ann);
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    EXPECT_EQ(s->m_uAdmittedKey, key);
    EXPECT_NE(ann->GetId(), tNetPlayer::kNoId) << "given the next id";
    // Joined: its remove row asks, and the confirmation disconnects the device and removes it.
    ann->SetForTests(ann->GetId(), {kNetPlayerJoined}, "Ann", key);
    ann->SetAddress(address);
    // The rows are rebuilt directly, with no need for a tick to notice a new data version.
    s->RefreshPlayers();
    ASSERT_TRUE(dynamic_cast<RemoveTeamMenuItem*>(s->m_pPlayerList->m_pMenu->FindWindow("Ann")));
    // The argument is the player's key, not its id. The question is skipped here; the next test
    // goes through it.
    s->OnKickConfirmed(key);
    EXPECT_EQ(transport.disconnected, std::vector<uint32_t>{5});
    // Removal marks the player, which is still readable through ann afterwards.
    EXPECT_TRUE(ann->GetFlag(kNetPlayerRemoved));
}

TEST_F(Lobby, RemovingAPlayerAsksWithItsNameAndDisconnectsItsDevice)
{
    struct Case {
        bool peerToPeer;
        const char* question;
    };
    for (const Case& c : {Case{true, "Remove Guest?"}, Case{false, "Throw Guest out?"}}) {
        SCOPED_TRACE(c.question);
        // The transport is chosen before the lobby opens and decides both the wording of the
        // question and the icon frame.
        NetiPhoneAbstract::SetPeerToPeer(c.peerToPeer);
        // Each pass starts with an empty record, so the size of 1 checked at its end counts this
        // pass alone.
        transport.disconnected.clear();
        UsePlayers({{64, true, "Host", "Reds"}, {16, false, "Guest", "Blues"}});
        WifiGameLobby* s = Open();
        ASSERT_TRUE(s);
        s->Update(0);
        EXPECT_EQ(s->m_pNetIcons[1]->m_uCurrentFrame, c.peerToPeer ? 0u : 1u);
        // Never for the host's own player.
        s->OnKick(0);
        EXPECT_FALSE(Popup(s, "ConfirmKick"));
        // The hot spot picks the remove button within the row instead of the row itself.
        Fire(s->m_pPlayerList->m_pMenu->FindWindow("Guest"), RemoveTeamMenuItem::kButtonHotSpot);
        PopupConfirmWindow* question = Popup(s, "ConfirmKick");
        ASSERT_TRUE(question);
        EXPECT_STREQ(question->m_Text.c_str(), c.question);
        // Button 0 confirms and button 1 cancels, here and in the leave question.
        Fire(question->GetButton(0));
        EXPECT_EQ(transport.disconnected, std::vector<uint32_t>{101});
        // Confirmed after the player left, or at a local player: nothing.
        s->OnKickConfirmed(0);
        UsePlayers({{64, true, "Host", "Reds"}});
        // Key 1 belonged to the guest, who is gone by now, so a late confirmation finds no player
        // and the record stays at one entry.
        s->OnKickConfirmed(1);
        EXPECT_EQ(transport.disconnected.size(), 1u);
        frontend->PopScreen();
    }
}

TEST_F(Lobby, LeavingAsksOnceLeavesOnceAndGoesBackWhenIdle)
{
    UsePlayers({{64, true, "Host", "Reds"}, {16, false, "Guest", "Blues"}});
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    Run(s->m_pBackCallback);
    PopupConfirmWindow* question = Popup(s, "Quit");
    ASSERT_TRUE(question);
    EXPECT_STREQ(question->m_Text.c_str(), "Leave?");
    // Asking again while the question is open must not disturb it; the buttons of the first one
    // still work below.
    s->OnLeave();
    EXPECT_EQ(s->m_bQuestionOpen, 1);
    Fire(question->GetButton(1));
    EXPECT_EQ(s->m_bQuestionOpen, 0);
    // End match is the request left over from activation, so finding it unchanged shows that
    // cancelling asked for nothing.
    EXPECT_EQ(net.GetRequestedAction(), kNetActionEndMatch) << "cancelled: nothing asked";
    // Cancelling clears m_bQuestionOpen, which lets the question be asked a second time.
    Run(s->m_pBackCallback);
    question = Popup(s, "Quit");
    ASSERT_TRUE(question);
    Fire(question->GetButton(0));
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    EXPECT_EQ(s->m_nLock, WifiGameLobby::kLockLeaving);
    s->OnLeave();
    EXPECT_FALSE(Popup(s, "Quit")) << "no question while the first stays open";
    // The leave request alone does not close the lobby. It stays through this tick and goes once
    // the manager reports idle.
    s->Update(0);
    EXPECT_EQ(Shown<WifiGameLobby>(), s) << "waits for the manager";
    HostFlags(kNetworkIdle);
    s->Update(0);
    EXPECT_EQ(TopName(), "WifiBluetoothHost");
}

TEST_F(Lobby, LeaveAfterLoadingBeganOrAfterStartDoesNothing)
{
    UsePlayers({{64, true, "Host", "Reds"}, {16, false, "Guest", "Blues"}});
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    s->OnLeave();
    ASSERT_TRUE(Popup(s, "Quit"));
    HostFlags(kNetworkLoading);
    s->Update(0);
    EXPECT_FALSE(Popup(s, "Quit")) << "the question closes as loading begins";
    // This stands for a confirmation that arrives after loading has begun: the lobby is already
    // committed to the match, so no leave request may follow.
    s->OnLeaveConfirmed();
    EXPECT_NE(net.GetRequestedAction(), kNetActionLeave);
    // Start pressed: no question at all.
    frontend->ShowTopScreen();
    // Showing the screen again activates it afresh, so the start made under loading no longer
    // blocks the second half. The pointer is fetched anew instead of trusting the old one.
    s = Shown<WifiGameLobby>();
    HostFlags();
    s->Update(0);
    // Both teams are published, so this asks for the start at once, and OnLeave must then stay
    // silent.
    s->TryStart();
    s->OnLeave();
    EXPECT_FALSE(Popup(s, "Quit"));
}

TEST_F(Lobby, AnIdleManagerDuringAMatchAsksForTheFrontEnd)
{
    UsePlayers({{64, true, "Host", "Reds"}});
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    // The flow state makes the difference: in the leaving test an idle manager uncovers the screen
    // below, while during a match the lobby asks the flow for the front end and stays where it is.
    m_flow->m_eState = kGameFlowMatch;
    HostFlags(kNetworkIdle);
    s->Update(0);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToFrontEnd);
    EXPECT_EQ(Shown<WifiGameLobby>(), s) << "stays until the front end comes back";
}

TEST_F(Lobby, ACustomOrFaultySchemeIndexShowsTheCustomGameAndItsNotice)
{
    // Scheme 1 gets a help text of its own so that the one valid index has something to show in
    // the popup.
    Profile().m_Scheme[1]->SetSchemeHelpNet(XString("Scheme.NetHelp"));
    struct Case {
        uint32_t index;
        const char* name;
        bool notice;
    };
    // The count is the first index past the end: with 4 schemes the valid ones are 0 to 3, and 4
    // is already faulty.
    const uint32_t beyond = Profile().m_Scheme.GetCount();
    for (const Case& c : {Case{100, "FEText.CustomGame", true}, Case{250, "FEText.CustomGame", true},
                          Case{beyond, "FEText.CustomGame", true}, Case{1, nullptr, false}}) {
        SCOPED_TRACE(c.index);
        Profile().SetCurrentSchemeIndex(c.index);
        UsePlayers({{64, true, "Host", "Reds"}});
        WifiGameLobby* s = Open();
        ASSERT_TRUE(s);
        ASSERT_EQ(s->m_pSchemeNames->GetCount(), 1u);
        if (c.name) {
            EXPECT_STREQ(s->m_pSchemeNames->GetString(0), c.name);
            // Every faulty index is reduced to the custom game's id 100; a stored 250 does not
            // reach the list.
            EXPECT_EQ(s->m_pSchemeNames->GetId(0), 100);
        }
        Fire(s->m_pSchemeItem, WifiGameLobby::kInfoHotSpot);
        PopupConfirmWindow* popup = Popup(s, "ShowScheme");
        ASSERT_TRUE(popup);
        // The picture marks the notice. A valid scheme shows its help text without one.
        EXPECT_EQ(popup->GetPicture() != nullptr, c.notice);
        if (!c.notice) {
            EXPECT_STREQ(popup->m_Text.c_str(), "Scheme.NetHelp");
        }
        frontend->PopScreen();
    }
}

TEST_F(Lobby, AForgedRosterOfMoreThanFourListsTheFirstFourByIdAndLeavesTheRest)
{
    std::vector<SessionPlayer> players;
    const uint8_t ids[] = {16, 64, 20, 17, 19, 18};
    const char* names[] = {"P16", "P64", "P20", "P17", "P19", "P18"};
    // Index 1, id 64, is the one local player. Every player gets a team, so no row depends on a
    // missing one.
    for (size_t i = 0; i < std::size(ids); ++i) players.push_back({ids[i], i == 1, names[i], "T"});
    UsePlayers(players);
    WifiGameLobby* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    EXPECT_EQ(s->m_uListed, 4u);
    std::vector<std::string> rows;
    for (const auto& [id, remove] : Rows(s)) rows.push_back(id);
    // In falling order the ids are 64, 20, 19, 18, 17, 16, and the list ends after the fourth.
    EXPECT_EQ(rows, (std::vector<std::string>{"P64", "P20", "P19", "P18"}));
    // The fourth row takes colour 3. Players beyond it keep -1, so they never index the colour
    // table.
    EXPECT_EQ(net.GetPlayerById(18)->m_nColourIndex, 3);
    EXPECT_EQ(net.GetPlayerById(17)->m_nColourIndex, -1);
    EXPECT_EQ(net.GetPlayerById(16)->m_nColourIndex, -1);
}

}  // namespace
