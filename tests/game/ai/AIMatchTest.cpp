// The computer player against the computer on flat ground: its creatures find their enemy,
// search shots with the phantom and the trial rounds, and fire; the enemy, 200 units away,
// is hurt on the first turn and dead within three. Two runs from the same seed play alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/actors/pellum/Pellum.h"
#include "game/ai/AIMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/AppLink.h"
#include "tests/game/actors/ActorTest.h"

namespace {

class AIMatchTest : public ActorTest {
protected:
    void TearDown() override
    {
        m_ai = nullptr;
        AppLink::s_fCx = AppLink::s_fCy = 0.0f;
        AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 1.0f;
        ActorTest::TearDown();
    }
    // Two creatures 200 apart on ground at y 60, no wind, both teams the computer's.
    ActorWorld& StartDuel()
    {
        MakeLandscape(1024, 256);
        Paint(0, 136, 1024, 120, 255);
        ActorWorldConfig config;
        config.teams = {1, 1};
        config.bRealPellums = true;
        config.bWeapons = true;
        config.bComputer = true;
        config.fWind = 0.0f;
        ActorWorld& world = Start(config);
        for (uint32_t i = 0; i < 2; ++i) {
            const float at[3] = {150.0f + 200.0f * float(i), 61.0f, 0.0f};
            world.Pellums().GetPellum(i)->SetPosition(at, true);
        }
        AppLink::s_fCx = 256.0f, AppLink::s_fCy = 64.0f;
        AppLink::s_fHalfWidth = AppLink::s_fHalfHeight = 400.0f;
        m_ai = static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan));
        return world;
    }
    // What a match shows: per tick the turn count and both creatures' health.
    struct Tick {
        uint32_t turn;
        int32_t health[2];
        bool operator==(const Tick&) const = default;
    };
    // Ticks of the match with the computer's plan stepped before each, until a creature dies
    // or the limit.
    std::vector<Tick> Play(ActorWorld& world, uint32_t ticks)
    {
        std::vector<Tick> log;
        for (uint32_t t = 0; t < ticks; ++t) {
            m_ai->Update(0);
            world.Play([](uint32_t) { return RawPadState{}; }, 1);
            const PellumMan& man = world.Pellums();
            log.push_back({world.Turn().GetTurnCount(), {man.GetPellum(0)->GetHealth(), man.GetPellum(1)->GetHealth()}});
            if (log.back().health[0] <= 0 || log.back().health[1] <= 0) break;
        }
        return log;
    }

    QimPtr<AIMan> m_ai;
};

TEST_F(AIMatchTest, TheFirstTurnHurtsTheEnemyAndTheThirdKillsIt)
{
    std::vector<Tick> runs[2];
    for (std::vector<Tick>& log : runs) {
        ActorWorld& world = StartDuel();
        log = Play(world, 6000);
        m_ai = nullptr;
        m_world.reset();
    }
    EXPECT_EQ(runs[0], runs[1]) << "the same seed plays alike";
    const std::vector<Tick>& log = runs[0];
    ASSERT_FALSE(log.empty());
    // Turns count from 1; the creatures settle before it.
    const uint32_t first = 1;
    // Team 0's creature has the first turn.
    const auto hurt = std::find_if(log.begin(), log.end(), [](const Tick& t) { return t.health[1] < 100; });
    ASSERT_NE(hurt, log.end()) << "the enemy is never hurt";
    EXPECT_EQ(hurt->turn, first) << "hurt in the first turn";
    EXPECT_EQ(log.back().health[0] <= 0 || log.back().health[1] <= 0, true) << "no creature died";
    EXPECT_LE(log.back().turn, first + 2) << "dead within three turns";
}

}  // namespace
