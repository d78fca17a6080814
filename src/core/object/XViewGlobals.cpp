#include "XViewGlobals.h"

float g_fScreenRotation = 0.0f;
uint32_t g_ViewWidth = 480;
uint32_t g_ViewHeight = 320;
int32_t g_SystemLanguage = 1;
