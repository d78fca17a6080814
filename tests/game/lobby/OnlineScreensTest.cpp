// The online settings screens, the host-or-join menu and the quick match over profiles built in
// code: each made by class id with its window tree and its way back, the ranked restriction,
// hosting and searching against the network manager's flags, the scheme and hint buttons,
// the quick match's waiting screen from its layout, and what out-of-range profiles and
// layouts are reduced to.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/TuningArchive.h"
#include "game/lobby/WifiCustom.h"
#include "game/lobby/WifiHost.h"
#include "game/lobby/WifiHostJoin.h"
#include "game/lobby/WifiQuickMatch.h"
#include "game/lobby/WifiQuickMatchGames.h"
#include "game/screens/modes/ChallengeDebugScreen.h"
#include "tests/game/HandArchive.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// The default layout, whose title and 90 by 40 size differ on purpose from what the waiting screen
// shows in the end (a blank title, 150 by 75), so a test can tell the screen's own values from the
// layout's. The box is found by its id, and a layout without that id leaves the screen with no
// box.
constexpr const char* kQuickMatchLayout =
    "WindowBox\n{\nId=QuickMatchGames\nTitle=FEText.QuickMatch\nPositionX=0\nPositionY=0\nSizeX=90\nSizeY=40\n}\n";

using Rgba = std::array<int, 4>;
// Widens the colour channels to int, so that one comparison covers all four and a failed check
// prints numbers instead of characters.
Rgba Of(const XMath::XColor4ub& c) { return {c.r, c.g, c.b, c.a}; }

// Each test starts with a plain screen named "Below" at the bottom of the stack and an idle
// network manager. A way back is therefore visible as TopName() becoming "Below", and a test that
// clears the stack has to push that screen again itself.
class OnlineScreens : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        // Has to run first: the profile, the text manager, the front end and the network manager
        // used below are the base fixture's.
        LobbyScreenTest::SetUp();
        // The team lists of the screens leave out "Bots", so a list position is not a profile
        // index: position 2 is "Blues", which is team 3 of the profile.
        UseTeams({{"Team.Name.4", 0, true}, {"Reds", 0}, {"Bots", 2}, {"Blues", 0}});
        // The tests put scheme index 5 on the screens and expect the custom search to list five
        // schemes before its "any" entry, which fewer than six schemes would not support.
        ASSERT_GE(Profile().m_Scheme.GetCount(), 6u);
        // Only these keys get a text here. A key without one is shown as the key itself, which is
        // why many checks below compare with names such as "FEXText.Any".
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.CreateScheme", "New scheme"},
            {"Text.ButtonTriangle", "[T]"},
            {"FEXText.Anyone", "Anyone"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        WriteQuickMatchLayout(kQuickMatchLayout);
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Below", false);
        net.SetFlagsForTests({kNetworkIdle});
    }
    // The archive of the test with the quick match's layout in its slot (empty: no layout).
    void WriteQuickMatchLayout(const std::string& text)
    {
        // The archive needs an entry for every tuning file, so all slots are present and empty
        // except the one for the layout.
        std::vector<std::string> texts(kTuningFileCount);
        texts[WifiQuickMatchGames::kLayout] = text;
        StorageTestFolders::WriteFile(m_folders.Game() + "/AllTxtFiles.bin", HandArchive(texts, kTuningFileCount));
        // The written archive takes effect only through this load, so a test that changes the
        // layout must do so before it opens the waiting screen.
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
    }
    // Pushes the screen and returns the one on show as an S. The check is an EXPECT because a
    // fatal gtest assertion cannot stand in a function that returns a value, so callers assert the
    // pointer themselves. The pointer is a plain one: a test that uses the screen after it has
    // left the stack holds it in a QimPtr.
    template <class S>
    S* Open(const GUID& clsid, const char* pName)
    {
        BaseScreen::ScreenStackPushT(clsid, pName, true);
        S* s = Shown<S>();
        EXPECT_TRUE(s) << pName;
        return s;
    }
    static std::vector<std::string> Rows(const ListBox* pBox)
    {
        std::vector<std::string> ids;
        for (uint32_t i = 0; i < pBox->m_pMenu->GetItemCount(); ++i) ids.push_back(pBox->m_pMenu->GetItem(i)->m_Id.c_str());
        return ids;
    }
    // Counted at each call, because a test may remove schemes from the profile.
    static uint32_t Schemes() { return g_pGameDataMan->GetSaveGameData()->m_Scheme.GetCount(); }
    // A tick of the screen on show, then of the front end (its queued callbacks).
    void Tick()
    {
        // The screen goes first, so that what its update queues is carried out by the front end in
        // the same tick. The stack may be empty, hence the test for null.
        if (BaseScreen* s = frontend->GetCurrentScreen()) s->Update(0);
        frontend->Update(0);
    }
};

