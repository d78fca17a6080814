/*
 * Holds the one application and the engine's started state behind free functions. StartEngine
 * registers the modules, initialises the engine and builds the application; updates and frames
 * then go through g_pApp until AppShutdown undoes it in reverse. Nothing here takes a lock, so the
 * caller must keep updates, frames and the shut-down apart.
 */
#include "platform/shell/EngineEntry.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <thread>

#include "game/app/GameModule.h"
#include "game/framework/AppLink.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/app/AppModule.h"
#include "src/app/input/XInputModule.h"
#include "src/app/sound/XSoundModule.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XEventLog.h"
#include "src/qimhelp/QimHelpModule.h"
#include "src/scene/SceneModule.h"
#include "src/xml/XXmlModule.h"
#include "src/zip/XZipModule.h"

namespace {

// Owns the application; g_pApp is a plain pointer to the same object and must be cleared with it.
std::unique_ptr<PellumsPSPApp> s_app;
bool s_bStarted = false;
// The thread that started the engine owns the GL context: it alone draws, and the logic
// never runs on it.
std::thread::id s_glThread;

void RegisterModules()
{
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueInputModuleClasses();
    RegisterInputUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueQimHelpModuleClasses();
    RegisterQimHelpUnit();
    QueueRenderModuleClasses();
    RegisterRenderUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    RegisterSoundUnit();  // its classes come with the game's audio classes
    QueueXmlModuleClasses();
    RegisterXmlUnit();
    QueueZipModuleClasses();
    RegisterZipUnit();
    QueueOglModuleClasses();
    RegisterOglUnit();
    QueueGameModuleClasses();
}

}  // namespace

HRESULT CreateApplication()
{
    QimHelp::StringList words;
    words.SetFromText("/CONFIG:DataXenon\\Default.cfg");
    QimHelp::SetCommandLine(&words);
    s_app = std::make_unique<PellumsPSPApp>();
    g_pApp = s_app.get();
    const HRESULT hr = g_pApp->Init("PellumsPSPApp", 1);
    g_pApp->Run();
    // Reset while words still exists, so that no pointer to this local list outlives the function.
    QimHelp::SetCommandLine(nullptr);
    return hr;
}

HRESULT StartEngine()
{
    // A repeated call succeeds without registering the modules a second time.
    if (s_bStarted) return S_OK;
    g_bApplicationQuitting = false;
    s_glThread = std::this_thread::get_id();
    RegisterModules();
    HRESULT hr = S_OK;
    {
        XEventLog eventLog;
        hr = QimInitialise(0);
    }
    if (QIM_FAILED(hr)) return hr;
    QimHelp::StringList none;
    QimHelp::SetCommandLine(&none);
    hr = CreateApplication();
    QimHelp::SetCommandLine(nullptr);
    s_bStarted = true;
    return hr;
}

bool IsEngineStarted() { return s_bStarted; }

void AppLogicUpdate(uint32_t ms)
{
    assert(std::this_thread::get_id() != s_glThread && "the logic runs off the GL thread");
    // Without an application the update does nothing.
    if (g_pApp) g_pApp->FrameUpdate(ms);
}

void AppDrawFrame(uint32_t ms)
{
    assert(std::this_thread::get_id() == s_glThread && "frames are drawn on the thread that owns the GL context");
    if (g_pApp) g_pApp->DrawFrame(ms);
}

void AppShutdown()
{
    if (!s_bStarted) return;
    // Both flags are set before Shutdown, so code that runs during it can already see them.
    g_pApp->m_bShuttingDown = 1;
    g_bApplicationQuitting = true;
    g_pApp->Shutdown();
    s_app.reset();
    g_pApp = nullptr;
    // The engine goes last, after the application built on it has been destroyed.
    QimShutdown();
    s_bStarted = false;
}
