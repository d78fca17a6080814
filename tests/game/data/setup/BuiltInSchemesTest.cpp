// The seventeen weapon tables against a transcription of them, the fifteen built-in schemes
// and user schemes made from them.
#include <bit>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/game/data/setup/GameDataManTest.h"

namespace {

class BuiltInSchemesTest : public GameDataManTest {};

// The crate weight is held as the bits of its float, so tables are compared exactly and a rounding
// difference in the last place counts as an error.
struct Cell {
    uint32_t uAmmo, uDelay, uWeightBits;
    bool operator==(const Cell&) const = default;
};

// Rows of weapons, columns of tables, from the fixture.
std::vector<std::vector<Cell>> ReadFixture()
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "BuiltInWeaponTables.csv");
    std::vector<std::vector<Cell>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string field;
        // The first field of a row is a label and is dropped, so column 0 of the result is table
        // 0.
        std::getline(fields, field, ',');
        std::vector<Cell>& row = rows.emplace_back();
        while (std::getline(fields, field, ',')) {
            // Read as signed so that a cell may say -1, which the cast below turns into
            // 0xFFFFFFFF.
            long ammo = 0;
            unsigned delay = 0, bits = 0;
            // An EXPECT, since ASSERT cannot be used in a function that returns a value. A cell
            // that does not parse still adds an entry, so the columns after it keep their places.
            EXPECT_EQ(std::sscanf(field.c_str(), "%ld/%u/%x", &ammo, &delay, &bits), 3) << field;
            row.push_back({static_cast<uint32_t>(ammo), delay, bits});
        }
    }
    return rows;
}

// Runs one table function on a fresh scheme and returns its entries in order, so the position in
// the result is the weapon's index.
std::vector<Cell> Cells(void (*add)(SchemeData*))
{
    QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
    add(scheme);
    std::vector<Cell> cells;
    for (const WeaponSchemeData* e : scheme->m_WeaponData)
        cells.push_back({e->GetAmmo(), e->GetTurnDelay(), std::bit_cast<uint32_t>(e->GetChanceInCrateWeight())});
    return cells;
}

TEST_F(BuiltInSchemesTest, EveryWeaponTableEqualsItsTranscription)
{
    MakeStore();
    const auto fixture = ReadFixture();
    ASSERT_EQ(fixture.size(), 49u);
    // The order must match the fixture's columns. The last function needs the manager object, so a
    // lambda without captures wraps it to fit the same pointer type.
    void (*const tables[])(SchemeData*) = {
        &GameDataMan::AddEasyWeapons,          &GameDataMan::AddNormalWeapons,         &GameDataMan::AddProWeapons,
        &GameDataMan::AddBnGWeapons,           &GameDataMan::AddCloseQuartersWeapons,  &GameDataMan::AddGunShowWeapons,
        &GameDataMan::AddDeathFromAboveWeapons, &GameDataMan::AddLightSideWeapons,     &GameDataMan::AddDarkSideWeapons,
        &GameDataMan::AddCrateShowerWeapons,   &GameDataMan::AddFortsWeapons,          &GameDataMan::AddFortsProWeapons,
        &GameDataMan::AddWarzoneWeapons,       &GameDataMan::AddFullPellumageWeapons,  &GameDataMan::AddSurvivalWeapons,
        &GameDataMan::AddSurvivalAIWeapons,    [](SchemeData* s) { g_pGameDataMan->AddTurnBasedWeapons(s); }};
    Man().SetLockFlag(40);
    for (uint32_t t = 0; t < 17; ++t) {
        const std::vector<Cell> cells = Cells(tables[t]);
        // Stops the test before the loop below could read past the end of a short table.
        ASSERT_EQ(cells.size(), 49u);
        for (uint32_t w = 0; w < 49; ++w) EXPECT_EQ(cells[w], fixture[w][t]) << "table " << t << " weapon " << w;
    }
    EXPECT_EQ(fixture[18][0].uWeightBits, 0x3B3B3EE7u);  // 1/350

    // Without the extra weapons exactly the seven named entries differ.
    Man().ClearExtraWeaponsFlag();
    // Index 16 is the turn-based table, the one called on the manager object, and its result
    // changes with the flag just cleared.
    const std::vector<Cell> without = Cells(tables[16]);
    std::vector<uint32_t> differing;
    for (uint32_t w = 0; w < 49; ++w)
        if (!(without[w] == fixture[w][16])) differing.push_back(w);
    EXPECT_EQ(differing, (std::vector<uint32_t>{20, 24, 25, 26, 27, 32, 47}));
    // These three keep their ammo and delay and lose only the crate weight; the four checked next
    // lose their ammo as well. The delay stays in all seven.
    for (uint32_t w : {20u, 25u, 32u}) EXPECT_EQ(without[w], (Cell{fixture[w][16].uAmmo, fixture[w][16].uDelay, 0}));
    for (uint32_t w : {24u, 26u, 27u, 47u}) EXPECT_EQ(without[w], (Cell{0, fixture[w][16].uDelay, 0}));
    EXPECT_EQ(without[24].uDelay, 3u);
}