// ---- every screen by class id: window tree and back

TEST_F(OnlineScreens, EachScreenComesUpByClassIdWithItsTreeAndGoesBack)
{
    // What one screen must look like right after its push; selected is the position in rows that
    // has the focus when the screen comes up.
    struct Case {
        const GUID* pClsid;
        const char* pName;
        const char* pBox;
        float x, y;
        Rgba fill, second, border;
        bool frame;
        std::vector<std::string> rows;
        uint32_t selected;
    };
    const Rgba white = {255, 255, 255, 255};
    const std::vector<std::string> settings = {"Match Type", "Scheme", "Team", "Number Of Players", "StartGame"};
    // The two settings screens share their rows and start on position 4, "StartGame". The quick
    // match starts on its own "StartGame" at position 2, while the host-or-join menu starts on
    // "Join" and is the one without a shown background.
    const Case cases[] = {
        {&CLSID_WifiHost, "WifiHost", "Host", 0, 0, {0, 128, 255, 255}, white, white, true, settings, 4},
        {&CLSID_WifiCustom, "WifiCustom", "Host", 0, 20, {128, 0, 128, 255}, {153, 20, 129, 255}, {36, 0, 127, 255}, true,
         settings, 4},
        {&CLSID_WifiHostJoin, "WifiHostJoin", "HostOrJoin", 0, 0, {0, 128, 255, 255}, white, white, false,
         {"Join", "Padding", "Host"}, 0},
        {&CLSID_WifiQuickMatch, "WifiQuickMatch", "HostOrJoin", 0, 0, {0, 128, 255, 255}, white, white, true,
         {"Team", "Match Type", "StartGame"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        // Opened as the base type, so the class id comparison below decides whether the right
        // class was made, not the cast inside Open.
        BaseScreen* s = Open<BaseScreen>(*c.pClsid, c.pName);
        ASSERT_TRUE(s);
        EXPECT_EQ(*s->GetClass()->GetClassId(), *c.pClsid);
        auto* box = dynamic_cast<ListBox*>(s->m_pOverlayRoot->FindWindow(c.pBox));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->m_Position.x, c.x);
        EXPECT_EQ(box->m_Position.y, c.y);
        EXPECT_EQ(Of(box->m_FillColour), c.fill);
        EXPECT_EQ(Of(box->m_BoxSecondColour), c.second);
        EXPECT_EQ(Of(box->m_BorderColour), c.border);
        EXPECT_EQ(box->m_bBackgroundShown != 0, c.frame);
        EXPECT_EQ(box->m_bFixedHeight, 0) << "grows with its rows";
        EXPECT_EQ(Rows(box), c.rows);
        EXPECT_EQ(box->m_pMenu->m_uSelected, c.selected);
        ASSERT_TRUE(s->m_pBackCallback);
        // Set again because an activation can itself ask something of the manager, as the
        // host-or-join menu does with its leave, and the way back is tested from idle.
        net.SetFlagsForTests({kNetworkIdle});
        Run(s->m_pBackCallback);
        EXPECT_EQ(TopName(), "Below");
    }

    // The settings rows' sizes and the host screen's start positions.
    WifiHost* host = Open<WifiHost>(CLSID_WifiHost, "WifiHost");
    ASSERT_TRUE(host);
    EXPECT_EQ(host->m_pMatchTypeItem->m_fHeight, 25.0f);
    EXPECT_EQ(host->m_pSchemeItem->m_fHeight, 15.0f);
    EXPECT_EQ(host->m_pPlayersItem->m_fHeight, 25.0f);
    EXPECT_EQ(host->m_nMatchType, OnlineSettingsScreen::kAnyone);
    EXPECT_EQ(host->m_nPlayersIndex, 0);
    EXPECT_EQ(host->m_pPlayerCounts->GetCount(), 1u);
    EXPECT_STREQ(host->m_pMatchTypes->GetString(2), "Anyone") << "the key's text";
    EXPECT_STREQ(host->m_pMatchTypes->GetString(0), "FEXText.Ranked") << "the key without a text";
    // The host screen lists every scheme of the profile, while the custom search further down
    // lists five and adds "any" at index 5, which makes six however many the profile has beyond
    // that.
    EXPECT_EQ(host->m_pSchemeNames->GetCount(), Schemes());
    EXPECT_EQ(Match().GetUIScreen(), kWifi);
    frontend->PopScreen();
    WifiCustom* custom = Open<WifiCustom>(CLSID_WifiCustom, "WifiCustom");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->m_nMatchType, OnlineSettingsScreen::kAnyone);
    // The custom search starts on "any" for the number of players, found through the index because
    // its position in the list is not what matters here.
    EXPECT_STREQ(custom->m_pPlayerCounts->GetString(static_cast<uint32_t>(custom->m_nPlayersIndex)), "FEXText.Any");
    EXPECT_EQ(custom->m_pSchemeNames->GetCount(), 6u);
    EXPECT_STREQ(custom->m_pSchemeNames->GetString(5), "FEXText.Any");
    frontend->PopScreen();
    WifiQuickMatch* quick = Open<WifiQuickMatch>(CLSID_WifiQuickMatch, "WifiQuickMatch");
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->m_nMatchType, WifiQuickMatch::kStandard);
    EXPECT_EQ(quick->m_pSchemeNames->GetCount(), Schemes());
    // The quick match has no scheme row, so the player cannot choose this index; with the standard
    // type on show the profile stands on scheme 1.
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 1u);
}

