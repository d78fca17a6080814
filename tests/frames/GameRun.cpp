/*
 * Hosts the whole game inside the test process and steps it by hand. Boot builds the surface, the
 * view on it and the delegate on the view, and the destructor releases them in reverse. Boot must
 * succeed before frames are run, as RunFrame and WithGame use the view unchecked. RunToState and
 * StartIslandMatch advance the game only through RunFrame.
 */
#include "tests/frames/GameRun.h"

#include <algorithm>

#include "game/app/GameFlow.h"
#include "game/data/GameData.h"
#include "game/data/SchemeData.h"
#include "game/data/setup/GameDataMan.h"
#include "platform/shell/EngineEntry.h"
#include "src/XSOGLES/XglApi.h"
#include "src/core/storage/XFileFolders.h"

bool GameRun::Boot(const std::string& gameFolder, std::string* pError)
{
    // Saved before anything can fail, so the destructor restores the folder even after a Boot that
    // returned false.
    m_oldGameFolder = GetGameFolder();
    m_bFolderSet = true;
    SetGameFolder(gameFolder);
    m_pSurface = PbufferShellSurface::Create(kWidth, kHeight, pError);
    if (!m_pSurface) return false;
    m_pView = std::make_unique<EAGLView>(m_pSurface.get(), &m_clock, "en-GB");
    m_pDelegate = std::make_unique<PellumsiPhonePSNAppDelegate>(m_pView.get());
    m_pDelegate->applicationDidFinishLaunching();
    m_pView->layoutSubviews();
    if (!IsEngineStarted()) {
        *pError = "the engine did not start on " + gameFolder;
        return false;
    }
    m_pDelegate->applicationDidBecomeActive();
    return true;
}

GameRun::~GameRun()
{
    // An engine that never started gets only its logic thread stopped, not the delegate's
    // termination. If the surface failed, both pointers are null and neither branch runs.
    if (m_pView && !IsEngineStarted()) m_pView->StopLogicThread();
    else if (m_pDelegate) m_pDelegate->applicationWillTerminate();
    m_pDelegate.reset();
    m_pView.reset();
    m_pSurface.reset();
    if (m_bFolderSet) SetGameFolder(m_oldGameFolder);
}

void GameRun::RunFrame()
{
    m_pView->AdvanceTimers(EAGLView::kFramePeriodMs);
    // Waiting here means the caller's next look at the game sees this frame's update finished.
    m_pView->WaitForLogic();
}

bool GameRun::RunToState(uint32_t state, uint32_t limit)
{
    // The state is also checked after the last frame: a limit of 600 allows 600 frames and 601
    // checks, and 0 only looks.
    for (uint32_t i = 0;; ++i) {
        bool there = false;
        WithGame([&] { there = g_pGameFlow && g_pGameFlow->m_eState == state; });
        if (there) return true;
        if (i == limit) return false;
        RunFrame();
    }
}

bool GameRun::StartIslandMatch(uint32_t people, uint32_t computers, int32_t control, uint32_t limit)
{
    WithGame([&] {
        g_pGameDataMan->SetupComputerTeams(people, computers, control);
        GameData* game = g_pGameDataMan->GetGameData();
        game->SetNumLandscapeBarrels(0);
        if (SchemeData* scheme = g_pGameDataMan->GetCurrentScheme()) scheme->SetCratesPerTurn(0);
        game->SetThemeName(XString("Sport"));
        game->SetLevelType(kLevelTypeImageFile);
        game->SetLevelFile(XString("Island"));
        // Requested last and under the same lock as the settings, so the logic thread cannot start
        // the transition on a half-made set-up.
        g_pGameFlow->RequestTransition(kFlowRequestToMatch);
    });
    return RunToState(kGameFlowMatch, limit);
}

Frame GameRun::Grab() const
{
    Frame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    std::vector<uint8_t> rows(static_cast<size_t>(kWidth) * kHeight * 4);
    g_gl.ReadPixels(0, 0, kWidth, kHeight, xgl::RGBA, xgl::UNSIGNED_BYTE, rows.data());
    // GL's rows run from the bottom.
    frame.rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(kWidth) * 4;
    // With 544 rows of 3840 bytes, output row 0 is copied from row 543, at byte 2085120.
    for (int32_t y = 0; y < kHeight; ++y)
        std::copy_n(&rows[static_cast<size_t>(kHeight - 1 - y) * stride], stride, &frame.rgba[static_cast<size_t>(y) * stride]);
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 0xFF;
    return frame;
}
