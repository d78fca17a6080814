/*
 * Gives BaseMultiPlayerScreen its class id and the implementation of a bare screen.
 */
#include "game/screens/BaseMultiPlayerScreen.h"

QIM_DEFINE_GUID(CLSID_BaseMultiPlayerScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x12);

QIM_IMPLEMENT_BARE_SCREEN(BaseMultiPlayerScreen)
