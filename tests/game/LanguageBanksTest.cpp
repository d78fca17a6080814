// The built language banks and computer personalities, as the game reads them: every text key
// of the match and of the front end is found in English, and every personality file sets each
// of its keys once.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "frontend/framework/LayoutBlock.h"
#include "game/framework/ParserMan.h"
#include "game/framework/PersonalityKeys.h"
#include "game/framework/TextMan.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/CommonStorage.h"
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

// The keys of the format filled with each number from one to the other.
void AddNumberedKeys(const char* pFormat, int from, int to, std::vector<std::string>* pKeys)
{
    // Both ends are included: "Com.Fuse%d" from 1 to 5 appends Com.Fuse1 up to Com.Fuse5, and a
    // range whose start is above its end appends nothing. The format must hold exactly one integer
    // conversion, since the number is the only argument passed.
    for (int i = from; i <= to; ++i) {
        char key[64];
        // The size bound cuts a key at 63 characters plus the terminator, so a longer family name
        // needs a larger buffer or it would be looked up under a shortened key.
        std::snprintf(key, sizeof key, pFormat, i);
        pKeys->push_back(key);
    }
}

// The keys of the match: those named one by one and the numbered families.
std::vector<std::string> MatchKeys()
{
    // Starts from a copy of the named list and appends to it. Repeats are kept, so Team.Name.4,
    // which is both named and numbered, is looked up twice; that does no harm, but it counts
    // towards the size the test checks.
    std::vector<std::string> keys(std::begin(kNamedKeys), std::end(kNamedKeys));
    // Captures the vector by reference, so the families land in the list that is returned.
    auto add = [&](const char* pFormat, int from, int to) { AddNumberedKeys(pFormat, from, to, &keys); };
    add("Team.Name.%d", 0, 8);
    add("FEText.Team%d", 0, 8);
    // Two numbers are needed but the helper fills one, so the team number is joined into the
    // format first and %d is left for the second. Team 4 gives the format "Team.T4.W%d" and the
    // keys Team.T4.W0 to Team.T4.W3; the five teams give 20 keys. The temporary string lives until
    // the call ends, which is long enough because the helper keeps only the finished keys.
    for (int t = 4; t <= 8; ++t) add(("Team.T" + std::to_string(t) + ".W%d").c_str(), 0, 3);
    add("Team.TurnBased.T%d", 0, 3);
    // The turn-based teams start at 0, unlike the T4 to T8 family above: four teams with four keys
    // each give 16 keys, from Team.TurnBased.T0.W0 to Team.TurnBased.T3.W3.
    for (int t = 0; t <= 3; ++t) add(("Team.TurnBased.T" + std::to_string(t) + ".W%d").c_str(), 0, 3);
    add("Text.Team.%d.Name", 0, 22);
    // Must cover the same 0 to 22 as the team names in the line above, so that a team added to the
    // banks is checked with its four pellums. The 23 teams give 92 keys here.
    for (int t = 0; t <= 22; ++t) add(("Text.Team." + std::to_string(t) + ".Pellum.%d").c_str(), 0, 3);
    const char* const banks[] = {
        "Misc",          "Dutch",     "English",       "French",      "German",        "Italian",
        "USSports",      "Scouser",   "AngryScots",    "SoulMan",     "Cyberpellums",  "Alien",
        "DrillSergeant", "Formula1",  "Irish",         "Rasta",       "StiffUpperLip", "Swedish",
        "Spanish",       "Jarhead",   "Area51",        "GuerillaWarfare", "CrazedWarVet", "PresidentHalvorn",
        "Advertising",   "Darkside",  "L33t",          "Lightside",   "MovieTrailer",  "SurferBabe",
        "Wildlife",      "Alamo",     "FantasyBattle", "ZombieAttack",
    };
    // These suffixes have no number to count through, so they are spelled out. Letter case is kept
    // as written: this list yields FEText.Darkside, while the named list holds FEText.DarkSide,
    // and the two are looked up as separate keys.
    for (const char* b : banks) keys.push_back(std::string("FEText.") + b);
    add("Com.Fuse%d", 1, 5);
    add("FEText.CPUPersonality%d", 1, 5);
    // The number may stand inside the key: this gives FEText.CPUPersonality1Desc, the description
    // that belongs to FEText.CPUPersonality1 from the line above.
    add("FEText.CPUPersonality%dDesc", 1, 5);
    const char* const commentary[] = {
        "LandDeath",   "TeamDeath",   "GameDrawn",   "SuddenDeath", "PellumKill1", "PellumKill2", "PellumKill3",
        "PellumKill4", "PellumKill5", "PellumKill6", "PellumKill7", "PellumKill8", "PellumKill9", "3MinsLeft",
        "CrateDrop",   "HealthDrop",  "ReplayComments", "DelayOver", "TurnStart", "TeamWin",
    };
    // Each event has five variants counted from 1, so 20 events give 100 keys. Where the event
    // name itself ends in a digit, the variant still follows a dot: PellumKill1 gives
    // Com.PellumKill1.1 to Com.PellumKill1.5.
    for (const char* c : commentary) add((std::string("Com.") + c + ".%d").c_str(), 1, 5);
    add("Com.WaterDeath.%d", 1, 19);
    add("Text.AIGetReady%d", 1, 6);
    // How many numbered texts each tutorial has, in tutorial order. A text added to a tutorial in
    // the banks is checked only once its count here is raised.
    const int tutorialTexts[] = {13, 7, 33};
    for (int t = 1; t <= 3; ++t) {
        // Tutorials count from 1 but the array and the texts count from 0, hence both
        // subtractions. Tutorial 1 has 13 texts, so the last key asked for is TUTText.1.12;
        // tutorial 3 ends at TUTText.3.32.
        add(("TUTText." + std::to_string(t) + ".%d").c_str(), 0, tutorialTexts[t - 1] - 1);
        keys.push_back("TUTText." + std::to_string(t) + ".Head");
        keys.push_back("TUTText." + std::to_string(t) + ".End");
    }
    return keys;
}

