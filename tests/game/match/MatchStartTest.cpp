// The match logic assembling a match: the world, the wait for the landscape and the players,
// the welcome messages, the actors and rules, the network teams, suspension and restart.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/app/GameFlow.h"
#include "game/app/GameLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/save/SaveData.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/LoadMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/Tutorial1.h"
#include "game/hud/Tutorial2.h"
#include "game/hud/Tutorial3.h"
#include "game/hud/HudMan.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "game/match/input/ReplayMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/world/CameraMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/landscape/iPhoneLandscape.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "tests/game/data/setup/GameDataManTest.h"
#include "tests/support/DebugCapture.h"

namespace {

using Classes = std::vector<QimClass*>;

// The world tasks in the order the match logic adopts them. The tests compare whole vectors, so a
// changed order of creation fails just as a missing task does.
const Classes kWorld = {ActivityMan::GetClassObject(),  CollisionMan::GetClassObject(),
                        BackgroundMan::GetClassObject(), LandscapeMan::GetClassObject(),
                        ExplosionMan::GetClassObject(),  CameraMan::GetClassObject()};
const Classes kActors = {PellumMan::GetClassObject(), WeaponMan::GetClassObject(), StatsMan::GetClassObject(),
                         MiscLogicData::GetClassObject(), CrateMan::GetClassObject()};

const Classes kTurnMatchEnd = {TurnLogic::GetClassObject(), HudMan::GetClassObject()};

Classes operator+(Classes a, const Classes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Fixture that drives one GameLogic by hand: Begin creates it, Step gives it one tick and returns
// the state reached, and Children and Messages show what that tick left. The default is a turn
// match on a picture level. A test changes the set-up before Begin, because the world is already
// built when Begin returns.
class MatchStart : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        SetDeviceType(5);
        MakeStore();
        Man().SetupQuickGame(kGameBeginner, 0);
        Game().SetLevelType(kLevelTypeImageFile);
        Game().SetLogicType(kLogicTypeTurn);
        // These flags are static and outlive a GameLogic, so one test would otherwise use up the
        // messages that the next one expects.
        GameLogic::s_bPracticeShown = GameLogic::s_bSurvivalIntroShown = 0;
        m_root = Make("root");
        GameTest::Man().SetRoot(m_root);
    }
    void TearDown() override
    {
        m_logic = nullptr;
        GameTest::Man().ClearRoot();
        m_root = nullptr;
        iPhoneLandscape::ResetPixelBuffer();
        GameDataManTest::TearDown();
    }
    // The match logic as the game flow makes it: initialised at once, then under the root.
    void Begin()
    {
        m_logic = static_cast<GameLogic*>(CreateTaskObject(CLSID_GameLogic));
        ASSERT_TRUE(m_logic);
        m_logic->Init();
        ASSERT_EQ(GameTest::Man().AddTask(m_root, m_logic.get()), S_OK);
    }
    uint32_t Step()
    {
        m_logic->Update(0);
        return m_logic->GetState();
    }
    Classes Children() const
    {
        Classes c;
        for (TaskObject* t = m_logic->GetFirstChild(); t; t = t->GetNextSibling()) c.push_back(t->GetClass());
        return c;
    }
    void ClearMessages()
    {
        if (GenericScreen* screen = GenericScreen::GetInstance())
            while (screen->GetMessageCount() > 0) screen->RemoveMessage(screen->GetMessageId(0).c_str());
    }
    // A finger on the screen for one step answers the match logic's message.
    uint32_t StepTouched()
    {
        // The touch flag is global, so it goes down right after the tick; left up, it could answer
        // a later message too.
        g_bTouchActive = true;
        const uint32_t state = Step();
        g_bTouchActive = false;
        return state;
    }
    // Gives a message as its id, a colon and its text. The list is empty both when there is no
    // GenericScreen and when the screen holds no messages.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        if (GenericScreen* screen = GenericScreen::GetInstance())
            for (int32_t n = 0; n < screen->GetMessageCount(); ++n)
                texts.push_back(screen->GetMessageId(n) + ":" + screen->GetMessageText(n));
        return texts;
    }

    TestGameTask* m_root = nullptr;
    QimPtr<GameLogic> m_logic;
};

