// The shot search's movement utilities (rope, jetpack, teleport): their candidates, from where
// the creature stands to each crate in play far enough away and then to one free surface spot,
// at most 21; and the planner step that scores a candidate by where it ends, starts the
// planner's search only for a place better than the best shot and keeps a way found as the
// best shot.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateMan.h"
#include "game/ai/AIPathPlanner.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIShotSearch.h"
#include "game/data/logic/TeamLogic.h"
#include "tests/game/actors/ActorTest.h"

namespace {

constexpr float kGround = 60.0f;  // the top of the ground, world y
constexpr float kMeX = 150.0f;

// 1024 x 256 pixels at 0.5 units: ground up to y 60 over the whole width (512 units); the
// searching creature of team 0 at x 150 on it, an enemy at x 350.
class AIRelocationTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(1024, 256);
        Paint(0, 136, 1024, 120, 255);
        m_land.FlushCellChanges();
        Start({.teams = {1, 1}, .bRealPellums = true});
        Man().SelectPellum(0);
        for (uint32_t i = 0; i < 2; ++i) Man().GetPellum(i)->SetPositionXY(true, kMeX + 200.0f * float(i), kGround);
        Ready(kMeX);
    }
    // The search from the creature at x on the ground; plenty of each utility, so that none
    // is kept for later.
    void Ready(float x)
    {
        for (int32_t kind : {37, 39, 40}) TeamLogic::GetInstance()->m_State.teams[0].anAmmo[kind] = 5;
        AIPositionEvaluator::GetInstance()->ResetToPosition(x, kGround);
        ASSERT_TRUE(Search().BuildTargetList(Man().GetPellum(0)));
        Search().ResetBestShot();
    }
    PellumMan& Man() { return m_world->Pellums(); }
    static AIShotSearch& Search() { return *AIShotSearch::GetInstance(); }
    // The crate of the list and slot put into play at the point with the extra flags.
    void PlaceCrate(int32_t list, int32_t slot, float x, float y, uint32_t flags = 0)
    {
        Crate& crate = *m_world->Crates().GetCrate(list, slot);
        crate.SetCrateFlags(CF_IN_PLAY | flags);
        crate.PlaceAt(true, x, y);
    }
    // Every candidate of the kind in turn, none of them kept: the best shot scores beyond reach.
    std::vector<AIShot> Candidates(int32_t kind)
    {
        Search().GetBestShot().m_fScore = 1.0e9f;
        std::vector<AIShot> shots;
        if (Search().BeginWeapon(kind)) return shots;
        shots.push_back(Search().GetTrialShot());
        while (!Search().StepWeapon(kind) && shots.size() < 100) shots.push_back(Search().GetTrialShot());
        return shots;
    }
};

TEST_F(AIRelocationTest, CandidatesGoToTheCratesFarEnoughAwayThenToOneSurfaceSpot)
{
    // Weapon crates 79.9 and 80 away, a gone and a removed utility crate, a health crate 50 up
    // and 120 to the left.
    PlaceCrate(kCrateWeapon, 0, kMeX + 79.9f, kGround);
    PlaceCrate(kCrateWeapon, 3, kMeX + 80.0f, kGround);
    PlaceCrate(kCrateUtility, 1, 400.0f, kGround, CF_GONE);
    PlaceCrate(kCrateUtility, 2, 420.0f, kGround, CF_REMOVING);
    PlaceCrate(kCrateHealth, 7, kMeX - 120.0f, kGround + 50.0f);
    struct Case {
        int32_t kind;
        float shooterRaise, targetRaise, angle;
    } cases[] = {{37, 0, 10, 90}, {39, 10, 0, 0}, {40, 0, 3, 0}};
    for (const Case& c : cases) {
        const std::vector<AIShot> shots = Candidates(c.kind);
        ASSERT_EQ(shots.size(), 3u) << c.kind;
        const struct {
            float x, y;
            uint32_t crates;
        } crates[] = {{kMeX + 80.0f, kGround, AIPositionEvaluator::kFlagWeaponCrate},
                      {kMeX - 120.0f, kGround + 50.0f, AIPositionEvaluator::kFlagHealthCrate}};
        for (size_t i = 0; i < shots.size(); ++i) {
            const AIShot& s = shots[i];
            EXPECT_EQ(s.m_nKind, c.kind);
            EXPECT_EQ(s.m_nNode, 0);
            EXPECT_EQ(s.m_fShooterX, kMeX);
            EXPECT_EQ(s.m_fShooterY, kGround + c.shooterRaise) << c.kind;
            EXPECT_EQ(s.m_fAngle, c.angle) << c.kind;
            if (i < 2) {
                EXPECT_EQ(s.m_fTargetX, crates[i].x) << c.kind << " crate " << i;
                EXPECT_EQ(s.m_fTargetY, crates[i].y + c.targetRaise) << c.kind << " crate " << i;
                EXPECT_EQ(s.m_uCrates, crates[i].crates) << c.kind << " crate " << i;
                if (c.kind == 37) {
                    EXPECT_EQ(s.m_nFacing, i == 0 ? 1 : 0) << "towards the crate";
                }
                continue;
            }
            // The surface spot: free above the ground, more than 80 away.
            const float x = s.m_fTargetX, y = s.m_fTargetY - c.targetRaise;
            EXPECT_GT(std::hypot(x - kMeX, y - kGround), 80.0f) << c.kind;
            EXPECT_GE(x, 0.0f);
            EXPECT_LT(x, 512.0f);
            EXPECT_NEAR(y, kGround, 0.5f) << c.kind << " on the ground";
            EXPECT_EQ(s.m_uCrates, 0u);
            if (c.kind == 37) {
                EXPECT_EQ(s.m_nFacing, x > kMeX ? 1 : 0);
            }
        }
        EXPECT_EQ(Search().GetFinishedCount(), 3) << c.kind;
        EXPECT_LT(shots[0].m_uSerial, shots[1].m_uSerial);
        EXPECT_GT(Search().GetBestShot().m_fScore, 1.0e8f) << "nothing kept";
    }
}

