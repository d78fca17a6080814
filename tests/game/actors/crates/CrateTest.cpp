// The crates and barrels of the pool in the actor world over a 128 x 64 unit landscape whose
// floor's first row spans y 7.5 to 8: the parachute drop, the landing, the explosions, the straight bounce,
// the wake of a stack, the freeze and the saved block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/framework/ActivityMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "tests/game/actors/ActorTest.h"
#include "tests/game/actors/weapon/rounds/LitFlames.h"

namespace {

class CrateTest : public ActorTest {
protected:
    CrateMan& Begin(bool water = false)
    {
        // Sizes here are in pixels, two to a world unit: 256 x 128 pixels make the 128 x 64 units,
        // and row 112 is 16 rows above the bottom, which puts the floor's top at y 8.
        MakeLandscape(256, 128);
        m_land.Paint(0, 112, 256, 16, 255);  // the floor: world y below 8
        ActorWorldConfig config;
        config.bWater = water;
        return Start(config).Crates();
    }
    static void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) g_pTaskMan->TimedUpdate(0);
    }
    // The crate the manager took last.
    static Crate& Last(CrateMan& m) { return *m.GetCrate(m.m_State.m_nDropRow.v, m.m_State.m_nDropSlot.v); }
};

TEST_F(CrateTest, AParachuteDropFloatsDownSlowlyHoldsTheTurnAndLands)
{
    CrateMan& m = Begin();
    // With a parachute the start height is the last argument, which is why the position below
    // reads 40; the drops without one pass a real y and leave the last at -1.
    ASSERT_TRUE(m.DropCrates(kCrateHealth, 1, true, 60.0f, -1.0f, 40.0f));
    Crate& c = Last(m);
    EXPECT_EQ(c.GetCrateFlags() & (CF_IN_PLAY | CF_PARACHUTE), CF_IN_PLAY | CF_PARACHUTE);
    EXPECT_EQ(c.GetState().gravityScale.v, 0.1f);
    EXPECT_EQ(c.GetLandingY(), 7.5f) << "the top of the floor's first row";
    EXPECT_EQ(c.GetPosition()[1], 40.0f);
    EXPECT_NE(c.GetActivity(), -1);
    EXPECT_EQ(m.m_State.m_nDropAnimState.v, CrateMan::kChuteOpening);
    // Opening, swinging (already under 100 above the ground), closing, done: the parachute ends.
    std::vector<int32_t> states;
    // The parachute's activity is what holds the turn, so the loop runs until it reads -1. The cap
    // of 400 ticks turns a crate that never lands into a failed check instead of a hang.
    for (int i = 0; i < 400 && c.GetActivity() != -1; ++i) {
        Ticks(1);
        // Only changes are recorded, so the order of the phases is tested and not how many ticks
        // each one lasts.
        if (states.empty() || states.back() != m.m_State.m_nDropAnimState.v) states.push_back(m.m_State.m_nDropAnimState.v);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 4, 0}));
    EXPECT_TRUE(c.IsResting());
    EXPECT_EQ(c.GetActivity(), -1);
    EXPECT_EQ(c.GetState().friction.v, 0.2f);
    EXPECT_EQ(c.GetState().gravityScale.v, 1.0f);
    EXPECT_FALSE(c.GetCrateFlags() & CF_PARACHUTE);
    EXPECT_FALSE(m.IsCrateFalling());
}

TEST_F(CrateTest, ABlastUpwardsOrTheTapEndsTheSlowFall)
{
    CrateMan& m = Begin();
    ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, true, 30.0f, -1.0f, 300.0f));
    Crate& c = Last(m);
    Ticks(5);
    EXPECT_EQ(m.m_State.m_nDropAnimState.v, CrateMan::kChuteSwinging);
    EXPECT_TRUE(m.IsCrateFalling());
    const float up[3] = {0, 60, 0};
    // A push of 60 upwards outweighs the slow sinking; a single tick later the crate must already
    // be back at gravity scale 1.
    c.AddVelocity(up);
    Ticks(1);
    EXPECT_EQ(c.GetState().gravityScale.v, 1.0f);

    // The animation state belongs to the manager and not to a crate, so from this drop on it
    // describes the second crate.
    ASSERT_TRUE(m.DropCrates(kCrateUtility, 1, true, 90.0f, -1.0f, 300.0f));
    Crate& d = Last(m);
    Ticks(5);
    EXPECT_EQ(d.GetState().gravityScale.v, 0.1f);
    // Closing starts within the call, before any tick. Full gravity is expected only once the
    // closing phase has run out, within the next three ticks.
    m.CloseParachute();
    EXPECT_EQ(m.m_State.m_nDropAnimState.v, CrateMan::kChuteClosing);
    Ticks(3);
    EXPECT_EQ(m.m_State.m_nDropAnimState.v, CrateMan::kChuteNone);
    EXPECT_EQ(d.GetState().gravityScale.v, 1.0f) << "full gravity from then on";
}

