// Explosions: the fall-off of damage and push, the damage cap, activity durations, the sound
// gap, carving the test landscape, retiring finished explosions and the effect ring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/match/StatsMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/audio/RandomSound.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

// Adds an activity manager and an explosion manager to the landscape and collision world of the
// base fixture. The tests advance time only by passing a clock value to Update, so end times can
// be compared exactly.
class Explosions : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_activities = static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan));
        m_activities->Init();
        m_explosions = static_cast<ExplosionMan*>(CreateTaskObject(CLSID_ExplosionMan));
        m_explosions->Init();
    }
    void TearDown() override
    {
        // The explosion manager goes first, since its running explosions have entries in the
        // activity manager, and both go before the base takes down the landscape and the collision
        // manager.
        m_explosions = nullptr;
        m_activities = nullptr;
        PhysicsTest::TearDown();
    }
    void SolidLandscape()
    {
        Paint(0, 0, 128, 128, 255);
        m_land.FlushCellChanges();
    }
    int32_t SolidPixels()
    {
        int32_t n = 0;
        for (int32_t r = 0; r < 128; ++r)
            for (int32_t c = 0; c < 128; ++c) n += m_land.IsPixelSolid(c, r);
        return n;
    }
    // Damage 10 to 50 between radii 20 and 5, push 20 to 100 between 30 and 10, no hole.
    static ExplosionParams Params(float x, float y)
    {
        return {20, 5, 50, 10, 30, 10, 100, 20, x, y, 0, 0, 0, 0};
    }
    ExplosionMan& Man() { return *m_explosions; }

    QimPtr<ActivityMan> m_activities;
    QimPtr<ExplosionMan> m_explosions;
};

TEST_F(Explosions, DamageAndPushFallOff)
{
    const ExplosionParams e = Params(30, 40);
    struct Case {
        float x, y;
        int32_t inDamage;
        float damage;  // -1: left untouched
        int32_t inPush;
        double push[2];  // direction from (30, 33) times the fall-off magnitude
    };
    // Magnitudes use the distance to the true centre (30, 40); only the direction uses the point 7
    // lower. For (50, 40) the distance is 20, so the push is 20 + 80 * (30 - 20) / 20 = 60 along
    // (20, 7), whose length is sqrt(449). For (42.5, 40) the damage is 10 + 40 * (20 - 12.5) / 15
    // = 30 and the push 20 + 80 * 0.875 = 90.
    const Case cases[] = {
        {30, 40, 1, 50, 1, {0, 100}},  // at the centre: full, straight up
        {50, 40, 1, 10, 1, {60 * 20 / std::sqrt(449.0), 60 * 7 / std::sqrt(449.0)}},  // outer damage radius
        {42.5f, 40, 1, 30, 1, {90 * 12.5 / std::sqrt(205.25), 90 * 7 / std::sqrt(205.25)}},  // f 0.5 and 0.875
        {30, 70, 0, -1, 1, {0, 20}},  // beyond the damage radius, at the outer push radius
        {30, 75, 0, -1, 0, {-1, -1}},
    };
    for (const Case& c : cases) {
        const float p[3] = {c.x, c.y, 0};
        float damage = -1, push[3] = {-1, -1, -1};
        EXPECT_EQ(ExplosionMan::GetDamageAt(p, e, &damage), c.inDamage) << c.x;
        EXPECT_FLOAT_EQ(damage, c.damage) << c.x;
        EXPECT_EQ(ExplosionMan::GetPushAt(p, e, push), c.inPush) << c.x;
        EXPECT_NEAR(push[0], c.push[0], 1e-4) << c.x;
        EXPECT_NEAR(push[1], c.push[1], 1e-4) << c.x;
    }
}