TEST_F(AIRelocationTest, AtMost21CandidatesInListOrder)
{
    // Every slot of the three lists far away: the first 21, weapon, utility, then health.
    for (int32_t list : {kCrateWeapon, kCrateUtility, kCrateHealth})
        for (int32_t slot = 0; slot < int32_t(CrateMan::kSlots); ++slot)
            PlaceCrate(list, slot, 300.0f + 10.0f * float(slot), kGround + 20.0f * float(list));
    const std::vector<AIShot> shots = Candidates(40);
    ASSERT_EQ(shots.size(), 21u);
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].m_fTargetX, 300.0f + 10.0f * float(i % 8)) << i;
        EXPECT_EQ(shots[i].m_fTargetY, kGround + 20.0f * float(i / 8) + 3.0f) << i;
    }
}

TEST_F(AIRelocationTest, NothingToTryWhereNoSpotLiesFarEnoughAway)
{
    // 128 x 256 pixels: 64 units wide, every surface spot within 80 of the creature.
    m_world.reset();
    MakeLandscape(128, 256);
    Paint(0, 136, 128, 120, 255);
    m_land.FlushCellChanges();
    Start({.teams = {1, 1}, .bRealPellums = true});
    Man().SelectPellum(0);
    Man().GetPellum(0)->SetPositionXY(true, 32.0f, kGround);
    Ready(32.0f);
    for (int32_t kind : {37, 39, 40}) {
        EXPECT_TRUE(Search().BeginWeapon(kind)) << kind;
        EXPECT_TRUE(Search().StepWeapon(kind)) << kind;
        EXPECT_EQ(Search().GetFinishedCount(), 0);
    }
}

// A planner that finds (or not) its way after a number of steps, counting the calls.
class ScriptedPlanner : public AIPathPlanner {
public:
    bool StartSearch(float startX, float startY, float targetX, float targetY) override
    {
        ++starts;
        from[0] = startX, from[1] = startY, to[0] = targetX, to[1] = targetY;
        return refuse;
    }
    bool UpdateSearch(bool* pFound) override
    {
        ++updates;
        *pFound = updates == steps && found;
        return updates == steps;
    }
    bool StorePath() override
    {
        ++stores;
        return keep;
    }
    bool refuse = false, found = true, keep = true;
    int32_t steps = 3;
    int32_t starts = 0, updates = 0, stores = 0;
    float from[2] = {}, to[2] = {};
};

TEST_F(AIRelocationTest, ThePlannerStepKeepsAWayFoundToABetterPlace)
{
    // A utility crate at the target is worth the personality's 20 where the creature ends.
    struct Case {
        const char* what;
        float best;
        bool refuse, found, keep;
        int32_t steps, starts, updates, stores;
        bool kept;
    } cases[] = {
        {"kept after its third step", 0.0f, false, true, true, 3, 1, 3, 1, true},
        {"no better than the best: over at once", 20.0f, false, true, true, 3, 0, 0, 0, false},
        {"the search cannot start", 0.0f, true, true, true, 3, 1, 0, 0, false},
        {"no way found", 0.0f, false, false, true, 2, 1, 2, 0, false},
        {"the way is not kept", 0.0f, false, true, false, 1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        Search().ResetBestShot();
        Search().GetBestShot().m_fScore = c.best;
        AIShot& trial = Search().GetTrialShot();
        trial = AIShot{};
        trial.m_nKind = 39;
        trial.m_uSerial = 77;
        trial.m_fShooterX = kMeX, trial.m_fShooterY = kGround + 10.0f;
        trial.m_fTargetX = 300.0f, trial.m_fTargetY = kGround;
        trial.m_uCrates = AIPositionEvaluator::kFlagUtilityCrate;
        ScriptedPlanner planner;
        planner.refuse = c.refuse, planner.found = c.found, planner.keep = c.keep, planner.steps = c.steps;
        int32_t calls = 1;
        while (!Search().StepPathPlanner(&planner) && calls < 10) {
            ++calls;
            EXPECT_NE(Search().GetBestShot().m_uSerial, 77u) << c.what << ": kept before the way is found";
        }
        EXPECT_EQ(calls, std::max(c.updates, 1)) << c.what;
        EXPECT_EQ(planner.starts, c.starts) << c.what;
        EXPECT_EQ(planner.updates, c.updates) << c.what;
        EXPECT_EQ(planner.stores, c.stores) << c.what;
        EXPECT_NEAR(trial.m_fScore, 20.0f, 1e-4f) << c.what << ": scored where it ends";
        EXPECT_EQ(Search().GetBestShot().m_uSerial == 77u, c.kept) << c.what;
        if (c.starts > 0) {
            EXPECT_EQ(planner.from[0], kMeX);
            EXPECT_EQ(planner.from[1], kGround + 10.0f);
            EXPECT_EQ(planner.to[0], 300.0f);
            EXPECT_EQ(planner.to[1], kGround);
        }
    }
}

}  // namespace