TEST_F(OnlineScreens, TheRecordsByNameMakeTheScreens)
{
    const std::pair<const char*, const QimClass*> named[] = {
        {"WifiHost", WifiHost::GetClassObject()},
        {"WifiCustom", WifiCustom::GetClassObject()},
        {"WifiHostJoin", WifiHostJoin::GetClassObject()},
        {"WifiQuickMatch", WifiQuickMatch::GetClassObject()},
        {"ChallengeDebugScreen", ChallengeDebugScreen::GetClassObject()},
    };
    for (auto [name, cls] : named) {
        SCOPED_TRACE(name);
        // Every push passes the plain base class id, so a match with the expected class shows that
        // the name alone selected it.
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, name, true);
        ASSERT_TRUE(frontend->GetCurrentScreen());
        EXPECT_EQ(frontend->GetCurrentScreen()->GetClass(), cls);
        frontend->PopScreen();
    }
}

// ---- the ranked restriction

TEST_F(OnlineScreens, RankedOffersFourSchemesAndTwoPlayersAndFriendsOffersAllAgain)
{
    struct Case {
        const GUID* pClsid;
        const char* pName;
        int32_t all;
    };
    // The full length of each scheme list: all schemes when hosting, five plus "any" in the custom
    // search. The ranked limit must cut both to four and friends must bring both back.
    const Case cases[] = {{&CLSID_WifiHost, "WifiHost", static_cast<int32_t>(Schemes())}, {&CLSID_WifiCustom, "WifiCustom", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pName);
        auto* s = Open<OnlineSettingsScreen>(*c.pClsid, c.pName);
        ASSERT_TRUE(s);
        // The remembered match type starts at -1, so this first tick counts as a change and
        // applies the starting type.
        Tick();
        EXPECT_EQ(s->m_pSchemeItem->m_nCount, c.all) << "the first tick";
        EXPECT_EQ(s->m_pPlayersItem->m_bEnabled, 1);
        // Ranked allows positions 0 to 3, so 5 lies outside and must come down to 3, the last one
        // allowed. The players choice is put on the last entry, whatever the list's length, and
        // must return to 0, the entry "2".
        s->m_nSchemeIndex = 5;
        s->m_nPlayersIndex = static_cast<int32_t>(s->m_pPlayerCounts->GetCount()) - 1;
        s->m_nMatchType = OnlineSettingsScreen::kRanked;
        Tick();
        EXPECT_EQ(s->m_nSchemeIndex, 3);
        EXPECT_EQ(s->m_pSchemeItem->m_nCount, 4);
        EXPECT_EQ(s->m_nPlayersIndex, 0);
        EXPECT_STREQ(s->m_pPlayerCounts->GetString(0), "2");
        EXPECT_EQ(s->m_pPlayersItem->m_bEnabled, 0);
        // Unchanged type: nothing is applied again.
        s->m_nPlayersIndex = 0;
        s->m_nSchemeIndex = 2;
        Tick();
        EXPECT_EQ(s->m_nSchemeIndex, 2);
        s->m_nSchemeIndex = 3;
        // Lifting the restriction restores the list's length and the players row, but not the
        // earlier choice: the index was 5 before ranked and stays at 3 now.
        s->m_nMatchType = OnlineSettingsScreen::kFriends;
        Tick();
        EXPECT_EQ(s->m_pSchemeItem->m_nCount, c.all);
        EXPECT_EQ(s->m_nSchemeIndex, 3) << "kept";
        EXPECT_EQ(s->m_pPlayersItem->m_bEnabled, 1);
        EXPECT_EQ(s->m_pSchemeItem->m_bEnabled, 1);
        frontend->PopScreen();
    }
}

