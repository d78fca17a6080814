// The collision table and its active part, moves and contacts between bodies and against the
// test landscape, the queries, and the manager's snapshot block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

using Collisions = PhysicsTest;

TEST_F(Collisions, TheTableIsFullAt320AndReusesFreedOwnerSlotsLowestFirst)
{
    std::vector<RecordingBody*> bodies;
    for (int i = 0; i < 320; ++i) bodies.push_back(Body(kCollideRound, 1, 10, 30));
    EXPECT_EQ(bodies[319]->GetCollisionIndex(), 319);
    RecordingBody* extra = Body(kCollideRound, 1, 10, 30);
    EXPECT_EQ(extra->GetCollisionIndex(), -1);
    // It moves without collisions, and record access with index -1 does nothing.
    extra->SetCollisionEnabled(false);
    extra->Update(20);
    EXPECT_LT(extra->GetPosition()[1], 30.0f);
    EXPECT_EQ(Coll().GetRecordCount(), 320);

    const int32_t owner7 = Coll().GetRecord(bodies[7]->GetCollisionIndex())->nOwner;
    const int32_t owner3 = Coll().GetRecord(bodies[3]->GetCollisionIndex())->nOwner;
    bodies[7]->Shutdown();
    bodies[3]->Shutdown();
    EXPECT_EQ(bodies[3]->GetCollisionIndex(), -1);
    RecordingBody* again = Body(kCollideRound, 1, 10, 30);
    RecordingBody* next = Body(kCollideRound, 1, 10, 30);
    EXPECT_EQ(Coll().GetRecord(again->GetCollisionIndex())->nOwner, owner3);
    EXPECT_EQ(Coll().GetRecord(next->GetCollisionIndex())->nOwner, owner7);
    EXPECT_EQ(Coll().GetRecordOwner(Coll().GetRecord(again->GetCollisionIndex())), again);
    EXPECT_EQ(Coll().RemoveRecord(320), E_FAIL);
    EXPECT_EQ(Coll().RemoveRecord(-1), E_FAIL);
}

// Random add, remove, freeze, unfreeze and enable steps against a model that only knows which
// bodies exist and their flags.
TEST_F(Collisions, TheActivePartIsExactlyTheEnabledUnfrozenRecords)
{
    struct Model {
        RecordingBody* body;
        bool frozen, enabled;
    };
    std::vector<Model> live;
    std::mt19937 rng(1234);
    for (int step = 0; step < 3000; ++step) {
        const uint32_t op = rng() % 5;
        if (op == 0 || live.empty()) {
            RecordingBody* b = Body(kCollideRound, 1, 10, 30);
            if (b->GetCollisionIndex() >= 0) live.push_back({b, false, true});
        } else {
            Model& m = live[rng() % live.size()];
            const int32_t index = m.body->GetCollisionIndex();
            if (op == 1) {
                m.body->Shutdown();
                m = live.back();
                live.pop_back();
            } else if (op == 2) {
                Coll().FreezeRecord(index), m.frozen = true;
            } else if (op == 3) {
                Coll().UnfreezeRecord(index), m.frozen = false;
            } else {
                m.enabled = rng() % 2;
                m.body->SetCollisionEnabled(m.enabled);
            }
        }
        ASSERT_EQ(Coll().GetRecordCount(), int32_t(live.size()));
        int32_t active = 0;
        for (const Model& m : live) {
            const int32_t i = m.body->GetCollisionIndex();
            ASSERT_GE(i, 0);
            ASSERT_LT(i, Coll().GetRecordCount());
            const CollisionRecord* r = Coll().GetRecord(i);
            ASSERT_EQ(Coll().GetRecordOwner(r), m.body) << step;
            ASSERT_EQ(bool(r->bFrozen), m.frozen);
            ASSERT_EQ(bool(r->bEnabled), m.enabled);
            const bool isActive = m.enabled && !m.frozen;
            ASSERT_EQ(i <= Coll().GetLastActive(), isActive) << step;
            active += isActive;
        }
        ASSERT_EQ(Coll().GetLastActive(), active - 1);
    }
}

