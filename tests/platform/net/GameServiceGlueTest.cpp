// The game-service glue against our folder service: achievements earned, reported one at a
// time and confirmed; scores before achievements; sign-in, failures and an unavailable service;
// what the delegate hears, on the main thread only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "net/async/GCTurnBasedMatchHelper.h"
#include "net/service/GameCenterInterface.h"
#include "net/service/GameCenterManager.h"
#include "net/async/TurnBasedService.h"
#include "platform/net/FolderGameService.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestMainQueue.h"

namespace {

// A file that cannot be opened reads as the empty text, the same as an empty file, so a test that
// must tell the two apart asks the file system instead.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next call reads it. Old content is replaced. The folder has to exist: a stream that fails to
// open drops the text without a word.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A root view controller that answers the sign-in's outcome and the leaderboards only, noting
// each call and the thread it came on.
class RecordingDelegate : public GameServiceDelegate {
public:
    bool PerformSelector(const std::string& selector, const std::string* pArg, const std::string& error) override
    {
        // Returning false stands for a delegate that lacks the method, which the glue answers with
        // its "Missed Method" line.
        if (selector != "processGameCenterAuth:" && selector != "showLeaderboard") return false;
        // A null argument is noted as "-", so a sign-in without argument or error reads
        // "processGameCenterAuth:(-, )".
        calls.push_back(selector + "(" + (pArg ? *pArg : "-") + ", " + error + ")");
        threads.push_back(std::this_thread::get_id());
        return true;
    }
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

class GameServiceGlueTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The save store and its location table are shared by the whole process, so they are reset
        // before and after each test; otherwise an achievement confirmed in one test would already
        // read 2 in the next.
        SaveLocationTable::Reset();
        SaveStore::Reset();
        m_ServiceFolder = m_folders.Writable() + "/service";
        std::filesystem::create_directories(m_ServiceFolder);
        Write(m_ServiceFolder + "/player.json", R"({"id":"G:7","alias":"Ann","signedIn":true})");
        Install();
    }
    void TearDown() override
    {
        // Completions run on the service's own thread and write through the glue, so the service
        // is first brought to rest, then taken out of the glue, and destroyed only when nothing
        // there points to it.
        if (m_pService) m_pService->WaitIdle();
        GameCenterManager::theInstance()->SetService(nullptr);
        GameCenterManager::theInstance()->SetDelegate(nullptr);
        GameCenterManager::theInstance()->SetMainThreadQueue({}, {});
        GCTurnBasedMatchHelper::theInstance()->SetService(nullptr);
        GameCenterInterface::Reset();
        m_pService.reset();
        SaveStore::Reset();
        SaveLocationTable::Reset();
    }
    void Install()
    {
        // Tests call this again after changing player.json, to start over with a service that has
        // read the new file. The old service must be idle and detached first, because the
        // assignment to m_pService destroys it.
        if (m_pService) m_pService->WaitIdle();
        GameCenterManager::theInstance()->SetService(nullptr);
        m_pService = std::make_unique<FolderGameService>(m_ServiceFolder, false);
        GameCenterInterface::Reset();
        GameCenterManager::theInstance()->SetService(m_pService.get());
        // Init comes after SetService, so that it meets the new service and not the null one set
        // above.
        GameCenterInterface::Init();
    }
    // One game-flow tick's submission, waited for.
    void Tick()
    {
        // SubmitNext only starts a report. Waiting for the service means its completion has run
        // too, so a test may check the keys and files right after a tick.
        GameCenterInterface::SubmitNext(true);
        m_pService->WaitIdle();
    }
    // The key reads 1 once the achievement is earned and 2 once the service has confirmed it.
    static uint32_t Achievement(int n) { return Store()->GetUInt(("AchievementId_" + std::to_string(n)).c_str()); }
    // The key holds the score still waiting to be sent and goes to 0 when the report succeeds, so
    // 0 also means that nothing is waiting.
    static uint32_t Score(int n) { return Store()->GetUInt(("leaderboard_" + std::to_string(n) + "_score").c_str()); }
    static SaveStore* Store() { return SaveStore::GetInstance(); }
    std::string Achievements() const { return Read(m_ServiceFolder + "/achievements.json"); }
    std::string Scores() const { return Read(m_ServiceFolder + "/scores.json"); }
    std::string Events() const { return Read(m_folders.Writable() + "/AnalyticsEvents.jsonl"); }

