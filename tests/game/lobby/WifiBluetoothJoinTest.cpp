// The join screen over profiles built in code: what a first run shows, the rows of each
// connection and the name box, the schemes it offers, what a search stores and asks for, the
// search text's availability and the ways on to the games list and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/WifiBluetoothJoin.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// Each test opens the screen over an idle manager, sets its choice fields or runs its handlers
// directly, and reads the results from the store, the network manager and the screen's items.
// Connection 0 is Bluetooth and 1 is Wi-Fi; game type 0 is public and 1 is private.
class JoinScreen : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        SaveStore::Reset();
        UseTeams({{"Team.Name.4", 0, true}, {"Reds", 0}, {"Bots", 2}});
        ASSERT_GE(Profile().m_Scheme.GetCount(), 4u);
        // SetUp makes scheme 3 writable so that the first test has a player-made scheme that must
        // be missing from the list.
        Profile().m_Scheme[3]->SetReadOnly(false);  // one the player made
        // This is the screen underneath, and the last test expects to land on it after a failed
        // session.
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "ChooseMultiplayerPlatform", false);
        net.SetFlagsForTests({kNetworkIdle});
    }
    void TearDown() override
    {
        LobbyScreenTest::TearDown();
    }
    // EXPECT_TRUE does not stop a test, so a null can be returned and callers assert the pointer
    // before using it.
    WifiBluetoothJoin* Open()
    {
        WifiBluetoothJoin::ScreenStackPush();
        auto* s = Shown<WifiBluetoothJoin>();
        EXPECT_TRUE(s);
        return s;
    }
    // The rows of the options box: (id, height) of the items, spacers as "[height]".
    static std::vector<std::string> Rows(WifiBluetoothJoin* s)
    {
        std::vector<std::string> rows;
        ScrolledMenu* menu = s->m_pOptionsBox->m_pMenu;
        for (uint32_t i = 0; i < menu->GetItemCount(); ++i) {
            const BaseMenuItem* row = menu->GetItem(i);
            // The cast drops fractions, so a row 21.9 high would read as 21.
            const std::string h = std::to_string(static_cast<int>(row->m_fHeight));
            rows.push_back(row->m_Id == "Padding" ? "[" + h + "]" : std::string(row->m_Id.c_str()) + " " + h);
        }
        return rows;
    }
    // Assigning a field runs no handler, so both are called here. The game type is written after
    // the connection handler has run, so the requested one stands when OnGameTypeChanged looks at
    // it.
    static void Choose(WifiBluetoothJoin* s, int32_t connection, int32_t gameType)
    {
        s->m_nConnectionChoice = connection;
        s->OnNetworkTypeChanged();
        s->m_nGameTypeChoice = gameType;
        s->OnGameTypeChanged();
    }
};

TEST_F(JoinScreen, AFirstRunLooksForAnyGameOverBluetooth)
{
    WifiBluetoothJoin* s = Open();
    ASSERT_TRUE(s);
    EXPECT_STREQ(s->m_GameName.c_str(), "?????");
    EXPECT_EQ(Store().GetString("WiFiGameName"), "?????");
    EXPECT_EQ(Store().GetString("WiFiJoinedGameName"), "Default Game");
    EXPECT_EQ(s->m_nConnectionChoice, 0);
    // m_nSchemeChoice is a position in the list, and GetId turns it into the id that a search
    // stores. Id 99 stands for any scheme.
    EXPECT_EQ(s->m_pSchemes->GetId(static_cast<uint32_t>(s->m_nSchemeChoice)), 99);
    EXPECT_STREQ(s->m_pSchemes->GetString(static_cast<uint32_t>(s->m_nSchemeChoice)), "FEXText.Any");
    EXPECT_EQ(s->m_pMaxPlayers->GetId(static_cast<uint32_t>(s->m_nMaxPlayersChoice)), 99);
    // Reds is chosen although Team.Name.4 comes before it in the profile.
    EXPECT_STREQ(s->m_pTeamNames->GetString(static_cast<uint32_t>(s->m_nSelected)), "Reds");
    EXPECT_EQ(Profile().m_Team[1]->GetNumPellums(), 4u);
    // Player-made schemes are never looked for.
    for (uint32_t i = 0; i < s->m_pSchemes->GetCount(); ++i) EXPECT_NE(s->m_pSchemes->GetId(i), 3);
}