// The keys the front end's screens, widgets, network lobby and modes name one by one.
const char* const kFrontEndKeys[] = {
    "?", "FE.Text.Roster", "FE.Text.Style", "FE.Text.TSettingsTitle", "FE.Text.TeamName", "FE.Text.VibrateOff",
    "FE.Text.VibrateOn", "FE.Tut.Aim1", "FE.Tut.AimReticle", "FE.Tut.Cam.Centre", "FE.Tut.CamMove", "FE.Tut.CamZoom",
    "FE.Tut.Cont.Camera", "FE.Tut.Cont.HUD", "FE.Tut.Cont.IntroRules", "FE.Tut.Cont.Movement", "FE.Tut.Cont.Weapons",
    "FE.Tut.Fire", "FE.Tut.Fuse", "FE.Tut.GoldenDonkey", "FE.Tut.Intro1", "FE.Tut.Jump", "FE.Tut.Rules1",
    "FE.Tut.Title.Aim1", "FE.Tut.Title.Aim2", "FE.Tut.Title.AltFire", "FE.Tut.Title.CamCentre",
    "FE.Tut.Title.CamMove", "FE.Tut.Title.CamZoom", "FE.Tut.Title.Contents", "FE.Tut.Title.Fire", "FE.Tut.Title.Fuse",
    "FE.Tut.Title.GoldenDonkey", "FE.Tut.Title.HUD", "FE.Tut.Title.Intro", "FE.Tut.Title.Jump", "FE.Tut.Title.Rules2",
    "FE.Tut.Title.Walk", "FE.Tut.Title.Weapon1", "FE.Tut.Title.Weapon2", "FE.Tut.Walk", "FE.Tut.WeapPanel",
    "FE.Tut.WeapPanel2", "FEText.?", "FEText.AI", "FEText.Accept", "FEText.AchievementDesc1",
    "FEText.AchievementDesc2", "FEText.AchievementDesc3", "FEText.AchievementName1", "FEText.AchievementName2",
    "FEText.AchievementName3", "FEText.AddTeam", "FEText.AllPlayersLeft", "FEText.AlliedGroup", "FEText.Ammo",
    "FEText.Artillery", "FEText.ArtilleryInfo", "FEText.AsyncAppIsOld", "FEText.AsyncMatchDataError",
    "FEText.AsyncMatchDataIsOld", "FEText.AsyncSendFailed", "FEText.AsyncSendSuccess", "FEText.AsyncSending",
    "FEText.AsyncSignedOut", "FEText.AsyncSnapshotCorrupt", "FEText.AsyncSnapshotMissing", "FEText.BeenSignedOut",
    "FEText.BeginGame", "FEText.BestTime", "FEText.Bluetooth", "FEText.BluetoothInfo", "FEText.BonusGold",
    "FEText.BonusMissions", "FEText.BrastowUpsell", "FEText.BueTeam", "FEText.CPUPersonality1",
    "FEText.CPUPersonality1Desc", "FEText.CPUPersonality2", "FEText.CPUPersonality2Desc", "FEText.CPUPersonality3",
    "FEText.CPUPersonality3Desc", "FEText.CPUPersonality4", "FEText.CPUPersonality4Desc", "FEText.CPUPersonality5",
    "FEText.CPUPersonality5Desc", "FEText.Campaign", "FEText.Challenge", "FEText.CheeseWelcome", "FEText.ClownsInfo",
    "FEText.ClownsTitle", "FEText.ConfirmPurchase", "FEText.Connecting", "FEText.ConstructionWelcome",
    "FEText.ContactingServer", "FEText.ControllerScreen", "FEText.CreateMaxSchemes", "FEText.CreateMaxTeams",
    "FEText.CreateNetGame", "FEText.CreateScheme", "FEText.CreateTeam", "FEText.CreateUserTeamNow",
    "FEText.CurrentLeagueTitle", "FEText.CustomGame", "FEText.DeleteScheme", "FEText.Destructible",
    "FEText.DestructibleInfo", "FEText.Disconnecting", "FEText.DudMines", "FEText.DudMinesInfo", "FEText.Easy",
    "FEText.EditNames", "FEText.EditWeaponSet", "FEText.EffectsVolume", "FEText.Electromagnets",
    "FEText.ElectromagnetsInfo", "FEText.EnterAName", "FEText.EnterGameName", "FEText.EnterSchemeName",
    "FEText.EnterTeamName", "FEText.Ever", "FEText.FailedToConnect", "FEText.FallDamage", "FEText.FallDamageInfo",
    "FEText.FinalScore", "FEText.FiringRange", "FEText.FortGame", "FEText.FortGameInfo", "FEText.FortsTitle",
    "FEText.GameCenter", "FEText.GameEnded", "FEText.GameName", "FEText.GameType", "FEText.GamesLostInfo",
    "FEText.GamesLostTitle", "FEText.GamesWonInfo", "FEText.GamesWonTitle", "FEText.Gold",
    "FEText.GoldenDonkeyRecharge", "FEText.GraveStone", "FEText.Gravestones", "FEText.GreenTeam", "FEText.HUD",
    "FEText.HUDToggle", "FEText.HUDWarning", "FEText.Hard", "FEText.HatsTitle", "FEText.Health",
    "FEText.HealthChance", "FEText.HealthChanceInfo", "FEText.HealthInfo", "FEText.HealthValue",
    "FEText.HealthValueInfo", "FEText.HighGfxWarning", "FEText.HighGraphics", "FEText.Hints", "FEText.Host",
    "FEText.HostGame", "FEText.Human", "FEText.IncompatableNat", "FEText.InternetGames", "FEText.Join",
    "FEText.JoinNetGame", "FEText.LaunchGame", "FEText.LeagueStarted", "FEText.LeaveGame", "FEText.Load",
    "FEText.Location", "FEText.LowGfxWarning", "FEText.LowGraphics", "FEText.MS.AccessError", "FEText.ManageSchemes",
    "FEText.ManageTeams", "FEText.ManhattanWelcome", "FEText.MarinesInfo", "FEText.MarinesTitle", "FEText.MaybeLater",
    "FEText.MedievalWelcome", "FEText.MenuWarzone", "FEText.MineDetonateTime", "FEText.MineRandom", "FEText.Mines",
    "FEText.MinesInfo", "FEText.Music", "FEText.MusicVolume", "FEText.MyTeam", "FEText.NetPlay", "FEText.NetTimeout",
    "FEText.Network", "FEText.NewRecord", "FEText.NewScheme", "FEText.NoGamesFound", "FEText.NumberOfPellums",
    "FEText.OilDrums", "FEText.OilDrumsInfo", "FEText.OpponentHasResigned", "FEText.PellumChar",
    "FEText.PellumsKilledInfo", "FEText.PellumsKilledTitle", "FEText.PellumsLostInfo", "FEText.PellumsLostTitle",
    "FEText.PlayGame", "FEText.PlayLocal", "FEText.PlayTurnBased", "FEText.PracticeText", "FEText.PrivateGame",
    "FEText.PrivateInfo", "FEText.PublicGame", "FEText.PublicInfo", "FEText.QuickGame", "FEText.QuickMatch",
    "FEText.RandomPellumNames", "FEText.RedTeam", "FEText.RemovePlayer", "FEText.RemovePlayerWifi",
    "FEText.RemoveTeam", "FEText.Removed", "FEText.RestartLeague", "FEText.RetreatTime", "FEText.RetreatTimeInfo",
    "FEText.Retry", "FEText.RookiesInfo", "FEText.RookiesTitle", "FEText.Round", "FEText.RoundTime",
    "FEText.RoundTimeInfo", "FEText.RoundsToWin", "FEText.SFX", "FEText.Save", "FEText.Scheme", "FEText.Score",
    "FEText.Scores", "FEText.SearchForGames", "FEText.Searching", "FEText.SecondaryFire", "FEText.SelectPersonality",
    "FEText.SentryGuns", "FEText.SentryGunsInfo", "FEText.Speech", "FEText.SportsWelcome", "FEText.StartGame",
    "FEText.StyleCreated", "FEText.Survival", "FEText.SurvivalIntro", "FEText.TakeALook", "FEText.Team",
    "FEText.TeamCreated", "FEText.TeamHistoryTitle", "FEText.TextEnd", "FEText.ThemeCheese",
    "FEText.ThemeConstruction", "FEText.ThemeManhattan", "FEText.ThemeMedieval", "FEText.ThemeSport",
    "FEText.ThemeWarzone", "FEText.Time", "FEText.Today", "FEText.Turn", "FEText.TurnTime", "FEText.TurnTimeInfo",
    "FEText.TurnsBeforeUse", "FEText.Unavailable", "FEText.UniqueSchemeNameRequired", "FEText.UniqueTeamNameRequired",
    "FEText.UtilityChance", "FEText.UtilityChanceInfo", "FEText.Vibrate", "FEText.WaitingForPlayers",
    "FEText.WarlordsInfo", "FEText.WarlordsTitle", "FEText.Warzone", "FEText.WeaponChance", "FEText.WeaponChanceInfo",
    "FEText.WeaponTitle", "FEText.Weapons", "FEText.WhatsNew", "FEText.WhatsNewTitle", "FEText.Wifi",
    "FEText.WifiInfo", "FEText.WinGold", "FEText.Wins", "FEText.WinsInfo", "FEText.YellowTeam", "FEText.YouLost",
    "FEText.YouTied", "FEText.YouWon", "FEText.YourScore", "FEText.iPhonePorts", "FEText.vAdoInfo",
    "FEText.vAdoTitle", "FEXText.Achievements", "FEXText.Any", "FEXText.Anyone", "FEXText.Credits", "FEXText.Friends",
    "FEXText.GameSettings", "FEXText.HowToPlay", "FEXText.Leaderboard", "FEXText.MatchType", "FEXText.MaxPlayers",
    "FEXText.MultiPlayer", "FEXText.NumberOfPlayers", "FEXText.Play", "FEXText.Ranked", "FEXText.SinglePlayer",
    "FEXText.SplashMsgInvite", "FEXText.Standard", "Net.Declined01", "Net.Declined03", "Net.DeclinedHost",
    "Net.DeclinedJoin", "Net.LanSwitchFail", "Net.PS3LostConnection", "Net.PlayerGone", "Net.ServerFull",
    "Net.Working", "Number_Wins_Required", "Prompt.AsyncQuit", "Prompt.Cancel", "Prompt.DeleteScheme",
    "Prompt.DeleteTeam", "Prompt.DiscardChanges", "Prompt.No", "Prompt.Ok", "Prompt.PS3RoomDestroyed", "Prompt.Quit",
    "Prompt.Signout", "Prompt.Yes", "Prompt.iPhoneBattery", "Prompt.iPhoneServerNewer", "Rank.AboveAverage",
    "Rank.AbsoluteBeginner", "Rank.AdeptPellumer", "Rank.AveragePellumer", "Rank.Beginner", "Rank.CapablePellumer",
    "Rank.Competent", "Rank.CorvaneCream", "Rank.CorvaneElite", "Rank.Distinguished", "Rank.Elite",
    "Rank.ExpertPellumer", "Rank.FairlyCompetent", "Rank.FieldMarshall", "Rank.FledglingPellumer", "Rank.General",
    "Rank.GreenPellumer", "Rank.Hero", "Rank.HighlyCompetent", "Rank.HighlyDistinguished", "Rank.Inexperienced",
    "Rank.Major", "Rank.MasterPellumer", "Rank.Novice", "Rank.Reasonable", "Rank.Rookie", "Rank.SpecialistPellumer",
    "Rank.SuperHero", "Rank.SuperStar", "Rank.VeteranPellumer", "Text.AirStrike", "Text.BananaBomb",
    "Text.BaseballBat", "Text.Bazooka", "Text.BlowTorch", "Text.Boomerang", "Text.BridgeKit", "Text.BuffaloOfLies",
    "Text.BunkerBuster", "Text.ButtonTriangle", "Text.ButtonX", "Text.ClientWait", "Text.ClusterBomb",
    "Text.ConcreteDonkey", "Text.Continue", "Text.ContinueReal", "Text.DragonBall", "Text.Draw", "Text.Dynamite",
    "Text.Earthquake", "Text.Electromagnet", "Text.EmergencyTeleport", "Text.Exit", "Text.Ferrets", "Text.FirePunch",
    "Text.GamesDrawn", "Text.GamesLost", "Text.GamesWon", "Text.GasPump", "Text.Girder", "Text.Grenade",
    "Text.HolyHandGrenade", "Text.HomingMissile", "Text.Icon.CPU", "Text.Inf", "Text.Invisibility", "Text.JetPack",
    "Text.Kamikaze", "Text.LightningStrike", "Text.MarkedForDeath", "Text.MatchWinner", "Text.Mine",
    "Text.NapalmStrike", "Text.Options", "Text.Parachute", "Text.PellumsKilled", "Text.PellumsLost",
    "Text.PetrolBomb", "Text.PlayAgain", "Text.PneumaticDrill", "Text.PoisonStrike", "Text.Prod", "Text.Quit",
    "Text.Rank", "Text.Results", "Text.Rope", "Text.RoundWinner", "Text.Scheme.Intermediate", "Text.SentryGun",
    "Text.Sheep", "Text.Shotgun", "Text.SkipGo", "Text.Steal", "Text.SuperBunkerBuster", "Text.SuperSheep",
    "Text.Surrender", "Text.Team", "Text.Teleport", "Text.Termites", "Text.Uzi", "Text.Vorsheen", "Text.Worship",
};

