// The weapon manager's firing rules in a small match: which kinds the current creature may
// choose (ammunition, turn delay, caverns, the shotgun's second barrel, the used rope and jet
// pack, its state's kind sets, the Dodeda Zaziru's free donkey), and the fire state and
// activity of the held weapon and its rounds.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/world/LandscapeMan.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/game/world/TestLandscape.h"

namespace {

using K = WeaponKind;

// The fixture starts a match of two teams with one creature each and runs it to the hot seat. The
// tests then overwrite the match's state directly and ask the weapon manager for its verdict,
// without playing any shots.
class WeaponRulesTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        Start({{1}, {1}});
        // The current creature is fetched only once the hot seat is reached, and is checked before
        // its team is read.
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        m_p = PellumMan::GetCurrentPellum();
        ASSERT_TRUE(m_p);
        m_team = static_cast<uint32_t>(m_p->GetTeam());
    }
    void TearDown() override
    {
        // The landscape manager was given a pointer to the fixture's landscape, so it goes first,
        // before the base class takes the match down.
        m_landMan.reset();
        TurnTest::TearDown();
    }
    TeamLogic::TeamRecord& Team() { return Teams().m_State.teams[m_team]; }
    // The manager is made on the first call only. Later calls just change the flags of the
    // landscape it points to, so a table can switch between cavern and open ground from row to
    // row.
    void SetCavern(bool cavern)
    {
        m_land.SetFlags(cavern ? LANDSCAPE_CAVERN : 0);
        if (!m_landMan) m_landMan.emplace(&m_land);
    }
    // Setting the flag alone puts a round in play without launching it, so the active kind and
    // index stay as the case sets them. The index must belong to a round, since a sentry gun or a
    // flame gives null here.
    void SetInPlay(uint32_t member, bool inPlay)
    {
        Round* r = m_weapons.GetPoolRound(member);
        inPlay ? r->SetRoundFlags(RF_IN_PLAY) : r->ClearRoundFlags(RF_IN_PLAY);
    }

    // This points into the running match and has to be fetched again whenever a new match is
    // started.
    Pellum* m_p = nullptr;
    uint32_t m_team = 0;
    TestLandscape m_land;
    // It stays empty until a test first asks for a cavern or for open ground.
    std::optional<LandscapeMan> m_landMan;
};

