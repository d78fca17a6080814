// The hosting screen over profiles built in code: what every activation resets, the options of
// each connection, the scheme ids and what hosting stores, the local player, the poll steps
// against the network manager's flags, the start text's availability, and what empty or faulty
// profiles and stored values are reduced to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/WifiBluetoothHost.h"
#include "game/lobby/WifiGameLobby.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// Every test begins with "ChooseMultiplayerPlatform" under the host screen, so that name on top
// means the screen has gone back.
class HostScreen : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        // The third value marks "Team.Name.4" as a built-in team and the 2 makes "Bots" a computer
        // one. The screen lists the other three and offers "Reds" first; position 2 of the list is
        // "Blues", team 3 of the profile.
        UseTeams({{"Team.Name.4", 0, true}, {"Reds", 0}, {"Bots", 2}, {"Blues", 0}});
        ASSERT_GE(Profile().m_Scheme.GetCount(), 4u);
        // Scheme 3 is one the player made.
        Profile().m_Scheme[3]->SetReadOnly(false);
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "ChooseMultiplayerPlatform", false);
    }
    WifiBluetoothHost* Open()
    {
        WifiBluetoothHost::ScreenStackPush();
        auto* s = Shown<WifiBluetoothHost>();
        EXPECT_TRUE(s);
        return s;
    }
    // The option rows of the options box, by id, in order.
    static std::vector<std::string> OptionRows(WifiBluetoothHost* s)
    {
        std::vector<std::string> ids;
        ScrolledMenu* menu = s->m_pOptionsBox->m_pMenu;
        for (uint32_t i = 0; i < menu->GetChildCount(); ++i) {
            const BaseWindow* row = menu->GetChild(static_cast<int32_t>(i));
            if (dynamic_cast<const OptionMenuItem*>(row)) ids.push_back(row->m_Id.c_str());
        }
        return ids;
    }
    // The ids behind the list entries, which differ from the positions: a scheme the player made
    // carries its index plus 100.
    static std::vector<int32_t> SchemeIds(WifiBluetoothHost* s)
    {
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < s->m_pSchemes->GetCount(); ++i) ids.push_back(s->m_pSchemes->GetId(i));
        return ids;
    }
    // Moves the connection choice as the item's arrows would.
    void ChooseConnection(WifiBluetoothHost* s, int32_t choice)
    {
        s->m_nConnectionChoice = choice;
        s->OnNetworkTypeChanged();
    }
    std::string StartText(WifiBluetoothHost* s) const { return s->m_pStartText->m_Text.c_str(); }
};

TEST_F(HostScreen, AFirstRunShowsTheDefaultsAndEveryActivationResetsTheGameType)
{
    // Stored as private beforehand, so finding it public after the opening shows that the
    // activation wrote it and not that it was missing.
    Store().SetInt("WiFiGameIsPrivate", 1);
    WifiBluetoothHost* s = Open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(Store().GetBool("WiFiGameIsPrivate"));
    EXPECT_EQ(Store().GetString("WiFiGameName"), "Any Old Game");
    EXPECT_EQ(Store().GetUInt("WiFiGameMaxPlayers"), 4u);
    EXPECT_TRUE(Store().GetBool("WiFiTypeBluetooth"));
    EXPECT_EQ(s->m_nConnectionChoice, 0) << "Bluetooth";
    EXPECT_EQ(s->m_nSchemeChoice, 0);
    EXPECT_STREQ(s->m_pMaxPlayers->GetString(static_cast<uint32_t>(s->m_nMaxPlayersChoice)), "4");
    EXPECT_STREQ(s->m_pTitleBox->m_pMenu->FindWindow("Title")->m_Id.c_str(), "Title");
    EXPECT_STREQ(static_cast<TextMenuItem*>(s->m_pTitleBox->m_pMenu->FindWindow("Title"))->m_Text.c_str(), "Any Old Game");
    // Over Bluetooth there is no "Game Type" row, and the number of players can be chosen.
    EXPECT_EQ(OptionRows(s), (std::vector<std::string>{"Scheme", "Number Of Players", "Team"}));
    EXPECT_EQ(Match().GetUIScreen(), kWifi);
    // The team offered is the first that is not a built-in one; every human team is on no side.
    EXPECT_STREQ(s->m_pTeamNames->GetString(static_cast<uint32_t>(s->m_nSelected)), "Reds");
    EXPECT_EQ(s->m_pTeamNames->GetCount(), 3u);
    EXPECT_EQ(Profile().m_Team[1]->GetAlliedGroup(), 0u);
    EXPECT_EQ(Profile().m_Team[2]->GetAlliedGroup(), 3u) << "a computer team is left alone";
    EXPECT_EQ(s->m_pNetIcons[0]->m_NormalColour.r, 240);

    // Wi-Fi and private, then back into the screen: public again.
    ChooseConnection(s, 1);
    s->m_nGameTypeChoice = 1;
    s->OnGameTypeChanged();
    EXPECT_EQ(Store().GetInt("WiFiGameIsPrivate"), 1);
    // Activates the same stack entry again without a new push. The game type falls back to public,
    // while the stored connection is read again, so Wi-Fi stays chosen.
    frontend->ShowTopScreen();
    s = Shown<WifiBluetoothHost>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_nGameTypeChoice, 0);
    EXPECT_EQ(Store().GetInt("WiFiGameIsPrivate"), 0);
    EXPECT_EQ(s->m_nConnectionChoice, 1) << "the connection is kept";
}