// The front end's keys: those named one by one and the numbered families.
std::vector<std::string> FrontEndKeys()
{
    // Built the same way as MatchKeys. The two lists overlap, for example in FEText.Team and the
    // weapon names, so each test can stand alone without relying on the other having checked a
    // shared key.
    std::vector<std::string> keys(std::begin(kFrontEndKeys), std::end(kFrontEndKeys));
    auto add = [&](const char* pFormat, int from, int to) { AddNumberedKeys(pFormat, from, to, &keys); };
    // The entry for no hat carries a word in place of a number, so the family below, which starts
    // at 1, would miss it.
    keys.push_back("FEText.HatNone");
    add("FEText.Hat%d", 1, 89);
    add("FEText.Grave%d", 1, 31);
    add("FEText.Fort%d", 1, 26);
    add("FEText.Skin%d", 1, 11);
    add("FEText.Victory%d", 1, 8);
    add("FEText.CustomParticles%d", 1, 3);
    add("FEText.Hint%d", 1, 27);
    add("FEText.Movie%d", 1, 10);
    add("FEText.Pellum%d", 1, 4);
    // The three crate icon families count from 0, unlike most of their neighbours, and give four
    // keys each, 12 in all.
    for (const char* crate : {"FEText.CrateIcon%d", "FEText.UtilityIcon%d", "FEText.HealthIcon%d"}) add(crate, 0, 3);
    // This family pads its number to two digits, so the first key is Text.Challenge.01. The result
    // texts in the next line are not padded and begin with Text.ChalComp1; using one format for
    // both would ask for keys of the wrong spelling.
    add("Text.Challenge.%02d", 1, 35);
    // A completed and a failed text for each of the 35 numbers, for challenges and for warzone
    // alike: four families, 140 keys.
    for (const char* end : {"Text.ChalComp%d", "Text.ChalFail%d", "Text.WarzoneComp%d", "Text.WarzoneFail%d"}) add(end, 1, 35);
    add("FEText.AsyncGameWon.%d", 1, 7);
    add("FEText.AsyncGameTied.%d", 1, 7);
    return keys;
}

