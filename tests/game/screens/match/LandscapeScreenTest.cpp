// The landscape screen over a generator whose state the test sets, with a scripted menu pad:
// the taps on each button and what they change, the regenerate rule and the seed's range and
// style bits, the hidden buttons while a landscape is made, start, the matches without a
// choice, a network host's publishing and a client's waiting, and the back arrow's question.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/SaveGameData.h"
#include "game/data/SchemeData.h"
#include "game/framework/SaveStore.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/world/LandscapeMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "src/app/AppRandom.h"
#include "tests/frontend/ScreenTest.h"
#include "tests/game/screens/FrontEndScreenTest.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// A session mirror that never opens, set on the manager for the test's length: what the host
// publishes stays in it, and Receive puts a host's set-up there as the session would.
struct HeldMirror {
    explicit HeldMirror(NetworkMan& net) : m_net(net), m_pMirror(tNetMemory::New<tNetMirror>())
    {
        if (m_pMirror) m_pMirror->HoldForTests();
        m_net.SetMirrorForTests(m_pMirror);
    }
    // The manager is given a null mirror before the block is freed, so it is never left pointing
    // at deleted memory. A test must therefore declare its HeldMirror after its NetworkMan: locals
    // die in reverse order, and m_net has to be alive here.
    ~HeldMirror()
    {
        m_net.SetMirrorForTests(nullptr);
        tNetMemory::Delete(m_pMirror);
    }
    // The set-up goes through the same serialised bytes the link writes, so the screen reads back
    // a decoded copy and not the test's own object. A failed ASSERT leaves only this function and
    // the calling test runs on. The data version is not touched, so tests step it themselves
    // afterwards.
    void Receive(XContainer* pSetUp)
    {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(NetworkLink::WriteContainer(pSetUp, &bytes, &length));
        ASSERT_TRUE(m_pMirror->SetData(bytes, length));
    }
    NetworkMan& m_net;
    tNetMirror* m_pMirror;
};


using LS = LandscapeScreen;

// The centres of the touch rectangles.
struct Spot {
    float x, y;
};
// These have to stay inside what the pad can carry, as Input squeezes each axis into a signed
// byte: x up to 127 * 1.875 = 238.125 and y up to 127 * 1.0625 = 134.9375. The furthest one,
// kStart, gives 211 / 1.875 = 112.5, sent as 113.
constexpr Spot kBack = {-200.0f, -115.0f}, kTheme = {-119.0f, -115.0f}, kStyle = {-60.0f, -115.0f},
               kQuestion = {0.0f, -115.0f}, kMines = {60.0f, -115.0f}, kObjects = {120.0f, -115.0f},
               kStart = {211.0f, -115.0f};

