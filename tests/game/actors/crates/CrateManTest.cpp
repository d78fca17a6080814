// The crate manager in the actor world over a 128 x 64 unit landscape whose floor tops out at
// y 8: the pool of eight a kind with its oldest-first removal, the contents drawn from the
// scheme, the start barrels, and the saved block with its checks.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "game/actors/crates/CrateMan.h"
#include "game/data/GameData.h"
#include "game/data/SchemeData.h"
#include "game/data/WeaponSchemeData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/ActorTest.h"

namespace {

// Drives a crate manager through drops, updates and save checks, comparing slots, flags, counts
// and contents with worked-out values. Most tests build a floored world with Begin, drop crates
// and step the task manager with Ticks; the content tests first rewrite the current scheme's ammo
// and weights. Drops draw from the shared logic random stream, so tests that predict a result read
// the stream ahead and put its state back before dropping. The barrel test instead initialises a
// second manager of its own, and the last test alters a saved block one word at a time.
constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class CrateManTest : public ActorTest {
protected:
    // The landscape is painted before the world starts. 256 by 128 cells cover 128 by 64 units,
    // half a unit per cell, and row 0 is the top, so the 16 bottom rows make a floor 8 units high.
    CrateMan& Begin()
    {
        MakeLandscape(256, 128);
        m_land.Paint(0, 112, 256, 16, 255);  // the floor: world y below 8
        return Start().Crates();
    }
    // Steps with a time argument of zero, so whatever changes across these calls is counted in
    // updates and not in elapsed time.
    static void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) g_pTaskMan->TimedUpdate(0);
    }
    // Every weapon and utility infinite with weight 1, then the given kinds' ammo and weights.
    static void Scheme(const std::vector<std::pair<int32_t, float>>& finite)
    {
        // All entries are reset first, so nothing set by an earlier call survives. Only the kinds
        // listed get finite ammo, which is what makes them candidates for a crate; a kind left
        // infinite is not picked even at weight 1.
        SchemeData* s = g_pGameDataMan->GetCurrentScheme();
        for (uint32_t w = 0; w < s->m_WeaponData.GetCount(); ++w) {
            s->m_WeaponData[w]->SetAmmo(kInfinite);
            s->m_WeaponData[w]->SetChanceInCrateWeight(1.0f);
        }
        for (const auto& [kind, weight] : finite) {
            s->m_WeaponData[uint32_t(kind)]->SetAmmo(2);
            s->m_WeaponData[uint32_t(kind)]->SetChanceInCrateWeight(weight);
        }
    }
    // The contents of weapon crates dropped one after another (taken back between drops).
    static std::set<int32_t> WeaponContents(CrateMan& m, int n)
    {
        std::set<int32_t> seen;
        for (int i = 0; i < n; ++i) {
            // A refused drop is recorded as -1, so a set of just -1 means that no weapon could be
            // chosen in any of the tries.
            if (!m.DropCrates(kCrateWeapon, 1, false, 60.0f, 8.0f, 30.0f)) {
                seen.insert(-1);
                continue;
            }
            Crate& c = *m.GetCrate(kCrateWeapon, m.m_State.m_nDropSlot.v);
            seen.insert(c.GetContents());
            // Vanish and the update after it hand the slot back. Without them a run of 12 drops
            // would be refused at the ninth, as a kind has only eight slots.
            c.Vanish();
            m.Update(0);
        }
        return seen;
    }
};

