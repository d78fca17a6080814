// The computer player against the computer on flat ground: its creatures find their enemy,
// search shots with the phantom and the trial rounds, and fire; the enemy, 200 units away,
// is hurt on the first turn and dead within three. Two runs from the same seed play alike. A
// whole search of every kind changes nothing of the match but the phantom.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/WeaponMan.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIShotSearch.h"
#include "game/framework/ActivityMan.h"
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

// What a search may not change of the match: every real creature's place, speed, health,
// pending damage and state, the held weapon's fuse and target, the land, the activities and the
// display's messages.
std::vector<float> MatchFacts(ActorWorld& world, TestLandscape& land)
{
    std::vector<float> facts;
    const PellumMan& man = world.Pellums();
    for (uint32_t i = 0; i < man.GetNumPellums(); ++i) {
        Pellum* p = man.GetPellum(i);
        facts.insert(facts.end(), p->GetPosition(), p->GetPosition() + 3);
        facts.insert(facts.end(), p->GetVelocity(), p->GetVelocity() + 3);
        facts.insert(facts.end(), {float(p->GetHealth()), float(p->GetPendingDamage()), float(p->GetStateWord()),
                                   float(p->IsActive())});
    }
    const WeaponMan* weapons = WeaponMan::GetInstance();
    facts.insert(facts.end(), {float(weapons->m_State.m_nFuseSetting), float(weapons->IsTargetSet()),
                               float(weapons->IsWeaponActive())});
    uint32_t h = 2166136261u;
    for (int32_t r = 0; r < land.GetHeightPixels(); ++r)
        for (int32_t c = 0; c < land.GetWidthPixels(); ++c) h = (h ^ land.Pixel(c, r)) * 16777619u;
    facts.push_back(float(h & 0xFFFFu));
    facts.push_back(float(h >> 16));
    facts.push_back(float(g_pActivityMan ? g_pActivityMan->GetActivityCount() : -1));
    facts.push_back(float(world.m_hud.m_Messages.size()));
    facts.push_back(float(world.m_hud.m_nCommentaries));
    return facts;
}

TEST_F(AIMatchTest, AWholeSearchLeavesTheMatchAlone)
{
    ActorWorld& world = StartDuel();
    // Into the first turn; then the plan is dropped and the searches are run by hand.
    while (world.Turn().GetTurnCount() < 1 || world.Turn().GetState() != kTurnInTurn) Play(world, 1);
    m_ai->ResetPlan();
    const std::vector<float> before = MatchFacts(world, m_land);
    Pellum* me = world.Pellums().GetSelectedPellum();
    ASSERT_NE(me, nullptr);
    AIShotSearch* search = AIShotSearch::GetInstance();
    AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
    ASSERT_TRUE(search->BuildTargetList(me));
    search->ResetBestShot();
    eval->BeginSearch(2000, me->GetPosition()[0], me->GetPosition()[1]);
    int steps = 0;
    while (!eval->StepSearch() && steps < 5000) ++steps;
    eval->ScoreForShooting();
    EXPECT_GT(eval->GetNodeCount(), 1);
    const uint32_t flights = search->GetFlightCount();
    for (int32_t kind : {0, 31, 1, 2, 3, 4, 18, 5, 13, 9, 11, 29, 10, 15, 6, 21, 35, 17, 20, 7, 8, 14, 33, 34, 42, 37, 39, 40}) {
        if (search->BeginWeapon(kind)) continue;
        for (int n = 0; n < 100000 && !search->StepWeapon(kind); ++n) {
        }
    }
    EXPECT_GT(search->GetFlightCount(), flights + 100) << "trial shots flown";
    EXPECT_GT(search->GetBestShot().m_fScore, 0.0f);
    EXPECT_EQ(MatchFacts(world, m_land), before);
    EXPECT_FALSE(world.Pellums().GetPhantom()->IsActive());
    EXPECT_EQ(WeaponMan::GetInstance()->GetTrialRound(), nullptr);
}

}  // namespace
