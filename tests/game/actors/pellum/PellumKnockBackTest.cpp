// Knock-back and its landings: the clip by the impulse, the kamikaze rider that ignores it,
// tumbling into a hard landing or a slide, the push towards positive x, the parachute that
// opens by itself, the falls out of play, poison, and the activities a creature holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/actors/WeaponMan.h"
#include "game/framework/ActivityMan.h"
#include "game/hud/HudMan.h"
#include "tests/game/actors/pellum/PellumGroundTest.h"

namespace {

class PellumKnockBackTest : public PellumGroundTest {
protected:
    void SetUp() override
    {
        PellumGroundTest::SetUp();
        m_activities = static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan));
        m_activities->Init();
    }
    void TearDown() override
    {
        m_activities = nullptr;
        PellumGroundTest::TearDown();
    }
    static bool Logged(const Pellum& p, const char* pStep)
    {
        const PellumStepLog& log = p.GetStepLog();
        return std::find_if(log.apSteps, log.apSteps + log.uCount, [pStep](const char* s) { return std::string(s) == pStep; }) !=
               log.apSteps + log.uCount;
    }
    QimPtr<ActivityMan> m_activities;
};

// Squared lengths: 9 changes no clip, 9.61 tumbles ("Fall2"), 228.01 flies ("Blastflight",
// "nooo": speech 31).
TEST_F(PellumKnockBackTest, TheImpulseChoosesTheClipAndTheKamikazeRiderIgnoresIt)
{
    struct Case {
        float x;
        uint32_t state;
        bool tumbling, nooo, blasted;
    } cases[] = {
        {3.0f, PELLUM_STATE_IDLE, false, false, true},
        {3.1f, PELLUM_STATE_IDLE, true, false, true},
        {15.1f, PELLUM_STATE_IDLE, false, true, true},
        {-3.1f, PELLUM_STATE_WALKING, true, false, true},
        {15.1f, PELLUM_STATE_KAMIKAZE, false, false, false},
    };
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Pellum& p = Stand(10, 0);
        p.SetState(c.state);
        const float impulse[3] = {c.x, 0, 0};
        p.Blast(impulse, false);
        EXPECT_EQ((p.GetFlags() & PF_MOVE_CLIP) != 0, c.tumbling);
        EXPECT_EQ(p.m_nLastSpeech == 31, c.nooo);
        EXPECT_EQ(p.GetStateWord(), c.blasted ? uint32_t(PELLUM_STATE_BLASTED) : c.state);
        EXPECT_EQ(p.GetVelocity()[0], c.blasted ? c.x : 0.0f);
        EXPECT_EQ(p.GetFacing(), c.blasted && c.x > 0 ? 1 : 0) << "turned towards the push";
        EXPECT_EQ(p.IsResting(), !c.blasted);
    }
    EXPECT_EQ(m_activities->GetActivityCount(), 0) << "none asked for";
}

// Landings of a tumbling creature: within 10 degrees of straight down and faster than 100 it
// gets up; otherwise below 100 across and slower than 100 it slides, v.x clamped to 20 .. 50
// (to -50 .. -20 when not above 0).
TEST_F(PellumKnockBackTest, ATumblingLandingRecoversOrSlides)
{
    struct Case {
        float vx, vy;
        uint32_t state;
        float slide;
    } cases[] = {
        {0, -101, PELLUM_STATE_RECOVERING, 0},
        {0, -99, PELLUM_STATE_SLIDING, -20},
        {60, -30, PELLUM_STATE_SLIDING, 50},
        {-10, -30, PELLUM_STATE_SLIDING, -20},
        {120, -30, PELLUM_STATE_BLASTED, 0},
    };
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        Pellum& p = Stand(10, 0);
        const float up[3] = {0, 20, 0};
        p.Blast(up, false);
        const float v[3] = {c.vx, c.vy, 0};
        p.OnCollide(nullptr, v);
        EXPECT_EQ(p.GetStateWord(), c.state);
        if (c.state == PELLUM_STATE_SLIDING) {
            EXPECT_EQ(p.GetWalkSpeed(), c.slide);
        }
    }
    // Getting up (no clip: at once) charges the fall.
    Pellum& p = Stand(20, 0);
    const float up[3] = {0, 20, 0};
    p.Blast(up, false);
    // 100 (give or take the tick's settling) costs ceiling(60 / 80 x 30) = 23.
    p.SetFallStartY(kFloor + 100);
    const float down[3] = {0, -150, 0};
    p.OnCollide(nullptr, down);
    Tick(p, 1);
    EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    EXPECT_EQ(p.GetPendingDamage(), 23);
}

