// The game's classes are queued in the game's registration order: the built ones of the 222,
// in that order, every one once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/app/GameModule.h"
#include "src/core/object/QimClass.h"

namespace {

// Two separate checks: the classes that GetGameClassesInOrder yields against a list written out
// here, and the full table g_GameClassOrder by its size and a few fixed places. The first compares
// whole vectors, so a class left out, an extra one, a repeated one or two swapped ones all fail.
// Whoever adds a game class also has to put its name here, at the place the table gives it and not
// at the end.
TEST(GameClassOrder, TheBuiltClassesInTheirRegistrationOrder)
{
    // Written out instead of being taken from g_GameClassOrder, since a list derived from the
    // table would follow any mistake in it. The order is not base class first: "TaskObject" stands
    // far behind "BaseEntity" and "ActivityMan", which derive from it, so sorting the list by
    // inheritance would break it. It holds 221 names, one fewer than the table, which is why
    // "XLiquidPatch" has index 220 here and 221 there.
    const std::vector<std::string> expected = {
        "StartUp", "Camera", "CameraMan", "Pellum", "PellumMan", "CollidableEntity", "BaseEntity", "NetworkService",
        "CollisionMan", "BaseManager", "BackgroundMan", "LandscapeMan", "GameFlow", "BaseSound", "BaseMesh",
        "TurnLogic", "GameLogic", "GameFeedbackData", "GameData", "SchemeData", "TeamData", "WeaponSchemeData",
        "RankData", "WeaponMan", "Weapon", "UziRound", "ShotgunRound", "SheepRound", "BuffaloRound", "Round",
        "ProjectileRound", "ProdRound", "MineRound", "HomingRound", "GrenadeRound", "FirePunchRound", "DynamiteRound",
        "DragonBallRound", "DirectFireRound", "ClusterRound", "BlowTorchRound", "BazookaRound", "BananaRound",
        "AirStrikeRound", "RawInputTranslator", "ActivityMan", "TeamLogic", "ParticleViewer", "ParserMan",
        "ExplosionMan", "XWaterFront", "WaterMan", "WeaponPanel", "MiscLogicData", "XWaterBack", "ParticleMan",
        "BaseParticleEffect", "BasePellumMesh", "BaseBackground", "CustomDraw", "XCustomDraw", "BubbleMan",
        "BaseWater", "BaseLava", "StaticText", "ShopIcon", "StaticGraphics", "StaticWeaponEdit", "StartScreen",
        "RootWindow", "OptionsScreen", "GameOptionsScreen", "ChooseMultiplayerPlatform", "InGameOptionsScreen", "GroupWindow",
        "FrontendMan", "FrontendBackground",
        "BaseWindow", "BaseScreen", "WindowBox", "ScrolledMenu", "FrontEndParserMan", "HudMan", "ListBox", "PopUp",
        "SoundScreen", "ManageTeamsScreen", "ChooseCreateTeam", "ChooseAIPersonality", "SaveLoadScreen",
        "WifiGamesAvailable", "QuickStartScreen", "TextMenuItem", "BaseMenuItem", "OptionMenuItem", "JoinGameMenuItem",
        "RemoveTeamMenuItem", "YesNoMenuItem", "TextMan", "MiniEmitterMan", "CrateWeapon", "CrateUtility", "CrateMan",
        "CrateHealth", "Crate", "Barrel", "EditMenuItem", "AIMan", "TaskObject", "TaskMan", "PlayerMan", "Player",
        "PopupWindow", "ReplayMan", "VolumeItem", "FlagsBox", "StringName", "KamikazeRound", "WifiGameLobby", "NetworkMan",
        "SaveGameData", "StatsMan", "RandomLandscape", "HudTransMan", "Gravestone", "GameSetUp", "LandscapeScreen", "NinjaRope",
        "RandomSound", "PauseScreen", "StatsScreen", "ManageScheme", "Tutorial2", "SWKeyboard2", "GenericScreen", "BaseTutorial",
        "Tutorial3", "Tutorial1", "AttractScreen", "SoundBankMan", "ChallengesScreen", "SurvivalScreen", "MoviesSelect", "MeshMenuItem",
        "AutoSaveScreen", "MeshWindow", "ManagePellumNames", "ManageSchemeWeapons", "EditTeam", "EditScheme",
        "ResultsScreen", "RankScreen", "WifiHostJoin", "WifiJoin", "WifiHost", "CreateGameName", "SaveGameUI", "FadeMan", "CallbackPool", "LoadMan",
        "PopupConfirmWindow",
        "ScrollingText", "LimitedSizeText", "CreateTeam", "CreateScheme", "ManageStyleScreen", "WifiQuickMatchGames", "MultiTextMenuItem", "SinglePlayerScreen",
        "MultiPlayerScreen", "DownloadContentScreen", "TutorialsScreen", "HelpScreen", "CreditsScreen", "ChallengeDebugScreen", "ControllScreen",
        "WeaponHelpScreen", "CampaignScreen", "WarzoneScreen", "ShopScreen", "OfflineStatsScreen", "UpsellFendrillScreen", "UpsellBrastowScreen", "PlayScreen", "GoldenDonkeyUseScreen", "StudioAdScreen", "AsyncSendingScreen", "AsyncResultsScreen", "AsyncAbortScreen", "AchievementsScreen", "LeaderboardsScreen", "PlayerReview", "WifiCustom", "WifiBluetoothJoin", "WifiBluetoothHost", "WifiQuickMatch",
        "SettingsScreen", "BaseMultiPlayerScreen",
        "HolyHandGrenadeRound", "ConcreteDonkeyRound", "BunkerBusterRound", "BaseballBatRound", "Flame",
        "VorsheenRound", "NapalmStrikeRound", "ElectromagnetRound", "PetrolBombRound", "GasPumpRound",
        "GasStrikeRound", "TotemRound", "FerretRound", "TermiteRound", "BoomerangRound", "SentryGun",
        "EarthquakeRound", "PCWater", "PCLava", "iPhone3GSWater", "TrophyData", "XDirectionalPatch", "XLiquidPatch",
    };
    std::vector<std::string> names;
    // The names are copied into strings so that the comparison goes by their text; comparing the
    // pointers would say nothing about the names.
    for (const QimClass* c : GetGameClassesInOrder()) names.push_back(c->GetName());
    EXPECT_EQ(names, expected);

    // The list itself: 222 distinct names, first and last as the game has them.
    const std::set<std::string> distinct(g_GameClassOrder, g_GameClassOrder + kGameClassCount);
    // A set drops repeats, so one name entered twice would leave 221 and fail here, even though
    // the table still had 222 entries.
    EXPECT_EQ(distinct.size(), 222u);
    EXPECT_STREQ(g_GameClassOrder[0], "StartUp");
    // Fixed places inside the table show where a shift begins: a name inserted between 12 and 108
    // leaves "GameFlow" in place but moves "TaskObject". Two names swapped between these places
    // are caught only by the comparison above.
    EXPECT_STREQ(g_GameClassOrder[12], "GameFlow");
    EXPECT_STREQ(g_GameClassOrder[108], "TaskObject");
    EXPECT_STREQ(g_GameClassOrder[221], "XLiquidPatch");
}

}  // namespace
