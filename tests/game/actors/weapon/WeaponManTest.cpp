// The weapon manager: the pool made in its order, asleep and named; the tunables; the active
// round of every kind; the groups' reuse of their oldest member; the setting button; the
// countdown's colours; the wake-ups near a point; the raw block, its refusals and the trial
// round found again after a restore.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/ProjectileRound.h"
#include "game/actors/weapon/direct/TotemRound.h"
#include "game/hud/HudMan.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

using WeaponManTest = WeaponTest;

// The walk goes through the manager's children by sibling links and takes the expected class, name
// and pool index from one table. Creation order and pool order differ, so both are pinned here:
// the order of the runs is the order of making, and the first field of a run says where its
// members sit in the pool.
TEST_F(WeaponManTest, InitMakesThePoolAsleepInItsOrderNamedAndTheTunables)
{
    // The manager's children in the order they are made: the held weapon, then the groups
    // and single rounds; each entry's class and name.
    struct Run {
        // The first field is a pool index, not a creation position. The mines are the third run
        // made, yet they fill entries 83 to 146. The value 999 marks a round that has no pool
        // entry, and the pool lookup is skipped for it.
        uint32_t first, count;
        const char *cls, *name;  // name with "%d" for a group
    } runs[] = {
        {0, 8, "ClusterRound", "ClusterBomb %d"},     {8, 8, "BananaRound", "BananaBomb %d"},
        {83, 64, "MineRound", "Mine %d"},             {157, 4, "TotemRound", "Totem %d"},
        {17, 5, "AirStrikeRound", "AirStrike %d"},    {162, 30, "Flame", "Flame %d"},
        {30, 21, "VorsheenRound", "Vorsheen %d"},     {22, 5, "GasStrikeRound", "GasStrike %d"},
        {27, 3, "FerretRound", "Ferret %d"},          {51, 5, "NapalmStrikeRound", "NapalmStrike %d"},
        {56, 12, "ElectromagnetRound", "Electromagnet %d"}, {68, 8, "SentryGun", "SentryGun %d"},
        {999, 1, "BazookaRound", "Bazooka"},          {999, 1, "HomingRound", "HomingMissile"},
        {999, 1, "GrenadeRound", "Grenade"},          {16, 1, "DynamiteRound", "Dynamite"},
        {77, 1, "ShotgunRound", "Shotgun"},           {78, 1, "UziRound", "Uzi"},
        {79, 1, "FirePunchRound", "FirePunch"},       {80, 1, "DragonBallRound", "DragonBall"},
        {81, 1, "ProdRound", "Prod"},                 {82, 1, "BlowTorchRound", "BlowTorch"},
        {147, 1, "SheepRound", "Sheep"},              {151, 1, "BuffaloRound", "BuffaloOfLies"},
        {148, 1, "KamikazeRound", "Kamikaze"},        {149, 1, "HolyHandGrenadeRound", "HolyHandGrenade"},
        {150, 1, "BaseballBatRound", "BaseballBat"},  {152, 1, "ConcreteDonkeyRound", "ConcreteDonkey"},
        {153, 1, "BunkerBusterRound", "BunkerBuster"}, {154, 1, "PetrolBombRound", "PetrolBomb"},
        {155, 1, "GasPumpRound", "GasPump"},          {156, 1, "TermiteRound", "Termite"},
        {161, 1, "EarthquakeRound", "Earthquake"},    {76, 1, "BoomerangRound", "Boomerang"},
    };
    TaskObject* child = W().GetFirstChild();
    ASSERT_TRUE(child);
    // The held weapon comes before all the rounds and is not counted in the total, so the walk
    // starts at its sibling.
    EXPECT_STREQ(child->GetClass()->GetName(), "Weapon");
    child = child->GetNextSibling();
    uint32_t made = 0;
    // The inner counter restarts for each run and serves twice, as the number in the member's name
    // and as the offset from the run's first pool index. The outer total runs on across the runs
    // and labels failures.
    for (const Run& r : runs)
        for (uint32_t n = 0; n < r.count; ++n, ++made) {
            ASSERT_TRUE(child) << made;
            auto* member = static_cast<CollidableEntity*>(child);
            EXPECT_STREQ(child->GetClass()->GetName(), r.cls) << made;
            char name[48];
            // A single round's name has no "%d", in which case printf ignores the surplus
            // argument, so one call serves both kinds of entry.
            std::snprintf(name, sizeof name, r.name, int(n));
            EXPECT_STREQ(member->m_Name.c_str(), name) << made;
            EXPECT_EQ(child->m_bSuspended, 1) << name;
            // The pointer must be the same object, not just one of the same class, which ties the
            // creation order to the pool's numbering.
            if (r.first != 999) {
                EXPECT_EQ(W().GetPoolMember(r.first + n), member) << name;
            }
            child = child->GetNextSibling();
        }
    // The twelve groups add up to 173 and the single rounds to 22. Three of those singles carry
    // 999, which leaves 192 pool entries.
    EXPECT_EQ(made, 195u) << "the 192 and the three rounds of their own";
    // No slot may stay empty, and index 192, the first past the end, must give null.
    for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i) EXPECT_TRUE(W().GetPoolMember(i)) << i;
    EXPECT_EQ(W().GetPoolMember(192), nullptr);
    // The round lookup filters by type. Entries 68 and 162 exist as pool members, as the loop
    // above showed, but give null here, so a caller that goes through the whole pool as rounds
    // must expect nulls in the middle.
    EXPECT_EQ(W().GetPoolRound(68), nullptr) << "a sentry gun is no round";
    EXPECT_EQ(W().GetPoolRound(162), nullptr) << "nor a flame";
    const Round* mine = W().GetMine(0);
    // A mine that has not been used is parked at -999 on both axes, besides being out of play.
    EXPECT_EQ(mine->GetPosition()[0], -999.0f);
    EXPECT_EQ(mine->GetPosition()[1], -999.0f);
    EXPECT_FALSE(mine->IsInPlay());

    const WeaponMan& w = W();
    // Integers are widened to float so that one comparison covers all the values. The two lists
    // match by position alone, so a tunable added to one needs its value at the same place in the
    // other.
    const std::vector<float> tunables = {w.m_fMagnetRange,      w.m_fMagnetStrength,   float(w.m_nMagnetHealth),
                                         w.m_fBunkerBusterParamA, float(w.m_nBunkerBusterParamB), float(w.m_nDrillTime),
                                         float(w.m_nDrillParamA), float(w.m_nDrillParamB), w.m_fDrillParamC,
                                         w.m_fSentryRange,      w.m_fSentrySpread,     float(w.m_nSentryBulletDamage),
                                         w.m_fSentryBulletPush, w.m_fSentryTurnStep,   w.m_fSentryBlastRadius,
                                         float(w.m_nSentryBlastDamage), w.m_fSentryBlastPush, float(w.m_nSentryHealth),
                                         float(w.m_nSentryAmmo), w.m_fBoomerangParam};
    EXPECT_EQ(tunables, (std::vector<float>{80, 150, 50, 20, 200, 4000, 1, 2, 3.5f, 130, 0.3f, 1, 8, 0.3f, 6, 20, 100,
                                            50, 50, 10}));
    // In these fields -1 stands for "no kind", since 0 is a valid kind.
    EXPECT_EQ(w.m_State.m_nActiveKind, -1);
    EXPECT_EQ(w.m_State.m_nTrialKind, -1);
    EXPECT_EQ(w.m_State.m_vTarget[0], -1.0f);
    // The valid kinds for this lookup run from 0 to 36. Both neighbours of that range give null,
    // and the last entry must carry its own number.
    EXPECT_EQ(W().GetWeaponInfo(-1), nullptr);
    EXPECT_EQ(W().GetWeaponInfo(37), nullptr);
    EXPECT_EQ(W().GetWeaponInfo(36)->m_nKind, 36);
}

