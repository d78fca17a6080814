// The menu screens on a front end of their own: the classes by id with their layouts and counts,
// records by name and by class, the main menu's gold, rows and more-games icon, the single-player
// menu's items and the quick game's difficulty choice.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/app/GameFlow.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"
#include "game/screens/match/GameSetUp.h"
#include "game/screens/menus/MultiPlayerScreen.h"
#include "game/screens/menus/PlayScreen.h"
#include "game/screens/menus/QuickStartScreen.h"
#include "game/screens/menus/SinglePlayerScreen.h"
#include "game/screens/menus/StartScreen.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "tests/support/TestGameService.h"
#include "game/app/GameModule.h"
#include "game/framework/ParserMan.h"
#include "tests/game/screens/FrontEndScreenTest.h"
#include "tests/support/TestAdverts.h"

namespace {

// Runs the menu screens on a real front end whose outside services are replaced: layouts come from
// a tuning archive written by the fixture, while adverts, interstitials and the game service are
// test doubles. A test sets up profile, layouts and doubles, pushes a screen record, and then acts
// through Tap or Fire. A tap queues a callback that takes effect in the front end's Update, so the
// results are read after that. The front end keeps two things apart, the stack of records and the
// one screen on show, and many checks compare both. This first layout is an empty list, which
// StartScreen fills with rows.
const char kMainMenuLayout[] = "ScrolledMenu\n{\nId=MainMenu\nPositionX=0\nPositionY=-24\nScrollHeight=96\n}\n";
// The list sits inside a box, so it is found by searching down the window tree. QuickStartScreen
// adds the difficulty rows to it.
const char kDifficultyLayout[] =
    "WindowBox\n{\nId=DifficultyBox\nSizeX=300\nSizeY=140\nScrolledMenu\n{\nId=Difficulty\nPositionY=0\n}\n}\n";

// The more-games page as the shell would answer.
bool g_bMoreApps = false;
// The interstitials asked for, by kind, and whether the shell shows one.
std::vector<int32_t> g_interstitials;
bool g_bInterstitialShown = false;

// The fixture's defaults are no cached more-games page, no interstitial shown, and a game service
// that is signed in but unavailable, which keeps the turn-based rows out of the main menu.
class MenuScreens : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        FrontEndScreenTest::SetUp();
        Layouts(kDifficultyLayout);
        g_bMoreApps = false;
        // The hooks capture nothing and reach their answers through the globals above, so a test
        // can change an answer after the hook is installed.
        FrontendGame::s_pfnHasMoreAppsCached = [] { return g_bMoreApps; };
        g_interstitials.clear();
        g_bInterstitialShown = false;
        FrontendGame::s_pfnShowInterstitialAd = [](int32_t kind) {
            g_interstitials.push_back(kind);
            return g_bInterstitialShown;
        };
        // The client is given the address of a fixture member, so TearDown must unset it before
        // the fixture is destroyed.
        StudioAdServerClient::SetSource(&m_adverts);
        TestGameService::Use(false, true);
    }
    void TearDown() override
    {
        // The hooks and the advert source are static and would outlive this test, so they are all
        // unset before the base fixture takes the front end down.
        StudioAdServerClient::SetSource(nullptr);
        FrontendGame::s_pfnShowInterstitialAd = nullptr;
        FrontendGame::s_pfnHasMoreAppsCached = nullptr;
        TestGameService::Remove();
        FrontEndScreenTest::TearDown();
    }
    // The tuning archive with the main menu in slot 45 and the given text in slot 61.
    void Layouts(const std::string& quickGame, const std::string& mainMenu = kMainMenuLayout)
    {
        // Slots that are not named here stay empty, so a screen with another layout number finds
        // no windows there.
        std::vector<std::string> texts(kTuningSlots);
        texts[45] = mainMenu;
        texts[61] = quickGame;
        WriteTuning(texts);
    }
    BaseScreen* Current() const { return frontend->GetCurrentScreen(); }
    std::string CurrentClass() const { return Current() ? Current()->GetClass()->GetName() : "none"; }
    BaseWindow* Find(const char* pId) const
    {
        // Searches the page first and then the overlay. No current screen and no such window both
        // give null, which lets tests use it to check that something is absent.
        BaseScreen* s = Current();
        if (!s) return nullptr;
        BaseWindow* w = s->m_pPageRoot ? s->m_pPageRoot->FindWindow(pId) : nullptr;
        return w ? w : s->m_pOverlayRoot ? s->m_pOverlayRoot->FindWindow(pId) : nullptr;
    }
    // The row's tap as the screen fires it, without running the queue.
    void Fire(const char* pId, BaseWindow* pWithin = nullptr) const
    {
        // Giving pWithin limits the search to that window's children, for ids that occur more than
        // once on a screen.
        BaseWindow* w = pWithin ? pWithin->FindWindow(pId) : Find(pId);
        // A failed ASSERT leaves this helper only, not the test that called it. The failure is
        // recorded and the test carries on with its next line.
        ASSERT_TRUE(w) << pId;
        WindowHotSpot* spot = w->FindHotSpot(kMainHotSpot);
        ASSERT_TRUE(spot && spot->pCallback) << pId;
        // Triggering only queues the work. Several calls before one Update therefore act like
        // several taps in one tick.
        spot->pCallback->Trigger(pId, -1);
    }
    void Tap(const char* pId, BaseWindow* pWithin = nullptr)
    {
        Fire(pId, pWithin);
        // Runs the queue, so any change of screen has happened by the time this returns. Window
        // pointers taken before the call may then be dangling.
        frontend->Update(0);
    }
    // The main menu's ids in its list, in order.
    std::vector<std::string> MenuIds() const
    {
        std::vector<std::string> ids;
        // Without a "MainMenu" list the result is empty, which compares as unequal to any expected
        // rows.
        if (BaseWindow* menu = Find("MainMenu"))
            for (uint32_t i = 0; i < menu->GetChildCount(); ++i) ids.push_back(menu->GetChild(static_cast<int32_t>(i))->m_Id.c_str());
        return ids;
    }
    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        // Index 0 is the bottom of the stack, so the names read from the oldest record to the top
        // one.
        for (uint32_t n = 0; n < frontend->GetScreenCount(); ++n) names.emplace_back(frontend->GetScreen(n)->name.c_str());
        return names;
    }

    TestAdverts m_adverts;
};

