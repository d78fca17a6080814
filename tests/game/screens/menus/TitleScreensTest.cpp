// The profile storage service with the game's store and save files, the title screen that loads
// the profile and hands the front end over, and the sibling product's promotion: on a front end
// of their own with a scripted menu pad, a recorded volume, sample, interstitial and address
// outlet, and a text bank that lacks some keys.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "frontend/framework/windows/StaticText.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/app/GameFlow.h"
#include "game/app/GameFrontend.h"
#include "game/app/GameModule.h"
#include "game/data/GameData.h"
#include "game/data/save/SaveData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/RemoteConfig.h"
#include "game/screens/menus/AttractScreen.h"
#include "game/screens/promos/UpsellBrastowScreen.h"
#include "game/world/BaseMesh.h"
#include "src/app/AppRandom.h"
#include "src/core/storage/XReplacingFile.h"
#include "tests/frontend/TextTest.h"
#include "tests/game/services/RecordingUrlOpener.h"
#include "tests/support/StorageTestFolders.h"

namespace {

// The game's answers, but for the menu pad, which the test scripts.
class ScriptedGame : public GameFrontend {
public:
    // The pad is copied out whatever the two other arguments are, so a test sets `pad` before each
    // input step and every reader gets the same state.
    void ReadMenuPad(PadState* pPad, uint32_t, uint32_t) const override { *pPad = pad; }
    PadState pad = {};
};

// These two records are globals because the hooks filled in SetUp are plain function pointers:
// their lambdas can capture nothing, so they can't reach the fixture.
std::vector<std::pair<float, float>> g_volumes;
std::vector<int32_t> g_interstitials;

// Fixture for the storage service and the title. Nothing runs by itself here: a test advances the
// storage with Frames, the input with TapScreen and the title with TitleTick, each at a clock it
// picks.
class TitleScreens : public TextTest {
protected:
    // The game module's classes come on top of the text test's own, since SetUp creates GameFlow
    // and SaveGameUI by class id.
    void QueueTestClasses() override
    {
        TextTest::QueueTestClasses();
        QueueGameModuleClasses();
    }
    void SetUp() override
    {
        TextTest::SetUp();
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.MS.AccessError", "Not saved"}, {"Text.ButtonX", "Press"},     {"Prompt.Ok", "OK"},
            {"FEText.BeginGame", "Tap to play"},    {"FEText.ContactingServer", "Contacting"},
        };
        // A failed registration ends SetUp at this line, and the test body is then skipped. Keys
        // left out of this bank are deliberate input for the prompt text test.
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        // Done before the store is made, and again in TearDown after it is gone, so that neither
        // end of a test holds on to another's paths.
        ForgetSaveFiles();
        m_store.emplace();
        m_store->Init();
        m_flow = QimPtr<GameFlow>(static_cast<GameFlow*>(CreateTaskObject(CLSID_GameFlow)));
        m_flow->m_eState = kGameFlowFrontEnd;
        // Creating the task is what makes the singleton available; Storage() dereferences
        // GetInstance() unchecked, so the assertion has to come before its first use.
        m_storage = CreateTask(CLSID_SaveGameUI);
        ASSERT_TRUE(SaveGameUI::GetInstance());
        Storage().Reset();
        FrontendGame::Install(&m_game);
        g_volumes.clear();
        AppLink::s_pfnSetVolumes = [](float music, float sfx) { g_volumes.emplace_back(music, sfx); };
        g_interstitials.clear();
        FrontendGame::s_pfnShowInterstitialAd = [](int32_t kind) {
            g_interstitials.push_back(kind);
            return false;
        };
        ForgetRemoteConfig();
        g_bApplicationQuitting = false;
    }
    // googletest calls this even when SetUp stopped at a failed assertion, hence the check of
    // `frontend`. The order matters: the front end goes first, while the game and the storage
    // still exist, because a screen that goes makes the storage drop its request.
    void TearDown() override
    {
        ForgetRemoteConfig();
        MendWrites();
        // The reseed test ends with this flag set to true, and it is process-wide, so it has to be
        // cleared for the tests that follow.
        g_bApplicationQuitting = false;
        FrontendGame::s_pfnShowInterstitialAd = nullptr;
        AppLink::s_pfnSetVolumes = nullptr;
        if (frontend) {
            frontend->Shutdown();
            g_pTaskMan->RemoveChildTasks(frontend);
        }
        // `m_game` is a member of the fixture, so the installed pointer must be taken back before
        // the fixture is destroyed, and not before the front end that asks it has shut down.
        FrontendGame::Install(nullptr);
        m_storage = nullptr;
        m_flow = nullptr;
        m_store.reset();
        ForgetSaveFiles();
        TextTest::TearDown();
    }