TEST_F(Explosions, EveryBodyDamagedIsAHit)
{
    QimPtr<StatsMan> stats(static_cast<StatsMan*>(CreateTaskObject(CLSID_StatsMan)));
    ASSERT_TRUE(stats);
    stats->Init();
    Body(kCollideRound, 1, 30, 40);
    Body(kCollideRound, 1, 35, 40);
    Body(kCollideRound, 1, 30, 45);
    // At distance 25 the push is still 20 + 80 * 5 / 20 = 40, so this body moves without adding to
    // the count.
    RecordingBody* pushed = Body(kCollideRound, 1, 30, 65);  // beyond the damage radius
    Man().Explode(Params(30, 40), nullptr);
    EXPECT_EQ(stats->TurnStats()[StatsMan::kHitsStat], 3u);
    EXPECT_GT(pushed->GetVelocity()[1], 0.0f) << "pushed, not hit";
}

TEST_F(Explosions, CapSuspendedBodiesAndFlames)
{
    ExplosionParams e = Params(30, 40);
    // Equal limits make the damage a flat 30, so the cap alone decides the sums: 40 + 30 stops at
    // 50, while 60 is already above the cap and is neither raised nor lowered.
    e.fMaxDamage = e.fMinDamage = 30;
    e.nDamageCap = 50;
    RecordingBody* a = Body(kCollideRound, 1, 30, 40);
    RecordingBody* b = Body(kCollideRound, 1, 31, 40);
    RecordingBody* asleep = Body(kCollideRound, 1, 29, 40);
    asleep->m_bSuspended = 1;
    a->AddDamage(40);
    b->AddDamage(60);
    Man().DamageEntities(e, nullptr);
    EXPECT_EQ(a->GetState().pendingDamage.v, 50);
    EXPECT_EQ(b->GetState().pendingDamage.v, 60);
    EXPECT_EQ(asleep->GetState().pendingDamage.v, 0);
    EXPECT_EQ(asleep->GetVelocity()[1], 0.0f);
    EXPECT_EQ(a->GetVelocity()[1], 100.0f);

    // A flame is pushed no harder than 16; a body already as fast as the limit not at all.
    RecordingBody* flame = Body(kCollideFlame, 1, 30, 40);
    // Body a still moves at 100 from the first blast, above this limit, so it must gain nothing.
    // The first blast ran with a limit of 0, which did not hold it back.
    e.fSpeedLimit = 50;
    Man().DamageEntities(e, nullptr);
    EXPECT_NEAR(flame->GetVelocity()[1], 16.0, 1e-4);
    EXPECT_EQ(a->GetVelocity()[1], 100.0f);
}

