// Every screen class, made over memory filled with 0xFA and again over zeros and shown as its
// record shows it: the window trees its activation and first tick build (ids, places, sizes,
// colours, texts, flags and hot spots of every window, and the stack and page state of the
// screen) are the same, so no own field that the build reads is left without its first value.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "frontend/framework/BaseMenuItem.h"
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "frontend/framework/windows/LimitedSizeText.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/windows/WindowBox.h"
#include "frontend/framework/PauseScreen.h"
#include "game/lobby/ChooseMultiplayerPlatform.h"
#include "game/lobby/CreateGameName.h"
#include "game/lobby/WifiBluetoothHost.h"
#include "game/lobby/WifiBluetoothJoin.h"
#include "game/lobby/WifiCustom.h"
#include "game/lobby/WifiGameLobby.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "game/lobby/WifiHost.h"
#include "game/lobby/WifiHostJoin.h"
#include "game/lobby/WifiJoin.h"
#include "game/lobby/WifiQuickMatch.h"
#include "game/lobby/WifiQuickMatchGames.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"
#include "game/screens/match/ChallengesScreen.h"
#include "game/screens/match/GameSetUp.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/OfflineStatsScreen.h"
#include "game/screens/match/PlayerReview.h"
#include "game/screens/match/RankScreen.h"
#include "game/screens/match/ResultsScreen.h"
#include "game/screens/match/StatsScreen.h"
#include "game/screens/match/WeaponHelpScreen.h"
#include "game/screens/menus/AttractScreen.h"
#include "game/screens/menus/DownloadContentScreen.h"
#include "game/screens/menus/MoviesSelect.h"
#include "game/screens/menus/MultiPlayerScreen.h"
#include "game/screens/menus/PlayScreen.h"
#include "game/screens/menus/QuickStartScreen.h"
#include "game/screens/menus/SinglePlayerScreen.h"
#include "game/screens/menus/StartScreen.h"
#include "game/screens/menus/TutorialsScreen.h"
#include "game/screens/modes/AchievementsScreen.h"
#include "game/screens/modes/CampaignScreen.h"
#include "game/screens/modes/ChallengeDebugScreen.h"
#include "game/screens/modes/GoldenDonkeyUseScreen.h"
#include "game/screens/modes/LeaderboardsScreen.h"
#include "game/screens/modes/SurvivalScreen.h"
#include "game/screens/modes/WarzoneScreen.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/options/ControllScreen.h"
#include "game/screens/options/CreditsScreen.h"
#include "game/screens/options/GameOptionsScreen.h"
#include "game/screens/options/HelpScreen.h"
#include "game/screens/options/InGameOptionsScreen.h"
#include "game/screens/options/OptionsScreen.h"
#include "game/screens/options/SaveLoadScreen.h"
#include "game/screens/options/SettingsScreen.h"
#include "game/screens/options/SoundScreen.h"
#include "game/screens/promos/StudioAdScreen.h"
#include "game/screens/promos/UpsellBrastowScreen.h"
#include "game/screens/promos/UpsellFendrillScreen.h"
#include "game/screens/schemes/CreateScheme.h"
#include "game/screens/schemes/EditScheme.h"
#include "game/screens/schemes/ManageScheme.h"
#include "game/screens/schemes/ManageSchemeWeapons.h"
#include "game/screens/shop/ManageStyleScreen.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/screens/teams/ChooseAIPersonality.h"
#include "game/screens/teams/ChooseCreateTeam.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/teams/EditTeam.h"
#include "game/screens/teams/ManagePellumNames.h"
#include "game/screens/teams/ManageTeamsScreen.h"
#include "tests/game/screens/FrontEndScreenTest.h"

