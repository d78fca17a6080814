// The mission score counts team 0's kills once for every turn it has taken.
#include "tests/game/logic/TurnTestMatch.h"

namespace {

class MatchScoreTest : public TurnTest {};

TEST_F(MatchScoreTest, KillsTimesTurnsTaken)
{
    Start({{2}, {2}});
    Creature(0).Stats()[kPellumStatKills] = 2;
    Creature(1).Stats()[kPellumStatKills] = 1;
    Creature(2).Stats()[kPellumStatKills] = 4;  // the other team's
    Teams().m_State.teams[0].uTurnsTaken = 5;
    Teams().m_State.teams[1].uTurnsTaken = 9;
    EXPECT_EQ(m_store.ComputeMatchScore(true), 15u);
    EXPECT_EQ(m_store.ComputeMatchScore(false), 15u);
}

}  // namespace
