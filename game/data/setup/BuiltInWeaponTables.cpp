// The built-in weapon tables: ammo, turn delay and crate weight of the 49 weapons in each of
// the seventeen tables.
#include <initializer_list>

#include "game/data/setup/GameDataMan.h"

namespace {

// The tables, in the order of the columns of kWeaponRows.
enum WeaponTable : uint32_t {
    // Each value is both a column index into aCells and a bit position in the exception masks.
    // Moving an enumerator without moving its column would hand one table's cells to another, and
    // the compiler would not notice.
    kTableEasy,
    kTableNormal,
    kTablePro,
    kTableBnG,
    kTableCloseQuarters,
    kTableGunShow,
    kTableDeathFromAbove,
    kTableLightSide,
    kTableDarkSide,
    kTableCrateShower,
    // The column behind AddFortsWeapons. It differs from the next column in one cell only: row 5
    // gives ammo 2 here and 1 there.
    kTableVidar,
    kTableFortsPro,
    kTableWarzone,
    // Every cell of this column is {-1, 0}: all weapons are unlimited from the start. No weight
    // exception names the table, so crate weights are the rows' own.
    kTableFullPellumage,
    kTableSurvival,
    // The one column where row 42 has ammo 0 instead of -1.
    kTableSurvivalAI,
    // The one table whose entries can still change after lookup, depending on the flag
    // AddTurnBasedWeapons passes on.
    kTableTurnBased,
    // Must stay last, as it sets the number of cells per row. The masks are 32 bits wide, so the
    // tables may not outgrow that number either.
    kTableCount
};

// Ammo (-1 unlimited) and turn delay of one weapon in one table.
struct WeaponCell {
    // Signed so that it can hold -1; AddWeapons widens it before storing. A finite value must stay
    // at or below 127, and the highest in use is 10.
    int8_t nAmmo;
    // A delay may stand beside ammo 0, as in {0, 3}. AddWeapons passes both on unchanged, so such
    // a weapon still carries its delay.
    uint8_t uDelay;
};

// The weapon's crate weight, numerator / denominator, in every table the exceptions below do
// not name; then its cells.
struct WeaponRow {
    // Kept as a fraction so that small weights stay readable and exact in the table: 1 and 700
    // give about 0.00143, 2 and 1 give 2.0.
    uint16_t uWeightNum;
    // Must not be 0, since Weight divides by it.
    uint16_t uWeightDen;
    // One cell per table, in enum order. A row with too few cells would still compile, with the
    // missing ones at ammo 0 and delay 0.
    WeaponCell aCells[kTableCount];
};

// The row number is the weapon's index, and the exceptions and the extra-weapon lists below refer
// to weapons by that bare number. Inserting or moving a row therefore means renumbering them all.
// Too many rows fail to compile, but too few leave zeroed rows at the end, whose weight would be 0
// divided by 0. To read a cell, take row 1 and the third column, kTablePro: {1, 2} is one shot
// with a delay of 2.
const WeaponRow kWeaponRows[GameDataMan::kNumWeapons] = {
    {1, 1, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {5, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},  // 0 Text.Bazooka
    {1, 1, {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {1, 1}, {2, 1}, {0, 0}, {1, 4}, {1, 4}, {1, 5}, {-1, 0}, {2, 0}, {0, 1}, {2, 6}}},  // 1 Text.HomingMissile
    {1, 1, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {2, 0}, {0, 0}, {5, 0}, {-1, 0}, {-1, 0}, {5, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},  // 2 Text.Grenade
    {1, 1, {{2, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 0}, {2, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 0}, {-1, 0}, {-1, 0}, {8, 0}, {-1, 0}}},  // 3 Text.ClusterBomb
    {1, 1, {{1, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 4}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {3, 0}, {0, 0}, {3, 3}}},  // 4 Text.BananaBomb
    {2, 1, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {2, 0}, {1, 0}, {1, 2}, {-1, 0}, {4, 0}, {0, 0}, {3, 0}}},  // 5 Text.Dynamite
    {1, 1, {{1, 3}, {1, 5}, {1, 5}, {0, 0}, {0, 0}, {0, 0}, {2, 3}, {0, 0}, {1, 3}, {0, 0}, {1, 6}, {1, 6}, {1, 8}, {-1, 0}, {2, 0}, {0, 3}, {2, 5}}},  // 6 Text.AirStrike
    {1, 1, {{-1, 0}, {-1, 0}, {-1, 0}, {2, 0}, {0, 0}, {-1, 0}, {1, 0}, {3, 0}, {-1, 0}, {1, 0}, {5, 0}, {5, 0}, {2, 0}, {-1, 0}, {5, 0}, {0, 0}, {5, 0}}},  // 7 Text.Shotgun
    {1, 1, {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {-1, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {-1, 0}, {5, 0}, {6, 0}, {5, 0}}},  // 8 Text.Uzi
    {1, 1, {{-1, 0}, {-1, 0}, {-1, 0}, {2, 0}, {-1, 0}, {2, 0}, {1, 0}, {3, 0}, {-1, 0}, {-1, 0}, {2, 0}, {2, 0}, {1, 0}, {-1, 0}, {-1, 0}, {5, 0}, {-1, 0}}},  // 9 Text.FirePunch
    {1, 1, {{-1, 0}, {-1, 0}, {-1, 0}, {1, 0}, {-1, 0}, {2, 0}, {0, 0}, {2, 0}, {-1, 0}, {0, 0}, {2, 0}, {2, 0}, {1, 0}, {-1, 0}, {-1, 0}, {5, 0}, {-1, 0}}},  // 10 Text.DragonBall
    {1, 700, {{-1, 0}, {-1, 0}, {-1, 0}, {0, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},  // 11 Text.Prod
    {1, 1, {{-1, 0}, {6, 0}, {3, 0}, {5, 0}, {2, 0}, {2, 0}, {2, 0}, {0, 0}, {8, 0}, {2, 0}, {5, 0}, {5, 0}, {5, 0}, {-1, 0}, {5, 0}, {-1, 0}, {5, 0}}},  // 12 Text.BlowTorch
    {1, 1, {{2, 0}, {2, 0}, {2, 0}, {1, 0}, {5, 0}, {1, 0}, {0, 0}, {2, 0}, {2, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 0}, {-1, 0}, {8, 0}, {0, 0}, {5, 0}}},  // 13 Text.Mine
    {1, 1, {{1, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 2}, {1, 2}, {0, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 8}, {-1, 0}, {5, 0}, {0, 0}, {2, 5}}},  // 14 Text.Sheep
    {1, 1, {{-1, 0}, {1, 0}, {1, 0}, {-1, 0}, {1, 0}, {-1, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {-1, 0}, {-1, 0}, {0, 0}, {1, 0}}},  // 15 Text.Kamikaze
    {1, 700, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {0, 0}, {0, 0}, {0, 0}}},  // 16 Text.ConcreteDonkey
    {1, 630, {{0, 0}, {1, 0}, {1, 3}, {0, 0}, {0, 0}, {0, 0}, {2, 3}, {1, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {0, 0}, {0, 0}, {2, 3}}},  // 17 Text.BunkerBuster
    {1, 350, {{1, 4}, {0, 0}, {0, 0}, {1, 4}, {0, 0}, {0, 0}, {2, 2}, {1, 1}, {1, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {3, 0}, {0, 4}, {2, 3}}},  // 18 Text.HolyHandGrenade
    {1, 560, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 6}, {-1, 0}, {0, 0}, {0, 0}, {2, 0}}},  // 19 Text.GasPump
    {1, 1400, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 7}, {-1, 0}, {0, 0}, {0, 0}, {0, 0}}},  // 20 Text.SuperBunkerBuster
    {1, 490, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 2}, {0, 0}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {1, 8}, {-1, 0}, {0, 0}, {0, 0}, {1, 5}}},  // 21 Text.PoisonStrike
    {1, 1050, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 6}, {0, 0}, {0, 0}, {0, 0}, {1, 9}, {-1, 0}, {0, 0}, {0, 0}, {1, 7}}},  // 22 Text.Earthquake
    {1, 350, {{1, 4}, {1, 4}, {1, 4}, {0, 0}, {0, 0}, {2, 2}, {1, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 4}, {-1, 0}, {0, 0}, {0, 0}, {2, 0}}},  // 23 Text.SentryGun
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 5}, {-1, 0}, {0, 0}, {0, 0}, {1, 3}}},  // 24 Text.Worship
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 8}, {-1, 0}, {0, 0}, {0, 0}, {0, 3}}},  // 25 Text.Ferrets
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 4}, {-1, 0}, {0, 0}, {0, 0}, {1, 2}}},  // 26 Text.MarkedForDeath
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {-1, 0}, {0, 0}, {0, 0}, {2, 4}}},  // 27 Text.Termites
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {2, 0}, {2, 0}, {2, 0}}},  // 28 Text.Boomerang
    {1, 1, {{1, 0}, {0, 0}, {1, 1}, {0, 0}, {3, 0}, {1, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 0}, {1, 4}, {-1, 0}, {-1, 0}, {0, 0}, {2, 4}}},  // 29 Text.BaseballBat
    {1, 350, {{1, 6}, {1, 3}, {1, 4}, {0, 0}, {0, 0}, {0, 0}, {1, 3}, {1, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {0, 0}, {0, 0}, {1, 8}}},  // 30 Text.SuperSheep
    {1, 140, {{5, 0}, {3, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}, {-1, 0}, {1, 0}, {1, 0}, {5, 0}}},  // 31 Text.PetrolBomb
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 5}, {-1, 0}, {0, 0}, {0, 0}, {0, 0}}},  // 32 Text.Steal
    {1, 630, {{1, 2}, {1, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {1, 0}, {1, 0}, {1, 0}}},  // 33 Text.BuffaloOfLies
    {1, 1400, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 12}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {0, 0}, {0, 0}, {0, 0}}},  // 34 Text.Vorsheen
    {1, 1050, {{0, 0}, {1, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 2}, {1, 0}, {1, 3}, {0, 0}, {0, 0}, {0, 0}, {1, 8}, {-1, 0}, {0, 0}, {0, 0}, {1, 5}}},  // 35 Text.NapalmStrike
    {1, 350, {{3, 0}, {1, 0}, {1, 3}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {0, 0}, {2, 0}, {0, 0}, {1, 5}, {1, 5}, {2, 0}, {-1, 0}, {0, 0}, {0, 0}, {2, 0}}},  // 36 Text.Electromagnet
    {1, 1, {{-1, 0}, {5, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}, {5, 0}, {6, 0}, {-1, 0}, {0, 0}, {0, 0}, {2, 0}, {-1, 0}, {-1, 0}, {0, 0}, {6, 0}}},  // 37 Text.Rope
    {1, 1, {{5, 0}, {3, 0}, {3, 0}, {5, 0}, {2, 0}, {2, 0}, {2, 0}, {0, 0}, {8, 0}, {0, 0}, {3, 0}, {3, 0}, {4, 0}, {-1, 0}, {4, 0}, {0, 0}, {4, 0}}},  // 38 Text.Girder
    {1, 1, {{2, 0}, {1, 0}, {0, 0}, {0, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {5, 0}, {0, 0}, {0, 0}, {1, 0}, {-1, 0}, {6, 0}, {3, 0}, {2, 0}}},  // 39 Text.JetPack
    {1, 1, {{4, 0}, {2, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 5}, {3, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 0}, {-1, 0}, {10, 0}, {-1, 0}, {2, 0}}},  // 40 Text.Teleport
    {1, 490, {{2, 0}, {2, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 0}, {1, 0}, {2, 0}, {0, 0}, {1, 0}, {1, 0}, {2, 0}, {-1, 0}, {6, 0}, {0, 0}, {3, 0}}},  // 41 Text.Parachute
    {1, 1, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {0, 0}, {-1, 0}}},  // 42 Text.SkipGo
    {1, 1, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},  // 43 Text.Surrender
    {1, 350, {{-1, 0}, {-1, 0}, {3, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {2, 0}, {2, 0}, {3, 0}, {-1, 0}, {1, 0}, {1, 0}, {4, 0}}},  // 44 Text.PneumaticDrill
    {1, 350, {{1, 4}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {1, 3}, {1, 4}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 5}, {-1, 0}, {0, 0}, {0, 0}, {1, 0}}},  // 45 Text.LightningStrike
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 2}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, 0}, {0, 0}, {0, 0}, {1, 0}}},  // 46 Text.BridgeKit
    {1, 350, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {-1, 0}, {0, 0}, {0, 0}, {1, 2}}},  // 47 Text.Invisibility
    {1, 350, {{2, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {-1, 0}, {1, 0}, {1, 0}, {1, 0}}},  // 48 Text.EmergencyTeleport
};