// The pool entry each kind's active round is (-1: none; -2: the round of its own).
TEST_F(WeaponManTest, TheActiveRoundOfEveryKind)
{
    // Only 37 values are listed, so the entries for kinds 37 to 48 are zero-filled. Two kinds can
    // share a round: 14 and 30 both give entry 147, and 17 and 20 both give 153.
    const int32_t entry[49] = {-2, -2, -2, 0, 8, 16, 17, 77, 78, 79, 80, 81, 82, 83, 147, 148, 152, 153, 149, 155,
                               153, 22, 161, -1, 157, 27, -1, 156, 76, 150, 147, 154, -1, 151, 30, 51, 56};
    for (int32_t kind = -1; kind < 49; ++kind) {
        SCOPED_TRACE(kind);
        W().m_State.m_nActiveKind = kind;
        // Index 0 makes the expected entry of a group its first member. Kinds with a single round
        // must give that round all the same, so the index does not matter to them.
        W().m_State.m_nActiveIndex = 0;
        // The upper guard is needed because of the zero-filled tail: without it kind 37 would
        // expect entry 0, a cluster round, instead of none.
        const int32_t e = kind < 0 || kind > 36 ? -1 : entry[kind];
        // This falls through to the grenade for every kind but 0 and 1, which does no harm because
        // the value is compared only where the table holds -2.
        Round* own = kind == 0 ? W().m_pBazookaRound.get() : kind == 1 ? W().m_pHomingRound.get() : W().m_pGrenadeRound.get();
        EXPECT_EQ(W().GetActiveRound(), e == -1 ? nullptr : e == -2 ? own : W().GetPoolRound(uint32_t(e)));
    }
    // Launching sets it: by the position in the group, -1 for single rounds.
    const float at[3] = {20, 40, 0};
    // The stored index counts within the group. Mine 5 is pool entry 88, but 5 is what is kept,
    // and the kind tells the manager which group to look in.
    W().GetMine(5)->Launch(100, at, false, false);
    EXPECT_EQ(W().m_State.m_nActiveKind, 13);
    EXPECT_EQ(W().m_State.m_nActiveIndex, 5);
    EXPECT_EQ(W().GetActiveRound(), W().GetMine(5));
    W().GetPoolRound(WeaponMan::kSheep)->Launch(100, at, false, false);
    EXPECT_EQ(W().m_State.m_nActiveKind, 14);
    EXPECT_EQ(W().m_State.m_nActiveIndex, -1);
    // An index outside the group gives none, and a cluster round that is no pool member sets none.
    W().m_State.m_nActiveKind = 3;
    // Kind 3 has eight members, 0 to 7. An unchecked index of 8 would land on pool entry 8, a
    // banana bomb, so the lookup must test against the group's size and not the pool's.
    for (int32_t index : {-1, 8, 1000}) {
        W().m_State.m_nActiveIndex = index;
        EXPECT_EQ(W().GetActiveRound(), nullptr) << index;
    }
    // The stray has the class of a pooled cluster round but was made apart from the pool, so
    // recognising a round by its class alone would not do.
    QimPtr<Round> stray(static_cast<Round*>(CreateTaskObject(CLSID_ClusterRound)));
    stray->Init();
    // The state still holds kind 3 and index 1000 from the loop, so the two -1 values prove that
    // the call clears the old entry rather than leaving it.
    W().SetActiveRound(stray.get());
    EXPECT_EQ(W().m_State.m_nActiveKind, -1);
    EXPECT_EQ(W().m_State.m_nActiveIndex, -1);
    stray->Shutdown();
    W().GetMine(5)->RemoveFromPlay();
    W().GetPoolRound(WeaponMan::kSheep)->RemoveFromPlay();
}