TEST_F(HostScreen, WifiSwapsThePlayersRowForTheGameTypeAndPublicGamesOfferReadOnlySchemes)
{
    WifiBluetoothHost* s = Open();
    ASSERT_TRUE(s);
    const uint32_t schemes = Profile().m_Scheme.GetCount();
    std::vector<int32_t> all;
    // With scheme 3 made by the player the ids run 0, 1, 2, 103 and then on from 4, so position
    // and id agree everywhere but there.
    for (uint32_t i = 0; i < schemes; ++i) all.push_back(static_cast<int32_t>(i) + (i == 3 ? 100 : 0));
    EXPECT_EQ(SchemeIds(s), all);
    // The player-made scheme chosen, then a public Wi-Fi game: it is not offered there.
    s->m_nSchemeChoice = static_cast<int32_t>(schemes - 1);
    ChooseConnection(s, 1);
    EXPECT_FALSE(Store().GetBool("WiFiTypeBluetooth"));
    EXPECT_EQ(OptionRows(s), (std::vector<std::string>{"Game Type", "Scheme", "Team"}));
    std::vector<int32_t> readOnly = all;
    readOnly.erase(readOnly.begin() + 3);
    EXPECT_EQ(SchemeIds(s), readOnly);
    EXPECT_EQ(s->m_nSchemeChoice, 0) << "beyond the shorter list";
    // Private offers every scheme again.
    s->m_nGameTypeChoice = 1;
    s->OnGameTypeChanged();
    EXPECT_EQ(SchemeIds(s), all);
    // Going back to Bluetooth removes the game type row and also resets the choice behind it,
    // which would otherwise stay private unseen.
    ChooseConnection(s, 0);
    EXPECT_EQ(s->m_nGameTypeChoice, 0);
    EXPECT_EQ(OptionRows(s), (std::vector<std::string>{"Scheme", "Number Of Players", "Team"}));
}

TEST_F(HostScreen, HostingStoresTheAdvertisedSettingsAndSendsTheTeamOnce)
{
    // The positions are what the player picks on the screen; style, maxPlayers and current are
    // what hosting must leave in the store and the profile.
    struct Case {
        const char* what;
        int32_t connection;
        int32_t schemePosition;
        int32_t maxPlayersPosition;
        uint32_t style, maxPlayers, current;
        bool peerToPeer;
    };
    // Players positions 0, 1 and 2 stand for 2, 3 and 4. The Wi-Fi case picks 4 and still stores
    // 2, because that choice counts only over Bluetooth. The player-made scheme is stored as style
    // 100, not as its list id 103, while the profile keeps its index 3.
    const Case cases[] = {
        {"Bluetooth, a player-made scheme", 0, 3, 0, 100, 2, 3, true},
        {"Bluetooth, three players", 0, 1, 1, 1, 3, 1, true},
        {"Wi-Fi private, four chosen", 1, 2, 2, 2, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WifiBluetoothHost* s = Open();
        ASSERT_TRUE(s);
        if (c.connection == 1) {
            ChooseConnection(s, 1);
            s->m_nGameTypeChoice = 1;
            s->OnGameTypeChanged();
        }
        s->m_nSchemeChoice = c.schemePosition;
        s->OnSchemeChanged();
        const bool playerMade = c.style == 100;
        // The information spot loses its callback for a player-made scheme and gets it back for
        // the others, so it has to follow each change of scheme.
        EXPECT_EQ(s->m_pSchemeItem->FindHotSpot(WifiBluetoothHost::kInfoHotSpot)->pCallback == nullptr, playerMade)
            << "a player-made scheme has no information";
        s->m_nMaxPlayersChoice = c.maxPlayersPosition;
        s->m_nSelected = 2;  // "Blues"
        s->OnHostGame();
        EXPECT_EQ(Store().GetUInt("WiFiGameStyle"), c.style);
        EXPECT_EQ(Store().GetUInt("WiFiGameMaxPlayers"), c.maxPlayers);
        EXPECT_EQ(Store().GetBool("WiFiGameIsPrivate"), c.connection == 1);
        EXPECT_EQ(NetiPhoneAbstract::IsPeerToPeer(), c.peerToPeer);
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), c.current);
        EXPECT_EQ(s->m_pStartText->m_bEnabled, 0);
        EXPECT_EQ(s->m_pfnPoll, &WifiBluetoothHost::PollHostStart);
        EXPECT_EQ(net.GetNumPlayers(), 1u) << "hosting again adds no second player";
        const QimPtr<TeamData> sent = Published(net.GetPlayer(0)->GetPlayerKey());
        ASSERT_TRUE(sent);
        EXPECT_STREQ(sent->GetTeamName().c_str(), "Blues");
        EXPECT_EQ(sent->GetAlliedGroup(), 0u);
        EXPECT_EQ(sent->GetNumPellums(), 4u);
        // Every team up to the chosen one plays with four pellums.
        for (uint32_t i = 0; i < Profile().m_Team.GetCount(); ++i)
            EXPECT_EQ(Profile().m_Team[i]->GetNumPellums(), 4u) << i;
        frontend->PopScreen();
    }
    // One publication for each of the three cases, although all of them use the same local player.
    EXPECT_EQ(Publications(), 3u);
}

