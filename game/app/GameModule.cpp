/*
 * Gathers the class objects of the whole game, queues them for registration and plugs game
 * functions into the hooks that lower layers call upwards. QueueGameModuleClasses is the entry
 * that runs it all: hooks first, then the landscape and sound units, then the game's classes in
 * the order of g_GameClassOrder, then whatever that order left out, and the application last. Two
 * tables feed this: BuiltGameClasses supplies the class objects, and g_GameClassOrder supplies
 * names that only sort them. The hooks are static function pointers, and those that need the
 * application, the game flow or the data manager look up the global on every call, so they can be
 * set before these objects exist.
 */
#include "game/app/GameModule.h"

#include <cstring>

#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/windows/FlagsBox.h"
#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendLink.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/GroupWindow.h"
#include "frontend/framework/windows/LimitedSizeText.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/MeshWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/ScrollingText.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "frontend/framework/popups/PopUp.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/windows/WindowBox.h"
#include "frontend/modes/ShopIcon.h"
#include "frontend/modes/StaticWeaponEdit.h"
#include "game/actors/crates/Barrel.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/crates/CrateHealth.h"
#include "game/actors/crates/CrateMan.h"
#include "game/actors/crates/CrateUtility.h"
#include "game/actors/crates/CrateWeapon.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/RandomPellumName.h"
#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/animals/BuffaloRound.h"
#include "game/actors/weapon/direct/BlowTorchRound.h"
#include "game/actors/weapon/rounds/BoomerangRound.h"
#include "game/actors/weapon/rounds/BunkerBusterRound.h"
#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"
#include "game/actors/weapon/direct/DirectFireRound.h"
#include "game/actors/weapon/rounds/EarthquakeRound.h"
#include "game/actors/weapon/direct/ElectromagnetRound.h"
#include "game/actors/weapon/animals/FerretRound.h"
#include "game/actors/weapon/direct/GasPumpRound.h"
#include "game/actors/weapon/rounds/HandRounds.h"
#include "game/actors/weapon/rounds/HomingRound.h"
#include "game/actors/weapon/rounds/KamikazeRound.h"
#include "game/actors/weapon/direct/MeleeRound.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/actors/weapon/rounds/PetrolBombRound.h"
#include "game/actors/weapon/direct/TotemRound.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/actors/weapon/direct/ShotgunRound.h"
#include "game/actors/weapon/rounds/SkyRounds.h"
#include "game/actors/weapon/animals/TermiteRound.h"
#include "game/actors/weapon/direct/UziRound.h"
#include "game/ai/AIMan.h"
#include "game/app/GameFlow.h"
#include "game/app/GameFrontend.h"
#include "game/app/GameLogic.h"
#include "game/app/AsyncMatchLinks.h"
#include "game/app/NetworkLinks.h"
#include "game/app/PellumsPSPApp.h"
#include "game/app/StartUp.h"
#include "game/data/GameDataClasses.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/BaseEntity.h"
#include "game/framework/BaseManager.h"
#include "game/framework/FadeMan.h"
#include "game/framework/LoadMan.h"
#include "game/framework/ParserMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/framework/TextMan.h"
#include "game/framework/input/Player.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/Tutorial1.h"
#include "game/hud/Tutorial2.h"
#include "game/hud/Tutorial3.h"
#include "game/hud/HudMan.h"
#include "game/hud/HudTransMan.h"
#include "game/hud/WeaponPanel.h"
#include "game/lobby/ChooseMultiplayerPlatform.h"
#include "game/lobby/CreateGameName.h"
#include "game/lobby/WifiBluetoothHost.h"
#include "game/lobby/WifiBluetoothJoin.h"
#include "game/lobby/WifiCustom.h"
#include "game/lobby/WifiGameLobby.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "game/lobby/WifiHost.h"
#include "game/lobby/WifiHostJoin.h"
#include "game/lobby/WifiJoin.h"
#include "game/lobby/WifiQuickMatch.h"
#include "game/lobby/WifiQuickMatchGames.h"
#include "game/match/MiscLogicData.h"
#include "game/match/StatsMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/input/RawInputTranslator.h"
#include "game/match/input/ReplayMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/screens/menus/AttractScreen.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/match/BaseMultiPlayerScreen.h"
#include "game/screens/match/ChallengesScreen.h"
#include "game/screens/teams/ChooseAIPersonality.h"
#include "game/screens/teams/ChooseCreateTeam.h"
#include "game/screens/options/ControllScreen.h"
#include "game/screens/schemes/CreateScheme.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/options/CreditsScreen.h"
#include "game/screens/menus/DownloadContentScreen.h"
#include "game/screens/schemes/EditScheme.h"
#include "game/screens/teams/EditTeam.h"
#include "game/screens/options/GameOptionsScreen.h"
#include "game/screens/match/GameSetUp.h"
#include "game/screens/match/GenericScreen.h"
#include "game/screens/options/HelpScreen.h"
#include "game/screens/options/InGameOptionsScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "game/screens/teams/ManagePellumNames.h"
#include "game/screens/schemes/ManageScheme.h"
#include "game/screens/schemes/ManageSchemeWeapons.h"
#include "game/screens/teams/ManageTeamsScreen.h"
#include "game/screens/menus/MoviesSelect.h"
#include "game/screens/menus/MultiPlayerScreen.h"
#include "game/screens/match/OfflineStatsScreen.h"
#include "game/screens/options/OptionsScreen.h"
#include "game/screens/menus/PlayScreen.h"
#include "game/screens/match/PlayerReview.h"
#include "game/screens/menus/QuickStartScreen.h"
#include "game/screens/match/RankScreen.h"
#include "game/screens/match/ResultsScreen.h"
#include "game/screens/options/SaveLoadScreen.h"
#include "game/screens/options/SettingsScreen.h"
#include "game/screens/menus/SinglePlayerScreen.h"
#include "game/screens/options/SoundScreen.h"
#include "game/screens/menus/StartScreen.h"
#include "game/screens/match/StatsScreen.h"
#include "game/screens/promos/StudioAdScreen.h"
#include "game/screens/menus/TutorialsScreen.h"
#include "game/screens/promos/UpsellBrastowScreen.h"
#include "game/screens/promos/UpsellFendrillScreen.h"
#include "game/screens/match/WeaponHelpScreen.h"
#include "game/screens/modes/AchievementsScreen.h"
#include "game/screens/modes/CampaignScreen.h"
#include "game/screens/modes/ChallengeDebugScreen.h"
#include "game/screens/modes/GoldenDonkeyUseScreen.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "game/screens/modes/LeaderboardsScreen.h"
#include "game/screens/modes/SurvivalScreen.h"
#include "game/screens/modes/WarzoneScreen.h"
#include "game/screens/shop/ManageStyleScreen.h"
#include "game/screens/shop/ShopScreen.h"
#include "game/world/BaseMesh.h"
#include "game/world/BasePellumMesh.h"
#include "game/world/Camera.h"
#include "game/world/CameraMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/SoundInstance.h"
#include "game/world/audio/AudioModule.h"
#include "game/world/audio/RandomSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/background/BaseBackground.h"
#include "game/world/background/FrontendBackground.h"
#include "game/world/background/MiniEmitterMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "game/world/landscape/LandscapeModule.h"
#include "game/world/liquids/BaseLava.h"
#include "game/world/liquids/BaseWater.h"
#include "game/world/liquids/BubbleMan.h"
#include "game/world/liquids/CustomDraw.h"
#include "game/world/liquids/LaserLightFantastic.h"
#include "game/world/liquids/PCWater.h"
#include "game/world/liquids/XCustomDraw.h"
#include "game/world/liquids/iPhone3GSWater.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "game/world/particles/ParticleMan.h"
#include "game/world/particles/ParticleViewer.h"
#include "net/NetworkMan.h"
#include "net/NetworkService.h"
#include "net/service/StudioAdServerClientImpl.h"
#include "net/session/tNetThrottle.h"
#include "src/app/sound/XSoundModule.h"
#include "src/core/storage/QimClock.h"