namespace {

// Small layouts with the windows each layout-built screen looks for.
const char kMainMenu[] = "ScrolledMenu\n{\nId=MainMenu\nPositionX=0\nPositionY=-24\nScrollHeight=96\n}\n";
// Each constant holds the text of one layout file; SetUp below puts it in the archive slot of the
// same subject, so a constant and its slot number have to change together.
const char kOptions[] = "StaticText\n{\nId=OptionsTitle\nText=FEText.Hello\nPositionY=-104\nTextSize=22\n}\n";
const char kSound[] = "ListBox\n{\nId=Sound\nTitle=FEText.Hello\nPositionY=10\nSizeX=300\nSizeY=110\n}\n";
const char kChallenges[] = "ListBox\n{\nId=SelectTeam\nPositionY=72\nSizeX=440\nSizeY=40\n}\n"
                           "ListBox\n{\nId=SelectChallenge\nPositionY=16\nSizeX=440\nSizeY=40\n}\n"
                           "ListBox\n{\nId=Detail\nPositionX=-40\nPositionY=-58\nSizeX=340\nSizeY=76\n}\n";
// The menu stands inside the braces of the box, which is why the text ends in two closing braces:
// the inner one ends the ScrolledMenu, the outer one the WindowBox.
const char kQuickGame[] = "WindowBox\n{\nId=DifficultyBox\nSizeX=300\nSizeY=140\n"
                          "ScrolledMenu\n{\nId=Difficulty\nScrollHeight=110\n}\n}\n";
const char kQuickMatch[] = "WindowBox\n{\nId=QuickMatchGames\nTitle=FEText.Short\nSizeX=150\nSizeY=75\n}\n";

// A screen of the class made as its factory makes it, over memory filled with the byte.
template <class C>
TaskObject* MakeOver(uint8_t fill)
{
    // The size is that of the complete class C, so the fill covers the fields of its bases as well
    // as its own.
    void* mem = QimNew(static_cast<int32_t>(sizeof(C)));
    // Shown tests for this null and reports it as a failure, so running out of memory does not
    // pass unnoticed.
    if (!mem) return nullptr;
    // The fill has to come before the constructor. Done afterwards it would wipe out the values
    // that the constructor sets, and the object with them.
    std::memset(mem, fill, sizeof(C));
    // There are no parentheses after C on purpose. With "C()" a class whose default constructor is
    // not user-provided would be zeroed first, and a field without a first value would then read
    // zero over both fills and go undetected.
    C* p = new (mem) C;  // default-initialised, as the factory does
    // Placement new only runs the constructor, so the tie between the object and its class object
    // is made here by hand. Shown asks the object for its class before it casts it.
    QimClass::LinkInstance(C::GetClassObject(), p);
    return p;
}

// One row of the test's table. MakeOver<C> has the same signature for each C, so a plain function
// pointer is enough to let one loop handle unrelated screen classes. The name serves as the
// record's name, the screen's m_Name and the label of a failure.
struct ScreenClass {
    const char* pName;
    TaskObject* (*pfnMake)(uint8_t fill);
};

// Turns a screen into plain text, one fact per line, so two builds can be compared with a single
// string comparison and a mismatch reads as a difference of lines. Pointers must not be printed as
// addresses, since those may differ between two equal builds; they are reduced to 1 or 0, or to a
// word.
class Dump {
public:
    // The attribute lets the compiler check the arguments against the format. The positions are 2
    // and 3, not 1 and 2, because the hidden "this" of a member function counts as the first.
    void Line(const char* pFormat, ...) __attribute__((format(printf, 2, 3)))
    {
        // vsnprintf writes at most 511 characters and a terminator, so a longer line is cut and
        // only its beginning takes part in the comparison.
        char line[512];
        va_list args;
        va_start(args, pFormat);
        std::vsnprintf(line, sizeof line, pFormat, args);
        va_end(args);
        m_Text += line;
        m_Text += '\n';
    }
    // Returns a string by value; the callers pass its c_str() straight to Line, which works
    // because the temporary lives until the end of that whole statement. The longest text for byte
    // values, "255,255,255,255", has 15 characters and fits the buffer.
    static std::string Colour(const XMath::XColor4ub& c)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%u,%u,%u,%u", c.r, c.g, c.b, c.a);
        return text;
    }
    // Writes a window and then its children, depth first, so the order of the lines records the
    // order of the children as well as their content. The "%*s" with an empty string only makes
    // the indent: at depth 3 it pads to 6 spaces, at depth 0 to none.
    void Window(BaseWindow* w, int depth)
    {
        const XMath::XVector3f at = w->m_Position, off = w->m_DisplayOffset;
        Line("%*s%s \"%s\" at %g,%g,%g +%g,%g,%g sel%u en%u hi%u vis%u page%u colours %s %s %s", depth * 2, "",
             w->GetClass()->GetName(), w->m_Id.c_str(), at.x, at.y, at.z, off.x, off.y, off.z, w->m_bSelectable,
             w->m_bEnabled, w->m_bHighlighted, w->m_bVisible, w->m_bOnShownPage, Colour(w->m_NormalColour).c_str(),
             Colour(w->m_SecondColour).c_str(), Colour(w->m_DisabledColour).c_str());
        // Hot spots are written in the order the window holds them, so the same spots in another
        // order count as a difference too.
        for (const WindowHotSpot& h : w->GetHotSpots())
            Line("%*s spot %d en%u at %g,%g half %g x %g %s", depth * 2, "", h.nId, h.bEnabled, h.offset.x, h.offset.y,
                 h.fHalfWidth, h.fHalfHeight, h.pCallback ? "callback" : "none");
        // From here on the casts are separate tests, not an else-if chain: a window that belongs
        // to several of these kinds gets a line for each, and one that belongs to none gets just
        // the common lines above. A new window kind with fields worth comparing needs its own test
        // here.
        if (auto* t = dynamic_cast<const StaticText*>(w))
            Line("%*s text \"%s\" size %g width %g max %g min %g", depth * 2, "", t->m_Text.c_str(), t->m_fTextSize,
                 t->m_fWidth, t->m_fMaxWidth, t->m_fMinWidth);
        if (auto* t = dynamic_cast<const LimitedSizeText*>(w))
            Line("%*s limited \"%s\" size %g max %g", depth * 2, "", t->m_Text.c_str(), t->m_fTextSize, t->m_fMaxWidth);
        if (auto* g = dynamic_cast<const StaticGraphics*>(w))
            Line("%*s picture \"%s\" %g x %g asked %g x %g", depth * 2, "", g->m_Resource.c_str(), g->m_fWidth,
                 g->m_fHeight, g->m_fRequestedWidth, g->m_fRequestedHeight);
        if (auto* b = dynamic_cast<const WindowBox*>(w))
            Line("%*s box \"%s\" %g x %g back%u border%u", depth * 2, "", b->m_Title.c_str(), b->m_fWidth, b->m_fHeight,
                 b->m_bBackgroundShown, b->m_bBorderShown);
        if (auto* l = dynamic_cast<const ListBox*>(w))
            Line("%*s list fixed%u insets %g,%g", depth * 2, "", l->m_bFixedHeight, l->m_fHorizontalInset,
                 l->m_fVerticalInset);
        if (auto* m = dynamic_cast<const ScrolledMenu*>(w))
            Line("%*s menu %g x %g", depth * 2, "", m->m_fWidth, m->m_fHeight);
        if (auto* r = dynamic_cast<const BaseMenuItem*>(w)) Line("%*s row height %g", depth * 2, "", r->m_fHeight);
        if (auto* r = dynamic_cast<const TextMenuItem*>(w))
            Line("%*s item \"%s\" width %g attention %u,%u wobble %g", depth * 2, "", r->m_Text.c_str(), r->m_fWidth,
                 r->m_bLabelActive, r->m_bValueActive, r->m_fWobble);
        if (auto* e = dynamic_cast<const EditMenuItem*>(w)) Line("%*s value \"%s\"", depth * 2, "", e->m_Value.c_str());
        // The children come after all the lines of their parent and one level deeper, so a window
        // that moves to another parent changes the text even if its own fields stay the same.
        for (uint32_t i = 0; i < w->GetChildCount(); ++i) Window(w->GetChild(static_cast<int32_t>(i)), depth + 1);
    }

