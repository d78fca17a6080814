/*
 * Gathers the game's class objects and queues them for registration in a fixed order. One table
 * gives the order by name, one list gives the classes that exist, and a join of the two yields the
 * classes to queue first. The way in for the start-up code is QueueGameModuleClasses, which queues
 * the landscape and sound units, then the ordered classes, then the audio classes and whatever the
 * table did not name. Nothing here starts the object model: the start-up code calls QimInitialise
 * after the queue is filled.
 */
#include "GameModule.h"

#include <cstring>

#include "ActivityMan.h"
#include "AudioModule.h"
#include "BackgroundMan.h"
#include "BaseEntity.h"
#include "BaseMesh.h"
#include "BasePellumMesh.h"
#include "BaseManager.h"
#include "BaseTutorial.h"
#include "BaseParticleEffect.h"
#include "Camera.h"
#include "CameraMan.h"
#include "CollidableEntity.h"
#include "CollisionMan.h"
#include "CustomDraw.h"
#include "BaseBackground.h"
#include "BaseLava.h"
#include "BaseWater.h"
#include "BubbleMan.h"
#include "PCWater.h"
#include "XCustomDraw.h"
#include "CallbackPool.h"
#include "CrateMan.h"
#include "ExplosionMan.h"
#include "FadeMan.h"
#include "FrontendBackground.h"
#include "GameDataClasses.h"
#include "GameFlow.h"
#include "GameLogic.h"
#include "GenericScreen.h"
#include "HudMan.h"
#include "iPhone3GSWater.h"
#include "LandscapeMan.h"
#include "LoadMan.h"
#include "LandscapeModule.h"
#include "LandscapeScreen.h"
#include "MiniEmitterMan.h"
#include "MiscLogicData.h"
#include "NetworkMan.h"
#include "ParserMan.h"
#include "PellumMan.h"
#include "ParticleMan.h"
#include "ParticleViewer.h"
#include "PellumsPSPApp.h"
#include "Player.h"
#include "PlayerMan.h"
#include "RawInputTranslator.h"
#include "RandomLandscape.h"
#include "RandomSound.h"
#include "ReplayMan.h"
#include "SaveGameUI.h"
#include "SoundBankMan.h"
#include "StartUp.h"
#include "StatsMan.h"
#include "TaskMan.h"
#include "TeamLogic.h"
#include "TurnLogic.h"
#include "TextMan.h"
#include "WaterMan.h"
#include "WeaponMan.h"
#include "XSoundModule.h"