// Fixes the order in which the game's classes are queued; position is all it contributes, since
// the class objects come from BuiltGameClasses and are matched by name. A name that matches no
// built class is passed over, and a built class missing here, such as LaserLightFantastic or
// CheeseBackground, is queued after the ordered ones. The entries must number exactly
// kGameClassCount: more do not compile, and fewer leave null pointers at the end, which
// GetGameClassesInOrder would pass to strcmp. Inserting a name in the middle shifts the place of
// every class after it.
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
    // A new class needs an entry here to be queued by this module; a name in g_GameClassOrder
    // alone has no effect. Position in this table matters only for classes without a name in that
    // order, because they are queued in the sequence they have here, and for two classes that
    // share a name, which keep their relative sequence.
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
        BackgroundMan::GetClassObject(),     PellumMan::GetClassObject(),        Pellum::GetClassObject(),
        Gravestone::GetClassObject(),        WeaponMan::GetClassObject(),        Weapon::GetClassObject(),
        Round::GetClassObject(),             ProjectileRound::GetClassObject(),  BazookaRound::GetClassObject(),
        HomingRound::GetClassObject(),       DirectFireRound::GetClassObject(),
        GrenadeRound::GetClassObject(),      ClusterRound::GetClassObject(),     BananaRound::GetClassObject(),
        DynamiteRound::GetClassObject(),     AirStrikeRound::GetClassObject(),   ShotgunRound::GetClassObject(),
        UziRound::GetClassObject(),          FirePunchRound::GetClassObject(),   DragonBallRound::GetClassObject(),
        ProdRound::GetClassObject(),         BlowTorchRound::GetClassObject(),   MineRound::GetClassObject(),
        SheepRound::GetClassObject(),        KamikazeRound::GetClassObject(),    ConcreteDonkeyRound::GetClassObject(),
        BunkerBusterRound::GetClassObject(), HolyHandGrenadeRound::GetClassObject(), GasPumpRound::GetClassObject(),
        GasStrikeRound::GetClassObject(),    EarthquakeRound::GetClassObject(),  TotemRound::GetClassObject(),
        FerretRound::GetClassObject(),       TermiteRound::GetClassObject(),     BoomerangRound::GetClassObject(),
        BaseballBatRound::GetClassObject(),  PetrolBombRound::GetClassObject(),  BuffaloRound::GetClassObject(),
        VorsheenRound::GetClassObject(),     NapalmStrikeRound::GetClassObject(), ElectromagnetRound::GetClassObject(),
        SentryGun::GetClassObject(),         Flame::GetClassObject(),           NinjaRope::GetClassObject(),
        CrateMan::GetClassObject(),          HudMan::GetClassObject(),           WeaponPanel::GetClassObject(),
        HudTransMan::GetClassObject(),
        BaseTutorial::GetClassObject(),      Tutorial1::GetClassObject(),        Tutorial2::GetClassObject(),
        Tutorial3::GetClassObject(),         AIMan::GetClassObject(),
        LandscapeScreen::GetClassObject(),   GenericScreen::GetClassObject(),    NetworkMan::GetClassObject(),
        CallbackPool::GetClassObject(),      SaveGameUI::GetClassObject(),       SoundBankMan::GetClassObject(),
        BaseSound::GetClassObject(),         RandomSound::GetClassObject(),      XWaterFront::GetClassObject(),
        XWaterBack::GetClassObject(),        XCustomDraw::GetClassObject(),      XLiquidPatch::GetClassObject(),
        XDirectionalPatch::GetClassObject(), iPhone3GSWater::GetClassObject(),   FrontendBackground::GetClassObject(),
        FadeMan::GetClassObject(),           ParticleViewer::GetClassObject(),   CheeseBackground::GetClassObject(),
        ManhattanBackground::GetClassObject(), MedievalBackground::GetClassObject(),
        ConstructionBackground::GetClassObject(), SportBackground::GetClassObject(),
        BaseWindow::GetClassObject(),        RootWindow::GetClassObject(),       GroupWindow::GetClassObject(),
        MeshWindow::GetClassObject(),        StaticText::GetClassObject(),       LimitedSizeText::GetClassObject(),
        ScrollingText::GetClassObject(),     ScrolledMenu::GetClassObject(),     WindowBox::GetClassObject(),
        ListBox::GetClassObject(),           FlagsBox::GetClassObject(),         BaseMenuItem::GetClassObject(),
        TextMenuItem::GetClassObject(),      EditMenuItem::GetClassObject(),     OptionMenuItem::GetClassObject(),
        JoinGameMenuItem::GetClassObject(),  YesNoMenuItem::GetClassObject(),    MultiTextMenuItem::GetClassObject(),
        VolumeItem::GetClassObject(),        MeshMenuItem::GetClassObject(),     RemoveTeamMenuItem::GetClassObject(),
        NetworkService::GetClassObject(),    FrontEndParserMan::GetClassObject(),
        StaticGraphics::GetClassObject(),    Crate::GetClassObject(),            CrateWeapon::GetClassObject(),
        CrateUtility::GetClassObject(),      CrateHealth::GetClassObject(),      Barrel::GetClassObject(),
        LaserLightFantastic::GetClassObject(),
        FrontendMan::GetClassObject(),       BaseScreen::GetClassObject(),       ShopIcon::GetClassObject(),
        StaticWeaponEdit::GetClassObject(),  PopUp::GetClassObject(),            PopupWindow::GetClassObject(),
        PopupConfirmWindow::GetClassObject(), SWKeyboard2::GetClassObject(),
        StartScreen::GetClassObject(),       PlayScreen::GetClassObject(),       SinglePlayerScreen::GetClassObject(),
        QuickStartScreen::GetClassObject(),  MultiPlayerScreen::GetClassObject(),
        AttractScreen::GetClassObject(), AutoSaveScreen::GetClassObject(), PauseScreen::GetClassObject(), BaseMultiPlayerScreen::GetClassObject(),
        ChallengesScreen::GetClassObject(), ControllScreen::GetClassObject(), CreateScheme::GetClassObject(),
        CreateTeam::GetClassObject(), CreditsScreen::GetClassObject(), DownloadContentScreen::GetClassObject(),
        UpsellBrastowScreen::GetClassObject(), UpsellFendrillScreen::GetClassObject(), StudioAdScreen::GetClassObject(), EditScheme::GetClassObject(), EditTeam::GetClassObject(),
        GameSetUp::GetClassObject(), HelpScreen::GetClassObject(), ManageScheme::GetClassObject(),
        ManageStyleScreen::GetClassObject(), ShopScreen::GetClassObject(),
        TutorialsScreen::GetClassObject(), WeaponHelpScreen::GetClassObject(),
        ManageSchemeWeapons::GetClassObject(), ManageTeamsScreen::GetClassObject(), ManagePellumNames::GetClassObject(),
        MoviesSelect::GetClassObject(), OptionsScreen::GetClassObject(), GameOptionsScreen::GetClassObject(),
        PlayerReview::GetClassObject(),
        RankScreen::GetClassObject(), ResultsScreen::GetClassObject(), SaveLoadScreen::GetClassObject(),
        SettingsScreen::GetClassObject(), SoundScreen::GetClassObject(), StatsScreen::GetClassObject(),
        InGameOptionsScreen::GetClassObject(), ChooseCreateTeam::GetClassObject(), ChooseAIPersonality::GetClassObject(),
        WifiGameLobby::GetClassObject(), WifiJoin::GetClassObject(), CreateGameName::GetClassObject(),
        WifiBluetoothHost::GetClassObject(), WifiBluetoothJoin::GetClassObject(), WifiGamesAvailable::GetClassObject(),
        ChooseMultiplayerPlatform::GetClassObject(), OfflineStatsScreen::GetClassObject(),
        WifiHost::GetClassObject(), WifiCustom::GetClassObject(), WifiHostJoin::GetClassObject(),
        WifiQuickMatch::GetClassObject(), WifiQuickMatchGames::GetClassObject(), ChallengeDebugScreen::GetClassObject(),
        AchievementsScreen::GetClassObject(), LeaderboardsScreen::GetClassObject(),
        CampaignScreen::GetClassObject(), WarzoneScreen::GetClassObject(), SurvivalScreen::GetClassObject(),
        GoldenDonkeyUseScreen::GetClassObject(),
        AsyncSendingScreen::GetClassObject(), AsyncResultsScreen::GetClassObject(), AsyncAbortScreen::GetClassObject(),
    };
    // The data classes arrive as an array ended by a null pointer, with no count, so the loop
    // stops at the first null entry. An empty array, holding just the null, adds nothing. They
    // join the same vector, so the name matching treats them like the entries listed above.
    for (QimClass* const* c = GetGameDataClasses(); *c; ++c) classes.push_back(*c);
    return classes;
}