// Builds a set with one bit per table, so an exception can name several tables in one number.
// Close Quarters is 4 and Gun Show is 5, so the two together give 16 + 32 = 48. An empty list
// gives 0, which matches no table.
constexpr uint32_t Tables(std::initializer_list<WeaponTable> tables)
{
    uint32_t mask = 0;
    for (WeaponTable t : tables) mask |= 1u << t;
    return mask;
}

// Weights that differ from a weapon's own: the weapon, the tables and the weight there.
struct WeightException {
    // A row number of kWeaponRows.
    uint32_t uWeapon;
    // A mask made by Tables, not a single WeaponTable value; storing a bare enumerator here would
    // select the wrong tables.
    uint32_t uTables;
    // Replaces the row's weight outright and is not multiplied with it, so it can raise a weight
    // as well as lower it.
    float fWeight;
};

// Bits 4, 5, 7, 8, 14 and 15, or 0xC1B0. Death From Above is left out, so rows 0, 2 and 10 keep
// their own weight of 1 there.
constexpr uint32_t kNoFireWeapons = Tables({kTableCloseQuarters, kTableGunShow, kTableLightSide, kTableDarkSide, kTableSurvival, kTableSurvivalAI});
// Differs from the set above by one swap: Death From Above is in and Light Side is out.
constexpr uint32_t kNoMelee = Tables({kTableCloseQuarters, kTableGunShow, kTableDeathFromAbove, kTableDarkSide, kTableSurvival, kTableSurvivalAI});
// The tables that the two sets above have in common. It serves row 11 as well as rows 3 and 4.
constexpr uint32_t kNoClusters = Tables({kTableCloseQuarters, kTableGunShow, kTableDarkSide, kTableSurvival, kTableSurvivalAI});
// Close Quarters is not in this set, so rows 42 and 43 keep a weight of 1 there, while the other
// tables of the exceptions get 0.
constexpr uint32_t kNoSkipping = Tables({kTableGunShow, kTableDeathFromAbove, kTableLightSide, kTableDarkSide, kTableSurvival, kTableSurvivalAI});