// The ground's friction (set by theme when a landscape is applied) adds to the body's own,
// the sum clamped into 0 to 1: -1 leaves the tangent untouched, 0.02 damps it by 0.04.
TEST_F(Collisions, TheGroundsFrictionAddsToTheBodysOwn)
{
    ASSERT_EQ(g_pLandscapeMan, m_landMan.get());
    RecordingBody* a = Body(kCollideRound, 1, 10, 30);
    const float up[3] = {0, 1, 0};
    for (auto [friction, tangent] : {std::pair{-1.0f, 3.0f}, std::pair{0.02f, 2.88f}, std::pair{2.0f, 0.0f}}) {
        SCOPED_TRACE(friction);
        m_landMan->m_fFriction = friction;
        a->SetVelocityXY(3, -10);
        Coll().ResolveContact(a, nullptr, up);
        EXPECT_FLOAT_EQ(a->GetVelocity()[0], tangent);
        EXPECT_FLOAT_EQ(a->GetVelocity()[1], 5.0f);
    }
}

TEST_F(Collisions, LandscapeBounceAndPushExchange)
{
    RecordingBody* a = Body(kCollideRound, 1, 10, 30);
    // Flat floor: tangent damped by friction 0.02, normal reflected with 0.5.
    a->SetVelocityXY(3, -10);
    const float up[3] = {0, 1, 0};
    Coll().ResolveContact(a, nullptr, up);
    EXPECT_FLOAT_EQ(a->GetVelocity()[0], 2.94f);
    EXPECT_FLOAT_EQ(a->GetVelocity()[1], 5.0f);
    // Slope (0.6, 0.8), v (0, -10): vn = -8, tangent (4.8, -3.6) x 0.98, + 0.5 x 8 x n.
    a->SetVelocityXY(0, -10);
    const float slope[3] = {0.6f, 0.8f, 0};
    Coll().ResolveContact(a, nullptr, slope);
    EXPECT_NEAR(a->GetVelocity()[0], 7.104, 1e-5);
    EXPECT_NEAR(a->GetVelocity()[1], -0.328, 1e-5);

    // Elastic exchange along x: k = 2 (10 - 0) / (1 + 3) = 5; vA = 10 - 3 x 5, vB = 1 x 5,
    // both times 0.5 x 0.5.
    RecordingBody* b = Body(kCollideRound, 1, 12, 30);
    a->GetState().flags.v |= kBodyPushes;
    b->GetState().mass.v = 3;
    a->SetVelocityXY(10, 0);
    b->SetVelocityXY(0, 1e-3f);
    b->SetVelocityXY(0, 0);
    ASSERT_FALSE(b->IsResting());
    const float right[3] = {1, 0, 0};
    Coll().ResolveContact(a, b, right);
    EXPECT_EQ(a->GetVelocity()[0], -1.25f);
    EXPECT_EQ(b->GetVelocity()[0], 1.25f);
    // A resting other is not pushed: A bounces off it (e 0.25, friction 0.02 + 0.02).
    b->SetResting(true);
    a->SetVelocityXY(10, 0);
    Coll().ResolveContact(a, b, right);
    EXPECT_EQ(a->GetVelocity()[0], -2.5f);
    EXPECT_EQ(b->GetVelocity()[0], 0.0f);
}

TEST_F(Collisions, TheCurrentCreaturePassesThroughCratesAndCreaturesOverMines)
{
    PellumMan pellums;
    // A real creature: its box is as wide as the crate's, its centre 2.5 above its feet.
    Pellum* creature = &AddTestPellum(pellums, 0);
    creature->SetPositionXY(true, 10, 27.5f);
    RecordingBody* crate = Body(kCollideCrate, 0xFFFF, 12.25f, 30);
    pellums.SelectPellum(0);
    creature->GetState().gravityScale.v = 0;
    creature->GetState().drag.v = 0;
    creature->SetVelocityXY(25, 0);
    creature->CollidableEntity::Update(20);
    EXPECT_EQ(creature->GetPosition()[0], 10.5f);
    EXPECT_EQ(creature->GetVelocity()[0], 25.0f);
    ASSERT_EQ(crate->m_Hits.size(), 1u);
    EXPECT_EQ(crate->m_Hits[0], creature);

    // Not the current creature: pushed out of the crate to the left face, and bounced.
    pellums.SelectPellum(-1);
    creature->CollidableEntity::Update(40);
    EXPECT_EQ(creature->GetPosition()[0], 10.25f);
    EXPECT_LT(creature->GetVelocity()[0], 0.0f);

    // A mine under the creature sees it; the creature keeps its move and its velocity.
    RecordingBody* walker = Body(kCollideCreature, 0xFFFE, 30, 30);
    RecordingBody* mine = Body(kCollideMine, 0xFF7F, 31.5f, 30);
    walker->GetState().gravityScale.v = 0;
    walker->SetVelocityXY(25, 0);
    walker->Update(20);
    EXPECT_EQ(walker->GetPosition()[0], 30.5f);
    EXPECT_EQ(walker->GetVelocity()[0], 25.0f);
    ASSERT_EQ(mine->m_Hits.size(), 1u);
    EXPECT_EQ(mine->m_Hits[0], walker);
    RemoveTestPellums(pellums);
}

