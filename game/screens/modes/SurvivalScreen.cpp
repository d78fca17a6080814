/*
 * Lets the player pick a human team and a location, shows that location's two scores and starts
 * the match. Init gives the choosers pointers to m_nLocation and to the team's m_nPosition, so a
 * changed row reaches the screen through these fields and a callback. The location id ties the
 * parts together: it picks the table row, forms the score keys and is what the save store keeps.
 * OnStart turns the id into a theme, has the game data set up and then asks the flow for the
 * match.
 */
#include "game/screens/modes/SurvivalScreen.h"

#include <cstdio>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"

QIM_DEFINE_GUID(CLSID_SurvivalScreen, 0x3C4A7E13, 0x6A01, 0x4D13, 0xA2, 0x5E, 0x13, 0x8F, 0x02, 0x7D, 0x61, 0x03);

QIM_BEGIN_INTERFACE_MAP(SurvivalScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SurvivalScreen, BaseScreen, &CLSID_SurvivalScreen)

const SurvivalScreen::Location SurvivalScreen::kLocationTable[kLocations] = {
    {"FEText.ThemeManhattan", 0, "Manhattan"},       {"FEText.ThemeMedieval", 1, "Medieval"},
    {"FEText.ThemeSport", 2, "Sport"},               {"FEText.ThemeConstruction", 3, "Construction"},
    {"FEText.ThemeCheese", 4, "Cheese"},             {"FEText.Warzone", 6, "Warzone"},
    {"FEText.MineRandom", GameDataMan::kRandomSurvivalTheme, "Random"},
};

namespace {

using Action = GenericCallback::ZeroParam<SurvivalScreen>;

constexpr uint32_t kRequestToMatch = 2;
constexpr uint8_t kSceneText = 23;
constexpr int32_t kAlignRight = 0x8;
constexpr XMath::XColor4ub kFill = {12, 69, 132, 255}, kSecond = {214, 66, 225, 255}, kBorder = {7, 42, 79, 255};
constexpr XMath::XColor4ub kClear = {0, 0, 0, 0};
constexpr XMath::XColor4ub kTitleColour = {128, 255, 128, 255};
constexpr float kBoxWidth = 450.0f, kDetailWidth = 430.0f, kMargin = 15.0f;

// The location id goes into the key, so id 3 with the best-score format reads
// "Survival3BestScore". The largest number takes 12 bytes with its leading space and the end mark,
// within the 16 of the buffer.
std::string ScoreText(const char* pFormat, uint32_t location)
{
    char key[40];
    std::snprintf(key, sizeof key, pFormat, location);
    SaveStore* store = SaveStore::GetInstance();
    // Gives a key that isn't there yet the value 0. With true a value already stored has to stay,
    // or showing the scores would wipe them.
    store->SetUInt(key, 0, true);
    char value[16];
    std::snprintf(value, sizeof value, " %u", store->GetUInt(key));
    return value;
}

}  // namespace

SurvivalScreen::SurvivalScreen() = default;

void SurvivalScreen::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_SurvivalScreen, "SurvivalScreen", show); }

uint32_t SurvivalScreen::GetLocation() const
{
    // An index outside the table, negative included, falls back to location 0, so the result can
    // index kLocationTable without another check.
    return m_nLocation >= 0 && static_cast<uint32_t>(m_nLocation) < kLocations ? static_cast<uint32_t>(m_nLocation) : 0;
}