TEST_F(MenuScreens, EachClassByIdWithItsLayoutScreenButtonsAndLiveCount)
{
    struct Case {
        const GUID* clsid;
        const char* name;
        int32_t layout;
        uint8_t screenButtons;
    };
    // -1 stands for a screen without a layout slot. StartScreen alone has its screen buttons
    // switched off here.
    const Case cases[] = {
        {&CLSID_StartScreen, "StartScreen", 45, 0},          {&CLSID_QuickStartScreen, "QuickStartScreen", 61, 1},
        {&CLSID_SinglePlayerScreen, "SinglePlayerScreen", -1, 1}, {&CLSID_MultiPlayerScreen, "MultiPlayerScreen", -1, 1},
        {&CLSID_PlayScreen, "PlayScreen", -1, 1}, {&CLSID_GameSetUp, "GameSetUp", -1, 1},
        {&CLSID_BaseMultiPlayerScreen, "BaseMultiPlayerScreen", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QimClass* cls = QimClass::FindByName(c.name, 0);
        ASSERT_TRUE(cls);
        // Counts are compared with this starting value, so the test does not depend on other
        // objects of the class being absent.
        const uint32_t before = cls->GetLiveCount();
        QimPtr<TaskObject> a = CreateTaskObject(*c.clsid), b = CreateTaskObject(*c.clsid);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->GetClass(), cls);
        EXPECT_EQ(cls->GetParent(), BaseScreen::GetClassObject());
        EXPECT_EQ(cls->GetLiveCount(), before + 2);
        // A plain pointer into a, valid until a is cleared below; both checks that use it have to
        // come before that.
        const BaseScreen* screen = static_cast<BaseScreen*>(a.get());
        EXPECT_EQ(screen->m_nLayout, c.layout);
        EXPECT_EQ(screen->m_bScreenButtonsEnabled, c.screenButtons);
        // This was the last reference, so the object is destroyed at once and the live count drops
        // with it.
        a = nullptr;
        EXPECT_EQ(cls->GetLiveCount(), before + 1);
        b = nullptr;
        EXPECT_EQ(cls->GetLiveCount(), before);
    }
}

