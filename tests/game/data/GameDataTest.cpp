/*
 * Builds filled-in game data, carries it through binary and XML files held in memory, and finds
 * the first difference between two object trees. The builders derive their numbers from a seed, so
 * that neighbouring objects differ and a mix-up between them shows. The writers return the whole
 * file as a string, which a test may damage before it passes it to the matching reader.
 * DeepDifference and ElementDifference call each other to follow references down the tree, and an
 * empty result means that the trees are equal.
 */
#include "tests/game/data/GameDataTest.h"

#include <cstdio>
#include <cstring>

#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/core/text/XTextStream.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"

namespace {

// Takes the address from GetBuffer and the length from Stat, then copies. The explicit length
// keeps zero bytes in binary files, and the copy lets the result outlive the stream.
std::string StreamBytes(XMemoryStream* pStream)
{
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    pStream->GetBuffer(&buffer);
    pStream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

// Returns a new object that nobody holds yet. The setter it is passed to takes the reference, so
// the result must not be dropped.
RankData* PopulatedRank(uint32_t seed)
{
    RankData* rank = NewData<RankData>();
    rank->SetRankPoints(1000 + seed);
    rank->SetGamesPlayed(20 + seed);
    rank->SetGamesWon(11 + seed);
    rank->SetGamesDrawn(2 + seed);
    rank->SetPellumsKilled(40 + seed);
    rank->SetPellumsLost(30 + seed);
    return rank;
}

}  // namespace

// The game's classes alone would not do: the tests also create XML readers and writers and memory
// streams, so those classes are queued as well.
void GameDataTest::QueueTestClasses()
{
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    QueueXmlModuleClasses();
    RegisterXmlUnit();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
}

// Like PopulatedRank, returns an object without a holder, which the caller must store or append.
TeamData* GameDataTest::PopulatedTeam(uint32_t seed)
{
    TeamData* team = NewData<TeamData>();
    // Large enough for any seed: the longest text, "FEText.Team4294967295", takes 22 bytes with
    // its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "Team %u", seed);
    team->SetTeamName(XString(text));
    std::snprintf(text, sizeof text, "FEText.Team%u", seed);
    team->SetTeamNameId(XString(text));
    XString* names = team->m_PellumNames.MakeWritable(4);
    for (uint32_t i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "Pellum %u.%u", seed, i);
        names[i] = text;
    }
    // Three consecutive rank seeds per team: team 1 uses 3, 4 and 5, team 2 uses 6, 7 and 8. No
    // two ranks in a set-up are alike, so ranks swapped within a team or between teams are
    // noticed.
    team->SetDeathMatchRank(PopulatedRank(seed * 3));
    team->SetTotalMatchRank(PopulatedRank(seed * 3 + 1));
    team->SetNetworkRank(PopulatedRank(seed * 3 + 2));
    team->SetGraveStone(seed % 22);
    team->SetsSpeechBank(XString("Speech.Pirate"));
    team->SetsSpeechBankPackage(XString("Package.Extra"));
    team->SetControl(seed % 6);
    team->SetPlayerID(seed);
    team->SetPellumsHealth(100 + seed);
    team->SetArtilleryMode(true);
    team->SetCurrentChallenge(7 + seed);
    // Above 2^53: a double in between would lose the low bits.
    team->SetChallengesCompleted(0x8000000000000001ull + seed);
    team->SetCurrentWarZone(3 + seed);
    team->SetWarZoneCompleted(0xFEDCBA9876543210ull - seed);
    // Stays within 0 to 4 and so always differs from the 255 of a new team.
    team->SetVictoryDance(seed % 5);
    team->SetFort(1 + seed);
    team->SetAlliedGroup(seed % 4);
    team->SetHelmet(2 + seed);
    team->SetSkin(5 + seed);
    team->SetCurrentTutorial(1 + seed % 3);
    // Gives 1 or 2, never the 0 of a new team, so a value lost on the way can't pass for a stored
    // one.
    team->SetAffiliation(static_cast<uint8_t>(1 + seed % 2));
    team->SetNumPellums(4);
    team->SetDefaultTeam(seed % 2 == 0);
    return team;
}

