/*
 * Fills one list box with two entries whose callbacks go to FrontendMan, and pauses the game from
 * the end of Init until Shutdown.
 */
#include "game/screens/options/InGameOptionsScreen.h"

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"

// Differs from CLSID_HelpScreen in the last byte alone, so the two must be kept distinct.
QIM_DEFINE_GUID(CLSID_InGameOptionsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x2B);

QIM_BEGIN_INTERFACE_MAP(InGameOptionsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(InGameOptionsScreen, BaseScreen, &CLSID_InGameOptionsScreen)

void InGameOptionsScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_InGameOptionsScreen, "InGameOptionsScreen", show);
}

void InGameOptionsScreen::Init()
{
    // Set before the base Init, as HelpScreen does in its constructor.
    m_nLayout = -1;
    BaseScreen::Init();
    QimPtr<ListBox> box = AddListBox(-1, "ingameoptions", 0.0f, 28.0f, 0.0f, 100.0f, 100.0f, FrontEndPalette[0],
                                     FrontEndPalette[2], FrontEndPalette[1], 0, -1);
    FrontendMan* frontend = FrontendMan::GetInstance();
    // The callbacks are bound to the FrontendMan instance, so without it no entries are added; the
    // back callback and the pause below are still set up.
    if (box && box->m_pMenu && frontend) {
        box->m_fHorizontalInset = 20.0f;
        box->m_fVerticalInset = 5.0f;
        ScrolledMenu* menu = box->m_pMenu;
        using Go = GenericCallback::ZeroParam<FrontendMan>;
        menu->AddSpacer("Pad", 4.0f);
        menu->AddTextItem("HelpScreen", "FEXText.HowToPlay", Go::Make(frontend, &FrontendMan::GotoHowToPlay), 30.0f);
        menu->AddSpacer("Pad", 3.0f);
        menu->AddTextItem("Settings", "Text.Options", Go::Make(frontend, &FrontendMan::GotoGameOptions), 30.0f);
        menu->SelectItem(0);
    }
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
    PauseScreen::PauseGame(true);
}

void InGameOptionsScreen::Shutdown()
{
    // Undoes the PauseGame(true) of Init, in reverse order: the pause ends before the base class
    // shuts down.
    PauseScreen::PauseGame(false);
    BaseScreen::Shutdown();
}
