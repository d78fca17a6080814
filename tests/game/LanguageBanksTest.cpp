// The built language banks and computer personalities, as the game reads them: every text key
// of the match is found in English, and every personality file sets each of its keys once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/framework/ParserMan.h"
#include "game/framework/PersonalityKeys.h"
#include "game/framework/TextMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/StorageTestFolders.h"

namespace {

// The keys the match names one by one.
const char* const kNamedKeys[] = {
    "FEText.GameCenter", "FEText.VenloraMessageTitle", "FEText.VenloraCancelTitle", "FEText.VenloraRateTitle",
    "FEText.VenloraRateLaterTitle", "FEText.Legal", "Text.Ltrigger", "Text.Rtrigger", "Text.ButtonSquare",
    "Text.ButtonCircle", "Text.ButtonTriangle", "Text.ButtonCross", "Text.Icon.Left", "Text.Icon.Right",
    "Text.Icon.Down", "Text.Icon.Up", "Text.Icon.CPU", "Text.RIGHTANALOGSTICK", "Text.LEFTANALOGSTICK", "Text.DPAD",
    "Text.LDPAD", "Text.RDPAD", "Text.RBUTTON", "Text.LBUTTON", "Text.START", "Text.BACK", "Text.ButtonGameCircle",
    "Text.ButtonGameCross", "Text.StartButton", "Text.ButtonL2", "Text.ButtonR2", "Stat.Pellum.Match",
    "Stat.Pellum.BestShot", "Stat.Pellum.Boring", "Stat.Pellum.Entertaining", "Stat.Pellum.HappyShopper",
    "Stat.Pellum.Strategic", "Stat.Pellum.Useless", "Stat.Pellum.Accurate", "Stat.Pellum.LeastPopular",
    "Stat.Pellum.Survivor", "Stat.Pellum.Acrobat", "Stat.Pellum.Lemming", "Stat.Pellum.HighFlyer",
    "Stat.Pellum.Coward", "Stat.Pellum.Darkside", "Stat.Pellum.Liability", "Stat.Pellum.Tressaly",
    "Stat.Team.Boring", "Stat.Team.Exciting", "Stat.Team.Strategic", "Stat.Team.Useless", "Stat.Team.Accurate",
    "FEText.Easy", "FEText.EasyInfo", "FEText.EasyInfoNet", "FEText.MS.NoCard", "FEText.ProfileData", "Team.Name.4",
    "Team.Name.5", "Team.Name.6", "Team.Name.7", "Team.Name.8", "FEText.NewTeam", "FEText.Normal",
    "FEText.NormalInfo", "FEText.Pro", "FEText.ProInfo", "FEText.BnG", "FEText.BnGInfo", "FEText.CloseQuarters",
    "FEText.MeleeInfo", "FEText.MeleeInfoNet", "FEText.GunShow", "FEText.GunShowInfo", "FEText.GunShowInfoNet",
    "FEText.DeathFromAbove", "FEText.HeadsUpInfo", "FEText.LightSide", "FEText.LightsideInfo", "FEText.DarkSide",
    "FEText.DarksideInfo", "FEText.SuddenDeath", "FEText.SuddenDeathInfo", "FEText.CrateShower",
    "FEText.CrateShowerInfo", "FEText.FortsScheme", "FEText.FortInfo", "FEText.FortsProScheme",
    "FEText.FortsProInfo", "FEText.MenuWarzone", "FEText.WarzoneInfo", "FEText.FullPellumageScheme", "Text.Bazooka",
    "Text.HomingMissile", "Text.Grenade", "Text.ClusterBomb", "Text.BananaBomb", "Text.Dynamite", "Text.AirStrike",
    "Text.Shotgun", "Text.Uzi", "Text.FirePunch", "Text.DragonBall", "Text.Prod", "Text.BlowTorch", "Text.Mine",
    "Text.Sheep", "Text.Kamikaze", "Text.ConcreteDonkey", "Text.BunkerBuster", "Text.HolyHandGrenade",
    "Text.GasPump", "Text.SuperBunkerBuster", "Text.PoisonStrike", "Text.Earthquake", "Text.SentryGun",
    "Text.Worship", "Text.Ferrets", "Text.MarkedForDeath", "Text.Termites", "Text.Boomerang", "Text.BaseballBat",
    "Text.SuperSheep", "Text.PetrolBomb", "Text.Steal", "Text.BuffaloOfLies", "Text.Vorsheen", "Text.NapalmStrike",
    "Text.Electromagnet", "Text.Rope", "Text.Girder", "Text.JetPack", "Text.Teleport", "Text.Parachute",
    "Text.SkipGo", "Text.Surrender", "Text.PneumaticDrill", "Text.LightningStrike", "Text.BridgeKit",
    "Text.Invisibility", "Text.EmergencyTeleport", "FEText.SurvivalScheme", "FEText.SurvivalAIScheme",
    "FEText.TurnBasedScheme", "FEText.TurnBasedInfo", "Team.Name.0", "FEText.DoubleKill", "FEText.TripleKill",
    "FEText.MultiKill", "FEText.FirstBlood", "FEText.PunchersChance", "FEText.Survivor", "FEText.CratesCollected",
    "FEText.Castaway", "FEText.10KillStreak", "FEText.20KillStreak", "FEText.30KillStreak", "FEText.UltraDamage",
    "FEText.QuickDraw", "FEText.Comm.QuickDraw", "FEText.GoldenDonkeyRecharge", "FEText.LaunchGame",
    "FEText.Comm.MultiKill", "FEText.Comm.DoubleKill", "FEText.Comm.TripleKill", "FEText.Comm.FirstBlood",
    "FEText.Comm.PunchersChance", "FEText.Comm.Survivor", "FEText.Comm.Castaway", "FEText.Comm.30KillStreak",
    "FEText.NextWave4", "FEText.Comm.20KillStreak", "FEText.NextWave3", "FEText.NextWave2", "FEText.NextWave1",
    "FEText.Comm.UltraDamage", "FEText.Comm.MarkedForDeath", "FEText.Comm.Invisibility.Fired", "Com.Pellum.Poisoned",
    "Comm.Crate.Weapon", "Comm.Crate.Utility", "Comm.Crate.Health", "FEText.RandomPellumNames",
    "Com.MagnetMode.Attract", "Com.MagnetMode.Repel", "FEText.Comm.GoldenDonkey.Fired", "FEText.Comm.Steal.Fired",
    "Com.Boomerang.Caught", "FEText.PressStart", "FEXText.GetReady", "FEText.TouchScreen", "FEText.Infinity",
    "FEText.TurnPending", "FEXText.TouchHere", "FEText.TakingTheirTurn", "FEText.WeaponHoldHelp",
    "FEText.ChooseWeaponToSteal", "FEText.BeginGame", "FE.Text.WeapHelpTitle", "FEXText.HelpTitle04",
    "Menu.Weapon.Bazooka", "FEXText.HelpTitle11", "Menu.Weapon.Girder", "FEXText.HelpTitle12", "Menu.Weapon.Grenade",
    "FEXText.HelpTitle07", "Menu.Weapon.Cluster", "FEXText.HelpTitle03", "Menu.WeapHelp.Banana",
    "FEXText.HelpTitle13", "Menu.Weapon.Homing", "FEXText.HelpTitle02", "Menu.WeapHelp.Airstrike",
    "FEXText.HelpTitle09", "Menu.Weapon.Dynamite", "FEXText.HelpTitleMINE", "Menu.Weapon.Mine",
    "FEXText.HelpTitle21", "Menu.Weapon.Shotgun", "FEXText.HelpTitle25", "Menu.Weapon.Uzi", "FEXText.HelpTitle10",
    "Menu.Weapon.FirePunch", "FEXText.HelpTitle08", "Menu.Weapon.DragonBall", "FEXText.HelpTitleBAT",
    "Menu.Weapon.Bat", "FEXText.HelpTitle20", "Menu.Weapon.Sheep", "FEXText.HelpTitle05", "Menu.Weapon.BlowTorch",
    "FEXText.HelpTitle17", "FEXText.HelpTitle24", "Menu.Weapon.Teleport", "FEXText.HelpTitle18",
    "Menu.Weapon.Parachute", "FEXText.HelpTitle15", "Menu.Weapon.JetPack", "FEXText.HelpTitle22",
    "Menu.Weapon.SkipGo", "FEXText.HelpTitle16", "Menu.Weapon.Kamikaze", "FEXText.HelpTitle19", "Menu.Weapon.Prod",
    "FEText.SentryGunTitle", "Menu.Weapon.SentryGun", "FEText.PetrolBombTitle", "Menu.Weapon.PetrolBomb",
    "FEText.NapalmStrikeTitle", "Menu.Weapon.NapalmStrike", "FEText.GasPumpTitle", "Menu.Weapon.GasPump",
    "FEText.PoisonStrikeTitle", "Menu.Weapon.PoisonStrike", "FEXText.HelpTitle14", "Menu.Weapon.HolyGrenade",
    "FEXText.HelpTitle06", "Menu.Weapon.Donkey", "FEText.BuffaloOfLiesTitle", "Menu.Weapon.BuffaloOfLies",
    "FEText.SuperSheepTitle", "Menu.Weapon.SuperSheep", "FEText.VorsheenTitle", "Menu.Weapon.Vorsheen",
    "FEText.EarthquakeTitle", "Menu.Weapon.Earthquake", "FEText.BoomerangTitle", "Menu.Weapon.Boomerang",
    "FEText.BunkerBusterTitle", "Menu.Weapon.BunkerBuster", "FEText.LightningStrikeTitle",
    "Menu.Weapon.LightningStrike", "FEText.ElectromagnetTitle", "Menu.Weapon.Electromagnet",
    "FEText.PneumaticDrillTitle", "Menu.Weapon.PneumaticDrill", "FEText.EmergencyTeleportTitle",
    "Menu.Weapon.EmergencyTeleport", "FEText.BridgeKitTitle", "Menu.Weapon.BridgeKit", "FEXText.HelpTitle23",
    "Menu.Weapon.Surrender", "FEText.FerretsTitle", "Menu.Weapon.Ferrets", "FEText.MarkedForDeathTitle",
    "Menu.Weapon.MarkedForDeath", "FEText.TermitesTitle", "Menu.Weapon.Termites", "FEText.StealTitle",
    "Menu.Weapon.Steal", "FEText.InvisibiltyTitle", "Menu.Weapon.Invisibility", "FEText.WorshipTitle",
    "Menu.Weapon.Worship", "FEText.SuperBunkerBusterTitle", "Menu.Weapon.SuperBunkerBuster", "TUTText.1.Head",
    "TUTText.1.End", "TUTText.2.Head", "TUTText.2.End", "TUTText.3.Head", "TUTText.3.End", "Text.Tutorial.01",
    "Text.Tutorial.02", "Text.Tutorial.03", "Text.Tutorial.Desc.01", "Text.Tutorial.Desc.02",
    "Text.Tutorial.Desc.03", "FEText.Team", "FEText.Tutorial", "FEText.StartGame", "FEText.CreateTeam",
    "Menu.Weapon.Ninja Rope",
};

// The keys of the match: those named one by one and the numbered families.
std::vector<std::string> MatchKeys()
{
    std::vector<std::string> keys(std::begin(kNamedKeys), std::end(kNamedKeys));
    auto add = [&](const char* pFormat, int from, int to) {
        for (int i = from; i <= to; ++i) {
            char key[64];
            std::snprintf(key, sizeof key, pFormat, i);
            keys.push_back(key);
        }
    };
    add("Team.Name.%d", 0, 8);
    add("FEText.Team%d", 0, 8);
    for (int t = 4; t <= 8; ++t) add(("Team.T" + std::to_string(t) + ".W%d").c_str(), 0, 3);
    add("Team.TurnBased.T%d", 0, 3);
    for (int t = 0; t <= 3; ++t) add(("Team.TurnBased.T" + std::to_string(t) + ".W%d").c_str(), 0, 3);
    add("Text.Team.%d.Name", 0, 22);
    for (int t = 0; t <= 22; ++t) add(("Text.Team." + std::to_string(t) + ".Pellum.%d").c_str(), 0, 3);
    const char* const banks[] = {
        "Misc",          "Dutch",     "English",       "French",      "German",        "Italian",
        "USSports",      "Scouser",   "AngryScots",    "SoulMan",     "Cyberpellums",  "Alien",
        "DrillSergeant", "Formula1",  "Irish",         "Rasta",       "StiffUpperLip", "Swedish",
        "Spanish",       "Jarhead",   "Area51",        "GuerillaWarfare", "CrazedWarVet", "PresidentHalvorn",
        "Advertising",   "Darkside",  "L33t",          "Lightside",   "MovieTrailer",  "SurferBabe",
        "Wildlife",      "Alamo",     "FantasyBattle", "ZombieAttack",
    };
    for (const char* b : banks) keys.push_back(std::string("FEText.") + b);
    add("Com.Fuse%d", 1, 5);
    add("FEText.CPUPersonality%d", 1, 5);
    add("FEText.CPUPersonality%dDesc", 1, 5);
    const char* const commentary[] = {
        "LandDeath",   "TeamDeath",   "GameDrawn",   "SuddenDeath", "PellumKill1", "PellumKill2", "PellumKill3",
        "PellumKill4", "PellumKill5", "PellumKill6", "PellumKill7", "PellumKill8", "PellumKill9", "3MinsLeft",
        "CrateDrop",   "HealthDrop",  "ReplayComments", "DelayOver", "TurnStart", "TeamWin",
    };
    for (const char* c : commentary) add((std::string("Com.") + c + ".%d").c_str(), 1, 5);
    add("Com.WaterDeath.%d", 1, 19);
    add("Text.AIGetReady%d", 1, 6);
    const int tutorialTexts[] = {13, 7, 33};
    for (int t = 1; t <= 3; ++t) {
        add(("TUTText." + std::to_string(t) + ".%d").c_str(), 0, tutorialTexts[t - 1] - 1);
        keys.push_back("TUTText." + std::to_string(t) + ".Head");
        keys.push_back("TUTText." + std::to_string(t) + ".End");
    }
    return keys;
}

class LanguageBanksTest : public GameTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
    }
    void SetUp() override
    {
        GameTest::SetUp();
        // The built game folder as "data:" and "common:" (the folders restore the old one).
        SetGameFolder(QIM_CONTENT_DIR);
        QimPtr<XMultiStorage> chain =
            static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        ASSERT_EQ(chain->AddStorage(files), S_OK);
        ASSERT_EQ(chain->AddAlias("data", QIM_CONTENT_DIR "/", nullptr), S_OK);
        ASSERT_EQ(chain->AddAlias("common", QIM_CONTENT_DIR "/", nullptr), S_OK);
        SetDefaultStorage(chain);
    }
    void TearDown() override
    {
        if (XDataResourceManager* drm = GetDataResourceManager()) {
            drm->ResetGroup(TextMan::kGameGroup);
            drm->ResetGroup(TextMan::kFrontEndGroup);
        }
        m_service = nullptr;
        SetDefaultStorage(nullptr);
        if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }
    TextMan& English()
    {
        m_service = CreateTask(CLSID_TextMan);
        g_pTextMan->SelectLanguage(1);
        EXPECT_EQ(g_pTextMan->LoadLanguage(), S_OK);
        return *g_pTextMan;
    }

    StorageTestFolders m_folders;
    QimPtr<BaseTask> m_service;
};