SchemeData* GameDataTest::PopulatedScheme(uint32_t seed, uint32_t entries)
{
    SchemeData* scheme = NewData<SchemeData>();
    StringName* name = NewData<StringName>();
    // Odd seeds get a plain name that is not translatable, even seeds a text id that is. The flag
    // below uses the same test, so the two must change together.
    name->SetName(XString(seed % 2 ? "My scheme" : "FEText.Easy"));
    name->SetTranslatable(seed % 2 == 0);
    scheme->SetSchemeName(name);
    for (uint32_t i = 0; i < entries; ++i) {
        WeaponSchemeData* entry = NewData<WeaponSchemeData>();
        // Every seventh entry, starting with the first, gets the largest 32-bit value; the others
        // get the last digit of their index. Entry 7 has 0xFFFFFFFF, entry 8 has 8, entry 10 has
        // 0.
        entry->SetAmmo(i % 7 == 0 ? 0xFFFFFFFFu : i % 10);
        entry->SetTurnDelay(i % 4);
        // Weights such as 1/350, which no short decimal text holds.
        entry->SetChanceInCrateWeight(1.0f / static_cast<float>(350 + i + seed));
        scheme->m_WeaponData.Append(entry);
    }
    scheme->SetSchemeHelp(XString("FEText.EasyInfo"));
    scheme->SetSchemeHelpNet(XString("FEText.EasyInfoNet"));
    scheme->SetHotSeatTime(5.0f);
    scheme->SetRoundTime(12.5f + static_cast<float>(seed));
    // Neither a third nor the tenth below is exact in binary, so a text form with too few digits
    // would change their bits.
    scheme->SetTurnTime(1.0f / 3.0f);
    scheme->SetRetreatTime(0.1f);
    scheme->SetMineDetonateTime(0xFFFFFFFFu);
    scheme->SetHealthPerPellum(150);
    scheme->SetRoundsToWin(3);
    scheme->SetReadOnly(true);
    scheme->SetCratesPerTurn(2);
    scheme->SetWeaponCrateChancePC(40);
    scheme->SetUtilityCrateChancePC(30);
    scheme->SetHealthCrateChancePC(20);
    scheme->SetHealthInCrates(50);
    scheme->SetGameType(1);
    scheme->SetLockedLevel(12 + seed);
    scheme->SetArtilleryMode(true);
    scheme->SetDudMines(false);
    scheme->SetDestructibleLand(false);
    scheme->SetFallDamage(false);
    scheme->SetRandomWeapons(true);
    scheme->SetMagnetsOnLand(2);
    scheme->SetSentryGunsOnLand(1);
    scheme->SetNumberOfMines(8);
    scheme->SetNumberOfDrums(6);
    return scheme;
}

QimPtr<GameData> GameDataTest::PopulatedGameData()
{
    QimPtr<GameData> game = NewData<GameData>();
    // Seeds 0 to 3, so the first team has some zero values, such as its gravestone and player
    // number, while the others do not.
    for (uint32_t i = 0; i < 4; ++i) game->m_Team.Append(PopulatedTeam(i));
    game->SetNumPellums(16);
    game->SetRandomSeed(0xDEADBEEFu);
    // Seed 0 with 49 entries makes the crate weights run from 1/350 to 1/398. The XML test looks
    // for the first two by their digits.
    game->SetScheme(PopulatedScheme(0, 49));
    game->SetThemeName(XString("Pirate"));
    game->SetDifficulty(kGameBeginner);
    game->SetCurrentTeam(2);
    game->SetCheatMask(kCheatLandscape003);
    game->SetRandLandUpdateHack(0xFFFFFFFFu);
    game->SetRandLandSeed(0x12345678u);
    game->SetUIScreen(kWarZone);
    game->SetLevelType(kLevelTypeImageFile);
    game->SetLevelCode(9);
    game->SetLevelFile(XString("Level07"));
    game->SetLogicType(kLogicTypeTurn);  // the first item, written by its name all the same
    game->SetCurrentChallenge(0xFFFFFFFFu);
    game->SetCurrentWarZone(4);
    game->SetNumLandscapeMines(8);
    game->SetNumLandscapeObjects(5);
    game->SetNumLandscapeBarrels(6);
    game->SetNumLandscapeGuns(1);
    game->SetNumLandscapeMagnets(2);
    game->SetWarzoneGame(true);
    return game;
}

