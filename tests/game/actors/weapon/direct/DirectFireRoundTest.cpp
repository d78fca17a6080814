// The direct-fire base: which entities the cone takes (on the axis, at half the spread, behind,
// beyond the range, hidden by the landscape, outside the cone but first on the central ray,
// the firer, at most 16 in the collision manager's order), and what the hits do (the fall-off
// of damage and push, the fire punch's 45-degree throw, the uzi's slide on the ground, the
// trial's five slots).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/actors/weapon/direct/MeleeRound.h"
#include "game/actors/weapon/direct/ShotgunRound.h"
#include "game/actors/weapon/direct/UziRound.h"
#include "game/ai/AIShotTrial.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/weapon/direct/DirectFireTest.h"

namespace {

constexpr float kHalfPi = 1.5707964f;

class DirectFireRoundTest : public DirectFireTest {
protected:
    // The kind's cone and its hits: 30 long, the spread given, push 20 to 80, damage 10.2 to
    // 40.6 (10 and 41 rounded).
    WeaponInfo& Tune(int32_t kind, float spread)
    {
        WeaponInfo& info = *W().GetWeaponInfo(kind);
        info.m_fMaxRange = 30;
        info.m_fSpreadAngle = spread;
        info.m_Round.m_fMinPush = 20, info.m_Round.m_fMaxPush = 80;
        info.m_Round.m_fMinDamage = 10.2f, info.m_Round.m_fMaxDamage = 40.6f;
        return info;
    }
    ShotgunRound& Shotgun() { return Pool<ShotgunRound>(WeaponMan::kShotgun); }
};

TEST_F(DirectFireRoundTest, TheConeTakesWhatTheFirerSeesInsideItAndOutsideOnlyFirstOnTheCentralRay)
{
    // From (58, 24) to the left; the block stands at x 40 to 48 below y 16.
    const struct {
        const char* what;
        float spread, x, y, half;
        bool taken;
    } cases[] = {
        {"on the axis", 90, 48, 24, 0.5f, true},
        {"at exactly half the spread (45 degrees)", 90, 53, 29, 0.5f, true},
        {"just past half the spread", 90, 53, 29.05f, 0.5f, false},
        {"behind the origin, within range", 90, 63, 24, 0.5f, false},
        {"beyond the range", 90, 27.5f, 24, 0.5f, false},
        {"inside the cone behind the landscape", 90, 36, 12, 0.5f, false},
        // 22.6 degrees off a cone of 20 either way, yet its circle crosses the central ray.
        {"outside the cone, first on the central ray", 40, 52, 26.5f, 2, true},
        {"outside the cone, off the central ray", 40, 52, 27.5f, 0.5f, false},
    };
    ShotgunRound& r = Shotgun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tune(WeaponKind::Shotgun, c.spread);
        RecordingBody* body = Target(kCollideBarrel, c.x, c.y, c.half);
        Aim(r, 58, 24, 0);
        EXPECT_EQ(r.FindTargets(0), c.taken ? 1u : 0u);
        EXPECT_EQ(r.GetTarget(0), c.taken ? body : nullptr);
        body->SetCollisionEnabled(false);
    }
}

TEST_F(DirectFireRoundTest, OutsideTheConeABodyBehindANearerOneOnTheCentralRayIsNotTaken)
{
    Tune(WeaponKind::Shotgun, 40);
    ShotgunRound& r = Shotgun();
    RecordingBody* wide = Target(kCollideBarrel, 52, 26.5f, 2);
    RecordingBody* near = Target(kCollideBarrel, 55, 24);
    Aim(r, 58, 24, 0);
    EXPECT_EQ(r.FindTargets(0), 1u);
    EXPECT_EQ(r.GetTarget(0), near);
    EXPECT_NE(r.GetTarget(1), wide);
    // The excluded types are no candidates at all.
    EXPECT_EQ(r.FindTargets(kCollideBarrel), 0u);
}