    StorageTestFolders m_folders;
    std::string m_ServiceFolder;
    std::unique_ptr<FolderGameService> m_pService;
};

TEST_F(GameServiceGlueTest, AnAchievementGoesFromEarnedToConfirmedAndNeverBack)
{
    // The lifetime minutes travel with the trophy event as text: 42 here becomes "42" in the line
    // expected below.
    Store()->SetUInt("LifeTimeMinutes", 42);
    GameCenterInterface::ReportAchievement(3);
    // The second call finds the key at 1 already and adds neither a state change nor a second
    // event.
    GameCenterInterface::ReportAchievement(3);
    EXPECT_EQ(Achievement(3), 1u);
    EXPECT_EQ(Events(),
              R"({"event":"Trophy","parameters":{"kTrophyProdForVictory":"42"},"timed":false,"type":"event"})"
              "\n");
    DebugCapture log;
    Tick();
    EXPECT_EQ(Achievement(3), 2u);
    EXPECT_EQ(Achievements(), "{\n  \"3\": 100.0\n}\n");
    EXPECT_NE(log.Text().find("Attempt to submit Achievement 3\n"), std::string::npos);
    EXPECT_NE(log.Text().find("Submited Achievement 3 completed with success\n"), std::string::npos);
    // Earning a confirmed achievement again must leave the 2 alone. Falling back to 1 would make
    // the next tick report it once more.
    GameCenterInterface::ReportAchievement(3);
    EXPECT_EQ(Achievement(3), 2u);
    log.Clear();
    Tick();
    EXPECT_EQ(log.Text().find("Attempt"), std::string::npos) << "nothing is left to report";
    EXPECT_EQ(Events().find('\n'), Events().size() - 1) << "one event per name";
}

TEST_F(GameServiceGlueTest, OneReportATickScoresFirstLowerNumbersFirst)
{
    // Everything is stored out of order, so the order seen must come from the numbers: the four
    // ticks send score 7, score 12, achievement 2 and achievement 9.
    GameCenterInterface::ReportAchievement(9);
    GameCenterInterface::ReportAchievement(2);
    GameCenterInterface::StoreLeaderboardScore(12, 5000);
    // Board 4 is the lowest number stored. If its 0 counted as a score it would take the first
    // tick, and board 7 would still hold 321 after it.
    GameCenterInterface::StoreLeaderboardScore(4, 0);
    GameCenterInterface::StoreLeaderboardScore(7, 321);
    Tick();
    EXPECT_EQ(Score(7), 0u);
    EXPECT_EQ(Score(12), 5000u);
    EXPECT_EQ(Achievement(2), 1u);
    Tick();
    EXPECT_EQ(Score(12), 0u);
    EXPECT_EQ(Achievement(2), 1u);
    EXPECT_EQ(Scores(), R"([
  {
    "category": "7",
    "player": "G:7",
    "value": 321
  },
  {
    "category": "12",
    "player": "G:7",
    "value": 5000
  }
]
)") << "the score of 0 is never reported";
    Tick();
    EXPECT_EQ(Achievement(2), 2u);
    EXPECT_EQ(Achievement(9), 1u);
    Tick();
    EXPECT_EQ(Achievement(9), 2u);
    EXPECT_EQ(Achievements(), "{\n  \"2\": 100.0,\n  \"9\": 100.0\n}\n");
}

TEST_F(GameServiceGlueTest, AnAchievementTheServiceHoldsAtFullIsConfirmedWithoutAReport)
{
    // Compact: a report would write the file again in the service's own layout. Identifiers
    // that are not ours are ignored.
    const std::string held = R"({"5":100,"28":100,"abc":100,"05":100,"6":50})";
    Write(m_ServiceFolder + "/achievements.json", held);
    GameCenterInterface::ReportAchievement(5);
    DebugCapture log;
    Tick();
    EXPECT_EQ(Achievement(5), 2u);
    EXPECT_EQ(Achievements(), held);
    // Achievement numbers end at 27, so "28" is the first one past the table and is named in the
    // log rather than stored.
    EXPECT_NE(log.Text().find("achievement \"28\" of the service ignored"), std::string::npos) << log.Text();
    // One held below full is reported at full.
    GameCenterInterface::ReportAchievement(6);
    Tick();
    EXPECT_EQ(Achievement(6), 2u);
    EXPECT_NE(Achievements().find("\"6\": 100.0"), std::string::npos) << Achievements();
}