// With no landscape screen there is nothing to wait for: the first tick leaves WaitLandscape, and
// the second, with no network match, leaves WaitPlayers and creates the actors, the rules and the
// HUD.
TEST_F(MatchStart, APictureLevelBuildsTheWorldThenTheMatchAtTheNextTicks)
{
    Begin();
    EXPECT_EQ(Children(), kWorld);
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicWaitLandscape});
    EXPECT_EQ(m_logic->m_pLandscapeScreen, nullptr);
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers});
    EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});
    EXPECT_TRUE(m_logic->IsInStateSeven());
    EXPECT_EQ(Children(), kWorld + kActors + kTurnMatchEnd);
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(CameraMan::GetInstance(), nullptr);
    EXPECT_EQ(CameraMan::GetInstance()->GetCamera()->m_uZoomLevel, 1u);
}

// Walks two waits in turn, first for the screen to finish and then for the network. A network that
// is merely not busy does not start the match; it has to be idle.
TEST_F(MatchStart, AGeneratedLandscapeWaitsForItsScreen)
{
    Game().SetLevelType(kLevelTypeQuickRand);
    Game().SetRandLandSeed(0);
    NetworkMan net;
    Begin();
    EXPECT_EQ(Children(), kWorld + Classes(1, LandscapeScreen::GetClassObject()));
    LandscapeScreen* screen = m_logic->m_pLandscapeScreen;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LandscapeScreen::s_nLastGeneration, -1);
    EXPECT_TRUE(screen->m_bAccepted) << "nothing to choose";
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitLandscape}) << "not yet finished";
    screen->m_bFinished = true;
    // As the host of a match, so that the report of the loaded landscape is taken.
    net.SetFlagsForTests({kNetworkMatchOpen, kNetworkHost});
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers});
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLoaded);
    net.SetFlagsForTests({kNetworkBusy});
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers});
    net.SetFlagsForTests({});  // neither running nor idle
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers});
    net.SetFlagsForTests({kNetworkIdle});
    EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});
    EXPECT_EQ(m_logic->m_pLandscapeScreen, nullptr);
    EXPECT_EQ(LandscapeScreen::GetInstance(), nullptr) << "removed and released";
    EXPECT_EQ(Children(), kWorld + kActors + kTurnMatchEnd);
}

// The screen stays unfinished throughout. As host the logic keeps waiting for it; once the host
// flag is gone the next tick moves on, and no loaded report is requested.
TEST_F(MatchStart, APeerWaitingMovesOnWithoutTheLandscape)
{
    Game().SetLevelType(kLevelTypeElectRand);
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen, kNetworkHost});
    Begin();
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitLandscape});
    net.SetFlagsForTests({kNetworkMatchOpen});
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers});
    EXPECT_EQ(net.GetRequestedAction(), kNetActionNone);
}

// The firing range shows its message at the first tick, before the wait for the players, so the
// answer leads to WaitPlayers and not straight to Running. The static shown flag survives
// RestartMatch, so the rebuilt match does not stop for the message again.
TEST_F(MatchStart, ThePracticeMessageShowsOncePerRunAndARestartRebuildsTheWorld)
{
    Game().SetLogicType(kLogicTypeFireingRange);
    Begin();
    EXPECT_EQ(Step(), uint32_t{kGameLogicMessage});
    EXPECT_EQ(Messages(), std::vector<std::string>{"GameLogic:FEText.PracticeText"});
    ASSERT_NE(GenericScreen::GetInstance(), nullptr);
    EXPECT_EQ(GenericScreen::GetInstance()->GetParent(), m_root) << "made under the root";
    EXPECT_EQ(Step(), uint32_t{kGameLogicMessage});
    EXPECT_EQ(StepTouched(), uint32_t{kGameLogicWaitPlayers});
    EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});

    // The restart spends a tick on each change of state: RestartWait, RestartClear, CreateWorld,
    // WaitLandscape. The old children are gone once CreateWorld is reached, so the new world does
    // not land beside the old one.
    m_logic->RestartMatch();
    EXPECT_EQ(m_logic->GetState(), uint32_t{kGameLogicRestartWait});
    EXPECT_EQ(Step(), uint32_t{kGameLogicRestartClear});
    EXPECT_EQ(Step(), uint32_t{kGameLogicCreateWorld});
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitLandscape});
    EXPECT_EQ(Children(), kWorld);
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers}) << "no second practice message";
    EXPECT_TRUE(Messages().empty());
}

