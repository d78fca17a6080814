// New objects and their values, the counted reference setters, the shared strings and the
// text of enum fields.
#include <cstring>

#include "src/core/text/XTextStream.h"
#include "tests/game/data/GameDataTest.h"

namespace {

class GameDataObjectsTest : public GameDataTest {};

// Counts the objects of a class that are alive at this moment. The tests compare it with exact
// numbers, so an object left over from elsewhere would upset them.
uint32_t Live(QimClass* c) { return c->GetLiveCount(); }

// Returns null for an unknown name. FieldText and the default checks use the result without
// testing it, so a misspelt name is a crash and not a failed expectation.
const XFieldDescriptor* Field(XContainer* object, const char* name)
{
    XContainerClass* cls = object->GetContainerClass();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i)
        if (std::strcmp(cls->GetField(i)->GetName(), name) == 0) return cls->GetField(i);
    return nullptr;
}

// Prints the value the object holds now. To see the declared default instead, ToText is called
// with a null object, as a test below does.
std::string FieldText(XContainer* object, const char* name)
{
    return Printed([&](XTextStream& s) { Field(object, name)->ToText(s, object); });
}

TEST_F(GameDataObjectsTest, NewTeamHasNoRanksNoCreaturesAndDancesNoDance)
{
    QimPtr<TeamData> team = NewData<TeamData>();
    EXPECT_EQ(team->GetVictoryDance(), 255u);
    EXPECT_EQ(team->GetDeathMatchRank(), nullptr);
    EXPECT_EQ(team->GetTotalMatchRank(), nullptr);
    EXPECT_EQ(team->GetNetworkRank(), nullptr);
    EXPECT_EQ(team->m_PellumNames.GetCount(), 0u);
    EXPECT_EQ(team->GetNumPellums(), 0u);
    EXPECT_EQ(team->GetPellumsHealth(), 0u);
    EXPECT_EQ(team->GetChallengesCompleted(), 0u);
    EXPECT_STREQ(team->GetTeamName().c_str(), "");
    EXPECT_EQ(team->GetAffiliation(), 0);
}

TEST_F(GameDataObjectsTest, NewSchemeHasTheRuleDefaults)
{
    QimPtr<SchemeData> s = NewData<SchemeData>();
    EXPECT_EQ(s->GetHealthPerPellum(), 100u);
    EXPECT_EQ(s->GetCratesPerTurn(), 1u);
    EXPECT_EQ(s->GetWeaponCrateChancePC(), 25u);
    EXPECT_EQ(s->GetUtilityCrateChancePC(), 25u);
    EXPECT_EQ(s->GetHealthCrateChancePC(), 25u);
    EXPECT_EQ(s->GetHealthInCrates(), 25u);
    EXPECT_EQ(s->GetNumberOfMines(), 4u);
    EXPECT_EQ(s->GetNumberOfDrums(), 4u);
    EXPECT_TRUE(s->GetDudMines());
    EXPECT_TRUE(s->GetDestructibleLand());
    EXPECT_TRUE(s->GetFallDamage());
    EXPECT_FALSE(s->GetRandomWeapons());
    EXPECT_FALSE(s->GetReadOnly());
    EXPECT_FALSE(s->GetArtilleryMode());
    // Compares bit patterns, so negative zero (0x80000000) would fail here although it equals 0.0f
    // as a number.
    for (float t : {s->GetHotSeatTime(), s->GetRoundTime(), s->GetTurnTime(), s->GetRetreatTime()})
        EXPECT_EQ(std::bit_cast<uint32_t>(t), 0u);
    EXPECT_EQ(s->GetSchemeName(), nullptr);
    EXPECT_EQ(s->m_WeaponData.GetCount(), 0u);
    QimPtr<WeaponSchemeData> w = NewData<WeaponSchemeData>();
    EXPECT_EQ(w->GetAmmo(), 0u);
    EXPECT_EQ(std::bit_cast<uint32_t>(w->GetChanceInCrateWeight()), 0u);
}

