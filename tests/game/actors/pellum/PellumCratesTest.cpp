// A creature takes a crate in the actor world: ammunition for its team, health and the end of
// its poisoning, the statistics, the message and one cheer; the phantom only notes the kind;
// a boomerang flying through a crate takes it for its thrower.
#include <gtest/gtest.h>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/weapon/rounds/BoomerangRound.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "game/match/StatsMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/ActorTest.h"

namespace {

// Runs the actor world on a flat floor with creature 0 selected. The tests drop a real crate, hand
// it over through CollectCrate or through a contact, and compare counts taken before and after:
// ammunition, turn statistics, HUD messages and logic random draws. Comparing differences lets
// several crates be taken in one world.
class PellumCratesTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(256, 128);
        // The lowest 16 of the 128 rows become solid, and this is done before the world starts.
        m_land.Paint(0, 112, 256, 16, 255);
        Start();
        m_world->m_pellums.SelectPellum(0);
    }
    Crate& Drop(int32_t kind)
    {
        CrateMan& m = m_world->Crates();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a reference. The slot is read after the drop, which sets it.
        EXPECT_TRUE(m.DropCrates(kind, 1, false, 60.0f, 8.0f, 30.0f));
        return *m.GetCrate(kind, m.m_State.m_nDropSlot.v);
    }
    Pellum& Current() { return *m_world->m_pellums.GetPellum(0); }
    // Counts the logic random numbers drawn so far; the difference over a call shows how many it
    // used.
    static uint32_t Draws() { return GetLogicRandomState().uCount; }
};

TEST_F(PellumCratesTest, AWeaponCrateAddsOneUnitUpToNineAndCountsItsWeapons)
{
    TeamLogic* teams = TeamLogic::GetInstance();
    ASSERT_TRUE(teams);
    // 3 becomes 4, while 9 is the ceiling and stays 9.
    for (int32_t before : {3, 9}) {
        Crate& c = Drop(kCrateWeapon);
        // A weapon of finite ammunition, brought to the count.
        uint32_t kind = 0;
        while (kind < 36 && teams->GetAmmo(0, kind) < 0) ++kind;
        ASSERT_GE(teams->GetAmmo(0, kind), 0);
        for (int i = 0; i < 20 && teams->GetAmmo(0, kind) != before; ++i)
            teams->GetAmmo(0, kind) < before ? teams->AddAmmo(0, kind, 1) : teams->UseAmmo(0, kind);
        ASSERT_EQ(teams->GetAmmo(0, kind), before);
        // Replaces the crate's random contents with one unit of the chosen kind.
        c.Activate(int32_t(kind), 1);
        const uint32_t stat = g_pStatsMan->TurnStats()[8];
        const size_t messages = m_world->m_hud.m_Messages.size();
        const uint32_t draws = Draws();
        Current().CollectCrate(&c, false);
        EXPECT_EQ(teams->GetAmmo(0, kind), before < 9 ? before + 1 : 9);
        // The crate is counted even at the ceiling, where no unit was added.
        EXPECT_EQ(g_pStatsMan->TurnStats()[8], stat + 1);
        EXPECT_TRUE(c.GetCrateFlags() & CF_REMOVING);
        EXPECT_EQ(m_world->m_hud.m_Messages.size(), messages + 1);
        EXPECT_EQ(Draws(), draws + 1) << "one cheer";
        // Taken already: nothing more.
        Current().CollectCrate(&c, false);
        EXPECT_EQ(g_pStatsMan->TurnStats()[8], stat + 1);
        EXPECT_EQ(Draws(), draws + 1);
    }
}

TEST_F(PellumCratesTest, AHealthCrateHealsCuresThePoisonAndCountsItsHealth)
{
    Pellum& p = Current();
    p.SetHealth(40);
    p.SetFlags2(PF2_POISONED);
    Crate& c = Drop(kCrateHealth);
    const uint32_t stat = g_pStatsMan->TurnStats()[13];
    p.CollectCrate(&c, true);
    EXPECT_FALSE(p.GetFlags2() & PF2_POISONED);
    EXPECT_EQ(g_pStatsMan->TurnStats()[13], stat + 25);
    EXPECT_EQ(p.GetHealth(), 65) << "applied at once";
    // Healing does not wait as negative pending damage: 40 + 25 is already in the health.
    EXPECT_EQ(p.GetPendingDamage(), 0);
}

