// The game booted on an off-screen surface with the built bundles and layouts, through to its
// front end with the main menu on show, for the benchmarks of front-end screens; the writable
// folder is a fresh temporary one, removed again with the game.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/framework/FrontendMan.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/framework/DeviceInfo.h"
#include "game/screens/menus/StartScreen.h"
#include "platform/EglOffscreenSurface.h"
#include "platform/shell/EngineEntry.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/storage/XFileFolders.h"

namespace bench_front_end {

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

inline Game& GetGame()
{
    static Game s_game;
    return s_game;
}

}  // namespace bench_front_end
