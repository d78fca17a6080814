// The engine application's entry points for the shell: start once the view has a complete
// framebuffer, one logic update per frame (logic thread, under the logic lock), one drawn
// frame (main thread, under the lock), and the shut-down. The application is the game's.
#pragma once
#include <cstdint>

#include "game/app/PellumsPSPApp.h"

// Queues every module's classes, starts the engine and builds and starts the application.
// 0, or the engine's failure (nothing is left started then).
HRESULT StartEngine();
// Builds the game's application and runs its start-up under the command line
// "/CONFIG:DataXenon\Default.cfg".
HRESULT CreateApplication();
bool IsEngineStarted();
void AppLogicUpdate(uint32_t ms);
void AppDrawFrame(uint32_t ms);
// Shuts the application and the engine down; no frame may run afterwards.
void AppShutdown();
