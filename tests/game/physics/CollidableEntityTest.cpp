// The body's state block, its setters and hooks, and its fall and rest on the test landscape.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/hud/BaseTutorial.h"
#include "game/world/WaterMan.h"
#include "game/world/liquids/BubbleMan.h"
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

TEST_F(Bodies, WindPushesInXByWindTimes150TimesTheBodysFactor)
{
    // Per tick x speed gains wind x 150 x factor x 0.02, exact in float for these values.
    BaseTutorial tutorial;
    struct Case {
        float wind, factor, perTick;
    } cases[] = {{0.5f, 1.0f, 1.5f}, {-0.5f, 2.0f, -3.0f}, {0.5f, 0.0f, 0.0f}, {0.25f, 0.5f, 0.375f}};
    for (const Case& c : cases) {
        tutorial.m_fWind = c.wind;
        RecordingBody* b = Body(kCollideRound, 0, 10, 60);
        b->GetState().windFactor.v = c.factor;
        for (int i = 1; i <= 3; ++i) {
            b->Update(i * 20);
            EXPECT_EQ(b->GetVelocity()[0], c.perTick * float(i)) << c.wind << " " << c.factor << " " << i;
        }
    }
    // The default factor takes nothing from the wind, not even a signed zero.
    tutorial.m_fWind = -0.75f;
    RecordingBody* b = Body(kCollideRound, 0, 10, 60);
    b->Update(20);
    EXPECT_FALSE(std::signbit(b->GetVelocity()[0]));
    EXPECT_EQ(b->GetPosition()[0], 10.0f);
}

TEST_F(Bodies, EverySecondTickOfABubblingBodyUnderWaterMakesOneBubble)
{
    WaterMan water;  // level 45
    QimPtr<BubbleMan> bubbles(static_cast<BubbleMan*>(CreateTaskObject(CLSID_BubbleMan)));
    ASSERT_TRUE(bubbles);
    bubbles->Init();
    RecordingBody* a = Body(kCollideRound, 0, 10, 40);
    RecordingBody* b = Body(kCollideRound, 0, 20, 40);
    RecordingBody* dry = Body(kCollideRound, 0, 30, 80);
    RecordingBody* flat = Body(kCollideRound, 0, 40, 40);
    flat->GetState().flags.v &= ~kBodyBubbles;
    for (RecordingBody* body : {a, b, dry, flat}) body->GetState().gravityScale.v = 0;
    a->Update(20);  // the shared count: 1
    EXPECT_EQ(bubbles->GetBubbleCount(), 0u);
    dry->Update(20);
    flat->Update(20);
    b->Update(20);  // 2: a bubble where b is
    ASSERT_EQ(bubbles->GetBubbleCount(), 1u);
    EXPECT_EQ(bubbles->GetBubble(0).x, 20.0f);
    EXPECT_EQ(bubbles->GetBubble(0).y, 40.0f);
    for (int i = 2; i <= 5; ++i) a->Update(i * 20);
    ASSERT_EQ(bubbles->GetBubbleCount(), 3u);
    EXPECT_EQ(bubbles->GetBubble(2).x, 10.0f);
    // Below the world's floor (y 0 and under) no body bubbles.
    a->SetPositionXY(true, 10, -5);
    for (int i = 6; i <= 9; ++i) a->Update(i * 20);
    EXPECT_EQ(bubbles->GetBubbleCount(), 3u);
}