    // The process-wide save location and store name this test's folders, not those of a test
    // before it, which are gone.
    static void ForgetSaveFiles()
    {
        SaveStore::Reset();
        SaveLocationTable::Reset();
    }
    SaveGameUI& Storage() const { return *SaveGameUI::GetInstance(); }
    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    // The path is looked up at each call, so it follows the save location of the current test and
    // is meaningful only after SetUp.
    static std::string SavePath(const char* pName)
    {
        return std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/" + pName;
    }
    // The next file writes fail as they would commit, and the old files stay.
    static void BreakWrites() { XReplacingFile::SetCommitHook([](const char*) { return E_FAIL; }); }
    // Removing a hook that was never set changes nothing, so both TearDown and a loop whose case
    // broke no writes can call this freely.
    static void MendWrites() { XReplacingFile::SetCommitHook(nullptr); }

    BaseScreen* Current() const { return frontend->GetCurrentScreen(); }
    // An empty stack gives "none", so that a comparison fails with a readable name instead of
    // dereferencing null.
    std::string CurrentClass() const { return Current() ? Current()->GetClass()->GetName() : "none"; }
    // A plain screen on show, to hold a prompt.
    BaseScreen* ShowHolder()
    {
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Holder", true);
        return Current();
    }
    // The frame steps a screen that waits for its request takes.
    void Frames(uint32_t n)
    {
        // Only the storage is stepped: no input is read and the screen gets no frame. Two steps
        // take a request from Start to idle when no prompt opens; the first finishes the work and
        // the second closes the result.
        for (uint32_t i = 0; i < n; ++i) Storage().Update();
    }
    // A finger down at (0, 0) for a tick and up the next, as the front-end manager hands input
    // on, with the screen's frame after each.
    void TapScreen()
    {
        // The press and the release need a tick each. The release carries the finger button and
        // the title's own touch bit, so the same tap serves popups, buttons and the title. A whole
        // tap moves `m_clock` on by 40.
        m_game.pad = {};
        m_game.pad.uHeld = BaseScreen::kFingerButton;
        Tick();
        m_game.pad.uHeld = 0;
        m_game.pad.uReleased = BaseScreen::kFingerButton | AttractScreen::kTouchReleased;
        Tick();
        m_game.pad = {};
        frontend->Update(0);
    }
    void Tick()
    {
        // The current screen is fetched after the input step, not before, because that step can
        // remove it: a tap on the title does so, and an earlier pointer would dangle.
        frontend->HandleInput(m_clock, 0, 0);
        if (BaseScreen* s = Current()) s->FrameUpdate(m_clock);
        m_clock += 20;
    }
    // The title screen's tick at the clock, then its frame.
    void TitleTick(uint32_t clock)
    {
        // Guards the cast-free use of Current() below against an empty or different screen. A
        // fatal assertion in a helper leaves only the helper, so the calling test still runs on.
        ASSERT_EQ(CurrentClass(), "AttractScreen");
        Current()->Update(clock);
        Current()->FrameUpdate(clock);
    }
    // Null once the title has been removed, which the tests use to tell that it is gone.
    AttractScreen* Title() const { return AttractScreen::GetInstance(); }
    // The front end opened as at start-up, on the title.
    void OpenFrontEnd()
    {
        // The screen that ShowReturnScreen opens follows from the feedback data, where the splash
        // screen stands for the title. The stack is cleared first so that a repeated call in a
        // loop starts with the title at the bottom.
        g_pGameDataMan->GetFeedbackData()->SetUIScreen(kSplashScreen);
        frontend->ClearScreenStack();
        frontend->ShowReturnScreen();
    }

    // Declared first, so it is constructed before the other members and destroyed after them: the
    // folders outlast whatever may still write to them.
    StorageTestFolders m_folders;
    // Optional so that SetUp can build it after the base fixture and TearDown can destroy it at a
    // set point, after the flow and the storage have been released.
    std::optional<GameDataMan> m_store;
    QimPtr<GameFlow> m_flow;
    QimPtr<BaseTask> m_storage;
    ScriptedGame m_game;
    uint32_t m_clock = 1000;
};