// The cases run as successive matches, so their order counts: the second survival case expects no
// message because the first has set the static flag. Challenges 6 and 0 have a welcome and 7 has
// none, while the soak test, bit 13 of the cheat mask, drops the welcome that 6 would show.
TEST_F(MatchStart, WelcomeMessagesByLogicAndChallenge)
{
    struct Case {
        LogicType logic;
        uint32_t challenge;
        bool soakTest;
        const char* message;  // null: the match starts at once
    };
    // The double backslash puts a literal backslash and an n into the expected text, not a line
    // break.
    const Case cases[] = {
        {kLogicTypeChallenge, 6, false, "GameLogic:FEText.MedievalWelcome\\n\\nFEText.BeginGame"},
        {kLogicTypeChallenge, 0, false, "GameLogic:FEText.ManhattanWelcome\\n\\nFEText.BeginGame"},
        {kLogicTypeChallenge, 7, false, nullptr},
        {kLogicTypeChallenge, 6, true, nullptr},
        {kLogicTypeSurvival, 0, false, "GameLogic:FEText.SurvivalIntro"},
        {kLogicTypeSurvival, 0, false, nullptr},  // once per run
        {kLogicTypeWarZone, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logic << " " << c.challenge << " " << c.soakTest);
        // GenericScreen hangs under the root and not under the logic, so its messages can outlast
        // the match of the case before.
        ClearMessages();
        Game().SetLogicType(c.logic);
        Game().SetCurrentChallenge(c.challenge);
        Game().SetCheatMask(static_cast<CheatEnum>(c.soakTest ? 1u << 13 : 0));
        if (m_logic) GameTest::Man().RemoveTask(m_root, m_logic.get());
        m_logic = nullptr;
        Begin();
        Step();
        if (!c.message) {
            EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});
            EXPECT_TRUE(Messages().empty());
            continue;
        }
        EXPECT_EQ(Step(), uint32_t{kGameLogicMessage});
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(Children(), kWorld) << "the actors wait for the message";
        EXPECT_EQ(StepTouched(), uint32_t{kGameLogicRunning});
    }
}

// The rules object sits between the actors and the HUD. For a tutorial the level code picks it: 0,
// 1 and 2 have their own class and 3 gets BaseTutorial. Type 9 has no rules, so that match has 6 +
// 5 + 1 = 12 children where a turn match has 13.
TEST_F(MatchStart, TheMatchLogicByLogicTypeAndLevelCode)
{
    struct Case {
        LogicType logic;
        uint32_t code;
        QimClass* rules;  // null: none
    };
    const Case cases[] = {
        {kLogicTypeTurn, 0, TurnLogic::GetClassObject()},    {kLogicTypeFireingRange, 0, TurnLogic::GetClassObject()},
        {kLogicTypeTutorial, 0, Tutorial1::GetClassObject()}, {kLogicTypeTutorial, 1, Tutorial2::GetClassObject()},
        {kLogicTypeTutorial, 2, Tutorial3::GetClassObject()}, {kLogicTypeTutorial, 3, BaseTutorial::GetClassObject()},
        {static_cast<LogicType>(9), 0, nullptr},
    };
    // Marks the practice message as shown; otherwise the firing range case would stop in Message
    // and miss Running at the second tick.
    GameLogic::s_bPracticeShown = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logic << " " << c.code);
        Game().SetLogicType(c.logic);
        Game().SetLevelCode(c.code);
        if (m_logic) GameTest::Man().RemoveTask(m_root, m_logic.get());
        m_logic = nullptr;
        Begin();
        Step();
        EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});
        Classes expected = kWorld + kActors;
        if (c.rules) expected.push_back(c.rules);
        expected.push_back(HudMan::GetClassObject());
        EXPECT_EQ(Children(), expected);
    }
}