// Nothing here makes a real landscape: the screen asks the generator for one by changing its
// m_State, and the test answers by writing kFinished. Each test steps the screen itself, through
// HandleInput for taps and button visibility and through Update for the state machine, so a step
// that is not called does not happen.
class LandscapeScreenTest : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        FrontEndScreenTest::SetUp();
        WriteTuning({});
        ASSERT_EQ(LoadMemory("art", KindBundle({NewSheet("ScreenButtons").get(), NewSheet("feSlider").get()})), S_OK);
        FrontendGame::Install(&m_pad);
        m_gen = static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape)));
        ASSERT_TRUE(m_gen);
        // Starting settings that the expected values below count from. With this level type and
        // logic type the screen lets the player choose. Mines and objects start at 3, which is a
        // step of both cycles, and game type 0 keeps the style and objects buttons, which type 1
        // removes.
        Game().SetLevelType(kLevelTypeElectRand);
        Game().SetLogicType(kLogicTypeTurn);
        Game().SetThemeName(XString(g_pGameDataMan->GetTheme(0)->Name));
        Game().SetNumLandscapeMines(3);
        Game().SetNumLandscapeObjects(3);
        Game().GetScheme()->SetGameType(0);
        g_pGameDataMan->GetSaveGameData()->SetbShowHints(false);
        // This static outlives a single screen, so it is put back here to keep one test's
        // landscapes from affecting the next.
        LS::s_nLastGeneration = -1;
    }
    // The screen goes first, while the generator and pad it uses still exist. The back arrow test
    // leaves its question open, so a remaining GenericScreen is removed from its parent. The
    // generator is set to idle before it is released, because tests often end with it still marked
    // as generating. The pad is a member of this fixture and must be uninstalled before it is
    // destroyed.
    void TearDown() override
    {
        if (m_screen) m_screen->Shutdown();
        m_screen = nullptr;
        if (GenericScreen* s = GenericScreen::GetInstance()) g_pTaskMan->RemoveTask(s->GetParent(), s);
        m_gen->m_State = RandomLandscape::kIdle;
        m_gen = nullptr;
        FrontendGame::Install(nullptr);
        FrontEndScreenTest::TearDown();
    }
    GameData& Game() const { return *g_pGameDataMan->GetGameData(); }
    LS* Open()
    {
        m_screen = static_cast<LS*>(CreateTaskObject(CLSID_LandscapeScreen));
        EXPECT_TRUE(m_screen);
        m_screen->Init();
        return m_screen.get();
    }
    // An input step with the pad as given.
    void Input(uint32_t released, Spot at = {0.0f, 0.0f})
    {
        // The released buttons stay on the pad until the next call overwrites them, so a later
        // Input(0) is what ends a tap.
        m_pad.pad.uReleased = released;
        // Analogue slots 4 and 5 hold the touch position in steps of 1.875 across and 1.0625 down.
        // Rounding moves a tap by at most half a step: kTheme's x of -119 becomes -63, which
        // stands for -118.125, still well inside the button.
        m_pad.pad.aAnalogue[4] = static_cast<int8_t>(std::lround(at.x / 1.875f));
        m_pad.pad.aAnalogue[5] = static_cast<int8_t>(std::lround(at.y / 1.0625f));
        m_screen->HandleInput(0, 0, 0);
    }
    void Tap(Spot at) { Input(LS::kTapReleased, at); }
    // Opens the screen and runs it until its buttons show over the first landscape.
    LS* OpenReady()
    {
        // Three input steps are needed. The first starts the landscape, the second shows that the
        // buttons are hidden while it is being made, and the third, after the state is set to
        // finished, brings them back. A tap sent before the third would be ignored.
        Open();
        Input(0);
        EXPECT_EQ(m_gen->m_State, uint32_t{RandomLandscape::kGeneratingMask}) << "the first landscape";
        Input(0);
        EXPECT_TRUE(m_screen->m_bButtonsHidden);
        m_gen->m_State = RandomLandscape::kFinished;
        Input(0);
        EXPECT_FALSE(m_screen->m_bButtonsHidden);
        return m_screen.get();
    }

    // Installed by address in SetUp, so the frontend reads this object directly and Input only has
    // to change its fields.
    ScriptedPad m_pad;
    QimPtr<RandomLandscape> m_gen;
    QimPtr<LS> m_screen;
};