TEST_F(PellumCratesTest, HealingStopsAt250AndTheCrateStillShowsItsFullAmount)
{
    Pellum& p = Current();
    p.SetHealth(240);
    p.SetFlags2(PF2_POISONED);
    Crate& c = Drop(kCrateHealth);
    const uint32_t stat = g_pStatsMan->TurnStats()[13];
    p.CollectCrate(&c, true);
    // 240 + 25 would be 265; the health is cut to 250, while the statistic below still grows by
    // the full 25.
    EXPECT_EQ(p.GetHealth(), 250) << "10 of the 25";
    EXPECT_EQ(g_pStatsMan->TurnStats()[13], stat + 25);
    EXPECT_FALSE(p.GetFlags2() & PF2_POISONED);
}

// Touching a crate takes it only for the current creature without pending damage, in the
// turn states of moving and shooting (4 to 8) and of retreating (10).
TEST_F(PellumCratesTest, ACrateIsTakenOnContactOnlyByTheCurrentCreatureInItsTurn)
{
    struct Case {
        const char* name;
        uint32_t creature, turnState;
        int32_t pending;
        bool taken;
    };
    // The last two rows use state 5, in which a crate may be taken, so only the pending damage or
    // the wrong creature can explain the refusal.
    const Case cases[] = {
        {"current, state 4", 0, 4, 0, true},     {"current, state 8", 0, 8, 0, true},
        {"current, state 10", 0, 10, 0, true},   {"current, state 9", 0, 9, 0, false},
        {"current, state 3", 0, 3, 0, false},    {"current, state 11", 0, 11, 0, false},
        {"pending damage", 0, 5, 1, false},      {"not current", 1, 5, 0, false},
    };
    const float still[3] = {0, 0, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Pellum& p = *m_world->m_pellums.GetPellum(k.creature);
        // Crates taken in earlier rows have healed the creature, so its health is set back.
        p.SetHealth(100);
        if (k.pending) p.AddDamage(k.pending, 0);
        m_world->Turn().m_State.uState = k.turnState;
        Crate& c = Drop(kCrateHealth);
        p.OnCollide(&c, still);
        EXPECT_EQ(bool(c.GetCrateFlags() & CF_REMOVING), k.taken);
        // Uses up the pending point, so that no later row is refused because of it.
        if (k.pending) p.ApplyPendingDamage();
    }
}

// The crate taken does not stop the creature: it goes on at its contact velocity. A crate
// lying on the taken one (overlapping it and higher) wakes to fall into the gap; one that
// overlaps it lower down, or one out of reach, sleeps on. Offsets in crate radii.
TEST_F(PellumCratesTest, ATakenCrateLetsTheCreatureOnAndWakesTheCratesOnTop)
{
    const struct {
        float dx, dy;
        bool wakes;
    } cases[] = {{0, 1, true}, {1.5f, 0.5f, true}, {1.5f, -1, false}, {3, 1, false}};
    // In crate radii the centres lie 1, 1.58, 1.80 and 3.16 apart. The first three are within two
    // radii and overlap; the third is lower than the taken crate, so only the first two wake.
    Pellum& p = Current();
    p.SetHealth(100);
    m_world->Turn().m_State.uState = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Crate& taken = Drop(kCrateHealth);
        Crate& other = Drop(kCrateWeapon);
        const float radius = taken.GetCollisionRecord()->fRadius;
        taken.PlaceAt(true, 60.0f, 20.0f);
        other.PlaceAt(true, 60.0f + c.dx * radius, 20.0f + c.dy * radius);
        // Starts from rest, so the velocity found afterwards can only be the contact velocity
        // passed to OnCollide.
        p.SetVelocityXY(0, 0);
        const float v[3] = {7.5f, -2.0f, 0};
        p.OnCollide(&taken, v);
        EXPECT_TRUE(taken.GetCrateFlags() & CF_REMOVING);
        EXPECT_EQ(p.GetVelocity()[0], 7.5f);
        EXPECT_EQ(p.GetVelocity()[1], -2.0f);
        EXPECT_EQ(other.IsResting(), !c.wakes);
        // Takes the second crate out of the way before the next row places its own pair at the
        // same spot.
        other.StartRemoval();
    }
}

