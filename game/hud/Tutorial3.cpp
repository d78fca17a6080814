#include "game/hud/Tutorial3.h"

QIM_DEFINE_GUID(CLSID_Tutorial3, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x28);

QIM_BEGIN_INTERFACE_MAP(Tutorial3)
QIM_CHAIN_ENTRY(BaseTutorial)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Tutorial3, BaseTutorial, &CLSID_Tutorial3)

Tutorial3::Tutorial3() { g_bTutorial3Active = true; }
Tutorial3::~Tutorial3() { g_bTutorial3Active = false; }