// Each group is filled with one member started earlier than the rest, then asked for one more. The
// manager must take the earliest member out of play and hand it back, whatever its slot.
TEST_F(WeaponManTest, AFullGroupGivesUpItsEarliestMember)
{
    const float at[3] = {20, 40, 0};
    // Launched at times that fall to their earliest at mine 17 (and tie at mine 40).
    for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) {
        // Each pass launches the mine it took, so the next pass must find the following slot.
        Round* mine = W().TakeMine();
        ASSERT_EQ(mine, W().GetMine(n)) << "the first free one";
        // Taking a mine wakes it before any launch, so the caller receives an object that is no
        // longer suspended.
        EXPECT_FALSE(mine->m_bSuspended) << "woken";
        // Since 13 and 64 share no factor, the other times are all different and out of slot
        // order: mine 1 gets 1091 and mine 5 gets 1007. Mines 17 and 40 both get 50, and the lower
        // slot must win the tie.
        const uint32_t time = n == 17 || n == 40 ? 50 : 1000 + 7 * ((n * 13) % 64);
        mine->Launch(time, at, false, false);
    }
    EXPECT_EQ(W().CountMinesInPlay(), 64u);
    Round* taken = W().TakeMine();
    EXPECT_EQ(taken, W().GetMine(17));
    // The reclaimed mine comes back out of play, which is why the count drops to 63 until someone
    // launches it.
    EXPECT_FALSE(taken->IsInPlay());
    EXPECT_EQ(W().CountMinesInPlay(), 63u);
    // The sentry guns by their deployment times.
    for (uint32_t n = 0; n < WeaponMan::kMaxSentryGuns; ++n) W().TakeSentryGun()->Deploy(n == 3 ? 5 : 100 + n, at, true);
    SentryGun* gun = W().TakeSentryGun();
    EXPECT_EQ(gun, W().GetSentryGun(3));
    EXPECT_FALSE(gun->IsInPlay());
    // The magnets by their launch times.
    for (uint32_t n = 0; n < WeaponMan::kMaxMagnets; ++n) W().TakeElectromagnet()->Launch(n == 0 ? 900 : 10 + n, at, false, false);
    EXPECT_EQ(W().TakeElectromagnet(), W().GetElectromagnet(1));
    // No cluster round has been launched, so the first free one is still pool entry 0.
    EXPECT_EQ(W().GetFreeClusterRound(), W().GetPoolRound(0));
}