TEST_F(OnlineScreens, TheCustomSearchAppliesTheRestrictionOnlyOnTicksItStays)
{
    // Either flag makes the screen leave during its update: found games hand over to the games
    // list, a failure goes back. The restriction must not be applied on such a tick.
    for (uint32_t bit : {kNetworkBrowsing, kNetworkLastFailed}) {
        SCOPED_TRACE(bit);
        // Held, because the update takes the screen off the show and its fields are read
        // afterwards.
        QimPtr<WifiCustom> s(Open<WifiCustom>(CLSID_WifiCustom, "WifiCustom"));
        ASSERT_TRUE(s);
        s->m_nSchemeIndex = 5;
        s->m_nMatchType = OnlineSettingsScreen::kRanked;
        net.SetFlagsForTests({bit});
        s->Update(0);
        EXPECT_EQ(TopName(), bit == kNetworkBrowsing ? "WifiGamesAvailable" : "Below");
        EXPECT_EQ(s->m_nSchemeIndex, 5) << "not applied";
        // Still the starting value, so the change to ranked has not been recorded as handled.
        EXPECT_EQ(s->m_nPreviousMatchType, -1);
        net.SetFlagsForTests({kNetworkIdle});
        // The first pass ends with the games list on the stack, so the stack is rebuilt for the
        // second.
        frontend->ClearScreenStack();
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Below", false);
    }
}

// ---- hosting

TEST_F(OnlineScreens, HostingSendsTheChosenTeamThenHostsAndReachesTheLobby)
{
    // Set before the screen opens, because the screen takes its starting choice from the profile.
    // The later choice of 4 reaches the profile through hosting.
    Profile().SetCurrentSchemeIndex(2);
    WifiHost* s = Open<WifiHost>(CLSID_WifiHost, "WifiHost");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_nSchemeIndex, 2);
    ASSERT_EQ(s->m_pTeamNames->GetCount(), 3u);
    s->m_nSelected = 2;  // "Blues"
    s->m_nSchemeIndex = 4;
    ASSERT_EQ(net.GetNumPlayers(), 0u);
    // Fires the row as a player would. This step makes the local player, publishes the team and
    // sets the first state, but leaves the request for the session to the next tick.
    Fire(s->m_pListBox->m_pMenu->FindWindow("StartGame"));
    ASSERT_EQ(net.GetNumPlayers(), 1u) << "one local player made";
    // Read back by the player's key, so the check is on what was sent and not on what the screen
    // has selected.
    const QimPtr<TeamData> sent = Published(net.GetPlayer(0)->GetPlayerKey());
    ASSERT_TRUE(sent);
    EXPECT_STREQ(sent->GetTeamName().c_str(), "Blues");
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 4u);
    EXPECT_EQ(s->m_pfnState, &WifiHost::StateRequestHost);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
    Tick();
    EXPECT_EQ(net.GetRequestedAction(), kNetActionHost) << "the next tick";
    EXPECT_EQ(s->m_pfnState, &WifiHost::StateWaitHost);
    net.SetFlagsForTests({kNetworkBusy});
    Tick();
    EXPECT_EQ(Shown<WifiHost>(), s) << "waits while a request is pending";
    // The lobby flag is what the waiting state needs to move on; an idle manager without it, as at
    // the end of this test, means that no session came about.
    net.SetFlagsForTests({kNetworkLobby, kNetworkHost, kNetworkMatchOpen});
    Tick();
    EXPECT_EQ(TopName(), "WifiGameLobby");

    // Hosting again adds no second player; the session not reached: back.
    frontend->ClearScreenStack();
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Below", false);
    net.SetFlagsForTests({kNetworkIdle});
    s = Open<WifiHost>(CLSID_WifiHost, "WifiHost");
    ASSERT_TRUE(s);
    // The player made by the first hosting is still with the manager and must be used again.
    s->OnHostGame();
    EXPECT_EQ(net.GetNumPlayers(), 1u);
    Tick();
    EXPECT_EQ(s->m_pfnState, &WifiHost::StateWaitHost);
    net.SetFlagsForTests({kNetworkIdle});
    Tick();
    EXPECT_EQ(TopName(), "Below");
}

