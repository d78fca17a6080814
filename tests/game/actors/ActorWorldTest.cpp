// The actor world: a pad script played twice gives one checksum sequence and one log of the
// stand-ins' calls, and the first turn's wind reaches the bodies by their wind factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/actors/pellum/Pellum.h"
#include "game/data/logic/TurnLogic.h"
#include "tests/game/actors/ActorScenarios.h"
#include "tests/game/actors/ActorTest.h"

namespace {

using ActorWorldTest = ActorTest;

TEST_F(ActorWorldTest, AScriptPlayedTwiceGivesOneChecksumSequenceAndOneCallLog)
{
    MakeLandscape(256, 128);
    const ScenarioRun first = PlayDriftingBoxes(m_land, *m_store);
    MakeLandscape(256, 128);
    const ScenarioRun second = PlayDriftingBoxes(m_land, *m_store);
    ASSERT_EQ(first.crcs.size(), 300u);
    EXPECT_GT(std::count(first.crcs.begin(), first.crcs.end(), 0u), 0) << "a hand-over";
    EXPECT_LT(std::count(first.crcs.begin(), first.crcs.end(), 0u), 10);
    EXPECT_EQ(first.crcs, second.crcs);
    EXPECT_EQ(first.calls, second.calls);
    EXPECT_NE(first.crcs[0], first.crcs[299]);
}

TEST_F(ActorWorldTest, TheFirstTurnsWindDrivesBodiesByTheirFactors)
{
    MakeLandscape(256, 128);
    ActorWorld& world = Start();
    RecordingBody* calm = world.AddBody(kCollideRound, 0, 40, 120);
    RecordingBody* drifting = world.AddBody(kCollideRound, 0, 80, 120);
    drifting->GetState().windFactor.v = 1;
    EXPECT_EQ(world.Turn().GetWind(), 0.0f) << "calm before the first turn";
    world.Play([](uint32_t) { return RawPadState{}; }, 1);
    EXPECT_EQ(drifting->GetVelocity()[0], 0.0f);
    uint32_t ticks = 1;
    while (world.Turn().GetTurnCount() == 0 && ticks < 200) ticks += uint32_t(world.Play([](uint32_t) { return RawPadState{}; }, 1).size());
    ASSERT_EQ(world.Turn().GetTurnCount(), 1u) << world.Turn().GetState() << " " << world.Turn().GetSubState();
    const float wind = world.Turn().GetWind();
    ASSERT_NE(wind, 0.0f);
    ASSERT_GE(wind, -1.0f);
    ASSERT_LE(wind, 1.0f);
    const float before = drifting->GetVelocity()[0];
    world.Play([](uint32_t) { return RawPadState{}; }, 1);
    EXPECT_EQ(drifting->GetVelocity()[0], before + wind * 150.0f * 0.02f);
    EXPECT_EQ(calm->GetVelocity()[0], 0.0f);
}

// The creature manager places 2 teams of 3 from the seed: the same places and checksums in
// two runs, every creature on the landscape and in play, the teams apart.
TEST_F(ActorWorldTest, TheCreaturesArePlacedAlikeFromOneSeedAndSettle)
{
    MakeLandscape(256, 256);
    const ScenarioRun first = PlayPellumPlacement(m_land, *m_store);
    MakeLandscape(256, 256);
    const ScenarioRun second = PlayPellumPlacement(m_land, *m_store);
    ASSERT_EQ(first.crcs.size(), 200u);
    EXPECT_EQ(first.crcs, second.crcs);
    EXPECT_EQ(first.calls, second.calls);
    ASSERT_EQ(first.calls.size(), 12u);
    for (const std::string& line : first.calls) {
        SCOPED_TRACE(line);
        char when[16];
        unsigned index = 0, state = 0;
        int team = -1;
        float x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%15[a-z]: pellum %u of team %d at %f %f, state %X", when, &index, &team, &x, &y,
                              &state),
                  6);
        EXPECT_EQ(team, int(index / 3));
        EXPECT_GE(x, 16.0f) << "16 units from either edge";
        EXPECT_LE(x, 112.0f);
        if (std::string(when) == "placed") {
            // On the ground or the hill top, falling until the first tick.
            EXPECT_TRUE(y == 60.0f || (y == 76.0f && x >= 48.0f && x <= 80.0f));
            EXPECT_EQ(state, PELLUM_STATE_FALLING);
        } else {
            EXPECT_EQ(state, PELLUM_STATE_IDLE);
            EXPECT_GT(y, 59.0f);
        }
    }
}

}  // namespace