// The camera, the background and the HUD stay awake during a suspension while the other children,
// rules and actors included, are stopped. Resuming has to clear the flag on the whole list.
TEST_F(MatchStart, SuspendKeepsTheViewRunning)
{
    Begin();
    Step();
    Step();
    m_logic->SuspendMatch();
    for (TaskObject* t = m_logic->GetFirstChild(); t; t = t->GetNextSibling()) {
        const bool awake = t->GetClass() == CameraMan::GetClassObject() ||
                           t->GetClass() == BackgroundMan::GetClassObject() || t->GetClass() == HudMan::GetClassObject();
        EXPECT_EQ(t->m_bSuspended, awake ? 0 : 1);
    }
    m_logic->ResumeMatch();
    for (TaskObject* t = m_logic->GetFirstChild(); t; t = t->GetNextSibling()) EXPECT_EQ(t->m_bSuspended, 0);
}

TEST_F(MatchStart, IndestructibleLandAndTheRecording)
{
    QimPtr<ReplayMan> replay(static_cast<ReplayMan*>(CreateTaskObject(CLSID_ReplayMan)));
    replay->Init();
    for (bool destructible : {true, false}) {
        SCOPED_TRACE(destructible);
        Man().GetCurrentScheme()->SetDestructibleLand(destructible);
        if (m_logic) GameTest::Man().RemoveTask(m_root, m_logic.get());
        m_logic = nullptr;
        Begin();
        Step();
        Step();
        ASSERT_NE(g_pLandscapeMan, nullptr);
        // Bit 0 of the landscape flags is the reverse of the scheme's setting: it is 1 when the
        // land cannot be destroyed.
        EXPECT_EQ(g_pLandscapeMan->GetLandscape()->GetFlags() & 1u, destructible ? 0u : 1u);
        EXPECT_TRUE(replay->IsRecording());
        EXPECT_TRUE(GameTest::Man().IsRequestPending()) << "the first snapshot of the match";
    }
}

// The load-replay value is set before Begin because it acts while the world is created: the
// picture level from SetUp becomes FixedRand, and so a landscape screen appears. The replay plays
// once the match is running.
TEST_F(MatchStart, AResumedMatchRegeneratesItsLandscapeAndReplays)
{
    QimPtr<ReplayMan> replay(static_cast<ReplayMan*>(CreateTaskObject(CLSID_ReplayMan)));
    replay->Init();
    Man().GetDebug().nLoadReplay = 1;
    Begin();
    EXPECT_EQ(Game().GetLevelType(), kLevelTypeFixedRand);
    ASSERT_NE(m_logic->m_pLandscapeScreen, nullptr);
    m_logic->m_pLandscapeScreen->m_bFinished = m_logic->m_pLandscapeScreen->m_bAccepted = true;
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers});
    EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});
    EXPECT_TRUE(replay->IsPlaying());
    Man().GetDebug().nLoadReplay = 0;
}

// The seed file of an interrupted match: its magic 0x12340012 and the seed, little-endian.
std::string SeedFile(uint32_t seed)
{
    // For the seed 12345, which is 0x3039, the bytes are 12 00 34 12 39 30 00 00. The explicit
    // length matters, as a plain C string would end at the zero in second place.
    const uint8_t b[8] = {0x12, 0x00, 0x34, 0x12, uint8_t(seed), uint8_t(seed >> 8), uint8_t(seed >> 16), uint8_t(seed >> 24)};
    return std::string(reinterpret_cast<const char*>(b), 8);
}