// The place of a name here sets the place of its class in the queue, so moving an entry changes
// the registration order. A name must equal what the class's GetName returns, case included; a
// misspelt one matches nothing, and its class is queued late, by the last loop of
// QueueGameModuleClasses. The array needs exactly kGameClassCount names: one too many does not
// compile, and one too few leaves a null pointer at the end, which the strcmp in
// GetGameClassesInOrder would read.
const char* const g_GameClassOrder[kGameClassCount] = {
    "StartUp", "Camera", "CameraMan", "Pellum", "PellumMan", "CollidableEntity", "BaseEntity", "NetworkService",
    "CollisionMan", "BaseManager", "BackgroundMan", "LandscapeMan", "GameFlow", "BaseSound", "BaseMesh",
    "TurnLogic", "GameLogic", "GameFeedbackData", "GameData", "SchemeData", "TeamData", "WeaponSchemeData",
    "RankData", "WeaponMan", "Weapon", "UziRound", "ShotgunRound", "SheepRound", "BuffaloRound", "Round",
    "ProjectileRound", "ProdRound", "MineRound", "HomingRound", "GrenadeRound", "FirePunchRound", "DynamiteRound",
    "DragonBallRound", "DirectFireRound", "ClusterRound", "BlowTorchRound", "BazookaRound", "BananaRound",
    "AirStrikeRound", "RawInputTranslator", "ActivityMan", "TeamLogic", "ParticleViewer", "ParserMan",
    "ExplosionMan", "XWaterFront", "WaterMan", "WeaponPanel", "MiscLogicData", "XWaterBack", "ParticleMan",
    "BaseParticleEffect", "BasePellumMesh", "BaseBackground", "CustomDraw", "XCustomDraw", "BubbleMan", "BaseWater",
    "BaseLava", "StaticText", "ShopIcon", "StaticGraphics", "StaticWeaponEdit", "StartScreen", "RootWindow",
    "OptionsScreen", "GameOptionsScreen", "ChooseMultiplayerPlatform", "InGameOptionsScreen", "GroupWindow",
    "FrontendMan", "FrontendBackground", "BaseWindow", "BaseScreen", "WindowBox", "ScrolledMenu",
    "FrontEndParserMan", "HudMan", "ListBox", "PopUp", "SoundScreen", "ManageTeamsScreen", "ChooseCreateTeam",
    "ChooseAIPersonality", "SaveLoadScreen", "WifiGamesAvailable", "QuickStartScreen", "TextMenuItem",
    "BaseMenuItem", "OptionMenuItem", "JoinGameMenuItem", "RemoveTeamMenuItem", "YesNoMenuItem", "TextMan",
    "MiniEmitterMan", "CrateWeapon", "CrateUtility", "CrateMan", "CrateHealth", "Crate", "Barrel", "EditMenuItem",
    "AIMan", "TaskObject", "TaskMan", "PlayerMan", "Player", "PopupWindow", "ReplayMan", "VolumeItem", "FlagsBox",
    "StringName", "KamikazeRound", "WifiGameLobby", "NetworkMan", "SaveGameData", "StatsMan", "RandomLandscape",
    "HudTransMan", "Gravestone", "GameSetUp", "LandscapeScreen", "NinjaRope", "RandomSound", "PauseScreen",
    "StatsScreen", "ManageScheme", "Tutorial2", "SWKeyboard2", "GenericScreen", "BaseTutorial", "Tutorial3",
    "Tutorial1", "AttractScreen", "SoundBankMan", "ChallengesScreen", "SurvivalScreen", "MoviesSelect",
    "MeshMenuItem", "AutoSaveScreen", "MeshWindow", "ManagePellumNames", "ManageSchemeWeapons", "EditTeam",
    "EditScheme", "ResultsScreen", "RankScreen", "WifiHostJoin", "WifiJoin", "WifiHost", "CreateGameName",
    "SaveGameUI", "FadeMan", "CallbackPool", "LoadMan", "PopupConfirmWindow", "ScrollingText", "LimitedSizeText",
    "CreateTeam", "CreateScheme", "ManageStyleScreen", "WifiQuickMatchGames", "MultiTextMenuItem",
    "SinglePlayerScreen", "MultiPlayerScreen", "DownloadContentScreen", "TutorialsScreen", "HelpScreen",
    "CreditsScreen", "ChallengeDebugScreen", "ControllScreen", "WeaponHelpScreen", "CampaignScreen",
    "WarzoneScreen", "ShopScreen", "OfflineStatsScreen", "UpsellFendrillScreen", "UpsellBrastowScreen",
    "PlayScreen", "GoldenDonkeyUseScreen", "StudioAdScreen", "GoldenDonkeyAdScreen", "AsyncSendingScreen",
    "AsyncResultsScreen", "AsyncAbortScreen", "AchievementsScreen", "LeaderboardsScreen", "PlayerReview",
    "WifiCustom", "WifiBluetoothJoin", "WifiBluetoothHost", "WifiQuickMatch", "SettingsScreen",
    "BaseMultiPlayerScreen", "HolyHandGrenadeRound", "ConcreteDonkeyRound", "BunkerBusterRound", "BaseballBatRound",
    "Flame", "VorsheenRound", "NapalmStrikeRound", "ElectromagnetRound", "PetrolBombRound", "GasPumpRound",
    "GasStrikeRound", "TotemRound", "FerretRound", "TermiteRound", "BoomerangRound", "SentryGun", "EarthquakeRound",
    "PCWater", "PCLava", "iPhone3GSWater", "TrophyData", "XDirectionalPatch", "XLiquidPatch",
};

