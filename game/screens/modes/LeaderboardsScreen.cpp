/*
 * Registers the class under its id so that ScreenStackPush can open it by that id; Init sets up
 * the base first and then ties the back button to the inherited Back.
 */
#include "game/screens/modes/LeaderboardsScreen.h"

QIM_DEFINE_GUID(CLSID_LeaderboardsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xB7);

QIM_BEGIN_INTERFACE_MAP(LeaderboardsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(LeaderboardsScreen, BaseScreen, &CLSID_LeaderboardsScreen)

void LeaderboardsScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_LeaderboardsScreen, "LeaderboardsScreen", show);
}

void LeaderboardsScreen::Init()
{
    BaseScreen::Init();
    SetBackCallback(GenericCallback::ZeroParam<LeaderboardsScreen>::Make(this, &LeaderboardsScreen::Back));
}
