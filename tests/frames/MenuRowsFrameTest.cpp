// The menu rows in the game's art over the front end: a menu of a text, an edit, an option, a
// yes/no, a volume, a mesh and a remove-team row with icons, drawn as the game draws the front
// end and saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/TaskMan.h"
#include "tests/frames/FrameGallery.h"

namespace {

const char* const kOptions[] = {"Low", "Medium", "High"};
const char* const kGraves[] = {"frimbo"};

struct Pressed {
    void Press() {}
};

TEST(MenuRowsFrame, EveryKindOfRowDrawsInTheGamesArt)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Manhattan")(run, &why)) << why;
    static Pressed pressed;
    static int32_t option = 1, volume = 3, grave = 0;
    bool made = false;
    run.WithGame([&] {
        if (!g_pFrontendMan || !g_pTaskMan) return;
        QimPtr<RootWindow> root = static_cast<RootWindow*>(CreateTaskObject(CLSID_RootWindow));
        if (!root || QIM_FAILED(g_pTaskMan->AddTask(g_pFrontendMan, root.get()))) return;
        g_pTaskMan->m_bTreeChanged = 1;
        ScrolledMenu* menu = ScrolledMenu::Create("menu", 240, 136, 0, 0, root.get(), 260.0f).get();
        const QimPtr<FrontEndCallback> press = GenericCallback::ZeroParam<Pressed>::Make(&pressed, &Pressed::Press);
        menu->AddTextItem("text", "Start Game", press, 20);
        menu->AddEditItem("edit", "Team name", "Red Army", press, 400, 20);
        menu->AddOptionItem("option", "Detail", kOptions, 3, &option, press, press, 400, 20, 0.4f, 0.5f, 1, 0);
        menu->AddYesNoItem("switch", "Sound", press, 1, 400, 20);
        menu->AddVolumeItem("volume", "Music", &volume, press, press, 400, 20);
        menu->AddMeshItem("mesh", "Gravestone", kGraves, 1, &grave, press, press, 400, 20, 1);
        menu->AddRemoveTeamItem("team", "Blue Team", "Human", press, 1, 4, 400, 20, 0.5f, 0.5f);
        made = menu->GetItemCount() == 7;
    });
    ASSERT_TRUE(made);
    for (int i = 0; i < 20; ++i) run.RunFrame();
    const Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/menu-rows.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

}  // namespace