// One request and what it should show. Both lists have four entries, one taken right after Start
// and one after each of three updates; the last pair checks that a finished request stays as it
// is.
struct StepCase {
    const char* name;
    int32_t request;
    bool failWrite;
    std::vector<int32_t> states;  // after Start, then after each Update
    std::vector<uint32_t> flags;
};

TEST_F(TitleScreens, EachRequestStepsThroughItsStatesFrameByFrame)
{
    constexpr uint32_t busy = SaveGameUI::kFlagStorageBusy, idle = SaveGameUI::kFlagIdle;
    const StepCase cases[] = {
        {"load", SaveGameUI::kRequestLoad, false, {11, 1, 1, 1}, {busy, 0, idle, idle}},
        {"save", SaveGameUI::kRequestSave, false, {13, 1, 1, 1}, {busy, 0, idle, idle}},
        // Without a screen to show it on, the prompt ends the request at once.
        {"failed save", SaveGameUI::kRequestSave, true, {13, 2, 1, 1}, {busy, 0, 0, idle}},
    };
    // A quarter and a half are exact in binary, so the recorded pairs can be compared for equality
    // without a tolerance.
    Profile().SetMusicVolume(0.25f);
    Profile().SetSfxVolume(0.5f);
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failWrite) BreakWrites();
        // With a null screen no popup can open. The failed save therefore passes through one more
        // state with no flag set, and is idle one update later than the others.
        Storage().Start(nullptr, c.request);
        std::vector<int32_t> states = {Storage().GetState()};
        std::vector<uint32_t> flags = {Storage().GetFlags()};
        for (int i = 0; i < 3; ++i) {
            Storage().Update();
            states.push_back(Storage().GetState());
            flags.push_back(Storage().GetFlags());
        }
        EXPECT_EQ(states, c.states);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(Storage().GetRequest(), c.request);
        MendWrites();
    }
    // Each pending result closed applied the volumes (a finished load once more before that).
    const std::vector<std::pair<float, float>> applied(4, {0.25f, 0.5f});
    // Four entries: two from the load, one from the save and one from the failed save. The order
    // of the cases matters too, as the load runs before any case has written a file and leaves the
    // volumes set above in place.
    EXPECT_EQ(g_volumes, applied);
}

TEST_F(TitleScreens, AFailedSaveShowsTheAccessErrorUntilATapAndTheOldProfileStays)
{
    // 321 goes to the file by a good save. The 5 set later exists only in memory, as its save
    // fails, so the load at the end tells the two apart.
    Profile().SetGold(321);
    Storage().Start(nullptr, SaveGameUI::kRequestSave);
    Frames(2);
    // IsBusy tests whichever bit it is passed; with the idle bit, true means that the request has
    // finished.
    ASSERT_TRUE(Storage().IsBusy(SaveGameUI::kIdleBit));
    BaseScreen* holder = ShowHolder();
    ASSERT_TRUE(holder);
    Profile().SetGold(5);
    BreakWrites();
    Storage().Start(holder, SaveGameUI::kRequestSave);
    Frames(2);
    EXPECT_EQ(Storage().GetState(), SaveGameUI::kStateAwaitAnswer);
    EXPECT_EQ(Storage().GetFlags(), SaveGameUI::kFlagPopupOpen) << "not idle, and input is taken";
    // Built from three bank texts and a key: "Not saved", two line breaks, "Press", a space and
    // "OK". The breaks are the two characters backslash and n, not real newlines, hence the
    // doubled backslashes.
    EXPECT_STREQ(Storage().GetMessage().c_str(), "Not saved\\n\\nPress OK");
    PopupWindow* popup = Storage().GetPopup();
    ASSERT_TRUE(popup);
    // Being the holder's modal window is what brings the tap at (0, 0) to the popup.
    EXPECT_EQ(holder->m_pModalWindow, popup);
    EXPECT_STREQ(popup->m_Id.c_str(), "SaveGameUI");
    EXPECT_STREQ(popup->m_Text.c_str(), "Not saved\\n\\nPress OK");
    Frames(5);
    EXPECT_EQ(Storage().GetState(), SaveGameUI::kStateAwaitAnswer) << "it waits for the player";
    // The tap only moves the state on. The popup is closed and the idle flag set by the next
    // storage step, which is why one more frame follows.
    TapScreen();
    EXPECT_EQ(Storage().GetState(), SaveGameUI::kStateFinish);
    Frames(1);
    EXPECT_EQ(Storage().GetFlags(), SaveGameUI::kFlagIdle);
    EXPECT_EQ(Storage().GetPopup(), nullptr);
    EXPECT_EQ(holder->m_pModalWindow, nullptr);
    EXPECT_EQ(holder->m_pOverlayRoot->FindWindow("SaveGameUI"), nullptr);
    MendWrites();
    Storage().Start(nullptr, SaveGameUI::kRequestLoad);
    Frames(2);
    EXPECT_EQ(Profile().GetGold(), 321u) << "the failed write left the old file";
}