TEST_F(GameServiceGlueTest, EarnedWhileSignedOutItGoesAfterTheNextSignIn)
{
    Write(m_ServiceFolder + "/player.json", R"({"id":"G:7","alias":"Ann","signedIn":false})");
    // Signing out takes a new service that starts from the changed file. The sign-in further down
    // needs none, since AuthenticateLocalUser reads player.json again.
    Install();
    EXPECT_TRUE(GameCenterInterface::IsAvailable());
    EXPECT_FALSE(GameCenterInterface::IsPlayerAuthenticated());
    GameCenterInterface::ReportAchievement(1);
    Tick();
    EXPECT_EQ(Achievement(1), 1u);
    // A tick while signed out must not leave the glue busy, or the tick after the sign-in would be
    // turned away and the achievement would stay at 1.
    EXPECT_FALSE(GameCenterInterface::IsBusy());
    Write(m_ServiceFolder + "/player.json", R"({"id":"G:7","alias":"Ann","signedIn":true})");
    DebugCapture log;
    GameCenterInterface::AuthenticateLocalUser();
    m_pService->WaitIdle();
    EXPECT_NE(log.Text().find("Game service: the sign-in view is shown\n"), std::string::npos);
    EXPECT_NE(log.Text().find("Notification received - player is signed in to Game Center\n"), std::string::npos);
    EXPECT_TRUE(GameCenterInterface::IsPlayerAuthenticated());
    Tick();
    EXPECT_EQ(Achievement(1), 2u);
}

TEST_F(GameServiceGlueTest, TheDelegateHearsOfTheSignInAndTheViewsOnTheMainThreadAndTheMatchesOfThePlayer)
{
    TestMainQueue mainThread;
    RecordingDelegate delegate;
    TurnBasedService matches(m_folders.Writable() + "/matches");
    GCTurnBasedMatchHelper::theInstance()->SetService(&matches);
    Write(m_ServiceFolder + "/player.json", R"({"id":"G:7","alias":"Ann","signedIn":false})");
    Install();
    // Install has run Init without a delegate, so a second Init hands it over.
    GameCenterInterface::Init(&delegate);
    // A sign-in that fails tells nobody.
    GameCenterInterface::AuthenticateLocalUser();
    m_pService->WaitIdle();
    EXPECT_EQ(mainThread.Run(), 0u);
    EXPECT_EQ(matches.GetLocalPlayerId(), "");
    Write(m_ServiceFolder + "/player.json", R"({"id":"G:7","alias":"Ann","signedIn":true})");
    DebugCapture log;
    GameCenterInterface::AuthenticateLocalUser();
    m_pService->WaitIdle();
    // The sign-in takes two paths: the match service learns the player during the completion,
    // while the call to the delegate waits until the main queue is run. That is why the player is
    // checked before Run.
    EXPECT_TRUE(delegate.calls.empty()) << "queued, never called on the service's thread";
    EXPECT_EQ(matches.GetLocalPlayerId(), "G:7");
    EXPECT_EQ(matches.GetLocalPlayerAlias(), "Ann");
    EXPECT_NE(log.Text().find("*** Turn based event handler successfully registered ***\n"), std::string::npos);
    EXPECT_EQ(mainThread.Run(), 1u);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"processGameCenterAuth:(-, )"}));
    // The views: the delegate has no achievements view.
    GameCenterInterface::ShowLeaderboards();
    GameCenterInterface::ShowAchievements();
    log.Clear();
    // Both views queue a call, hence 2, but the delegate refuses the achievements selector. Only
    // showLeaderboard is recorded, and the refusal is the single line in the log cleared just
    // before.
    EXPECT_EQ(mainThread.Run(), 2u);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"processGameCenterAuth:(-, )", "showLeaderboard(-, )"}));
    EXPECT_EQ(log.Text(), "Missed Method\n");
    for (const std::thread::id& id : delegate.threads) EXPECT_EQ(id, std::this_thread::get_id());
    // Found signed in already: the matches take the player again, the delegate hears nothing.
    matches.SetLocalPlayer("", "");
    GameCenterInterface::AuthenticateLocalUser();
    // The wait also guards the locals: matches and the delegate are destroyed before TearDown
    // detaches them, so no completion may be under way when the test ends.
    m_pService->WaitIdle();
    EXPECT_EQ(matches.GetLocalPlayerId(), "G:7");
    EXPECT_EQ(mainThread.Run(), 0u);
}

