/*
 * Fills the shared challenge pages with the war-zone missions and starts the one chosen. kWarzone
 * hands the inherited page code its mission count, names and key formats, and pointers to a team
 * and a trophy member; Init then builds the pages and sets the backdrop. Start receives a
 * zero-based mission index, sets the match up with the chosen team and asks the flow for it.
 */
#include "game/screens/modes/WarzoneScreen.h"

#include <cstdio>

#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/services/Analytics.h"
#include "game/world/background/FrontendBackground.h"

QIM_DEFINE_GUID(CLSID_WarzoneScreen, 0x3C4A7E12, 0x6A01, 0x4D13, 0xA2, 0x5E, 0x13, 0x8F, 0x02, 0x7D, 0x61, 0x02);

QIM_BEGIN_INTERFACE_MAP(WarzoneScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WarzoneScreen, BaseScreen, &CLSID_WarzoneScreen)

namespace {

constexpr uint32_t kRequestToMatch = 2;
const ChallengePagesScreen::Kind kWarzone = {
    WarzoneScreen::kMissions, "WarzoneIcon", "WarzoneMissionNumber", "WarzoneMissionTime", "BestDonkeyRatingWarzone%u",
    "BestTeamWarzone%u", &TeamData::m_uWarZoneCompleted, &TrophyData::m_WarZoneTimes, 0};

}  // namespace

WarzoneScreen::WarzoneScreen() : ChallengePagesScreen(kWarzone) {}

void WarzoneScreen::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_WarzoneScreen, "WarzoneScreen", show); }

void WarzoneScreen::Init()
{
    BaseScreen::Init();
    Build();
    if (g_pFrontendBackground) {
        g_pFrontendBackground->SetTheme("Warzone", true);
        g_pFrontendBackground->RestartAnims();
    }
}

uint32_t WarzoneScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    PulseHighlights(clock);
    return 20;
}

void WarzoneScreen::Start(uint32_t i)
{
    if (!g_pGameDataMan) return;
    g_pGameDataMan->SetUIScreen(kWarZone);
    // Set up before the transition is requested, so the flow doesn't head for a match without its
    // mission.
    g_pGameDataMan->SetupWarzone(m_Team.GetTeam(), i);
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
    char value[32];
    // Missions count from 0 in the code and from 1 in the report: i = 4 gives "Challenge = 5".
    std::snprintf(value, sizeof value, "Challenge = %u", i + 1);
    Analytics::LogEventWithParameter("Single Player", "Warzone", value, true);
}
