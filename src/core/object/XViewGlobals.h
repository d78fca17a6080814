// Process-wide values that the shell writes and the engine reads: the screen's rotation, the
// view's size in points, the system language, the frame time, the backing size and the game path.
#pragma once
#include <atomic>
#include <cstdint>

// The screen's rotation in degrees about the z axis, applied in front of every projection and
// to touch positions. The view controller writes it (0 in both landscape orientations).
extern float g_fScreenRotation;
// The view's bounds in points (480 by 320 until the shell measures the view).
extern uint32_t g_ViewWidth;
extern uint32_t g_ViewHeight;
// The system language: 1 English (preset), 2 French, 3 Spanish, 4 German, 5 Italian.
extern int32_t g_SystemLanguage;
// Milliseconds between the last two frames (0 on the first); written by the frame routine
// under the logic lock.
extern int32_t g_FrameDeltaMs;
// The pixel size of the backing store, written at every complete framebuffer.
extern int32_t gWidth;
extern int32_t gHeight;
// The game's folder followed by "/", set at the first complete framebuffer.
extern char g_GamePath[256];
// Set by the game flow on the logic thread: the next frame (main thread) records that the
// reset prompt was shown.
extern std::atomic<bool> g_ResetPromptPending;