TEST_F(HostScreen, ThePollStepsFollowTheManagersFlags)
{
    // A request pending at the first poll: polling stops, the start text stays disabled.
    WifiBluetoothHost* s = Open();
    ASSERT_TRUE(s);
    s->OnHostGame();
    // Busy before the first poll: the step gives up without asking for a session, and the next
    // update has no poll step to run.
    net.SetFlagsForTests({kNetworkBusy});
    s->Update(0);
    EXPECT_EQ(s->m_pfnPoll, nullptr);
    EXPECT_EQ(s->m_pStartText->m_bEnabled, 0);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
    s->Update(0);
    EXPECT_EQ(Shown<WifiBluetoothHost>(), s);

    // Idle: the session is asked for with player 0 as host, then the result is awaited.
    net.SetFlagsForTests({kNetworkIdle});
    // Hosting sets the first step again, so an attempt that was dropped can be started anew from
    // the same screen.
    s->OnHostGame();
    s->Update(0);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionHost);
    EXPECT_EQ(s->m_pfnPoll, &WifiBluetoothHost::PollHostResult);
    net.SetFlagsForTests({kNetworkBusy});
    s->Update(0);
    EXPECT_EQ(Shown<WifiBluetoothHost>(), s) << "waits while busy";
    // The lobby flag ends the waiting and opens the lobby. An idle manager without it, checked
    // below, counts as a session that never came about.
    net.SetFlagsForTests({kNetworkLobby, kNetworkHost, kNetworkMatchOpen});
    s->Update(0);
    EXPECT_EQ(TopName(), "WifiGameLobby");
    EXPECT_TRUE(Shown<WifiGameLobby>());

    // Finished without the lobby: back.
    frontend->PopScreen();
    frontend->ShowTopScreen();
    s = Shown<WifiBluetoothHost>();
    ASSERT_TRUE(s);
    // Set directly to begin at the waiting step, without going through another request.
    s->m_pfnPoll = &WifiBluetoothHost::PollHostResult;
    net.SetFlagsForTests({kNetworkIdle});
    s->Update(0);
    EXPECT_EQ(TopName(), "ChooseMultiplayerPlatform");
}

TEST_F(HostScreen, AFailedSessionSendsTheScreenBackOnItsFirstTick)
{
    // Set before the opening: the screen still comes up, which Open checks, and acts on the
    // failure in its first update, not in its activation.
    net.SetFlagsForTests({kNetworkIdle, kNetworkLastFailed});
    WifiBluetoothHost* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    EXPECT_EQ(TopName(), "ChooseMultiplayerPlatform");
}

TEST_F(HostScreen, AnUnreachableServerDisablesTheStartTextUntilTheAvailabilityChanges)
{
    WifiBluetoothHost* s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    EXPECT_EQ(StartText(s), "FEText.HostGame");
    EXPECT_EQ(s->m_pStartText->m_bEnabled, 1);
    // The server cannot be reached in the test, so Wi-Fi is unavailable while Bluetooth is not
    // affected. The text follows in the update, not in the change itself.
    ChooseConnection(s, 1);
    s->Update(0);
    EXPECT_EQ(StartText(s), "FEText.Unavailable");
    EXPECT_EQ(s->m_pStartText->m_bEnabled, 0);
    EXPECT_EQ(s->m_pNetIcons[0]->m_uCurrentFrame, 1u);
    // A change that leaves the availability as it was changes nothing of the text.
    s->m_pStartText->SetText("marker");
    s->m_nGameTypeChoice = 1;
    s->OnGameTypeChanged();
    s->Update(0);
    EXPECT_EQ(StartText(s), "marker");
    ChooseConnection(s, 0);
    s->Update(0);
    EXPECT_EQ(StartText(s), "FEText.HostGame");
    EXPECT_EQ(s->m_pStartText->m_bEnabled, 1);
    EXPECT_EQ(s->m_pNetIcons[1]->m_uCurrentFrame, 0u);
}