// The front-end manager pushes these by name; without their layout's windows or any team the
// screens are still built.
TEST_F(MenuScreens, TheChallengesAndRankScreensAreMadeByTheirNames)
{
    const std::pair<const char*, int32_t> screens[] = {{"ChallengesScreen", 56}, {"RankScreen", -1}};
    for (const auto& [name, layout] : screens) {
        SCOPED_TRACE(name);
        const QimClass* cls = QimClass::FindByName(name, 0);
        ASSERT_TRUE(cls);
        EXPECT_EQ(cls->GetParent(), BaseScreen::GetClassObject());
        const uint32_t before = cls->GetLiveCount();
        // The record carries the id of BaseScreen, so the class can come only from the name.
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, name, true);
        ASSERT_TRUE(Current());
        EXPECT_EQ(Current()->GetClass(), cls);
        EXPECT_EQ(Current()->m_nLayout, layout);
        EXPECT_EQ(cls->GetLiveCount(), before + 1);
        // Clearing the current screen destroys the object but leaves its record on the stack,
        // which is why the stack is cleared separately.
        frontend->ClearCurrentScreen();
        EXPECT_EQ(cls->GetLiveCount(), before);
        frontend->ClearScreenStack();
    }
}

TEST_F(MenuScreens, RecordsByNameMakeTheClassesAndBackRebuildsTheOneBelow)
{
    // The front-end manager's own pushes name the screens only.
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "StartScreen", true);
    EXPECT_EQ(CurrentClass(), "StartScreen");
    // With false the record goes on the stack but no screen is built, so the stack's top and the
    // screen on show differ until ShowTopScreen.
    SinglePlayerScreen::ScreenStackPush(false);
    EXPECT_EQ(CurrentClass(), "StartScreen") << "a push without show keeps the screen on show";
    frontend->ShowTopScreen();
    EXPECT_EQ(CurrentClass(), "SinglePlayerScreen");
    BaseScreen* menu = Current();
    ASSERT_TRUE(menu->m_pBackCallback);
    // Back is queued too: the record is popped and the screen below built during the Update that
    // follows.
    menu->OnBackButton();
    frontend->Update(0);
    EXPECT_EQ(CurrentClass(), "StartScreen");
    // The old main menu was destroyed when the other screen was shown, so its rows have to be
    // there again in the new object.
    ASSERT_TRUE(Find("Play")) << "the main menu is built afresh";
    EXPECT_EQ(MenuIds().front(), "Play");
}

TEST_F(MenuScreens, ARecordWhoseClassCannotBeMadeLeavesAWorkingStack)
{
    StartScreen::ScreenStackPush();
    // An id that no class is registered under, so the object cannot be created.
    static const GUID kNoClass = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
    BaseScreen::ScreenStackPushT(kNoClass, "Nothing", true);
    // The push leaves no screen on show, yet its record stays: the stack holds StartScreen and
    // "Nothing".
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(frontend->GetScreenCount(), 2u);
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "NoSuchScreen", true);
    EXPECT_EQ(CurrentClass(), "BaseScreen") << "a name without a class makes a bare screen";
    // Back removes "NoSuchScreen" and tries the record below, "Nothing", which still cannot be
    // made. One more pop is needed to reach StartScreen.
    static_cast<BaseScreen*>(Current())->Back();
    EXPECT_EQ(Current(), nullptr);
    frontend->PopScreen();
    frontend->ShowTopScreen();
    EXPECT_EQ(CurrentClass(), "StartScreen");
}