TEST_F(Collisions, PushOutOfTheFloorAndItsLimit)
{
    struct Case {
        float fromY, toY, expectedY;
    };
    // Box bottom 7.4 is in the floor: two steps of half a pixel free it (bottom 8.4); a move of
    // 1.5 from 9 to 7.5 would need a push as long as the move itself: the body stays at 9.
    for (const Case& c : {Case{12, 8.4f, 9.4f}, Case{9, 7.5f, 9}}) {
        RecordingBody* b = Body(kCollideRound, kCollideLandscape, 10, c.toY);
        b->GetState().flags.v |= kBodyFlatNormal;
        float* prev = b->GetState().previous.v.v;
        prev[0] = 10, prev[1] = c.fromY;
        CollidableEntity* hit = nullptr;
        float normal[3] = {};
        EXPECT_EQ(Coll().MoveEntity(b, &hit, normal), 1);
        EXPECT_EQ(hit, nullptr);
        EXPECT_EQ(b->GetPosition()[1], c.expectedY) << c.toY;
        EXPECT_EQ(normal[1], 1.0f);
        b->Shutdown();
    }
}

TEST_F(Collisions, RayCastDropDistanceAndSphereQueries)
{
    RecordingBody* ball = Body(kCollideRound, 1, 10, 20);
    RecordingBody* crate = Body(kCollideCrate, 1, 30, 12, 2, 2);
    CollidableEntity* hit = nullptr;
    const float start[3] = {10, 30, 0};
    // The sphere of radius sqrt 2 around (10, 20) is met at y = 20 + sqrt 2.
    float end[3] = {10, 0, 0};
    EXPECT_TRUE(Coll().RayCast(start, end, nullptr, 1, &hit));
    EXPECT_EQ(hit, ball);
    EXPECT_NEAR(end[1], 21.414214, 1e-4);
    float end2[3] = {10, 0, 0};
    EXPECT_FALSE(Coll().RayCast(start, end2, nullptr, 0xFFFFFFFFu, &hit));
    EXPECT_EQ(end2[1], 0.0f);
    EXPECT_EQ(hit, nullptr);
    float end3[3] = {10, 0, 0};
    EXPECT_TRUE(Coll().RayCast(start, end3, nullptr, 0xFFFFFFFEu, &hit));
    EXPECT_EQ(hit, nullptr);
    EXPECT_GE(end3[1], 8.0f);
    EXPECT_LT(end3[1], 8.5f);

    // Drops: the ground's top row starts at 7.5, the ball's box top at 21, the crate's at 14; inside the crate the
    // point's own height.
    struct Drop {
        float x, y;
        CollidableEntity* hit;
        float expected;
    };
    for (const Drop& d : {Drop{20, 30, nullptr, 7.5f}, Drop{10, 30, ball, 21}, Drop{30, 20, crate, 14},
                          Drop{30, 13, crate, 13}, Drop{20, 30.5f, nullptr, -1}}) {
        const float p[3] = {d.x, d.y, 0};
        hit = reinterpret_cast<CollidableEntity*>(this);
        const float depth = d.expected < 0 ? 10.0f : 100.0f;
        EXPECT_EQ(Coll().GetDropDistance(p, nullptr, 0, false, &hit, depth), d.expected) << d.x << "," << d.y;
        if (d.expected >= 0) {
            EXPECT_EQ(hit, d.hit);
        }
    }
    const float above[3] = {30, 20, 0};
    EXPECT_TRUE(Coll().IsObjectBelow(above, nullptr, 0, 1));
    EXPECT_FALSE(Coll().IsObjectBelow(above, crate, 0, 1));

    // One owner with two records appears once; masked types, frozen records and the excluded
    // owner do not appear.
    CollisionRecord second = {};
    second.uType = kCollideRound;
    second.fHalfWidth = second.fHalfHeight = 1;
    second.nOwner = Coll().GetRecord(ball->GetCollisionIndex())->nOwner;
    second.bEnabled = 1;
    second.vCentre[0] = 11, second.vCentre[1] = 20;
    ASSERT_GE(Coll().AddRecord(second), 0);
    const float centre[3] = {10, 20, 0};
    int32_t count = 0;
    CollidableEntity** found = Coll().FindEntitiesInSphere(centre, nullptr, &count, 0, 30);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(found[0], ball);
    EXPECT_EQ(found[1], crate);
    Coll().FindEntitiesInSphere(centre, nullptr, &count, kCollideCrate, 30);
    EXPECT_EQ(count, 1);
    Coll().FindEntitiesInSphere(centre, ball, &count, 0, 30);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Coll().FindEntitiesInSphere(centre, nullptr, &count, 0, 0.1f), found);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Coll().FindEntitiesInSphere(centre, nullptr, &count, 0xFFFFFFFFu, 30), nullptr);
    EXPECT_EQ(count, 0);

    // A body of radius 5 (half sizes 3 and 4) a query sphere touches, reaches just into, or
    // misses by a hair: it counts when the squared distance of the centres, in single
    // precision, is at most the squared sum of the radii. Distances worked by hand.
    struct Reach {
        const char* name;
        float dx, dy, radius, distance2;
        bool found;
    };
    const Reach reaches[] = {
        {"touching on a 3-4-5 line", 6, 8, 5, 100, true},
        {"just inside", 6, 7.9990234375f, 5, 99.984375f, true},
        {"just outside", 6, 8.0009765625f, 5, 100.015625f, false},
        {"touching along x", 10, 0, 5, 100, true},
        {"just outside along x", 10.0009765625f, 0, 5, 100.01953125f, false},
        {"a point touching the body", 3, 4, 0, 25, true},
        {"a point just outside", 3, 4.001953125f, 0, 25.015628814697265625f, false},
    };
    float x = 500;
    for (const Reach& r : reaches) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.dx * r.dx + r.dy * r.dy, r.distance2) << "the table's own sums";
        RecordingBody* body = Body(kCollideRound, 1, x, 300, 3, 4);
        x += 100;
        const float* at = Coll().GetRecord(body->GetCollisionIndex())->vCentre;
        const float from[3] = {at[0] - r.dx, at[1] - r.dy, 0};
        int32_t n = -1;
        CollidableEntity** hits = Coll().FindEntitiesInSphere(from, nullptr, &n, 0, r.radius);
        ASSERT_EQ(n, r.found ? 1 : 0);
        if (r.found) {
            EXPECT_EQ(hits[0], body);
        }
    }

    // The buffer holds 150 owners.
    for (int i = 0; i < 160; ++i) Body(kCollideRound, 1, 10, 20);
    Coll().FindEntitiesInSphere(centre, nullptr, &count, 0, 1);
    EXPECT_EQ(count, 150);
}