// Weight takes the first entry that fits, so order would matter if two entries shared a weapon and
// a table. None do now: weapons 5, 14, 16 and 18 have several entries, but their table sets do not
// overlap. Weapon 16 shows a raised weight, from 1/700 to 0.2 in three tables. Tables not named in
// any entry, such as Easy or Turn Based, use the rows' weights throughout.
const WeightException kWeightExceptions[] = {
    {0, kNoFireWeapons, 0.0f},
    {2, kNoFireWeapons, 0.0f},
    {10, kNoFireWeapons, 0.0f},
    {9, kNoMelee, 0.0f},
    {15, kNoMelee, 0.0f},
    {1, Tables({kTableCloseQuarters, kTableGunShow}), 0.0f},
    {3, kNoClusters, 0.0f},
    {4, kNoClusters, 0.0f},
    {11, kNoClusters, 0.0f},
    {5, Tables({kTableCloseQuarters, kTableGunShow, kTableDeathFromAbove}), 0.0f},
    {5, Tables({kTableLightSide, kTableDarkSide, kTableSurvival, kTableSurvivalAI}), 1.0f},
    {6, Tables({kTableCloseQuarters}), 0.0f},
    {7, Tables({kTableCloseQuarters, kTableGunShow, kTableDeathFromAbove, kTableLightSide, kTableDarkSide, kTableSurvival, kTableSurvivalAI}), 0.0f},
    {8, Tables({kTableGunShow, kTableDeathFromAbove, kTableLightSide}), 0.0f},
    {12, Tables({kTableLightSide}), 0.0f},
    {38, Tables({kTableLightSide}), 0.0f},
    {13, Tables({kTableDeathFromAbove}), 0.0f},
    {29, Tables({kTableDeathFromAbove}), 0.0f},
    {41, Tables({kTableDeathFromAbove}), 0.0f},
    {14, Tables({kTableCloseQuarters}), 0.5f},
    {14, Tables({kTableDeathFromAbove}), 0.0f},
    {16, Tables({kTableCloseQuarters, kTableGunShow, kTableDeathFromAbove, kTableLightSide}), 0.0f},
    {16, Tables({kTableDarkSide, kTableSurvival, kTableSurvivalAI}), 0.2f},
    {18, Tables({kTableCloseQuarters}), 0.0f},
    {18, Tables({kTableGunShow, kTableLightSide}), 0.5f},
    {18, Tables({kTableDeathFromAbove}), 1.0f},
    {39, Tables({kTableCloseQuarters}), 0.0f},
    {42, kNoSkipping, 0.0f},
    {43, kNoSkipping, 0.0f},
};