TEST_F(LanguageBanksTest, EveryKeyOfTheMatchIsFoundInEnglish)
{
    TextMan& text = English();
    const std::vector<std::string> keys = MatchKeys();
    EXPECT_GT(keys.size(), 690u);
    for (const std::string& key : keys) {
        const std::string found = text.GetText(key.c_str()).c_str();
        EXPECT_NE(found, "Error: <" + key + "> Missing");
        EXPECT_FALSE(found.empty()) << key;
        for (const char* button : TextMan::kButtonKeys)
            EXPECT_EQ(found.find(button), std::string::npos) << key << ": a button token is left: " << found;
    }
    // The random names are one comma list, every name non-empty.
    const std::string names = text.GetText("FEText.RandomPellumNames").c_str();
    EXPECT_EQ(names.find(",,"), std::string::npos);
    EXPECT_NE(names.front(), ',');
    EXPECT_NE(names.back(), ',');
}

TEST_F(LanguageBanksTest, ANameATokenAndABreakComeBackInPlace)
{
    TextMan& text = English();
    // "%PellumName% goes shopping!\nPick a weapon and touch %Text.ButtonCross%." with the
    // cross button's text "(X)".
    const XString found = text.GetText("FEText.Comm.Steal.Fired");
    const XString filled = TextMan::ReplaceParam(found.c_str(), "PellumName", "Nibbles");
    EXPECT_STREQ(filled.c_str(), "Nibbles goes shopping!\nPick a weapon and touch (X).");
    EXPECT_STREQ(text.ExpandButtonTokens(filled.c_str()).c_str(), filled.c_str());
    EXPECT_STREQ(text.GetText("TUTText.1.7").c_str(),
                 "This is the turn clock.\nWhen it runs out, the next pellum takes over.");
    EXPECT_STREQ(text.ExpandButtonTokens("%Text.START%").c_str(), "(O)") << "the start token reads as the circle's";
}