TEST_F(CrateTest, ExplosionsOfCratesAndBarrelsHurtEverythingWithin20ByTheirMaximum)
{
    // Lifespan counts turns from the one in which the fire was lit: a weapon crate's flames carry
    // turn + 2, a barrel's turn + 3.
    const struct {
        int32_t kind;
        int32_t damage, flames;
        uint8_t lifespan;
    } cases[] = {{kCrateWeapon, 25, 2, 2}, {kCrateHealth, 25, 2, 2}, {kCrateBarrel, 40, 5, 3}};
    CrateMan& m = Begin();
    const WeaponPoolsForTest pools(m_world->m_weapons);
    float x = 20.0f;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        ASSERT_TRUE(m.DropCrates(k.kind, 1, false, x, 8.0f, -1.0f));
        Crate& c = Last(m);
        // At 18 across and 1 up the body is about 18.03 from the drop point, close to the edge of
        // the 20, and must still take the full 25 or 40: the damage does not fade with distance.
        RecordingBody* near = m_world->AddBody(kCollideCreature, 0, x + 18.0f, 9.0f);
        // Puts out the flames of the case before, which would otherwise be counted with this
        // one's.
        for (Flame* f : LitFlames(m_world->m_weapons)) f->Extinguish();
        // Read before the tick that explodes the crate, since the flames' last turn is measured
        // from it.
        const uint32_t turn = m_world->Turn().GetTurnCount();
        c.AddDamage(1);
        Ticks(1);
        EXPECT_EQ(near->GetPendingDamage(), k.damage);
        const std::vector<Flame*> lit = LitFlames(m_world->m_weapons);
        ASSERT_EQ(lit.size(), size_t(k.flames));
        for (const Flame* f : lit) {
            EXPECT_EQ(f->GetFlameBlock().m_uLastTurn, turn + k.lifespan);
            EXPECT_NEAR(f->GetPosition()[0], x, 0.5f) << "lit where the crate stood, one tick on";
        }
        EXPECT_TRUE(c.GetCrateFlags() & CF_REMOVING);
        // A step of 40 keeps the cases apart: the first body stands at 38 and the second crate at
        // 60, 22 away and out of reach. The third body, at 118, is still on the 128 wide
        // landscape.
        x += 40.0f;
    }
}

TEST_F(CrateTest, ACrateUnderWaterExplodesOnceAndShrinksAway)
{
    CrateMan& m = Begin(true);
    ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, false, 60.0f, 8.0f, -1.0f));
    Crate& c = Last(m);
    const WeaponPoolsForTest pools(m_world->m_weapons);
    // Twelve ticks must cover the explosion and the whole shrinking, after which the crate has
    // left play and its kind's count is back at 0.
    Ticks(12);
    EXPECT_EQ(LitFlames(m_world->m_weapons).size(), 2u) << "one explosion: its 2 fires";
    EXPECT_TRUE(c.GetCrateFlags() & CF_GONE);
    EXPECT_FALSE(c.GetCrateFlags() & CF_IN_PLAY);
    EXPECT_EQ(m.m_State.m_anInPlay.v[kCrateWeapon].v, 0u);
}

TEST_F(CrateTest, ACrateBouncesStraightUpWithItsWholeSpeed)
{
    CrateMan& m = Begin();
    ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, false, 60.0f, 20.0f, -1.0f));
    Crate& c = Last(m);
    c.SetVelocityXY(40.0f, -60.0f);
    // Stops at the first tick on which the crate no longer falls, so the speeds are read right at
    // the bounce. The sideways 40 must be gone by then, leaving a purely vertical path.
    for (int i = 0; i < 50 && c.GetVelocity()[1] < 0; ++i) Ticks(1);
    ASSERT_GT(c.GetVelocity()[1], 0.0f);
    EXPECT_EQ(c.GetVelocity()[0], 0.0f);
}

TEST_F(CrateTest, CollectingTheLowerCrateOfAStackWakesTheUpperOne)
{
    CrateMan& m = Begin();
    ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, false, 60.0f, 8.0f, -1.0f));
    Crate& lower = Last(m);
    // The lower crate has to be asleep before the second is dropped, so that the upper one settles
    // on something that no longer moves.
    for (int i = 0; i < 300 && !lower.IsResting(); ++i) Ticks(1);
    ASSERT_TRUE(lower.IsResting());
    ASSERT_TRUE(m.DropCrates(kCrateHealth, 1, false, 60.0f, 16.0f, -1.0f));
    Crate& upper = Last(m);
    for (int i = 0; i < 200 && !upper.IsResting(); ++i) Ticks(1);
    ASSERT_TRUE(upper.IsResting());
    const float rested = upper.GetPosition()[1];
    EXPECT_GT(rested, 12.0f) << "on the lower crate";
    m.CollectCrate(kCrateWeapon, lower.GetSlot());
    // Nine ticks let the collected crate vanish. Nothing else touches the upper one, so its waking
    // can only come from losing its support.
    Ticks(9);
    EXPECT_TRUE(lower.GetCrateFlags() & CF_GONE);
    EXPECT_FALSE(upper.IsResting());
    // Had the upper crate stayed asleep, this loop would end at once and the height check after it
    // would fail.
    for (int i = 0; i < 200 && !upper.IsResting(); ++i) Ticks(1);
    EXPECT_LT(upper.GetPosition()[1], rested);
}