// Taps every button through its values and checks the setting and the clip together, since the two
// numberings differ: theme 1 shows Theme9, and 3 mines show Mine1.
TEST_F(LandscapeScreenTest, EachButtonStepsItsSetting)
{
    struct Case {
        Spot at;
        uint32_t button;
        std::vector<uint32_t> values;  // after each tap
        std::vector<const char*> clips;
    };
    // Style goes from 3 to 5 and then back to 0, so 4 is never offered. Style, mines and objects
    // run a full cycle and end where they began, for example mines 3, 8, 13, 0, 3, which leaves
    // the shared game data unchanged for the next case. Theme does not return to 0, so it stands
    // last.
    const Case cases[] = {
        {kStyle, LS::kButtonStyle, {1, 2, 3, 5, 0}, {"Landscape1", "Landscape2", "Landscape3", "Landscape5", "Landscape0"}},
        {kMines, LS::kButtonMines, {8, 13, 0, 3}, {"Mine2", "Mine3", "Mine4", "Mine1"}},
        {kObjects, LS::kButtonObjects, {7, 14, 0, 3}, {"Objects2", "Objects3", "Objects4", "Objects1"}},
        {kTheme, LS::kButtonTheme, {1, 2, 3, 4, 5, 6}, {"Theme9", "Theme8", "Theme11", "Theme12", "Theme13", "Theme7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenReady();
        for (size_t n = 0; n < c.values.size(); ++n) {
            Tap(c.at);
            // Mines and objects are read from the game data because a tap writes them there at
            // once. Style and theme are read from the screen's own members.
            const uint32_t value = c.button == LS::kButtonStyle    ? m_screen->m_uStyle
                                   : c.button == LS::kButtonMines  ? Game().GetNumLandscapeMines()
                                   : c.button == LS::kButtonObjects ? Game().GetNumLandscapeObjects()
                                                                    : m_screen->m_uTheme;
            EXPECT_EQ(value, c.values[n]) << n;
            EXPECT_EQ(m_screen->GetButtonClip(c.button), c.clips[n]) << n;
        }
        // The press times are indexed theme 0, style 1, mines 2, objects 3. The value is still the
        // full 200 because every input step here passes zero for time.
        EXPECT_EQ(m_screen->m_anPressMs[c.button == LS::kButtonTheme ? 0 : c.button == LS::kButtonStyle ? 1 : c.button == LS::kButtonMines ? 2 : 3], 200);
        m_screen->Shutdown();
        m_screen = nullptr;
    }
    EXPECT_TRUE(SaveStore::GetInstance()->GetBool("SeenEnglandTheme")) << "theme 5 was reached";
}

TEST_F(LandscapeScreenTest, AFortsGameHasNoStyleOrObjectsButton)
{
    // Set before the screen opens, so that the layout is built for this game type. The theme
    // button then takes the style's place, and a tap on its usual place does nothing.
    Game().GetScheme()->SetGameType(1);
    OpenReady();
    Tap(kObjects);
    EXPECT_EQ(Game().GetNumLandscapeObjects(), 3u);
    Tap(kStyle);
    EXPECT_EQ(m_screen->m_uTheme, 1u) << "the theme sits on the style's place";
    EXPECT_EQ(m_screen->m_uStyle, 0u);
    Tap(kTheme);
    EXPECT_EQ(m_screen->m_uTheme, 1u);
}

TEST_F(LandscapeScreenTest, RegenerateKeepsTheSeedAfterSettingsOnly)
{
    OpenReady();
    const uint32_t first = m_screen->m_uSeed;
    EXPECT_EQ(m_gen->m_uSeed, first);
    EXPECT_LE(first, LS::kMaxSeed);
    // The low three bits of a seed hold the style less one, so 0 or 1 here means style 1 or 2.
    // m_uStyle stays 0 all the same: that value means no style was chosen, not that the landscape
    // has none.
    EXPECT_LE(first & 7, 1u) << "the first landscape is style 1 or 2";
    EXPECT_EQ(m_screen->m_uStyle, 0u);

    // Neither of these taps is a style choice, so the question button should make the same ground
    // again with the new settings.
    Tap(kTheme);
    Tap(kMines);
    m_gen->m_State = RandomLandscape::kFinished;
    Tap(kQuestion);
    EXPECT_EQ(m_screen->m_uSeed, first) << "the same landscape in the new theme";
    EXPECT_EQ(m_gen->m_State, uint32_t{RandomLandscape::kGeneratingMask}) << "made again";
    EXPECT_EQ(Game().GetThemeName(), XString(g_pGameDataMan->GetTheme(1)->Name));
    EXPECT_EQ(m_screen->m_uLoadedTheme, 1u);

    // The last tap left the generator working and the buttons hidden. Without a finished state and
    // one more input step, the three style taps below would be ignored.
    m_gen->m_State = RandomLandscape::kFinished;
    Input(0);
    for (int i = 0; i < 3; ++i) Tap(kStyle);  // style 3
    Tap(kQuestion);
    EXPECT_NE(m_screen->m_uSeed, first);
    // Style 3 is stored as 3 - 1 = 2.
    EXPECT_EQ(m_screen->m_uSeed & 7, 2u) << "style 3";
    EXPECT_EQ(m_screen->m_uStyle, 3u) << "a chosen style stays";
    EXPECT_EQ(m_gen->m_uSeed, m_screen->m_uSeed);
}

TEST_F(LandscapeScreenTest, SeedsAreAppliedInRangeWithTheirStyle)
{
    Open();
    struct Case {
        uint32_t seed;
        uint8_t style;
        uint32_t coded;  // by hand: reduced mod 999,999,999 above 999,999,991, 8 off above it again
    };
    // Take 999999992 with style 5: the reduction leaves it as it is, its low three bits 0 become 5
    // - 1 = 4, giving 999999996, which is above 999999991, so 8 comes off and leaves 999999988.
    // Taking off exactly 8 keeps the style bits. For 4294967295 with style 1, the remainder
    // 294967299 loses its low bits 3 and becomes 294967296.
    const Case cases[] = {
        {0, 1, 0},
        {999999991, 2, 999999985},
        {999999992, 5, 999999988},
        {999999999, 1, 0},
        {1000000000, 2, 1},
        {1000000006, 5, 4},
        {4294967295u, 1, 294967296},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        m_screen->m_uSeed = c.seed;
        m_screen->m_uStyle = c.style;
        EXPECT_FALSE(m_screen->EncodeStyle());
        // An encoded seed is already in range, so applying it must not change it again. Otherwise
        // the style bits checked below would be lost.
        m_screen->ApplySeed(m_screen->m_uSeed);
        EXPECT_EQ(m_screen->m_uSeed, c.coded);
        EXPECT_EQ(m_screen->m_uSeed & 7, c.style - 1u);
    }
    // Applying a seed without encoding has a different limit: 999999999 itself is kept, and only a
    // larger value is reduced, so 1000000000 becomes 1. The screen and the generator must end up
    // with the same number.
    for (auto [value, applied] : {std::pair{1000000000u, 1u}, std::pair{999999999u, 999999999u}}) {
        m_screen->ApplySeed(value);
        EXPECT_EQ(m_screen->m_uSeed, applied);
        EXPECT_EQ(m_gen->m_uSeed, applied);
    }
}

// Each applied landscape sets the ground's contact friction of its theme: -1 on the first (so
// nothing rubs on it), 0.02 on every other.
TEST_F(LandscapeScreenTest, AnAppliedLandscapeSetsItsThemesGroundFriction)
{
    Open();
    // The ground is declared before its manager so that it outlives it.
    TestLandscape ground;
    LandscapeMan man(&ground);
    for (auto [theme, friction] : {std::pair{1u, 0.02f}, std::pair{0u, -1.0f}, std::pair{13u, 0.02f}}) {
        SCOPED_TRACE(theme);
        // A value that no theme uses, so a call that failed to write the friction would show up,
        // even where two themes expect the same 0.02.
        man.m_fFriction = 5.0f;
        m_screen->m_uTheme = theme;
        m_screen->ApplySeed(8);
        EXPECT_EQ(man.m_fFriction, friction);
    }
}

TEST_F(LandscapeScreenTest, ButtonsHideWhileALandscapeIsMadeAndStartWaitsForIt)
{
    Open();
    // This tap arrives on the very first input step, before any landscape exists, and must not
    // change the theme.
    Input(LS::kTapReleased, kTheme);
    EXPECT_EQ(m_screen->m_uTheme, 0u) << "hidden at the first tick";
    m_gen->m_State = RandomLandscape::kFinished;
    Input(0);
    EXPECT_FALSE(m_screen->m_bButtonsHidden);
    Tap(kQuestion);
    EXPECT_TRUE(m_screen->m_bButtonsHidden);
    Tap(kTheme);
    EXPECT_EQ(m_screen->m_uTheme, 0u) << "ignored while generating";
    m_gen->m_State = RandomLandscape::kFinished;
    Input(0);
    // The landscape is already finished here, yet start still takes two updates: the first moves
    // from waiting to start to waiting for the landscape, and the second sees the finished state
    // and accepts it. IsReady stays false until then.
    Tap(kStart);
    EXPECT_EQ(m_screen->m_eState, uint32_t{LS::kStateWaitingToStartLandscape});
    EXPECT_FALSE(m_screen->IsReady());
    m_screen->Update(0);
    EXPECT_EQ(m_screen->m_eState, uint32_t{LS::kStateWaitingForLandscape});
    m_screen->Update(0);
    EXPECT_TRUE(m_screen->m_bAccepted && m_screen->m_bFinished);
    EXPECT_TRUE(m_screen->IsReady());
}

TEST_F(LandscapeScreenTest, AGivenSeedIsAcceptedAtOnce)
{
    struct Case {
        LevelType level;
        LogicType logic;
        bool keepsSeed;
    };
    // Quick play keeps the seed's upper bits but replaces the style bits: 123456789 ends in 5, so
    // its base is 123456784 and 0 or 1 is added. The fixed level type uses the seed exactly as
    // given, with each of the three logic types.
    const Case cases[] = {
        {kLevelTypeQuickRand, kLogicTypeTurn, false},
        {kLevelTypeFixedRand, kLogicTypeChallenge, true},
        {kLevelTypeFixedRand, kLogicTypeSurvival, true},
        {kLevelTypeFixedRand, kLogicTypeWarZone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.logic);
        Game().SetLevelType(c.level);
        Game().SetLogicType(c.logic);
        Game().SetRandLandSeed(123456789);
        // Taken before the screen opens, because the style for quick play is picked during
        // opening. The count must be unchanged at the end: setting up a landscape may not advance
        // the random sequence that the match logic draws from.
        const uint32_t logicDraws = GetLogicRandomState().uCount;
        Open();
        EXPECT_TRUE(m_screen->m_bAccepted);
        EXPECT_FALSE(m_screen->m_bInteractive);
        EXPECT_EQ(m_screen->m_eState, uint32_t{LS::kStateWaitingForLandscape});
        if (c.keepsSeed) {
            EXPECT_EQ(m_gen->m_uSeed, 123456789u);
        } else {
            EXPECT_EQ(m_gen->m_uSeed & ~7u, 123456784u);
            EXPECT_LE(m_gen->m_uSeed & 7, 1u) << "style 1 or 2";
        }
        Tap(kTheme);
        EXPECT_EQ(m_screen->m_uTheme, 0u) << "nothing to choose";
        m_gen->m_State = RandomLandscape::kFinished;
        // One update is enough, as these screens open already waiting for the landscape and skip
        // the start step.
        m_screen->Update(0);
        EXPECT_TRUE(m_screen->IsReady());
        EXPECT_EQ(GetLogicRandomState().uCount, logicDraws) << "no logic draws";
        m_screen->Shutdown();
        m_screen = nullptr;
    }
}

TEST_F(LandscapeScreenTest, TheHostPublishesEachLandscape)
{
    NetworkMan net;
    // The flags and the mirror must be in place before the screen opens, because the first
    // landscape is published as well, with its counter at 0.
    net.SetFlagsForTests({kNetworkMatchOpen, kNetworkHost});
    HeldMirror held(net);
    OpenReady();
    EXPECT_TRUE(m_screen->m_bInteractive);
    QimPtr<GameData> sent = net.GetMirrorGameData<GameData>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->GetRandLandSeed(), m_screen->m_uSeed);
    EXPECT_EQ(sent->GetRandLandUpdateHack(), 0u);
    const uint16_t version = net.GetMirror()->GetVersion();
    // Changes two settings and leaves the objects alone, so the set-up read back must show the
    // next mine step, 8, the next theme, and still 3 objects. Regenerating raises the counter from
    // 0 to 1, which is what tells clients to make the landscape again.
    Tap(kMines);
    Tap(kTheme);
    Tap(kQuestion);
    sent = net.GetMirrorGameData<GameData>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->GetRandLandUpdateHack(), 1u);
    EXPECT_EQ(sent->GetNumLandscapeMines(), 8u);
    EXPECT_EQ(sent->GetNumLandscapeObjects(), 3u);
    EXPECT_EQ(sent->GetThemeName(), XString(g_pGameDataMan->GetTheme(1)->Name));
    EXPECT_NE(net.GetMirror()->GetVersion(), version) << "a new set-up went out";
}