// The text keys of a layout's blocks as the game's layout reader reads them: labels' texts and
// boxes' titles.
void AddLayoutKeys(const LayoutBlock& block, std::set<std::string>* pKeys)
{
    // Only these three block types add a text. It goes in as it stands, even when empty, so a
    // label without a key would show up as an empty entry in the set the test compares. The set
    // also merges a key used by several layouts into one entry.
    if (block.eType == LayoutBlock::kStaticText || block.eType == LayoutBlock::kWindowBox ||
        block.eType == LayoutBlock::kListBox)
        pKeys->insert(block.text);
    // Runs for every block, whatever its type, so a label nested inside a container that adds
    // nothing itself is still reached.
    for (const LayoutBlock& child : block.children) AddLayoutKeys(child, pKeys);
}

// The fixture puts the built content folder in place of the test folders and holds the text
// service for a test. What it sets up beyond GameTest is undone in TearDown before the base
// fixture ends the task service, so a new step in SetUp needs its counterpart there.
class LanguageBanksTest : public GameTest {
protected:
    void QueueTestClasses() override
    {
        // The scene classes and their unit are queued ahead of the app and game classes, which the
        // base version adds. Leaving out the base call would also lose the test task class.
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        GameTest::QueueTestClasses();
    }
    void SetUp() override
    {
        // The base goes first because it starts the engine and makes the task service. The storage
        // below is then put in place before any test body creates the text or parser service that
        // reads from it.
        GameTest::SetUp();
        // The built game folder as "data:" and "common:" (the folders restore the old one).
        SetGameFolder(QIM_CONTENT_DIR);
        QimPtr<XMultiStorage> chain = NewCommonStorage(QIM_CONTENT_DIR "/");
        ASSERT_TRUE(chain);
        // The storage becomes the default only after the alias is in place. ASSERT leaves SetUp at
        // once on failure, so a chain without its "data" alias is never installed.
        ASSERT_EQ(chain->AddAlias("data", QIM_CONTENT_DIR "/", nullptr), S_OK);
        SetDefaultStorage(chain);
    }
    void TearDown() override
    {
        // The manager may not exist, for example when a test ended before loading anything, so it
        // is asked for and checked first. Both text groups are reset, the match's and the front
        // end's, while the text service is still held.
        if (XDataResourceManager* drm = GetDataResourceManager()) {
            drm->ResetGroup(TextMan::kGameGroup);
            drm->ResetGroup(TextMan::kFrontEndGroup);
        }
        m_service = nullptr;
        // Takes the content chain away again, so the next fixture in the same process doesn't read
        // the built folder by default.
        SetDefaultStorage(nullptr);
        // Asks whether the instance exists before fetching it, so a test that never used it has
        // nothing to release here.
        if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        // The base comes last: it clears the task tree, releases the task service and expects the
        // global pointer to be null afterwards, so whatever still needs a running engine must be
        // let go above this line.
        GameTest::TearDown();
    }
    TextMan& English()
    {
        // The fixture keeps the reference, so the service and the reference returned below stay
        // usable until TearDown. The rest of the function reaches the same service through its
        // global pointer, which is why it must be created first.
        m_service = CreateTask(CLSID_TextMan);
        // The language has to be chosen before the load, since LoadLanguage takes no argument and
        // works on the selection made here.
        g_pTextMan->SelectLanguage(1);
        // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
        // can't be used in a function that returns a reference. A failed load is therefore
        // reported here and the test still runs on, with its lookups likely to fail as well.
        EXPECT_EQ(g_pTextMan->LoadLanguage(), S_OK);
        return *g_pTextMan;
    }