TEST_F(HostScreen, EmptyListsAndAStoredStyleBeyondThemNeverReachPastTheLists)
{
    // lockSchemes takes all schemes out of the list, and available says whether a game can be
    // started with what is left.
    struct Case {
        const char* what;
        std::vector<LobbyTeamRow> teams;
        bool lockSchemes;
        uint32_t storedStyle;
        bool available;
    };
    const Case cases[] = {
        {"no human team", {{"Bots", 3}}, false, 0, false},
        {"no team at all", {}, false, 0, false},
        {"no unlocked scheme", {{"Reds", 0}}, true, 0, false},
        {"a stored style of 250", {{"Reds", 0}}, false, 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseTeams(c.teams);
        // Set on every pass, because the locks of one case would otherwise carry over into the
        // next.
        for (SchemeData* scheme : Profile().m_Scheme) scheme->SetLockedLevel(c.lockSchemes ? 63 : 0);
        // The locked case depends on this flag being unset: if level 63 were open, the schemes
        // would still be offered.
        ASSERT_EQ(g_pGameDataMan->GetLockFlag(63), false);
        Store().SetUInt("WiFiGameStyle", c.storedStyle);
        WifiBluetoothHost* s = Open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_nSchemeChoice, 0);
        s->Update(0);
        EXPECT_EQ(s->m_pStartText->m_bEnabled, c.available ? 1 : 0);
        EXPECT_EQ(s->IsStartAvailable(), c.available);
        const uint32_t sent = Publications();
        // Called directly, past the disabled start text, so the handler must refuse by itself:
        // with no team or no scheme it publishes nothing and sets no poll step.
        s->OnHostGame();
        EXPECT_EQ(Publications(), sent + (c.available ? 1 : 0));
        EXPECT_EQ(s->m_pfnPoll != nullptr, c.available);
        frontend->PopScreen();
    }
}

TEST_F(HostScreen, TheInformationPopUpsPickTheirTexts)
{
    WifiBluetoothHost* s = Open();
    ASSERT_TRUE(s);
    // This help text is not shown as words but picks a pop-up with a picture; any other text, like
    // the one of scheme 1, becomes the body of a pop-up without one.
    Profile().m_Scheme[0]->SetSchemeHelpNet(XString("topsecret"));
    Profile().m_Scheme[1]->SetSchemeHelpNet(XString("Scheme.Help.1"));
    struct Case {
        int32_t scheme;
        const char* body;
    };
    for (const Case& c : {Case{0, "topsecret"}, Case{1, "Scheme.Help.1"}}) {
        s->m_nSchemeChoice = c.scheme;
        s->OnSchemeChanged();
        Fire(s->m_pSchemeItem, WifiBluetoothHost::kInfoHotSpot);
        PopupConfirmWindow* popup = Popup(s, "ShowScheme");
        ASSERT_TRUE(popup);
        const bool notice = std::string(c.body) == "topsecret";
        EXPECT_EQ(popup->GetPicture() != nullptr, notice);
        if (!notice) {
            EXPECT_STREQ(popup->m_Text.c_str(), c.body);
        }
        // Closed before the next case, which looks for a pop-up of the same name and could
        // otherwise find this one.
        PopupWindow::Close("ShowScheme", s);
    }
    // Wi-Fi is needed for the rest: the "Game Type" row, whose information is fired last, is
    // offered only there.
    ChooseConnection(s, 1);
    Fire(s->m_pNetworkItem, WifiBluetoothHost::kInfoHotSpot);
    ASSERT_TRUE(Popup(s, "ShowNetwork"));
    EXPECT_STREQ(Popup(s, "ShowNetwork")->m_Text.c_str(), "FEText.WifiInfo");
    PopupWindow::Close("ShowNetwork", s);
    Fire(s->m_pGameTypeItem, WifiBluetoothHost::kInfoHotSpot);
    ASSERT_TRUE(Popup(s, "ShowPrivate"));
    // The window is called "ShowPrivate" for both game types. Its text follows the choice, which
    // is still public here.
    EXPECT_STREQ(Popup(s, "ShowPrivate")->m_Text.c_str(), "FEText.PublicInfo");
}

}  // namespace