TEST_F(LanguageBanksTest, EveryPersonalitySetsEachOfItsKeysOnceAndTheyDiffer)
{
    QimPtr<BaseTask> parser = CreateTask(CLSID_ParserMan);
    ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
    // Each key may take two values: a second is a repeated line.
    auto parse = [&](uint32_t slot, const PersonalityKey* pKeys, uint32_t count, std::vector<float>* pValues) {
        pValues->assign(count * 2, NAN);
        for (uint32_t k = 0; k < count; ++k)
            EXPECT_EQ(g_pParserMan->AddFloatKey(pKeys[k].pName, pValues->data() + 2 * k, 2), S_OK);
        EXPECT_EQ(g_pParserMan->ParseFile(slot), 1u) << slot;
        for (uint32_t k = 0; k < count; ++k) {
            EXPECT_FALSE(std::isnan((*pValues)[2 * k])) << slot << " leaves out " << pKeys[k].pName;
            EXPECT_TRUE(std::isnan((*pValues)[2 * k + 1])) << slot << " repeats " << pKeys[k].pName;
        }
    };
    auto shotValue = [](const std::vector<float>& values, const char* pName) {
        for (uint32_t k = 0; k < kShotPersonalityKeyCount; ++k)
            if (std::string(kShotPersonalityKeys[k].pName) == pName) return values[2 * k];
        return NAN;
    };
    std::vector<float> shot[kPersonalityCount], position;
    for (uint32_t p = 0; p < kPersonalityCount; ++p) {
        SCOPED_TRACE(p + 1);
        parse(kFirstPersonalitySlot + p, kShotPersonalityKeys, kShotPersonalityKeyCount, &shot[p]);
        parse(kFirstPersonalitySlot + p, kPositionPersonalityKeys, kPositionPersonalityKeyCount, &position);
        const float minAim = shotValue(shot[p], "MinAimError"), maxAim = shotValue(shot[p], "MaxAimError");
        EXPECT_LE(0.0f, minAim);
        EXPECT_LE(minAim, maxAim);
        // A score error of 1 or more could turn a good shot's score below zero.
        EXPECT_LE(0.0f, shotValue(shot[p], "ScoreError"));
        EXPECT_LT(shotValue(shot[p], "ScoreError"), 1.0f);
        EXPECT_LE(shotValue(shot[p], "FriendlyPellumPenalty"), 0.0f);
        EXPECT_LE(shotValue(shot[p], "DangerPenalty"), 0.0f);
    }
    for (uint32_t a = 0; a < kPersonalityCount; ++a)
        for (uint32_t b = a + 1; b < kPersonalityCount; ++b)
            for (const char* key : {"MaxAimError", "ScoreError", "BullyBonus"})
                EXPECT_NE(shotValue(shot[a], key), shotValue(shot[b], key)) << key << " of " << a + 1 << " and " << b + 1;
}

}  // namespace