void SurvivalScreen::Init()
{
    BaseScreen::Init();
    m_pLocationBox = AddListBox(-1, "SelectChallenge", 0.0f, 8.0f, 0.0f, kBoxWidth, 154.0f, kFill, kSecond, kBorder, 1, 0);
    m_pTeamBox = AddListBox(-1, "SelectTeam", 0.0f, 120.0f, 0.0f, kBoxWidth, 35.0f, kFill, kSecond, kBorder, 1, 0);
    m_pDetailBox = AddListBox(-1, "Detail", 0.0f, -7.0f, 0.0f, kDetailWidth, 105.0f, kBorder, kClear, kFill, 1, 0);
    if (m_pDetailBox) m_pDetailBox->SetBorderVisible(false);
    // Runs before the team row is added, which takes its names, count and position from m_Team.
    // Without a human team the row and Start are still built, but disabled.
    const bool playable = m_Team.Choose(m_Name.c_str());
    m_pLocations = std::make_unique<StringList>();
    for (uint32_t id = 0; id < kLocations; ++id) m_pLocations->Add(kLocationTable[id].pTextKey, static_cast<int32_t>(id));
    if (m_pTeamBox && m_pTeamBox->m_pMenu) {
        m_pTeamItem = m_pTeamBox->m_pMenu->AddOptionItem("Team", "FEText.Team", m_Team.GetNames(), m_Team.GetCount(),
                                                         &m_Team.m_nPosition, nullptr,
                                                         Action::Make(this, &SurvivalScreen::OnTeamChanged),
                                                         kBoxWidth - kMargin, 20.0f, 0.44f, 0.55f, 1.0f, 0);
        if (m_pTeamItem && !playable) m_pTeamItem->m_bEnabled = 0;
    }
    SaveStore* store = SaveStore::GetInstance();
    store->SetUInt(kThemeKey, 0, true);
    const uint32_t stored = store->GetUInt(kThemeKey);
    m_nLocation = stored < kLocations ? static_cast<int32_t>(stored) : 0;
    if (m_pLocationBox && m_pLocationBox->m_pMenu)
        m_pLocationItem = m_pLocationBox->m_pMenu->AddOptionItem(
            "Survival", "FEText.Location", m_pLocations->GetStrings(), kLocations, &m_nLocation, nullptr,
            Action::Make(this, &SurvivalScreen::OnLocationChanged), kBoxWidth - kMargin, 20.0f, 0.44f, 0.55f, 1.0f, 0);
    // Needs m_nLocation settled above, since the score keys are formed from it.
    RefreshScores();
    SetBackCallback(Action::Make(this, &SurvivalScreen::Back));
    if (m_pLocationBox) {
        // Its right end at x 215 of the box, so that the whole text stays on the screen.
        m_pStart = StaticText::Create("Start", "FEText.StartGame", {215.0f, -110.0f, 0.0f}, 1, kAlignRight, m_pLocationBox.get(),
                                      kSceneText, 0, 25.0f, 0.0f);
        if (m_pStart) {
            m_pStart->SetCrossCallback(Action::Make(this, &SurvivalScreen::OnStart));
            if (!playable) m_pStart->m_bEnabled = 0;
        }
    }
}

void SurvivalScreen::Shutdown()
{
    // The option rows were given the string arrays of the two lists, so the base shuts down first
    // and the lists are freed after it.
    BaseScreen::Shutdown();
    m_pLocations.reset();
    m_Team.m_pNames.reset();
}

void SurvivalScreen::RefreshScores()
{
    ScrolledMenu* menu = m_pDetailBox ? m_pDetailBox->m_pMenu : nullptr;
    if (!menu) return;
    const uint32_t id = GetLocation();
    const float width = kDetailWidth - kMargin;
    // The box is emptied and filled anew on each call; without this the rows of the previous
    // location would stay beside the new ones.
    menu->Clear();
    menu->AddSpacer("Padding", 5.0f);
    if (TextMenuItem* title = menu->AddTextItem("ScoreTitle", "FEText.Scores", nullptr, 26.0f))
        title->SetTextColour(kTitleColour);
    menu->AddSpacer("", 10.0f);
    menu->AddEditItem("TodaysScore", "FEText.Today", ScoreText("Survival%uCurrentScore", id).c_str(), nullptr, width, 25.0f);
    menu->AddSpacer("", 5.0f);
    menu->AddEditItem("BestScore", "FEText.Ever", ScoreText("Survival%uBestScore", id).c_str(), nullptr, width, 25.0f);
}

void SurvivalScreen::OnLocationChanged()
{
    RefreshScores();
    SaveStore::GetInstance()->SetUInt(kThemeKey, GetLocation());
}

void SurvivalScreen::OnTeamChanged() { m_Team.ApplyPosition(m_Name.c_str()); }

void SurvivalScreen::OnStart()
{
    // Without a team or the game data nothing is logged and no match is requested.
    if (!m_Team.GetTeam() || !g_pGameDataMan) return;
    const Location& location = kLocationTable[GetLocation()];
    g_pGameDataMan->SetUIScreen(kSurvival);
    Analytics::LogEventWithParameter("Single Player", "Body Count", location.pAnalyticsName, true);
    // The theme isn't the id: id 5, Warzone, plays theme 6, and the last id passes the random
    // theme. The set-up comes before the transition request, so the match finds its data ready.
    g_pGameDataMan->SetupSurvivalGame(location.uTheme);
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
}