TEST_F(MenuScreens, ADeepFlowFitsTheStack)
{
    const char* const flow[] = {"AttractScreen", "StartScreen",  "PlayScreen", "ChooseMultiplayerPlatform",
                                "GameSetUp",     "EditTeam",     "ManagePellumNames"};
    // Seven pushes without a pop, the records of one long path through the menus. A push refused
    // for lack of room would show in the count and in the name on top.
    for (const char* name : flow) BaseScreen::ScreenStackPushT(CLSID_BaseScreen, name, true);
    EXPECT_EQ(frontend->GetScreenCount(), 7u);
    EXPECT_LE(frontend->GetScreenCount(), FrontendMan::kMaxScreens);
    EXPECT_STREQ(frontend->GetTopScreen()->name.c_str(), "ManagePellumNames");
}

TEST_F(MenuScreens, TheGoldGiftComesOncePerProfile)
{
    Profile().SetGold(0);
    // Makes sure that the profile starts without the gift, since a flag already set would make the
    // 50 below impossible.
    ASSERT_FALSE(g_pGameDataMan->GetLockFlag(StartScreen::kLockFlagGoldGift));
    StartScreen::ScreenStackPush();
    EXPECT_EQ(Profile().GetGold(), 50u);
    // The flag is checked by its number, so giving the constant another value fails here. Profiles
    // are marked by that number.
    EXPECT_TRUE(g_pGameDataMan->GetLockFlag(41));
    Profile().SetGold(0);
    StartScreen::ScreenStackPush();
    // The second showing finds the flag set and leaves the gold at 0, and with no gold there is no
    // label either.
    EXPECT_EQ(Profile().GetGold(), 0u) << "spent gold is not given again";
    EXPECT_FALSE(Find("GoldLabel"));
}

TEST_F(MenuScreens, TheGoldLabelPrintsTheGoldUnsigned)
{
    // Marks the gift as already given. Otherwise the first showing would add gold, and the case of
    // 0 would get a label.
    g_pGameDataMan->SetLockFlag(41);
    struct Case {
        uint32_t gold;
        const char* shown;
    };
    // 4294967295 is the largest 32-bit unsigned value; printed as signed it would read -1.
    for (const Case& c : {Case{0, nullptr}, Case{7, "7"}, Case{4294967295u, "4294967295"}}) {
        Profile().SetGold(c.gold);
        StartScreen::ScreenStackPush();
        auto* label = dynamic_cast<StaticText*>(Find("GoldLabel"));
        if (!c.shown) {
            EXPECT_FALSE(label);
            continue;
        }
        ASSERT_TRUE(label) << c.gold;
        EXPECT_STREQ(label->m_Text.c_str(), c.shown);
    }
}

TEST_F(MenuScreens, TheTurnBasedRowsFollowTheGameService)
{
    struct Case {
        // The rows need both available and supported. An active match matters only once they are
        // there: signed in, it asks for a matchmaker, and signed out, for a sign-in. Both happen
        // as the menu opens, without a tap.
        bool available, supported, signedIn, activeMatch;
        std::vector<std::string> rows;
        int32_t matchmakers, signIns;
    };
    const std::vector<std::string> playOnly = {"Play"}, both = {"Play", "Pad", "PlayTurnBased"};
    const Case cases[] = {
        {false, false, true, true, playOnly, 0, 0}, {true, false, true, true, playOnly, 0, 0},
        {false, true, true, true, playOnly, 0, 0},  {true, true, true, false, both, 0, 0},
        {true, true, true, true, both, 1, 0},       {true, true, false, true, both, 0, 1},
    };
    for (const Case& c : cases) {
        // A service makes turn-based matches supported.
        std::optional<AsyncMatchScope> service;
        // Built afresh for the cases that need it; in the others the optional stays empty and
        // turn-based matches count as unsupported.
        if (c.supported) service.emplace();
        // Set before the push, because StartScreen looks for an active match while it opens.
        if (c.activeMatch) AsyncMatchMan::GetInstance()->SetActive(true);
        TestGameService& gameService = TestGameService::Use(c.available, c.signedIn);
        StartScreen::ScreenStackPush();
        EXPECT_EQ(MenuIds(), c.rows);
        const GCTurnBasedMatchHelper* helper = GCTurnBasedMatchHelper::theInstance();
        EXPECT_EQ(helper->GetMatchmakerRequests(), static_cast<uint32_t>(c.matchmakers));
        // The request is made for two players; 0 means that no request was made.
        EXPECT_EQ(helper->GetRequestMaxPlayers(), c.matchmakers ? 2u : 0u);
        // The pointer is cleared before the service scope ends, so it is not left for use
        // afterwards.
        helper = nullptr;
        service.reset();
        // The active mark belongs to a shared object and would otherwise reach the next case.
        AsyncMatchMan::GetInstance()->Reset();
        EXPECT_EQ(gameService.nSignIns, c.signIns);
    }
}

