// The scheme editor and its weapons editor in the game's art over the front end: a scheme of the
// player's own made from the current one and opened in the editor, then its weapons on the slot
// of the first weapon with its icon, each saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/framework/FrontendMan.h"
#include "game/data/setup/GameDataMan.h"
#include "game/screens/schemes/EditScheme.h"
#include "game/screens/schemes/ManageSchemeWeapons.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(SchemeScreensFrame, TheEditorAndItsWeaponsDrawInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    bool editor = false;
    run.WithGame([&] {
        if (!g_pFrontendMan || !g_pGameDataMan) return;
        g_pFrontendMan->ClearScreenStack();
        SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
        profile->SetCurrentSchemeIndex(1);
        const uint32_t made = g_pGameDataMan->CreateUserScheme("Gallery");
        EditScheme::ScreenStackPush(QimPtr<SchemeData>(profile->m_Scheme[made]), false);
        editor = dynamic_cast<EditScheme*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    ASSERT_TRUE(editor);
    for (int i = 0; i < 30; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/scheme-editor.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
    bool weapons = false;
    run.WithGame([&] {
        auto* screen = dynamic_cast<EditScheme*>(g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr);
        if (!screen) return;
        screen->OnEditWeapons();
        weapons = dynamic_cast<ManageSchemeWeapons*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    ASSERT_TRUE(weapons);
    for (int i = 0; i < 30; ++i) run.RunFrame();
    frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/scheme-weapons.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

}  // namespace
