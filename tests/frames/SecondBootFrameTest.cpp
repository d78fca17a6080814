// The game booted twice in one process, as a test program boots it: a practice match in which
// the weapon help screen and the weapon panel's held help were used, the game terminated, and a
// second boot played into a practice match of its own. Nothing the first run made may outlive
// its shutdown for the second run to reach.
#include <gtest/gtest.h>

#include "frontend/framework/FrontendMan.h"
#include "tests/frames/FrameGallery.h"

namespace {

TEST(SecondBootFrame, APracticeMatchAfterAMatchThatUsedTheWeaponHelp)
{
    {
        GameRun run;
        std::string why;
        if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
        ASSERT_TRUE(IntoPracticeMatch("Sport", "Island")(run, &why)) << why;
        ASSERT_TRUE(WithWeaponHelpScreen()(run, &why)) << why;
        run.WithGame([] {
            FrontendMan* frontend = FrontendMan::GetInstance();
            frontend->ClearScreenStack();
            frontend->ClearCurrentScreen();
        });
        for (uint32_t i = 0; i < 10; ++i) run.RunFrame();
        ASSERT_TRUE(WithWeaponPanelOpen()(run, &why)) << why;
        ASSERT_TRUE(WithWeaponHelpHeld()(run, &why)) << why;
    }
    GameRun run;
    std::string why;
    ASSERT_TRUE(run.Boot(QIM_GAME_FOLDER, &why)) << why;
    ASSERT_TRUE(IntoPracticeMatch("Sport", "Island")(run, &why)) << why;
    ASSERT_TRUE(WithWeaponPanelOpen()(run, &why)) << why;
}

}  // namespace