TEST_F(TitleScreens, AStartOverAnOpenPromptClosesItFirst)
{
    BaseScreen* holder = ShowHolder();
    BreakWrites();
    Storage().Start(holder, SaveGameUI::kRequestSave);
    Frames(2);
    ASSERT_TRUE(Storage().GetPopup());
    MendWrites();
    Storage().Start(holder, SaveGameUI::kRequestLoad);
    // Checked before any update, so the closing has to happen inside Start itself. The prompt must
    // go from all its places: the service's pointer and flag, the holder's overlay and the
    // holder's modal pointer.
    EXPECT_EQ(Storage().GetPopup(), nullptr);
    EXPECT_EQ(Storage().GetFlags() & SaveGameUI::kFlagPopupOpen, 0u);
    EXPECT_EQ(holder->m_pOverlayRoot->FindWindow("SaveGameUI"), nullptr);
    EXPECT_EQ(holder->m_pModalWindow, nullptr);
    Frames(2);
    EXPECT_EQ(Storage().GetFlags(), SaveGameUI::kFlagIdle);
}

TEST_F(TitleScreens, AScreenThatGoesDuringItsRequestIsNeverTouchedAgain)
{
    // Two moments at which the storage holds a pointer to the screen: straight after Start, with
    // the save not yet carried out, and two frames later, with a popup open on the screen.
    for (bool prompt : {false, true}) {
        SCOPED_TRACE(prompt ? "with its prompt open" : "with its save pending");
        BaseScreen* holder = ShowHolder();
        BreakWrites();
        Storage().Start(holder, SaveGameUI::kRequestSave);
        if (prompt) Frames(2);
        frontend->ClearCurrentScreen();
        frontend->ClearScreenStack();
        EXPECT_EQ(Storage().GetScreen(), nullptr);
        EXPECT_EQ(Storage().GetPopup(), nullptr);
        EXPECT_EQ(Storage().GetFlags(), SaveGameUI::kFlagIdle) << "the request is dropped";
        // The write hook is still failing here. A request that had survived would run now and try
        // to open its prompt on a screen that no longer exists.
        Frames(3);
        EXPECT_EQ(Storage().GetFlags(), SaveGameUI::kFlagIdle);
        MendWrites();
    }
}

TEST_F(TitleScreens, TouchesWhileTheStorageIsBusyAreDroppedNotQueued)
{
    BaseScreen* holder = ShowHolder();
    QimPtr<StaticText> button =
        StaticText::Create("Button", "FEText.Short", {0.0f, -15.0f, 0.0f}, 1, 0, holder->m_pOverlayRoot.get(), 23, 0, 20.0f, 0.0f);
    ASSERT_TRUE(button);
    button->SetHotSpotCallback(kMainHotSpot, Ping());
    button->FrameUpdate(m_clock);
    // Start raises the busy bit at once, and TapScreen never steps the storage, so both the press
    // and the release fall within the busy time.
    Storage().Start(holder, SaveGameUI::kRequestLoad);
    ASSERT_TRUE(Storage().IsBusy(SaveGameUI::kStorageBusyBit));
    TapScreen();
    Storage().Update();
    ASSERT_FALSE(Storage().IsBusy(SaveGameUI::kStorageBusyBit));
    // With the storage free again, one more update and frame give a tap that had been held back
    // the chance to arrive; the empty log shows that none was.
    frontend->Update(0);
    button->FrameUpdate(m_clock);
    EXPECT_TRUE(log.lines.empty()) << "the tap went nowhere";
    TapScreen();
    EXPECT_EQ(log.lines, std::vector<std::string>{"ping"}) << "the next tap is the button's";
}