// Slots fill in order from 0, so the first crate dropped is slot 0 and the seventh is slot 6. Six
// crates leave the oldest alone; the seventh flags it for removal during the drop itself, before
// any update.
TEST_F(CrateManTest, TheSeventhCrateOfAKindMakesTheOldestShrinkAwayInNineUpdates)
{
    CrateMan& m = Begin();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, false, 10.0f + 15.0f * float(i), 8.0f, -1.0f));
        Ticks(1);
    }
    Crate& oldest = *m.GetCrate(kCrateWeapon, 0);
    EXPECT_FALSE(oldest.GetCrateFlags() & CF_REMOVING);
    ASSERT_TRUE(m.DropCrates(kCrateWeapon, 1, false, 100.0f, 8.0f, -1.0f));
    EXPECT_EQ(m.m_State.m_nDropSlot.v, 6);
    EXPECT_TRUE(oldest.GetCrateFlags() & CF_REMOVING);
    for (int32_t slot = 1; slot < 7; ++slot) EXPECT_FALSE(m.GetCrate(kCrateWeapon, slot)->GetCrateFlags() & CF_REMOVING);
    Ticks(1);
    EXPECT_EQ(oldest.GetCrateState().m_fScale.v, 0.8f);
    Ticks(7);
    EXPECT_FALSE(oldest.GetCrateFlags() & CF_GONE) << "eight shrinking updates";
    Ticks(1);
    EXPECT_TRUE(oldest.GetCrateFlags() & CF_GONE) << "gone on the ninth";
    EXPECT_EQ(oldest.m_bSuspended, 1);
    // Being gone and leaving play are separate steps: the flag and the count change one update
    // later, taking the seven crates in play to 6.
    Ticks(1);
    EXPECT_FALSE(oldest.GetCrateFlags() & CF_IN_PLAY);
    EXPECT_EQ(m.m_State.m_anInPlay.v[kCrateWeapon].v, 6u);
}

// No update runs between the drops, so crates already flagged for removal still occupy their slots
// and the ninth drop finds none free.
TEST_F(CrateManTest, AtMostEightOfAKind)
{
    CrateMan& m = Begin();
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(m.DropCrates(kCrateHealth, 1, false, 10.0f + 12.0f * float(i), 8.0f, -1.0f));
    EXPECT_EQ(m.m_State.m_anInPlay.v[kCrateHealth].v, 8u);
    EXPECT_FALSE(m.DropCrates(kCrateHealth, 1, false, 110.0f, 8.0f, -1.0f));
    EXPECT_TRUE(m.DropCrates(kCrateUtility, 1, false, 110.0f, 8.0f, -1.0f)) << "another kind has room";
}

TEST_F(CrateManTest, HealthCratesHold25AndTheirContentsAreTheOneDrawnWord)
{
    CrateMan& m = Begin();
    for (int i = 0; i < 4; ++i) {
        // Reads the next word and rewinds, so the drop draws the same word. A word of 100, for
        // example, gives contents 100 % 49 = 2.
        const LogicRandomState before = GetLogicRandomState();
        const uint32_t r = LogicRandomU32();
        SetLogicRandomState(before);
        ASSERT_TRUE(m.DropCrates(kCrateHealth, 1, false, 20.0f + 20.0f * float(i), 8.0f, 30.0f));
        const Crate& c = *m.GetCrate(kCrateHealth, m.m_State.m_nDropSlot.v);
        EXPECT_EQ(c.GetContents(), int32_t(r % 49));
        EXPECT_EQ(c.GetAmount(), 25);
        // The word, then the idle clip's phase.
        EXPECT_EQ(GetLogicRandomState().uCount, before.uCount + 2);
    }
}

