// The shot search's candidates of single kinds. The weapons set down where the creature stands,
// scored without a flight: the sentry gun on every node without a danger flag, by the enemies it
// would see from there and facing them; the electromagnet on every node, by the creatures within
// 20 of it when they are all enemies (pulled) or all others (pushed). The super sheep: one
// flight a target from where the creature stands, its facing from the computer's own generator.
// The boomerang: 21 flights, the first five at a crate far enough away, scoring a crate taken.
// And two of the plan codes that carry the best shot out: the power-up and the aim's adjustment.
#include <gtest/gtest.h>

#include <vector>

#include "game/actors/WeaponMan.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIShotSearch.h"
#include "game/data/logic/TeamLogic.h"
#include "tests/game/actors/ActorTest.h"

namespace {

constexpr float kGround = 60.0f;  // the top of the ground, world y

// 1024 x 256 pixels at 0.5 units: ground up to y 60; the searching creature of team 0 at x 150,
// its enemies at x 350 and 20; the sentry gun sees 130 far.
class AIShotKindTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(1024, 256);
        Paint(0, 136, 1024, 120, 255);
        m_land.FlushCellChanges();
        Start({.teams = {1, 2}, .bRealPellums = true, .bWeapons = true});
        Man().SelectPellum(0);
        Man().GetPellum(0)->SetPositionXY(true, 150.0f, kGround);
        Man().GetPellum(1)->SetPositionXY(true, 350.0f, kGround);
        // The second enemy far off to the left.
        Man().GetPellum(2)->SetPositionXY(true, 20.0f, kGround);
        for (int32_t kind : {23, 30, 36}) TeamLogic::GetInstance()->m_State.teams[0].anAmmo[kind] = 5;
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
    // Each candidate of the kind as it was prepared, the kind's trials flown out.
    static std::vector<AIShot> Candidates(int32_t kind)
    {
        std::vector<AIShot> shots;
        if (Search().BeginWeapon(kind)) return shots;
        shots.push_back(Search().GetTrialShot());
        for (int32_t steps = 0; steps < 100000 && !Search().StepWeapon(kind); ++steps)
            if (Search().GetTrialShot().m_uSerial != shots.back().m_uSerial) shots.push_back(Search().GetTrialShot());
        return shots;
    }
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
TEST_F(AIShotKindTest, TheSentryGunTriesTheSafeNodesAndTheMagnetEvery)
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
// the gun turned to it; from 140 the one at 20 is 120 away to the left; from 200 both are 150 or
// more away. The computer's own creature, 10 or less away from 140, never counts.
TEST_F(AIShotKindTest, TheSentryGunScoresTheEnemiesItWouldSee)
{
    const struct {
        float x;
        float score;
        int32_t facing;
    } cases[] = {{250.0f, 10.0f, 1}, {450.0f, 10.0f, 0}, {200.0f, 0.0f, 0}, {140.0f, 10.0f, 0}};
    for (const auto& c : cases) {
        const AIShot& s = Score(23, c.x, kGround);
        EXPECT_EQ(s.m_fCreatureScore, c.score) << c.x;
        EXPECT_EQ(s.m_nFacing, c.facing) << c.x;
    }
}

// With ElectromagnetScore 2: a creature 10 away counts 1 - 100 / 400 = 0.75, one 20 or more away
// nothing. Only the enemy near: mode 0 and 0.75 x 2; only the computer's own creature: mode 1;
// both near, or none: nothing.
TEST_F(AIShotKindTest, TheMagnetScoresTheCreaturesNearWhenTheyAreAllOfOneSide)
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

// One candidate a target, in the list's order, from node 0 raised to the hand (2.5) at the
// target's aim point (raised by 5); each facing is a draw of the computer player's generator.
TEST_F(AIShotKindTest, TheSuperSheepFliesOncePerTargetFromWhereTheCreatureStands)
{
    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    AIPositionEvaluator::GetInstance()->ResetToPosition(150.0f, kGround);
    ASSERT_TRUE(AIPositionEvaluator::GetInstance()->AddNode(250.0f, kGround, 1, 0));
    ASSERT_TRUE(Search().BuildTargetList(Man().GetPellum(0)));
    const uint32_t draws = ai->GetRandom().GetCount(), flights = Search().GetFlightCount();
    const std::vector<AIShot> shots = Candidates(30);
    ASSERT_EQ(shots.size(), 2u);
    const float aimX[] = {350.0f, 20.0f};
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].m_nKind, 30);
        EXPECT_EQ(shots[i].m_nNode, 0);
        EXPECT_EQ(shots[i].m_fShooterX, 150.0f);
        EXPECT_EQ(shots[i].m_fShooterY, kGround + 2.5f);
        EXPECT_EQ(shots[i].m_fTargetX, aimX[i]);
        EXPECT_EQ(shots[i].m_fTargetY, kGround + 5.0f);
        EXPECT_EQ(shots[i].m_nTargetPellum, int32_t(i) + 1);
    }
    EXPECT_EQ(ai->GetRandom().GetCount(), draws + 2) << "a facing drawn for each";
    EXPECT_EQ(Search().GetFlightCount(), flights + 2);
    ai = nullptr;
}