TEST_F(Explosions, ActivityDurationsRetiringBySwapAndTheSound)
{
    // Sets the clock that end times count from. The three radii last 2000, 2500 and 4000, which
    // fits 1500 + 50 * radius.
    Man().Update(1000);
    for (float radius : {10.0f, 20.0f, 50.0f}) {
        ExplosionParams e = Params(10, 40);
        e.fDamageRadius = radius;
        Man().Explode(e, nullptr);
    }
    const auto& s = Man().GetState();
    ASSERT_EQ(s.count.v, 3u);
    EXPECT_EQ(s.table[0].v.uEndTime, 3000u);
    EXPECT_EQ(s.table[1].v.uEndTime, 3500u);
    EXPECT_EQ(s.table[2].v.uEndTime, 5000u);
    EXPECT_EQ(m_activities->GetActivityCount(), 3);
    const int32_t lastActivity = s.table[2].v.nActivity;

    // An explosion whose end time equals the clock is retired. Slot 0 ends at 3000 and takes over
    // the last element (5000), while slot 1 runs on until 3500.
    Man().Update(3000);
    ASSERT_EQ(s.count.v, 2u);
    EXPECT_EQ(s.table[0].v.uEndTime, 5000u);
    EXPECT_EQ(s.table[0].v.nActivity, lastActivity);
    EXPECT_EQ(s.table[2].v.uEndTime, 0u);
    EXPECT_EQ(s.table[2].v.tracked.fRadius, 0.0f);
    EXPECT_EQ(m_activities->GetActivityCount(), 2);
    bool owned = false;
    // The moved explosion keeps its activity, and that activity must name the tracked id now in
    // slot 0 as its owner.
    for (int32_t i = 0; i < 2; ++i) {
        const auto& a = m_activities->GetState().m_Activities[i];
        if (a.uId == lastActivity) owned = a.iOwnerId == s.table[0].v.tracked.nId;
    }
    EXPECT_TRUE(owned);
    Man().Update(5000);
    EXPECT_EQ(s.count.v, 1u);  // the element moved into slot 0 waits for the next tick
    Man().Update(5020);
    EXPECT_EQ(s.count.v, 0u);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
    // Radii that would overflow the conversion are clamped like any other.
    for (float radius : {1e30f, NAN}) {
        ExplosionParams e = Params(10, 40);
        e.fDamageRadius = radius;
        Man().Explode(e, nullptr);
    }
    // Counted from the last clock, 5020: the huge radius gets the longest duration, 4000, and NaN
    // the shortest, 2000.
    EXPECT_EQ(s.table[0].v.uEndTime, 9020u);
    EXPECT_EQ(s.table[1].v.uEndTime, 7020u);

    // A sound that plays stamps its time; one within the gap leaves the stamp alone.
    struct Gap {
        uint32_t start, second, stamp;
    };
    // The gap is inclusive: 100 after the last sound is still silent, 101 plays. The starts lie
    // far apart so that the first call of each round plays.
    for (const Gap& g : {Gap{10000, 100, 10000}, Gap{20000, 101, 20101}}) {
        Man().Update(g.start);
        Man().PlayExplosionSound();
        EXPECT_EQ(s.lastSound.v, g.start);
        Man().Update(g.start + g.second);
        Man().PlayExplosionSound();
        EXPECT_EQ(s.lastSound.v, g.stamp) << g.second;
    }
    const RandomSound* sound = Man().GetSound();
    ASSERT_EQ(sound->GetCount(), 3u);
    EXPECT_EQ((std::vector<int32_t>(sound->GetSamples(), sound->GetSamples() + 3)), (std::vector<int32_t>{18, 19, 20}));
    EXPECT_EQ(sound->GetState().sample.v, 18);
}

TEST_F(Explosions, TheEightyFirstRetiresTheOldestAndTheEffectRingWraps)
{
    for (int32_t i = 0; i < 81; ++i) {
        // The clock ends at 1080 while the first explosion lasts until 3500, so none runs out and
        // only the limit of 80 can remove one. Each x is the loop index, which tells the
        // explosions apart.
        Man().Update(1000 + uint32_t(i));
        Man().Explode(Params(float(i), 40), nullptr);
    }
    const auto& s = Man().GetState();
    EXPECT_EQ(s.count.v, 80u);
    bool first = false, last = false;
    for (int32_t i = 0; i < 80; ++i) {
        first |= s.table[i].v.tracked.vPosition[0] == 0.0f;
        last |= s.table[i].v.tracked.vPosition[0] == 80.0f;
    }
    EXPECT_FALSE(first);
    EXPECT_TRUE(last);
    EXPECT_EQ(s.ring.v, 1u);
    EXPECT_EQ(Man().GetEffect(0).GetState().vPosition.x, 80.0f) << "the 81st took the first effect again";
    EXPECT_EQ(Man().GetEffect(1).GetState().vPosition.x, 1.0f);
    EXPECT_EQ(Man().GetEffect(1).GetState().uFlags & BaseParticleEffect::kFlagSelected, 1u);
    ExplosionParams own = Params(5, 40);
    own.nEffectFlag = 1;
    Man().Explode(own, nullptr);
    EXPECT_EQ(s.ring.v, 1u);
}