TEST_F(WeaponRulesTest, WhatTheCreatureMayChoose)
{
    struct Case {
        const char* name;
        int32_t kind;
        bool usable;
        uint32_t state = PELLUM_STATE_IDLE;
        // The bit 0x4000000 marks the jet pack as used and 0x2000000 the rope. Each blocks only
        // its own kind.
        uint32_t flags = 0;
        // Here -1 is an unlimited stock and 0 is none. The value applies to the case's own kind.
        int32_t ammo = -1;
        // A kind opens only when the turns taken exceed its delay: with a delay of 2, two turns
        // are too few and three are enough.
        uint32_t delay = 0, turns = 5;
        bool cavern = false;
        // A held shotgun with one shot left has fired its first barrel. From then on only the
        // shotgun itself, skip and surrender may be chosen. With two shots left nothing is locked
        // yet.
        int32_t heldKind = K::Bazooka, shotsLeft = 2;
        uint32_t turnState = kTurnHotSeat;
    };
    // The rows are filled by position, so one that changes a late field must repeat the defaults
    // before it: the cavern rows write 0, -1, 0, 5 just to reach the cavern flag.
    const Case cases[] = {
        {"idle with ammunition", K::Bazooka, true},
        {"no kind", -1, false},
        {"past the kinds", 49, false},
        {"far past the kinds", 1000, false},
        {"no ammunition", K::Bazooka, false, PELLUM_STATE_IDLE, 0, 0},
        {"the last one", K::Bazooka, true, PELLUM_STATE_IDLE, 0, 1},
        {"delay 2 after 2 turns", K::Grenade, false, PELLUM_STATE_IDLE, 0, -1, 2, 2},
        {"delay 2 after 3 turns", K::Grenade, true, PELLUM_STATE_IDLE, 0, -1, 2, 3},
        {"air strike in a cavern", K::AirStrike, false, PELLUM_STATE_IDLE, 0, -1, 0, 5, true},
        {"lightning in a cavern", K::LightningStrike, false, PELLUM_STATE_IDLE, 0, -1, 0, 5, true},
        {"bazooka in a cavern", K::Bazooka, true, PELLUM_STATE_IDLE, 0, -1, 0, 5, true},
        {"air strike outside", K::AirStrike, true},
        {"after the first barrel", K::Bazooka, false, PELLUM_STATE_IDLE, 0, -1, 0, 5, false, K::Shotgun, 1},
        {"the second barrel", K::Shotgun, true, PELLUM_STATE_IDLE, 0, -1, 0, 5, false, K::Shotgun, 1},
        {"skip after the first barrel", K::SkipGo, true, PELLUM_STATE_IDLE, 0, -1, 0, 5, false, K::Shotgun, 1},
        {"surrender after the first barrel", K::Surrender, true, PELLUM_STATE_IDLE, 0, -1, 0, 5, false, K::Shotgun, 1},
        {"the second barrel without ammunition", K::Shotgun, false, PELLUM_STATE_IDLE, 0, 0, 0, 5, false, K::Shotgun, 1},
        {"the second barrel in its delay", K::Shotgun, false, PELLUM_STATE_IDLE, 0, -1, 5, 5, false, K::Shotgun, 1},
        {"before the first barrel", K::Bazooka, true, PELLUM_STATE_IDLE, 0, -1, 0, 5, false, K::Shotgun, 2},
        {"jet pack used", K::JetPack, false, PELLUM_STATE_IDLE, 0x4000000},
        {"rope used", K::Rope, false, PELLUM_STATE_IDLE, 0x2000000},
        {"rope after the jet pack", K::Rope, true, PELLUM_STATE_IDLE, 0x4000000},
        {"rope in retreat time", K::Rope, false, PELLUM_STATE_IDLE, 0, -1, 0, 5, false, K::Bazooka, 2, kTurnRetreatTime},
        {"bazooka on the rope", K::Bazooka, true, PELLUM_STATE_ON_ROPE},
        {"homing missile on the rope", K::HomingMissile, false, PELLUM_STATE_ON_ROPE},
        {"parachute on the rope", K::Parachute, true, PELLUM_STATE_ON_ROPE},
        {"lightning on the rope", K::LightningStrike, false, PELLUM_STATE_ON_ROPE},
        {"skip on the rope", K::SkipGo, false, PELLUM_STATE_ON_ROPE},
        {"mine on the jet pack", K::Mine, true, PELLUM_STATE_JETPACK},
        {"totem on the jet pack", K::Totem, false, PELLUM_STATE_JETPACK},
        {"totem under the parachute", K::Totem, true, PELLUM_STATE_PARACHUTE},
        {"super sheep under the parachute", K::SuperSheep, true, PELLUM_STATE_PARACHUTE},
        {"parachute under the parachute", K::Parachute, false, PELLUM_STATE_PARACHUTE},
        {"dynamite in a jump", K::Dynamite, true, PELLUM_STATE_JUMPING},
        {"mine in a jump", K::Mine, true, PELLUM_STATE_JUMPING},
        {"bazooka in a jump", K::Bazooka, false, PELLUM_STATE_JUMPING},
        {"girder falling", K::Girder, false, PELLUM_STATE_FALLING},
        {"teleport recovering", K::Teleport, false, PELLUM_STATE_RECOVERING},
        {"girder idle", K::Girder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_p->SetState(c.state);
        // The same creature serves every row and setting flags does not clear old ones. The mask
        // covers both used marks, otherwise the rope row after the jet pack would still carry the
        // rope's mark and be refused.
        m_p->ClearFlags(0x6000000u);
        m_p->SetFlags(c.flags);
        SetCavern(c.cavern);
        Team().uTurnsTaken = c.turns;
        // All kinds go back to unlimited and undelayed, so that a row's result rests on its own
        // kind and not on what an earlier row left behind.
        for (int32_t k = 0; k < K::kKinds; ++k) {
            Team().anAmmo[k] = -1;
            m_weapons.m_anTurnDelay[k] = 0;
        }
        // Some rows ask about -1, 49 and 1000, which must reach the manager but must not be used
        // as indexes into these arrays.
        if (c.kind >= 0 && c.kind < K::kKinds) {
            Team().anAmmo[c.kind] = c.ammo;
            m_weapons.m_anTurnDelay[c.kind] = c.delay;
        }
        Held().m_nKind = c.heldKind;
        Held().m_nShotsLeft = c.shotsLeft;
        S().uState = c.turnState;
        EXPECT_EQ(m_weapons.CanUseWeapon(c.kind), c.usable);
    }
}

// The team's check looks at stock and delay, and the delay can be waived. The creature's check
// adds the state it is in, so the two can disagree about the same kind.
TEST_F(WeaponRulesTest, TheDelayCanBeIgnoredAndTheTeamPartKnowsNothingOfTheState)
{
    Team().uTurnsTaken = 1;
    Team().anAmmo[K::Grenade] = -1;
    m_weapons.m_anTurnDelay[K::Grenade] = 3;
    EXPECT_FALSE(m_weapons.IsAvailableToTeam(K::Grenade, false));
    EXPECT_TRUE(m_weapons.IsAvailableToTeam(K::Grenade, true));
    // On the rope the team may still have the homing missile while the creature may not choose it.
    m_p->SetState(PELLUM_STATE_ON_ROPE);
    EXPECT_TRUE(m_weapons.IsAvailableToTeam(K::HomingMissile, true));
    EXPECT_FALSE(m_weapons.CanUseWeapon(K::HomingMissile));
    // Waiving the delay does not waive the range check: the numbers just outside both ends are
    // refused.
    EXPECT_FALSE(m_weapons.IsAvailableToTeam(-1, true));
    EXPECT_FALSE(m_weapons.IsAvailableToTeam(K::kKinds, true));
}

TEST_F(WeaponRulesTest, ADonkeyComesFreeAfterTheDodedaZaziru)
{
    // The set-up has already begun an ordinary match, so it is ended before a challenge is
    // started, and the creature and team are read anew from the new match.
    Restart();
    Start({{1}, {1}}, kLogicTypeChallenge);
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    m_p = PellumMan::GetCurrentPellum();
    m_team = static_cast<uint32_t>(m_p->GetTeam());
    // No stock, one turn against a delay of 9, and a cavern are set up together, so that only the
    // armed flag can account for the donkey becoming usable.
    Team().anAmmo[K::ConcreteDonkey] = 0;
    Team().uTurnsTaken = 1;
    m_weapons.m_anTurnDelay[K::ConcreteDonkey] = 9;
    SetCavern(true);
    // Both flags are cleared first, so each later answer follows from a single flag being switched
    // on.
    S().uFlags &= ~(kTurnGoldenDonkeyArmed | kTurnWeaponPanelOpen);
    EXPECT_FALSE(m_weapons.CanUseWeapon(K::ConcreteDonkey)) << "not yet used";
    S().uFlags |= kTurnGoldenDonkeyArmed;
    EXPECT_TRUE(m_weapons.CanUseWeapon(K::ConcreteDonkey));
    EXPECT_FALSE(m_weapons.CanUseWeapon(K::BunkerBuster)) << "only the donkey";
    // The armed flag is still set here, so the open panel alone takes the donkey away again.
    S().uFlags |= kTurnWeaponPanelOpen;
    EXPECT_FALSE(m_weapons.CanUseWeapon(K::ConcreteDonkey)) << "not while the panel is open";
}

// Two answers are checked for each row because they are independent: a flying boomerang is busy
// but not active, while lightning alone is active and yet leaves the fire state at applying.
TEST_F(WeaponRulesTest, TheFireStateAndActivityOfTheHeldWeaponAndItsRounds)
{
    struct Case {
        const char* name;
        // This is the exact set of bits expected, so 0 means that neither busy, applying nor
        // retreat is set.
        uint32_t fire;
        bool active;
        int32_t state, kind = K::Bazooka, shotsLeft = 1, liveRounds = 0, activeKind = -1;
        // These are pool indexes of rounds that are given the in-play flag. They are separate from
        // the count of live rounds, which belongs to the held weapon.
        std::vector<uint32_t> inPlay = {};
        bool lightning = false;
    };
    // With a shot left and nothing in play the state is applying, and one live round takes that
    // away. With no shot left the retreat bit joins in. An active round matters by its kind too: a
    // held uzi with its own round active is applying, but with a sheep active it is busy.
    const Case cases[] = {
        {"charging", kWeaponFireBusy, true, 2},
        {"firing", kWeaponFireBusy, true, 3},
        {"a shot left, none in play", kWeaponFireApplying, false, 1},
        {"a shot left, a round in play", 0, false, 1, K::Bazooka, 1, 1},
        {"no shot left, none in play", kWeaponFireApplying | kWeaponFireRetreat, false, 0, K::Bazooka, 0},
        {"no shot left, a round in play", kWeaponFireRetreat, false, 0, K::Bazooka, 0, 1},
        {"the last shot done", kWeaponFireRetreat, false, 5, K::Bazooka, 0},
        {"between two shots", kWeaponFireApplying, false, 4, K::Bazooka, 1},
        {"the shotgun's round in play", kWeaponFireApplying, false, 1, K::Bazooka, 0, 0, -1, {WeaponMan::kShotgun}},
        {"the uzi's round in play", kWeaponFireApplying, false, 1, K::Bazooka, 0, 0, -1, {WeaponMan::kUzi}},
        {"the blow torch in play", kWeaponFireApplying, false, 1, K::Bazooka, 0, 0, -1, {WeaponMan::kBlowTorch}},
        {"a boomerang flying", kWeaponFireBusy, false, 1, K::Bazooka, 1, 0, K::Boomerang},
        {"a buffalo running", kWeaponFireBusy, false, 1, K::Bazooka, 1, 0, K::BuffaloOfLies},
        {"an active sheep", 0, false, 1, K::Bazooka, 0, 0, K::Sheep, {WeaponMan::kSheep}},
        {"an active sheep with lightning", kWeaponFireBusy, true, 1, K::Bazooka, 0, 0, K::Sheep, {}, true},
        {"an uzi round active", kWeaponFireApplying, true, 1, K::Uzi, 1, 0, K::Uzi, {WeaponMan::kUzi}},
        {"a held uzi, a sheep active", kWeaponFireBusy, true, 1, K::Uzi, 1, 0, K::Sheep, {WeaponMan::kSheep}},
        {"a held shotgun, its round out", kWeaponFireApplying, false, 1, K::Shotgun, 1, 0, K::Shotgun},
        {"the super bunker buster in play", kWeaponFireBusy, true, 1, K::SuperBunkerBuster, 0, 0, K::SuperBunkerBuster,
         {WeaponMan::kBunkerBuster}},
        {"the gas pump in play", kWeaponFireApplying | kWeaponFireRetreat, true, 1, K::GasPump, 0, 0, -1,
         {WeaponMan::kGasPump}},
        {"lightning alone", kWeaponFireApplying, true, 1, K::Bazooka, 1, 0, -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held().m_nFireState = c.state;
        Held().m_nKind = c.kind;
        Held().m_nShotsLeft = c.shotsLeft;
        Held().m_nLiveRounds = c.liveRounds;
        m_weapons.m_State.m_nActiveKind = c.activeKind;
        // The kinds used as active in this table have single rounds, for which -1 is the proper
        // index.
        m_weapons.m_State.m_nActiveIndex = -1;
        // The flags stay on the pool's rounds between rows, so they are cleared before the row's
        // own are set. A round newly used in the table has to be added to this list, or it would
        // leak into the rows after it.
        for (uint32_t m : {WeaponMan::kShotgun, WeaponMan::kUzi, WeaponMan::kBlowTorch, WeaponMan::kSheep,
                           WeaponMan::kBunkerBuster, WeaponMan::kGasPump})
            SetInPlay(m, false);
        for (uint32_t m : c.inPlay) SetInPlay(m, true);
        // The idle state is written out for the other rows, so that lightning does not last into
        // the next one.
        m_p->SetState(c.lightning ? PELLUM_STATE_LIGHTNING : PELLUM_STATE_IDLE);
        EXPECT_EQ(m_weapons.GetFireState(), c.fire);
        EXPECT_EQ(m_weapons.IsWeaponActive(), c.active);
    }
}

}  // namespace