namespace {

// Every game class built so far, in no particular order.
std::vector<QimClass*> BuiltGameClasses()
{
    // A class added here but not to g_GameClassOrder is still queued, only later. Among such
    // classes the order of this list is the order of queueing; for classes the table names, the
    // table decides.
    std::vector<QimClass*> classes = {
        TaskObject::GetClassObject(),        BaseEntity::GetClassObject(),       BaseManager::GetClassObject(),
        ActivityMan::GetClassObject(),       GameFlow::GetClassObject(),         TaskMan::GetClassObject(),
        ParserMan::GetClassObject(),         TextMan::GetClassObject(),          LandscapeMan::GetClassObject(),
        WaterMan::GetClassObject(),          CustomDraw::GetClassObject(),       BaseWater::GetClassObject(),
        PCWater::GetClassObject(),           BaseLava::GetClassObject(),         PCLava::GetClassObject(),
        BubbleMan::GetClassObject(),         MiniEmitterMan::GetClassObject(),   BaseBackground::GetClassObject(),
        RandomLandscape::GetClassObject(),   Camera::GetClassObject(),           CameraMan::GetClassObject(),
        BaseMesh::GetClassObject(),          BasePellumMesh::GetClassObject(),   CollidableEntity::GetClassObject(),
        CollisionMan::GetClassObject(),      ExplosionMan::GetClassObject(),     ParticleMan::GetClassObject(),
        BaseParticleEffect::GetClassObject(), RawInputTranslator::GetClassObject(), PlayerMan::GetClassObject(),
        Player::GetClassObject(),            ReplayMan::GetClassObject(),        GameLogic::GetClassObject(),
        StatsMan::GetClassObject(),          MiscLogicData::GetClassObject(),    StartUp::GetClassObject(),
        LoadMan::GetClassObject(),           TurnLogic::GetClassObject(),        TeamLogic::GetClassObject(),
        BackgroundMan::GetClassObject(),     PellumMan::GetClassObject(),        WeaponMan::GetClassObject(),
        CrateMan::GetClassObject(),          HudMan::GetClassObject(),           BaseTutorial::GetClassObject(),
        Tutorial1::GetClassObject(),         Tutorial2::GetClassObject(),        Tutorial3::GetClassObject(),
        LandscapeScreen::GetClassObject(),   GenericScreen::GetClassObject(),    NetworkMan::GetClassObject(),
        CallbackPool::GetClassObject(),      SaveGameUI::GetClassObject(),       SoundBankMan::GetClassObject(),
        BaseSound::GetClassObject(),         RandomSound::GetClassObject(),      XWaterFront::GetClassObject(),
        XWaterBack::GetClassObject(),        XCustomDraw::GetClassObject(),      XLiquidPatch::GetClassObject(),
        XDirectionalPatch::GetClassObject(), iPhone3GSWater::GetClassObject(),   FrontendBackground::GetClassObject(),
        FadeMan::GetClassObject(),           ParticleViewer::GetClassObject(),   CheeseBackground::GetClassObject(),
        ManhattanBackground::GetClassObject(), MedievalBackground::GetClassObject(),
        ConstructionBackground::GetClassObject(), SportBackground::GetClassObject(),
    };
    // The data classes come as an array ended by a null pointer, so an array holding just that
    // null adds nothing. Once appended they are matched by name like the classes listed above.
    for (QimClass* const* c = GetGameDataClasses(); *c; ++c) classes.push_back(*c);
    return classes;
}

}  // namespace

// Joins the table and the built classes by name. A name without a built class is skipped without
// notice, and a built class whose name is not in the table is left out of the result.
std::vector<QimClass*> GetGameClassesInOrder()
{
    // Fetched once, before the loops, because each call of BuiltGameClasses fills a new vector.
    const std::vector<QimClass*> built = BuiltGameClasses();
    std::vector<QimClass*> ordered;
    // The table drives the outer loop, which is what gives the result its order. The built list
    // starts with TaskObject, but the table starts with "StartUp", so the first pass searches the
    // whole list for that name and puts its class first. TaskObject waits until the table reaches
    // its name, just after "AIMan". The inner loop does not stop at a match, so two classes
    // sharing a name would both be added, in built order.
    for (const char* name : g_GameClassOrder)
        for (QimClass* c : built)
            if (std::strcmp(c->GetName(), name) == 0) ordered.push_back(c);
    // The result can be shorter than the table, so an index into g_GameClassOrder is not an index
    // into this vector.
    return ordered;
}

// Covers just the classes that the table names; the others are left to QueueGameModuleClasses.
void RegisterGameClasses()
{
    for (QimClass* c : GetGameClassesInOrder()) QimClass::QueueRegistration(c);
}

// Call it before QimInitialise, as the fuzz targets do, after they have queued and registered the
// base and application units.
void QueueGameModuleClasses()
{
    // The units the game's classes build on: the landscape's node classes and the sound
    // unit's records.
    QueueLandscapeModuleClasses();
    QueueSoundModuleClasses();
    // This has to come before the loop over BuiltGameClasses below. A class keeps the place it was
    // first queued at, so with the two swapped the built list would set the order and the table
    // would have no effect.
    RegisterGameClasses();
    // Classes outside the game's list (the application, the playable sound instance, the
    // audio manager, the data classes the list does not name) follow; a class queued already
    // is not queued twice.
    QueueAudioModuleClasses();
    // Passes over the whole built list again, named classes included, and relies on
    // QueueRegistration to ignore those already queued. New entries are those the table does not
    // name, such as CheeseBackground and SportBackground.
    for (QimClass* c : BuiltGameClasses()) QimClass::QueueRegistration(c);
    // The application class is in neither the table nor the list written out in BuiltGameClasses,
    // so it needs a call of its own.
    QimClass::QueueRegistration(PellumsPSPApp::GetClassObject());
}