TEST_F(OnlineScreens, ARequestPendingAtTheFirstStepEndsTheAttemptAndAFailureGoesBack)
{
    WifiHost* s = Open<WifiHost>(CLSID_WifiHost, "WifiHost");
    ASSERT_TRUE(s);
    s->OnHostGame();
    EXPECT_EQ(s->m_pfnState, &WifiHost::StateRequestHost);
    // The manager becomes busy between the button and the first step. The step then drops the
    // attempt by clearing the state, and no host request is made.
    net.SetFlagsForTests({kNetworkBusy});
    Tick();
    EXPECT_EQ(s->m_pfnState, nullptr);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
    // A further tick with no state set must leave the screen as it is, without a message or a way
    // back.
    Tick();
    EXPECT_EQ(Shown<WifiHost>(), s) << "silently";
    // A failure sends the screen back even though no hosting attempt is running any more.
    net.SetFlagsForTests({kNetworkIdle, kNetworkLastFailed});
    Tick();
    EXPECT_EQ(TopName(), "Below");
}

TEST_F(OnlineScreens, TheSchemeAndTeamButtonsOpenOneScreenPerActivation)
{
    // One button on one row: button is the callback slot that is run, and pressAgain is the
    // handler behind it, called directly for the second press.
    struct Case {
        const char* what;
        const char* row;
        WindowCallback button;
        void (WifiHost::*pressAgain)();
        const char* opened;
    };
    const Case cases[] = {
        {"square on the scheme row", "Scheme", kSquareCallback, &WifiHost::OnEditScheme, "ManageScheme"},
        {"triangle on the scheme row", "Scheme", kTriangleCallback, &WifiHost::OnCreateScheme, "CreateScheme"},
        {"triangle on the team row", "Team", kTriangleCallback, &WifiHost::OnCreateTeam, "CreateTeam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held for the second press, which comes when another screen may already have taken its
        // place.
        QimPtr<WifiHost> s(Open<WifiHost>(CLSID_WifiHost, "WifiHost"));
        ASSERT_TRUE(s);
        const uint32_t before = frontend->GetScreenCount();
        BaseWindow* row = s->m_pListBox->m_pMenu->FindWindow(c.row);
        ASSERT_TRUE(row);
        // The first press opens the screen and disarms the buttons, so the second one finds them
        // disarmed. Without that the count below would grow by two.
        Run(row->m_pCallbacks[c.button]);
        // The held screen pressed again after it gave way.
        (s.get()->*c.pressAgain)();
        frontend->Update(0);
        EXPECT_EQ(frontend->GetScreenCount(), before + 1) << "once";
        EXPECT_EQ(TopName(), c.opened);
        // Back into the host screen: armed again.
        frontend->PopScreen();
        // Coming back activates the host screen again, and that is what arms the buttons. The
        // screen is fetched anew through Shown instead of through the held pointer.
        frontend->ShowTopScreen();
        ASSERT_TRUE(Shown<WifiHost>());
        EXPECT_EQ(Shown<WifiHost>()->m_bButtonsArmed, 1);
        frontend->PopScreen();
    }
    // The square on the team row only disarms.
    WifiHost* s = Open<WifiHost>(CLSID_WifiHost, "WifiHost");
    ASSERT_TRUE(s);
    const uint32_t before = frontend->GetScreenCount();
    // Disarming on its own queues nothing, and the edit handler called after it must open nothing
    // either.
    s->OnDisarm();
    s->OnEditScheme();
    frontend->Update(0);
    EXPECT_EQ(frontend->GetScreenCount(), before);
}

TEST_F(OnlineScreens, TheHintsComposeTheTextsAndStayInTheirBuffers)
{
    WifiHost* s = Open<WifiHost>(CLSID_WifiHost, "WifiHost");
    ASSERT_TRUE(s);
    s->OnSchemeHint();
    EXPECT_STREQ(s->m_SchemeHint, "New scheme [T]");
    // 150 two-byte characters: 300 bytes, then " [T]"; 255 bytes fit, cut before the odd byte.
    std::string longText;
    for (int i = 0; i < 150; ++i) longText += "\xC3\xA9";
    ASSERT_EQ(drm->RegisterString("FEText.CreateTeam", longText.c_str(), TextMan::kFrontEndGroup, 0x20), S_OK);
    // Filled with a visible character first, so that the length below depends on the terminator
    // the hint writes and not on zeros left in the buffer.
    std::memset(s->m_TeamHint, 'x', sizeof(s->m_TeamHint));
    s->OnTeamHint();
    // 254 bytes are 127 whole characters. Byte 255 would be the first half of the next one, so it
    // is dropped, and the button text at the end no longer fits at all.
    EXPECT_EQ(std::strlen(s->m_TeamHint), 254u);
    EXPECT_EQ(std::string(s->m_TeamHint), longText.substr(0, 254));
}

// ---- the custom search

TEST_F(OnlineScreens, TheCustomSearchSearchesOnlyWhileIdleAndHandsOverToTheGamesList)
{
    WifiCustom* s = Open<WifiCustom>(CLSID_WifiCustom, "WifiCustom");
    ASSERT_TRUE(s);
    s->m_nSelected = 2;  // "Blues", profile team 3
    // A press while the manager is busy does nothing whatever: it makes no request and does not
    // store the chosen team either.
    net.SetFlagsForTests({kNetworkBusy});
    s->OnSearch();
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 0u);
    net.SetFlagsForTests({kNetworkIdle});
    Fire(s->m_pListBox->m_pMenu->FindWindow("StartGame"));
    EXPECT_EQ(net.GetRequestedAction(), kNetActionSearch);
    // List position 2 turned into profile index 3, because the computer team at index 2 is not in
    // the list.
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 3u);
    EXPECT_EQ(Shown<WifiCustom>(), s) << "until games are listed";
    net.SetFlagsForTests({kNetworkBrowsing});
    Tick();
    EXPECT_EQ(TopName(), "WifiGamesAvailable");
}

