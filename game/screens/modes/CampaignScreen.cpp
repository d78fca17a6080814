/*
 * Supplies what the shared icon pages leave to the campaign: the keys, records and locks in
 * kCampaign, the backdrops and the start of a match. Init loads the landscape bundles, lets Build
 * choose the opening page, then shows that page's theme. Update compares the page and the drag
 * offset with m_nBackgroundPage, so a theme is set only when the page behind it changes. Start
 * hands team and entry to the game data manager before it asks the flow link for the transition.
 */
#include "game/screens/modes/CampaignScreen.h"

#include <cmath>
#include <cstdio>

#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/services/Analytics.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/world/background/FrontendBackground.h"
#include "src/app/AppRandom.h"

QIM_DEFINE_GUID(CLSID_CampaignScreen, 0x3C4A7E11, 0x6A01, 0x4D13, 0xA2, 0x5E, 0x13, 0x8F, 0x02, 0x7D, 0x61, 0x01);

QIM_BEGIN_INTERFACE_MAP(CampaignScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CampaignScreen, BaseScreen, &CLSID_CampaignScreen)

namespace {

constexpr uint32_t kRequestToMatch = 2;
// The five bonus challenges need lock flags 29 to 33.
const ChallengePagesScreen::Kind kCampaign = {
    CampaignScreen::kChallenges, "CampaignIcon", "CampaignNumber", "CampaignTime", "BestDonkeyRatingChal%u",
    "BestTeamChallenge%u", &TeamData::m_uChallengesCompleted, &TrophyData::m_ChallengeTimes, 30};

}  // namespace

// The base class keeps a reference to the Kind, not a copy, so the object passed here has to
// outlive the screen; kCampaign does, as a namespace constant.
CampaignScreen::CampaignScreen() : ChallengePagesScreen(kCampaign) {}

void CampaignScreen::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_CampaignScreen, "CampaignScreen", show); }

void CampaignScreen::Init()
{
    BaseScreen::Init();
    if (g_pFlowLink) g_pFlowLink->LoadAllLandscapeBundles(false);
    Build();
    ShowBackground(m_uCurrentPage);
}

void CampaignScreen::Shutdown()
{
    BaseScreen::Shutdown();
    if (g_pFlowLink) g_pFlowLink->UnloadLandscapeBundlesExceptCurrent();
}

uint32_t CampaignScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (m_uCurrentPage != m_uLastPage && static_cast<int32_t>(m_uCurrentPage) != m_nBackgroundPage)
        ShowBackground(m_uCurrentPage);
    m_uLastPage = m_uCurrentPage;
    // A positive offset brings in the page before, a negative one the page after. Between 150 and
    // 250 units nothing is switched: at 200 the backdrop already on show stays, which keeps it
    // from flickering when a drag hovers near one limit.
    if (IsPaging()) {
        const float d = m_fDragOffset;
        if (d > kDragShowNeighbour && m_uCurrentPage > 0) ShowBackground(m_uCurrentPage - 1);
        else if (std::fabs(d) <= kDragShowCurrent) ShowBackground(m_uCurrentPage);
        else if (d < -kDragShowNeighbour && m_uCurrentPage + 1 < m_uPageCount) ShowBackground(m_uCurrentPage + 1);
    }
    PulseHighlights(clock);
    return 20;
}

void CampaignScreen::ShowBackground(uint32_t page)
{
    if (static_cast<int32_t>(page) == m_nBackgroundPage) return;
    int32_t theme = static_cast<int32_t>(page);
    if (page >= kPageThemes) {
        // Any of the five after the last page or none; otherwise one that differs.
        const bool any = m_nBackgroundPage < 0 || m_nBackgroundPage >= static_cast<int32_t>(kPageThemes);
        // Coming from page 4 with theme 4 on show, a draw of 4 is thrown away and 0 to 3 are
        // accepted.
        do theme = static_cast<int32_t>(LogicRandomU32() % kPageThemes);
        while (!any && theme == m_nShownTheme);
    }
    m_nBackgroundPage = static_cast<int32_t>(page);
    m_nShownTheme = theme;
    if (g_pFrontendBackground) {
        g_pFrontendBackground->SetTheme(kThemes[theme], false);
        g_pFrontendBackground->RestartAnims();
    }
}

void CampaignScreen::Start(uint32_t i)
{
    if (!g_pGameDataMan) return;
    g_pGameDataMan->SetUIScreen(kChallenge);
    char value[32];
    // The log counts from 1 while SetupChallenge takes the index from 0: entry 0 is logged as
    // "Challenge = 1".
    std::snprintf(value, sizeof value, "Challenge = %u", i + 1);
    Analytics::LogEventWithParameter("Single Player", "Challenges", value, true);
    g_pGameDataMan->SetupChallenge(m_Team.GetTeam(), i);
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
    if (StudioAdServerClient* adverts = StudioAdServerClient::GetInstance()) adverts->SetRequestLocation(kAdvertLocation);
}
