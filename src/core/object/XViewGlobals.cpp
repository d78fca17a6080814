/*
 * Defines the shared view, timing and path values with their contents before anything writes them.
 */
#include "src/core/object/XViewGlobals.h"

float g_fScreenRotation = 0.0f;
uint32_t g_ViewWidth = 480;
uint32_t g_ViewHeight = 320;
int32_t g_SystemLanguage = 1;
int32_t g_FrameDeltaMs = 0;
int32_t gWidth = 0;
int32_t gHeight = 0;
char g_GamePath[256] = {};
std::atomic<bool> g_ResetPromptPending = false;