// One of the application's world-camera setters, on the application while one runs.
template <void (PellumsPSPApp::*Set)(const XMath::XVector3f&)>
void SetAppCamera(float x, float y, float z)
{
    // The setter is a template argument rather than a run-time one, so each instantiation is an
    // ordinary function of three floats whose address fits a plain hook. The braces build a
    // temporary vector that lives until the setter returns. With no application the values are
    // dropped and not kept, so an application started later does not receive them from here.
    if (g_pApp) (g_pApp->*Set)({x, y, z});
}

// The throttle's pause and resume of the game flow and its time scale of the application.
void PauseFlow()
{
    // The global is read at the moment of the call, so the throttle's hook can be set before a
    // flow exists and follows the flow if it is replaced. Without a flow the request is lost:
    // nothing here remembers that a pause was asked for.
    if (g_pGameFlow) g_pGameFlow->Pause(true);
}

// Undoes PauseFlow. The two share no counter or flag here, so how repeated or unmatched calls
// balance is settled entirely by the game flow.
void ResumeFlow()
{
    // A throttle can ask to resume after the flow has gone, for example when a match is torn down
    // during a wait, so the null test is needed here as much as in PauseFlow.
    if (g_pGameFlow) g_pGameFlow->Resume();
}

// Wraps a member call in a plain function, because the throttle's hook carries only a scale and
// has no application object to call it on.
void SetAppTimeScale(float scale)
{
    // The scale is passed through as it comes, without clamping, so any limit has to be kept by
    // the caller or by the application. When no application runs, the scale is discarded.
    if (g_pApp) g_pApp->SetTimeScale(scale);
}

