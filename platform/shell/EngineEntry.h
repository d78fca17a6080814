// The engine application's entry points for the shell: start once the view has a complete
// framebuffer, one logic update per frame (logic thread, under the logic lock), one drawn
// frame (main thread, under the lock), and the shut-down. Until the game's application is
// built, the application is the engine's task application with no game on it.
#pragma once
#include <cstdint>

#include "QimTaskAppBase.h"

// The application the entry points drive, until the game's own exists.
class ShellApplication : public QimHelp::QimTaskAppBase {
public:
    // The backing size of the view becomes the application's screen size first.
    HRESULT Startup(uint32_t mode) override;
    // The shell drives the frames.
    void Run() override {}
};

extern ShellApplication* g_pApp;

// Queues every module's classes, starts the engine and builds and starts the application.
// 0, or the engine's failure (nothing is left started then).
HRESULT StartEngine();
bool IsEngineStarted();
void AppLogicUpdate(uint32_t ms);
void AppDrawFrame(uint32_t ms);
// Shuts the application and the engine down; no frame may run afterwards.
void AppShutdown();