TEST_F(MenuScreens, TheMoreGamesIconFollowsTheCacheAndTheLanguage)
{
    StartScreen::ScreenStackPush();
    BaseWindow* icon = Find("DeveloperIcon");
    ASSERT_TRUE(icon);
    // The answer is read again on every tick, so the icon can come and go while the menu stays on
    // show. Ending on false proves that it is switched off again.
    for (bool cached : {false, true, false}) {
        g_bMoreApps = cached;
        Current()->Update(0);
        EXPECT_EQ(icon->m_bEnabled, cached ? 1 : 0);
    }
    // The language ids 1 to 6 select the languages 0 to 5.
    struct Case {
        int32_t languageId;
        const char* sprite;
    };
    // Ids 1 to 5 have pictures of their own, and id 6 falls back to the English one.
    for (const Case& c : {Case{1, "MoreGamesIcon_EN"}, Case{2, "MoreGamesIcon_FR"}, Case{3, "MoreGamesIcon_ES"},
                          Case{4, "MoreGamesIcon_DE"}, Case{5, "MoreGamesIcon_IT"}, Case{6, "MoreGamesIcon_EN"}}) {
        g_pTextMan->SelectLanguage(c.languageId);
        // A new showing follows each change of language, so the picture checked was chosen under
        // the language just selected.
        StartScreen::ScreenStackPush();
        auto* picture = dynamic_cast<StaticGraphics*>(Find("DeveloperIcon"));
        ASSERT_TRUE(picture);
        EXPECT_STREQ(picture->m_Resource.c_str(), c.sprite) << c.languageId;
    }
}

TEST_F(MenuScreens, TheFirstTickNamesTheMainMenusAdvertLocationOncePerActivation)
{
    StartScreen::ScreenStackPush();
    EXPECT_EQ(m_adverts.m_requests, 0) << "not on activation";
    // Three ticks but one request: the screen remembers that it has named its location.
    for (int tick = 0; tick < 3; ++tick) Current()->Update(0);
    EXPECT_EQ(m_adverts.m_location, 3);
    EXPECT_EQ(m_adverts.m_requests, 1);
    // A different value is put in first, so that reading 3 again proves the new showing wrote it
    // and that it is not left over.
    m_adverts.m_location = 7;
    StartScreen::ScreenStackPush();
    Current()->Update(0);
    EXPECT_EQ(m_adverts.m_location, 3) << "each new showing names it again";
    EXPECT_EQ(m_adverts.m_requests, 2);
}