// Creates missing folders and replaces an earlier file of that name. An empty folder name means
// the save folder itself.
void PutSaveFile(const std::string& folder, const char* pName, const std::string& bytes)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(SaveLocationTable::GetInstance()->GetSavePath()) / folder;
    fs::create_directories(dir);
    std::FILE* f = std::fopen((dir / pName).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Plants a seed file or none, resumes, and checks which seed the landscape gets. A short, wrongly
// marked or absent file gives seed 0 and a line in the log, yet a landscape is still generated. An
// active turn-based match reads its own folder: 12345 is taken although the save folder holds 999.
TEST_F(MatchStart, AResumedMatchTakesItsLandscapeSeedFromTheSeedFile)
{
    struct Case {
        const char* what;
        std::string local;  // "seeddata" in the save folder; empty: none
        bool async;         // a turn-based match is active, with 12345 in its folder
        uint32_t seed;
    };
    // The short file keeps its whole magic but has 6 of the 8 bytes, so half a seed is present and
    // must not be used. The wrong magic differs in its first byte alone, 0x13 for 0x12.
    const Case cases[] = {
        {"stored", SeedFile(12345), false, 12345},
        {"the turn-based match's own", SeedFile(999), true, 12345},
        {"short", SeedFile(12345).substr(0, 6), false, 0},
        {"wrong magic", "\x13" + SeedFile(12345).substr(1), false, 0},
        {"absent", "", false, 0},
    };
    Man().GetDebug().nLoadReplay = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveData::DeleteSeedFile(nullptr);
        if (!c.local.empty()) PutSaveFile("", "seeddata", c.local);
        // Lives until the end of the loop body, so the turn-based match of one case is over when
        // the next begins.
        std::optional<AsyncMatchScope> async;
        if (c.async) {
            async.emplace().PlayAsActive(true);
            PutSaveFile("AsyncSnapshots/m1", "seeddata", SeedFile(12345));
        }
        Game().SetLevelType(kLevelTypeImageFile);
        // No case expects 777, so a seed left untouched by the resume would show up, even where
        // the result is 0.
        Game().SetRandLandSeed(777);
        if (m_logic) GameTest::Man().RemoveTask(m_root, m_logic.get());
        m_logic = nullptr;
        DebugCapture log;
        Begin();
        EXPECT_EQ(Game().GetLevelType(), kLevelTypeFixedRand);
        EXPECT_EQ(Game().GetRandLandSeed(), c.seed);
        EXPECT_NE(m_logic->m_pLandscapeScreen, nullptr) << "generated from the seed";
        const std::string text = log.Text();
        const bool logged = text.find("GameLogic::CreateWorld no landscape seed to resume; seed 0\n") != std::string::npos;
        EXPECT_EQ(logged, c.seed == 0) << text;
    }
    Man().GetDebug().nLoadReplay = 0;
    SaveData::DeleteSeedFile(nullptr);
}

// A fresh survival match would stop in Message at the second tick; a resumed one goes through to
// Running. The shown flag is set even though no message came up.
TEST_F(MatchStart, AResumedSurvivalMatchStartsWithoutItsIntro)
{
    PutSaveFile("", "seeddata", SeedFile(12345));
    Man().GetDebug().nLoadReplay = 1;
    Game().SetLogicType(kLogicTypeSurvival);
    Begin();
    m_logic->m_pLandscapeScreen->m_bFinished = m_logic->m_pLandscapeScreen->m_bAccepted = true;
    EXPECT_EQ(Step(), uint32_t{kGameLogicWaitPlayers});
    EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(GameLogic::s_bSurvivalIntroShown, 1) << "nor later in this run";
    Man().GetDebug().nLoadReplay = 0;
    SaveData::DeleteSeedFile(nullptr);
}