TEST_F(Collisions, GravityAndTheSnapshotBlock)
{
    EXPECT_FALSE(Coll().IsLowGravity());
    Coll().GetGravity()[1] = -199;
    EXPECT_TRUE(Coll().IsLowGravity());
    Coll().GetGravity()[1] = -200;

    Body(kCollideRound, 1, 10, 20);
    RecordingBody* b = Body(kCollideCrate, 1, 30, 12, 2, 2);
    b->SetCollisionEnabled(false);
    EXPECT_EQ(Coll().GetStateSize(), 19253u);
    std::vector<uint8_t> block(19253), other(19253);
    ASSERT_EQ(Coll().SaveState(block.data()), 19253u);
    uint32_t w;
    for (size_t at : {size_t{0}, size_t{8}, size_t{12}, size_t{20}, size_t{24}, size_t{40}, size_t{44}, size_t{48},
                      size_t{19244}, size_t{19248}}) {
        std::memcpy(&w, block.data() + at, 4);
        EXPECT_EQ(w, 0xC01EE10Cu) << at;
    }
    std::memcpy(&w, block.data() + 4, 4);
    EXPECT_EQ(w, 2u);
    Coll().RemoveRecord(0);
    EXPECT_TRUE(Coll().CheckState(block.data()));
    Coll().LoadState(block.data());
    Coll().SaveState(other.data());
    EXPECT_EQ(block, other);
    EXPECT_EQ(Coll().GetLastActive(), 0);

    // Bad counts, active parts and owner indices are refused.
    struct Bad {
        size_t at;
        int32_t value;
    };
    for (const Bad& bad : {Bad{4, 321}, Bad{4, -1}, Bad{16, 2}, Bad{16, -2}, Bad{52, 320}, Bad{52, -1}}) {
        other = block;
        std::memcpy(other.data() + bad.at, &bad.value, 4);
        EXPECT_FALSE(Coll().CheckState(other.data())) << bad.at;
    }
}

}  // namespace