// ---- host or join

TEST_F(OnlineScreens, HostOrJoinLeavesTheSessionAndActsOnlyWhileIdle)
{
    // A failure left behind is cleared by the leave the activation asks for.
    net.SetFlagsForTests({kNetworkIdle, kNetworkLastFailed});
    WifiHostJoin* s = Open<WifiHostJoin>(CLSID_WifiHostJoin, "WifiHostJoin");
    ASSERT_TRUE(s);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    // Runs the manager's own updates, at most ten at 0, 20 and so on up to 180, instead of setting
    // flags, because the failure has to be cleared by the leave itself.
    for (uint32_t t = 0; t < 10 && !net.TestFlag(kNetworkIdle); ++t) net.TimedUpdate(t * 20);
    // One more update in any case: if the idle flag is already up, the loop above ends without
    // having run one.
    net.TimedUpdate(200);
    EXPECT_TRUE(net.TestFlag(kNetworkIdle));
    EXPECT_FALSE(net.TestFlag(kNetworkLastFailed));

    struct Case {
        const char* item;
        const char* next;
    };
    for (const Case& c : {Case{"Join", "WifiBluetoothJoin"}, Case{"Host", "CreateGameName"}}) {
        SCOPED_TRACE(c.item);
        s = Shown<WifiHostJoin>();
        ASSERT_TRUE(s);
        // A tap while the manager is busy is dropped and not remembered, so the same item has to
        // be tapped again once it is idle.
        net.SetFlagsForTests({kNetworkBusy});
        Fire(s->m_pListBox->m_pMenu->FindWindow(c.item));
        EXPECT_EQ(TopName(), "WifiHostJoin") << "still cleaning up";
        net.SetFlagsForTests({kNetworkIdle});
        Fire(s->m_pListBox->m_pMenu->FindWindow(c.item));
        EXPECT_EQ(TopName(), c.next) << "a later tap";
        frontend->PopScreen();
        frontend->ShowTopScreen();
    }
    // Found games move the menu on by themselves, without a tap.
    net.SetFlagsForTests({kNetworkBrowsing});
    Tick();
    EXPECT_EQ(TopName(), "WifiGamesAvailable");
}

