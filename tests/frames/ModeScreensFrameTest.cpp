// The single-player mode screens in the game's art over the front end, each saved beside the
// gallery's frames: the campaign's first and last pages, the war zone, survival and the play
// menu, opened from the main menu as a player opens them (the start screen hides the title's
// logo); and the Dodeda Zaziru's first-use box over a running match.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/PauseScreen.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/screens/modes/CampaignScreen.h"
#include "game/screens/modes/GoldenDonkeyUseScreen.h"
#include "game/screens/menus/PlayScreen.h"
#include "game/screens/modes/SurvivalScreen.h"
#include "game/screens/modes/WarzoneScreen.h"
#include "tests/frames/FrameGallery.h"

namespace {

// Where the title's logo stood, (318, 266) in its box (front-end-logos.png), each screen shows
// its backdrop's sky: the pixel sees the sky quad at model point (-225.2, 205.7), above every
// building of Manhattan, Warzone and Construction and clear of their suns (worked out in
// TitleLogoFrameTest.cpp), and clear of the screens' windows: on the campaign and the war zone
// it lies between the upper row's first two icons, above the lower row's first. The play menu's list (at (0, 32),
// 500 x 200) covers the logo's box; (310, 240), between its two rows, shows the list's fill,
// (50, 156, 253) at alpha 190, over Construction's sky (150, 170, 190): (75, 159, 237).
constexpr int32_t kLogoX = 318, kLogoY = 266;

TEST(ModeScreensFrame, TheModeScreensDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtMainMenu("Construction")(run, &why)) << why;
    // A team of the player's own with the first four challenges and missions won, a best time
    // and a rating.
    run.WithGame([] {
        if (!g_pGameDataMan) return;
        SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        const uint32_t n = g_pGameDataMan->CreateNewTeam();
        if (n >= profile->m_Team.GetCount()) return;
        TeamData* team = profile->m_Team[n];
        team->SetChallengesCompleted(0xF);
        team->SetWarZoneCompleted(0xF);
        profile->SetCurrentTeamIndex(n);
        if (TrophyData* record = profile->GetCurrentTrophyData())
            if (int32_t* times = record->m_ChallengeTimes.MakeWritable(35)) times[0] = 3725000;
        SaveStore::GetInstance()->SetString("BestTeamChallenge0", team->GetTeamName().c_str());
        SaveStore::GetInstance()->SetUInt("BestDonkeyRatingChal1", 3);
    });
    struct Shot {
        const char* pFile;
        std::function<void()> open;
        std::vector<PointCheck> points;
    };
    const Shot shots[] = {
        {"mode-play-menu.png", [] { PlayScreen::ScreenStackPush(); }, {{310, 240, {75, 159, 237}, "the list's fill over the sky"}}},
        {"mode-campaign.png", [] { CampaignScreen::ScreenStackPush(); },
         {{kLogoX, kLogoY, {90, 140, 200}, "Manhattan's sky where the logo was"}}},
        {"mode-campaign-last-page.png",
         [] {
             if (auto* campaign = dynamic_cast<CampaignScreen*>(g_pFrontendMan->GetCurrentScreen())) campaign->GotoPage(5);
         },
         {}},
        {"mode-war-zone.png", [] { WarzoneScreen::ScreenStackPush(); },
         {{kLogoX, kLogoY, {140, 120, 100}, "Warzone's sky where the logo was"}}},
        {"mode-survival.png", [] { SurvivalScreen::ScreenStackPush(); }, {}},
    };
    for (const Shot& shot : shots) {
        bool opened = false;
        run.WithGame([&] {
            if (!g_pFrontendMan) return;
            shot.open();
            opened = g_pFrontendMan->GetCurrentScreen() != nullptr;
        });
        ASSERT_TRUE(opened) << shot.pFile;
        for (int i = 0; i < 60; ++i) run.RunFrame();
        Frame frame = run.Grab();
        ASSERT_TRUE(SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + shot.pFile, &why)) << why;
        EXPECT_GT(NonBlackShare(frame), 0.6) << shot.pFile;
        const GalleryFrame entry = {shot.pFile, nullptr, 0.6, 1.0, shot.points};
        for (const std::string& failure : CheckFrame(entry, frame)) ADD_FAILURE() << failure;
    }
}

TEST(ModeScreensFrame, TheDodedaZaziruFirstUseBoxOverThePausedMatch)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(IntoPracticeMatch("Sport", "Island")(run, &why)) << why;
    bool opened = false;
    run.WithGame([&] {
        if (FrontendMan* frontend = FrontendMan::GetInstance()) {
            frontend->OpenGoldenDonkeyUseScreen();
            opened = dynamic_cast<GoldenDonkeyUseScreen*>(frontend->GetCurrentScreen()) != nullptr;
        }
    });
    ASSERT_TRUE(opened);
    for (int i = 0; i < 60; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/mode-golden-donkey-first-use.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.6);
    bool paused = false;
    run.WithGame([&] { paused = PauseScreen::IsGamePaused(); });
    EXPECT_TRUE(paused);
}

}  // namespace