TEST_F(LandscapeScreenTest, AClientMakesTheHostsLandscapeOnANewCounterOnly)
{
    NetworkMan net;
    // A match that is open without the host flag makes this side a client.
    net.SetFlagsForTests({kNetworkMatchOpen});
    net.SetDataVersionForTests(3);
    HeldMirror held(net);
    QimPtr<GameData> host(CreateDataObject<GameData>());
    host->SetScheme(Game().GetScheme());
    host->SetThemeName(XString(g_pGameDataMan->GetTheme(4)->Name));
    // Chosen outside the legal range, to show that a client reduces a received seed as well:
    // 4000000000 - 4 * 999999999 = 4.
    host->SetRandLandSeed(4000000000u);
    host->SetRandLandUpdateHack(0);
    // More than the highest step of the mines cycle, 13, which is what the client ends up with.
    // The objects value 7 is a step of its own cycle and passes unchanged.
    host->SetNumLandscapeMines(20);
    host->SetNumLandscapeObjects(7);
    host->SetNumLandscapeBarrels(2);
    Open();
    EXPECT_EQ(m_screen->m_eState, uint32_t{LS::kStateWaitingForHost});
    m_screen->Update(0);
    EXPECT_FALSE(m_screen->m_bAccepted) << "no set-up yet";
    // The set-up is stored before the version is raised, so the next Update finds both the new
    // number and the data that belongs to it.
    held.Receive(host.get());
    net.SetDataVersionForTests(4);
    m_screen->Update(0);
    EXPECT_TRUE(m_screen->m_bAccepted);
    EXPECT_EQ(m_gen->m_uSeed, 4000000000u % 999999999u);
    EXPECT_EQ(m_screen->m_uTheme, 4u);
    EXPECT_EQ(Game().GetNumLandscapeMines(), 13u) << "past the table";
    EXPECT_EQ(Game().GetNumLandscapeObjects(), 7u);
    EXPECT_EQ(Game().GetNumLandscapeBarrels(), 2u);
    EXPECT_EQ(m_screen->GetWaitText().IsVisible(), true) << "generating";

    // The theme changes but the counter stays at 0. Had the client taken this as a new landscape,
    // the state would have gone back to generating.
    m_gen->m_State = RandomLandscape::kFinished;
    host->SetThemeName(XString("NoSuchTheme"));
    held.Receive(host.get());
    net.SetDataVersionForTests(5);
    m_screen->Update(0);
    EXPECT_EQ(m_gen->m_State, uint32_t{RandomLandscape::kFinished}) << "a version bump alone";
    EXPECT_TRUE(m_screen->IsReady());
    EXPECT_TRUE(m_screen->GetWaitText().IsVisible()) << "until the match runs";
    net.SetFlagsForTests({kNetworkMatchOpen, kNetworkMatchRunning});
    m_screen->Update(0);
    EXPECT_FALSE(m_screen->GetWaitText().IsVisible());

    // Now the counter moves, so the same set-up is acted on. Its theme name is not known, so theme
    // 4 stays, and the screen is no longer finished until the new landscape is done.
    host->SetRandLandUpdateHack(1);
    held.Receive(host.get());
    net.SetDataVersionForTests(6);
    m_screen->Update(0);
    EXPECT_EQ(m_gen->m_State, uint32_t{RandomLandscape::kGeneratingMask});
    EXPECT_EQ(m_screen->m_uTheme, 4u) << "an unknown theme keeps the current one";
    EXPECT_FALSE(m_screen->m_bFinished);

    net.SetFlagsForTests({kNetworkIdle, kNetworkLastFailed});
    // Cleared first, so that the request seen afterwards can only come from this Update reacting
    // to the failed connection.
    m_flow->m_eRequest = kFlowRequestNone;
    m_screen->Update(0);
    EXPECT_EQ(m_flow->m_eRequest, uint32_t{kFlowRequestToFrontEnd});
}

