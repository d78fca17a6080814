// The shot search's weapons set down where the creature stands, scored without a flight: the
// sentry gun on every node without a danger flag, by the enemies it would see from there and
// facing them; the electromagnet on every node, by the creatures within 20 of it when they are
// all enemies (pulled) or all others (pushed).
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/WeaponMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIShotSearch.h"
#include "game/data/logic/TeamLogic.h"
#include "tests/game/actors/ActorTest.h"

namespace {

constexpr float kGround = 60.0f;  // the top of the ground, world y

// 1024 x 256 pixels at 0.5 units: ground up to y 60; the searching creature of team 0 at x 150,
// its enemy at x 350; the sentry gun sees 130 far.
class AISetDownCandidateTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(1024, 256);
        Paint(0, 136, 1024, 120, 255);
        m_land.FlushCellChanges();
        Start({.teams = {1, 1}, .bRealPellums = true});
        Man().SelectPellum(0);
        Man().GetPellum(0)->SetPositionXY(true, 150.0f, kGround);
        Man().GetPellum(1)->SetPositionXY(true, 350.0f, kGround);
        for (int32_t kind : {23, 36}) TeamLogic::GetInstance()->m_State.teams[0].anAmmo[kind] = 5;
        g_pWeaponMan->m_fSentryRange = 130.0f;
        ASSERT_TRUE(Search().BuildTargetList(Man().GetPellum(0)));
        Search().ResetBestShot();
    }
    void TearDown() override
    {
        Search().LoadPersonalities();
        ActorTest::TearDown();
    }
    PellumMan& Man() { return m_world->Pellums(); }
    static AIShotSearch& Search() { return *AIShotSearch::GetInstance(); }
    // The nodes of the kind's candidates in turn.
    static std::vector<int32_t> CandidateNodes(int32_t kind)
    {
        std::vector<int32_t> nodes;
        if (Search().BeginWeapon(kind)) return nodes;
        do nodes.push_back(Search().GetTrialShot().m_nNode);
        while (!Search().StepWeapon(kind) && nodes.size() < 100);
        return nodes;
    }
    // The kind set down at the point and scored.
    static const AIShot& Score(int32_t kind, float x, float y)
    {
        AIShot& s = Search().GetTrialShot();
        s = AIShot{};
        s.m_nKind = kind;
        s.m_nNode = 0;
        s.m_fShooterX = x, s.m_fShooterY = y;
        Search().GetTrialRecord() = AIShotTrial{};
        Search().EvaluateTrial();
        return s;
    }
};

// Node 0 stands beside the enemy and carries the creature flag: the sentry gun passes it by,
// the electromagnet takes it too.
TEST_F(AISetDownCandidateTest, TheSentryGunTriesTheSafeNodesAndTheMagnetEvery)
{
    AIPositionEvaluator& eval = *AIPositionEvaluator::GetInstance();
    eval.ResetToPosition(345.0f, kGround);
    ASSERT_NE(eval.GetNodeInfo(0).uFlags & AIPositionEvaluator::kFlagCreature, 0u);
    ASSERT_TRUE(eval.AddNode(250.0f, kGround, 1, 0));
    ASSERT_TRUE(eval.AddNode(450.0f, kGround, 0, 0));
    const uint32_t flights = Search().GetFlightCount();
    EXPECT_EQ(CandidateNodes(23), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(CandidateNodes(36), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Search().GetFlightCount(), flights) << "none flown";
}

// From 250 and 450 the enemy at 350 is 100 away, within the gun's 130: SentryGunScore (10) and
// the gun turned to it; from 200 it is 150 away. The computer's own creature never counts.
TEST_F(AISetDownCandidateTest, TheSentryGunScoresTheEnemiesItWouldSee)
{
    const struct {
        float x;
        float score;
        int32_t facing;
    } cases[] = {{250.0f, 10.0f, 1}, {450.0f, 10.0f, 0}, {200.0f, 0.0f, 0}, {140.0f, 0.0f, 0}};
    for (const auto& c : cases) {
        const AIShot& s = Score(23, c.x, kGround);
        EXPECT_EQ(s.m_fCreatureScore, c.score) << c.x;
        EXPECT_EQ(s.m_nFacing, c.facing) << c.x;
    }
}

// With ElectromagnetScore 2: a creature 10 away counts 1 - 100 / 400 = 0.75, one 20 or more away
// nothing. Only the enemy near: mode 0 and 0.75 x 2; only the computer's own creature: mode 1;
// both near, or none: nothing.
TEST_F(AISetDownCandidateTest, TheMagnetScoresTheCreaturesNearWhenTheyAreAllOfOneSide)
{
    const struct {
        const char* what;
        float x, enemyX;
        int32_t mode;
        float value;
    } cases[] = {
        {"the enemy 10 away", 340.0f, 350.0f, 0, 0.75f},
        {"the enemy 5 away", 355.0f, 350.0f, 0, 0.9375f},
        {"its own creature 10 away", 160.0f, 350.0f, 1, 0.75f},
        {"both 10 away", 160.0f, 170.0f, 0, 0.0f},
        {"the enemy 20 away", 330.0f, 350.0f, 0, 0.0f},
    };
    for (const auto& c : cases) {
        Man().GetPellum(1)->SetPositionXY(true, c.enemyX, kGround);
        Search().SetWeight(0, AIShotSearch::kElectromagnet, 0.0f);
        const float without = Score(36, c.x, kGround).m_fShapeScore;
        Search().SetWeight(0, AIShotSearch::kElectromagnet, 2.0f);
        const AIShot& s = Score(36, c.x, kGround);
        EXPECT_EQ(s.m_nMagnetMode, c.mode) << c.what;
        EXPECT_FLOAT_EQ(s.m_fShapeScore - without, 2.0f * c.value) << c.what;
    }
}

}  // namespace