TEST_F(TitleScreens, APromptKeyTheBankLacksShowsTheNotFoundPatternOrItself)
{
    // The pattern is for keys that begin with "FEText." or "Text.", dot included. "FEText" and
    // "FETextX" lack the dot and are shown as they are, like "Foo".
    const std::pair<const char*, const char*> cases[] = {
        {"FEText.Hello", "hello there"}, {"FEText.X", "<'FEText.X' Not Found>"}, {"Text.Y", "<'Text.Y' Not Found>"},
        {"Foo", "Foo"},                  {"FEText", "FEText"},                   {"Text", "Text"},
        {"FETextX", "FETextX"},          {"", ""},
    };
    for (auto [key, shown] : cases) EXPECT_STREQ(SaveGameUI::GetPromptText(key).c_str(), shown) << key;
    // Empties the group SetUp filled, so the access error message is now built from missing keys
    // alone: two show the pattern, while "Prompt.Ok" has neither prefix and stands for itself.
    drm->ResetGroup(TextMan::kFrontEndGroup);
    BreakWrites();
    Storage().Start(nullptr, SaveGameUI::kRequestSave);
    Storage().Update();
    EXPECT_STREQ(Storage().GetMessage().c_str(),
                 "<'FEText.MS.AccessError' Not Found>\\n\\n<'Text.ButtonX' Not Found> Prompt.Ok");
    MendWrites();
}

TEST_F(TitleScreens, ACorruptProfileEndsTheLoadOnTheDefaultsAndIsKeptAside)
{
    // A payload cut inside its first field, and one whose profile class only a later version of
    // the game would know (class index 255).
    const std::string truncated("\x12\x00\x34\x12\x00\x05", 6);
    // The length is passed for both strings because they contain zero bytes, at which a
    // constructor given only the pointer would stop.
    const std::string future("\x12\x00\x34\x12\xFF\xFF\xFF\x7F\x01\x00\x00\x00", 12);
    for (const std::string& bytes : {truncated, future}) {
        // Read before the load, while the profile still has its defaults: in the second round the
        // first corrupt file has already sent it back to them.
        const uint32_t defaultGold = Profile().GetGold();
        StorageTestFolders::WriteFile(SavePath("savegame"), bytes);
        AttractScreen::ScreenStackPush();
        ASSERT_TRUE(Title());
        // The title steps the storage from its own ticks, so no Frames call is needed; the second
        // tick sees the request finished and hands over.
        TitleTick(m_clock);
        TitleTick(m_clock + 20);
        EXPECT_EQ(Title()->m_nState, AttractScreen::kStateHandedOver) << "the front end goes on";
        EXPECT_EQ(Storage().GetFlags(), SaveGameUI::kFlagIdle);
        EXPECT_EQ(StorageTestFolders::ReadFile(SavePath("savegame.bad")), bytes);
        EXPECT_EQ(Profile().GetGold(), defaultGold);
        EXPECT_NE(StorageTestFolders::ReadFile(SavePath("savegame")), bytes) << "the defaults are written afresh";
    }
}

TEST_F(TitleScreens, ALoadedProfileBringsItsVolumesIntoRangeAndKeepsItsIndices)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float music, sfx, wantMusic, wantSfx;
    };
    // The loop saves with SaveData directly and not through Storage(), so the classes are
    // registered here first.
    ASSERT_EQ(SaveData::RegisterClasses(), S_OK);
    // Loading limits both volumes to 0 through 1: -0.5 and minus infinity become 0, 1.5 becomes 1.
    // A NaN, which no comparison would catch, becomes full volume. Values already in range, such
    // as 0.75, stay.
    for (const Case& c : {Case{nan, 0.25f, 1.0f, 0.25f}, Case{-0.5f, 1.5f, 0.0f, 1.0f}, Case{0.75f, nan, 0.75f, 1.0f},
                          Case{-std::numeric_limits<float>::infinity(), 0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.music);
        Profile().SetMusicVolume(c.music);
        Profile().SetSfxVolume(c.sfx);
        Profile().SetCurrentTeamIndex(0xFFFFFFFFu);
        Profile().SetCurrentSchemeIndex(100);
        SaveData::SaveSaveGame(&Profile());
        // 0.5 is none of the expected music volumes, so a load that left the profile alone would
        // fail the check below.
        Profile().SetMusicVolume(0.5f);
        g_volumes.clear();
        Storage().Start(nullptr, SaveGameUI::kRequestLoad);
        Frames(2);
        EXPECT_EQ(Profile().GetMusicVolume(), c.wantMusic);
        EXPECT_EQ(Profile().GetSfxVolume(), c.wantSfx);
        // Calling back() on an empty vector is undefined, so this check has to stop the test. The
        // last entry is the one compared because a load applies the volumes more than once.
        ASSERT_FALSE(g_volumes.empty());
        EXPECT_EQ(g_volumes.back(), std::make_pair(c.wantMusic, c.wantSfx));
        // Unlike the volumes, the indices are not limited on loading: both values lie outside a
        // normal list and carry a meaning of their own.
        EXPECT_EQ(Profile().GetCurrentTeamIndex(), 0xFFFFFFFFu) << "none";
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 100u) << "a custom game";
    }
}