TEST_F(BuiltInSchemesTest, TheFifteenSchemes)
{
    MakeStore();
    // The position of a row is the scheme's index in the profile, so moving a row breaks the test.
    // The columns hold what differs between schemes; the values common to all fifteen are checked
    // inside the loop.
    const struct {
        const char* pName;
        bool bTranslatable;
        uint32_t uLockedLevel, uGameType, uHealth, uUtility, uWeapon, uMine;
        float fTurn;
    } rows[15] = {{"FEText.Easy", true, 0, 0, 10, 15, 25, 3, 90},
                  {"FEText.Normal", true, 0, 0, 6, 6, 18, 0xFFFFFFFF, 45},
                  {"FEText.Pro", true, 0, 0, 5, 5, 10, 0xFFFFFFFF, 30},
                  {"FEText.BnG", true, 0, 0, 3, 3, 6, 0xFFFFFFFF, 45},
                  {"FEText.CloseQuarters", false, 0, 0, 5, 5, 10, 2, 60},
                  {"FEText.GunShow", false, 0, 0, 5, 5, 10, 0xFFFFFFFF, 60},
                  {"FEText.DeathFromAbove", false, 0, 0, 6, 6, 18, 0xFFFFFFFF, 45},
                  {"FEText.LightSide", false, 0, 0, 5, 10, 15, 0, 45},
                  {"FEText.DarkSide", false, 0, 0, 6, 18, 6, 3, 45},
                  {"FEText.SuddenDeath", false, 0, 0, 5, 20, 25, 3, 45},
                  {"FEText.CrateShower", true, 0, 0, 25, 25, 50, 0xFFFFFFFF, 45},
                  {"FEText.FortsScheme", true, 0, 1, 6, 6, 18, 0xFFFFFFFF, 45},
                  {"FEText.FortsProScheme", true, 36, 1, 5, 0, 10, 0xFFFFFFFF, 30},
                  {"FEText.MenuWarzone", true, 35, 0, 6, 0, 12, 0xFFFFFFFF, 30},
                  {"FEText.FullPellumageScheme", true, 2, 0, 50, 0, 0, 0xFFFFFFFF, 45}};
    for (uint32_t i = 0; i < 15; ++i) {
        const SchemeData* s = Profile().m_Scheme[i];
        SCOPED_TRACE(rows[i].pName);
        EXPECT_STREQ(s->GetSchemeName()->GetName().c_str(), rows[i].pName);
        EXPECT_EQ(s->GetSchemeName()->GetTranslatable(), rows[i].bTranslatable);
        EXPECT_EQ(s->GetLockedLevel(), rows[i].uLockedLevel);
        EXPECT_EQ(s->GetGameType(), rows[i].uGameType);
        EXPECT_EQ(s->GetHealthCrateChancePC(), rows[i].uHealth);
        EXPECT_EQ(s->GetUtilityCrateChancePC(), rows[i].uUtility);
        EXPECT_EQ(s->GetWeaponCrateChancePC(), rows[i].uWeapon);
        EXPECT_EQ(s->GetMineDetonateTime(), rows[i].uMine);
        // Exact comparison of floats is fine here, as small whole numbers have exact
        // representations.
        EXPECT_EQ(s->GetTurnTime(), rows[i].fTurn);
        EXPECT_EQ(s->GetRoundsToWin(), 1u);
        EXPECT_EQ(s->GetHotSeatTime(), 5.0f);
        EXPECT_EQ(s->GetNumberOfDrums(), 4u);
    }
    // Single values outside the table, picked by scheme index: 14 is the full pellumage scheme, 4
    // close quarters, 13 warzone, 0 easy and 10 crate shower.
    EXPECT_STREQ(Profile().m_Scheme[14]->GetSchemeHelp().c_str(), "topsecret");
    EXPECT_STREQ(Profile().m_Scheme[4]->GetSchemeHelpNet().c_str(), "FEText.MeleeInfoNet");
    EXPECT_EQ(Profile().m_Scheme[13]->GetRetreatTime(), 3.0f);
    EXPECT_EQ(Profile().m_Scheme[0]->GetRoundTime(), 20.0f);
    EXPECT_EQ(Profile().m_Scheme[10]->GetCratesPerTurn(), 4u);
}

