// The team editor, the names screen and the team creation screens in the game's art over the
// front end, each saved beside the gallery's frames: the editor on a new team of the player's,
// its names screen, the human-or-computer choice, the personality choice and the name entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "frontend/framework/FrontendMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/teams/ChooseAIPersonality.h"
#include "game/screens/teams/ChooseCreateTeam.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/teams/EditTeam.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(TeamScreensFrame, TheEditorNamesAndCreationScreensDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    struct Shot {
        const char* pFile;
        std::function<void()> open;
    };
    const Shot shots[] = {
        {"team-editor.png",
         [] {
             g_pFrontendMan->ClearScreenStack();
             // A team of the player's own, whose rows are open.
             if (g_pGameDataMan) EditTeam::ScreenStackPush(EditTeam::GetProfileTeam(g_pGameDataMan->CreateNewTeam()));
         }},
        {"team-names.png",
         [] {
             if (auto* editor = dynamic_cast<EditTeam*>(g_pFrontendMan->GetCurrentScreen())) editor->OnEditNames();
         }},
        {"create-team-choice.png",
         [] {
             g_pFrontendMan->ClearScreenStack();
             ChooseCreateTeam::ScreenStackPush();
         }},
        {"create-team-personality.png", [] { ChooseAIPersonality::ScreenStackPush(); }},
        {"create-team-name.png",
         [] {
             g_pFrontendMan->ClearScreenStack();
             CreateTeam::ScreenStackPush();
         }},
    };
    for (const Shot& shot : shots) {
        bool opened = false;
        run.WithGame([&] {
            if (!g_pFrontendMan) return;
            shot.open();
            opened = g_pFrontendMan->GetCurrentScreen() != nullptr;
        });
        ASSERT_TRUE(opened) << shot.pFile;
        for (int i = 0; i < 40; ++i) run.RunFrame();
        Frame frame = run.Grab();
        ASSERT_TRUE(SaveFrame(frame, std::string(QIM_FRAMES_DIR "/") + shot.pFile, &why)) << why;
        EXPECT_GT(NonBlackShare(frame), 0.9) << shot.pFile;
    }
}

}  // namespace