TEST_F(WeaponManTest, TheSettingButtonCyclesTheFuseOrTheMagnetMode)
{
    // The setting button is given no arguments and works on the selected creature and the message
    // display, so both managers have to exist before it is pressed.
    PellumMan pellums;
    HudMan hud;
    Pellum& p = AddTestPellum(pellums, 0);
    pellums.SelectPellum(0);
    // The fuse steps through 1 to 5: 4 goes to 5, 5 wraps round to 1, and a fuse of 0 enters the
    // cycle at 1.
    struct Case {
        int32_t kind, before, after;
    } cases[] = {{2, 0, 1}, {3, 1, 2}, {4, 4, 5}, {2, 5, 1}};
    for (const Case& c : cases) {
        p.SelectWeapon(c.kind);
        // The starting fuse must be written after the weapon is chosen, because choosing one
        // resets the fuse.
        W().m_State.m_nFuseSetting = c.before;
        W().CycleWeaponSetting();
        EXPECT_EQ(W().m_State.m_nFuseSetting, c.after) << c.kind << " " << c.before;
        EXPECT_EQ(p.m_Rec.m_nFuseSetting.v, c.after) << "the creature's copy follows";
        EXPECT_EQ(hud.m_LastMessage, "Com.Fuse" + std::to_string(c.after));
    }
    p.SelectWeapon(36);
    W().CycleWeaponSetting();
    EXPECT_EQ(W().m_State.m_nMagnetMode, 1);
    EXPECT_EQ(hud.m_LastMessage, "Com.MagnetMode.Repel");
    W().CycleWeaponSetting();
    EXPECT_EQ(W().m_State.m_nMagnetMode, 0);
    EXPECT_EQ(hud.m_LastMessage, "Com.MagnetMode.Attract");
    // The mode is forced to 1 first, otherwise the reset would have nothing to change and the
    // check would pass without it.
    W().m_State.m_nMagnetMode = 1;
    W().ResetMagnetMode();
    EXPECT_EQ(W().m_State.m_nMagnetMode, 0);
    // Any other kind changes nothing (choosing it reset the fuse to 3).
    p.SelectWeapon(0);
    // The value 1 differs from the 3 that the choice leaves, so a reset during the press would
    // show as well as a step.
    W().m_State.m_nFuseSetting = 1;
    // The message count is compared because the last text would look unchanged even if the same
    // message were sent again.
    const int32_t messages = hud.m_nMessages;
    W().CycleWeaponSetting();
    EXPECT_EQ(W().m_State.m_nFuseSetting, 1);
    EXPECT_EQ(hud.m_nMessages, messages);
    RemoveTestPellums(pellums);
}

