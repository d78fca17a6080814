/*
 * Puts up an empty panel and holds the match paused for as long as it is open. Init and Shutdown
 * form a pair around PauseScreen::PauseGame, so a change to one needs its match in the other.
 */
#include "game/screens/menus/DownloadContentScreen.h"

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/BaseMenuItem.h"

QIM_DEFINE_GUID(CLSID_DownloadContentScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x18);

QIM_BEGIN_INTERFACE_MAP(DownloadContentScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(DownloadContentScreen, BaseScreen, &CLSID_DownloadContentScreen)

void DownloadContentScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_DownloadContentScreen, "DownloadContentScreen", show);
}

void DownloadContentScreen::Init()
{
    // Set ahead of BaseScreen::Init, so the base already finds -1 there.
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "DownloadContent", 0.0f, 0.0f, 0.0f, kBoxSize, kBoxSize, {0, 255, 0, 255},
                            {255, 255, 255, 255}, {20, 180, 20, 255}, 0, 0);
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
    if (m_pListBox) {
        if (ScrolledMenu* menu = m_pListBox->m_pMenu) {
            menu->Clear();
            if (BaseMenuItem* spacer = menu->AddSpacer("", 0.0f)) spacer->m_bVisible = 0;
        }
        m_pListBox->SetSize(kBoxSize, kBoxSize);
    }
    // Outside the list box test: the pause is taken even if no box was made, because Shutdown ends
    // it unconditionally.
    PauseScreen::PauseGame(true);
}

void DownloadContentScreen::Shutdown()
{
    BaseScreen::Shutdown();
    PauseScreen::PauseGame(false);
}
