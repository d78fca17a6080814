// The challenges screen, the rank screen and the survival statistics page in the game's art over
// the front end, each drawn as the game draws it and saved beside the gallery's frames: a
// completed challenge's best time and, once that has shown for 3 s, its computer teams under
// the completed stamp; a team's record and rank; and the survival score counted to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frontend/framework/FrontendMan.h"
#include "game/data/GameData.h"
#include "game/data/RankData.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/screens/match/ChallengesScreen.h"
#include "game/screens/match/RankScreen.h"
#include "game/screens/match/StatsScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

// A player's team with a record, its current (second) challenge completed in 1:02:03, made
// current.
void AddGalleryTeam()
{
    if (!g_pGameDataMan) return;
    SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
    // The profile is kept between runs: the team of an earlier one is taken again.
    uint32_t n = 0;
    while (n < profile->m_Team.GetCount() && !(profile->m_Team[n]->GetTeamName() == "Gallery")) ++n;
    if (n == profile->m_Team.GetCount()) n = g_pGameDataMan->CreateNewTeam();
    TeamData* team = profile->m_Team[n];
    team->SetTeamName(XString("Gallery"));
    team->SetControl(0);
    team->SetCurrentChallenge(1);
    team->SetChallengesCompleted(0b10);
    if (RankData* rank = team->GetDeathMatchRank()) {
        rank->SetGamesPlayed(12);
        rank->SetGamesWon(7);
        rank->SetGamesDrawn(2);
        rank->SetPellumsKilled(30);
        rank->SetPellumsLost(11);
    }
    profile->SetCurrentTeamIndex(n);
    if (auto* trophies = static_cast<TrophyData*>(NetiPhoneTrophies::GetCachedTrophyData()))
        if (int32_t* times = trophies->m_ChallengeTimes.MakeWritable(35)) times[1] = 3723000;
}

// Boots into the front end, runs the set-up on the game's thread and draws the frame.
void Shoot(const char* pFile, const std::function<bool()>& setUp, int frames = 40)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    bool shown = false;
    run.WithGame([&] {
        if (!g_pFrontendMan) return;
        g_pFrontendMan->ClearScreenStack();
        shown = setUp();
    });
    ASSERT_TRUE(shown);
    for (int i = 0; i < frames; ++i) run.RunFrame();
    const Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + pFile, &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

TEST(ChallengesRankSurvivalFrame, TheChallengesScreenShowsTheBestTimeThenTheTeamsUnderTheStamp)
{
    const auto open = [] {
        AddGalleryTeam();
        ChallengesScreen::ScreenStackPush();
        return dynamic_cast<ChallengesScreen*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    };
    Shoot("challenges-best-time.png", open);
    Shoot("challenges.png", open, 120);
}

TEST(ChallengesRankSurvivalFrame, TheRankScreenShowsATeamsRecordAndRank)
{
    Shoot("rank.png", [] {
        AddGalleryTeam();
        GameData* game = g_pGameDataMan->GetGameData();
        game->m_Team.Remove(0, game->m_Team.GetCount());
        SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        game->m_Team.Append(profile->m_Team[profile->GetCurrentTeamIndex()]);
        RankScreen::ScreenStackPush(nullptr, 0, nullptr, nullptr, nullptr);
        return RankScreen::GetInstance() != nullptr;
    });
}

TEST(ChallengesRankSurvivalFrame, TheSurvivalPageShowsTheScoresOfTheTheme)
{
    Shoot(
        "survival-statistics.png",
        [] {
            SaveStore* store = SaveStore::GetInstance();
            store->SetUInt("SurvivalTheme", 3);
            store->SetUInt("Survival3CurrentScore", 0);
            store->SetUInt("Survival3BestScore", 1250);
            g_pGameDataMan->GetGameData()->SetLogicType(kLogicTypeSurvival);
            StatsScreen::ScreenStackPush(nullptr, 0, nullptr, nullptr, nullptr);
            return StatsScreen::GetInstance() != nullptr;
        },
        200);
}

}  // namespace