    // As a member it lives until the fixture object is destroyed, which googletest does after
    // TearDown, so the folders outlast the services released there.
    StorageTestFolders m_folders;
    QimPtr<BaseTask> m_service;
};

TEST_F(LanguageBanksTest, EveryKeyOfTheMatchIsFoundInEnglish)
{
    TextMan& text = English();
    const std::vector<std::string> keys = MatchKeys();
    // Guards the list itself: a loop over too few keys would pass without checking much. The
    // numbered families give 406 of the entries, repeats included, so the named list has to bring
    // at least 285. Raise the bound when keys are added; lower it only when keys are dropped on
    // purpose.
    EXPECT_GT(keys.size(), 690u);
    for (const std::string& key : keys) {
        // Copied into a string of its own, so the checks below don't depend on how long the
        // returned text object lives.
        const std::string found = text.GetText(key.c_str()).c_str();
        // A missing key shows up as a message in place of the text, so the check builds that
        // message for the key: for Text.Rope it would be "Error: <Text.Rope> Missing". EXPECT lets
        // the loop go on, and one run lists all the keys that fail.
        EXPECT_NE(found, "Error: <" + key + "> Missing");
        EXPECT_FALSE(found.empty()) << key;
        // The match's texts must come out of GetText with their button tokens already replaced by
        // the button's own text. Each token is searched for anywhere in the text, not only at its
        // start, as it may stand in the middle of a sentence.
        for (const char* button : TextMan::kButtonKeys)
            EXPECT_EQ(found.find(button), std::string::npos) << key << ": a button token is left: " << found;
    }
    // The random names are one comma list, every name non-empty.
    const std::string names = text.GetText("FEText.RandomPellumNames").c_str();
    // Three checks cover each place an empty name could hide: two commas in a row mean one in the
    // middle, as in "A,,B", while a comma at the front or the back means an empty first or last
    // name.
    EXPECT_EQ(names.find(",,"), std::string::npos);
    EXPECT_NE(names.front(), ',');
    EXPECT_NE(names.back(), ',');
}