TEST_F(PellumCratesTest, InANetworkMatchOnlyTheTurnPlayersDeviceShowsTheText)
{
    NetworkMan net;
    tNetPlayer remote, local;
    local.SetForTests(1, {kNetPlayerLocal});
    remote.SetForTests(2, {});
    net.SetPlayersForTests({&local, &remote});
    net.SetFlagsForTests({kNetworkMatchOpen});
    TeamLogic* teams = TeamLogic::GetInstance();
    ASSERT_TRUE(teams);
    // The text is hidden only while a remote player has the turn; with no owner it is shown as on
    // the local player's device.
    const struct {
        tNetPlayer* turn;
        size_t shown;
    } cases[] = {{&remote, 0}, {&local, 1}, {nullptr, 1}};
    for (const auto& k : cases) {
        net.SetTurnForTests(k.turn ? k.turn->GetId() : NetworkMan::kNoOwner);
        Crate& c = Drop(kCrateUtility);
        const uint32_t kind = uint32_t(c.GetContents());
        const int32_t ammo = teams->GetAmmo(0, kind);
        const size_t messages = m_world->m_hud.m_Messages.size();
        Current().CollectCrate(&c, false);
        EXPECT_EQ(m_world->m_hud.m_Messages.size(), messages + k.shown);
        // Unlimited ammunition stays negative, 9 stays 9, and any other count grows by one,
        // whoever has the turn.
        EXPECT_EQ(teams->GetAmmo(0, kind), ammo < 0 ? ammo : ammo < 9 ? ammo + 1 : 9) << "the same effect everywhere";
    }
    net.SetTurnForTests(NetworkMan::kNoOwner);
}

TEST_F(PellumCratesTest, ThePhantomOnlyNotesTheKindsItReached)
{
    Pellum& phantom = Current();
    phantom.SetPhantom(true);
    const struct {
        int32_t kind;
        uint32_t bit;
    } cases[] = {{kCrateWeapon, 0x2}, {kCrateUtility, 0x4}, {kCrateHealth, 0x1}};
    // The bits add up over the crates: 0x2, then 0x6, then 0x7.
    uint32_t finds = 0;
    for (const auto& k : cases) {
        Crate& c = Drop(k.kind);
        const uint32_t draws = Draws();
        const size_t messages = m_world->m_hud.m_Messages.size();
        phantom.CollectCrate(&c, true);
        finds |= k.bit;
        EXPECT_EQ(phantom.GetCrateFinds(), finds);
        EXPECT_EQ(c.GetCrateFlags() & (CF_REMOVING | CF_GONE), 0u) << "the crate stays";
        // A trial must leave the logic random sequence where it was, so the phantom draws no
        // cheer.
        EXPECT_EQ(Draws(), draws);
        EXPECT_EQ(m_world->m_hud.m_Messages.size(), messages);
    }
    // Creature 0 was only marked as a phantom, so the mark is taken off before the world is torn
    // down.
    phantom.SetPhantom(false);
}

TEST_F(PellumCratesTest, ABoomerangFlyingThroughACrateGivesItToTheThrowerAndFliesOn)
{
    Crate& c = Drop(kCrateHealth);
    QimPtr<BoomerangRound> boomerang(static_cast<BoomerangRound*>(CreateTaskObject(CLSID_BoomerangRound)));
    ASSERT_TRUE(boomerang);
    boomerang->Init();
    const float at[3] = {60, 30, 0}, before[3] = {-40, 12, 0};
    boomerang->Launch(1000, at, false, false);
    // The round is stopped first, so the -40 and 12 checked below must come from the velocity it
    // had before the contact.
    boomerang->SetVelocityXY(0, 0);
    boomerang->OnCollide(&c, before);
    EXPECT_TRUE(c.GetCrateFlags() & CF_REMOVING) << "taken for the thrower";
    EXPECT_TRUE(boomerang->IsInPlay());
    EXPECT_EQ(boomerang->GetVelocity()[0], -40.0f) << "on through it";
    EXPECT_EQ(boomerang->GetVelocity()[1], 12.0f);
    // The test launched the round itself, so it also ends and shuts it down before the pointer
    // lets it go.
    boomerang->Finish();
    boomerang->Shutdown();
}

}  // namespace
