// The main road through a match, as a player walks it in the headless game from a profile with
// one team of the player's own: the title, the main menu, "Play", "PlayLocal", the game set-up
// with that team and a built-in computer team, Start, the landscape screen's Start, the match
// played until a team has the wins the match requires, the results screen, Continue, the
// statistics screen, Exit, the auto-save of the profile and the game set-up again with both
// teams. Every tap goes through the touch queue to a window found by its id; each screen's
// window tree is compared with the one kept under trees/main-road, and its frame is saved
// beside the gallery's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/app/GameFlow.h"
#include "game/app/GameLogic.h"
#include "game/data/SaveGameData.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"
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
#include "tests/frames/FrontEndRoad.h"
#include "tests/frames/WindowTree.h"

namespace {

// The landscape screen's Start, in the centred touch space it tests fingers in.
constexpr float kLandscapeStartX = 211.0f, kLandscapeStartY = -115.0f;

class MainRoadFrame : public FrontEndRoad {
protected:
    MainRoadFrame() : FrontEndRoad("main-road") {}
};

TEST_F(MainRoadFrame, FromTheTitleThroughAWonMatchToTheSavedProfileAndTheSetUpAgain)
{
    namespace fs = std::filesystem;
    const std::string human = "Hedgerow";
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(StartOnTitle(human.c_str(), &why)) << why;
    // The profile as the first start makes it, with the built-in computer teams, and the
    // player's team.
    std::string savegame;
    uint32_t humans = 0;
    run.WithGame([&] {
        savegame = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/savegame";
        const SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i) humans += profile->m_Team[i]->GetControl() == 0;
    });
    ASSERT_EQ(humans, 1u);
    std::error_code ignored;
    fs::remove(savegame, ignored);
    Look("title");
    ASSERT_TRUE(TapTitle(&why)) << why;
    Look("main-menu");
    Tap("Play");
    ASSERT_TRUE(RunToScreen("PlayScreen"));
    Look("play");
    Tap("MultiPlayer");
    ASSERT_TRUE(RunToScreen("ChooseMultiplayerPlatform"));
    Look("multiplayer");
    Tap("PlayLocal");
    ASSERT_TRUE(RunToScreen("GameSetUp"));
    Look("set-up");
    // The chooser opens on the current team; once it is added, the next team in the list, a
    // built-in computer team, is shown in its place.
    Tap("AddTeam");
    Tap("AddTeam");
    std::vector<std::string> added;
    std::vector<uint32_t> controls;
    run.WithGame([&] {
        auto* setUp = dynamic_cast<GameSetUp*>(ShownScreen());
        if (!setUp) return;
        const SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        for (uint32_t n = 0; n < setUp->m_uTeamCount; ++n) {
            added.push_back(setUp->m_TeamNames[n].c_str());
            for (uint32_t i = 0; i < profile->m_Team.GetCount(); ++i)
                if (profile->m_Team[i]->GetTeamName() == setUp->m_TeamNames[n]) {
                    controls.push_back(profile->m_Team[i]->GetControl());
                    break;
                }
        }
    });
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0], human);
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0], 0u) << "the player's own team";
    EXPECT_NE(controls[1], 0u) << "a computer team";
    Look("set-up-with-teams");
    Tap("Start");
    ASSERT_TRUE(run.RunToState(kGameFlowMatch, kFrameLimit));

    // The landscape screen's Start once its first landscape is made.
    bool ready = false;
    for (uint32_t i = 0; i < kFrameLimit && !ready; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            const LandscapeScreen* landscape = LandscapeScreen::GetInstance();
            ready = landscape && !landscape->m_bButtonsHidden;
        });
    }
    ASSERT_TRUE(ready);
    for (int i = 0; i < kScreenFrames; ++i) run.RunFrame();
    ASSERT_TRUE(SaveFrame(run.Grab(), QIM_FRAMES_DIR "/main-road-landscape.png", &why)) << why;
    TapLayoutPoint(run, kLandscapeStartX, kLandscapeStartY);
    uint32_t state = kGameLogicIdle;
    for (uint32_t i = 0; i < kFrameLimit && state != kGameLogicRunning; ++i) {
        run.RunFrame();
        run.WithGame([&] { state = g_pGameLogic ? g_pGameLogic->GetState() : kGameLogicIdle; });
    }
    ASSERT_EQ(state, kGameLogicRunning) << "the landscape's Start starts the match";

    // The player's team alone is left and has the wins the match requires: the match ends with
    // its statistics.
    std::string headline, expected;
    run.WithGame([&] {
        if (PellumMan* man = PellumMan::GetInstance())
            for (uint32_t i = 0; i < man->GetNumPellums(); ++i)
                if (Pellum* p = man->GetPellum(i); p && p->GetTeam() != 0) p->SetHealth(0);
        if (TeamLogic* teams = TeamLogic::GetInstance()) teams->UpdateTeamStatus();
        const SchemeData* scheme = g_pGameDataMan->GetCurrentScheme();
        g_pGameLogic->m_TeamStats[0].uWins = scheme ? scheme->GetRoundsToWin() : 1;
        if (g_pStatsMan) g_pStatsMan->ShowEndOfMatchStats();
        if (const ResultsScreen* results = ResultsScreen::GetInstance()) {
            headline = results->m_ResultText.c_str();
            expected = TextMan::ReplaceParam(g_pTextMan->GetText("Text.MatchWinner").c_str(), "TeamName", human.c_str())
                           .c_str();
        }
    });
    ASSERT_TRUE(RunToScreen("ResultsScreen"));
    EXPECT_EQ(headline, expected) << "the player's team wins the match";
    Look("results");
    Tap("Continue");
    ASSERT_TRUE(RunToScreen("StatsScreen"));
    bool exitAlone = false;
    run.WithGame([&] {
        const StatsScreen* stats = StatsScreen::GetInstance();
        exitAlone = StatsScreen::IsMatchOver() && stats && stats->m_pExit && !stats->m_pContinue;
    });
    EXPECT_TRUE(exitAlone) << "a finished match offers Exit alone";
    Look("statistics");
    // Exit's callback runs in the frame after the finger lifts; the auto-save screen comes in the
    // frames after that.
    Tap("Exit", 0);

    // The profile saved, then the front end with the set-up again.
    std::vector<std::string> seen;
    bool back = false;
    for (uint32_t i = 0; i < kFrameLimit && !back; ++i) {
        run.RunFrame();
        run.WithGame([&] {
            const std::string now = ShownScreenName();
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            back = g_pGameFlow && g_pGameFlow->m_eState == kGameFlowFrontEnd && now == "GameSetUp";
        });
    }
    ASSERT_TRUE(back) << "the set-up is shown again";
    EXPECT_NE(std::find(seen.begin(), seen.end(), "AutoSaveScreen"), seen.end());
    EXPECT_TRUE(fs::exists(savegame)) << savegame;
    std::vector<std::string> again;
    run.WithGame([&] {
        if (auto* setUp = dynamic_cast<GameSetUp*>(ShownScreen()))
            for (uint32_t n = 0; n < setUp->m_uTeamCount; ++n) again.push_back(setUp->m_TeamNames[n].c_str());
    });
    EXPECT_EQ(again, added) << "with the teams of the match";
    Look("set-up-again");
}

}  // namespace
