// The game's view: its GL surface and framebuffer, the frame routine run every 0.032 s on the
// main thread, the logic thread that runs one queued logic update per frame, the keyboard
// bridge to a hidden text field, and the timers. A lock held by both threads makes drawing
// and logic alternate. No window system here: the platform layer gives the surface and the
// events.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/ShellClock.h"
#include "src/core/object/QimTypes.h"

// What the view needs of its window or off-screen surface.
class ShellSurface {
public:
    virtual ~ShellSurface() = default;
    virtual bool MakeCurrent() = 0;
    virtual void Present() = 0;
    // The colour buffer's size in pixels (0 x 0 while it has none).
    virtual void GetPixelSize(int32_t* pWidth, int32_t* pHeight) = 0;
    // The view's bounds in points.
    virtual void GetViewSize(float* pWidth, float* pHeight) = 0;
};

// The hidden text field of the keyboard bridge; its keyboard type is fixed at creation.
struct ShellTextField {
    bool bCreated = false;
    bool bNumeric = false;
    std::atomic<bool> bFirstResponder = false;  // also asked from the logic thread
    std::string text;
};

// The engine as the view drives it: by default the engine application's entry points; a
// test gives one of its own.
class ShellEngine {
public:
    virtual ~ShellEngine() = default;
    virtual HRESULT Start() = 0;
    virtual bool IsStarted() = 0;
    virtual void LogicUpdate(uint32_t ms) = 0;
    virtual void DrawFrame(uint32_t ms) = 0;
};
ShellEngine* GetEngineEntryPoints();

// Depth and stencil bits of the framebuffer: devices above type 3 get a packed 24-bit depth
// and 8-bit stencil buffer, older ones a 16-bit depth buffer alone.
struct DepthStencil {
    int32_t depthBits;
    int32_t stencilBits;
};
DepthStencil DepthStencilForDevice(uint32_t deviceType);

// The system language from the first preferred language ("en-GB" when none): 1 English,
// 2 French, 3 Spanish, 4 German, 5 Italian; anything else 1.
int32_t DetectSystemLanguage(const char* pPreferred);

class EAGLView {
public:
    static constexpr uint32_t kFramePeriodMs = 32;
    static constexpr uint32_t kLifeTimePeriodMs = 60000;
    static constexpr uint32_t kAppLaunchedFrame = 60;

    // The view initialiser: language, lock and logic thread. The surface and clock must
    // outlive the view.
    EAGLView(ShellSurface* pSurface, ShellClock* pClock, const char* pPreferredLanguage,
             ShellEngine* pEngine = GetEngineEntryPoints());
    ~EAGLView();

    // Rebuilds the framebuffer and draws; the first complete one starts the engine.
    void layoutSubviews();
    // False (logged) while the surface has no pixels, or when the game path does not fit.
    bool createFramebuffer();
    void destroyFramebuffer();
    void startTimer();
    void stopTimer();
    bool IsTimerRunning() const { return m_bTimerRunning; }
    // The platform loop's time passing: a frame every 0.032 s and the lifetime minute every
    // 60 s while the timers run.
    void AdvanceTimers(uint32_t ms);
    void incrementMinuteLifeTimeTimer();
    // One frame (main thread); nothing before the engine has started or once it is stopping.
    void drawView();
    void updateKeyboard();
    void activateTextField(bool numeric);
    void deactivateTextField();
    // The text field's own events: typed text is appended (only its digits on the number
    // pad), the field holding at most 255 bytes cut at a character boundary.
    void OnTextInput(const char* pText);
    void OnTextBackspace();
    // The return key, while the field takes the keys.
    void textFieldShouldReturn();
    bool IsTextFieldFirstResponder() const { return m_textField.bFirstResponder; }
    const ShellTextField& GetTextField() const { return m_textField; }

    // Stops the frames, lets a queued logic update see that it must not run, and joins the
    // logic thread; the lock is not held while joining.
    void StopLogicThread();

    // Runs on the main thread with the logic lock held (life-cycle callbacks).
    template <class F>
    void WithLogicLock(F fn)
    {
        std::lock_guard<std::mutex> hold(m_logicLock);
        fn();
    }

    int32_t GetBackingWidth() const { return m_iBackingWidth; }
    int32_t GetBackingHeight() const { return m_iBackingHeight; }
    DepthStencil GetDepthStencil() const { return m_depthStencil; }
    uint32_t GetFrameCount() const { return m_uFrames; }
    uint32_t GetLogicUpdateCount() const { return m_uLogicUpdates; }
    // Waits until every queued logic update has run (tests and the headless loop).
    void WaitForLogic();

    // Queues a call for the main thread, from any thread; not waited for. The calls run in
    // order at the platform loop's next turn (AdvanceTimers), also while the timers are
    // stopped, and never inside a frame.
    void PerformOnMainThread(std::function<void()> fn);
    void RunMainThreadCalls();

    // The rating prompt's launch call, made on the 60th frame of the run.
    std::function<void()> onAppLaunched;
    // Told of each frame drawn and each logic update run with its step (tests).
    std::function<void(uint32_t frame)> onDraw;
    std::function<void(uint32_t update, uint32_t step)> onLogic;

private:
    void logicThreadEntry();
    void logicThreadUpdate(int32_t frameMs);
    int32_t MeasureFrameTime();

    ShellSurface* m_pSurface;
    ShellClock* m_pClock;
    ShellEngine* m_pEngine;
    std::mutex m_logicLock;
    std::thread m_logicThread;
    std::mutex m_queueLock;
    std::condition_variable m_queued;
    // The frame time of each queued update: an update runs with its own frame's time even
    // when the next frame was measured before it got the lock. Taken from m_uQueuedFront on;
    // emptied once all are taken, so that it keeps its room and a frame allocates nothing.
    std::vector<int32_t> m_queuedFrameMs;
    size_t m_uQueuedFront = 0;
    bool IsLogicQueueEmpty() const { return m_uQueuedFront == m_queuedFrameMs.size(); }
    std::mutex m_mainCallsLock;
    std::deque<std::function<void()>> m_mainCalls;
    std::atomic<bool> m_bStopping = false;
    std::thread::id m_mainThread;
    int32_t m_iBackingWidth = 0;
    int32_t m_iBackingHeight = 0;
    DepthStencil m_depthStencil{16, 0};
    bool m_bTimerRunning = false;
    uint32_t m_uFrameTimerMs = 0;
    uint32_t m_uLifeTimerMs = 0;
    std::atomic<bool> m_bReturnPressed = false;
    ShellTextField m_textField;
    std::atomic<uint32_t> m_uFrames = 0;
    std::atomic<uint32_t> m_uLogicUpdates = 0;
    bool m_bFirstFrameTime = true;
    int64_t m_iBaseSeconds = 0;
    int64_t m_iPreviousMs = 0;
};

// The view the delegate and the keyboard bridge reach.
extern EAGLView* g_GLView;
