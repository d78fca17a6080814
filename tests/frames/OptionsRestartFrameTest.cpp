// The game options' switches across restarts through the shell's termination path (which writes
// "SaveData.xml"): every switch turned from the front end's options is in "savegame" (the
// graphics switch in "SaveData.xml") when the game boots again, and every switch the pause
// menu's options offer in a match, turned back there, is back as it was at the boot after that.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/items/YesNoMenuItem.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/app/GameFlow.h"
#include "game/data/SaveGameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/screens/options/GameOptionsScreen.h"
#include "src/core/storage/XFileFolders.h"
#include "tests/frames/FrameGallery.h"
#include "tests/support/StorageTestFolders.h"

namespace {

using Switches = std::map<std::string, bool>;

// The switches by item id as the profile and the store hold them.
Switches Stored()
{
    const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    if (!profile) return {};
    return {{"Hud", profile->GetbHudEnabled()},       {"Music", profile->GetbMusic()},
            {"SFX", profile->GetbSFX()},               {"Hint", profile->GetbShowHints()},
            {"Vibrate", profile->GetbVibrate()},       {"LowGraphic", SaveStore::GetInstance()->GetBool("bLowGFX")}};
}

// The ids of the switches the game options screen on show offers.
std::vector<std::string> OfferedSwitches()
{
    std::vector<std::string> ids;
    const BaseScreen* screen = FrontendMan::GetInstance() ? FrontendMan::GetInstance()->GetCurrentScreen() : nullptr;
    auto* box = screen ? dynamic_cast<ListBox*>(screen->m_pOverlayRoot->FindWindow("SystemOptions")) : nullptr;
    if (box && box->m_pMenu)
        for (uint32_t i = 0; i < box->m_pMenu->GetItemCount(); ++i)
            if (auto* item = dynamic_cast<YesNoMenuItem*>(box->m_pMenu->GetItem(i))) ids.emplace_back(item->m_Id.c_str());
    return ids;
}

// Opens the game options (from the front end's options, or from the pause menu in a match),
// turns every offered switch, closes the screen and lets its save run; the ids turned.
std::vector<std::string> TurnEverySwitch(GameRun& run)
{
    run.WithGame([] { FrontendMan::GetInstance()->GotoGameOptions(); });
    for (int i = 0; i < 20; ++i) run.RunFrame();
    std::vector<std::string> ids;
    run.WithGame([&] {
        ids = OfferedSwitches();
        BaseScreen* screen = FrontendMan::GetInstance()->GetCurrentScreen();
        for (const std::string& id : ids) {
            BaseWindow* item = screen->m_pOverlayRoot->FindWindow(id.c_str());
            WindowHotSpot* hot = item ? item->FindHotSpot(YesNoMenuItem::kSwitchHotSpot) : nullptr;
            if (hot && hot->pCallback) hot->pCallback->Trigger(item->m_Id, -1);
        }
    });
    for (int i = 0; i < 5; ++i) run.RunFrame();
    // A warning the graphics or the HUD switch raised goes first; then the close and its save.
    run.WithGame([] { FrontendMan::GetInstance()->GetCurrentScreen()->OnBackButton(); });
    for (int i = 0; i < 60; ++i) run.RunFrame();
    return ids;
}

// A writable folder of the test's own for its three boots: the other frame tests boot into the
// shared one, and may do so while this test runs.
class OwnWritableFolder {
public:
    OwnWritableFolder() : m_old(GetWritableFolder())
    {
        char pattern[] = "/tmp/qim_restart_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        m_folder = made ? made : "";
        if (made) SetWritableFolder(m_folder);
    }
    ~OwnWritableFolder()
    {
        SetWritableFolder(m_old);
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }
    OwnWritableFolder(const OwnWritableFolder&) = delete;
    OwnWritableFolder& operator=(const OwnWritableFolder&) = delete;

private:
    std::string m_old, m_folder;
};

bool StoreFileHolds(const char* pKey)
{
    return StorageTestFolders::ReadFile(SaveStore::GetInstance()->GetPath()).find(pKey) != std::string::npos;
}

TEST(OptionsRestart, TheSwitchesOutliveRestartsThroughTheShellsTermination)
{
    const OwnWritableFolder folder;
    Switches first;
    std::vector<std::string> turned;
    {
        GameRun run;
        std::string why;
        if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
        ASSERT_TRUE(run.RunToState(kGameFlowFrontEnd, 600));
        run.WithGame([&] { first = Stored(); });
        ASSERT_EQ(first.size(), 6u) << "no profile";
        turned = TurnEverySwitch(run);
        for (const char* id : {"Hud", "Music", "SFX", "Hint"})
            EXPECT_NE(std::find(turned.begin(), turned.end(), id), turned.end()) << id;
        Switches now;
        run.WithGame([&] { now = Stored(); });
        for (const std::string& id : turned) EXPECT_NE(now[id], first[id]) << id << " not turned";
    }  // terminated as the shell terminates
    EXPECT_TRUE(StoreFileHolds("bLowGFX"));
    Switches second;
    std::vector<std::string> again;
    {
        GameRun run;
        std::string why;
        ASSERT_TRUE(run.Boot(QIM_GAME_FOLDER, &why)) << why;
        ASSERT_TRUE(run.RunToState(kGameFlowFrontEnd, 600));
        run.WithGame([&] { second = Stored(); });
        for (const std::string& id : turned) EXPECT_NE(second[id], first[id]) << id << " after the first restart";
        // Back again from the pause menu of a match.
        ASSERT_TRUE(IntoPracticeMatch("Sport", "Island")(run, &why)) << why;
        ASSERT_TRUE(WithPauseMenuOpen()(run, &why)) << why;
        again = TurnEverySwitch(run);
        bool paused = false;
        run.WithGame([&] { paused = PauseScreen::GetInstance() != nullptr; });
        EXPECT_TRUE(paused) << "the close returns to the pause menu";
        for (const char* id : {"Hud", "Music", "SFX", "Hint"})
            EXPECT_NE(std::find(again.begin(), again.end(), id), again.end()) << id << " not offered in the match";
    }
    GameRun run;
    std::string why;
    ASSERT_TRUE(run.Boot(QIM_GAME_FOLDER, &why)) << why;
    ASSERT_TRUE(run.RunToState(kGameFlowFrontEnd, 600));
    Switches third;
    run.WithGame([&] { third = Stored(); });
    // Those the match offers are back as they were; the graphics switch (front end only) stays.
    for (const std::string& id : turned) {
        const bool inMatch = std::find(again.begin(), again.end(), id) != again.end();
        EXPECT_EQ(third[id], inMatch ? first[id] : second[id]) << id << " after the second restart";
    }
}

}  // namespace