// The set-up's team colour for the front end's striped menus.
XMath::XColor4ub GetSetUpTeamColour(uint32_t team)
{
    // Menus can ask for a colour while no data manager exists; they then get four zero bytes,
    // which means zero alpha as well as black. The team index is handed on without a range check
    // here.
    return g_pGameDataMan ? g_pGameDataMan->GetTeamColour(team) : XMath::XColor4ub{0, 0, 0, 0};
}

// The calls the floors below make upwards reach the top: the task service's tick work (the
// network throttle, then the touch translation), the throttle's pause, resume and time scale,
// the application's sample and volume shortcuts and its world-camera setters, the front
// end's team colours and the rest of what it asks of the game, and the network library's calls.
void LinkTheFloorsBelow()
{
    // Runs the throttle before the touch translation, so a pause or a change of time scale made by
    // the throttle is already in force when the touches are translated. The lambda captures
    // nothing, which is what lets it be stored as a plain function pointer; anything it needs has
    // to be reached through statics or singletons, as here.
    TaskMan::s_pfnBeforeTick = [] {
        // Hands over the fixed length of a tick, not measured time, so the throttle's time
        // advances with the number of ticks run and not with the wall clock.
        tNetThrottle::GetInstance()->Update(kGameTickMs);
        // The translator is fetched anew on each tick and may be absent; the tick then goes on
        // without translating. Keeping the pointer from one tick to the next would leave it
        // dangling once the translator is destroyed.
        if (RawInputTranslator* translator = RawInputTranslator::GetInstance()) translator->Translate();
    };
    // Gives the throttle a turn on each frame, even one that runs no tick, but hands it no time.
    // Time comes from the tick hook alone: a frame with three ticks passes 3 * kGameTickMs in
    // total plus 0 from here. Passing a frame's duration here would count the same time twice.
    TaskMan::s_pfnBeforeFrame = [] { tNetThrottle::GetInstance()->Update(0); };
    // The weapon editor window belongs to the front end and gets its icon frames through this
    // pointer, which spares it a dependency on the HUD manager.
    StaticWeaponEdit::s_pfnWeaponFrame = &HudMan::IconFrame;
    // The throttle reaches the game through these three pointers alone. Pause and resume have the
    // same signature, so swapping them would still compile and would turn each wait into its
    // opposite.
    tNetThrottle::s_pfnPause = &PauseFlow;
    tNetThrottle::s_pfnResume = &ResumeFlow;
    tNetThrottle::s_pfnSetTimeScale = &SetAppTimeScale;
    // Set directly, because the hook's signature fits the application's static function; the next
    // one needs a lambda to convert the result.
    AppLink::s_pfnPlaySample = &PellumsPSPApp::PlaySample;
    // StartSample returns an owning handle by value, and that temporary is destroyed as the lambda
    // returns. Detach takes the sound out of it first, so the raw result stays valid and its
    // ownership passes to whoever called the hook, who has to let go of it. Returning the raw
    // pointer without detaching would leave the caller with a sound already released.
    AppLink::s_pfnStartSample = [](int32_t bank, int32_t sample) { return PellumsPSPApp::StartSample(bank, sample).Detach(); };
    AppLink::s_pfnSetVolumes = &PellumsPSPApp::SetVolumes;
    // Eye, target and up are three separate instantiations of SetAppCamera with identical
    // signatures, so the compiler cannot catch a setter paired with the wrong hook. Each sets one
    // vector on its own; a caller that moves the whole camera has to call all three.
    AppLink::s_pfnSetCameraEye = &SetAppCamera<&PellumsPSPApp::SetCameraEye>;
    AppLink::s_pfnSetCameraTarget = &SetAppCamera<&PellumsPSPApp::SetCameraTarget>;
    AppLink::s_pfnSetCameraUp = &SetAppCamera<&PellumsPSPApp::SetCameraUp>;
    // Passes the clock function itself, not a reading of it, so the seed can be taken from the
    // time at which a name is wanted. Calling it here would freeze one value at start-up.
    SetRandomNameSeedClock(&GetMillisecondsUnsigned);
    // Points at the wrapper above and not at the data manager, so a menu drawn before the manager
    // exists still gets an answer.
    FrontendLink::s_pfnGetTeamColour = &GetSetUpTeamColour;
    // GetAspectScale fills in two factors and only the second is passed on; the first exists
    // because the call requires somewhere to write it. Both start at 1.0, so a factor the call
    // leaves untouched means no correction. The scale is asked for on every call, so a later
    // change of aspect is picked up.
    FrontendLink::s_pfnGetAspectCorrection = [] {
        float a = 1.0f, b = 1.0f;
        GetAspectScale(&a, &b);
        return b;
    };
    // Has to be static, because Install receives its address and the front end uses it long after
    // this function has returned; an ordinary local would leave a dangling pointer. It is
    // constructed on the first pass through this line, and a repeated call installs the same
    // object again.
    static GameFrontend s_Frontend;
    FrontendGame::Install(&s_Frontend);
    LinkTheNetwork();
    LinkTheAsyncMatches();
    // Hands over an object instead of a function, so theInstance is called right here, while the
    // links are made, and not when the client is first used.
    StudioAdServerClient::SetSource(StudioAdServerClientImpl::theInstance());
}

}  // namespace