// Without the extra weapons these turn-based entries never come in crates, and the last four
// are not handed out either.
const uint32_t kExtraWeaponsNoWeight[] = {20, 25, 32};
// These four have ammo in the turn-based column, for example {2, 4} in row 27, so their ammo has
// to be cleared as well. The three in the list above already have ammo 0 there and need only their
// weight removed.
const uint32_t kExtraWeaponsNoAmmo[] = {24, 26, 27, 47};

// Searches the exceptions first and falls back to the weapon's row. For weapon 14 in Close
// Quarters the mask is 16, and 16 shifted right by 4 is 1, so the result is 0.5. In the Easy table
// no bit matches and the row's 1/1 gives 1.0. The weapon must be below kNumWeapons, because the
// row lookup does not check it.
float Weight(uint32_t weapon, WeaponTable table)
{
    for (const WeightException& e : kWeightExceptions)
        if (e.uWeapon == weapon && (e.uTables >> table & 1u)) return e.fWeight;
    const WeaponRow& row = kWeaponRows[weapon];
    // Both parts become float before the division, as integer division would turn 1/350 into 0
    // instead of about 0.00286.
    return static_cast<float>(row.uWeightNum) / static_cast<float>(row.uWeightDen);
}

// Appends one entry per weapon in row order, so in a list that starts empty the position is the
// weapon's index. The list is not cleared first: filling the same scheme twice would leave two
// entries for each weapon.
void AddWeapons(SchemeData* pScheme, WeaponTable table, bool extraWeapons = true)
{
    for (uint32_t w = 0; w < GameDataMan::kNumWeapons; ++w) {
        const WeaponCell& cell = kWeaponRows[w].aCells[table];
        // A new entry on each pass, so changing one scheme's weapon later does not touch another
        // scheme.
        QimPtr<WeaponSchemeData> entry = CreateDataObject<WeaponSchemeData>();
        // Unlimited ammo, -1, arrives as 0xFFFFFFFF, while a count such as 5 stays 5.
        entry->SetAmmo(static_cast<uint32_t>(static_cast<int32_t>(cell.nAmmo)));
        entry->SetTurnDelay(cell.uDelay);
        entry->SetChanceInCrateWeight(Weight(w, table));
        // Comes after the table values have been set, so that these zeros replace them. The lists
        // were chosen for the turn-based column but would apply to whatever table is passed with
        // false.
        if (!extraWeapons) {
            for (uint32_t n : kExtraWeaponsNoWeight)
                if (n == w) entry->SetChanceInCrateWeight(0.0f);
            for (uint32_t n : kExtraWeaponsNoAmmo)
                if (n == w) {
                    // The turn delay is left alone. Row 27 goes from ammo 2 and weight 1/350 to 0
                    // and 0 and keeps its delay of 4.
                    entry->SetAmmo(0);
                    entry->SetChanceInCrateWeight(0.0f);
                }
        }
        pScheme->m_WeaponData.Append(entry);
    }
}

}  // namespace