TEST_F(WeaponManTest, TheCountdownColours)
{
    // The change of colour lies between 49 and 50, with 50 itself already on the upper side.
    EXPECT_EQ(WeaponMan::GetCountdownColour(49), 0xFF8080FFu);
    EXPECT_EQ(WeaponMan::GetCountdownColour(50), 0xFF00FF00u);
    EXPECT_EQ(WeaponMan::GetCountdownColour(99), 0xFF00FF00u);
    EXPECT_EQ(WeaponMan::GetCountdownColour(0), 0xFF8080FFu);
}

// A mine's record has the radius 2 (its half extents 2 x 0.70710677).
TEST_F(WeaponManTest, WakingNearAPointReachesOnlyRestingMembersInPlayWithinReach)
{
    const float at[3] = {20, 30, 0};
    // Both mines lie at the same point and rest. Only the first was launched, so being in play is
    // the one thing that decides between them.
    Round* near = W().GetMine(0);
    Round* outOfPlay = W().GetMine(1);
    near->Launch(0, at, false, false);
    near->SetResting(true);
    outOfPlay->SetPositionXY(true, 20, 30);
    outOfPlay->SetResting(true);
    const float radius = near->GetCollisionRecord()->fRadius;
    EXPECT_NEAR(radius, 2.0f, 1e-6f);
    const float point[3] = {25, 30, 0};
    // The reach is the given range plus the object's own radius. The mine lies 5 from the point,
    // and 2.9 + 2 = 4.9 falls just short.
    W().WakeMinesNear(point, 2.9f);  // reach 4.9: short of 5
    EXPECT_TRUE(near->IsResting());
    // This asks the collision world directly, with the mine class as its filter, and follows the
    // same rule: 3.01 + 2 = 5.01 passes the distance of 5.
    Coll().WakeObjectsNear(kCollideMine, point, nullptr, false, 3.01f);  // reach 5.01
    EXPECT_FALSE(near->IsResting());
    EXPECT_TRUE(outOfPlay->IsResting());
    // Each group wakes only its own members.
    Round* totem = W().GetTotem(2);
    Round* magnet = W().GetElectromagnet(4);
    SentryGun* gun = W().GetSentryGun(1);
    totem->Launch(0, at, false, false);
    magnet->Launch(0, at, false, false);
    gun->Deploy(0, at, false);
    // Resting is set after all three have been launched or deployed, so each check starts from a
    // resting object.
    for (CollidableEntity* e : std::initializer_list<CollidableEntity*>{totem, magnet, gun}) e->SetResting(true);
    // All three lie 5 from the point and the range is 10, so distance excludes none of them and
    // only the group decides who wakes.
    W().WakeTotemsNear(point, 10);
    EXPECT_FALSE(totem->IsResting());
    EXPECT_TRUE(magnet->IsResting());
    W().WakeMagnetsNear(point, 10);
    EXPECT_FALSE(magnet->IsResting());
    EXPECT_TRUE(gun->IsResting());
    W().WakeSentryGunsNear(point, 10);
    EXPECT_FALSE(gun->IsResting());
}