TEST_F(CrateManTest, ContentsFollowTheSchemesWeightsAndExclusions)
{
    CrateMan& m = Begin();
    // Weapons 3, 7 and 9 of weights 1, 1 and 2: a draw u picks 3 below 0.25, 7 below 0.5, else 9.
    Scheme({{3, 1.0f}, {7, 1.0f}, {9, 2.0f}});
    for (int i = 0; i < 6; ++i) {
        LogicRandomState peek = GetLogicRandomState();
        // The drop spends one word before it chooses the weapon, so that word is skipped here to
        // reach the choosing draw.
        LogicRandomU32();
        const float u = LogicRandomFloat();
        SetLogicRandomState(peek);
        const int32_t expected = u < 0.25f ? 3 : u < 0.5f ? 7 : 9;
        EXPECT_EQ(WeaponContents(m, 1), std::set<int32_t>{expected}) << u;
    }
    // Each row is tried with 12 drops, and the set must match exactly. If the totem could be
    // chosen at weight 5 against 1, missing it every time would have a chance of (1/6) to the
    // 12th.
    const struct {
        const char* name;
        std::vector<std::pair<int32_t, float>> finite;
        uint32_t gameType;
        bool cavern;
        std::set<int32_t> contents;
    } cases[] = {
        {"infinite ammo everywhere: no weapon crate", {}, 0, false, {-1}},
        {"zero weights: the last candidate", {{3, 0.0f}, {12, 0.0f}}, 0, false, {12}},
        {"never the totem", {{24, 5.0f}, {2, 1.0f}}, 0, false, {2}},
        {"no donkey in forts", {{16, 5.0f}, {24, 5.0f}, {5, 1.0f}}, 1, false, {5}},
        {"the donkey elsewhere", {{16, 1.0f}}, 0, false, {16}},
        {"none of the eight in caverns",
         {{6, 1.0f}, {16, 1.0f}, {17, 1.0f}, {20, 1.0f}, {21, 1.0f}, {24, 1.0f}, {34, 1.0f}, {35, 1.0f}, {8, 0.5f}},
         0, true, {8}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Scheme(k.finite);
        // Game type and cavern flag are written for each row, so the fort row does not affect the
        // rows after it.
        g_pGameDataMan->GetCurrentScheme()->SetGameType(k.gameType);
        m_land.SetFlags(k.cavern ? m_land.GetFlags() | LANDSCAPE_CAVERN : m_land.GetFlags() & ~LANDSCAPE_CAVERN);
        EXPECT_EQ(WeaponContents(m, 12), k.contents);
    }
}

TEST_F(CrateManTest, UtilitiesOfWeightZeroAreNeverChosen)
{
    CrateMan& m = Begin();
    // Zero weights lie on both sides of kind 44, so neither the first nor the last candidate may
    // slip in. Unlike weapons, a utility list whose weights are all zero yields -1 and not its
    // last candidate.
    Scheme({{40, 0.0f}, {44, 3.0f}, {47, 0.0f}});
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.ChooseUtility(), 44);
    Scheme({{40, 0.0f}});
    EXPECT_EQ(m.ChooseUtility(), -1);
    EXPECT_FALSE(m.DropCrates(kCrateUtility, 1, false, 60.0f, 8.0f, 30.0f));
}

TEST_F(CrateManTest, AnExcludedOnlyWeaponGivesTheCrateUpWithoutFurtherDraws)
{
    CrateMan& m = Begin();
    // The totem is the only finite weapon: the first choice is excluded and nothing else can
    // come out, so no redraw is made.
    Scheme({{24, 1.0f}});
    const uint32_t before = GetLogicRandomState().uCount;
    EXPECT_FALSE(m.DropCrates(kCrateWeapon, 1, false, 60.0f, 8.0f, 30.0f));
    EXPECT_EQ(GetLogicRandomState().uCount, before + 2) << "the word and the first choice";
    EXPECT_EQ(m.m_State.m_anInPlay.v[kCrateWeapon].v, 0u);
}

TEST_F(CrateManTest, StartBarrelsStandOnTheSurfaceOrGoBackToThePool)
{
    for (bool ground : {true, false}) {
        SCOPED_TRACE(ground);
        // Ground from y 77.5 down, clear of the water's start level.
        MakeLandscape(256, 256);
        if (ground) m_land.Paint(0, 100, 256, 156, 255);
        m_land.FlushCellChanges();
        ActorWorld& world = Start();
        g_pGameDataMan->GetGameData()->SetNumLandscapeBarrels(3);
        // Init places the start barrels, so the barrel count has to be in the game data before
        // this manager is initialised.
        QimPtr<CrateMan> own(static_cast<CrateMan*>(CreateTaskObject(CLSID_CrateMan)));
        own->Init();
        uint32_t placed = 0;
        for (const QimPtr<Crate>& b : own->m_apCrates[kCrateBarrel]) {
            if (!(b->GetCrateFlags() & CF_IN_PLAY)) {
                EXPECT_EQ(b->m_bSuspended, 1);
                continue;
            }
            ++placed;
            EXPECT_TRUE(b->IsResting());
            EXPECT_GE(b->GetPosition()[1], 77.0f);
            EXPECT_LE(b->GetPosition()[1], 78.0f);
            EXPECT_EQ(b->GetAmount(), 0);
            EXPECT_EQ(b->GetState().friction.v, 0.2f);
        }
        EXPECT_EQ(placed, ground ? 3u : 0u);
        EXPECT_EQ(own->m_State.m_anInPlay.v[kCrateBarrel].v, placed);
        // The crates are shut down while the manager still holds them, then the manager is
        // released, and the world goes last.
        for (auto& row : own->m_apCrates)
            for (QimPtr<Crate>& c : row) c->Shutdown();
        own = nullptr;
        (void)world;
        m_world.reset();
    }
}

