// Going back to the main menu in the booted game with the built bundles and layouts (the record
// above it popped, the screen on show cleared, the main menu made from its record and activated
// from layout 45), beside activating a main menu alone (made by class id, activated, released).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchRatios.h"
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/TaskMan.h"
#include "game/screens/StartScreen.h"
#include "platform/EglOffscreenSurface.h"
#include "platform/shell/EngineEntry.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/storage/XFileFolders.h"

namespace {

struct Game {
    Game()
    {
        std::string error;
        surface = EglOffscreenSurface::Create(16, 16, EglColourFormat::kRgba8888, &error);
        if (surface && !surface->MakeCurrent()) surface.reset();
        if (!surface) return;
        gWidth = 960;
        gHeight = 640;
        SetGameFolder(QIM_GAME_DATA_DIR);
        std::snprintf(g_GamePath, sizeof(g_GamePath), "%s/", QIM_GAME_DATA_DIR);
        char pattern[] = "/tmp/qim_menubench_XXXXXX";
        if (mkdtemp(pattern)) writable = pattern;
        SetWritableFolder(writable);
        SetDeviceType(4);
        if (StartEngine() != S_OK || !g_pApp) return;
        for (int frames = 0; (!g_pGameFlow || g_pGameFlow->m_eState != kGameFlowFrontEnd) && frames < 1000; ++frames)
            g_pApp->FrameUpdate(20);
        SetDebugOutputEnabled(false);
        if (!g_pGameFlow || g_pGameFlow->m_eState != kGameFlowFrontEnd || !g_pFrontendMan) return;
        g_pFrontendMan->ClearScreenStack();
        StartScreen::ScreenStackPush();
        ready = g_pFrontendMan->GetCurrentScreen() != nullptr;
    }
    ~Game()
    {
        if (g_pApp) AppShutdown();
        std::error_code ignored;
        if (!writable.empty()) std::filesystem::remove_all(writable, ignored);
    }
    std::unique_ptr<EglOffscreenSurface> surface;
    std::string writable;
    bool ready = false;
};

Game& GetGame()
{
    static Game s_game;
    return s_game;
}

void BM_BackToStartScreen(benchmark::State& state)
{
    if (!GetGame().ready) return state.SkipWithError("the game did not reach its main menu");
    FrontendMan* frontend = g_pFrontendMan;
    for (auto _ : state) {
        // A record above the main menu, not shown, then back from the screen on show.
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Above", false);
        frontend->GetCurrentScreen()->Back();
    }
    if (!frontend->GetCurrentScreen() || frontend->GetCurrentScreen()->GetClass() != StartScreen::GetClassObject())
        state.SkipWithError("back did not show the main menu");
}
BENCHMARK(BM_BackToStartScreen);

void BM_Reference_ActivateStartScreen(benchmark::State& state)
{
    if (!GetGame().ready) return state.SkipWithError("the game did not reach its main menu");
    for (auto _ : state) {
        QimPtr<TaskObject> screen = CreateTaskObject(CLSID_StartScreen);
        screen->Init();
        screen->Shutdown();
        g_pTaskMan->RemoveChildTasks(screen);
    }
}
BENCHMARK(BM_Reference_ActivateStartScreen);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_BackToStartScreen", "BM_Reference_ActivateStartScreen"}});
}