TEST_F(GameDataObjectsTest, NewProfileDiffersFromItsDeclaredDefaultsInVibrationAndHints)
{
    QimPtr<SaveGameData> p = NewData<SaveGameData>();
    EXPECT_EQ(p->GetnLockFlags1(), 1u);
    EXPECT_EQ(p->GetnLockFlags2(), 0u);
    EXPECT_TRUE(p->GetbHudEnabled());
    EXPECT_TRUE(p->GetbMusic());
    EXPECT_TRUE(p->GetbSFX());
    EXPECT_TRUE(p->GetbVibrate());
    EXPECT_FALSE(p->GetbShowHints());
    EXPECT_EQ(std::bit_cast<uint32_t>(p->GetSfxVolume()), 0u);
    EXPECT_EQ(std::bit_cast<uint32_t>(p->GetMusicVolume()), 0u);
    EXPECT_EQ(p->m_Team.GetCount(), 0u);
    EXPECT_EQ(p->m_Scheme.GetCount(), 0u);
    EXPECT_EQ(p->GetCurrentTrophyData(), nullptr);
    // The table keeps the other defaults: the field text without an object shows them.
    EXPECT_EQ(*static_cast<const bool*>(static_cast<const XSFDescriptor*>(Field(p, "bVibrate"))->GetDefault()), false);
    // A field has two defaults that need not agree: the constructor's value and the one in its
    // descriptor. Vibration is constructed true but declared false, and hints the other way round.
    // GetDefault returns an untyped pointer, so the cast has to match the field's type.
    EXPECT_EQ(*static_cast<const bool*>(static_cast<const XSFDescriptor*>(Field(p, "bShowHints"))->GetDefault()), true);
}

TEST_F(GameDataObjectsTest, NewGameDataHasItsEnumsAtTheirFirstItems)
{
    QimPtr<GameData> g = NewData<GameData>();
    EXPECT_EQ(g->GetLogicType(), kLogicTypeTurn);
    EXPECT_EQ(g->GetDifficulty(), kGamePro);
    EXPECT_EQ(g->GetLevelType(), kLevelTypeElectRand);
    EXPECT_EQ(g->GetUIScreen(), kSplashScreen);
    EXPECT_EQ(g->GetCheatMask(), kNoCheats);
    EXPECT_EQ(g->GetScheme(), nullptr);
    EXPECT_EQ(g->m_Team.GetCount(), 0u);
    EXPECT_EQ(FieldText(g, "LogicType"), "Turn");
    EXPECT_EQ(FieldText(g, "LevelType"), "ElectRand");
    EXPECT_EQ(FieldText(g, "Difficulty"), "GamePro");  // the items share only their "k"
    QimPtr<GameFeedbackData> f = NewData<GameFeedbackData>();
    EXPECT_EQ(f->GetUIScreen(), kSplashScreen);
    EXPECT_FALSE(f->GetShowChallengeMessage());
}

TEST_F(GameDataObjectsTest, EnumValueWithoutItemPrintsInvalid)
{
    QimPtr<GameData> g = NewData<GameData>();
    g->SetLogicType(static_cast<LogicType>(9));
    EXPECT_EQ(FieldText(g, "LogicType"), "Invalid (9)");
    uint32_t value = 9;
    // The field and the enum's type info word the same bad value differently: ToText gives
    // "Invalid (9)", WriteText "Invalid enum value (9)".
    EXPECT_EQ(Printed([&](XTextStream& s) { XBase::g_EnumTypeInfo.WriteText(s, &value, g_LogicType_Items); }),
              "Invalid enum value (9)");
    // Without an object the field shows its declared default.
    EXPECT_EQ(Printed([&](XTextStream& s) { Field(g, "LogicType")->ToText(s, nullptr); }), "Turn");
}

TEST_F(GameDataObjectsTest, SettingTheRankAlreadyHeldKeepsItAlive)
{
    QimPtr<TeamData> team = NewData<TeamData>();
    // A plain pointer, so that the team's reference is the only one and the count is exactly 1.
    // With a QimPtr here, a wrong release would leave the rank alive and the test would miss it.
    RankData* rank = NewData<RankData>();
    team->SetDeathMatchRank(rank);
    EXPECT_EQ(rank->m_uRefCount, 1u);
    // A setter that released the old rank before adding a reference to the new one would drop the
    // count from 1 to 0 and destroy the object it is about to store.
    team->SetDeathMatchRank(rank);
    // Asks the class first, which does not touch the rank itself.
    EXPECT_EQ(Live(RankData::GetClassObject()), 1u);
    EXPECT_EQ(rank->m_uRefCount, 1u);
    EXPECT_EQ(team->GetDeathMatchRank(), rank);
}

