// The team manager in the game's art over the front end, on a player's team added for it: the selector, the record page and the
// preview box with the fort, the gravestone and the dressed creature, drawn as the game draws
// it and saved beside the gallery's frames; then the hat page.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/framework/FrontendMan.h"
#include "game/data/RankData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/teams/ManageTeamsScreen.h"
#include "game/world/BaseMesh.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(ManageTeamsFrame, TheRecordPageShowsTheDressedCreature)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    // From the main menu, which hides the title's logo, as a player comes here.
    ASSERT_TRUE(AtMainMenu("Construction")(run, &why)) << why;
    bool shown = false;
    run.WithGame([&] {
        if (!g_pFrontendMan) return;
        g_pFrontendMan->ClearScreenStack();
        // A player's team with a hat and a record, made current.
        if (g_pGameDataMan) {
            const uint32_t n = g_pGameDataMan->CreateNewTeam();
            TeamData* team = g_pGameDataMan->GetSaveGameData()->m_Team[n];
            team->SetTeamName(XString("Gallery"));
            team->SetHelmet(5);
            team->SetSkin(2);
            if (RankData* rank = team->GetDeathMatchRank()) {
                rank->SetGamesPlayed(12);
                rank->SetGamesWon(7);
                rank->SetPellumsKilled(30);
                rank->SetPellumsLost(11);
            }
            g_pGameDataMan->GetSaveGameData()->SetCurrentTeamIndex(n);
        }
        ManageTeamsScreen::ScreenStackPush();
        auto* screen = dynamic_cast<ManageTeamsScreen*>(g_pFrontendMan->GetCurrentScreen());
        shown = screen && screen->m_Preview.m_pPreviewPellum && screen->m_Preview.m_pPreviewPellum->GetInstance();
    });
    ASSERT_TRUE(shown);
    for (int i = 0; i < 40; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/manage-teams.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
    bool hatPage = false;
    run.WithGame([&] {
        auto* screen = dynamic_cast<ManageTeamsScreen*>(g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr);
        if (!screen) return;
        screen->GotoPage(3);
        hatPage = true;
    });
    ASSERT_TRUE(hatPage);
    for (int i = 0; i < 40; ++i) run.RunFrame();
    frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/manage-teams-hats.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

}  // namespace
