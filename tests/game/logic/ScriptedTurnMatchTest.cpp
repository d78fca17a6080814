// The scripted match of stub creatures, played by the real turn and team logic.
#include <gtest/gtest.h>

#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/SaveLocationTable.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/logic/ScriptedTurnMatch.h"
#include "tests/support/StorageTestFolders.h"

namespace {

class ScriptedTurnMatchTest : public GameTest {
protected:
    void QueueTestClasses() override
    {
        GameTest::QueueTestClasses();
        QimClass::QueueRegistration(ScriptedTurnMatch::RootClass());
    }
    // Every hand-over saves the match's turn files into the test's own folder.
    void SetUp() override
    {
        GameTest::SetUp();
        SaveLocationTable::Reset();
    }
    void TearDown() override
    {
        SaveLocationTable::Reset();
        GameTest::TearDown();
    }
    StorageTestFolders m_folders;
};

TEST_F(ScriptedTurnMatchTest, PlaysFromMatchStartThroughEveryTurnStateToTheResults)
{
    ScriptedTurnMatch match;
    const std::vector<uint32_t> crcs = match.Play();
    ASSERT_EQ(match.Turn()->GetState(), kTurnResults) << "after " << match.Ticks() << " ticks";
    for (uint32_t s : {kTurnPlaceObjects, kTurnPreTurn, kTurnHotSeat, kTurnInTurn, kTurnWeaponFired, kTurnRetreatTime,
                       kTurnApplyingWeapon, kTurnEndingTurn, kTurnHandingOver, kTurnMatchOver, kTurnResults})
        EXPECT_TRUE(match.StatesSeen() >> s & 1) << "state " << s;
    EXPECT_TRUE(match.Turn()->GetFlags() & kTurnSuddenDeath);
    EXPECT_GT(match.WaterRise(), 0.0f);
    EXPECT_GT(match.CratesDropped(), 0u);
    EXPECT_GE(match.Deaths(), 3u) << "every creature of two of the three teams";
    const TeamLogic* teams = TeamLogic::GetInstance();
    ASSERT_TRUE(teams);
    EXPECT_EQ(teams->GetLivingAlliances(), 1u);
    EXPECT_GE(teams->GetWinner(), 0);
    EXPECT_EQ(crcs.size(), (match.Ticks() + 24) / 25);
}

// The checksums themselves are compared between two programs (the determinism test): inside
// one process the player serials count on from match to match, and the blocks hold them.
TEST_F(ScriptedTurnMatchTest, TheSameScriptPlaysTheSameMatch)
{
    struct Outcome {
        uint32_t ticks, turns, deaths, crates;
        int32_t winner;
        bool operator==(const Outcome&) const = default;
    };
    auto play = [](uint32_t seed) {
        ScriptedTurnMatchConfig config;
        config.uSeed = seed;
        ScriptedTurnMatch match(config);
        match.Play();
        return Outcome{match.Ticks(), match.Turn()->GetTurnCount(), match.Deaths(), match.CratesDropped(),
                       TeamLogic::GetInstance()->GetWinner()};
    };
    const Outcome first = play(20261227);
    EXPECT_EQ(play(20261227), first);
    EXPECT_NE(play(7), first);
}

}  // namespace
