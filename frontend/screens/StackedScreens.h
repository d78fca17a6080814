// The screens the front-end manager and the screen base push by name. The game's screen classes
// live on a floor above this one, so these name them: a record pushed with a screen's name makes
// the registered class of that name (a bare screen base where none is registered, as in the
// front end's own tests), and the stack and the screen on show say which it is. The results and
// statistics screens keep the match's rows and their three callbacks in their record. Here a
// screen "exists" while its record is the top of the current manager's stack.
#pragma once

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/NewTeamState.h"
#include "frontend/framework/StatsRecord.h"
#include "game/framework/services/StudioAdServerClient.h"

template <const char* kName>
class StackedScreen {
public:
    static constexpr const char* kScreenName = kName;
    static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_BaseScreen, kName, show); }
    // The current manager's top record when it is this screen's, else null.
    static const FrontendMan::ScreenStack* GetInstance()
    {
        const FrontendMan::ScreenStack* top = g_pFrontendMan ? g_pFrontendMan->GetTopScreen() : nullptr;
        return top && top->name == kName ? top : nullptr;
    }
};

// The end-of-match screens push their record with the rows and the callbacks.
template <const char* kName>
class StatsStackedScreen : public StackedScreen<kName> {
public:
    static void ScreenStackPush(const FrontendMan::Stat* pRows, uint32_t count, const QimPtr<FrontEndCallback>& p1,
                                const QimPtr<FrontEndCallback>& p2, const QimPtr<FrontEndCallback>& p3)
    {
        StatsRecord::Push(kName, pRows, count, p1, p2, p3);
    }
};

inline constexpr char kAttractScreenName[] = "AttractScreen";
inline constexpr char kStartScreenName[] = "StartScreen";
inline constexpr char kQuickStartScreenName[] = "QuickStartScreen";
inline constexpr char kGameSetUpName[] = "GameSetUp";
inline constexpr char kPlayerReviewName[] = "PlayerReview";
inline constexpr char kOptionsScreenName[] = "OptionsScreen";
inline constexpr char kGameOptionsScreenName[] = "GameOptionsScreen";
inline constexpr char kHelpScreenName[] = "HelpScreen";
inline constexpr char kCreditsScreenName[] = "CreditsScreen";
inline constexpr char kSinglePlayerScreenName[] = "SinglePlayerScreen";
inline constexpr char kCreateTeamName[] = "CreateTeam";
inline constexpr char kManageTeamsScreenName[] = "ManageTeamsScreen";
inline constexpr char kAutoSaveScreenName[] = "AutoSaveScreen";
inline constexpr char kRankScreenName[] = "RankScreen";
inline constexpr char kResultsScreenName[] = "ResultsScreen";
inline constexpr char kStatsScreenName[] = "StatsScreen";
inline constexpr char kCampaignScreenName[] = "CampaignScreen";
inline constexpr char kWarzoneScreenName[] = "WarzoneScreen";
inline constexpr char kSurvivalScreenName[] = "SurvivalScreen";
inline constexpr char kShopScreenName[] = "ShopScreen";
inline constexpr char kManageStyleScreenName[] = "ManageStyleScreen";
inline constexpr char kGoldenDonkeyUseScreenName[] = "GoldenDonkeyUseScreen";
inline constexpr char kStudioAdScreenName[] = "StudioAdScreen";
inline constexpr char kCreateGameNameName[] = "CreateGameName";
inline constexpr char kWifiBluetoothJoinName[] = "WifiBluetoothJoin";

using AttractScreen = StackedScreen<kAttractScreenName>;
using StartScreen = StackedScreen<kStartScreenName>;
using QuickStartScreen = StackedScreen<kQuickStartScreenName>;
using GameSetUp = StackedScreen<kGameSetUpName>;
using PlayerReview = StackedScreen<kPlayerReviewName>;
using OptionsScreen = StackedScreen<kOptionsScreenName>;
using GameOptionsScreen = StackedScreen<kGameOptionsScreenName>;
using HelpScreen = StackedScreen<kHelpScreenName>;
using CreditsScreen = StackedScreen<kCreditsScreenName>;
using SinglePlayerScreen = StackedScreen<kSinglePlayerScreenName>;
using CreateTeam = StackedScreen<kCreateTeamName>;
using ManageTeamsScreen = StackedScreen<kManageTeamsScreenName>;
using AutoSaveScreen = StackedScreen<kAutoSaveScreenName>;
using RankScreen = StackedScreen<kRankScreenName>;
using ResultsScreen = StatsStackedScreen<kResultsScreenName>;
using CampaignScreen = StackedScreen<kCampaignScreenName>;
using WarzoneScreen = StackedScreen<kWarzoneScreenName>;
using SurvivalScreen = StackedScreen<kSurvivalScreenName>;
using ShopScreen = StackedScreen<kShopScreenName>;
using ManageStyleScreen = StackedScreen<kManageStyleScreenName>;
using GoldenDonkeyUseScreen = StackedScreen<kGoldenDonkeyUseScreenName>;
using StudioAdScreen = StackedScreen<kStudioAdScreenName>;
using CreateGameName = StackedScreen<kCreateGameNameName>;
using WifiBluetoothJoin = StackedScreen<kWifiBluetoothJoinName>;

// The statistics screen counts the play-again choices in a row.
class StatsScreen : public StatsStackedScreen<kStatsScreenName> {
public:
    static void ResetPlayAgainCount() { StatsRecord::s_uPlayAgainCount = 0; }
    static uint32_t GetPlayAgainCount() { return StatsRecord::s_uPlayAgainCount; }
};