    // Read directly by Shown once the dump is complete; Line only ever appends to it.
    std::string m_Text;
};

// The fixture loads the small layouts once for the test, then Shown takes a screen through its
// whole life: record, construction, activation, one tick, dump and removal.
class ScreenFill : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the lines below use its folders and the parser manager.
        FrontEndScreenTest::SetUp();
        // The position in this vector is the number of the file in the archive. The slots that are
        // not assigned below stay empty strings, so the archive still has its full count of
        // entries.
        std::vector<std::string> texts(kTuningFileCount);
        texts[45] = kMainMenu;
        texts[46] = kOptions;
        texts[50] = kSound;
        texts[56] = kChallenges;
        texts[61] = kQuickGame;
        texts[70] = kQuickMatch;
        // The archive must be on disk before LoadAllFiles is called on the next line.
        StorageTestFolders::WriteFile(m_folders.Game() + "/AllTxtFiles.bin", HandArchive(texts, kTuningFileCount));
        // A fatal failure in SetUp makes the framework skip the test body, so no screen is
        // compared without its layouts.
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
    }

    // The screen made over the fill and shown as its record shows it (the record on top, the
    // screen below cleared, then the new one activated and added), after one tick and one
    // frame: the stack, the screen and its two window trees.
    std::string Shown(const ScreenClass& c, uint8_t fill)
    {
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, c.pName, false);
        frontend->ClearCurrentScreen();
        // The smart pointer holds the new screen until AddTask has handed it to the front end.
        QimPtr<TaskObject> made = c.pfnMake(fill);
        // The null test has to stand first, because the class test calls through the pointer. The
        // class test in turn is what permits the static_cast further down.
        if (!made || !ClassDerivesFrom(made->GetClass(), BaseScreen::GetClassObject())) {
            // ADD_FAILURE is used because the fatal assertions return without a value and so
            // cannot stand in a function that returns a string. It is also needed for the result:
            // two failed showings both give an empty text and would compare equal.
            ADD_FAILURE() << "no screen";
            return {};
        }
        BaseScreen* screen = static_cast<BaseScreen*>(made.get());
        // The name is set before Init, so it is already in place for whatever the activation does.
        screen->m_Name = c.pName;
        screen->Init();
        g_pTaskMan->AddTask(frontend, screen);
        // The local hold is given up once the task is added. From here on the screen is reached
        // through GetCurrentScreen, never through the older raw pointer, as the updates may put
        // another screen in its place.
        made = nullptr;
        // Guards against an activation that leaves no current screen; the tick is then skipped and
        // the dump shows only the records.
        if (BaseScreen* s = frontend->GetCurrentScreen()) {
            s->Update(0);
            s->FrameUpdate(0);
        }
        frontend->Update(0);
        Dump dump;
        // The stack is written out before it is cleared below, so a screen that pushes or removes
        // records while it is built shows that here.
        for (uint32_t n = 0; n < frontend->GetScreenCount(); ++n) dump.Line("record %s", frontend->GetScreen(n)->name.c_str());
        // The current screen is asked for again, because the tick and the front end's update have
        // run since the last time.
        if (BaseScreen* s = frontend->GetCurrentScreen()) {
            // The callbacks are written as 1 or 0, following the rule that no address goes into
            // the text.
            dump.Line("screen %s layout %d buttons%u pages %u/%u/%u back%u forward%u styles %u,%u", s->GetClass()->GetName(),
                      s->m_nLayout, s->m_bScreenButtonsEnabled, s->m_uCurrentPage, s->m_uPageCount,
                      s->m_uReachablePages, s->m_pBackCallback ? 1 : 0, s->m_pForwardCallback ? 1 : 0, s->m_bBackStyle,
                      s->m_bForwardStyle);
            // The page tree is written first and the overlay tree second, both from depth 0.
            // Either root may be missing and then adds no lines.
            for (RootWindow* root : {s->m_pPageRoot.get(), s->m_pOverlayRoot.get()})
                if (root) dump.Window(root, 0);
        }
        // Cleaning up comes after the dump, which reads live windows, and before the return, so
        // the next showing starts without this screen or its records. The text is a copy and
        // outlives them.
        frontend->ClearCurrentScreen();
        frontend->ClearScreenStack();
        return dump.m_Text;
    }
};