TEST_F(DirectFireRoundTest, TheFirerIsNeverTakenAndDoesNotHideWhatStandsBehindIt)
{
    Tune(WeaponKind::Shotgun, 90);
    Pellum& firer = Shooter(52, 21.5f, 0);  // its aim point (52, 24) on the axis
    RecordingBody* behind = Target(kCollideBarrel, 45, 24);
    ShotgunRound& r = Shotgun();
    Aim(r, 58, 24, 0);
    ASSERT_EQ(r.FindTargets(0), 1u);
    EXPECT_EQ(r.GetTarget(0), behind);
    EXPECT_NE(r.GetTarget(0), &firer);
}

TEST_F(DirectFireRoundTest, AtMostSixteenAreTakenInTheCollisionManagersOrder)
{
    Tune(WeaponKind::Shotgun, 90);
    // Twenty small bodies on an arc of radius 20 from -40 to 40 degrees, none on the axis.
    for (int32_t k = 0; k < 20; ++k) {
        const float t = (-40.0f + 80.0f * float(k) / 19.0f) * 0.017453292f;
        Target(kCollideBarrel, 58 - 20 * std::cos(t), 44 + 20 * std::sin(t), 0.3f);
    }
    ShotgunRound& r = Shotgun();
    Aim(r, 58, 44, 0);
    const float centre[3] = {58, 44, 0};
    int32_t count = 0;
    CollidableEntity** found = Coll().FindEntitiesInSphere(centre, &r, &count, 0, 30);
    ASSERT_EQ(count, 20);
    const std::vector<CollidableEntity*> order(found, found + 16);
    ASSERT_EQ(r.FindTargets(0), 16u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(r.GetTarget(i), order[i]) << i;
    EXPECT_EQ(r.GetTarget(16), nullptr);
}

TEST_F(DirectFireRoundTest, DamageAndPushFallOffFromTheMaximumNearToTheMinimumAtTheRange)
{
    // Push 20 + 60 f along the line to the target plus 0.75 of it upwards; damage
    // 10.2 + 30.4 f rounded, f = 1 - dist / 30.
    const struct {
        float x, y;
        int32_t damage;
        float vx, vy;
    } cases[] = {
        {28, 24, 10, -20, 15},                               // at the range: f = 0
        {45.009619f, 31.5f, 25, -43.30127f, 25 + 37.5f},     // 15 away at 30 degrees up: f = 0.5
        {57.9999f, 24, 41, -80, 60},                         // next to the muzzle: f = 1
    };
    Tune(WeaponKind::Shotgun, 90);
    ShotgunRound& r = Shotgun();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        RecordingBody* body = Target(kCollideBarrel, c.x, c.y);
        Aim(r, 58, 24, 0);
        ASSERT_EQ(r.FindTargets(0), 1u);
        r.ApplyHits(0.75f);
        EXPECT_EQ(body->GetPendingDamage(), c.damage);
        EXPECT_NEAR(body->GetVelocity()[0], c.vx, 2e-3f);
        EXPECT_NEAR(body->GetVelocity()[1], c.vy, 2e-3f);
        body->SetCollisionEnabled(false);
    }
}

TEST_F(DirectFireRoundTest, TheFirePunchThrowsAt45DegreesWithTheFullPushAtAnyDistanceButItsDamageFallsOff)
{
    Tune(WeaponKind::FirePunch, 90);
    Shooter(60, 60, 0);
    FirePunchRound& r = Pool<FirePunchRound>(WeaponMan::kFirePunch);
    // 15 away: the damage of f = 0.5; the push is the full 80 whatever the distance.
    RecordingBody* body = Target(kCollideBarrel, 43, 24);
    Pellum& victim = Creature(45.009619f, 29.0f);  // its aim point 15 away, 30 degrees up
    Aim(r, 58, 24, 0);
    ASSERT_EQ(r.FindTargets(0), 2u);
    r.ApplyHits(0);
    const float h = 80 * 0.70710677f;
    EXPECT_EQ(body->GetPendingDamage(), 25);
    EXPECT_NEAR(body->GetVelocity()[0], -h, 1e-3f);
    EXPECT_NEAR(body->GetVelocity()[1], h, 1e-3f);
    // A creature is thrown with half the sideways and one and a half the upward push, 0.68 of it.
    EXPECT_EQ(victim.GetPendingDamage(), 25);
    EXPECT_EQ(victim.GetStateWord(), PELLUM_STATE_BLASTED);
    EXPECT_NEAR(victim.GetVelocity()[0], -h * 0.5f * 0.68f, 1e-3f);
    EXPECT_NEAR(victim.GetVelocity()[1], h * 1.5f * 0.68f, 1e-3f);
    // Facing right the throw goes right.
    W().m_pWeapon->m_nFacing = 1;
    RecordingBody* right = Target(kCollideBarrel, 20, 40);
    Aim(r, 10, 40, 3.1415927f);
    ASSERT_EQ(r.FindTargets(0), 1u);
    r.ApplyHits(0);
    EXPECT_NEAR(right->GetVelocity()[0], h, 1e-3f);
    EXPECT_NEAR(right->GetVelocity()[1], h, 1e-3f);
}