TEST_F(MatchStart, AFingerDownAnswersTheStartMessageInTheSameTick)
{
    struct Case {
        LogicType logic;
        bool touch;
        uint32_t after;
    };
    const Case cases[] = {
        {kLogicTypeFireingRange, true, kGameLogicWaitPlayers},  // practice goes on as from state 1
        {kLogicTypeSurvival, true, kGameLogicRunning},
        {kLogicTypeSurvival, false, kGameLogicMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.logic << " " << c.touch);
        // Both flags are lowered for each case, or the second survival case would not get its
        // message.
        GameLogic::s_bPracticeShown = GameLogic::s_bSurvivalIntroShown = 0;
        Game().SetLogicType(c.logic);
        if (m_logic) GameTest::Man().RemoveTask(m_root, m_logic.get());
        m_logic = nullptr;
        Begin();
        // The practice message comes at the first tick and the survival intro at the second, so
        // survival needs one tick more to reach Message.
        if (c.logic != kLogicTypeFireingRange) Step();
        ASSERT_EQ(Step(), uint32_t{kGameLogicMessage});
        g_bTouchActive = c.touch;
        EXPECT_EQ(Step(), c.after);
        g_bTouchActive = false;
        EXPECT_EQ(Messages().empty(), c.touch);
        ClearMessages();
    }
}

// The loading phase falls from 3 to 0 at the tick that starts the match, not when the world is
// built. With m_bLocked set it stays at 3, though the match starts just the same.
TEST_F(MatchStart, StartingTheMatchEndsTheLoadingPhaseUnlessTheFlowHoldsTheLock)
{
    for (const uint8_t locked : {0, 1}) {
        SCOPED_TRACE(int(locked));
        LoadMan load;
        load.m_bLocked = locked;
        ASSERT_EQ(load.m_uPhase, 3u) << "as no boot has closed it";
        if (m_logic) GameTest::Man().RemoveTask(m_root, m_logic.get());
        m_logic = nullptr;
        Begin();
        Step();
        EXPECT_EQ(load.m_uPhase, 3u) << "the world alone leaves it";
        EXPECT_EQ(Step(), uint32_t{kGameLogicRunning});
        EXPECT_EQ(load.m_uPhase, locked ? 3u : 0u);
    }
}

// Adds a network session to MatchStart. Join provides the players and their teams, and Publish
// writes m_mirror, the host's set-up, into the session mirror for the match logic to take up. Both
// come before Begin; a test leaves out Publish to get a session without game data.
class NetworkMatchStart : public MatchStart {
protected:
    void SetUp() override
    {
        MatchStart::SetUp();
        // Open and idle but not host: the logic acts as a peer, and the wait for the players can
        // end at once.
        m_net.SetFlagsForTests({kNetworkMatchOpen, kNetworkIdle});
        m_mirror = QimPtr<GameData>(CreateDataObject<GameData>());
        m_mirror->SetScheme(Man().GetCurrentScheme());
        m_mirror->SetLevelType(kLevelTypeImageFile);
        ASSERT_FALSE(Man().GetThemes().empty());
        m_mirror->SetThemeName(XString(Man().GetThemes()[0].Name));
        m_pSessionMirror = tNetMemory::New<tNetMirror>();
        m_pSessionMirror->HoldForTests();
        m_net.SetMirrorForTests(m_pSessionMirror);
    }
    void TearDown() override
    {
        m_logic = nullptr;
        // The mirror is detached from m_net before it is deleted, so the manager is not left
        // pointing at freed memory.
        m_net.SetMirrorForTests(nullptr);
        tNetMemory::Delete(m_pSessionMirror);
        m_teams.clear();
        m_mirror = nullptr;
        MatchStart::TearDown();
    }
    // The position in ids becomes the player's key and the team's index. The team sizes differ so
    // that a mix-up shows: the count is read after the push, so ids 5, 9, 7 get 2, 3 and 4
    // pellums.
    void Join(std::initializer_list<uint32_t> ids)
    {
        m_players.clear();
        m_teams.clear();
        std::vector<tNetPlayer*> players;
        for (uint32_t id : ids) {
            const uint16_t key = static_cast<uint16_t>(m_players.size());
            m_players.emplace_back().SetForTests(static_cast<uint8_t>(id), {kNetPlayerJoined}, "", key);
            players.push_back(&m_players.back());
            m_teams.push_back(Man().CreateTeamData(0, static_cast<uint32_t>(m_teams.size()), false, 0));
            m_teams.back()->SetNumPellums(1 + static_cast<uint32_t>(m_teams.size()));
        }
        m_net.SetPlayersForTests(players);
        for (size_t k = 0; k < m_teams.size(); ++k) m_net.SendGameDataToPlayer(static_cast<uint16_t>(k), m_teams[k]);
    }
    // Runs a start that has to fail: the second tick ends in Idle instead of Running, the flow is
    // asked for the front end, and no actors join the world. A further tick must not try again.
    void ExpectTheMatchLeft()
    {
        GameFlow flow;
        Begin();
        Step();
        EXPECT_EQ(Step(), uint32_t{kGameLogicIdle});
        EXPECT_EQ(flow.m_eRequest, uint32_t{kFlowRequestToFrontEnd});
        EXPECT_EQ(Children(), kWorld) << "no match started";
        EXPECT_EQ(Step(), uint32_t{kGameLogicIdle});
    }
    // The host's set-up in the session mirror.
    void Publish()
    {
        // The session gets m_mirror as it is at this moment, so changes to the set-up belong
        // before the call.
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(NetworkLink::WriteContainer(m_mirror, &bytes, &length));
        ASSERT_TRUE(m_pSessionMirror->SetData(bytes, length));
    }