TEST_F(LandscapeScreenTest, TheBackArrowAsksTheQuitQuestion)
{
    OpenReady();
    EXPECT_EQ(GenericScreen::GetInstance(), nullptr);
    Tap(kBack);
    ASSERT_NE(GenericScreen::GetInstance(), nullptr);
    EXPECT_NE(GenericScreen::GetInstance()->GetQuitPrompt(), nullptr);
    EXPECT_EQ(m_flow->m_nOverlayCount, 1u);
}

TEST_F(LandscapeScreenTest, HintsShowOnlyWhenSwitchedOn)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        g_pGameDataMan->GetSaveGameData()->SetbShowHints(on);
        // The hint number is static and carries on from one screen to the next. It runs from 1 to
        // 27 and wraps: after 5 comes 6, and after 27 comes 27 % 27 + 1 = 1. A value of 0 means no
        // hint has been shown yet, in which case only the range can be checked. With hints off,
        // the number must not move.
        const uint32_t before = LS::s_uHint;
        Open();
        EXPECT_EQ(m_screen->m_bHintShown, on);
        if (on) {
            EXPECT_GE(LS::s_uHint, 1u);
            EXPECT_LE(LS::s_uHint, 27u);
            if (before) {
                EXPECT_EQ(LS::s_uHint, before % 27 + 1);
            }
        } else {
            EXPECT_EQ(LS::s_uHint, before);
        }
        m_screen->Shutdown();
        m_screen = nullptr;
    }
}

TEST_F(LandscapeScreenTest, TheLeavingFlowAndADemoMatch)
{
    Open();
    m_flow->m_eState = kGameFlowLeave;
    // Set so that the check below can see Update clear it while the flow is leaving.
    m_flow->m_bBusy = 1;
    EXPECT_EQ(m_screen->Update(0), 1u);
    EXPECT_EQ(m_flow->m_bBusy, 0) << "the leave state waits on it";
    m_flow->m_eState = kGameFlowMatch;
    // In a demo nobody taps start, so a single Update has to accept the finished landscape by
    // itself. The flag sits on the global data manager and is put back straight after the call.
    g_pGameDataMan->m_bDemoMatch = 1;
    m_gen->m_State = RandomLandscape::kFinished;
    EXPECT_EQ(m_screen->Update(0), 20u);
    g_pGameDataMan->m_bDemoMatch = 0;
    EXPECT_EQ(m_screen->m_eState, uint32_t{LS::kStateWaitingForLandscape});
    EXPECT_TRUE(m_screen->IsReady()) << "a demo takes the landscape it has";
}

}  // namespace