TEST_F(TitleScreens, TheTitleIgnoresTapsWhileContactingThenHandsOver)
{
    g_pGameDataMan->GetGameData()->SetUIScreen(kSplashScreen);
    // Time, busy flag and armed demo are set to values that opening the title must change. The
    // deadline is the flow's time plus 30,000: 100 gives 30,100 here, and 700 gives 30,700 after
    // the load.
    m_flow->m_uTime = 100;
    m_flow->m_bBusy = 1;
    m_flow->ArmAttractDemo(true);
    OpenFrontEnd();
    ASSERT_TRUE(Title());
    EXPECT_EQ(g_pGameDataMan->GetGameData()->GetUIScreen(), kMainMenu);
    EXPECT_EQ(m_flow->m_uDeadline, 30100u);
    EXPECT_EQ(m_flow->m_bBusy, 0);
    EXPECT_EQ(m_flow->m_bAttractDemoArmed, 0);
    EXPECT_EQ(Title()->m_nState, AttractScreen::kStateLoadProfile);
    EXPECT_EQ(StudioAdServerClient::GetInstance()->GetRequestLocation(), 1);
    ASSERT_TRUE(Title()->m_pLabel);
    EXPECT_STREQ(Title()->m_pLabel->m_Id.c_str(), "PressStart");
    EXPECT_STREQ(Title()->m_pLabel->m_Text.c_str(), "Contacting");

    // The finished load hands over once more.
    m_flow->m_uTime = 700;
    // Set again, since opening the title already cleared it; otherwise the second hand-over could
    // not be told from the first.
    m_flow->m_bBusy = 1;
    TitleTick(1000);
    EXPECT_EQ(Title()->m_nState, AttractScreen::kStateLoadProfile);
    TitleTick(1020);
    EXPECT_EQ(Title()->m_nState, AttractScreen::kStateHandedOver);
    EXPECT_EQ(m_flow->m_uDeadline, 30700u);
    EXPECT_EQ(m_flow->m_bBusy, 0);
    EXPECT_TRUE(std::filesystem::exists(SavePath("savegame")));

    // The period runs from the first tick, at 1,000 ms.
    TitleTick(6180);
    EXPECT_STREQ(Title()->m_pLabel->m_Text.c_str(), "Contacting");
    m_clock = 6180;
    TapScreen();
    ASSERT_EQ(CurrentClass(), "AttractScreen") << "a tap at 5,180 ms does nothing";
    EXPECT_TRUE(samples.empty());
    // The release of the tap before this was handed in at 6,200 and still opened nothing. It is
    // this tick, 5,200 ms after the first, that changes the label and makes the title take a tap.
    TitleTick(6200);
    EXPECT_STREQ(Title()->m_pLabel->m_Text.c_str(), "Tap to play");
    TapScreen();
    EXPECT_EQ(CurrentClass(), "StartScreen");
    EXPECT_EQ(Title(), nullptr) << "the tap removed the title inside its own input step";
}

// The optional keeps "no configuration received" apart from a received false, though both lead to
// the same result. `stack` lists the screen names from the bottom up.
struct TapCase {
    const char* name;
    std::optional<bool> showUpsell;  // none: no configuration received
    std::vector<std::string> stack;
    std::vector<int32_t> interstitials;
};

