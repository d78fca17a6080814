// The HUD's commentary calls: a commentary or a drowning draws its variant from the logic
// generator in every case but is queued only while the HUD shows and no turn box stands in
// front; a message is dropped without a draw then; a message's flush drops the waiting texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/hud/HudMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/GameTestTasks.h"

namespace {

using HudCommentaryCalls = GameTest;

uint32_t DrawsAfter(uint32_t seed, const LogicRandomState& reached)
{
    SeedLogicRandom(seed);
    for (uint32_t n = 0; n < 10; ++n) {
        const LogicRandomState s = GetLogicRandomState();
        if (s.uCount == reached.uCount && std::equal(s.auWords, s.auWords + 4, reached.auWords)) return n;
        LogicRandomU32();
    }
    return 99;
}

TEST_F(HudCommentaryCalls, OnlyAnOpenHudQueuesButEveryCommentaryDraws)
{
    struct Case {
        bool allShown, getReady, takingTurn, turnPending;
        bool queued;
    };
    const Case cases[] = {
        {true, false, false, false, true},  {false, false, false, false, false}, {true, true, false, false, false},
        {true, false, true, false, false},  {true, false, false, true, false},
    };
    for (const Case& c : cases) {
        HudMan hud;
        hud.GetCommentaryLine().Init();
        c.allShown ? hud.ShowAll() : hud.HideAll();
        hud.m_bGetReadyBox = c.getReady;
        hud.m_bTakingTurnBox = c.takingTurn;
        hud.m_bTurnPendingBox = c.turnPending;
        SeedLogicRandom(77);
        hud.ShowCommentary(19, 0);
        hud.AnnounceWaterDeath("Spadge");
        hud.ShowMessage("FEText.Comm.QuickDraw");
        // One draw each for the commentary and the drowning, none for the message.
        EXPECT_EQ(DrawsAfter(77, GetLogicRandomState()), 2u);
        EXPECT_EQ(hud.GetCommentaryLine().GetQueued(), c.queued ? 3u : 0u);
        EXPECT_EQ(hud.m_nCommentaries, 1);
        EXPECT_EQ(hud.m_nMessages, 1);
    }
}

TEST_F(HudCommentaryCalls, AMessageWithFlushDropsTheWaitingTexts)
{
    HudMan hud;
    hud.GetCommentaryLine().Init();
    hud.ShowAll();
    hud.ShowMessage("one");
    hud.ShowMessage("two");
    hud.ShowMessage("Fuse 3 seconds", 1);
    ASSERT_EQ(hud.GetCommentaryLine().GetQueued(), 1u);
    EXPECT_STREQ(hud.GetCommentaryLine().GetQueuedText(0).c_str(), "Fuse 3 seconds");
}

}  // namespace
