// The road to the single-player modes, as a player walks it in the headless game from a profile
// with one team of the player's own: the title, the main menu, "Play", "SinglePlayer", then the
// campaign, the war zone and survival each opened on its first page and left by the back
// button, and at last the campaign's first challenge tapped and started. Every tap goes through
// the touch queue to a window found by its id; each screen's window tree is compared with the
// one kept under trees/mode-road, and its frame is saved beside the gallery's.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameFlow.h"
#include "game/app/GameLogic.h"
#include "game/data/GameData.h"
#include "game/data/setup/GameDataMan.h"
#include "tests/frames/FrontEndRoad.h"
#include "tests/frames/WindowTree.h"

namespace {

class ModeRoadFrame : public FrontEndRoad {
protected:
    ModeRoadFrame() : FrontEndRoad("mode-road") {}
};

TEST_F(ModeRoadFrame, FromThePlayMenuThroughEachModeScreenToAStartedChallenge)
{
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(StartOnTitle("Hedgerow", &why)) << why;
    ASSERT_TRUE(TapTitle(&why)) << why;
    Tap("Play");
    ASSERT_TRUE(RunToScreen("PlayScreen"));
    Look("play");
    Tap("SinglePlayer");
    ASSERT_TRUE(RunToScreen("SinglePlayerScreen"));
    Look("single-player");

    struct Mode {
        const char* pRow;
        const char* pScreen;
        const char* pLook;
    };
    const Mode modes[] = {
        {"Campaign", "CampaignScreen", "campaign"},
        {"Warzone", "WarzoneScreen", "war-zone"},
        {"Survival", "SurvivalScreen", "survival"},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.pScreen);
        Tap(mode.pRow);
        ASSERT_TRUE(RunToScreen(mode.pScreen));
        Look(mode.pLook);
        Tap("BackButton");
        ASSERT_TRUE(RunToScreen("SinglePlayerScreen"));
    }

    // The first challenge, the one icon open on the campaign's first page.
    Tap("Campaign");
    ASSERT_TRUE(RunToScreen("CampaignScreen"));
    Tap("CampaignIcon", 0);
    ASSERT_TRUE(run.RunToState(kGameFlowMatch, kFrameLimit)) << "the challenge's match starts";
    uint32_t challenge = 0, logic = 0;
    run.WithGame([&] {
        const GameData* game = g_pGameDataMan->GetGameData();
        challenge = game->GetCurrentChallenge();
        logic = game->GetLogicType();
    });
    EXPECT_EQ(challenge, 0u);
    EXPECT_EQ(logic, uint32_t(kLogicTypeChallenge));
    // The challenge's world made, its opening message or its first turn on show.
    uint32_t state = kGameLogicIdle;
    for (uint32_t i = 0; i < kFrameLimit && state < kGameLogicMessage; ++i) {
        run.RunFrame();
        run.WithGame([&] { state = g_pGameLogic ? g_pGameLogic->GetState() : kGameLogicIdle; });
    }
    EXPECT_GE(state, uint32_t(kGameLogicMessage));
    Look("challenge");
}

}  // namespace