QimPtr<SaveGameData> GameDataTest::PopulatedProfile()
{
    QimPtr<SaveGameData> profile = NewData<SaveGameData>();
    // Seeds 10 and 11 keep the profile's teams distinct from the set-up's, which use 0 to 3.
    for (uint32_t i = 0; i < 2; ++i) profile->m_Team.Append(PopulatedTeam(10 + i));
    for (uint32_t i = 0; i < 3; ++i) profile->m_Scheme.Append(PopulatedScheme(i, 49));
    TrophyData* trophy = NewData<TrophyData>();
    trophy->SetuTotalKills(250);
    trophy->SetuKillThisTurn(3);
    trophy->SetuChallengesCompleted(12);
    trophy->SetuWarzonesCompleted(4);
    trophy->SetuTotalDamageDealt(123456);
    trophy->SetuTotalDamageReceived(65432);
    trophy->SetuTotalNonGrenadesUsed(17);
    trophy->SetuTotalNonProdUsed(18);
    trophy->SetuTotalNonBazookaUsed(19);
    trophy->SetuTotalWaterKills(20);
    trophy->SetuSheepDeployed(21);
    trophy->SetuFireWeaponsUsed(22);
    trophy->SetuNinjaRopesUsed(23);
    trophy->SetuCashSpent(24);
    // The top bit is set, so a path through a signed 32-bit number would show.
    trophy->SetuWeaponUtilitiesUsedLo(0x80000001u);
    trophy->SetuWeaponUtilitiesUsedHi(0x0001FFFFu);
    int32_t* challengeTimes = trophy->m_ChallengeTimes.MakeWritable(35);
    int32_t* warZoneTimes = trophy->m_WarZoneTimes.MakeWritable(35);
    for (int32_t i = 0; i < 35; ++i) {
        // Multiples of three get a time and the rest get -1: the list starts 0, -1, -1, 3000.
        challengeTimes[i] = i % 3 ? -1 : 1000 * i;
        // Counts down from the largest signed 32-bit value, so the elements differ and none
        // overflows.
        warZoneTimes[i] = 0x7FFFFFFF - i;
    }
    for (XMFArray<int32_t>* a : {&trophy->m_OnlineGamesPlayed, &trophy->m_OnlineGamesWon, &trophy->m_OnlineKills,
                                 &trophy->m_OnlineDamage}) {
        int32_t* e = a->MakeWritable(4);
        // Gives -5, 995, 1995 and 2995, so each array holds both signs.
        for (int32_t i = 0; i < 4; ++i) e[i] = -5 + i * 1000;
    }
    // Five separate arrays that share one index: element i of each belongs to the same row of the
    // ranking table.
    XString* ids = trophy->m_RankingTableNPID.MakeWritable(4);
    uint32_t* sizes = trophy->m_RankingTableSize.MakeWritable(4);
    uint32_t* positions = trophy->m_RankingTablePosition.MakeWritable(4);
    uint16_t* slots = trophy->m_RankingTableSlot.MakeWritable(4);
    uint16_t* refresh = trophy->m_RankingTableRefreshGames.MakeWritable(4);
    for (uint32_t i = 0; i < 4; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "NP%u", 100 + i);
        ids[i] = text;
        sizes[i] = 5000 + i;
        positions[i] = 0xFFFFFFF0u + i;
        // Runs from 65520 to 65523, beyond the signed 16-bit range, as the positions above lie
        // beyond the signed 32-bit range.
        slots[i] = static_cast<uint16_t>(0xFFF0 + i);
        refresh[i] = static_cast<uint16_t>(10 + i);
    }
    profile->SetCurrentTrophyData(trophy);
    profile->SetCurrentSchemeIndex(2);
    profile->SetCurrentTeamIndex(1);
    profile->SetSfxVolume(0.7f);
    profile->SetMusicVolume(1.0f / 3.0f);
    profile->SetnChallengesCompleted(12);
    profile->SetnUnlockToDo(5);
    profile->SetnLockFlags1(0x80000003u);
    profile->SetnLockFlags2(0x00010000u);
    profile->SetnLockFlags3(0xFFFFFFFFu);
    profile->SetGold(9999);
    profile->SetLanguageId(3);
    // These five switches are all set to the opposite of what a new profile holds, so a switch
    // missing from the file is seen as a difference.
    profile->SetbHudEnabled(false);
    profile->SetbVibrate(false);
    profile->SetbMusic(false);
    profile->SetbSFX(false);
    profile->SetbShowHints(true);
    return profile;
}

// The stream has to be set before the object is written, and its bytes are taken only afterwards.
// A failed write is recorded, but the function still returns whatever reached the stream.
std::string GameDataTest::WriteBinary(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(stream);
    EXPECT_EQ(writer->WriteObject(pRoot, nullptr), S_OK);
    return StreamBytes(stream);
}