// A crate in play 90 away is drawn, one 79.9 away or gone never; the boomerang's first five
// candidates aim at it, the later ones at a target's aim point (the enemy moved to 100 away, in
// reach), each taking the first creature it hits on after its flight; every node, facing and
// target is drawn from the computer player's generator.
TEST_F(AIShotKindTest, TheBoomerangAimsItsFirstFiveAtACrateFarEnoughAway)
{
    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    AIPositionEvaluator::GetInstance()->ResetToPosition(150.0f, kGround);
    float x = 0, y = 0;
    EXPECT_FALSE(Search().PickRandomCrate(&x, &y)) << "no crate";
    const auto place = [&](int32_t list, int32_t slot, float at, uint32_t flags) {
        Crate& crate = *m_world->Crates().GetCrate(list, slot);
        crate.SetCrateFlags(flags);
        crate.PlaceAt(true, at, kGround);
    };
    place(kCrateWeapon, 0, 150.0f + 79.9f, CF_IN_PLAY);
    place(kCrateUtility, 2, 450.0f, CF_IN_PLAY | CF_GONE);
    place(kCrateHealth, 5, 240.0f, CF_IN_PLAY);
    for (int32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(Search().PickRandomCrate(&x, &y));
        EXPECT_EQ(x, 240.0f);
    }
    Man().GetPellum(1)->SetPositionXY(true, 250.0f, kGround);
    ASSERT_TRUE(Search().BuildTargetList(Man().GetPellum(0)));
    TeamLogic::GetInstance()->m_State.teams[0].anAmmo[28] = 5;
    const uint32_t draws = ai->GetRandom().GetCount();
    const std::vector<AIShot> shots = Candidates(28);
    ASSERT_EQ(shots.size(), 21u);
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].m_bFollowUp, 1) << i;
        if (i < 5) {
            EXPECT_EQ(shots[i].m_fTargetX, 240.0f) << i;
            EXPECT_EQ(shots[i].m_nTargetPellum, -1) << i;
        } else {
            EXPECT_NE(shots[i].m_nTargetPellum, -1) << i;
        }
    }
    EXPECT_GE(ai->GetRandom().GetCount(), draws + 21 * 3);
    ai = nullptr;
}

