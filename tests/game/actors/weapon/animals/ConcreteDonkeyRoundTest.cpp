// The concrete donkey: 25 straight-up bounces, each cutting a hole of 22 (the golden one's 50)
// and crushing what stands near, and the explosion at the 26th; the creatures it hurls and
// the ones it leaves alone; the explosion after a second at rest; the golden one's nudging;
// and its snapshot block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/animals/AnimalTest.h"

namespace {

// Drives one donkey from the pool by hand. A test drops it at zero velocity, steps it at 20 ms
// intervals or feeds it landscape contacts directly, then reads back its velocity, impact count,
// explosions and saved block. SetUp fixes the weapon's damage and push, so the expected numbers
// below do not depend on the weapon's own settings.
class ConcreteDonkeyRoundTest : public AnimalTest {
protected:
    void SetUp() override
    {
        AnimalTest::SetUp();
        RoundParams& p = W().GetWeaponInfo(WeaponKind::ConcreteDonkey)->m_Round;
        p.m_nImpactMode = 0;
        // The fraction is deliberate: 30.7 must arrive as a pending damage of 30, which shows that
        // it is cut off and not rounded.
        p.m_fMaxDamage = 30.7f;
        p.m_fMaxPush = 100.0f;
    }
    ConcreteDonkeyRound& Drop(float x, float y, bool golden = false)
    {
        // The golden flag is set before the launch, and the velocity is cleared after it, so
        // whatever speed the launch gives is gone before the first tick.
        ConcreteDonkeyRound& d = *static_cast<ConcreteDonkeyRound*>(W().GetPoolRound(WeaponMan::kConcreteDonkey));
        d.SetGolden(golden);
        const float at[3] = {x, y, 0};
        d.Launch(1000, at, false, false);
        d.SetVelocityXY(0, 0);
        return d;
    }
    // A landscape impact at the x it had at the start of the tick, arriving at the velocity.
    static void Impact(ConcreteDonkeyRound& d, float vx, float vy)
    {
        // The velocity is stored first because the contact handler gets the donkey's own velocity;
        // a null body stands for the landscape.
        d.SetVelocityXY(vx, vy);
        d.OnCollide(nullptr, d.GetVelocity());
    }
};

TEST_F(ConcreteDonkeyRoundTest, ItBouncesStraightUpTwentyFiveTimesCuttingHolesAndExplodesAtTheTwentySixth)
{
    for (const bool golden : {false, true}) {
        SCOPED_TRACE(golden);
        ConcreteDonkeyRound& d = Drop(20, 40, golden);
        Step(d, 1020);
        // The start-of-tick x exists only after a step. The ordinary donkey is put back to it on
        // impact, the golden one is not.
        const float startX = d.GetPreviousPosition()[0];
        // The count runs on through both passes, so each pass compares with its own starting
        // value.
        const uint32_t explosions = Explosions();
        for (int32_t k = 1; k <= 25; ++k) {
            // Knocked sideways since the tick began.
            d.SetPositionXY(true, startX + 1.0f, 40);
            Impact(d, 3, -50);
            EXPECT_EQ(d.GetImpactCount(), k);
            EXPECT_TRUE(d.IsInPlay());
            EXPECT_EQ(d.GetVelocity()[0], 0.0f);
            // The whole speed is kept and turned upwards: sqrt(3 * 3 + 50 * 50) = 50.09, not just
            // the 50 of the vertical part.
            EXPECT_NEAR(d.GetVelocity()[1], 50.0899192f, 1e-4f) << "the speed after the contact, straight up";
            EXPECT_EQ(d.GetPosition()[0], golden ? startX + 1.0f : startX) << "the ordinary one drops straight";
            // There are two pixels to a unit, so radius 22 gives 44 pixels and the golden one's 50
            // gives 100.
            EXPECT_EQ(m_land.GetCircleRadius(), golden ? 100 : 44) << "the hole's radius in pixels";
        }
        EXPECT_EQ(Explosions(), explosions);
        Impact(d, 0, -50);
        EXPECT_FALSE(d.IsInPlay());
        EXPECT_EQ(Explosions(), explosions + 1);
        EXPECT_EQ(d.GetImpactCount(), 26);
        // This getter reports the ordinary radius in the golden pass too.
        EXPECT_EQ(ConcreteDonkeyRound::GetImpactRadius(), 22.0f);
    }
}

TEST_F(ConcreteDonkeyRoundTest, ACrushDamagesAndWakesAllNearAndHurlsTheCreaturesNotAlreadyFlying)
{
    // The donkey's tick starts at x 20, clear of everything.
    ConcreteDonkeyRound& d = Drop(20, 40);
    // This tick runs before any creature exists and sets the start-of-tick x to 20, so the impact
    // below is centred on x 20.
    Step(d, 1020);
    d.SetPositionXY(true, 20, 12);
    PellumMan pellums;
    Pellum& standing = AddTestPellum(pellums, 0);
    Pellum& flying = AddTestPellum(pellums, 1);
    Pellum& drowning = AddTestPellum(pellums, 1);
    Pellum& far = AddTestPellum(pellums, 1);
    standing.SetPositionXY(true, 30, 9);
    flying.SetPositionXY(true, 15, 9);
    flying.SetState(PELLUM_STATE_BLASTED);
    drowning.SetPositionXY(true, 25, 9);
    drowning.SetState(PELLUM_STATE_DROWNING);
    far.SetPositionXY(true, 60, 9);
    RecordingBody* barrel = Body(kCollideBarrel, 0, 12, 9, 1, 1);
    barrel->SetResting(true);
    SeedLogicRandom(21);
    Impact(d, 0, -40);
    // The one creature hurled takes the first draw: within 45 degrees of straight up.
    SeedLogicRandom(21);
    // A draw in 0 to 1 maps to -45 to +45 degrees, with 0.5 meaning straight up. The angle is
    // measured from the vertical, hence sine for x and cosine for y.
    const float a = LogicRandomFloat() * 3.14159265f / 2 - 3.14159265f / 4;
    float sine, cosine;
    XMath::SinCos(a, sine, cosine);
    EXPECT_EQ(standing.GetStateWord(), PELLUM_STATE_BLASTED);
    EXPECT_NEAR(standing.GetVelocity()[0], 100.0f * sine, 1e-3f);
    EXPECT_NEAR(standing.GetVelocity()[1], 100.0f * cosine, 1e-3f);
    EXPECT_LE(std::fabs(a), 3.14159265f / 4);
    EXPECT_EQ(standing.GetState().pendingDamage.v, 30) << "the whole of the maximum damage";
    // The flying and drowning ones are 5 units to the side, well within 22, so only their state
    // spares them. The far one is 40 units away.
    for (Pellum* p : {&flying, &drowning, &far}) {
        EXPECT_EQ(p->GetState().pendingDamage.v, 0) << p->GetPosition()[0];
        EXPECT_EQ(p->GetVelocity()[1], 0.0f);
    }
    EXPECT_EQ(barrel->GetState().pendingDamage.v, 30);
    EXPECT_FALSE(barrel->IsResting()) << "woken";
    EXPECT_EQ(barrel->GetVelocity()[1], 0.0f) << "not pushed";
    // The barrel and the donkey are taken out of play while the creatures still exist, and the
    // creatures are removed before their local manager goes.
    barrel->SetCollisionEnabled(false);
    d.Finish();
    RemoveTestPellums(pellums);
}

TEST_F(ConcreteDonkeyRoundTest, FiftyUpdatesAtRestExplodeItAndExplosionsNeverPushIt)
{
    ConcreteDonkeyRound& d = Drop(20, 20);
    const float push[3] = {50, 50, 0};
    d.AddVelocity(push);
    EXPECT_EQ(d.GetVelocity()[1], 0.0f);
    uint32_t time = 1020;
    for (int32_t k = 1; k <= 50; ++k, time += 20) {
        // Rest is set again before every step, so each tick counts as one at rest; 50 ticks of 20
        // ms make the second.
        d.SetResting(true);
        Step(d, time);
        EXPECT_EQ(d.IsInPlay(), k < 50) << k;
    }
    EXPECT_EQ(Explosions(), 1u);
    // A tick in motion starts the count again.
    ConcreteDonkeyRound& e = Drop(20, 40);
    // 49 ticks stop one short of the explosion, so a count that was not cleared by the moving tick
    // would show at once.
    for (int32_t k = 1; k <= 49; ++k, time += 20) {
        e.SetResting(true);
        Step(e, time);
    }
    e.SetResting(false);
    Step(e, time += 20);
    EXPECT_EQ(e.GetBlock().m_nRestTicks, 0);
    EXPECT_TRUE(e.IsInPlay());
}

TEST_F(ConcreteDonkeyRoundTest, TheGoldenOneDriftsByTheStickUpToTwoAndOnlyBelowNinety)
{
    ConcreteDonkeyRound& d = Drop(20, 60, true);
    // Without drag the speed is the plain sum of the drifts.
    d.GetState().drag.v = 0;
    d.EditBlock().m_Pad.uHeld = kPadTap;
    d.EditBlock().m_Pad.aAnalogue[4] = 127;
    uint32_t time = 1020;
    float vx = 0;
    // The drift grows by 0.2 a tick and reaches its limit of 2 at the tenth, so two ticks run at
    // the limit. The speed is then 11 + 2 + 2 = 15.
    for (int32_t k = 1; k <= 12; ++k) {
        Step(d, time += 20);
        const float drift = std::min(2.0f, 0.2f * float(k));
        vx += drift;
        EXPECT_NEAR(d.GetBlock().m_fDrift, drift, 1e-5f) << k;
        EXPECT_NEAR(d.GetVelocity()[0], vx, 1e-3f) << k;
    }
    // Near 90 the nudge stops; the other way it steers back; a stick in the middle stops it.
    d.SetVelocityXY(88.5f, 0);
    Step(d, time += 20);
    // The drift stands at 2, and 88.5 + 2 would pass 90, so nothing is added.
    EXPECT_EQ(d.GetVelocity()[0], 88.5f);
    d.EditBlock().m_Pad.aAnalogue[4] = -33;
    Step(d, time += 20);
    EXPECT_NEAR(d.GetBlock().m_fDrift, 1.8f, 1e-5f);
    // 32 still counts as the middle and drops the drift to 0 at once, while -33 above already
    // steers and takes off one 0.2 step.
    d.EditBlock().m_Pad.aAnalogue[4] = 32;
    Step(d, time += 20);
    EXPECT_EQ(d.GetBlock().m_fDrift, 0.0f);
    // The ordinary donkey never drifts.
    ConcreteDonkeyRound& e = Drop(20, 60);
    e.EditBlock().m_Pad.uHeld = kPadTap;
    e.EditBlock().m_Pad.aAnalogue[4] = 127;
    Step(e, time += 20);
    EXPECT_EQ(e.GetVelocity()[0], 0.0f);
}

TEST_F(ConcreteDonkeyRoundTest, ItsBlockRefusesWhatNoDonkeyCanHoldAndARestoreBouncesOnAlike)
{
    // On ground that keeps no holes it bounces on the floor for the whole run.
    m_land.SetFlags(m_land.GetFlags() | LANDSCAPE_INDESTRUCTIBLE);
    ConcreteDonkeyRound& d = Drop(20, 30);
    uint32_t time = 1020;
    while (d.GetImpactCount() == 0 && time < 5000) time = Run(d, time, 1);
    ASSERT_GE(d.GetImpactCount(), 1) << "bouncing by the snapshot";
    EXPECT_EQ(d.GetStateSize(), 509u);
    const std::vector<uint8_t> good = Saved(d);
    ASSERT_TRUE(d.CheckState(good.data()));
    // Each case spoils one field of a good block at its byte offset. The limits follow from play:
    // 26 impacts, 50 rest ticks and a drift of 2 are the highest values reached.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"a guard", 104, 0},          {"27 impacts", 4, 27},        {"-1 impacts", 4, ~0u},
        {"51 rest ticks", 16, 51},    {"golden 2", 88, 2},          {"padding", 89, 1},
        {"a drift of 2.5", 100, 0x40200000u}, {"a NaN drift", 100, 0x7FC00000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // These two are single bytes. A four-byte write would spill over the neighbouring bytes,
        // and the refusal could then come from another field.
        if (c.at == 88 || c.at == 89)
            bad[c.at] = uint8_t(c.value);
        else
            std::memcpy(bad.data() + c.at, &c.value, 4);
        EXPECT_FALSE(d.CheckState(bad.data()));
        EXPECT_EQ(Saved(d), good);
    }
    // The match snapshot holds the logic generator too.
    const LogicRandomState random = GetLogicRandomState();
    std::vector<std::vector<uint8_t>> straight;
    for (uint32_t t = 0; t < 150; ++t) {
        Step(d, time + 20 * t);
        straight.push_back(Saved(d));
    }
    // Makes sure the 150 ticks hold at least one more bounce; otherwise the comparison below would
    // prove little.
    EXPECT_GT(d.GetImpactCount(), ReadStateBlock<ConcreteDonkeyRound::Block>(good.data()).m_nImpactCount);
    // The block is loaded over the same donkey 150 ticks later, so state that matters but is not
    // restored shows up as a difference. The generator must be put back before the first replayed
    // step.
    d.LoadState(good.data());
    d.PostRestore();
    ASSERT_EQ(SetLogicRandomState(random), S_OK);
    for (uint32_t t = 0; t < 150; ++t) {
        Step(d, time + 20 * t);
        // Stops at the first tick that differs, since the later ones build on it.
        ASSERT_EQ(Saved(d), straight[t]) << "tick " << t;
    }
}

}  // namespace