// The front end's keys and every key its layouts show, the layouts read from the built archive.
TEST_F(LanguageBanksTest, EveryKeyOfTheFrontEndAndOfItsLayoutsIsFoundInEnglish)
{
    TextMan& text = English();
    // Held in a local pointer, so the parser lives to the end of this test body and is gone before
    // TearDown starts. The calls below reach it through the global pointer.
    QimPtr<BaseTask> parser = CreateTask(CLSID_ParserMan);
    ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
    std::set<std::string> layoutKeys;
    // Walks 26 slots, both ends included. A layout stored in a slot outside this range would not
    // have its keys checked, so the bounds must follow the archive.
    for (uint32_t slot = 45; slot <= 70; ++slot) {
        const char* pText = g_pParserMan->GetFileData(slot);
        std::vector<std::string> lines;
        // A slot without data is passed on as an empty text of size 0, so the splitter gets no
        // null pointer and the size is not asked for. Such a slot raises no failure by itself; a
        // layout that went missing shows in the comparison of the key set further down.
        LayoutBlock::SplitLines(pText ? pText : "", pText ? g_pParserMan->GetFileSize(slot) : 0, &lines);
        // The loop has no step of its own: the cursor moves by what Read returns, the number of
        // lines it took. Read must take at least one line each time, or the loop would not end.
        for (uint32_t cursor = 0; cursor < lines.size();) {
            LayoutBlock block;
            LayoutBlock::Type type;
            // Asked before Read, because the cursor has moved past the line afterwards. Only
            // whether a type was found matters here; the block carries its own type for
            // AddLayoutKeys.
            const bool header = LayoutBlock::FindType(lines[cursor], &type);
            cursor += LayoutBlock::Read(lines, cursor, &block);
            // Lines that open no block are still read, to move the cursor on, but what comes back
            // from them is not searched for keys.
            if (header) AddLayoutKeys(block, &layoutKeys);
        }
    }
    // Compared as a whole set, so a key that vanished and a key that is new both fail; a label
    // added to a layout must be added here too. The parentheses around the set keep the
    // preprocessor from taking the commas in the braces for separators between macro arguments.
    EXPECT_EQ(layoutKeys, (std::set<std::string>{"Text.Options", "FEText.SoundTitle", "FEText.Team", "FEText.Challenge",
                                                 "FEText.Opponents", "FEText.QuickGame", "FEText.QuickMatch"}));
    std::vector<std::string> keys = FrontEndKeys();
    // Measured before the layouts' keys are added, so it judges the written lists alone. The
    // numbered families give 411 entries, which leaves at least 390 for the named list.
    EXPECT_GT(keys.size(), 800u);
    // The layouts' keys join the same lookup. Some are in the list already, such as FEText.Team,
    // and are simply checked twice.
    keys.insert(keys.end(), layoutKeys.begin(), layoutKeys.end());
    for (const std::string& key : keys) {
        const std::string found = text.GetText(key.c_str()).c_str();
        EXPECT_NE(found, "Error: <" + key + "> Missing");
        EXPECT_FALSE(found.empty()) << key;
    }
}