// A crate the boomerang hits on its way is taken and scores CrateCollectScore (20), a health crate
// also what it heals the computer's creature (at 70 health: 30 more), unless it lies 80 or less
// from the thrower or within 6 of a place it could walk to.
TEST_F(AIShotKindTest, ABoomerangThatTakesACrateFarOffScoresIt)
{
    AIPositionEvaluator& eval = *AIPositionEvaluator::GetInstance();
    eval.ResetToPosition(150.0f, kGround);
    ASSERT_TRUE(eval.AddNode(300.0f, kGround, 1, 0));
    const struct {
        const char* what;
        int32_t list;
        float x;
        int32_t health;
        float score;
    } cases[] = {
        {"a health crate 90 away", kCrateHealth, 240.0f, 70, 50.0f},
        {"a health crate at full health", kCrateHealth, 240.0f, 100, 20.0f},
        {"a weapon crate", kCrateWeapon, 240.0f, 70, 20.0f},
        {"beside a node", kCrateWeapon, 304.0f, 70, 0.0f},
        {"80 away", kCrateWeapon, 230.0f, 70, 0.0f},
    };
    for (const auto& c : cases) {
        Man().GetPellum(0)->GetState().health.v = c.health;
        Crate& crate = *m_world->Crates().GetCrate(c.list, 0);
        crate.SetCrateFlags(CF_IN_PLAY);
        crate.PlaceAt(true, c.x, kGround);
        const float without = Score(28, 150.0f, kGround).m_fShapeScore;
        AIShot& s = Search().GetTrialShot();
        s = AIShot{};
        s.m_nKind = 28;
        s.m_fShooterX = 150.0f, s.m_fShooterY = kGround;
        Search().GetTrialRecord() = AIShotTrial{};
        Search().GetTrialRecord().m_aHits[0] = {&crate, {0, 0, 0}, 0.0f};
        Search().EvaluateTrial();
        EXPECT_EQ(s.m_fShapeScore - without, c.score) << c.what;
        crate.SetCrateFlags(0);
    }
}

// The power-up holds fire (the computer's cross) from its first tick until the weapon's power
// reaches the best shot's, then lets go and writes the shot's power into the weapon exactly.
TEST_F(AIShotKindTest, ThePowerUpHoldsFireUntilThePowerAndWritesItExactly)
{
    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    Weapon& weapon = *g_pWeaponMan->m_pWeapon;
    Search().GetBestShot().m_fPower = 0.55f;
    weapon.m_fPower = 0.0f;
    ASSERT_TRUE(ai->GetPlan().Push(SHOT_POWERUP));
    std::vector<uint32_t> held;
    for (float power : {0.0f, 0.3f, 0.549f, 0.6f}) {
        weapon.m_fPower = power;
        ai->UpdatePlan();
        held.push_back(ai->GetPad().uButtons & kPadFire);
    }
    EXPECT_EQ(held, (std::vector<uint32_t>{kPadFire, kPadFire, kPadFire, 0}));
    EXPECT_TRUE(ai->GetPlan().IsEmpty());
    EXPECT_EQ(weapon.m_fPower, 0.55f) << "the shot's power, not the overshoot";
    ai = nullptr;
}

// While the weapon fires the aim is taken again at the target creature where it now stands
// (its aim point 3 up, from the creature's hand 2.5 up) with the aim code on top; once the weapon
// has stopped, the adjustment ends.
TEST_F(AIShotKindTest, TheAimIsAdjustedOnlyWhileTheWeaponFires)
{
    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    Weapon& weapon = *g_pWeaponMan->m_pWeapon;
    AIShot& shot = Search().GetBestShot();
    shot.m_nTargetPellum = 1;
    Man().GetPellum(1)->SetPositionXY(true, 300.0f, kGround);
    weapon.m_nFireState = kWeaponFiring;
    ASSERT_TRUE(ai->GetPlan().Push(SHOT_ADJUST_AIM));
    ai->UpdatePlan();
    ASSERT_EQ(ai->GetPlan().GetCount(), 2);
    EXPECT_EQ(ai->GetPlan().Peek(0), SHOT_AIM);
    EXPECT_EQ(shot.m_fShooterX, 150.0f);
    EXPECT_EQ(shot.m_fShooterY, kGround + 2.5f);
    EXPECT_EQ(shot.m_fTargetX, 300.0f);
    EXPECT_EQ(shot.m_fTargetY, kGround + 3.0f);
    ai->GetPlan().Pop(1);  // the aim done
    weapon.m_nFireState = kWeaponReady;
    ai->UpdatePlan();
    EXPECT_TRUE(ai->GetPlan().IsEmpty());
    ai = nullptr;
}

}  // namespace