TEST_F(BuiltInSchemesTest, UserSchemesCopyTheCurrentSchemeAndZeroLockedWeapons)
{
    MakeStore();
    // Pairs of a lock flag and the index of the weapon it unlocks: flag 17, for example, belongs
    // to weapon 18.
    const uint32_t unlockable[6][2] = {{14, 34}, {15, 16}, {16, 30}, {17, 18}, {18, 33}, {19, 4}};
    // Scheme 99 does not exist: scheme 0 is copied and becomes current.
    Profile().SetCurrentSchemeIndex(99);
    // The fifteen built-in schemes take indices 0 to 14, so the first user scheme gets 15.
    EXPECT_EQ(Man().CreateUserScheme("Mine"), 15u);
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 0u);
    SchemeData* copy = Profile().m_Scheme[15];
    SchemeData* easy = Profile().m_Scheme[0];
    // The copy must own its name and weapon entries. If it shared them, naming it "Mine" would
    // rename the easy scheme and zeroing its ammo would take weapons from the original.
    EXPECT_NE(copy->GetSchemeName(), easy->GetSchemeName());
    EXPECT_NE(copy->m_WeaponData[0], easy->m_WeaponData[0]);
    EXPECT_STREQ(copy->GetSchemeName()->GetName().c_str(), "Mine");
    EXPECT_FALSE(copy->GetSchemeName()->GetTranslatable());
    EXPECT_STREQ(easy->GetSchemeName()->GetName().c_str(), "FEText.Easy");
    EXPECT_FALSE(copy->GetReadOnly());
    EXPECT_STREQ(copy->GetSchemeHelpNet().c_str(), "topsecret");
    // None of the six flags is set yet, so all six weapons are at zero in the copy.
    for (auto [flag, weapon] : unlockable) EXPECT_EQ(copy->m_WeaponData[weapon]->GetAmmo(), 0u) << weapon;
    // Weapon 18 is among those zeroed in the copy, and its ammo of 1 in the original shows that
    // the source was not touched.
    EXPECT_EQ(easy->m_WeaponData[18]->GetAmmo(), 1u);

    // From the full arsenal with every weapon but the holy hand grenade unlocked; from the
    // fort-pro scheme always offered.
    for (auto [flag, weapon] : unlockable)
        if (flag != 17) Man().SetLockFlag(static_cast<int32_t>(flag));
    Profile().SetCurrentSchemeIndex(14);
    SchemeData* full = Profile().m_Scheme[Man().CreateUserScheme("All")];
    // Five flags are set by now, so those weapons keep the 0xFFFFFFFF of the source scheme, while
    // weapon 18 is still zeroed.
    for (auto [flag, weapon] : unlockable) EXPECT_EQ(full->m_WeaponData[weapon]->GetAmmo(), flag == 17 ? 0u : 0xFFFFFFFFu);
    // The source scheme has locked level 2 and the one copied next has 36; a user scheme starts at
    // 0 in both cases.
    EXPECT_EQ(full->GetLockedLevel(), 0u);
    Profile().SetCurrentSchemeIndex(12);
    EXPECT_EQ(Profile().m_Scheme[Man().CreateUserScheme("Forts")]->GetLockedLevel(), 0u);
}

}  // namespace