TEST_F(Explosions, CarvingClearsTheShapeInsideTheImageOnly)
{
    struct Case {
        float x, y, r;
        int32_t cleared;  // from a float32 model of the shape walk
    };
    // Moving the centre from (32, 32) to (0, 0) shifts the 32 x 32 pixel square by 64 pixels, to
    // columns -16 to 15 and rows 111 to 142, and only the part inside the image may be cleared.
    for (const Case& c : {Case{32, 32, 8, 812}, Case{32, 32, 10, 1271}, Case{0, 0, 8, 219}}) {
        SolidLandscape();
        Man().CarveLandscape(c.x, c.y, c.r);
        EXPECT_EQ(128 * 128 - SolidPixels(), c.cleared) << c.r;
    }
    // The corner carve cleared only columns 0-15 of rows 111-127.
    for (int32_t r = 0; r < 128; ++r)
        for (int32_t col = 0; col < 128; ++col)
            if (col > 15 || r < 111) {
                ASSERT_TRUE(m_land.IsPixelSolid(col, r)) << col << "," << r;
            }
    // Hostile radii do nothing.
    SolidLandscape();
    for (float r : {-5.0f, NAN, INFINITY, 1e30f}) Man().CarveLandscape(32, 32, r);
    EXPECT_EQ(SolidPixels(), 128 * 128);
}

TEST_F(Explosions, TheSnapshotBlock)
{
    EXPECT_EQ(Man().GetStateSize(), 3257u);
    Man().Update(1000);
    Man().Explode(Params(10, 40), nullptr);
    std::vector<uint8_t> block(3257), other(3257);
    ASSERT_EQ(Man().SaveState(block.data()), 3257u);
    uint32_t w;
    for (size_t at : {size_t{0}, size_t{4}, size_t{40}, size_t{3204}, size_t{3208}, size_t{3216}, size_t{3252}}) {
        std::memcpy(&w, block.data() + at, 4);
        EXPECT_EQ(w, 0xC01EE10Cu) << at;
    }
    std::memcpy(&w, block.data() + 3212, 4);
    EXPECT_EQ(w, 1u);
    // By 5000 the explosion has ended (1000 + 2500), so the live state differs from the block, and
    // equal bytes after the load show that the state was restored.
    Man().Update(5000);
    EXPECT_TRUE(Man().CheckState(block.data()));
    Man().LoadState(block.data());
    Man().SaveState(other.data());
    EXPECT_EQ(block, other);
    for (auto [at, value] : {std::pair{size_t{3212}, 81u}, {size_t{3224}, 80u}}) {
        // Each round starts from the good block so that only one word is wrong. The word at 3212
        // read 1 after one explosion, and 81 is more than the 80 the table keeps.
        other = block;
        std::memcpy(other.data() + at, &value, 4);
        EXPECT_FALSE(Man().CheckState(other.data())) << at;
    }
}

TEST_F(Explosions, CarvingSoftensTheEdgesOutsideAsynchronousMatches)
{
    // The carve square of (32, 32, 8) is pixels 48-79 by 47-78.
    auto softened = [&] {
        int32_t n = 0;
        for (int32_t r = 47; r < 79; ++r)
            for (int32_t c = 48; c < 80; ++c) {
                // Alpha is the top byte. Untouched ground has 255 and a fully cut pixel 0, so only
                // blended edge pixels are counted.
                const uint32_t alpha = m_land.Pixel(c, r) >> 24;
                n += alpha > 0 && alpha < 255;
            }
        return n;
    };
    SolidLandscape();
    Man().CarveLandscape(32, 32, 8);
    EXPECT_GT(softened(), 0);
    EXPECT_EQ(128 * 128 - SolidPixels(), 812) << "the mask keeps the hole as cut";
    // Painted afresh, because soft edges left by the first carve would be counted as well.
    SolidLandscape();
    {
        AsyncMatchScope async;
        async.PlayAsActive(true);
        Man().CarveLandscape(32, 32, 8);
    }
    EXPECT_EQ(softened(), 0);
}

}  // namespace
