/*
 * Builds a titled box with up to two rows, which lead to the game styles and the team settings.
 * Init opens an overlay level through PauseScreen::PauseGame and Shutdown closes it, so the two
 * have to run as a pair. The rows depend on the flow state at the time of Init and are not revised
 * later.
 */
#include "game/screens/options/SettingsScreen.h"

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/framework/GameFlowLink.h"
#include "game/screens/options/SettingsBoxColours.h"

QIM_DEFINE_GUID(CLSID_SettingsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x28);

QIM_BEGIN_INTERFACE_MAP(SettingsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SettingsScreen, BaseScreen, &CLSID_SettingsScreen)

void SettingsScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "Game Settings", 0.0f, 0.0f, 0.0f, 150.0f, 40.0f, kSettingsBoxFill, kSettingsBoxSecond,
                            kSettingsBoxBorder, 0, -1);
    FrontendMan* frontend = FrontendMan::GetInstance();
    if (m_pListBox) m_pListBox->m_Title = "FEXText.GameSettings";
    const bool match = g_pFlowLink && g_pFlowLink->m_eState == kGameFlowMatch;
    // The callbacks below bind frontend without a test of their own, because this condition has
    // already ruled out null. A missing flow link counts as no match, so the rows are added then.
    if (ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr; menu && !match && frontend) {
        using Go = GenericCallback::ZeroParam<FrontendMan>;
        m_pSchemesItem = menu->AddTextItem("ManageSchemes", "FEText.ManageSchemes",
                                           Go::Make(frontend, &FrontendMan::GotoGameStyle), 15.0f);
        m_pTeamsItem = menu->AddTextItem("ManageTeams", "FEText.ManageTeams",
                                         Go::Make(frontend, &FrontendMan::GotoTeamSettings), 15.0f);
        menu->SelectItem(0);
    }
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
    PauseScreen::PauseGame(true);
}

void SettingsScreen::Shutdown()
{
    // Closed before the base shuts down, the reverse of Init, which opens the level last.
    PauseScreen::PauseGame(false);
    BaseScreen::Shutdown();
}
