// The current creature's pad on the ground and in a jump, in the armed actor world: the fire
// button stops a walk and fires; from a jump the weapons that need no aim go off at a fresh
// press and the utility in use takes the button; the steered sheep keeps the creature still.
#include <gtest/gtest.h>

#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/TaskMan.h"
#include "tests/game/actors/ActorTest.h"

namespace {

using K = WeaponKind;
constexpr float kGround = 20.0f;

class PellumPadTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        StartArmedAndCurrent(40.0f);
        Pellum& p = P();
        const float at[3] = {100.0f, kGround, 0};
        p.SetPosition(at, true);
        std::memcpy(p.GetState().previous.v.v, at, sizeof at);
        p.SetState(PELLUM_STATE_IDLE);
        p.SetFlags(PF_ON_GROUND);
        p.m_Rec.m_nFacing.v = 1;
        p.m_Rec.m_uNow.v = m_now;
    }
    Pellum& P() { return *m_world->Pellums().GetPellum(0); }
    Weapon& Held() { return *g_pWeaponMan->m_pWeapon; }
    void Select(int32_t kind)
    {
        TeamLogic::GetInstance()->m_State.teams[0].anAmmo[kind] = 2;
        ASSERT_EQ(P().SelectWeapon(kind), 1);
    }
    // The pad's buttons for this tick (pressed when not held in the tick before).
    void Pad(uint32_t buttons)
    {
        PadState& pad = P().m_Rec.m_Pad.v;
        pad.uPressed = buttons & ~pad.uHeld;
        pad.uReleased = pad.uHeld & ~buttons;
        pad.uHeld = buttons;
    }
    void Tick(uint32_t buttons)
    {
        m_now += 20;
        g_pTaskMan->m_uGameTime = m_now;
        Pad(buttons);
        P().Update(m_now);
    }
    uint32_t m_now = 1000;
};

// Fire while walking, or in the tick the walk starts: the walk stops and the weapon is used,
// its button held.
TEST_F(PellumPadTest, TheFireButtonStopsAWalkAndFires)
{
    Select(K::Bazooka);
    for (bool walkingFirst : {false, true}) {
        SCOPED_TRACE(walkingFirst ? "walking" : "starting to walk");
        P().SetState(PELLUM_STATE_IDLE);
        P().ClearFlags(PF_FIRE_HELD);
        Pad(0);
        Held().m_bFireHeld = false;
        if (walkingFirst) {
            Tick(kPadRight);
            Tick(kPadRight);
            ASSERT_EQ(P().GetStateWord(), uint32_t(PELLUM_STATE_WALKING));
            ASSERT_GT(P().GetWalkSpeed(), 0.0f);
        }
        Tick(kPadRight | kPadFire);
        EXPECT_EQ(P().GetWalkSpeed(), 0.0f);
        EXPECT_EQ(P().GetStateWord(), uint32_t(PELLUM_STATE_USING_WEAPON));
        EXPECT_TRUE(Held().m_bFireHeld);
    }
}

// In the air, a fresh press fires the kinds that need no aim at once (no charging); a held
// button or an aimed kind fires nothing.
TEST_F(PellumPadTest, AJumpFiresTheUnaimedKindsAtAFreshPress)
{
    struct Case {
        int32_t kind;
        bool heldBefore, fires;
    } cases[] = {
        {K::Dynamite, false, true}, {K::Mine, false, true},  {K::Sheep, false, true},
        {K::Dynamite, true, false}, {K::Bazooka, false, false}, {K::Grenade, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        P().SetState(PELLUM_STATE_IDLE);
        Select(c.kind);
        Held().m_bFireHeld = Held().m_bFireAtOnce = false;
        Pellum& p = P();
        p.SetState(PELLUM_STATE_JUMPING, 5);
        p.ClearFlags(PF_ON_GROUND | PF_FIRE_HELD);
        if (c.heldBefore) p.SetFlags(PF_FIRE_HELD);
        Pad(kPadFire);
        p.HandleJumpInput();
        EXPECT_EQ(Held().m_bFireAtOnce, c.fires);
        EXPECT_EQ(Held().m_bFireHeld, c.fires);
        EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_JUMPING)) << "the jump goes on";
    }
}

// The utility in use takes the fire button from the jump: the jet pack starts, the parachute
// opens, the drill digs, the rope shoots.
TEST_F(PellumPadTest, AJumpHandsTheFireButtonToTheUtilityInUse)
{
    struct Case {
        int32_t kind;
        uint32_t state;
    } cases[] = {
        {K::JetPack, PELLUM_STATE_JETPACK},
        {K::Parachute, PELLUM_STATE_PARACHUTE},
        {K::PneumaticDrill, PELLUM_STATE_DRILLING},
        {K::Rope, PELLUM_STATE_JUMPING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Select(c.kind);
        Pellum& p = P();
        p.m_Rec.m_nJetFuel.v = 100;
        p.SetState(PELLUM_STATE_JUMPING, 5);
        p.ClearFlags(PF_ON_GROUND | PF_FIRE_HELD | PF_ROPE_OUT);
        Pad(0);
        p.HandleJumpInput();
        EXPECT_EQ(p.GetStateWord(), uint32_t(PELLUM_STATE_JUMPING)) << "nothing without the button";
        Pad(kPadFire);
        p.HandleJumpInput();
        EXPECT_EQ(p.GetStateWord(), c.state);
        if (c.kind == K::Rope) {
            EXPECT_TRUE(p.GetFlags() & PF_ROPE_OUT);
        }
        p.EndUtility(-1);
        p.SetState(PELLUM_STATE_IDLE);
    }
}

// While the sheep flies under the player's steering the pad is the sheep's: the creature does
// not walk. A sheep on foot, or one that is not the active round, leaves the pad to it.
TEST_F(PellumPadTest, TheSteeredSheepKeepsTheCreatureStill)
{
    WeaponMan& w = *g_pWeaponMan;
    SheepRound& sheep = *static_cast<SheepRound*>(w.GetPoolRound(WeaponMan::kSheep));
    struct Case {
        int32_t state;
        bool active, walks;
    } cases[] = {
        {eSheepFlying, true, false},
        {eSheepWalking, true, true},
        {eSheepFalling, true, true},
        {eSheepFlying, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << c.active);
        w.SetActiveRound(c.active ? &sheep : nullptr);
        ASSERT_EQ(w.GetActiveRound() == &sheep, c.active);
        sheep.EditBlock().m_eSheepState = c.state;
        P().SetState(PELLUM_STATE_IDLE);
        Pad(kPadRight);
        P().CheckStartWalk();
        EXPECT_EQ(P().GetStateWord(), c.walks ? uint32_t(PELLUM_STATE_WALKING) : uint32_t(PELLUM_STATE_IDLE));
    }
    w.SetActiveRound(nullptr);
}

}  // namespace