// Goes through LoadObjectFromMemory rather than a reader built here, and passes its result on
// unchecked, since some tests expect a failure.
HRESULT GameDataTest::ReadBinary(const std::string& bytes, IXSerializable** ppRoot)
{
    return LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), ppRoot);
}

std::string GameDataTest::WriteXml(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
    writer->SetStream(stream);
    EXPECT_EQ(writer->WriteObject(pRoot, nullptr), S_OK);
    return StreamBytes(stream);
}

HRESULT GameDataTest::ReadXml(const std::string& text, IXSerializable** ppRoot)
{
    // The stream works on its own copy of the text, so the caller's string is not tied to the
    // reader.
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(text.data(), static_cast<uint32_t>(text.size()));
    QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
    reader->SetStream(stream);
    return reader->ReadObject(ppRoot, nullptr);
}

std::string Printed(const std::function<void(XTextStream&)>& print)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    XTextStream text(stream);
    print(text);
    // The bytes are taken while the text stream still exists and without a flush, so this relies
    // on printed text reaching the memory stream at once.
    return StreamBytes(stream);
}

namespace {

// Both pointers lead to where the element is stored, not to its value. The same code therefore
// serves a plain field and one element of an array.
std::string ElementDifference(const XFieldDescriptor* f, const void* a, const void* b, const std::string& path)
{
    if (f->GetType() == &XCtr::g_ContainerTypeInfo) {
        // The storage holds an IXSerializable pointer, so it is read as exactly that type and only
        // then cast down to XContainer.
        auto* x = *static_cast<IXSerializable* const*>(a);
        auto* y = *static_cast<IXSerializable* const*>(b);
        // Two null references are equal; a single null is a difference. Past this line both can be
        // followed.
        if (!x || !y) return x == y ? "" : path + ": one reference is null";
        // Nothing records the objects already visited, so the tree must not lead back to itself.
        // Each level puts its name in front, giving paths such as "Scheme.WeaponData[3].Ammo: the
        // values differ".
        std::string d = DeepDifference(static_cast<XContainer*>(x), static_cast<XContainer*>(y));
        return d.empty() ? "" : path + "." + d;
    }
    if (f->GetType() == &XBase::g_StringTypeInfo) {
        const char* x = static_cast<const XString*>(a)->c_str();
        const char* y = static_cast<const XString*>(b)->c_str();
        return std::strcmp(x, y) == 0 ? "" : path + ": \"" + x + "\" != \"" + y + "\"";
    }
    // Numbers, Booleans and enums by their bytes: floats by their bit patterns.
    return std::memcmp(a, b, f->GetType()->GetSize()) == 0 ? "" : path + ": the values differ";
}

}  // namespace

std::string DeepDifference(XContainer* pA, XContainer* pB)
{
    XContainerClass* cls = pA->GetContainerClass();
    // Has to come first: the offsets below are taken from the first object's class and applied to
    // both objects.
    if (cls != pB->GetContainerClass()) return std::string("class ") + cls->GetName();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
        const XFieldDescriptor* f = cls->GetField(i);
        std::string path = f->GetName();
        // Offsets count from the start of the XContainer, so the object's address is turned into a
        // byte pointer before one is added.
        const auto* a = reinterpret_cast<const uint8_t*>(pA) + f->GetOffset();
        const auto* b = reinterpret_cast<const uint8_t*>(pB) + f->GetOffset();
        if (!(f->GetFlags() & kFieldFlagArray)) {
            std::string d = ElementDifference(f, a, b, path);
            if (!d.empty()) return d;
            continue;
        }
        // An array field stores a pointer to its QimArray, hence the extra step before the
        // elements can be reached.
        const QimArray* x = *reinterpret_cast<QimArray* const*>(a);
        const QimArray* y = *reinterpret_cast<QimArray* const*>(b);
        // The loop below runs to the first array's count and reads both, so unequal lengths must
        // be caught here or it would run past the end of the shorter one.
        if (x->GetCount() != y->GetCount()) return path + ": the counts differ";
        uint32_t size = f->GetType()->GetSize();
        for (uint32_t k = 0; k < x->GetCount(); ++k) {
            // Elements lie one after another at the size of their type: with 4-byte elements,
            // number 2 starts at byte 8.
            std::string d = ElementDifference(f, static_cast<const uint8_t*>(x->GetData()) + k * size,
                                              static_cast<const uint8_t*>(y->GetData()) + k * size,
                                              path + "[" + std::to_string(k) + "]");
            // Stops at the first difference, so a report names one field even if several differ.
            if (!d.empty()) return d;
        }
    }
    return "";
}