// Follows one text through the whole chain: GetText replaces the button token, ReplaceParam then
// puts in the name, and a further expansion must change nothing. The texts are compared word for
// word, so rewording them in the banks means changing this test too.
TEST_F(LanguageBanksTest, ANameATokenAndABreakComeBackInPlace)
{
    TextMan& text = English();
    // "%PellumName% goes shopping!\nPick a weapon and touch %Text.ButtonCross%." with the
    // cross button's text "(X)".
    const XString found = text.GetText("FEText.Comm.Steal.Fired");
    // The parameter is named without its percent signs, though the text holds it as %PellumName%.
    // GetText leaves this token alone because it is not a button, and the caller fills it in.
    const XString filled = TextMan::ReplaceParam(found.c_str(), "PellumName", "Nibbles");
    // One comparison checks both replacements and the line break: the name at the front, a real
    // newline character after the exclamation mark, and "(X)" where the button token stood.
    EXPECT_STREQ(filled.c_str(), "Nibbles goes shopping!\nPick a weapon and touch (X).");
    // A text with no tokens left must come back unchanged, so expanding a text that GetText has
    // already expanded does no harm.
    EXPECT_STREQ(text.ExpandButtonTokens(filled.c_str()).c_str(), filled.c_str());
    EXPECT_STREQ(text.GetText("TUTText.1.7").c_str(),
                 "This is the turn clock.\nWhen it runs out, the next pellum takes over.");
    // Here the whole input is one token, so the result is the token's replacement and nothing
    // else. It goes straight to the expansion, without a lookup of a text that contains it.
    EXPECT_STREQ(text.ExpandButtonTokens("%Text.START%").c_str(), "(O)") << "the start token reads as the circle's";
}