// This and the wrappers below up to AddSurvivalAIWeapons each tie a scheme to one column. They
// leave extraWeapons at its default of true, so their entries hold the table values whatever the
// lock flag says.
void GameDataMan::AddEasyWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableEasy); }
void GameDataMan::AddNormalWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableNormal); }
void GameDataMan::AddProWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTablePro); }
void GameDataMan::AddBnGWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableBnG); }
void GameDataMan::AddCloseQuartersWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableCloseQuarters); }
void GameDataMan::AddGunShowWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableGunShow); }
void GameDataMan::AddDeathFromAboveWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableDeathFromAbove); }
void GameDataMan::AddLightSideWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableLightSide); }
void GameDataMan::AddDarkSideWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableDarkSide); }
void GameDataMan::AddCrateShowerWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableCrateShower); }
// The column's name differs from the method's; the Forts Pro method below has a column of its own.
void GameDataMan::AddFortsWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableVidar); }
void GameDataMan::AddFortsProWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableFortsPro); }
void GameDataMan::AddWarzoneWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableWarzone); }
void GameDataMan::AddFullPellumageWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableFullPellumage); }
void GameDataMan::AddSurvivalWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableSurvival); }
void GameDataMan::AddSurvivalAIWeapons(SchemeData* pScheme) { AddWeapons(pScheme, kTableSurvivalAI); }

// Reads the lock flag once, at the time of the call. Entries already in a scheme do not follow a
// later change of the flag, so the scheme's weapons would have to be built anew to pick it up.
void GameDataMan::AddTurnBasedWeapons(SchemeData* pScheme) const
{
    // With the flag set the column is used as it stands. Without it seven weapons get crate weight
    // 0, and four of those lose their ammo too.
    AddWeapons(pScheme, kTableTurnBased, GetLockFlag(kLockFlagExtraWeapons));
}
