// The game as `pellums --headless --fake-clock 32` runs it: the shell's view and delegate on an
// off-screen surface the size of the game window, the frame timer stepped 32 ms at a time, and
// the frame on the surface read back as the player would see it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PbufferShellSurface.h"
#include "platform/shell/EAGLView.h"
#include "platform/shell/PellumsiPhonePSNAppDelegate.h"
#include "platform/shell/ShellClock.h"

// A drawn frame: 8-bit red, green, blue, alpha rows from the top, fully opaque.
struct Frame {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int32_t x, int32_t y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class GameRun {
public:
    static constexpr int32_t kWidth = 960, kHeight = 544;

    // Launches the game on its data in the folder; false with the reason when the surface or
    // the engine does not start.
    bool Boot(const std::string& gameFolder, std::string* pError);
    // Terminates the application as the shell does at the end of a run.
    ~GameRun();

    // One frame of the timer, and the logic update it queued.
    void RunFrame();
    uint32_t FrameCount() const { return m_pView ? m_pView->GetFrameCount() : 0; }
    // Frames until the game flow is in the state; false when it is not within the limit.
    bool RunToState(uint32_t state, uint32_t limit);
    // From the front end into a match of SetupComputerTeams' teams for the counts and control, on
    // the "Sport" theme's "Island" picture with no barrels and no crates; false when the match
    // has not started within the limit of frames.
    bool StartIslandMatch(uint32_t people, uint32_t computers, int32_t control, uint32_t limit = 600);
    // The game's state is the logic thread's: reach it with the logic lock held.
    template <class F>
    void WithGame(F fn)
    {
        m_pView->WithLogicLock(fn);
    }
    // The last frame drawn.
    Frame Grab() const;

private:
    std::unique_ptr<PbufferShellSurface> m_pSurface;
    SteppingClock m_clock{EAGLView::kFramePeriodMs};
    std::unique_ptr<EAGLView> m_pView;
    std::unique_ptr<PellumsiPhonePSNAppDelegate> m_pDelegate;
    std::string m_oldGameFolder;
    bool m_bFolderSet = false;
};