    NetworkMan m_net;
    QimPtr<GameData> m_mirror;
    tNetMirror* m_pSessionMirror = nullptr;
    // A deque, because Join keeps pointers to earlier players while it appends; a vector would
    // move them as it grows.
    std::deque<tNetPlayer> m_players;
    std::vector<QimPtr<TeamData>> m_teams;
};

// The order of joining does not decide the order of play: 5, 9, 7 join and 9, 7, 5 play. The team
// names carry the ids, although Join gives the players empty names.
TEST_F(NetworkMatchStart, TheSessionsPlayersBecomeTeamsByDescendingId)
{
    Join({5, 9, 7});
    Publish();
    Begin();
    Step();
    Step();
    // The match plays a copy of the host's set-up with a copy of each player's team.
    const GameData* game = Man().GetGameData();
    ASSERT_TRUE(game);
    EXPECT_NE(game, m_mirror.get());
    EXPECT_EQ(game->GetLevelType(), kLevelTypeImageFile);
    std::vector<std::string> names;
    std::vector<uint32_t> ids;
    for (uint32_t t = 0; t < game->m_Team.GetCount(); ++t) {
        names.push_back(game->m_Team[t]->GetTeamName().c_str());
        ids.push_back(game->m_Team[t]->GetPlayerID());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Team 9", "Team 7", "Team 5"}));
    EXPECT_EQ(ids, (std::vector<uint32_t>{9, 7, 5}));
    // The sizes stay with their owners through the sorting: Join gave id 9 three pellums, id 7
    // four and id 5 two.
    EXPECT_EQ(game->GetNumPellums(), 3u + 4u + 2u);
    // Slots in the order of play.
    EXPECT_EQ(m_players[1].m_nTeamSlot, 0);
    EXPECT_EQ(m_players[2].m_nTeamSlot, 1);
    EXPECT_EQ(m_players[0].m_nTeamSlot, 2);
    EXPECT_EQ(m_logic->m_State.m_NetPlayers[0].uId, 9u);
}

// Publish is left out, so the session mirror holds no set-up, and joined players alone do not
// start a match.
TEST_F(NetworkMatchStart, WithoutGameDataTheMatchIsLeft)
{
    Join({5, 9});
    ExpectTheMatchLeft();
}

// The theme is replaced before Publish, so the set-up does arrive and is turned down for a theme
// that does not exist.
TEST_F(NetworkMatchStart, ASetUpNoMatchCanBePlayedFromIsLeft)
{
    Join({5, 9});
    m_mirror->SetThemeName(XString("NoSuchTheme"));
    Publish();
    ExpectTheMatchLeft();
    // The refused set-up must not have become the current game data.
    EXPECT_NE(Man().GetGameData()->GetThemeName(), XString("NoSuchTheme"));
}

}  // namespace