TEST_F(MenuScreens, PlayShowsAnInterstitialOrElseTheStudiosReadyAdvert)
{
    struct Case {
        bool interstitial, ready;
        std::vector<std::string> stack;
    };
    // The interstitial is asked for in all four cases, and the studio's advert is a second choice:
    // it goes on top of PlayScreen only if it is ready and no interstitial was shown.
    const Case cases[] = {
        {false, false, {"StartScreen", "PlayScreen"}},
        {false, true, {"StartScreen", "PlayScreen", "StudioAdScreen"}},
        {true, true, {"StartScreen", "PlayScreen"}},
        {true, false, {"StartScreen", "PlayScreen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interstitial << c.ready);
        // Clears the records of the previous case, so that Stack() starts at this case's
        // StartScreen.
        frontend->ClearScreenStack();
        g_interstitials.clear();
        g_bInterstitialShown = c.interstitial;
        m_adverts.m_bReady = c.ready;
        StartScreen::ScreenStackPush();
        Tap("Play");
        EXPECT_EQ(Stack(), c.stack);
        EXPECT_EQ(g_interstitials, std::vector<int32_t>{3}) << "the \"Level Start\" interstitial";
    }
}

TEST_F(MenuScreens, TheTurnBasedRowsAttentionFollowsTheSignIn)
{
    // The row exists only with turn-based support and an available service, so both are in place
    // before the menu is pushed.
    AsyncMatchScope service;
    TestGameService& gameService = TestGameService::Use(true, false);
    StartScreen::ScreenStackPush();
    auto* row = dynamic_cast<TextMenuItem*>(Find("PlayTurnBased"));
    ASSERT_TRUE(row);
    // The same row object is read after each tick, so the change comes from Update and not from a
    // rebuild.
    for (bool signedIn : {false, true, false}) {
        gameService.bSignedIn = signedIn;
        Current()->Update(0);
        EXPECT_EQ(row->m_bLabelActive, signedIn ? 1 : 0) << signedIn;
        EXPECT_EQ(row->m_bValueActive, signedIn ? 1 : 0) << signedIn;
        EXPECT_EQ(row->m_bEnabled, 1) << "the row still opens the sign-in";
    }
}

TEST_F(MenuScreens, WithoutAMainMenuOnlyTheIconIsAdded)
{
    Layouts(kDifficultyLayout, "");
    // With gold in the profile, a missing GoldLabel can only come from the missing list, not from
    // an amount of 0.
    Profile().SetGold(7);
    StartScreen::ScreenStackPush();
    EXPECT_TRUE(Find("DeveloperIcon"));
    for (const char* id : {"Play", "OptionsButton", "ShopButton", "GoldLabel"}) EXPECT_FALSE(Find(id)) << id;
}

TEST_F(MenuScreens, PlayThenTheSinglePlayerEntryThenQuickGame)
{
    StartScreen::ScreenStackPush();
    Tap("Play");
    EXPECT_EQ(CurrentClass(), "PlayScreen");
    Tap("SinglePlayer");
    EXPECT_EQ(CurrentClass(), "SinglePlayerScreen");
    // Taken with the single-player menu on top, so depth + 1 below means that the two taps pushed
    // one record between them.
    const uint32_t depth = frontend->GetScreenCount();
    // Two taps in one tick: the second finds its screen's items spent.
    Fire("Quick Game");
    Fire("Quick Game");
    frontend->Update(0);
    EXPECT_EQ(CurrentClass(), "QuickStartScreen");
    EXPECT_EQ(frontend->GetScreenCount(), depth + 1);
    // Choosing the quick game also records the main menu as the game data's UI screen.
    EXPECT_EQ(g_pGameDataMan->GetGameData()->GetUIScreen(), kMainMenu);
}

TEST_F(MenuScreens, TheModesWithoutAHumanTeamAskForOne)
{
    SinglePlayerScreen::ScreenStackPush();
    const bool hasTeam = g_pGameDataMan->HasUserHumanTeam();
    ASSERT_FALSE(hasTeam) << "the default profile holds no team of the user's";
    for (const char* id : {"Survival", "Campaign", "Warzone"}) {
        const uint32_t depth = frontend->GetScreenCount();
        Tap(id);
        EXPECT_EQ(CurrentClass(), "SinglePlayerScreen") << id;
        // The mode is refused on the spot: no record is pushed, and the prompt appears on the menu
        // itself.
        EXPECT_EQ(frontend->GetScreenCount(), depth) << id;
        EXPECT_TRUE(Find("CreateUserTeam")) << id;
    }
    Tap("Tutorials");
    // The request lies in the game flow rather than in a new screen, as leaving for a match is
    // handled there.
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch) << "the firing range needs no team";
}

TEST_F(MenuScreens, EachDifficultyStartsAQuickGameWithTheSecondScheme)
{
    struct Case {
        const char* id;
        GameDifficultyEnum difficulty;
    };
    for (const Case& c : {Case{"Beginner", kGameBeginner}, Case{"Intermediate", kGameIntermediate},
                          Case{"Professional", kGamePro}}) {
        SCOPED_TRACE(c.id);
        ASSERT_GE(Profile().m_Scheme.GetCount(), 2u);
        // Scheme, difficulty and request are set to values that differ from the expected ones, so
        // each result must come from this case's tap. kNumGameDifficulties is past the last valid
        // difficulty.
        Profile().SetCurrentSchemeIndex(0);
        g_pGameDataMan->GetGameData()->SetDifficulty(kNumGameDifficulties);
        m_flow->m_eRequest = kFlowRequestNone;
        QuickStartScreen::ScreenStackPush();
        ASSERT_TRUE(Current()->m_pBackCallback);
        Tap(c.id);
        EXPECT_EQ(g_pGameDataMan->GetGameData()->GetDifficulty(), c.difficulty);
        // Index 1 is the second scheme, chosen whatever was current before; here that was index 0.
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 1u);
        EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);
        EXPECT_EQ(Analytics::GetCurrentTimedEvent(), "Single Player");
    }
}