TEST_F(OnlineScreens, HostOrJoinGoesBackOnAFailureOnlyOverAnotherScreen)
{
    // Takes "Below" away too, so the menu has no screen under it to go back to and must stay in
    // spite of the failure.
    frontend->ClearScreenStack();
    net.SetFlagsForTests({kNetworkIdle});
    ASSERT_TRUE(Open<WifiHostJoin>(CLSID_WifiHostJoin, "WifiHostJoin"));
    net.SetFlagsForTests({kNetworkLastFailed});
    Tick();
    EXPECT_EQ(TopName(), "WifiHostJoin") << "alone on the stack";
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    frontend->ClearScreenStack();
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Below", false);
    net.SetFlagsForTests({kNetworkIdle});
    ASSERT_TRUE(Open<WifiHostJoin>(CLSID_WifiHostJoin, "WifiHostJoin"));
    net.SetFlagsForTests({kNetworkLastFailed});
    Tick();
    EXPECT_EQ(TopName(), "Below");
}

// ---- the quick match

TEST_F(OnlineScreens, TheQuickMatchSearchAsksForNothingAndFollowsTheFlags)
{
    WifiQuickMatch* s = Open<WifiQuickMatch>(CLSID_WifiQuickMatch, "WifiQuickMatch");
    ASSERT_TRUE(s);
    s->m_nSelected = 2;
    Fire(s->m_pListBox->m_pMenu->FindWindow("StartGame"));
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 3u);
    // Starting the quick match stores the team, but makes no request; from here the screen only
    // reacts to the flags the manager shows.
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
    EXPECT_EQ(Shown<WifiQuickMatch>(), s);

    // Found games and a failure come before a quick-match search open.
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        net.SetFlagsForTests({kNetworkIdle});
        ASSERT_TRUE(Open<WifiQuickMatch>(CLSID_WifiQuickMatch, "WifiQuickMatch"));
        // The second flag alone would bring up the waiting screen, as the next test shows. Setting
        // both together checks the order in which the screen looks at them.
        net.SetFlagsForTests({failed ? kNetworkLastFailed : kNetworkBrowsing, kNetworkScreenFlag3});
        Tick();
        EXPECT_EQ(TopName(), failed ? "Below" : "WifiGamesAvailable");
        frontend->ClearScreenStack();
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Below", false);
    }
}

TEST_F(OnlineScreens, AQuickMatchSearchOpenShowsTheWaitingScreenUntilTheManagerIsIdle)
{
    ASSERT_TRUE(Open<WifiQuickMatch>(CLSID_WifiQuickMatch, "WifiQuickMatch"));
    net.SetFlagsForTests({kNetworkScreenFlag3});
    Tick();
    auto* s = Shown<WifiQuickMatchGames>();
    ASSERT_TRUE(s);
    EXPECT_FALSE(WifiQuickMatchGames::IsOpenedFlagSet()) << "cleared by the activation";
    ASSERT_TRUE(s->m_pBox);
    // The layout's title does not stay on the box: the box gets a blank one, and the same key
    // appears in the "Search" text inside it. The size is replaced as well.
    EXPECT_STREQ(s->m_pBox->m_Title.c_str(), " ");
    EXPECT_EQ(s->m_pBox->m_fWidth, 150.0f);
    EXPECT_EQ(s->m_pBox->m_fHeight, 75.0f);
    auto* text = dynamic_cast<StaticText*>(s->m_pBox->FindWindow("Search"));
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->m_Text.c_str(), "FEText.QuickMatch");
    Tick();
    EXPECT_EQ(Shown<WifiQuickMatchGames>(), s) << "while the search runs";
    // The back button leaves the search; idle then goes back.
    Run(s->m_pBackCallback);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    net.SetFlagsForTests({kNetworkIdle});
    Tick();
    EXPECT_EQ(TopName(), "WifiQuickMatch");
}

TEST_F(OnlineScreens, TheWaitingScreenShownAgainFromItsRecordLeavesAtOnce)
{
    ASSERT_TRUE(Open<WifiQuickMatch>(CLSID_WifiQuickMatch, "WifiQuickMatch"));
    net.SetFlagsForTests({kNetworkScreenFlag3});
    WifiQuickMatchGames::ScreenStackPush();
    ASSERT_TRUE(Shown<WifiQuickMatchGames>());
    // Covers the waiting screen and then uncovers it, so that it is activated a second time
    // without a push of its own. The first activation cleared the opened flag, so this one finds
    // it unset.
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Later", true);
    // The search still looks open, so the leave asked for below cannot come from an idle manager.
    net.SetFlagsForTests({kNetworkScreenFlag3});
    frontend->PopScreen();
    frontend->ShowTopScreen();
    ASSERT_TRUE(Shown<WifiQuickMatchGames>());
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    net.SetFlagsForTests({kNetworkBusy});
    Tick();
    EXPECT_EQ(TopName(), "WifiQuickMatch") << "back although the manager is busy";
}

