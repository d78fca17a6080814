// The actor world: a pad script played twice gives one checksum sequence and one log of the
// stand-ins' calls, and the first turn's wind reaches the bodies by their wind factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// Walk, jump and a bazooka shot at a neighbour on its last health, which is blasted, slides
// and dies. Two runs end alike; their checksums agree up to the jump, whose activity takes the
// next id of the process (the scripted match program compares whole runs across builds).
TEST_F(ActorWorldTest, AWalkJumpAndShotAtANeighbourThatSlidesAndDies)
{
    MakeLandscape(256, 256);
    const ScenarioRun first = PlayWalkAndFire(m_land, *m_store);
    MakeLandscape(256, 256);
    const ScenarioRun second = PlayWalkAndFire(m_land, *m_store);
    EXPECT_EQ(first.calls, second.calls);
    ASSERT_EQ(first.crcs.size(), second.crcs.size());
    ASSERT_GT(first.crcs.size(), 600u);
    const size_t jump = 80 + 40 + 10;
    EXPECT_EQ(std::vector<uint32_t>(first.crcs.begin(), first.crcs.begin() + jump),
              std::vector<uint32_t>(second.crcs.begin(), second.crcs.begin() + jump));

    // The lines by phase: each creature's place, state, health and play, then the turn state.
    const auto line = [&](const char* when, uint32_t row) {
        for (size_t i = 0; i < first.calls.size(); ++i)
            if (first.calls[i].rfind(std::string(when) + ":", 0) == 0) return first.calls[i + row];
        return std::string();
    };
    struct Creature {
        unsigned index = 9, state = 0;
        float x = 0, y = 0;
        int health = -1;
        char play[16] = {};
    };
    const auto read = [](const std::string& text) {
        Creature c;
        const char* at = std::strchr(text.c_str(), ':');
        EXPECT_TRUE(at && std::sscanf(at, ": pellum %u at %f %f, state %X, health %d, %15[a-z ]", &c.index, &c.x, &c.y,
                                      &c.state, &c.health, c.play) == 6)
            << text;
        return c;
    };
    ASSERT_EQ(line("turn", 2), "turn: turn state 5");
    const unsigned shooter = read(line("walked", 0)).state == PELLUM_STATE_WALKING ? 0 : 1;
    const Creature start = read(line("turn", shooter)), walked = read(line("walked", shooter));
    EXPECT_GT(walked.x - start.x, 5.0f) << "walked towards the other";
    const Creature takeoff = read(line("takeoff", shooter)), landed = read(line("landed", shooter));
    EXPECT_EQ(takeoff.state & PELLUM_STATE_JUMPING, PELLUM_STATE_JUMPING);
    EXPECT_GT(takeoff.y, walked.y + 1.0f);
    EXPECT_GT(landed.x - walked.x, 10.0f) << "the jump carried it forward";
    EXPECT_EQ(landed.state, PELLUM_STATE_IDLE);
    EXPECT_EQ(read(line("fired", shooter)).state, PELLUM_STATE_USING_WEAPON);
    const Creature dead = read(line("end", 1 - shooter));
    EXPECT_EQ(dead.health, 0);
    EXPECT_STREQ(dead.play, "out of play");
    EXPECT_STREQ(read(line("end", shooter)).play, "in play");
    unsigned seen = 0;
    ASSERT_EQ(std::sscanf(first.calls.back().c_str(), "target states %X", &seen), 1);
    EXPECT_EQ(seen & (PELLUM_STATE_SLIDING | PELLUM_STATE_DYING), PELLUM_STATE_SLIDING | PELLUM_STATE_DYING);
    EXPECT_EQ(line("end", 2), "end: turn state 15") << "the last team standing wins";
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