// Sorts the built classes by the name table. The result holds only classes named there, so it can
// be shorter than kGameClassCount and shorter than the built list; callers that need every class
// must also go through BuiltGameClasses, as QueueGameModuleClasses does.
std::vector<QimClass*> GetGameClassesInOrder()
{
    // Built once before the loops, since each call assembles the whole vector again. The pointers
    // refer to class objects owned elsewhere, so copying them into the second vector transfers
    // nothing.
    const std::vector<QimClass*> built = BuiltGameClasses();
    std::vector<QimClass*> ordered;
    // The names form the outer loop, which is what gives the result the table's order. The built
    // list begins with TaskObject, yet the first name is StartUp, so the whole list is searched
    // for that and its class is pushed first, then Camera, then CameraMan. The search does not
    // stop at a match: two classes with the same name are both taken, and a name listed twice
    // would add its class twice.
    for (const char* name : g_GameClassOrder)
        for (QimClass* c : built)
            if (std::strcmp(c->GetName(), name) == 0) ordered.push_back(c);
    return ordered;
}

// Only queues the classes named in g_GameClassOrder, in that order; used alone it leaves out the
// landscape, sound and audio units, the unnamed classes and the application.
void RegisterGameClasses()
{
    for (QimClass* c : GetGameClassesInOrder()) QimClass::QueueRegistration(c);
}