TEST_F(OnlineScreens, AWaitingScreenLayoutWithoutItsBoxLeavesTheSearchAndGoesBack)
{
    // No layout text at all, and a box under another id. Both leave the screen without its box; it
    // still comes up, asks for the leave and goes back on its first tick.
    for (const char* layout : {"", "WindowBox\n{\nId=Other\n}\n"}) {
        SCOPED_TRACE(layout);
        WriteQuickMatchLayout(layout);
        net.SetFlagsForTests({kNetworkScreenFlag3});
        WifiQuickMatchGames::ScreenStackPush();
        auto* s = Shown<WifiQuickMatchGames>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_pBox, nullptr);
        EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
        Tick();
        EXPECT_EQ(TopName(), "Below");
    }
}

// ---- out-of-range profiles

TEST_F(OnlineScreens, AnOutOfRangeCurrentSchemeIsBroughtIntoRangeBeforeTheSetUp)
{
    const uint32_t last = Schemes() - 1;
    // index is the position the screen shows and setUp the scheme index the profile holds
    // afterwards.
    struct Case {
        const GUID* pClsid;
        const char* pName;
        uint32_t current;
        int32_t index;
        uint32_t setUp;
    };
    // 100 is above every list and comes down to the last entry. 0xFFFFFFFF is -1 when read as a
    // signed number and goes up to 0, not down to the end. In the custom search the last entry is
    // 5, "any".
    const Case cases[] = {
        {&CLSID_WifiHost, "WifiHost", 100, static_cast<int32_t>(last), last},
        {&CLSID_WifiHost, "WifiHost", 0xFFFFFFFFu, 0, 0},
        {&CLSID_WifiCustom, "WifiCustom", 100, 5, 5},
        {&CLSID_WifiCustom, "WifiCustom", 0xFFFFFFFFu, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pName) + " " + std::to_string(c.current));
        Profile().SetCurrentSchemeIndex(c.current);
        auto* s = Open<OnlineSettingsScreen>(*c.pClsid, c.pName);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_nSchemeIndex, c.index);
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), c.setUp) << "what the set-up was given";
        // Only the host screen stores a scheme when its game is started, so the value is checked a
        // second time there.
        if (auto* host = dynamic_cast<WifiHost*>(s)) {
            host->OnHostGame();
            EXPECT_EQ(Profile().GetCurrentSchemeIndex(), c.setUp) << "what the scheme choice was given";
        }
        frontend->PopScreen();
    }
}

TEST_F(OnlineScreens, ACustomSearchOverFewerThanFiveSchemesListsThoseAndAny)
{
    XMFArray<SchemeData*>& schemes = Profile().m_Scheme;
    // Removes everything from index 3 on, which leaves schemes 0, 1 and 2.
    ASSERT_EQ(schemes.Remove(3, schemes.GetCount() - 3), S_OK);
    Profile().SetCurrentSchemeIndex(100);
    WifiCustom* s = Open<WifiCustom>(CLSID_WifiCustom, "WifiCustom");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->m_pSchemeNames->GetCount(), 4u);
    EXPECT_STREQ(s->m_pSchemeNames->GetString(3), "FEXText.Any");
    // The list and the profile part here: position 3 is "any" in a list of four, but the profile
    // has no scheme 3, so its index becomes 2.
    EXPECT_EQ(s->m_nSchemeIndex, 3) << "on any";
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 2u) << "the set-up takes the last scheme";
    Tick();
    EXPECT_EQ(s->m_pSchemeItem->m_nCount, 4);
    s->m_nMatchType = OnlineSettingsScreen::kRanked;
    Tick();
    // The ranked limit of four is exactly this list's length, so nothing is cut and the choice
    // stays at 3.
    EXPECT_EQ(s->m_pSchemeItem->m_nCount, 4);
    EXPECT_EQ(s->m_nSchemeIndex, 3);
}

}  // namespace