TEST_F(JoinScreen, EachConnectionHasItsRowsAndPrivateWifiItsNameBox)
{
    WifiBluetoothJoin* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"[5]", "Scheme 22", "[6]", "Number Of Players 22", "[6]", "Team 22"}));
    Choose(s, 1, 1);
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"[4]", "Game Type 21", "[13]", "Search Name 21", "[13]", "Team 21"}));
    // The name box hangs under the overlay root, outside the options box, so Rows cannot show it
    // and it is looked up by id.
    ListBox* box = dynamic_cast<ListBox*>(s->m_pOverlayRoot->FindWindow("NameBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->m_fWidth, 210.0f);
    EXPECT_EQ(Store().GetInt("WiFiGameIsPrivate"), 1);
    // A typed name survives a rebuild.
    s->m_GameName = "Typed";
    s->OnGameTypeChanged();
    EXPECT_STREQ(s->m_pNameTextItem->m_Text.c_str(), "Typed");
    // Going public drops the name row and brings the scheme row back. The player count row belongs
    // to the Bluetooth layout.
    Choose(s, 1, 0);
    EXPECT_EQ(Rows(s), (std::vector<std::string>{"[5]", "Game Type 22", "[6]", "Scheme 22", "[6]", "Team 22"}));
    EXPECT_FALSE(s->m_pOverlayRoot->FindWindow("NameBox"));
    // ...but not a re-activation without a search.
    frontend->ShowTopScreen();
    EXPECT_STREQ(Shown<WifiBluetoothJoin>()->m_GameName.c_str(), "?????");
    EXPECT_EQ(Store().GetInt("WiFiGameIsPrivate"), 0);
}

TEST_F(JoinScreen, ASearchStoresItsFiltersAndAsksForGames)
{
    struct Case {
        const char* what;
        // A scheme or player count of -1 leaves the choice the screen opened with.
        int32_t connection, gameType, scheme, players;
        // These are the stored values, not positions: player position 1 is stored as 3. With
        // players at -1, Bluetooth stores 99 and Wi-Fi stores 2.
        uint32_t style, maxPlayers;
        bool peerToPeer;
    };
    // Scheme positions: 0, 1 and 2 are the built-in schemes with their ids; the last is "any".
    const Case cases[] = {
        {"Bluetooth, any", 0, 0, -1, -1, 99, 99, true},
        {"Bluetooth, scheme 1, three players", 0, 0, 1, 1, 1, 3, true},
        {"public Wi-Fi", 1, 0, 2, -1, 2, 2, false},
        {"private Wi-Fi keeps the scheme left from before", 1, 1, 1, -1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The filters are stored only when the manager can take a search, as the busy test below
        // shows, so each case begins idle.
        net.SetFlagsForTests({kNetworkIdle});
        WifiBluetoothJoin* s = Open();
        ASSERT_TRUE(s);
        // The scheme is set before Choose because the private layout has no scheme row; the last
        // case thus shows that a choice made earlier still reaches the store.
        if (c.scheme >= 0) s->m_nSchemeChoice = c.scheme;
        if (c.players >= 0) s->m_nMaxPlayersChoice = c.players;
        Choose(s, c.connection, c.gameType);
        if (c.gameType == 1) s->m_GameName = "Secret";
        Fire(s->m_pSearchText.get());
        EXPECT_EQ(Store().GetUInt("WiFiSearchStyle"), c.style);
        EXPECT_EQ(Store().GetUInt("WiFiSearchMaxPlayers"), c.maxPlayers);
        EXPECT_EQ(NetiPhoneAbstract::IsPeerToPeer(), c.peerToPeer);
        EXPECT_EQ(net.GetRequestedAction(), kNetActionSearch);
        EXPECT_EQ(s->m_pSearchText->m_bEnabled, 0);
        EXPECT_EQ(Store().GetBool("WiFiGameIsPrivate"), c.gameType == 1);
        if (c.gameType == 1) {
            EXPECT_EQ(Store().GetString("WiFiGameNameJoin"), "Secret");
        }
        // Each case leaves the stack as it found it, so the next one opens a new join screen.
        frontend->ClearCurrentScreen();
        frontend->PopScreen();
    }
}

TEST_F(JoinScreen, ASearchWhileTheManagerIsBusyOnlyChoosesTheTransport)
{
    WifiBluetoothJoin* s = Open();
    ASSERT_TRUE(s);
    // 7 is a marker: a first-run Bluetooth search would replace it with 99.
    Store().SetUInt("WiFiSearchStyle", 7);
    net.SetFlagsForTests({kNetworkBusy});
    // Starting from false makes the later check prove that the press itself chose peer-to-peer.
    NetiPhoneAbstract::SetPeerToPeer(false);
    Store().SetInt("WiFiGameIsPrivate", 5);
    Fire(s->m_pSearchText.get());
    EXPECT_TRUE(NetiPhoneAbstract::IsPeerToPeer());
    EXPECT_TRUE(Store().GetBool("WiFiGameIsPrivate"));
    EXPECT_EQ(Store().GetUInt("WiFiSearchStyle"), 7u);
    // With no search asked for, the text stays enabled and can be pressed again.
    EXPECT_EQ(s->m_pSearchText->m_bEnabled, 1);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
}

TEST_F(JoinScreen, WifiWithoutTheServerIsUnavailableAndShownOnChange)
{
    WifiBluetoothJoin* s = Open();
    ASSERT_TRUE(s);
    s->m_nConnectionChoice = 1;
    s->OnNetworkTypeChanged();
    EXPECT_STREQ(s->m_pSearchText->m_Text.c_str(), "FEText.Unavailable");
    EXPECT_EQ(s->m_pSearchText->m_bEnabled, 0);
    // The icon is checked after a tick, while the text is checked straight after the handler.
    s->Update(0);
    EXPECT_EQ(s->m_pNetIcons[0]->m_uCurrentFrame, 1u);
    s->m_nConnectionChoice = 0;
    s->OnNetworkTypeChanged();
    EXPECT_STREQ(s->m_pSearchText->m_Text.c_str(), "FEText.SearchForGames");
}

TEST_F(JoinScreen, FoundGamesOpenTheListAndAFailedSessionGoesBack)
{
    WifiBluetoothJoin* s = Open();
    ASSERT_TRUE(s);
    net.SetFlagsForTests({kNetworkBrowsing});
    s->Update(0);
    EXPECT_EQ(TopName(), "WifiGamesAvailable");
    // Two pops follow: the first removes the games list, the second the join screen below it.
    frontend->ClearCurrentScreen();
    frontend->PopScreen();
    frontend->PopScreen();
    net.SetFlagsForTests({kNetworkIdle, kNetworkLastFailed});
    s = Open();
    ASSERT_TRUE(s);
    s->Update(0);
    EXPECT_EQ(TopName(), "ChooseMultiplayerPlatform");
}

}  // namespace
