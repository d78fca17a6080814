// The jetpack's way out of a pit: the grid path search from the creature at the pit's bottom to
// a crate on the ground beside it, kept, and flown by the computer creature's jetpack, which
// pops each cell as it reaches it and takes the crate on the way.
#include <gtest/gtest.h>

#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AStarMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "tests/game/actors/ActorTest.h"

namespace {

// 512 x 256 pixels at 0.5 units: ground up to y 80 (pixel rows 96 down), a pit over x 64 to 128
// down to y 56 (pixel rows 144 down); cell (c, r) has its centre at x 16c + 8, y 123.5 - 8r.
class AIJetpackPitTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(512, 256);
        Paint(0, 96, 128, 160, 255);
        Paint(256, 96, 256, 160, 255);
        Paint(128, 144, 128, 112, 255);
        m_land.FlushCellChanges();
        Start();
        m_world->m_pellums.SelectPellum(0);
        TeamLogic::GetInstance()->m_State.teams[0].bComputer = 1;
    }
    void TearDown() override
    {
        AStarMan::GetInstance()->Reset();
        TeamLogic::GetInstance()->m_State.teams[0].bComputer = 0;
        ActorTest::TearDown();
    }
};

TEST_F(AIJetpackPitTest, TheFlightLeavesThePitAndTakesTheCrate)
{
    m_world->Turn().m_State.uState = 4;  // in the turn: crates are taken
    CrateMan& crates = m_world->Crates();
    ASSERT_TRUE(crates.DropCrates(kCrateHealth, 1, false, 200.0f, 80.0f, 0.0f));
    Crate& crate = *crates.GetCrate(kCrateHealth, crates.m_State.m_nDropSlot.v);
    ASSERT_EQ(crate.GetCrateFlags() & 0xD, 1u);
    const float* c = crate.GetPosition();

    Pellum& p = *m_world->m_pellums.GetPellum(0);
    p.SetPositionXY(true, 96.0f, 56.05f);
    AStarMan& finder = *AStarMan::GetInstance();
    ASSERT_FALSE(finder.StartSearch(96.0f, 56.05f, c[0], c[1]));
    bool found = false;
    int32_t steps = 0;
    while (!finder.UpdateSearch(&found) && steps < 5000) ++steps;
    ASSERT_TRUE(found);
    ASSERT_TRUE(finder.StorePath());
    // Up the pit's column 6 from row 8 to the ground's row 5, then along it: 3 + 6 + 1 cells.
    EXPECT_EQ(finder.m_Path.GetCount(), 10);
    EXPECT_EQ(finder.m_Path.Peek(0), 8 * 16 + 6);

    p.SetState(PELLUM_STATE_JETPACK);
    p.m_Rec.m_nJetFuel.v = 5000;
    p.GetState().gravityScale.v = 0;
    uint32_t now = 1000;
    float highest = 0;
    for (int32_t t = 0; t < 2000 && !finder.m_Path.IsEmpty(); ++t) {
        p.Update(now += 20);
        highest = std::max(highest, p.GetPosition()[1]);
    }
    EXPECT_TRUE(finder.m_Path.IsEmpty()) << "the path flown";
    EXPECT_GT(highest, 80.0f) << "out of the pit";
    EXPECT_NEAR(p.GetPosition()[0], c[0], 0.6f);
    EXPECT_NE(crate.GetCrateFlags() & 0xD, 1u) << "the crate taken";
}

}  // namespace