TEST_F(GameDataObjectsTest, ReleasingTheLastTeamReferenceReleasesItsRanksAndNames)
{
    {
        QimPtr<TeamData> team = NewData<TeamData>();
        team->SetDeathMatchRank(NewData<RankData>());
        team->SetTotalMatchRank(NewData<RankData>());
        team->SetNetworkRank(NewData<RankData>());
        // Makes room for four names and returns a pointer to the first, through which the loop
        // fills them in.
        XString* names = team->m_PellumNames.MakeWritable(4);
        for (uint32_t i = 0; i < 4; ++i) names[i] = "Pellum";
        EXPECT_EQ(Live(RankData::GetClassObject()), 3u);
        EXPECT_EQ(Live(TeamData::GetClassObject()), 1u);
    }
    // The team's local pointer has gone with the block. Each rank was held by the team alone, so
    // all three must go with it.
    EXPECT_EQ(Live(RankData::GetClassObject()), 0u);
    EXPECT_EQ(Live(TeamData::GetClassObject()), 0u);
}

TEST_F(GameDataObjectsTest, ReplacingSchemeNameReleasesTheOldOne)
{
    QimPtr<SchemeData> scheme = NewData<SchemeData>();
    scheme->SetSchemeName(NewData<StringName>());
    EXPECT_EQ(Live(StringName::GetClassObject()), 1u);
    StringName* second = NewData<StringName>();
    scheme->SetSchemeName(second);
    // Still one, not two: storing the second name has released the first, which had no other
    // holder.
    EXPECT_EQ(Live(StringName::GetClassObject()), 1u);
    EXPECT_EQ(scheme->GetSchemeName(), second);
    QimPtr<GameData> game = NewData<GameData>();
    game->SetScheme(scheme);
    EXPECT_EQ(scheme->m_uRefCount, 2u);
    // Setting null must give the reference back. The count goes from 2, for the local pointer and
    // the game, down to 1.
    game->SetScheme(nullptr);
    EXPECT_EQ(scheme->m_uRefCount, 1u);
}

TEST_F(GameDataObjectsTest, SetNameWithTheSameTextKeepsOneSharedText)
{
    QimPtr<StringName> name = NewData<StringName>();
    XString text("FEText.Easy");
    name->SetName(text);
    // EXPECT_EQ on two char pointers compares addresses, not characters, so this proves that the
    // text is shared and not copied.
    EXPECT_EQ(name->GetName().c_str(), text.c_str());
    // Hands the object its own text. The setter must cope with an argument that is the very string
    // it is about to replace.
    name->SetName(name->GetName());
    EXPECT_EQ(name->GetName().c_str(), text.c_str());
    name->SetName(XString("Other"));
    EXPECT_STREQ(name->GetName().c_str(), "Other");
    // The local string still holds the old text, so renaming the object must neither free nor
    // overwrite it.
    EXPECT_STREQ(text.c_str(), "FEText.Easy");
}

TEST_F(GameDataObjectsTest, CloneSharesReferencesAndCopiesValues)
{
    QimPtr<GameData> game = PopulatedGameData();
    QimPtr<XContainer> copy = XContainer::Clone(game);
    ASSERT_TRUE(copy);
    auto* g = static_cast<GameData*>(copy.get());
    EXPECT_EQ(g->GetScheme(), game->GetScheme());
    // The same array object, not an equal one, so the teams themselves are not cloned.
    EXPECT_EQ(g->m_Team.GetArray(), game->m_Team.GetArray());
    // The scheme and the team array are shared, so for them this compares objects with themselves.
    // Its real work is on the values stored in the clone itself.
    EXPECT_EQ(DeepDifference(game, g), "");
}

}  // namespace