TEST_F(WeaponManTest, TheBlockIsSeventySixBytesAndRoundTrips)
{
    WeaponMan& w = W();
    // The state takes 76 bytes and one more byte for the suspended flag follows it.
    EXPECT_EQ(w.GetStateSize(), 77u);
    w.m_State.m_nFuseSetting = 3;
    w.m_State.m_nActiveKind = 13;
    w.m_State.m_nActiveIndex = 63;
    w.m_State.m_bStrikeDirection = 1;
    // Four different bytes make the byte order visible: the block must hold EF BE AD DE, lowest
    // byte first.
    w.m_State.m_uNextMeteorTime = 0xDEADBEEF;
    // The buffers start as 0xEE, so a pad byte that saving skipped would show up as 0xEE instead
    // of zero.
    std::vector<uint8_t> a(77, 0xEE), b(77, 0xEE);
    ASSERT_EQ(w.SaveState(a.data()), 77u);
    // Written by hand: fuse 3 at 0, active kind 13 at 24, index 63 at 28, strike byte at 53,
    // the meteor time at 64, the pads zero, the suspended byte last.
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(a[24], 13);
    EXPECT_EQ(a[28], 63);
    EXPECT_EQ(a[53], 1);
    EXPECT_EQ((std::vector<uint8_t>(a.begin() + 64, a.begin() + 68)), (std::vector<uint8_t>{0xEF, 0xBE, 0xAD, 0xDE}));
    // The bytes are joined with OR, so the result is zero only when each pad byte is.
    EXPECT_EQ(a[33] | a[34] | a[35] | a[54] | a[55], 0);
    // A second manager loads the block and saves it again, so a field that is written but not read
    // back would make the two blocks differ.
    WeaponMan other;
    EXPECT_TRUE(other.CheckState(a.data()));
    EXPECT_EQ(other.LoadState(a.data()), 77u);
    EXPECT_EQ(other.SaveState(b.data()), 77u);
    EXPECT_EQ(a, b);
}

TEST_F(WeaponManTest, ABlockOutsideItsRangesIsRefusedChangingNothing)
{
    WeaponMan& w = W();
    // The starting block has neither an active kind nor an active index, so each case needs to
    // change only the fields it names.
    std::vector<uint8_t> good(77);
    w.SaveState(good.data());
    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, which lets the table hold
        // them without any wrapper.
        void (*mutate)(WeaponMan::State&);
    } cases[] = {
        {"fuse 6", [](WeaponMan::State& s) { s.m_nFuseSetting = 6; }},
        {"fuse -1", [](WeaponMan::State& s) { s.m_nFuseSetting = -1; }},
        {"magnet mode 2", [](WeaponMan::State& s) { s.m_nMagnetMode = 2; }},
        {"active kind 37", [](WeaponMan::State& s) { s.m_nActiveKind = 37; }},
        {"active kind -2", [](WeaponMan::State& s) { s.m_nActiveKind = -2; }},
        {"cluster index 8", [](WeaponMan::State& s) { s.m_nActiveKind = 3, s.m_nActiveIndex = 8; }},
        {"cluster index -1", [](WeaponMan::State& s) { s.m_nActiveKind = 3, s.m_nActiveIndex = -1; }},
        {"dynamite index 0", [](WeaponMan::State& s) { s.m_nActiveKind = 5, s.m_nActiveIndex = 0; }},
        {"no kind, index 0", [](WeaponMan::State& s) { s.m_nActiveIndex = 0; }},
        {"trial kind 37", [](WeaponMan::State& s) { s.m_nTrialKind = 37; }},
        {"countdown byte 2", [](WeaponMan::State& s) { s.m_bCountdownShown = 2; }},
        {"target byte 255", [](WeaponMan::State& s) { s.m_bTargetSet = 255; }},
        {"strike byte 2", [](WeaponMan::State& s) { s.m_bStrikeDirection = 2; }},
        {"a pad byte set", [](WeaponMan::State& s) { s.aPad1[1] = 1; }},
        {"meteor cursor 21", [](WeaponMan::State& s) { s.m_nMeteorCursor = 21; }},
        {"meteors left 21", [](WeaponMan::State& s) { s.m_nMeteorsLeft = 21; }},
        {"target NaN", [](WeaponMan::State& s) { s.m_vTarget[1] = std::numeric_limits<float>::quiet_NaN(); }},
        {"countdown at infinity",
         [](WeaponMan::State& s) { s.m_vCountdownPos[2] = std::numeric_limits<float>::infinity(); }},
    };
    for (const Case& c : cases) {
        WeaponMan::State s;
        std::memcpy(&s, good.data(), sizeof s);
        c.mutate(s);
        // Each case starts from a fresh copy of the good block, so faults do not pile up and a
        // refusal belongs to the named change alone.
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data(), &s, sizeof s);
        EXPECT_FALSE(w.CheckState(bad.data())) << c.what;
    }
    std::vector<uint8_t> after(77);
    // Saving again after all the refusals must give the first block byte for byte, which shows
    // that checking writes nothing into the manager.
    w.SaveState(after.data());
    EXPECT_EQ(after, good);
    // The edges that are allowed.
    WeaponMan::State s;
    std::memcpy(&s, good.data(), sizeof s);
    // These are the highest accepted values, each one below a refused case: fuse 5 against 6,
    // cluster index 7 against 8, trial kind 36 against 37, meteors left 20 against 21.
    s.m_nFuseSetting = 5, s.m_nActiveKind = 3, s.m_nActiveIndex = 7, s.m_nTrialKind = 36, s.m_nMeteorsLeft = 20;
    std::memcpy(good.data(), &s, sizeof s);
    EXPECT_TRUE(w.CheckState(good.data()));
}