// The push of a fall or a blast passes the length of the velocity, never negative.
TEST_F(PellumKnockBackTest, APushWithALengthReachesOnlyCreaturesOnThePositiveSide)
{
    Ready();
    Pellum& faller = Stand(10);
    faller.SetPositionXY(true, 10, kFloor + 0.4f);
    Pellum& right = Stand(10.5f);
    Pellum& left = Stand(9.5f);
    faller.SetState(PELLUM_STATE_FALLING);
    faller.SetVelocityXY(0, -30);
    faller.PushPellumsAhead(30 * PellumMan::Tweaks().fSlideFallingSpeedCoef, PellumMan::Tweaks().fSlideFallingRange, false);
    EXPECT_EQ(right.GetStateWord(), uint32_t(PELLUM_STATE_SLIDING));
    EXPECT_FLOAT_EQ(right.GetWalkSpeed(), 30 * 0.8f * 0.8f);
    EXPECT_EQ(left.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
    EXPECT_FLOAT_EQ(faller.GetVelocity()[1], -30 * PellumMan::Tweaks().fSlideHitPellumCoef);
    // No slide for one that may not slide.
    Pellum& held = Stand(10.6f);
    held.SetNoSlide(true);
    faller.PushPellumsAhead(10, 1.0f, true);
    EXPECT_EQ(held.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
}

TEST_F(PellumKnockBackTest, TheParachuteOpensByItselfPastTheFallDamageHeight)
{
    std::optional<WeaponMan> weapons(std::in_place);
    Ready();
    Pellum& p = Stand(10);
    p.SetPositionXY(true, 10, 60);
    p.ClearFlags(PF_ON_GROUND);
    p.SetState(PELLUM_STATE_FALLING);
    p.SetResting(false);
    p.m_Rec.m_nUtilityKind.v = WeaponKind::Parachute;
    p.m_Rec.m_nWeaponKind.v = p.m_Rec.m_nPrevWeaponKind.v = WeaponKind::Bazooka;
    p.m_Rec.m_nFuseSetting.v = 5;
    uint32_t ticks = 0;
    while (!Logged(p, "OpenParachute") && ++ticks < 200) Tick(p, 1);
    EXPECT_GT(60.0f - p.GetPosition()[1], 40.0f);
    // Held for dropping: the weapon and its clips change, not the choice the creature made.
    EXPECT_EQ(p.m_Rec.m_nWeaponKind.v, int32_t(WeaponKind::Dynamite));
    EXPECT_EQ(p.m_Rec.m_nPrevWeaponKind.v, int32_t(WeaponKind::Bazooka));
    EXPECT_EQ(p.m_Rec.m_nFuseSetting.v, 5);
    EXPECT_EQ(p.m_Rec.m_nUtilityKind.v, int32_t(WeaponKind::Parachute));
    EXPECT_FALSE(p.GetFlags() & PF_FALLING_FAR);
    // Without a parachute the creature tumbles instead.
    Pellum& q = Stand(20);
    q.SetPositionXY(true, 20, 60);
    q.ClearFlags(PF_ON_GROUND);
    q.SetState(PELLUM_STATE_FALLING);
    q.SetResting(false);
    ticks = 0;
    while (!(q.GetFlags() & PF_FALLING_FAR) && ++ticks < 200) Tick(q, 1);
    EXPECT_TRUE(q.GetFlags() & PF_MOVE_CLIP);
    EXPECT_FALSE(Logged(q, "OpenParachute"));
}

// Drowning's end and a fall out of the world take the creature out of play: no damage, no
// speech, no gravestone.
TEST_F(PellumKnockBackTest, DrowningAndFallingOutLeavePlayWithoutDamageSpeechOrGravestone)
{
    Ready();
    for (bool drowning : {true, false}) {
        SCOPED_TRACE(drowning ? "drowned" : "fell out");
        Pellum& p = Stand(10);
        const int32_t speeches = p.m_nSpeeches;
        if (drowning) {
            p.SetState(PELLUM_STATE_DROWNING);
            p.m_Rec.m_uStateTime.v = m_uNow + 40;
            Tick(p, 1);
            EXPECT_TRUE(p.IsActive()) << "still sinking";
            Tick(p, 2);
        } else {
            p.OnFellOut();
        }
        EXPECT_FALSE(p.IsActive());
        EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_IDLE));
        EXPECT_EQ(p.GetPendingDamage(), 0);
        EXPECT_EQ(p.GetHealth(), 100);
        EXPECT_EQ(p.m_nSpeeches, speeches);
        const CollisionRecord* grave = p.GetGravestone()->GetCollisionRecord();
        EXPECT_FALSE(grave && grave->bEnabled) << "no gravestone dropped";
    }
}

TEST_F(PellumKnockBackTest, PoisonShowsItsMessageOnce)
{
    HudMan hud;
    Ready();
    Pellum& p = Stand(10);
    p.m_sName = "Ada";
    p.Poison();
    p.Poison();
    EXPECT_TRUE(p.GetFlags2() & PF2_POISONED);
    ASSERT_EQ(hud.m_Messages.size(), 1u);
    EXPECT_EQ(hud.m_Messages[0].first, "Com.Pellum.Poisoned");
}

// The jump and the blast hold an activity of level 3 in the creature's name until it stands
// again.
TEST_F(PellumKnockBackTest, JumpsAndBlastsHoldTheirActivitiesUntilTheCreatureStands)
{
    Ready();
    Pellum& p = Stand(10);
    MakeCurrent(p);
    const float up[3] = {0, 40, 0};
    p.Blast(up, true);
    ASSERT_EQ(m_activities->GetActivityCount(), 1);
    const ActivityMan::Activity& a = m_activities->GetState().m_Activities[0];
    EXPECT_EQ(a.uLevel, 3u);
    EXPECT_EQ(a.iOwnerId, p.m_Rec.tracked.v.nId);
    uint32_t ticks = 0;
    while (p.GetStateWord() != PELLUM_STATE_IDLE && ++ticks < 200) Tick(p, 1);
    Tick(p, 1);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
    Tick(p, 1, kPadJump);
    Tick(p, 6);
    EXPECT_EQ(p.GetStateStep(), 5);
    EXPECT_EQ(m_activities->GetActivityCount(), 1) << "the jump's";
    ticks = 0;
    while (p.GetStateWord() != PELLUM_STATE_IDLE && ++ticks < 200) Tick(p, 1);
    Tick(p, 1);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
}

}  // namespace