TEST_F(CrateTest, FreezeAndUnfreezeUndoOnlyTheirOwnSleep)
{
    CrateMan& m = Begin();
    ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, false, 60.0f, 8.0f, -1.0f));
    Crate& awake = Last(m);
    // A slot that was not dropped and is already suspended. Freeze leaves its mark at 0, and
    // Unfreeze wakes only a crate whose mark says that Freeze put it to sleep.
    Crate& asleep = *m.GetCrate(kCrateWeapon, 5);
    awake.Freeze(), asleep.Freeze();
    EXPECT_EQ(awake.m_bSuspended, 1);
    EXPECT_EQ(awake.FreezeMark(), 1);
    EXPECT_EQ(asleep.FreezeMark(), 0);
    awake.Unfreeze(), asleep.Unfreeze();
    EXPECT_EQ(awake.m_bSuspended, 0);
    EXPECT_EQ(asleep.m_bSuspended, 1);
}

template <class T>
T At(const std::vector<uint8_t>& b, size_t offset)
{
    T v;
    // Copying the bytes avoids reading a T through a pointer into a byte buffer, where neither
    // alignment nor aliasing is guaranteed. T must be trivially copyable.
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

TEST_F(CrateTest, TheBlockIs441BytesEachMemberBetweenGuards)
{
    CrateMan& m = Begin();
    ASSERT_TRUE(m.DropCrates(kCrateHealth, 1, true, 60.0f, -1.0f, 40.0f));
    Crate& c = Last(m);
    ASSERT_EQ(c.GetStateSize(), 441u);
    std::vector<uint8_t> b(441);
    ASSERT_EQ(c.SaveState(b.data()), 441u);
    // Thirteen records of 12 bytes, each a guard, a value slot of 4 bytes and a guard, fill the
    // first 156 bytes. Member k's value is therefore at 12k + 4: the kind, k = 2, at 28. The
    // collidable's state follows without guards.
    for (size_t guard = 0; guard < 156; guard += 12) {
        EXPECT_EQ(At<uint32_t>(b, guard), kStateGuardWord) << guard;
        EXPECT_EQ(At<uint32_t>(b, guard + 8), kStateGuardWord) << guard;
    }
    EXPECT_EQ(At<int32_t>(b, 4), c.GetSlot());
    EXPECT_EQ(At<int32_t>(b, 16), c.GetActivity());
    EXPECT_EQ(At<int32_t>(b, 28), kCrateHealth);
    EXPECT_EQ(At<int32_t>(b, 40), c.GetContents());
    EXPECT_EQ(At<int32_t>(b, 52), 25);
    EXPECT_EQ(At<uint32_t>(b, 64), 0u);
    EXPECT_EQ(At<float>(b, 76), 1.0f);
    EXPECT_EQ(At<float>(b, 100), 4.0f);
    EXPECT_EQ(At<float>(b, 112), 7.5f);
    EXPECT_EQ(At<uint32_t>(b, 124), CF_IN_PLAY | CF_PARACHUTE | CF_MESH_LOADED);
    EXPECT_EQ(b[148], 0);
    EXPECT_EQ(std::memcmp(b.data() + 156, &c.GetState(), sizeof(CollidableEntity::State)), 0);
}

TEST_F(CrateTest, ARestoreRefusesABadGuardSlotKindContentsFlagsOrScale)
{
    CrateMan& m = Begin();
    ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, false, 60.0f, 8.0f, -1.0f));
    Crate& c = Last(m);
    std::vector<uint8_t> good(441);
    c.SaveState(good.data());
    // The untouched block has to pass first, so that each refusal below is due to its one altered
    // word.
    ASSERT_TRUE(c.CheckState(good.data()));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The values are raw 32-bit words. The flag cases keep bit 0x1 and add one refused bit, and
    // the 0 in the float cases is only a filler that the loop replaces with the bits of NaN or
    // infinity.
    const struct {
        const char* name;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"guard", 0, 0},         {"end guard", 152, 1},   {"slot 8", 4, 8},
        {"slot -1", 4, ~0u},     {"kind 1", 28, 1},       {"contents 49", 40, 49},
        {"contents -1", 40, ~0u}, {"flag 0x2", 124, 0x3}, {"flag 0x40", 124, 0x41},
        {"mark 2", 148, 2},      {"scale NaN", 76, 0},    {"base scale inf", 100, 0},
        {"landing NaN", 112, 0},
    };
    for (const auto& k : cases) {
        std::vector<uint8_t> bad = good;
        uint32_t v = k.value;
        if (k.offset == 76 || k.offset == 112) std::memcpy(&v, &nan, 4);
        if (k.offset == 100) std::memcpy(&v, &inf, 4);
        std::memcpy(bad.data() + k.offset, &v, 4);
        EXPECT_FALSE(c.CheckState(bad.data())) << k.name;
    }
    // Saving again shows that none of the refused checks wrote anything into the crate.
    std::vector<uint8_t> after(441);
    c.SaveState(after.data());
    EXPECT_EQ(after, good);
}

}  // namespace
