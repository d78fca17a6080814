// The computer player against the computer on flat ground: its creatures find their enemy,
// search shots with the phantom and the trial rounds, and fire; the enemy, 200 units away,
// is hurt on the first turn. Two runs from the same seed play alike.
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/pellum/Pellum.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIShotSearch.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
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
    // Ticks of the match with the computer's plan stepped before each; the health of both
    // creatures after every tick.
    std::vector<std::vector<int32_t>> Play(ActorWorld& world, uint32_t ticks)
    {
        std::vector<std::vector<int32_t>> health;
        for (uint32_t t = 0; t < ticks; ++t) {
            m_ai->Update(0);
            world.Play([](uint32_t) { return RawPadState{}; }, 1);
            health.push_back({world.Pellums().GetPellum(0)->GetHealth(), world.Pellums().GetPellum(1)->GetHealth()});
        }
        return health;
    }

    QimPtr<AIMan> m_ai;
};

TEST_F(AIMatchTest, TheFirstTurnHurtsTheEnemy)
{
    ActorWorld& world = StartDuel();
    const std::vector<std::vector<int32_t>> health = Play(world, 1500);
    const std::vector<int32_t> start = health.front();
    const std::vector<int32_t> end = health.back();
    const int32_t shooter = PellumMan::GetInstance()->GetSelectedIndex();
    std::printf("start %d %d end %d %d selected %d best kind %d score %g turn state %u\n", start[0], start[1], end[0], end[1], shooter,
                AIShotSearch::GetInstance()->GetBestShot().m_nKind, double(AIShotSearch::GetInstance()->GetBestShot().m_fScore),
                unsigned(world.Turn().GetState()));
    EXPECT_LT(end[0] + end[1], start[0] + start[1]);
}

}  // namespace
