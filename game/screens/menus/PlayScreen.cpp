#include "game/screens/menus/PlayScreen.h"

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/ChooseMultiplayerPlatform.h"

QIM_DEFINE_GUID(CLSID_PlayScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x45, 0x05);

QIM_BEGIN_INTERFACE_MAP(PlayScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(PlayScreen, BaseScreen, &CLSID_PlayScreen)

void PlayScreen::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_PlayScreen, "PlayScreen", show); }

void PlayScreen::Init()
{
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "Play", 0.0f, 32.0f, 0.0f, 500.0f, 120.0f, FrontEndPalette[3], {255, 255, 255, 255},
                            FrontEndPalette[4], 0, 0);
    if (m_pListBox && m_pListBox->m_pMenu && g_pFrontendMan) {
        m_pListBox->m_pMenu->AddTextItem(
            "SinglePlayer", "FEText.SinglePlayer",
            GenericCallback::ZeroParam<FrontendMan>::Make(g_pFrontendMan, &FrontendMan::GotoSinglePlayer), 28.0f);
        m_pListBox->m_pMenu->AddTextItem(
            "PlayLocal", "PlayLocal",
            GenericCallback::ZeroParam<PlayScreen>::Make(this, &PlayScreen::ChooseMultiplayerPlatform), 28.0f);
    }
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
}

void PlayScreen::ChooseMultiplayerPlatform() { ::ChooseMultiplayerPlatform::ScreenStackPush(); }