TEST_F(ScreenFill, EveryScreenBuildsTheSameWindowsOverEitherFill)
{
    // A new screen class needs its header above and a row here; nothing registers it by itself.
    // Taking the address of MakeOver<C> is also what instantiates the function for that class.
    const ScreenClass screens[] = {
        {"AchievementsScreen", &MakeOver<AchievementsScreen>},
        {"AsyncAbortScreen", &MakeOver<AsyncAbortScreen>},
        {"AsyncResultsScreen", &MakeOver<AsyncResultsScreen>},
        {"AsyncSendingScreen", &MakeOver<AsyncSendingScreen>},
        {"AttractScreen", &MakeOver<AttractScreen>},
        {"AutoSaveScreen", &MakeOver<AutoSaveScreen>},
        {"BaseMultiPlayerScreen", &MakeOver<BaseMultiPlayerScreen>},
        {"CampaignScreen", &MakeOver<CampaignScreen>},
        {"ChallengeDebugScreen", &MakeOver<ChallengeDebugScreen>},
        {"ChallengesScreen", &MakeOver<ChallengesScreen>},
        {"ChooseAIPersonality", &MakeOver<ChooseAIPersonality>},
        {"ChooseCreateTeam", &MakeOver<ChooseCreateTeam>},
        {"ChooseMultiplayerPlatform", &MakeOver<ChooseMultiplayerPlatform>},
        {"ControllScreen", &MakeOver<ControllScreen>},
        {"CreateGameName", &MakeOver<CreateGameName>},
        {"CreateScheme", &MakeOver<CreateScheme>},
        {"CreateTeam", &MakeOver<CreateTeam>},
        {"CreditsScreen", &MakeOver<CreditsScreen>},
        {"DownloadContentScreen", &MakeOver<DownloadContentScreen>},
        {"EditScheme", &MakeOver<EditScheme>},
        {"EditTeam", &MakeOver<EditTeam>},
        {"GameOptionsScreen", &MakeOver<GameOptionsScreen>},
        {"GameSetUp", &MakeOver<GameSetUp>},
        {"GenericScreen", &MakeOver<GenericScreen>},
        {"GoldenDonkeyUseScreen", &MakeOver<GoldenDonkeyUseScreen>},
        {"HelpScreen", &MakeOver<HelpScreen>},
        {"InGameOptionsScreen", &MakeOver<InGameOptionsScreen>},
        {"LeaderboardsScreen", &MakeOver<LeaderboardsScreen>},
        {"ManagePellumNames", &MakeOver<ManagePellumNames>},
        {"ManageScheme", &MakeOver<ManageScheme>},
        {"ManageSchemeWeapons", &MakeOver<ManageSchemeWeapons>},
        {"ManageStyleScreen", &MakeOver<ManageStyleScreen>},
        {"ManageTeamsScreen", &MakeOver<ManageTeamsScreen>},
        {"MoviesSelect", &MakeOver<MoviesSelect>},
        {"MultiPlayerScreen", &MakeOver<MultiPlayerScreen>},
        {"OfflineStatsScreen", &MakeOver<OfflineStatsScreen>},
        {"OptionsScreen", &MakeOver<OptionsScreen>},
        {"PauseScreen", &MakeOver<PauseScreen>},
        {"PlayScreen", &MakeOver<PlayScreen>},
        {"PlayerReview", &MakeOver<PlayerReview>},
        {"QuickStartScreen", &MakeOver<QuickStartScreen>},
        {"RankScreen", &MakeOver<RankScreen>},
        {"ResultsScreen", &MakeOver<ResultsScreen>},
        {"SaveLoadScreen", &MakeOver<SaveLoadScreen>},
        {"SettingsScreen", &MakeOver<SettingsScreen>},
        {"ShopScreen", &MakeOver<ShopScreen>},
        {"SinglePlayerScreen", &MakeOver<SinglePlayerScreen>},
        {"SoundScreen", &MakeOver<SoundScreen>},
        {"StartScreen", &MakeOver<StartScreen>},
        {"StatsScreen", &MakeOver<StatsScreen>},
        {"StudioAdScreen", &MakeOver<StudioAdScreen>},
        {"SurvivalScreen", &MakeOver<SurvivalScreen>},
        {"TutorialsScreen", &MakeOver<TutorialsScreen>},
        {"UpsellBrastowScreen", &MakeOver<UpsellBrastowScreen>},
        {"UpsellFendrillScreen", &MakeOver<UpsellFendrillScreen>},
        {"WarzoneScreen", &MakeOver<WarzoneScreen>},
        {"WeaponHelpScreen", &MakeOver<WeaponHelpScreen>},
        {"WifiBluetoothHost", &MakeOver<WifiBluetoothHost>},
        {"WifiBluetoothJoin", &MakeOver<WifiBluetoothJoin>},
        {"WifiCustom", &MakeOver<WifiCustom>},
        {"WifiGameLobby", &MakeOver<WifiGameLobby>},
        {"WifiGamesAvailable", &MakeOver<WifiGamesAvailable>},
        {"WifiHost", &MakeOver<WifiHost>},
        {"WifiHostJoin", &MakeOver<WifiHostJoin>},
        {"WifiJoin", &MakeOver<WifiJoin>},
        {"WifiQuickMatch", &MakeOver<WifiQuickMatch>},
        {"WifiQuickMatchGames", &MakeOver<WifiQuickMatchGames>},
    };
    for (const ScreenClass& c : screens) {
        // Adds the class name to each failure in this pass, including the "no screen" one reported
        // from inside Shown.
        SCOPED_TRACE(c.pName);
        // A first showing takes what a screen gives once (the main menu's gold, say).
        Shown(c, 0xFA);
        // A field without a first value differs between these two showings: a uint32_t reads
        // 0xFAFAFAFA, which is 4210752250, over the fill and 0 over zeros, and a float reads about
        // -6.5e35 against 0. If the build uses it, the two texts part.
        const std::string onFill = Shown(c, 0xFA);
        const std::string onZeros = Shown(c, 0x00);
        // A non-fatal check, so one differing screen does not keep the rest of the table from
        // being tested.
        EXPECT_EQ(onFill, onZeros);
    }
}

}  // namespace