TEST_F(WeaponManTest, ARestoreFindsTheTrialRoundWithoutWakingOrRetiringAnything)
{
    const float at[3] = {20, 40, 0};
    W().TakeRound(WeaponKind::BananaBomb);
    Round* trial = W().GetTrialRound();
    ASSERT_EQ(trial, W().GetPoolRound(8));
    // Entry 8 is now taken by a real bomb, so the next trial must be entry 9. This also puts a
    // wrong candidate ahead of the right one for the search after the restore.
    W().GetPoolRound(8)->Launch(0, at, false, false);  // a real one in play before it
    W().TakeRound(WeaponKind::BananaBomb);
    trial = W().GetTrialRound();
    ASSERT_EQ(trial, W().GetPoolRound(9));
    // The simulated flag and the third launch argument set this bomb apart from the real one in
    // entry 8.
    trial->SetRoundFlags(RF_SIMULATED);
    trial->Launch(0, at, true, false);
    // The trial is put to sleep so that the check after the restore can tell finding it from
    // taking it, which would wake it.
    trial->Sleep();
    std::vector<uint8_t> block(77);
    W().SaveState(block.data());
    // Taking no kind drops the trial round, so the pointer seen later must have been found anew
    // and is not a leftover.
    W().TakeRound(WeaponKind::None);
    EXPECT_EQ(W().GetTrialRound(), nullptr);
    // Loading brings back the trial kind, and the step after it looks for the matching round, so
    // the order of these two calls matters.
    W().LoadState(block.data());
    W().PostRestore();
    EXPECT_EQ(W().GetTrialRound(), trial);
    EXPECT_TRUE(trial->m_bSuspended) << "not woken";

    // A mine trial found again takes no mine: every mine stays as it was.
    W().m_State.m_nTrialKind = WeaponKind::Mine;
    W().PostRestore();
    EXPECT_EQ(W().GetTrialRound(), nullptr);
    for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) {
        EXPECT_TRUE(W().GetMine(n)->m_bSuspended) << n;
        EXPECT_FALSE(W().GetMine(n)->IsInPlay()) << n;
    }
    // A kind with a single round needs no search: the sheep is found although it was never
    // launched here.
    W().m_State.m_nTrialKind = WeaponKind::Sheep;
    W().PostRestore();
    EXPECT_EQ(W().GetTrialRound(), W().GetPoolRound(WeaponMan::kSheep));
}

}  // namespace