TEST_F(DirectFireRoundTest, AnUziBulletSlidesAStandingCreatureAtLeastTenAwayAndBlastsOneInTheAir)
{
    Tune(WeaponKind::Uzi, 90);
    UziRound& r = Pool<UziRound>(WeaponMan::kUzi);
    // Firing straight down from (30, 40); each creature's aim point is 2.5 above its feet.
    const struct {
        const char* what;
        float x, y;
        float dirX;  // of the line from the muzzle to the aim point
        float low, high;  // the slide speed's bounds for draws 0 to 1
    } cases[] = {
        {"straight below: 0 slides left at 10", 30, 27.5f, 0, -10, -10},
        {"a little right: 3 to 4 slides at 10", 31, 27.5f, 0.099503719f, 10, 10},
        {"to the left: 0.447 x 30 to 40", 25, 27.5f, -0.4472136f, -0.4472136f * 40, -0.4472136f * 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pellum& p = Creature(c.x, c.y);
        p.SetFlags(PF_ON_GROUND);
        Aim(r, 30, 40, kHalfPi);
        ASSERT_EQ(r.FindTargets(0), 1u);
        SeedLogicRandom(91);
        r.ApplyHits(3.0f);
        SeedLogicRandom(91);
        float speed = c.dirX * (30 + 10 * LogicRandomFloat());
        speed = speed > 0 ? std::fmax(speed, 10.0f) : std::fmin(speed, -10.0f);
        EXPECT_EQ(p.GetStateWord(), PELLUM_STATE_SLIDING);
        EXPECT_NEAR(p.GetWalkSpeed(), speed, 1e-4f);
        EXPECT_GE(p.GetWalkSpeed(), c.low - 1e-4f);
        EXPECT_LE(p.GetWalkSpeed(), c.high + 1e-4f);
        p.SetCollisionEnabled(false);
    }
    // In the air the same bullet knocks back: the push plus three times it upwards.
    Pellum& flying = Creature(30, 27.5f);
    flying.ClearFlags(PF_ON_GROUND);
    Aim(r, 30, 40, kHalfPi);
    ASSERT_EQ(r.FindTargets(0), 1u);
    r.ApplyHits(3.0f);
    EXPECT_EQ(flying.GetStateWord(), PELLUM_STATE_BLASTED);
    const float g = 20 + 60 * (1 - 10.0f / 30);
    EXPECT_NEAR(flying.GetVelocity()[0], 0, 1e-3f);
    EXPECT_NEAR(flying.GetVelocity()[1], -g + 3 * g, 1e-3f);
}

TEST_F(DirectFireRoundTest, ATrialsHitsOnlyFillTheFiveSlots)
{
    Tune(WeaponKind::Shotgun, 90);
    ShotgunRound& r = Shotgun();
    std::vector<RecordingBody*> bodies;
    for (int32_t k = 0; k < 6; ++k) bodies.push_back(Target(kCollideBarrel, 40, 30 + 2.0f * float(k), 0.3f));
    AIShotTrial trial;
    r.SetRoundFlags(RF_SIMULATED);
    Aim(r, 58, 36, 0);
    r.SetSimulationRecord(&trial);
    ASSERT_EQ(r.FindTargets(0), 6u);
    r.ApplyHits(0.75f);
    for (uint32_t s = 0; s < AIShotTrial::kHitSlots; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(trial.m_aHits[s].pEntity, r.GetTarget(s));
        const float dist = r.GetTargetDistance(s);
        const float f = 1 - dist / 30;
        EXPECT_EQ(trial.m_aHits[s].fDamage, std::floor(10.2f + 30.4f * f + 0.5f));
        const float g = 20 + 60 * f;
        EXPECT_NEAR(trial.m_aHits[s].vPush.x, -18.0f / dist * g, 1e-3f);
    }
    for (RecordingBody* b : bodies) {
        EXPECT_EQ(b->GetPendingDamage(), 0);
        EXPECT_EQ(b->GetVelocity()[0], 0.0f);
        EXPECT_EQ(b->GetVelocity()[1], 0.0f);
    }
}

TEST_F(DirectFireRoundTest, TheBlocksAreTheRawFieldsBeforeTheRoundsAndRefuseWhatTheyNeverHold)
{
    // Own block, then the round's 116, the body's 284 and the task byte.
    const struct {
        uint32_t index, size;
    } sizes[] = {{WeaponMan::kShotgun, 409}, {WeaponMan::kUzi, 409}, {WeaponMan::kBaseballBat, 409},
                 {WeaponMan::kProd, 405}, {WeaponMan::kFirePunch, 405}};
    for (const auto& c : sizes) EXPECT_EQ(W().GetPoolRound(c.index)->GetStateSize(), c.size) << c.index;
    const struct {
        const char* what;
        uint32_t index, offset, width;
        int32_t value;
        bool accepted;
    } cases[] = {
        {"shotgun fired 1", WeaponMan::kShotgun, 0, 1, 1, true},
        {"shotgun fired 2", WeaponMan::kShotgun, 0, 1, 2, false},
        {"shotgun fired this tick 2", WeaponMan::kShotgun, 1, 1, 2, false},
        {"shotgun pad", WeaponMan::kShotgun, 3, 1, 1, false},
        {"shotgun any end time", WeaponMan::kShotgun, 4, 4, -1, true},
        {"uzi bullets -2", WeaponMan::kUzi, 0, 4, -2, false},
        {"uzi bullets -1", WeaponMan::kUzi, 0, 4, -1, true},
        {"uzi bullets 25", WeaponMan::kUzi, 0, 4, 25, true},
        {"uzi bullets 26", WeaponMan::kUzi, 0, 4, 26, false},
        {"uzi tick count 4", WeaponMan::kUzi, 4, 1, 4, true},
        {"uzi tick count 5", WeaponMan::kUzi, 4, 1, 5, false},
        {"uzi pad", WeaponMan::kUzi, 7, 1, 1, false},
        {"bat struck 1", WeaponMan::kBaseballBat, 0, 1, 1, true},
        {"bat struck 2", WeaponMan::kBaseballBat, 0, 1, 2, false},
        {"bat pad", WeaponMan::kBaseballBat, 1, 1, 1, false},
        {"prod struck 2", WeaponMan::kProd, 0, 1, 2, false},
        {"prod pad", WeaponMan::kProd, 2, 1, 1, false},
        {"fire punch struck 1", WeaponMan::kFirePunch, 0, 1, 1, true},
        {"fire punch struck 255", WeaponMan::kFirePunch, 0, 1, 255, false},
        {"fire punch pad", WeaponMan::kFirePunch, 3, 1, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Round& r = *W().GetPoolRound(c.index);
        std::vector<uint8_t> own(r.GetStateSize()), block, after(own.size());
        r.SaveState(own.data());
        EXPECT_TRUE(r.CheckState(own.data()));
        block = own;
        std::memcpy(block.data() + c.offset, &c.value, c.width);
        EXPECT_EQ(r.CheckState(block.data()), c.accepted);
        r.SaveState(after.data());
        EXPECT_EQ(after, own) << "a check changes nothing";
        if (!c.accepted) continue;
        r.LoadState(block.data());
        r.SaveState(after.data());
        EXPECT_EQ(after, block) << "what is loaded is saved again";
        r.LoadState(own.data());
    }
    // A round's own refusals still stand behind the block.
    Round& uzi = *W().GetPoolRound(WeaponMan::kUzi);
    std::vector<uint8_t> bad(uzi.GetStateSize());
    uzi.SaveState(bad.data());
    bad[8] ^= 0xFF;  // the round block's first guard word
    EXPECT_FALSE(uzi.CheckState(bad.data()));
}

}  // namespace