TEST_F(TitleScreens, ATapOpensTheMainMenuWithTheUpsellOrAnAdvert)
{
    const TapCase cases[] = {
        {"not received", std::nullopt, {"AttractScreen", "StartScreen"}, {1}},
        {"received, false", false, {"AttractScreen", "StartScreen"}, {1}},
        {"received, true", true, {"AttractScreen", "StartScreen", "UpsellBrastowScreen"}, {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing received; without this the answer of the case before would
        // still count.
        ForgetRemoteConfig();
        // Asked for, but not received, the upsell is not shown.
        if (c.showUpsell) OnRemoteConfigReceived({{kShowBrastowUpsell, {*c.showUpsell ? "true" : "false", *c.showUpsell}}});
        g_interstitials.clear();
        samples.clear();
        OpenFrontEnd();
        TitleTick(m_clock);
        // 5,200 ms after the first tick, when the title starts to take taps. The clock then moves
        // past this tick so that the tap comes later.
        TitleTick(m_clock + 5200);
        m_clock += 5220;
        TapScreen();
        std::vector<std::string> stack;
        // A stack entry outlasts its screen: "AttractScreen" is still listed at the bottom
        // although the tap has removed the title itself.
        for (uint32_t n = 0; n < frontend->GetScreenCount(); ++n) stack.emplace_back(frontend->GetScreen(n)->name.c_str());
        EXPECT_EQ(stack, c.stack);
        EXPECT_EQ(CurrentClass(), c.stack.back());
        EXPECT_EQ(samples, std::vector<int32_t>{72}) << "the pop sound";
        // The upsell and the advert exclude each other: the case that pushes the upsell screen
        // asks for no interstitial.
        EXPECT_EQ(g_interstitials, c.interstitials);
    }
}

TEST_F(TitleScreens, TheSurvivalScoresAreClearedAndTheSeedFileGoesOncePerVersion)
{
    SaveStore* store = SaveStore::GetInstance();
    // Scores 0 to 6 get 10 to 16, so none is zero beforehand. Number 7, just past the cleared
    // range, and a best score inside it must both survive.
    for (uint32_t n = 0; n < 7; ++n) store->SetUInt(("Survival" + std::to_string(n) + "CurrentScore").c_str(), 10 + n);
    store->SetUInt("Survival7CurrentScore", 99);
    store->SetUInt("Survival2BestScore", 55);
    StorageTestFolders::WriteFile(SavePath("seeddata"), "seed");
    // The marker's name contains the bundle version, so a new version has a key of its own, not
    // yet set, and deletes the file once more.
    const std::string key = std::string("alreadyDel") + GetBundleVersion();
    ASSERT_FALSE(store->GetBool(key.c_str()));
    AttractScreen::ScreenStackPush();
    for (uint32_t n = 0; n < 7; ++n)
        EXPECT_EQ(store->GetUInt(("Survival" + std::to_string(n) + "CurrentScore").c_str()), 0u) << n;
    EXPECT_EQ(store->GetUInt("Survival7CurrentScore"), 99u);
    EXPECT_EQ(store->GetUInt("Survival2BestScore"), 55u);
    EXPECT_FALSE(std::filesystem::exists(SavePath("seeddata")));
    EXPECT_TRUE(store->GetBool(key.c_str()));
    EXPECT_NE(StorageTestFolders::ReadFile(m_folders.Writable() + "/SaveData.xml").find(key), std::string::npos)
        << "written at once";

    StorageTestFolders::WriteFile(SavePath("seeddata"), "seed");
    // The marker from the first push is set by now, so the newly written file is left alone.
    AttractScreen::ScreenStackPush();
    EXPECT_TRUE(std::filesystem::exists(SavePath("seeddata"))) << "not again for this version";
}

TEST_F(TitleScreens, LeavingTheTitleReseedsTheLogicRandomUnlessQuitting)
{
    for (bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "running");
        AttractScreen::ScreenStackPush();
        // Seeded and recorded after the push, so that a difference found later comes from leaving
        // the title and not from opening it.
        SeedLogicRandom(0x9E3779B9u);
        const LogicRandomState seeded = GetLogicRandomState();
        g_bApplicationQuitting = quitting;
        frontend->ClearCurrentScreen();
        const LogicRandomState after = GetLogicRandomState();
        const bool same = after.uCount == seeded.uCount && after.auWords[0] == seeded.auWords[0] &&
                          after.auWords[1] == seeded.auWords[1] && after.auWords[2] == seeded.auWords[2] &&
                          after.auWords[3] == seeded.auWords[3];
        // One check for both rounds: the state must be unchanged when quitting and changed when
        // not.
        EXPECT_EQ(same, quitting);
        EXPECT_FALSE(g_pGameDataMan->IsAttractDemoEnabled());
    }
}

// Adds the upsell's texts to the title fixture's bank and starts every test with the upsell on top
// of an entry named "StartScreen", the place both buttons go back to.
class Upsell : public TitleScreens {
protected:
    void SetUp() override
    {
        TitleScreens::SetUp();
        // The action's text at 25 is 30 x 12.5 = 375 units wide: it fits 142 at 25 x 142 / 375
        // (below the readable 10); the exit's 5 x 12.5 fits as it is.
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.TakeALook", "Take a look at the big brother"}, {"FEText.MaybeLater", "Later"},
            {"FEText.BrastowUpsell", "More pellums"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "StartScreen", true);
        // Counted before the upsell is pushed, so the screen's own meshes are the difference, and
        // a return to this number shows that they were released.
        m_meshes = BaseMesh::GetClassObject()->GetLiveCount();
        UpsellBrastowScreen::ScreenStackPush();
        ASSERT_EQ(CurrentClass(), "UpsellBrastowScreen");
    }
    UpsellBrastowScreen* Screen() const { return static_cast<UpsellBrastowScreen*>(Current()); }
    // Triggers the button's callback directly, without the pad or a hit test. The window may be
    // gone once the callback has run, so neither `w` nor `spot` is used after it.
    void Press(const char* pId)
    {
        BaseWindow* w = Current()->m_pOverlayRoot->FindWindow(pId);
        ASSERT_TRUE(w) << pId;
        WindowHotSpot* spot = w->FindHotSpot(kMainHotSpot);
        ASSERT_TRUE(spot && spot->pCallback) << pId;
        spot->pCallback->Trigger(pId, -1);
        frontend->Update(0);
    }
    std::string Events() const { return StorageTestFolders::ReadFile(m_folders.Writable() + "/AnalyticsEvents.jsonl"); }

    uint32_t m_meshes = 0;
    RecordingUrlOpener m_urls;
};

TEST_F(Upsell, BothButtonsShowTheSmallerFittedSize)
{
    ASSERT_TRUE(Screen()->m_pActionButton && Screen()->m_pExitButton);
    // 25 x 142 / 375 is about 9.47, compared with a tolerance as it is computed in floats. The
    // exit's text is 62.5 wide and would fit at 25, but takes the action's size so that the two
    // match exactly.
    EXPECT_NEAR(Screen()->m_pActionButton->m_fTextSize, 25.0f * 142.0f / 375.0f, 1e-3);
    EXPECT_EQ(Screen()->m_pExitButton->m_fTextSize, Screen()->m_pActionButton->m_fTextSize);
    EXPECT_EQ(Screen()->m_pActionButton->m_iJustification, 4);
    EXPECT_EQ(Screen()->m_pExitButton->m_iJustification, 8);
    EXPECT_EQ(Screen()->m_bScreenButtonsEnabled, 0);
    ASSERT_TRUE(Screen()->m_pSpacer);
    EXPECT_EQ(Screen()->m_pSpacer->m_bVisible, 0);
    EXPECT_EQ(BaseMesh::GetClassObject()->GetLiveCount(), m_meshes + 2) << "the creature and the logo";
}

TEST_F(Upsell, TheActionLogsOpensTheConfiguredAddressOnceAndGoesBack)
{
    struct Case {
        std::optional<std::string> url;
        std::vector<std::string> opened;
    };
    const Case cases[] = {{std::nullopt, {}}, {"", {}}, {"https://example.com/brastow", {"https://example.com/brastow"}}};
    // The event file is only appended to, so the expected text grows by one line a case; a press
    // that logged twice, or not at all, would show at once.
    std::string events;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url ? *c.url : "absent");
        ForgetRemoteConfig();
        if (c.url) OnRemoteConfigReceived({{kBrastowAppStoreURL, {*c.url, false}}});
        // A recorder for each case, so that Opened() holds the addresses of this case alone.
        RecordingUrlOpener urls;
        // The first case uses the screen SetUp pushed; the later ones need a new one, as the press
        // before went back.
        if (CurrentClass() != "UpsellBrastowScreen") UpsellBrastowScreen::ScreenStackPush();
        Press("ActionButton");
        EXPECT_EQ(urls.Opened(), c.opened);
        EXPECT_EQ(CurrentClass(), "StartScreen");
        events += R"({"event":"Upsell","parameters":{"BrastowUpsell":"ActionButton"},"timed":false,"type":"event"})"
                  "\n";
        EXPECT_EQ(Events(), events);
        EXPECT_EQ(BaseMesh::GetClassObject()->GetLiveCount(), m_meshes);
    }
}

TEST_F(Upsell, TheExitLogsAndGoesBack)
{
    Press("ExitButton");
    EXPECT_EQ(CurrentClass(), "StartScreen");
    EXPECT_EQ(Events(), R"({"event":"Upsell","parameters":{"BrastowUpsell":"ExitButton"},"timed":false,"type":"event"})"
                        "\n");
    // Leaving by the exit must not open an address; the log line and the released meshes are the
    // same as for the action, but for the button's name.
    EXPECT_TRUE(m_urls.Opened().empty());
    EXPECT_EQ(BaseMesh::GetClassObject()->GetLiveCount(), m_meshes);
}

}  // namespace
