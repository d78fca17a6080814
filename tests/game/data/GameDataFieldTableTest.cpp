// The field lists of the nine data classes, created by class id, against a table transcribed
// by hand from the classes' documented fields: name, position, flags (0x08 single, 0x09
// array, 0x18 a single reference the stream may carry empty), type code, sub-type and declared
// default.
#include <cstring>
#include <vector>

#include "tests/game/data/GameDataTest.h"

namespace {

// Type codes.
constexpr uint32_t B = 1, U8 = 4, U16 = 6, I32 = 7, U32 = 8, U64 = 10, F32 = 11, S = 15, E = 22, C = 24;

// One expected field. Its place in the row's list is its expected index, so the order of the
// entries matters as much as their contents. The test reads these values as exact: one extra flag
// bit or a different type code fails.
struct FieldRow {
    const char* pName;
    uint8_t uFlags;
    uint32_t uTypeCode;
    const char* pSubType;  // referenced class or enum, else null
    // Compared only for single numbers, Booleans and enums, so HealthPerPellum holds 100 and
    // VictoryDance 255. For strings, references and arrays the 0 is a filler that no check reads.
    // A float default other than zero would have to be written as its bit pattern, 0x3F800000 for
    // 1.0f, and not as 1.
    uint64_t uDefault;     // the bits of the declared default (single numbers, Booleans, enums)
};

// One expected class: the id it is created by, the name its class object must report, and its
// complete field list. A field added to a class has to be added here at the same position, or the
// count check stops the test.
struct ClassRow {
    const GUID* pClassId;
    const char* pName;
    std::vector<FieldRow> fields;
};

// Built at the first call and kept for the whole run, so the returned reference stays valid and
// callers may hold on to rows and their strings.
const std::vector<ClassRow>& Expected()
{
    static const std::vector<ClassRow> s_rows = {
        {&CLSID_StringName, "StringName", {{"Name", 0x08, S, nullptr, 0}, {"Translatable", 0x08, B, nullptr, 0}}},
        {&CLSID_RankData,
         "RankData",
         {{"RankPoints", 0x08, U32, nullptr, 0},
          {"GamesPlayed", 0x08, U32, nullptr, 0},
          {"GamesWon", 0x08, U32, nullptr, 0},
          {"GamesDrawn", 0x08, U32, nullptr, 0},
          {"PellumsKilled", 0x08, U32, nullptr, 0},
          {"PellumsLost", 0x08, U32, nullptr, 0}}},
        {&CLSID_TeamData,
         "TeamData",
         {{"TeamName", 0x08, S, nullptr, 0},
          {"TeamNameId", 0x08, S, nullptr, 0},
          {"PellumNames", 0x09, S, nullptr, 0},
          {"DeathMatchRank", 0x18, C, "RankData", 0},
          {"TotalMatchRank", 0x18, C, "RankData", 0},
          {"NetworkRank", 0x18, C, "RankData", 0},
          {"GraveStone", 0x08, U32, nullptr, 0},
          {"sSpeechBank", 0x08, S, nullptr, 0},
          {"sSpeechBankPackage", 0x08, S, nullptr, 0},
          {"Control", 0x08, U32, nullptr, 0},
          {"PlayerID", 0x08, U32, nullptr, 0},
          {"PellumsHealth", 0x08, U32, nullptr, 0},
          {"ArtilleryMode", 0x08, B, nullptr, 0},
          {"CurrentChallenge", 0x08, U32, nullptr, 0},
          {"ChallengesCompleted", 0x08, U64, nullptr, 0},
          {"CurrentWarZone", 0x08, U32, nullptr, 0},
          {"WarZoneCompleted", 0x08, U64, nullptr, 0},
          {"VictoryDance", 0x08, U32, nullptr, 255},
          {"Fort", 0x08, U32, nullptr, 0},
          {"AlliedGroup", 0x08, U32, nullptr, 0},
          {"Helmet", 0x08, U32, nullptr, 0},
          {"Skin", 0x08, U32, nullptr, 0},
          {"CurrentTutorial", 0x08, U32, nullptr, 0},
          {"Affiliation", 0x08, U8, nullptr, 0},
          {"NumPellums", 0x08, U32, nullptr, 0},
          {"DefaultTeam", 0x08, B, nullptr, 0}}},
        {&CLSID_WeaponSchemeData,
         "WeaponSchemeData",
         {{"Ammo", 0x08, U32, nullptr, 0},
          {"TurnDelay", 0x08, U32, nullptr, 0},
          {"ChanceInCrateWeight", 0x08, F32, nullptr, 0}}},
        {&CLSID_SchemeData,
         "SchemeData",
         {{"SchemeName", 0x08, C, "StringName", 0},
          {"WeaponData", 0x09, C, "WeaponSchemeData", 0},
          {"SchemeHelp", 0x08, S, nullptr, 0},
          {"SchemeHelpNet", 0x08, S, nullptr, 0},
          {"HotSeatTime", 0x08, F32, nullptr, 0},
          {"RoundTime", 0x08, F32, nullptr, 0},
          {"TurnTime", 0x08, F32, nullptr, 0},
          {"RetreatTime", 0x08, F32, nullptr, 0},
          {"MineDetonateTime", 0x08, U32, nullptr, 0},
          {"HealthPerPellum", 0x08, U32, nullptr, 100},
          {"RoundsToWin", 0x08, U32, nullptr, 0},
          {"ReadOnly", 0x08, B, nullptr, 0},
          {"CratesPerTurn", 0x08, U32, nullptr, 1},
          {"WeaponCrateChancePC", 0x08, U32, nullptr, 25},
          {"UtilityCrateChancePC", 0x08, U32, nullptr, 25},
          {"HealthCrateChancePC", 0x08, U32, nullptr, 25},
          {"HealthInCrates", 0x08, U32, nullptr, 25},
          {"GameType", 0x08, U32, nullptr, 0},
          {"LockedLevel", 0x08, U32, nullptr, 0},
          {"ArtilleryMode", 0x08, B, nullptr, 0},
          {"DudMines", 0x08, B, nullptr, 1},
          {"DestructibleLand", 0x08, B, nullptr, 1},
          {"FallDamage", 0x08, B, nullptr, 1},
          {"RandomWeapons", 0x08, B, nullptr, 0},
          {"MagnetsOnLand", 0x08, U32, nullptr, 0},
          {"SentryGunsOnLand", 0x08, U32, nullptr, 0},
          {"NumberOfMines", 0x08, U32, nullptr, 4},
          {"NumberOfDrums", 0x08, U32, nullptr, 4}}},
        {&CLSID_TrophyData,
         "TrophyData",
         {{"uTotalKills", 0x08, U8, nullptr, 0},
          {"uKillThisTurn", 0x08, U8, nullptr, 0},
          {"uChallengesCompleted", 0x08, U32, nullptr, 0},
          {"uWarzonesCompleted", 0x08, U32, nullptr, 0},
          {"uTotalDamageDealt", 0x08, U32, nullptr, 0},
          {"uTotalDamageReceived", 0x08, U32, nullptr, 0},
          {"uTotalNonGrenadesUsed", 0x08, U32, nullptr, 0},
          {"uTotalNonProdUsed", 0x08, U32, nullptr, 0},
          {"uTotalNonBazookaUsed", 0x08, U32, nullptr, 0},
          {"uTotalWaterKills", 0x08, U32, nullptr, 0},
          {"uSheepDeployed", 0x08, U32, nullptr, 0},
          {"uFireWeaponsUsed", 0x08, U32, nullptr, 0},
          {"uNinjaRopesUsed", 0x08, U32, nullptr, 0},
          {"uCashSpent", 0x08, U32, nullptr, 0},
          {"uWeaponUtilitiesUsedLo", 0x08, U32, nullptr, 0},
          {"uWeaponUtilitiesUsedHi", 0x08, U32, nullptr, 0},
          {"ChallengeTimes", 0x09, I32, nullptr, 0},
          {"WarZoneTimes", 0x09, I32, nullptr, 0},
          {"OnlineGamesPlayed", 0x09, I32, nullptr, 0},
          {"OnlineGamesWon", 0x09, I32, nullptr, 0},
          {"OnlineKills", 0x09, I32, nullptr, 0},
          {"OnlineDamage", 0x09, I32, nullptr, 0},
          {"RankingTableNPID", 0x09, S, nullptr, 0},
          {"RankingTableSize", 0x09, U32, nullptr, 0},
          {"RankingTablePosition", 0x09, U32, nullptr, 0},
          {"RankingTableSlot", 0x09, U16, nullptr, 0},
          {"RankingTableRefreshGames", 0x09, U16, nullptr, 0}}},
        {&CLSID_SaveGameData,
         "SaveGameData",
         {{"Team", 0x09, C, "TeamData", 0},
          {"Scheme", 0x09, C, "SchemeData", 0},
          {"CurrentTrophyData", 0x08, C, "TrophyData", 0},
          {"CurrentSchemeIndex", 0x08, U32, nullptr, 0},
          {"CurrentTeamIndex", 0x08, U32, nullptr, 0},
          {"SfxVolume", 0x08, F32, nullptr, 0},
          {"MusicVolume", 0x08, F32, nullptr, 0},
          {"nChallengesCompleted", 0x08, U32, nullptr, 0},
          {"nUnlockToDo", 0x08, U32, nullptr, 0},
          {"nLockFlags1", 0x08, U32, nullptr, 1},
          {"nLockFlags2", 0x08, U32, nullptr, 0},
          {"nLockFlags3", 0x08, U32, nullptr, 0},
          {"Gold", 0x08, U32, nullptr, 0},
          {"LanguageId", 0x08, U32, nullptr, 0},
          {"bHudEnabled", 0x08, B, nullptr, 1},
          {"bVibrate", 0x08, B, nullptr, 0},
          {"bMusic", 0x08, B, nullptr, 1},
          {"bSFX", 0x08, B, nullptr, 1},
          {"bShowHints", 0x08, B, nullptr, 1}}},
        {&CLSID_GameData,
         "GameData",
         {{"Team", 0x09, C, "TeamData", 0},
          {"NumPellums", 0x08, U32, nullptr, 0},
          {"RandomSeed", 0x08, U32, nullptr, 0},
          {"Scheme", 0x08, C, "SchemeData", 0},
          {"ThemeName", 0x08, S, nullptr, 0},
          {"Difficulty", 0x08, E, "GameDifficultyEnum", 0},
          {"CurrentTeam", 0x08, U32, nullptr, 0},
          {"CheatMask", 0x08, E, "CheatEnum", 0},
          {"RandLandUpdateHack", 0x08, U32, nullptr, 0},
          {"RandLandSeed", 0x08, U32, nullptr, 0},
          {"UIScreen", 0x08, E, "UIReturnScreen", 0},
          {"LevelType", 0x08, E, "LevelType", 0},
          {"LevelCode", 0x08, U32, nullptr, 0},
          {"LevelFile", 0x08, S, nullptr, 0},
          {"LogicType", 0x08, E, "LogicType", 0},
          {"CurrentChallenge", 0x08, U32, nullptr, 0},
          {"CurrentWarZone", 0x08, U32, nullptr, 0},
          {"NumLandscapeMines", 0x08, U32, nullptr, 0},
          {"NumLandscapeObjects", 0x08, U32, nullptr, 0},
          {"NumLandscapeBarrels", 0x08, U32, nullptr, 0},
          {"NumLandscapeGuns", 0x08, U32, nullptr, 0},
          {"NumLandscapeMagnets", 0x08, U32, nullptr, 0},
          {"WarzoneGame", 0x08, B, nullptr, 0}}},
        {&CLSID_GameFeedbackData,
         "GameFeedbackData",
         {{"UIScreen", 0x08, E, "UIReturnScreen", 0}, {"ShowChallengeMessage", 0x08, B, nullptr, 0}}},
    };
    return s_rows;
}

// Adds nothing to its base; it gives these tests a suite name of their own while keeping the
// base's set-up.
class GameDataFieldTableTest : public GameDataTest {};

// Creates each class the way a loader would, from its id alone, then walks from the object to its
// class description and compares that with the table. Going through an instance also proves that
// the id is registered and leads to the right class.
TEST_F(GameDataFieldTableTest, EveryClassMadeByIdHasItsFieldList)
{
    for (const ClassRow& row : Expected()) {
        // Names the class in every failure message below, and the inner trace adds the field.
        // Without them a failing line in these loops would not tell which row it belongs to.
        SCOPED_TRACE(row.pName);
        // Holds the reference for the rest of this pass. The raw object pointer taken from it
        // below is usable only as long as this one lives.
        QimPtr<IUnknown> made = QimCreateInstance(*row.pClassId);
        ASSERT_TRUE(made);
        // A static_cast checks nothing at run time, so the steps must follow the real inheritance:
        // from the plain interface to IXSerializable, and from there to the container. A row for a
        // class that is not an XContainer would break here without any message.
        auto* object = static_cast<XContainer*>(static_cast<IXSerializable*>(made.get()));
        XContainerClass* cls = object->GetContainerClass();
        EXPECT_STREQ(cls->GetName(), row.pName);
        // The direct parent must be XContainer itself. With no data class in between, a field
        // missing from a row cannot be excused as inherited.
        EXPECT_EQ(cls->GetParent(), XContainer::GetClassObject());
        EXPECT_EQ(cls->GetKind(), kClassKindContainer);
        // Compares the sixteen bytes and not the pointers, as the class may keep its id at another
        // address.
        EXPECT_EQ(std::memcmp(cls->GetClassId(), row.pClassId, sizeof(GUID)), 0);
        // Has to stop the test on a mismatch, since the loop below takes its bound from the table
        // and would otherwise ask the class for fields it does not have.
        ASSERT_EQ(cls->GetAllFieldCount(), row.fields.size());
        for (uint32_t i = 0; i < row.fields.size(); ++i) {
            const FieldRow& want = row.fields[i];
            const XFieldDescriptor* f = cls->GetField(i);
            SCOPED_TRACE(want.pName);
            EXPECT_STREQ(f->GetName(), want.pName);
            // The descriptor's own index must agree with the position it was fetched from.
            EXPECT_EQ(f->GetIndex(), i);
            EXPECT_EQ(f->GetFlags(), want.uFlags);
            EXPECT_EQ(f->GetType()->GetTypeCode(), want.uTypeCode);
            const XSubType* sub = f->GetInfo()->pSubType;
            if (want.pSubType) {
                // Must be an ASSERT, because the next line reads through the pointer.
                ASSERT_NE(sub, nullptr);
                EXPECT_STREQ(sub->pName, want.pSubType);
            } else {
                // A plain field must have no sub-type at all, so one attached to a number or
                // string by mistake is caught as well.
                EXPECT_EQ(sub, nullptr);
            }
            // An array has no single default to compare. This also guards the cast below, which is
            // meant for single fields only: 0x09 contains the array bit, while 0x08 and 0x18 do
            // not.
            if (want.uFlags & kFieldFlagArray) continue;
            const void* d = static_cast<const XSFDescriptor*>(f)->GetDefault();
            // The default's address is untyped, and the type code decides how it is read. Strings
            // are objects and references are pointers, so neither can be compared as plain bits
            // like the numbers.
            if (want.uTypeCode == S) {
                EXPECT_STREQ(static_cast<const XString*>(d)->c_str(), "");
            } else if (want.uTypeCode == C) {
                // The address leads to the stored reference, not to an object, hence the extra
                // pointer level. Every single reference defaults to null, whether or not the
                // stream may carry it empty.
                EXPECT_EQ(*static_cast<IXSerializable* const*>(d), nullptr);
            } else {
                // Cleared first, because the copy fills only as many bytes as the type has. A
                // four-byte default of 100 then reads as 100 and a one-byte true as 1, with the
                // upper bytes 0. This relies on the low byte coming first in memory.
                uint64_t bits = 0;
                std::memcpy(&bits, d, f->GetType()->GetSize());
                EXPECT_EQ(bits, want.uDefault);
            }
        }
    }
}

// A GUID begins with one 32-bit and two 16-bit integers, followed by eight single bytes. On a
// little-endian machine the integers lie in memory with their low byte first, so the arrays here
// are in memory order and differ from the printed form in the first three groups.
TEST_F(GameDataFieldTableTest, ClassIdsHoldTheirFirstGroupsLeastSignificantByteFirst)
{
    const uint8_t team[16] = {0x46, 0x46, 0xFC, 0xDB, 0x67, 0x0D, 0x38, 0x48,
                              0xB4, 0xDC, 0x5E, 0x67, 0x62, 0x4B, 0x5D, 0x7B};
    EXPECT_EQ(std::memcmp(&CLSID_TeamData, team, 16), 0);
    const uint8_t game[16] = {0x67, 0x88, 0x09, 0x98, 0xDD, 0xF1, 0x0A, 0x44,
                              0x8A, 0x9B, 0xB9, 0x31, 0x41, 0x6B, 0x5D, 0x38};
    // The id used for creation and the one the class object reports are checked against the same
    // bytes, so the two cannot drift apart.
    EXPECT_EQ(std::memcmp(TeamData::GetClassObject()->GetClassId(), team, 16), 0);
    EXPECT_EQ(std::memcmp(&CLSID_GameData, game, 16), 0);
}

// An item's position in the list is its numeric value, so an item inserted or moved would change
// the meaning of the values behind it. The names are therefore compared by index.
TEST_F(GameDataFieldTableTest, EnumerationsListTheirItemsInValueOrder)
{
    struct EnumRow {
        const XSubType* pType;
        const char* pName;
        std::vector<const char*> items;
    };
    const EnumRow rows[] = {
        {&g_SubType_LogicType, "LogicType",
         {"kLogicTypeTurn", "kLogicTypeTutorial", "kLogicTypeChallenge", "kLogicTypeFireingRange", "kLogicTypeSurvival",
          "kLogicTypeWarZone"}},
        {&g_SubType_GameDifficultyEnum, "GameDifficultyEnum",
         {"kGamePro", "kGameIntermediate", "kGameBeginner", "kNumGameDifficulties"}},
        {&g_SubType_LevelType, "LevelType",
         {"kLevelTypeElectRand", "kLevelTypeQuickRand", "kLevelTypeFixedRand", "kLevelTypeImageFile",
          "kLevelTypeFortified"}},
        {&g_SubType_UIReturnScreen, "UIReturnScreen",
         {"kSplashScreen", "kMainMenu", "kQuickGame", "kPlayGame", "kWifi", "kChallenge", "kTutorialReturn",
          "kPlayerReview", "kUpsellScreen", "kSurvival", "kWarZone"}},
        {&g_SubType_CheatEnum, "CheatEnum",
         {"kNoCheats", "kCheatLandscape001", "kCheatLandscape002", "kCheatLandscape003", "kCheatLandscape004",
          "kCheatLandscape005", "kCheatLandscape006", "kCheatLandscape007", "kCheatLandscape008",
          "kCheatLandscape009", "kCheatLandscape010", "kCheatLandscape011", "kCheatLandscape012",
          "kCheatChallengeSoak", "kNumCheatsPlusOne"}},
    };
    for (const EnumRow& row : rows) {
        SCOPED_TRACE(row.pName);
        EXPECT_STREQ(row.pType->pName, row.pName);
        for (size_t i = 0; i < row.items.size(); ++i) EXPECT_STREQ(row.pType->ppItems[i], row.items[i]);
        // The list ends with a null entry. LogicType has six items, so entry 6 must be null; an
        // item added at the end without a change here is caught by this line.
        EXPECT_EQ(row.pType->ppItems[row.items.size()], nullptr);
    }
    // Ties the name lists to the compiled constants. CheatEnum lists fifteen names, so the last
    // has index 14, and kWarZone is the eleventh screen, index 10.
    EXPECT_EQ(kNumCheatsPlusOne, 14u);
    EXPECT_EQ(kWarZone, 10u);
}

}  // namespace
