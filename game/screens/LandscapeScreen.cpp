/*
 * Registers the class under its id as a BaseEntity; its behaviour is written inline in the header.
 */
#include "game/screens/LandscapeScreen.h"

QIM_DEFINE_GUID(CLSID_LandscapeScreen, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x2A);

QIM_BEGIN_INTERFACE_MAP(LandscapeScreen)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(LandscapeScreen, BaseEntity, &CLSID_LandscapeScreen)