TEST_F(GameServiceGlueTest, AFailedReportGoesAgainAfterItsCompletion)
{
    GameCenterInterface::ReportAchievement(4);
    GameCenterInterface::StoreLeaderboardScore(0, 77);
    // The next two requests fail, one in each of the next two ticks, and the score stays at 77
    // both times. The third tick gets through and clears it to 0.
    m_pService->FailNext(2);
    Tick();
    EXPECT_FALSE(GameCenterInterface::IsBusy());
    EXPECT_EQ(Score(0), 77u);
    Tick();
    EXPECT_EQ(Score(0), 77u);
    Tick();
    EXPECT_EQ(Score(0), 0u);
    // The load of the player's achievements fails, then their report.
    m_pService->FailNext(1);
    // With the score gone the tick turns to the achievement. The failure leaves its key at 1 and
    // frees the glue, so the following tick can start again and reach 2.
    Tick();
    EXPECT_EQ(Achievement(4), 1u);
    EXPECT_FALSE(GameCenterInterface::IsBusy());
    Tick();
    EXPECT_EQ(Achievement(4), 2u);
}

TEST_F(GameServiceGlueTest, NeverTwoReportsInFlight)
{
    GameCenterInterface::ReportAchievement(0);
    GameCenterInterface::ReportAchievement(1);
    // The delay holds the first report in flight while the calls below arrive; without it the
    // report might complete in between and the second achievement would rightly go out.
    m_pService->SetDelayMs(100);
    GameCenterInterface::SubmitNext(true);
    EXPECT_TRUE(GameCenterInterface::IsBusy());
    GameCenterInterface::SubmitNext(true);
    GameCenterInterface::SubmitNext(true);
    m_pService->WaitIdle();
    EXPECT_EQ(Achievement(0), 2u);
    // Three calls were made but only achievement 0 was sent: a call that finds the glue busy is
    // dropped, not queued for later.
    EXPECT_EQ(Achievement(1), 1u);
    GameCenterInterface::SubmitNext(false);
    m_pService->WaitIdle();
    EXPECT_EQ(Achievement(1), 1u) << "nothing without the flag";
}

TEST_F(GameServiceGlueTest, UnavailableTheGlueDoesNothingButTheKeysStillMove)
{
    m_pService->SetAvailable(false);
    // SetUp ran Init while the service was available, so it is run again for the glue to meet the
    // service as unavailable.
    GameCenterInterface::Init();
    EXPECT_FALSE(GameCenterInterface::IsAvailable());
    EXPECT_FALSE(GameCenterInterface::IsPlayerAuthenticated()) << "though the folder's player is signed in";
    GameCenterInterface::ReportAchievement(8);
    GameCenterInterface::StoreLeaderboardScore(3, 9);
    DebugCapture log;
    Tick();
    GameCenterInterface::ShowAchievements();
    GameCenterInterface::AuthenticateLocalUser();
    m_pService->WaitIdle();
    // An empty log shows that neither a report, a view nor a sign-in was attempted.
    EXPECT_EQ(log.Text(), "");
    // The earned state and the score are saved without the service's help, so they are still there
    // to be sent once it can be reached.
    EXPECT_EQ(Achievement(8), 1u);
    EXPECT_EQ(Score(3), 9u);
    EXPECT_FALSE(std::filesystem::exists(m_ServiceFolder + "/achievements.json"));
}

TEST_F(GameServiceGlueTest, NumbersPastTheTablesAreRefused)
{
    // The store is created before the capture begins, so that anything logged on its creation
    // stays out of the exact comparison at the end.
    Store();
    DebugCapture log;
    // 28 and 16 are the first numbers past the tables; the last ones allowed, 27 and 15, are
    // reported in the next test.
    GameCenterInterface::ReportAchievement(28);
    GameCenterInterface::StoreLeaderboardScore(16, 5);
    EXPECT_FALSE(Store()->Has("AchievementId_28"));
    EXPECT_FALSE(Store()->Has("leaderboard_16_score"));
    EXPECT_EQ(log.Text(), "GameCenterInterface: no achievement 28\nGameCenterInterface: no leaderboard 16\n");
}

