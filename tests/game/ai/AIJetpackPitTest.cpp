// The jetpack's way out of a pit: the grid path search from the creature at the pit's bottom to
// a crate on the ground beside it, kept, and flown by the computer creature's jetpack, which
// pops each cell as it reaches it and takes the crate on the way. And the whole turn of a
// computer creature with nothing but the jetpack: its search picks the flight to the crate,
// and its plan flies it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIShotSearch.h"
#include "game/ai/AStarMan.h"
#include "game/framework/AppLink.h"
#include "game/match/GameSnapshot.h"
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
        MakePit();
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
    void MakePit()
    {
        MakeLandscape(512, 256);
        Paint(0, 96, 128, 160, 255);
        Paint(256, 96, 256, 160, 255);
        Paint(128, 144, 128, 112, 255);
        m_land.FlushCellChanges();
    }
};

// The pit with a health crate at x 200 on the ground; the computer's creature at the pit's
// bottom with only the jetpack, its enemy on the ground left of the pit.
class AIJetpackPitTurnTest : public AIJetpackPitTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakePit();
        ActorWorld& world = Start({.teams = {1, 1}, .fWind = 0.0f, .bRealPellums = true, .bWeapons = true, .bComputer = true});
        world.Pellums().GetPellum(0)->SetPositionXY(true, 96.0f, 56.05f);
        world.Pellums().GetPellum(1)->SetPositionXY(true, 30.0f, 80.05f);
        int32_t* ammo = TeamLogic::GetInstance()->m_State.teams[0].anAmmo;
        std::fill(ammo, ammo + TeamLogic::kNumWeapons, 0);
        ammo[39] = 5;
        ASSERT_TRUE(world.Crates().DropCrates(kCrateHealth, 1, false, 200.0f, 80.0f, 0.0f));
        m_pCrate = world.Crates().GetCrate(kCrateHealth, world.Crates().m_State.m_nDropSlot.v).get();
        AppLink::s_fCx = 128.0f, AppLink::s_fCy = 64.0f;
        AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 300.0f;
        m_ai = static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan));
    }
    void TearDown() override
    {
        m_ai = nullptr;
        AppLink::s_fCx = AppLink::s_fCy = 0.0f;
        AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 1.0f;
        AIJetpackPitTest::TearDown();
    }

    QimPtr<AIMan> m_ai;
    Crate* m_pCrate = nullptr;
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

TEST_F(AIJetpackPitTurnTest, TheComputerFliesOutOfThePitToTheCrate)
{
    ActorWorld& world = *m_world;
    Pellum& me = *world.Pellums().GetPellum(0);
    const float crateX = m_pCrate->GetPosition()[0];
    bool chosen = false;
    float highest = 0;
    for (uint32_t t = 0; t < 3000 && (m_pCrate->GetCrateFlags() & 0xD) == 1u && world.Turn().GetTurnCount() <= 1; ++t) {
        m_ai->Update(0);
        world.Play([](uint32_t) { return RawPadState{}; }, 1);
        chosen = chosen || AIShotSearch::GetInstance()->GetBestShot().m_nKind == 39;
        if (world.Pellums().GetSelectedPellum() == &me) highest = std::max(highest, me.GetPosition()[1]);
    }
    EXPECT_TRUE(chosen) << "the jetpack is the best shot";
    EXPECT_GT(highest, 80.0f) << "out of the pit";
    EXPECT_NE(m_pCrate->GetCrateFlags() & 0xD, 1u) << "the crate taken";
    EXPECT_NEAR(me.GetPosition()[0], crateX, 8.0f);
}

// A snapshot of the match and of the computer player in the middle of the flight, restored
// after the finder has been reset: the rest of the path is flown as it was flown from the
// snapshot the first time, tick for tick (the creature's point, the computer's buttons, the
// plan's and the path's lengths).
TEST_F(AIJetpackPitTurnTest, ASnapshotInTheMiddleOfTheFlightReplaysAlike)
{
    ActorWorld& world = *m_world;
    AStarMan& finder = *AStarMan::GetInstance();
    const Pellum& me = *world.Pellums().GetPellum(0);
    const auto idle = [](uint32_t) { return RawPadState{}; };
    const auto tick = [&] {
        m_ai->Update(0);
        world.Play(idle, 1);
    };
    for (int32_t t = 0; t < 3000 && !(m_ai->GetPlan().Peek(0) == MOVE_JETPACK && finder.m_Path.GetCount() <= 6); ++t) tick();
    ASSERT_EQ(m_ai->GetPlan().Peek(0), MOVE_JETPACK);
    ASSERT_GE(finder.m_Path.GetCount(), 3);
    constexpr uint8_t kFlags = kSnapshotChecksums | kSnapshotGroup2;
    GameSnapshot snapshot;
    m_ai->Update(0);
    ASSERT_EQ(snapshot.Capture(kFlags, 0), S_OK);
    world.Play(idle, 1);
    ASSERT_TRUE(snapshot.IsComplete());
    std::vector<uint8_t> ai(m_ai->GetStateSize());
    ASSERT_EQ(m_ai->SaveState(ai.data()), ai.size());
    const auto rest = [&] {
        std::vector<uint32_t> trace;
        for (int32_t t = 0; t < 1000 && !finder.m_Path.IsEmpty(); ++t) {
            tick();
            const float* p = me.GetPosition();
            trace.insert(trace.end(), {std::bit_cast<uint32_t>(p[0]), std::bit_cast<uint32_t>(p[1]), m_ai->GetPad().uButtons,
                                       uint32_t(m_ai->GetPlan().GetCount()), uint32_t(finder.m_Path.GetCount())});
        }
        return trace;
    };
    const std::vector<uint32_t> first = rest();
    EXPECT_GT(me.GetPosition()[1], 80.0f) << "the path flown out of the pit";

    finder.Reset();
    ASSERT_EQ(snapshot.Restore(kFlags, 0), S_OK);
    world.Play(idle, 1);
    ASSERT_EQ(snapshot.GetResult(), S_OK);
    ASSERT_TRUE(m_ai->CheckState(ai.data()));
    ASSERT_EQ(m_ai->LoadState(ai.data()), ai.size());
    EXPECT_GE(finder.m_Path.GetCount(), 3) << "the path came back with the computer player's block";
    EXPECT_EQ(rest(), first);
}

}  // namespace
