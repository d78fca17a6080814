/*
 * Builds a small list whose rows call straight into the front end manager, so the screen needs no
 * handlers of its own beyond the inherited Back.
 */
#include "game/screens/menus/MultiPlayerScreen.h"

#include "frontend/framework/windows/ScrolledMenu.h"

QIM_DEFINE_GUID(CLSID_MultiPlayerScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x45, 0x04);

QIM_BEGIN_INTERFACE_MAP(MultiPlayerScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MultiPlayerScreen, BaseScreen, &CLSID_MultiPlayerScreen)

void MultiPlayerScreen::Init()
{
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "MultiPlayer", 0.0f, 0.0f, 0.0f, 450.0f, 50.0f, {0, 255, 0, 255}, {255, 255, 255, 255},
                            {20, 180, 20, 255}, 0, 0);
    // The manager is the object the row callbacks are bound to, so it must exist before they are
    // made. If it or the menu is missing, the list stays empty, but the back button below is still
    // set.
    if (m_pListBox && m_pListBox->m_pMenu && g_pFrontendMan) {
        using Action = GenericCallback::ZeroParam<FrontendMan>;
        m_pListBox->m_pMenu->AddTextItem("PlayGame", "FEText.PlayGame",
                                         Action::Make(g_pFrontendMan, &FrontendMan::GotoGameSetUp), 30.0f);
        m_pListBox->m_pMenu->AddTextItem("MultiPlayer", "FEText.Wifi",
                                         Action::Make(g_pFrontendMan, &FrontendMan::NoAction), 30.0f);
    }
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
}