// The order of the calls is the contract here: registration follows the queue, so moving a line
// changes which classes come before which. The hooks are set before anything is queued, so no
// class of this module can be registered while they are still unset.
void QueueGameModuleClasses()
{
    LinkTheFloorsBelow();
    // The units the game's classes build on: the landscape's node classes and the sound
    // unit's records.
    QueueLandscapeModuleClasses();
    // Has to stay ahead of the game's own classes, like the landscape call before it, because
    // those classes build on both units.
    QueueSoundModuleClasses();
    // Must come before the full pass below. If that pass ran first, it would queue everything in
    // the table's arbitrary order, and this call would find its classes queued already and change
    // nothing.
    RegisterGameClasses();
    // Classes outside the game's list (the application, the playable sound instance, the
    // audio manager, the data classes the list does not name) follow; a class queued already
    // is not queued twice.
    QueueAudioModuleClasses();
    // Goes through the complete list again instead of working out the difference, relying on the
    // queue to ignore repeats. Of the classes in the table, only those without a name in
    // g_GameClassOrder are new at this point, and they follow in table order: CheeseBackground,
    // for example, ahead of LaserLightFantastic.
    for (QimClass* c : BuiltGameClasses()) QimClass::QueueRegistration(c);
    // The application's class is not in the BuiltGameClasses table, so neither pass above picks it
    // up and it needs a line of its own.
    QimClass::QueueRegistration(PellumsPSPApp::GetClassObject());
}
