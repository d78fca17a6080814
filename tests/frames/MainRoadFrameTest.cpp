// The main road through the end of a match, as the headless game runs it: the game set-up with
// the profile's first two teams added, Start, the landscape screen's Start, the match played until a
// team has the wins the match requires, the results screen, Continue, the statistics screen,
// Exit, the auto-save of the profile and the game set-up again. The results and statistics
// frames are kept beside the gallery's as the run's artefacts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/ListBox.h"
#include "game/app/GameFlow.h"
#include "game/app/GameLogic.h"
#include "game/data/GameData.h"
#include "game/data/SchemeData.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/TextMan.h"
#include "game/match/StatsMan.h"
#include "game/screens/match/GameSetUp.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/screens/match/ResultsScreen.h"
#include "game/screens/match/StatsScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

constexpr uint32_t kFrameLimit = 1500;

std::string CurrentScreen()
{
    const BaseScreen* screen = g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr;
    return screen ? screen->m_Name.c_str() : "none";
}

TEST(MainRoadFrame, FromTheSetUpThroughAWonMatchToTheSavedProfileAndTheSetUpAgain)
{
    namespace fs = std::filesystem;
    fs::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    std::string savegame;
    bool started = false;
    uint32_t played = 0;
    run.WithGame([&] {
        savegame = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/savegame";
        if (!g_pFrontendMan) return;
        g_pFrontendMan->ClearScreenStack();
        GameSetUp::ScreenStackPush();
        auto* screen = dynamic_cast<GameSetUp*>(g_pFrontendMan->GetCurrentScreen());
        if (!screen) return;
        for (int i = 0; i < 2; ++i) {
            screen->m_nTeamPosition = 0;
            screen->OnAddTeam();
        }
        played = screen->m_uTeamCount;
        screen->OnStartGame();
        started = true;
    });
    ASSERT_TRUE(started);
    std::error_code ignored;
    fs::remove(savegame, ignored);
    ASSERT_TRUE(run.RunToState(kGameFlowMatch, 600));

    // The landscape screen's Start once its first landscape is made.
    bool accepted = false;
    for (uint32_t i = 0; i < kFrameLimit && !accepted; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            LandscapeScreen* landscape = LandscapeScreen::GetInstance();
            if (!landscape || landscape->m_bButtonsHidden) return;
            landscape->m_bAccepted = true;
            accepted = true;
        });
    }
    ASSERT_TRUE(accepted);
    uint32_t state = kGameLogicIdle;
    for (uint32_t i = 0; i < kFrameLimit && state != kGameLogicRunning; ++i) {
        run.RunFrame();
        run.WithGame([&] { state = g_pGameLogic ? g_pGameLogic->GetState() : kGameLogicIdle; });
    }
    ASSERT_EQ(state, kGameLogicRunning);

    // The first team alone is left and has the wins the match requires: the match ends with
    // its statistics.
    std::string shown, headline, expected;
    run.WithGame([&] {
        if (PellumMan* man = PellumMan::GetInstance())
            for (uint32_t i = 0; i < man->GetNumPellums(); ++i)
                if (Pellum* p = man->GetPellum(i); p && p->GetTeam() != 0) p->SetHealth(0);
        if (TeamLogic* teams = TeamLogic::GetInstance()) teams->UpdateTeamStatus();
        const SchemeData* scheme = g_pGameDataMan->GetCurrentScheme();
        g_pGameLogic->m_TeamStats[0].uWins = scheme ? scheme->GetRoundsToWin() : 1;
        if (g_pStatsMan) g_pStatsMan->ShowEndOfMatchStats();
        shown = CurrentScreen();
        if (const ResultsScreen* results = ResultsScreen::GetInstance()) {
            headline = results->m_ResultText.c_str();
            expected = TextMan::ReplaceParam(g_pTextMan->GetText("Text.MatchWinner").c_str(), "TeamName",
                                             g_pGameDataMan->GetTeamName(0).c_str())
                           .c_str();
        }
    });
    ASSERT_EQ(shown, "ResultsScreen");
    EXPECT_EQ(headline, expected) << "the first team wins the match";
    for (int i = 0; i < 30; ++i) run.RunFrame();
    ASSERT_TRUE(SaveFrame(run.Grab(), QIM_FRAMES_DIR "/main-road-results.png", &why)) << why;
    bool over = false, exitAlone = false;
    run.WithGame([&] {
        over = StatsScreen::IsMatchOver();
        if (ResultsScreen* results = ResultsScreen::GetInstance()) results->OnContinue();
        shown = CurrentScreen();
        const StatsScreen* stats = StatsScreen::GetInstance();
        exitAlone = stats && stats->m_pExit && !stats->m_pContinue;
    });
    EXPECT_TRUE(over);
    ASSERT_EQ(shown, "StatsScreen");
    EXPECT_TRUE(exitAlone) << "a finished match offers Exit alone";
    for (int i = 0; i < 30; ++i) run.RunFrame();
    ASSERT_TRUE(SaveFrame(run.Grab(), QIM_FRAMES_DIR "/main-road-statistics.png", &why)) << why;

    // Exit: the profile saved, then the front end with the set-up again.
    run.WithGame([&] {
        if (StatsScreen* stats = StatsScreen::GetInstance()) stats->OnQuitGame();
    });
    std::vector<std::string> seen;
    bool back = false;
    for (uint32_t i = 0; i < kFrameLimit && !back; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            const std::string now = CurrentScreen();
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            back = g_pGameFlow && g_pGameFlow->m_eState == kGameFlowFrontEnd && now == "GameSetUp";
        });
    }
    ASSERT_TRUE(back) << "the set-up is shown again";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "AutoSaveScreen"), seen.end());
    EXPECT_TRUE(fs::exists(savegame)) << savegame;
    uint32_t rows = 0;
    run.WithGame([&] {
        if (auto* setUp = dynamic_cast<GameSetUp*>(g_pFrontendMan->GetCurrentScreen())) rows = setUp->m_uTeamCount;
    });
    EXPECT_GE(played, 2u);
    EXPECT_EQ(rows, played) << "with the teams of the match";
}

}  // namespace
