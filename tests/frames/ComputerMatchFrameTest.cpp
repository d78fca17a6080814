// A match of two computer teams on the "Island" level in the game's art: the computer players
// search their shots and fire at each other, and some creature loses health within the first
// turns. The frame of the first shot in flight and the frame after the first hurt are saved
// beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/app/GameFlow.h"
#include "game/data/logic/TurnLogic.h"
#include "game/app/GameLogic.h"
#include "src/app/input/XTouchQueue.h"
#include "tests/frames/FrameGallery.h"

namespace {

constexpr uint32_t kFrameLimit = 4000;

// Summed health of the creatures in the match.
int32_t TotalHealth()
{
    const PellumMan* man = PellumMan::GetInstance();
    int32_t total = 0;
    for (uint32_t i = 0; man && i < man->GetNumPellums(); ++i)
        if (const Pellum* p = man->GetPellum(i)) total += p->GetHealth();
    return total;
}

TEST(ComputerMatchFrame, TwoComputerTeamsFireAtEachOther)
{
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(run.RunToState(kGameFlowFrontEnd, 600));
    ASSERT_TRUE(run.StartIslandMatch(0, 2, 1));
    int32_t start = -1, now = -1;
    bool shotSaved = false, hurtSaved = false;
    uint32_t turn = 0;
    for (uint32_t i = 0; i < kFrameLimit && !hurtSaved; ++i) {
        uint32_t state = kGameLogicIdle, turnState = kTurnNone;
        bool firing = false;
        run.WithGame([&] {
            state = g_pGameLogic ? g_pGameLogic->GetState() : kGameLogicIdle;
            const TurnLogic* logic = TurnLogic::GetInstance();
            turn = logic ? logic->GetTurnCount() : 0;
            turnState = logic ? logic->GetState() : kTurnNone;
            now = TotalHealth();
            if (start < 0 && turn >= 1) start = now;
            firing = g_pWeaponMan && g_pWeaponMan->IsWeaponActive() && turn >= 1;
        });
        // Messages and the hot seat wait for a tap, as a player answers them.
        if (state == kGameLogicMessage || (turnState == kTurnHotSeat && i % 2 == 0)) {
            QueueTouchBegan(1, 480, 272);
            run.RunFrame();
            QueueTouchEnded(1);
        }
        run.RunFrame();
        if (firing && !shotSaved) {
            for (int f = 0; f < 8; ++f) run.RunFrame();
            ASSERT_TRUE(SaveFrame(run.Grab(), QIM_FRAMES_DIR "/computer-match-shot.png", &why)) << why;
            shotSaved = true;
        }
        if (start >= 0 && now < start) {
            for (int f = 0; f < 30; ++f) run.RunFrame();
            ASSERT_TRUE(SaveFrame(run.Grab(), QIM_FRAMES_DIR "/computer-match-hurt.png", &why)) << why;
            hurtSaved = true;
        }
    }
    EXPECT_TRUE(shotSaved) << "no computer creature fired";
    EXPECT_TRUE(hurtSaved) << "no creature was hurt by turn " << turn;
}

}  // namespace