TEST_F(MenuScreens, AProfileWithOneSchemeUsesItAndOneWithNoneStartsNothing)
{
    XMFArray<SchemeData*>& schemes = Profile().m_Scheme;
    ASSERT_GE(schemes.GetCount(), 2u);
    // Removes everything after the first scheme: with three schemes it is Remove(1, 2), which
    // leaves index 0.
    ASSERT_EQ(schemes.Remove(1, schemes.GetCount() - 1), S_OK);
    Profile().SetCurrentSchemeIndex(0);
    QuickStartScreen::ScreenStackPush();
    Tap("Beginner");
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 0u) << "never the second, past the profile's one";
    EXPECT_EQ(g_pGameDataMan->GetGameData()->GetScheme(), schemes[0]);
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestToMatch);

    // Now the profile is empty. The request is cleared as well, since the first half of the test
    // left a match request behind.
    ASSERT_EQ(schemes.Remove(0, 1), S_OK);
    m_flow->m_eRequest = kFlowRequestNone;
    QuickStartScreen::ScreenStackPush();
    Tap("Professional");
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone) << "no scheme, no match";
}

TEST_F(MenuScreens, ADifficultyLayoutWithoutItsListGivesNoRowsAndNoBack)
{
    // The layout loads but has no "Difficulty" list. The screen is still built, and both the rows
    // and the back callback are missing with the list.
    Layouts("GroupWindow\n{\nId=Other\n}\n");
    QuickStartScreen::ScreenStackPush();
    ASSERT_EQ(CurrentClass(), "QuickStartScreen");
    EXPECT_FALSE(Find("Beginner"));
    EXPECT_FALSE(Current()->m_pBackCallback);
}

TEST_F(MenuScreens, TheMultiplayerMenuOpensTheSetUpAndItsOtherItemDoesNothing)
{
    BaseScreen::ScreenStackPushT(CLSID_MultiPlayerScreen, "MultiPlayerScreen", true);
    ASSERT_EQ(MultiPlayerScreen::GetInstance(), Current());
    const uint32_t depth = frontend->GetScreenCount();
    // The list box has the id of its second item.
    ASSERT_TRUE(MultiPlayerScreen::GetInstance()->m_pListBox && MultiPlayerScreen::GetInstance()->m_pListBox->m_pMenu);
    // A search from the page root could stop at the list box with the same id, so it starts at the
    // menu inside the box and finds the item.
    Tap("MultiPlayer", MultiPlayerScreen::GetInstance()->m_pListBox->m_pMenu);
    EXPECT_EQ(CurrentClass(), "MultiPlayerScreen");
    EXPECT_EQ(frontend->GetScreenCount(), depth);
    Tap("PlayGame");
    EXPECT_STREQ(frontend->GetTopScreen()->name.c_str(), "GameSetUp");
    // The instance pointer is cleared as the screen goes, so GetInstance must be called anew after
    // a tap rather than kept across it.
    EXPECT_EQ(MultiPlayerScreen::GetInstance(), nullptr);
}

}  // namespace