namespace {

TEST_F(Collisions, SubStepsGuardZeroExtentsAndAbsurdMoves)
{
    // A creature without extents (zero divisor) and one at an absurd speed both finish their
    // tick; an ordinary fast creature is swept and stopped by the block at x = 40.
    RecordingBody* point = Body(kCollideCreature, 0xFFFF, 10, 30, 0, 0);
    point->GetState().gravityScale.v = 0;
    point->SetVelocityXY(500, 0);
    point->Update(20);
    RecordingBody* absurd = Body(kCollideCreature, 0xFFFF, 10, 40);
    absurd->SetVelocityXY(1e30f, -1e30f);
    absurd->Update(20);
    RecordingBody* fast = Body(kCollideCreature, kCollideLandscape, 30, 12);
    fast->GetState().gravityScale.v = 0;
    fast->GetState().flags.v |= kBodyFlatNormal;
    fast->SetVelocityXY(1000, 0);
    fast->Update(20);
    EXPECT_LT(fast->GetPosition()[0], 40.0f);
    EXPECT_EQ(fast->m_Log.size(), 1u);
}

}  // namespace

TEST_F(Collisions, WakeObjectsNearWakesTheRestingCratesNearThePointForTheCrateBitOnly)
{
    PellumMan pellums;
    CrateMan crates;
    crates.Init();
    // A crate whose record centre is at (12.5, -3.25), 2 units from the point, and one far off.
    Crate& near = *crates.GetCrate(kCrateHealth, 3);
    Crate& far = *crates.GetCrate(kCrateWeapon, 0);
    for (Crate* c : {&near, &far}) {
        c->SetCrateFlags(CF_IN_PLAY);
        c->Wake();
    }
    near.PlaceAt(true, 12.5f, -8.75f);
    far.PlaceAt(true, 80.0f, -8.75f);
    const struct {
        uint32_t kinds;
        bool wakes;
    } cases[] = {
        {0, false},
        {0x10, false},                        // barrels have no wake of their own
        {0x1 | 0x40 | 0x100 | 0x8000, false},  // landscape, phantom, donkey, electromagnet type
        {0x2 | 0x4 | 0x80 | 0x200 | 0x20 | 0x4000, false},
        {0x8, true},
        {0xFFFFFFFFu, true},
    };
    const float point[3] = {12.5f, -1.25f, 0};
    CollidableEntity* exclude = Body(kCollideCreature, 0, 20, 30);
    for (const auto& c : cases) {
        near.SetResting(true);
        Coll().WakeObjectsNear(c.kinds, point, exclude, false, 1.0f);
        EXPECT_EQ(near.IsResting(), !c.wakes) << std::hex << c.kinds;
        EXPECT_TRUE(far.IsResting()) << std::hex << c.kinds;
    }
    for (auto& row : crates.m_apCrates)
        for (QimPtr<Crate>& c : row) c->Shutdown();
}

TEST_F(Collisions, WakeObjectsNearSkipsAMissingManager)
{
    const float point[3] = {1, 2, 0};
    Coll().WakeObjectsNear(0xFFFFFFFFu, point, nullptr, false, 5);
    EXPECT_EQ(CrateMan::GetInstance(), nullptr);
}
