// The shell's fixtures: a surface with no GL behind it, an engine that records what the view
// asks of it, temporary game and writable folders and a fresh save store, and the view on a
// stepping clock; with the delegate launched and active, and an alert presenter that records
// the alerts and keeps their answers for the test to give.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/RemoteConfig.h"
#include "game/framework/services/UserDefaults.h"
#include "platform/shell/EAGLView.h"
#include "platform/shell/PellumsiPhonePSNAppDelegate.h"
#include "src/core/object/XViewGlobals.h"
#include "tests/support/StorageTestFolders.h"

class FakeSurface : public ShellSurface {
public:
    bool MakeCurrent() override
    {
        ++makeCurrent;
        return true;
    }
    void Present() override { ++presents; }
    void GetPixelSize(int32_t* pWidth, int32_t* pHeight) override
    {
        *pWidth = width;
        *pHeight = height;
    }
    void GetViewSize(float* pWidth, float* pHeight) override
    {
        *pWidth = static_cast<float>(width) / 2.0f;
        *pHeight = static_cast<float>(height) / 2.0f;
    }
    int32_t width = 960, height = 544;
    std::atomic<uint32_t> makeCurrent = 0, presents = 0;
};

class FakeEngine : public ShellEngine {
public:
    HRESULT Start() override
    {
        ++starts;
        started = true;
        return S_OK;
    }
    bool IsStarted() override { return started; }
    void LogicUpdate(uint32_t ms) override
    {
        std::lock_guard<std::mutex> hold(lock);
        logicSteps.push_back(ms);
    }
    void DrawFrame(uint32_t ms) override
    {
        std::lock_guard<std::mutex> hold(lock);
        drawSteps.push_back(ms);
    }
    std::vector<uint32_t> LogicSteps()
    {
        std::lock_guard<std::mutex> hold(lock);
        return logicSteps;
    }
    std::vector<uint32_t> DrawSteps()
    {
        std::lock_guard<std::mutex> hold(lock);
        return drawSteps;
    }

    std::atomic<bool> started = false;
    uint32_t starts = 0;
    std::mutex lock;
    std::vector<uint32_t> logicSteps, drawSteps;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = std::make_unique<StorageTestFolders>();
        SaveLocationTable::Reset();
        SaveStore::Reset();
        g_ResetPromptPending = false;
        g_FrameDeltaMs = 0;
        view = std::make_unique<EAGLView>(&surface, &clock, "en-GB", &engine);
    }
    void TearDown() override
    {
        view.reset();
        SaveStore::Reset();
        SaveLocationTable::Reset();
        folders.reset();
    }
    // The first layout (which starts the engine and draws the first frame), then the timers.
    void Launch()
    {
        view->layoutSubviews();
        view->startTimer();
    }
    // One timer frame, with the logic update it queued run.
    void Frame()
    {
        view->AdvanceTimers(EAGLView::kFramePeriodMs);
        view->WaitForLogic();
    }

    std::unique_ptr<StorageTestFolders> folders;
    FakeSurface surface;
    SteppingClock clock{32};
    FakeEngine engine;
    std::unique_ptr<EAGLView> view;
};

class RecordingAlerts : public ShellAlertPresenter {
public:
    void Show(const ShellAlert& alert, std::function<void(int)> onButton) override
    {
        shown.push_back(alert);
        answers.push_back(std::move(onButton));
    }
    std::vector<ShellAlert> shown;
    std::vector<std::function<void(int)>> answers;
};

class ShellLifeCycle : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        UserDefaults::ResetStandard();  // from this test's writable folder
        ForgetRemoteConfig();
        delegate = std::make_unique<PellumsiPhonePSNAppDelegate>(view.get());
        delegate->SetAlertPresenter(&alerts);
        delegate->applicationDidFinishLaunching();
        Launch();
        delegate->applicationDidBecomeActive();
    }
    void TearDown() override
    {
        delegate.reset();
        g_pAppDelegate = nullptr;
        UserDefaults::ResetStandard();
        ForgetRemoteConfig();
        ShellTest::TearDown();
    }
    RecordingAlerts alerts;
    std::unique_ptr<PellumsiPhonePSNAppDelegate> delegate;
};
