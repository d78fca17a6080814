/*
 * Pairs the screen's life with the pause: Init pauses once the base is up, and Shutdown lifts the
 * pause before the base goes down.
 */
#include "game/screens/HelpScreen.h"

#include "frontend/framework/PauseScreen.h"

QIM_DEFINE_GUID(CLSID_HelpScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1D);

QIM_BEGIN_INTERFACE_MAP(HelpScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(HelpScreen, BaseScreen, &CLSID_HelpScreen)

void HelpScreen::Init()
{
    BaseScreen::Init();
    PauseScreen::PauseGame(true);
}

void HelpScreen::Shutdown()
{
    PauseScreen::PauseGame(false);
    BaseScreen::Shutdown();
}