TEST_F(GameServiceGlueTest, MissingOrBrokenFilesReadAsSignedOutAndEmpty)
{
    // A null player means no file at all, and a null line means no log text is checked. The last
    // three cases are valid JSON of the wrong shape: a list, an empty id, and a signedIn that is
    // text instead of a boolean.
    const struct {
        const char* player;
        const char* line;
    } cases[] = {
        {nullptr, "player.json cannot be read"},
        {"{\"id\":", "player.json is no JSON"},
        {"[1,2]", nullptr},
        {R"({"id":"","signedIn":true})", nullptr},
        {R"({"id":"G:1","signedIn":"yes"})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player ? c.player : "(none)");
        // Removing the file first keeps the case without a file from finding the one SetUp wrote.
        std::filesystem::remove(m_ServiceFolder + "/player.json");
        if (c.player) Write(m_ServiceFolder + "/player.json", c.player);
        DebugCapture log;
        Install();
        EXPECT_FALSE(GameCenterInterface::IsPlayerAuthenticated());
        EXPECT_EQ(m_pService->GetPlayerId(), "");
        if (c.line) {
            EXPECT_NE(log.Text().find(c.line), std::string::npos) << log.Text();
        }
    }
    // Broken achievement and score files: empty, and written anew.
    Write(m_ServiceFolder + "/player.json", R"({"id":"G:7","alias":"Ann","signedIn":true})");
    Write(m_ServiceFolder + "/achievements.json", "\x01\x02");
    // This one is valid JSON, but an object where the scores are kept as a list, so it too counts
    // as empty.
    Write(m_ServiceFolder + "/scores.json", "{}");
    Install();
    GameCenterInterface::ReportAchievement(27);
    GameCenterInterface::StoreLeaderboardScore(15, 1);
    // Two ticks are needed because each sends one report: score 15 first, then achievement 27.
    Tick();
    Tick();
    EXPECT_EQ(Achievement(27), 2u);
    EXPECT_EQ(Achievements(), "{\n  \"27\": 100.0\n}\n");
    EXPECT_EQ(Scores(), "[\n  {\n    \"category\": \"15\",\n    \"player\": \"G:7\",\n    \"value\": 1\n  }\n]\n");
}

TEST_F(GameServiceGlueTest, TheGameFolderSignsTheLocalPlayerIn)
{
    const std::string folder = m_folders.Writable() + "/GameService";
    // With true as second argument the service makes its own folder and a signed-in player in it;
    // the fixture passes false and writes the player itself. The Write below relies on that folder
    // being there.
    FolderGameService service(folder, true);
    EXPECT_TRUE(service.IsPlayerAuthenticated());
    EXPECT_EQ(service.GetPlayerId(), "G:1");
    EXPECT_EQ(service.GetPlayerAlias(), "Player");
    // A player file that is there already is kept.
    Write(folder + "/player.json", R"({"id":"G:2","alias":"Bo","signedIn":false})");
    FolderGameService again(folder, true);
    // Had the constructor replaced the file, the default player would be signed in here.
    EXPECT_FALSE(again.IsPlayerAuthenticated());
}

TEST_F(GameServiceGlueTest, TheDescriptionsAreKeptFromTheFirstSignInThatLoadsThem)
{
    // Requests left over from SetUp's sign-in must finish first, or one of them could use up the
    // failure meant for the load below.
    m_pService->WaitIdle();
    GameCenterManager* glue = GameCenterManager::theInstance();
    Write(m_ServiceFolder + "/descriptions.json", R"({"1":"Sixty-nine","2":7})");
    glue->ClearCache();
    m_pService->FailNext(1);
    glue->authenticateLocalUser();
    m_pService->WaitIdle();
    EXPECT_EQ(glue->GetAchievementDescription("1"), std::nullopt);
    // A failed load keeps nothing, so the next sign-in asks again; entries that are not text
    // are skipped.
    glue->authenticateLocalUser();
    m_pService->WaitIdle();
    EXPECT_EQ(glue->GetAchievementDescription("1"), "Sixty-nine");
    // The entry for "2" is the number 7, not text.
    EXPECT_EQ(glue->GetAchievementDescription("2"), std::nullopt);
    // Once kept they are not asked for again.
    Write(m_ServiceFolder + "/descriptions.json", R"({"1":"Changed"})");
    glue->authenticateLocalUser();
    m_pService->WaitIdle();
    EXPECT_EQ(glue->GetAchievementDescription("1"), "Sixty-nine");
    // Signed out, none are asked for.
    Write(m_ServiceFolder + "/player.json", R"({"id":"G:7","alias":"Ann","signedIn":false})");
    Install();
    m_pService->WaitIdle();
    // The file still says "Changed", so finding nothing shows both that the kept text went with
    // the new Install and that no load took place.
    EXPECT_EQ(glue->GetAchievementDescription("1"), std::nullopt);
}

}  // namespace
