// The weapon records: the built-in defaults by kind, a weapon's tuning file over them (only the
// keys it names, never the fire lifespan), the text keys, and the shipped tuning files: they
// pass the archive's lint and set the landscape cut radii the defaults leave unset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/actors/WeaponMan.h"
#include "game/framework/TuningArchive.h"
#include "tests/game/TuningArchiveTest.h"
#include "tools/TuningPackTool.h"

namespace {

// Every number of a record, in field order, the integers and bytes as floats.
std::vector<float> Numbers(const WeaponInfo& w)
{
    // One block comes out as 17 floats, in the order the expected rows of the block test use. Both
    // the round and the subround go through it, so a new RoundParams field lengthens the vector
    // twice and shifts everything behind it.
    auto block = [](const RoundParams& p) {
        return std::vector<float>{p.m_fOuterDamageRadius, p.m_fInnerDamageRadius, p.m_fMaxDamage, p.m_fMinDamage,
                                  p.m_fOuterPushRadius,   p.m_fInnerPushRadius,   p.m_fMaxPush,   p.m_fMinPush,
                                  p.m_fLandscapeCutRadius, float(p.m_nImpactMode), p.m_fFuseTime, p.m_fRadius,
                                  p.m_fMass, p.m_fRestitution, float(p.m_nOrientationMode), float(p.m_nNumFires),
                                  float(p.m_uFireLifespan)};
    };
    // These 22 values sit at indices 0 to 21, followed by the round block at 22 to 38, the three
    // subround numbers at 39 to 41 and the subround block at 42 to 58. Other tests rely on these
    // positions: index 3 is the max shot power, and the offsets 22 and 42 pick out the blocks.
    // Insert or reorder an entry and those indices must move too.
    std::vector<float> n = {float(w.m_nKind),      float(w.m_nFireSpeech), w.m_fMinShotPower,  w.m_fMaxShotPower,
                            w.m_fMinAimAngle,      w.m_fMaxAimAngle,       w.m_fInitialAimAngle, w.m_fPowerUpTime,
                            w.m_fFireDelay,        w.m_fRoundInterval,     float(w.m_uInfoFlags), float(w.m_nShotsPerTurn),
                            float(w.m_nRoundsPerShot), w.m_fShotInterval,  w.m_fWindFactor,     w.m_fAirResistance,
                            w.m_fGravityFactor,    w.m_fFriction,          w.m_fMagnetFactor,   w.m_fMaxRange,
                            w.m_fSpreadAngle,      float(w.m_nCameraZoomLevel)};
    for (float v : block(w.m_Round)) n.push_back(v);
    for (float v : {float(w.m_nNumSubrounds), w.m_fSubroundMinSpeed, w.m_fSubroundMaxSpeed}) n.push_back(v);
    for (float v : block(w.m_Subround)) n.push_back(v);
    return n;
}

// Returns the whole file as a string, or an empty string when it can't be opened, so a caller has
// to check for empty itself.
std::string ReadShipped(const std::string& name)
{
    // The path starts from this source file and not from the working directory. Four steps up from
    // tests/game/actors/weapon reach the root that holds content/tuning, so moving this file to
    // another depth breaks the lookup.
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "../../../../content/tuning" / name;
    // Binary mode keeps line endings as they are on disk, so the lint sees the same bytes on every
    // platform.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture for the tests that need tuning files. Load builds an archive and a fresh manager, and
// Info then reads the finished records. Tests that only call SetDefaults use the plain WeaponInfo
// suite and need neither.
class WeaponInfoTest : public TuningArchiveTest {
protected:
    void TearDown() override
    {
        // The manager goes before the base fixture is taken down. Left to the member's own
        // destructor, it would outlive TearDown, since gtest destroys the fixture object only
        // afterwards.
        m_weapons.reset();
        TuningArchiveTest::TearDown();
    }
    // An archive holding the texts at their slots, then a weapon manager made whole over it.
    void Load(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // One text per archive slot. Slots that no pair names stay empty, so Load({}) gives a
        // manager whose records are the plain defaults.
        std::vector<std::string> texts(kTuningFileCount);
        for (const auto& [name, text] : files) {
            // The slot comes from the name, so the pairs may be in any order; if a name appears
            // twice, the later text wins. A misspelt name gives a negative slot and is stopped
            // here, before it could be used as an index.
            const int32_t slot = FindTuningFile(name.c_str());
            ASSERT_GE(slot, 0) << name;
            texts[uint32_t(slot)] = text;
        }
        WriteArchive(HandArchive(texts, kTuningFileCount));
        // The parser manager has to read the new archive before Init runs, because the weapon
        // records are filled from it there.
        ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
        m_weapons.reset();
        m_weapons.emplace();
        m_weapons->Init();
    }
    // The reference comes from the current manager, which the next Load destroys. Copy what is
    // needed first, as the max shot power test does with its numbers.
    const WeaponInfo& Info(int32_t kind) { return *m_weapons->GetWeaponInfo(kind); }

    // Empty until the first Load, and optional so that one test can build a manager several times
    // over different archives.
    std::optional<WeaponMan> m_weapons;
};

TEST(WeaponInfo, ARecordStartsZeroedAndOnlyWeaponKindsHaveDefaults)
{
    const WeaponInfo fresh;
    for (float v : Numbers(fresh)) EXPECT_EQ(v, 0.0f);
    EXPECT_TRUE(fresh.m_strName.IsEmpty());
    // One kind below the range, then the first kind past the last weapon (36), then the last kind
    // that has a text key. Kinds 37 and 48 have a text but no weapon defaults.
    for (int32_t kind : {-1, 37, 48}) {
        WeaponInfo w;
        w.SetDefaults(kind);
        // The fresh record has kind 0, so this also shows that a rejected kind is not stored in
        // m_nKind.
        EXPECT_EQ(Numbers(w), Numbers(fresh)) << kind;
        EXPECT_TRUE(w.m_strName.IsEmpty()) << kind;
    }
}

// One row per column group of the defaults.
TEST(WeaponInfo, TheDefaultsOfEveryColumnGroup)
{
    struct Case {
        int32_t kind;
        // An empty string means the record has no such model or animation; the shotgun, for
        // example, has a held model but no round model.
        const char *name, *held, *round, *sub, *draw, *fire;
        int32_t speech;
        float minPower, maxPower, minAim, maxAim, initialAim, fireDelay, roundInterval;
        // The holy hand grenade shares the grenade's aim and power range but expects 0 here,
        // without WIF_FUSE_SETTING.
        uint8_t flags;
        int32_t shots, rounds;
        float shotInterval, wind, gravity, magnets, maxRange, spread;
    } cases[] = {
        {0, "Bazooka", "BazookaHeld", "BazookaShell", "", "Draw", "", 13, 10, 200, -130, 130, 0, 0, 0, WIF_RAISED_MUZZLE, 1, 1, 2, 1, 1, 1, 0, 0},
        {2, "Grenade", "GrenadeHeld", "Grenade", "", "Draw", "", 18, 10, 150, 0, 130, 30, 0, 0, WIF_FUSE_SETTING, 1, 1, 1, 1, 1, 1, 0, 0},
        {3, "ClusterBomb", "ClusterHeld", "Cluster", "ClusterFrag", "Draw", "", 13, 10, 150, 0, 130, 30, 0, 0, WIF_FUSE_SETTING, 1, 1, 1, 0, 1, 1, 0, 0},
        {4, "BananaBomb", "BananaHeld", "Banana", "Banana", "Draw", "", 13, 10, 150, 0, 130, 30, 0, 0, WIF_FUSE_SETTING, 1, 1, 1, 0, 1, 1, 0, 0},
        {6, "AirStrike", "AirStrikeHeld", "AirstrikeShell", "", "DrawAirstrike", "", 13, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 5, 2, 0, 0.5f, 1, 0, 0},
        {7, "Shotgun", "ShotgunHeld", "", "", "Draw", "", 13, 0, 10, -130, 130, 0, 0.5f, 0, WIF_RAISED_MUZZLE, 2, 1, 1, 1, 1, 0, 50, 90},
        {8, "Uzi", "UziHeld", "", "", "Draw", "", 13, 0, 10, -130, 130, 0, 0, 0, WIF_RAISED_MUZZLE, 1, 1, 1, 0, 0, 0, 500, 15},
        {9, "FirePunch", "FirepunchHeld", "FirePunchRound", "", "DrawFirepunch", "FireFirepunch", 14, 30, 30, 0, 0, 0, 0.1f, 0, 0, 1, 1, 0, 0, 1, 0, 10, 180},
        {18, "HolyHandGrenade", "HolyHandGrenadeHeld", "HolyHandGrenade", "", "Draw", "", 18, 10, 150, 0, 130, 30, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0},
        {23, "SentryGun", "SentrygunHeld", "", "", "DrawSentry", "FireSentry", -1, 0, 0, 0, 0, 0, 0.25f, 0, 0, 1, 1, 0.2f, 0, 1, 0, 0, 0},
        {24, "Totem", "", "WorshipDark", "WorshipLight", "", "", -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0},
        {25, "Ferret", "FerretHeld", "Ferret", "", "DrawFerret", "", -1, 0, 0, 0, 0, 0, 0, 0.6f, 0, 1, 3, 1, 0, 1, 1, 0, 0},
        {34, "Vorsheen", "AirStrikeHeld", "Meteor", "", "DrawAirstrike", "", 13, 0, 0, 0, 0, 0, 0, 0.05f, 0, 1, 1, 2, 0, 1, 1, 0, 0},
        {36, "Electromagnet", "RedMagnetHeld", "Magnet", "", "DrawMagnet", "FireMagnet", -1, 0, 0, 0, 0, 0, 0.25f, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponInfo w;
        w.SetDefaults(c.kind);
        EXPECT_EQ(w.m_nKind, c.kind);
        EXPECT_STREQ(w.m_strName.c_str(), c.name);
        EXPECT_STREQ(w.m_strHeldModel.c_str(), c.held);
        EXPECT_STREQ(w.m_strRoundModel.c_str(), c.round);
        EXPECT_STREQ(w.m_strSubroundModel.c_str(), c.sub);
        EXPECT_STREQ(w.m_strDrawAnim.c_str(), c.draw);
        EXPECT_STREQ(w.m_strFireAnim.c_str(), c.fire);
        EXPECT_EQ(w.m_nFireSpeech, c.speech);
        EXPECT_EQ(w.m_fMinShotPower, c.minPower);
        EXPECT_EQ(w.m_fMaxShotPower, c.maxPower);
        EXPECT_EQ(w.m_fMinAimAngle, c.minAim);
        EXPECT_EQ(w.m_fMaxAimAngle, c.maxAim);
        EXPECT_EQ(w.m_fInitialAimAngle, c.initialAim);
        EXPECT_EQ(w.m_fFireDelay, c.fireDelay);
        EXPECT_EQ(w.m_fRoundInterval, c.roundInterval);
        EXPECT_EQ(w.m_uInfoFlags, c.flags);
        EXPECT_EQ(w.m_nShotsPerTurn, c.shots);
        EXPECT_EQ(w.m_nRoundsPerShot, c.rounds);
        EXPECT_EQ(w.m_fShotInterval, c.shotInterval);
        EXPECT_EQ(w.m_fWindFactor, c.wind);
        EXPECT_EQ(w.m_fGravityFactor, c.gravity);
        EXPECT_EQ(w.m_fMagnetFactor, c.magnets);
        EXPECT_EQ(w.m_fMaxRange, c.maxRange);
        EXPECT_EQ(w.m_fSpreadAngle, c.spread);
        // Friction has no column because all the rows share the same value.
        EXPECT_EQ(w.m_fFriction, 0.02f);
    }
    // Only the shotgun fires twice a turn.
    for (int32_t kind = 0; kind < WeaponKind::kWeapons; ++kind) {
        WeaponInfo w;
        w.SetDefaults(kind);
        EXPECT_EQ(w.m_nShotsPerTurn, kind == WeaponKind::Shotgun ? 2 : 1) << kind;
        // Masking leaves the other flags out of it, and comparing two bools checks both
        // directions: kinds 2, 3 and 4 must have the fuse flag and the rest must not.
        EXPECT_EQ((w.m_uInfoFlags & WIF_FUSE_SETTING) != 0, kind >= 2 && kind <= 4) << kind;
    }
}

TEST(WeaponInfo, TheRoundAndSubroundBlocks)
{
    // Outer, inner damage radius; max, min damage; outer, inner push radius; max, min push;
    // cut radius; impact mode; fuse; radius; mass; restitution; orientation; fires; lifespan.
    struct Case {
        int32_t kind;
        bool sub;
        // For the bazooka's round this reads: damage radii 10 and 2, damage 30 down to 0, push
        // radii 10 and 2, push 10 down to 0, no cut, impact mode 1, fuse 3. An unused block is not
        // all zero: the shotgun's round and the bazooka's subround have impact mode -1, while a
        // fresh record has 0.
        std::vector<float> block;
    } cases[] = {
        {0, false, {10, 2, 30, 0, 10, 2, 10, 0, 0, 1, 3, 0.25f, 2, 0.5f, 3, 0, 0}},
        {5, false, {10, 7, 70, 0, 10, 7, 140, 50, 0, 0, 3, 2, 1, 0.5f, 0, 0, 0}},
        {7, false, {0, 0, 10, 1, 0, 0, 150, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}},
        {15, false, {20, 50, 30, 0, 20, 50, 50, 0, 0, 1, 0.6f, 3, 2, 0, 1, 0, 0}},
        {17, false, {20, 6, 60, 0, 20, 6, 20, 0, 0, 0, 0, 8, 10, 0.8f, 3, 0, 0}},
        {20, false, {30, 20, 60, 0, 30, 20, 20, 0, 0, 0, 0, 8, 10, 0.8f, 3, 0, 0}},
        {31, false, {10, 2, 30, 0, 10, 2, 10, 0, 0, 1, 0, 0.5f, 1, 0.8f, 2, 6, 105}},
        {33, false, {20, 5, 25, 10, 10, 5, 134, 82, 20, 0, 20, 2, 1, 0.5f, 0, 0, 0}},
        {35, false, {10, 2, 30, 0, 10, 2, 10, 0, 14, 1, 2.25f, 2.5f, 2, 0.5f, 3, 3, 1}},
        {36, false, {16, 7, 45, 25, 16, 7, 100, 70, 16, 0, 0, 2, 50, 0.8f, 2, 0, 0}},
        {3, true, {6, 2, 10, 0, 6, 2, 10, 0, 0, 1, 3, 2, 1, 0.8f, 2, 0, 0}},
        {4, true, {5, 1, 20, 0, 5, 1, 20, 0, 0, 1, 0, 2, 1, 1, 2, 0, 0}},
        {21, true, {40, 40, 0, 0, 40, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}},
        {0, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        WeaponInfo w;
        w.SetDefaults(c.kind);
        const std::vector<float> all = Numbers(w);
        // Skips the 22 leading values for the round, and for the subround also the 17 of the round
        // and the 3 subround numbers, which gives 42. From there 17 values reach exactly the end
        // of the 59.
        const size_t at = c.sub ? 22 + 17 + 3 : 22;
        EXPECT_EQ(std::vector<float>(all.begin() + long(at), all.begin() + long(at) + 17), c.block) << c.kind << " " << c.sub;
    }
    // The subround count and speeds lie between the two blocks, so the slices above miss them and
    // they are checked here by name.
    WeaponInfo cluster, banana;
    cluster.SetDefaults(3), banana.SetDefaults(4);
    EXPECT_EQ(cluster.m_nNumSubrounds, 5);
    EXPECT_EQ(cluster.m_fSubroundMinSpeed, 50.0f);
    EXPECT_EQ(banana.m_fSubroundMaxSpeed, 60.0f);
}

TEST(WeaponInfo, TheFortyNineTextKeys)
{
    // The text keys don't always follow the record names: kind 24 is named Totem but its key is
    // Text.Worship, and kind 25 is Ferret with Text.Ferrets.
    struct Case {
        int32_t kind;
        const char* key;
    } cases[] = {{0, "Text.Bazooka"}, {21, "Text.PoisonStrike"}, {24, "Text.Worship"}, {25, "Text.Ferrets"},
                 {27, "Text.Termites"}, {36, "Text.Electromagnet"}, {37, "Text.Rope"}, {48, "Text.EmergencyTeleport"}};
    for (const Case& c : cases) EXPECT_STREQ(WeaponKind::GetTextKey(c.kind), c.key);
    // Kinds just outside 0 to 48 give null, not an empty string, so callers can tell them apart.
    EXPECT_EQ(WeaponKind::GetTextKey(-1), nullptr);
    EXPECT_EQ(WeaponKind::GetTextKey(49), nullptr);
}

TEST_F(WeaponInfoTest, AFileSettingOnlyMaxShotPowerChangesThatFieldAlone)
{
    Load({});
    // A copy, taken while the first manager still exists; the second Load replaces it.
    const std::vector<float> defaults = Numbers(Info(WeaponKind::Bazooka));
    Load({{"Weapons/Bazooka.txt", "// a comment\nMax Shot Power = 175.5\n"}});
    std::vector<float> expected = defaults;
    // Index 3 is m_fMaxShotPower, where the default 200 becomes 175.5. Comparing the whole vector
    // shows that the comment line and the missing keys left the other numbers alone.
    expected[3] = 175.5f;
    EXPECT_EQ(Numbers(Info(WeaponKind::Bazooka)), expected);
}

TEST_F(WeaponInfoTest, TheFireLifespanKeyChangesNothingAndTheVorsheenReadsItsOwnFile)
{
    // The lifespan keys sit around a key that does take effect. The fire count going from its
    // default 6 to 2 proves the file reached the record, so the unchanged 105 means the key was
    // ignored and not that the file was missed.
    Load({{"Weapons/PetrolBomb.txt", "Round Fire Lifespan = 3\nRound Num Fires = 2\nSubround Fire Lifespan = 7\n"},
          {"Weapons/Vorsheen.txt", "Gravity Factor = 0.25\nRound Max Push = 12\n"}});
    EXPECT_EQ(Info(WeaponKind::PetrolBomb).m_Round.m_uFireLifespan, 105);
    EXPECT_EQ(Info(WeaponKind::PetrolBomb).m_Subround.m_uFireLifespan, 0);
    EXPECT_EQ(Info(WeaponKind::PetrolBomb).m_Round.m_nNumFires, 2) << "the file was read";
    // The name and round model still come from the defaults, while gravity drops from 1 to 0.25,
    // so the file is laid over the record and doesn't replace it.
    const WeaponInfo& meteor = Info(WeaponKind::Vorsheen);
    EXPECT_STREQ(meteor.m_strName.c_str(), "Vorsheen");
    EXPECT_STREQ(meteor.m_strRoundModel.c_str(), "Meteor");
    EXPECT_EQ(meteor.m_fGravityFactor, 0.25f);
    EXPECT_EQ(meteor.m_Round.m_fMaxPush, 12.0f);
    EXPECT_EQ(Info(WeaponKind::NapalmStrike).m_fGravityFactor, 0.5f) << "another weapon's record";
}

// The cut radius each shipped file gives (round, subround; -1: the file leaves it).
TEST_F(WeaponInfoTest, TheShippedFilesPassTheLintAndSetTheCutRadii)
{
    struct Case {
        const char* name;
        int32_t kind;
        // A subround of -1 is not compared, but 0 is, as for GasStrike. The round is compared in
        // every row. BuffaloOfLies, NapalmStrike and Electromagnet expect the 20, 14 and 16 their
        // defaults already hold.
        float round, sub;
    } cases[] = {
        {"Bazooka", 0, 10, -1},        {"HomingMissile", 1, 10, -1},    {"Grenade", 2, 10, -1},
        {"ClusterBomb", 3, 10, 6},     {"BananaBomb", 4, 10, 5},        {"Dynamite", 5, 12, -1},
        {"AirStrike", 6, 10, -1},      {"Shotgun", 7, 3, -1},           {"Uzi", 8, 1, -1},
        {"FirePunch", 9, 0, -1},       {"DragonBall", 10, 4, -1},       {"Prod", 11, 0, -1},
        {"BlowTorch", 12, 4, -1},      {"Mine", 13, 14, -1},            {"Sheep", 14, 18, -1},
        {"Kamikaze", 15, 18, -1},      {"ConcreteDonkey", 16, 20, -1},  {"BunkerBuster", 17, 16, -1},
        {"HolyHandGrenade", 18, 10, -1}, {"GasPump", 19, 0, -1},        {"SuperBunkerBuster", 20, 28, -1},
        {"GasStrike", 21, 8, 0},       {"Earthquake", 22, 0, -1},       {"Totem", 24, 14, -1},
        {"Ferret", 25, 10, -1},        {"MarkedForDeath", 26, 0, -1},   {"Termite", 27, 3, -1},
        {"Boomerang", 28, 0, -1},      {"BaseballBat", 29, 0, -1},      {"SuperSheep", 30, 18, -1},
        {"PetrolBomb", 31, 4, -1},     {"Steal", 32, 0, -1},            {"BuffaloOfLies", 33, 20, -1},
        {"Vorsheen", 34, 12, -1},      {"NapalmStrike", 35, 14, -1},    {"Electromagnet", 36, 16, -1},
    };
    // Kinds 0 to 36 make 37 weapons; kind 23, the sentry gun, has no file, which leaves 36.
    ASSERT_EQ(std::size(cases), 36u);
    EXPECT_EQ(FindTuningFile("Weapons/SentryGun.txt"), -1) << "the sentry gun keeps its defaults";
    std::vector<std::pair<std::string, std::string>> files;
    for (const Case& c : cases) {
        const std::string name = std::string("Weapons/") + c.name + ".txt";
        const std::string text = ReadShipped(name);
        // Catches a file that could not be opened, which would otherwise load as an empty text and
        // quietly leave the defaults.
        ASSERT_FALSE(text.empty()) << name;
        const int32_t slot = FindTuningFile(name.c_str());
        ASSERT_GE(slot, 0) << name;
        // Comparing with an empty list, not just its size, makes a failure print the findings. The
        // faulty line at the end of the test shows that an empty list means something.
        EXPECT_EQ(LintTuningText(unsigned(slot), text), std::vector<std::string>{}) << name;
        files.push_back({name, text});
    }
    // All files are loaded together, so a text that landed in another weapon's slot would show up
    // as a wrong radius below.
    Load(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WeaponInfo& w = Info(c.kind);
        EXPECT_EQ(w.m_Round.m_fLandscapeCutRadius, c.round);
        if (c.sub >= 0) {
            EXPECT_EQ(w.m_Subround.m_fLandscapeCutRadius, c.sub);
        }
    }
    // The lint does catch a faulty line in these slots.
    EXPECT_EQ(LintTuningText(unsigned(FindTuningFile("Weapons/Bazooka.txt")), "Max Range=3\n").size(), 1u);
}

}  // namespace
