// Process-wide values that the shell writes and the engine reads: the screen's rotation, the
// view's size in points and the system language.
#pragma once
#include <cstdint>

// The screen's rotation in degrees about the z axis, applied in front of every projection and
// to touch positions. The view controller writes it (0 in both landscape orientations).
extern float g_fScreenRotation;
// The view's bounds in points (480 by 320 until the shell measures the view).
extern uint32_t g_ViewWidth;
extern uint32_t g_ViewHeight;
// The system language: 1 English (preset), 2 French, 3 Spanish, 4 German, 5 Italian.
extern int32_t g_SystemLanguage;
