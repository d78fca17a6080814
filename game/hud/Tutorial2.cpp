#include "game/hud/Tutorial2.h"

QIM_DEFINE_GUID(CLSID_Tutorial2, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x27);

QIM_BEGIN_INTERFACE_MAP(Tutorial2)
QIM_CHAIN_ENTRY(BaseTutorial)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Tutorial2, BaseTutorial, &CLSID_Tutorial2)

Tutorial2::Tutorial2() = default;
Tutorial2::~Tutorial2() = default;