// The parachute state is set by hand with slot -1, a pairing that one update must resolve by
// ending the parachute.
TEST_F(CrateManTest, AParachuteWithoutACrateUnderItEnds)
{
    CrateMan& m = Begin();
    m.m_State.m_nDropAnimState.v = CrateMan::kChuteSwinging;
    m.m_State.m_nDropSlot.v = -1;
    Ticks(1);
    EXPECT_EQ(m.m_State.m_nDropAnimState.v, CrateMan::kChuteNone);
    EXPECT_FALSE(m.IsCrateFalling());
}

// Each member is a 4-byte value between two guard words, 12 bytes in all, so the first three
// values lie at 24, 36 and 48. The counts start at 76 and follow every 12 bytes, in row order.
TEST_F(CrateManTest, TheBlockIs125BytesAndARestoreRefusesWhatThePoolCannotHold)
{
    CrateMan& m = Begin();
    ASSERT_TRUE(m.DropCrates(kCrateUtility, 1, true, 60.0f, -1.0f, 40.0f));
    ASSERT_EQ(m.GetStateSize(), 125u);
    std::vector<uint8_t> good(125);
    ASSERT_EQ(m.SaveState(good.data()), 125u);
    auto word = [&](size_t offset) {
        uint32_t v;
        std::memcpy(&v, good.data() + offset, 4);
        return v;
    };
    // Guard, 12 reserved bytes, guard; four framed members; guard, four framed counts, guard.
    for (size_t guard : {0, 16, 20, 28, 32, 40, 44, 52, 56, 64, 68, 72, 80, 84, 92, 96, 104, 108, 116, 120})
        EXPECT_EQ(word(guard), kStateGuardWord) << guard;
    EXPECT_EQ(word(4) | word(8) | word(12), 0u);
    EXPECT_EQ(word(24), uint32_t(CrateMan::kChuteOpening));
    EXPECT_EQ(word(48), uint32_t(kCrateUtility));
    EXPECT_EQ(word(60), 0u);
    EXPECT_EQ(word(88), 1u) << "one utility crate in play";
    // The untouched block has to pass first; each rejection below then comes from the single word
    // that was changed.
    ASSERT_TRUE(m.CheckState(good.data()));
    // Values just outside each range: states run 0 to 2, rows 0 to 3, slots -1 to 7 and counts 0
    // to 8. ~0u and ~1u are the bit patterns of -1 and -2.
    const struct {
        const char* name;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"guard", 0, 0},        {"count frame", 68, 0},  {"array frame", 120, 0}, {"state 3", 24, 3},
        {"state -1", 24, ~0u},  {"shown 5", 36, 5},      {"row 4", 48, 4},        {"row -1", 48, ~0u},
        {"slot 8", 60, 8},      {"slot -2", 60, ~1u},    {"count 9", 76, 9},      {"count 9 of barrels", 112, 9},
    };
    for (const auto& k : cases) {
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + k.offset, &k.value, 4);
        EXPECT_FALSE(m.CheckState(bad.data())) << k.name;
    }
    std::vector<uint8_t> edge = good;
    const int32_t none = -1;
    std::memcpy(edge.data() + 60, &none, 4);
    const uint32_t eight = 8;
    std::memcpy(edge.data() + 76, &eight, 4);
    EXPECT_TRUE(m.CheckState(edge.data())) << "slot -1 and a full row";
}

}  // namespace
