// The body's state block, its setters and hooks, and its fall and rest on the test landscape.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/game/physics/PhysicsTest.h"

namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, StateBlockHasGuardsAtEveryMemberAndTheInitValues)
{
    RecordingBody* b = static_cast<RecordingBody*>(CreateTaskObject(CLSID_TestBody));
    QimPtr<RecordingBody> hold(b);
    b->Init();
    EXPECT_EQ(b->GetStateSize(), 285u);
    uint8_t block[285];
    ASSERT_EQ(b->SaveState(block), 285u);
    auto word = [&](size_t at) {
        uint32_t w;
        std::memcpy(&w, block + at, 4);
        return w;
    };
    auto f32 = [&](size_t at) {
        float v;
        std::memcpy(&v, block + at, 4);
        return v;
    };
    // Guards before and after each value: the record (20 bytes), three vectors, the counter,
    // two vectors and twelve scalars.
    const size_t guards[] = {0,   24,  28,  44,  48,  64,  68,  84,  88,  96,  100, 116, 120, 136,
                             140, 148, 152, 160, 164, 172, 176, 184, 188, 196, 200, 208, 212, 220,
                             224, 232, 236, 244, 248, 256, 260, 268, 272, 280};
    for (size_t g : guards) EXPECT_EQ(word(g), 0xC01EE10Cu) << g;
    EXPECT_EQ(int32_t(word(4)), b->GetTrackedId());
    for (size_t at : {8, 12, 16, 20, 32, 36, 40, 52, 56, 60, 72, 76, 80, 92, 104, 108, 112}) EXPECT_EQ(word(at), 0u) << at;
    for (size_t at : {124, 128, 132, 144, 180}) EXPECT_EQ(f32(at), 1.0f) << at;
    EXPECT_EQ(f32(156), 0.0f);
    EXPECT_EQ(f32(168), 0.0001f);
    EXPECT_EQ(f32(192), 0.5f);
    EXPECT_EQ(f32(204), 0.0f);
    EXPECT_EQ(f32(216), 0.02f);
    EXPECT_EQ(int32_t(word(228)), 1);
    EXPECT_EQ(int32_t(word(240)), 0);
    EXPECT_EQ(int32_t(word(252)), -1);
    EXPECT_EQ(f32(264), -100.0f);
    // The subclass bits above the low six keep the factory's fill.
    EXPECT_EQ(word(276), 0xFAFAFAC0u | 0x29u);
    EXPECT_EQ(block[284], 0);

    // Round trip, and a block whose record index leaves the table is refused.
    uint8_t other[285];
    b->SetPositionXY(false, 3, 4);
    EXPECT_EQ(b->LoadState(block), 285u);
    ASSERT_EQ(b->SaveState(other), 285u);
    EXPECT_EQ(std::memcmp(block, other, 285), 0);
    EXPECT_TRUE(b->CheckState(block));
    for (int32_t bad : {320, -2, 1 << 30}) {
        std::memcpy(other + 252, &bad, 4);
        EXPECT_FALSE(b->CheckState(other)) << bad;
    }
}

TEST_F(Bodies, DamageOrientationAndSettersThatDoNotWake)
{
    RecordingBody* b = Body(kCollideRound, 1, 10, 30);
    struct Case {
        int32_t health, pending, expected;
    };
    for (const Case& c : {Case{20, 30, 0}, Case{20, -10, 30}, Case{20, 5, 15}, Case{20, 20, 0}}) {
        b->GetState().health.v = c.health;
        b->AddDamage(c.pending);
        b->ApplyPendingDamage();
        EXPECT_EQ(b->GetState().health.v, c.expected) << c.pending;
        EXPECT_EQ(b->GetState().pendingDamage.v, 0);
    }
    for (auto [z, stored] : {std::pair{10.0f, 6.2831855f}, {-10.0f, -6.2831855f}, {1.5f, 1.5f}}) {
        b->SetOrientationXYZ(false, 0, 0, z);
        EXPECT_EQ(b->GetOrientation()[2], stored);
    }
    // Resting bodies stay resting when nothing changes.
    b->SetResting(true);
    b->SetPositionXY(true, 10, 30);
    b->SetVelocityXY(0, 0);
    const float same[3] = {0, 0, 1.5f};
    b->SetOrientation(same, true, false);
    const float none[3] = {0, 0, 0};
    b->AddVelocity(none);
    EXPECT_TRUE(b->IsResting());
    b->SetVelocityXY(1, 0);
    EXPECT_FALSE(b->IsResting());
    b->SetResting(true);
    EXPECT_EQ(b->GetVelocity()[0], 0.0f);
    const float turned[3] = {0, 0, 2};
    b->SetOrientation(turned, false, true);
    EXPECT_TRUE(b->IsResting());
    b->SetPositionXY(true, 11, 30);
    EXPECT_FALSE(b->IsResting());
    EXPECT_EQ(b->GetCollisionRecord()->vCentre[0], 11.0f);
    EXPECT_EQ(b->GetState().tracked.v.vPosition[0], 11.0f);
}

TEST_F(Bodies, ADroppedBodyRestsOnTheFloor)
{
    // A round with a 2 x 2 box, flat contact normal, from y = 20 above x = 10. Rest tick and
    // height from a float32 model of the fall, the contacts and the bounces.
    RecordingBody* b = Body(kCollideRound, kCollideLandscape, 10, 20);
    b->GetState().flags.v |= kBodyFlatNormal;
    int tick = 0;
    while (!b->IsResting() && tick < 500) {
        ++tick;
        b->Update(tick * 20);
    }
    EXPECT_EQ(tick, 54);
    EXPECT_EQ(b->GetPosition()[0], 10.0f);
    EXPECT_EQ(b->GetPosition()[1], 9.018752098083496f);
    EXPECT_EQ(b->m_Log.front(), "collide landscape");
}

TEST_F(Bodies, FallingOutCallsTheHookOnceAndRests)
{
    RecordingBody* b = Body(kCollideRound, 0, 10, -99.99f);
    b->SetVelocityXY(0, -10);
    for (int i = 0; i < 5; ++i) b->Update(i * 20);
    ASSERT_EQ(b->m_Log.size(), 1u);
    EXPECT_EQ(b->m_Log[0], "fell out");
    EXPECT_TRUE(b->IsResting());
}

TEST_F(Bodies, SleepFreezesTheRecordAndWakeReturnsIt)
{
    RecordingBody* a = Body(kCollideRound, 1, 10, 30);
    RecordingBody* b = Body(kCollideRound, 1, 20, 30);
    a->Sleep();
    EXPECT_EQ(a->m_bSuspended, 1);
    EXPECT_TRUE(a->GetCollisionRecord()->bFrozen);
    EXPECT_EQ(Coll().GetLastActive(), 0);
    EXPECT_EQ(b->GetCollisionIndex(), 0);
    a->Wake();
    EXPECT_EQ(a->m_bSuspended, 0);
    EXPECT_FALSE(a->GetCollisionRecord()->bFrozen);
    EXPECT_EQ(Coll().GetLastActive(), 1);
    // Without a record nothing happens.
    RecordingBody* c = static_cast<RecordingBody*>(CreateTaskObject(CLSID_TestBody));
    QimPtr<RecordingBody> hold(c);
    c->Init();
    c->Sleep();
    c->SetCollisionType(8);
    c->AddCollisionFlags(1);
    EXPECT_EQ(c->GetCollisionType(), 0u);
    EXPECT_EQ(c->GetCollisionRecord(), nullptr);
}

}  // namespace