TEST_F(LanguageBanksTest, EveryPersonalitySetsEachOfItsKeysOnceAndTheyDiffer)
{
    // Only the parser is needed here; the test reads no language bank and so doesn't call
    // English().
    QimPtr<BaseTask> parser = CreateTask(CLSID_ParserMan);
    ASSERT_EQ(g_pParserMan->LoadAllFiles(), S_OK);
    // Each key may take two values: a second is a repeated line.
    auto parse = [&](uint32_t slot, const PersonalityKey* pKeys, uint32_t count, std::vector<float>* pValues) {
        // Two places for each key, all starting as NaN, which stands for "not written": zero
        // wouldn't do, as a file may really set a key to zero. Assigning also wipes what an
        // earlier file left when the same vector is used again. It must come before the keys are
        // registered, since the parser is given pointers into this storage and a later resize
        // could move it.
        pValues->assign(count * 2, NAN);
        // Key k owns elements 2k and 2k + 1, so key 3 writes to elements 6 and 7. The 2 passed
        // along limits the parser to that pair.
        for (uint32_t k = 0; k < count; ++k)
            EXPECT_EQ(g_pParserMan->AddFloatKey(pKeys[k].pName, pValues->data() + 2 * k, 2), S_OK);
        EXPECT_EQ(g_pParserMan->ParseFile(slot), 1u) << slot;
        for (uint32_t k = 0; k < count; ++k) {
            // The first place must be filled, or the file doesn't set the key.
            EXPECT_FALSE(std::isnan((*pValues)[2 * k])) << slot << " leaves out " << pKeys[k].pName;
            // The second place must still be NaN. A file with the key on two lines would fill it,
            // and the test would name the slot and the key.
            EXPECT_TRUE(std::isnan((*pValues)[2 * k + 1])) << slot << " repeats " << pKeys[k].pName;
        }
    };
    // Finds a value by its key's name, so the checks don't depend on the order of the key table.
    // Names are compared by content, not by pointer, and the first value of the pair is returned.
    auto shotValue = [](const std::vector<float>& values, const char* pName) {
        for (uint32_t k = 0; k < kShotPersonalityKeyCount; ++k)
            if (std::string(kShotPersonalityKeys[k].pName) == pName) return values[2 * k];
        // No key has this name. Ordered comparisons with NaN are false, so the range checks below
        // fail for a misspelt name instead of passing. Both returns are of type float, as a lambda
        // without a stated return type requires.
        return NAN;
    };
    // The shot values of every personality are kept, because the last loops compare them with each
    // other. The position values are checked only inside parse, so one vector is reused for all
    // files.
    std::vector<float> shot[kPersonalityCount], position;
    for (uint32_t p = 0; p < kPersonalityCount; ++p) {
        // Adds the personality's number, counted from 1, to each failure reported during this
        // pass, including those from inside parse.
        SCOPED_TRACE(p + 1);
        parse(kFirstPersonalitySlot + p, kShotPersonalityKeys, kShotPersonalityKeyCount, &shot[p]);
        // The same file is parsed a second time with the other key table, so both sets of keys are
        // checked for gaps and repeats in each file.
        parse(kFirstPersonalitySlot + p, kPositionPersonalityKeys, kPositionPersonalityKeyCount, &position);
        // The two bounds must be in order and not negative: 0 <= MinAimError <= MaxAimError. Equal
        // bounds are allowed.
        const float minAim = shotValue(shot[p], "MinAimError"), maxAim = shotValue(shot[p], "MaxAimError");
        EXPECT_LE(0.0f, minAim);
        EXPECT_LE(minAim, maxAim);
        // A score error of 1 or more could turn a good shot's score below zero.
        EXPECT_LE(0.0f, shotValue(shot[p], "ScoreError"));
        // The upper end is open: 0 passes, 1 itself doesn't.
        EXPECT_LT(shotValue(shot[p], "ScoreError"), 1.0f);
        // Penalties are kept as zero or negative numbers; a positive one would turn the penalty
        // into a reward.
        EXPECT_LE(shotValue(shot[p], "FriendlyPellumPenalty"), 0.0f);
        EXPECT_LE(shotValue(shot[p], "DangerPenalty"), 0.0f);
    }
    // The second index starts one above the first, so each pair is compared once and none with
    // itself; three personalities would give the pairs 1-2, 1-3 and 2-3. A pair has to differ in
    // all three keys, not just in one, and the values are compared exactly, so any difference is
    // enough.
    for (uint32_t a = 0; a < kPersonalityCount; ++a)
        for (uint32_t b = a + 1; b < kPersonalityCount; ++b)
            for (const char* key : {"MaxAimError", "ScoreError", "BullyBonus"})
                EXPECT_NE(shotValue(shot[a], key), shotValue(shot[b], key)) << key << " of " << a + 1 << " and " << b + 1;
}

}  // namespace
