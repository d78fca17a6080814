/*
 * Runs the game on two threads that take turns: each frame drawn on the main thread queues one
 * logic update, which the logic thread runs once the frame has released m_logicLock. AdvanceTimers
 * starts the frames; drawView measures the time since the last one, queues it, draws and presents.
 * m_queueLock guards the queue alone and may be taken while m_logicLock is held, never the other
 * way round. A layout with pixels must come first, since it starts the engine and drawView does
 * nothing until then.
 */
#include "platform/shell/EAGLView.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "frontend/framework/popups/KeyboardState.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "net/transport/NetPeerToPeerImpl.h"
#include "net/NetworkMan.h"
#include "platform/shell/EngineEntry.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/storage/XFileFolders.h"

EAGLView* g_GLView = nullptr;

namespace {

// Replaces the measured frame time while the kNetworkMatchOpen flag is set: a 32 ms frame and a 90
// ms frame then both advance the logic by 42 ms.
constexpr uint32_t kNetworkStepMs = 42;

class EngineEntryPoints : public ShellEngine {
public:
    HRESULT Start() override { return StartEngine(); }
    bool IsStarted() override { return IsEngineStarted(); }
    void LogicUpdate(uint32_t ms) override { AppLogicUpdate(ms); }
    void DrawFrame(uint32_t ms) override { AppDrawFrame(ms); }
};

}  // namespace

ShellEngine* GetEngineEntryPoints()
{
    static EngineEntryPoints s_entryPoints;
    return &s_entryPoints;
}

namespace {

// The hook stays installed after a view is destroyed, so a null g_GLView must answer false here.
bool IsViewTextFieldActive() { return g_GLView && g_GLView->IsTextFieldFirstResponder(); }

}  // namespace

DepthStencil DepthStencilForDevice(uint32_t deviceType)
{
    return deviceType > 3 ? DepthStencil{24, 8} : DepthStencil{16, 0};
}

int32_t DetectSystemLanguage(const char* pPreferred)
{
    const std::string language = pPreferred && *pPreferred ? pPreferred : "en-GB";
    // Without a hyphen find gives npos and the whole string is kept: "fr-CA" and "fr" both give
    // "fr" and return 2, while "pt-BR" gives "pt", matches no row and returns 1.
    const std::string first = language.substr(0, language.find('-'));
    const std::pair<const char*, int32_t> table[] = {{"en", 1}, {"fr", 2}, {"es", 3}, {"de", 4}, {"it", 5}};
    for (auto [prefix, code] : table) {
        if (first == prefix) {
            std::printf("System language: %s\n", prefix);
            return code;
        }
    }
    return 1;
}

EAGLView::EAGLView(ShellSurface* pSurface, ShellClock* pClock, const char* pPreferredLanguage, ShellEngine* pEngine)
    : m_pSurface(pSurface), m_pClock(pClock), m_pEngine(pEngine), m_mainThread(std::this_thread::get_id())
{
    g_GLView = this;
    KeyboardState::s_pfnIsTextFieldActive = &IsViewTextFieldActive;
    g_SystemLanguage = DetectSystemLanguage(pPreferredLanguage);
    // Started in the body, not in the initialiser list: m_logicThread is declared before the
    // queue, its lock and its condition variable, and the thread uses all of them at once.
    m_logicThread = std::thread(&EAGLView::logicThreadEntry, this);
}

EAGLView::~EAGLView()
{
    // The thread must be joined before the members it uses are destroyed.
    StopLogicThread();
    if (g_GLView == this) g_GLView = nullptr;
}

void EAGLView::layoutSubviews()
{
    // Current before anything else, because createFramebuffer may start the engine on this thread.
    m_pSurface->MakeCurrent();
    destroyFramebuffer();
    createFramebuffer();
    drawView();
}

bool EAGLView::createFramebuffer()
{
    m_pSurface->GetPixelSize(&m_iBackingWidth, &m_iBackingHeight);
    std::printf("backingWidth = %d, backingHeight = %d\n", m_iBackingWidth, m_iBackingHeight);
    m_depthStencil = DepthStencilForDevice(GetDeviceType());
    if (m_iBackingWidth <= 0 || m_iBackingHeight <= 0) {
        // Tried again at the next layout.
        std::printf("failed to make complete framebuffer object %x\n", 0x8CD6u);
        return false;
    }
    gWidth = m_iBackingWidth;
    gHeight = m_iBackingHeight;
    std::printf("gWidth = %d, gHeight = %d\n", gWidth, gHeight);
    if (!m_pEngine->IsStarted()) {
        const std::string path = GetGameFolder() + "/";
        if (path.size() >= sizeof(g_GamePath)) {
            std::printf("The game folder's path is too long (%zu characters; at most %zu): not starting\n",
                        path.size(), sizeof(g_GamePath) - 2);
            return false;
        }
        // Copies the closing zero too, for which the size test above left room.
        std::memcpy(g_GamePath, path.c_str(), path.size() + 1);
        if (QIM_FAILED(m_pEngine->Start())) {
            std::printf("The engine did not start\n");
            return false;
        }
        std::printf("\nOut OF iPhone Main startup\n");
    }
    // These are the bounds in points, cut to whole numbers, unlike the pixel size above. Device
    // type 6 leaves both globals as they were.
    if (GetDeviceType() != 6) {
        float w = 0, h = 0;
        m_pSurface->GetViewSize(&w, &h);
        g_ViewHeight = static_cast<uint32_t>(h);
        g_ViewWidth = static_cast<uint32_t>(w);
    }
    return true;
}

void EAGLView::destroyFramebuffer()
{
    m_iBackingWidth = 0;
    m_iBackingHeight = 0;
}

void EAGLView::startTimer()
{
    m_bTimerRunning = true;
    // Time left over from an earlier run is dropped, so the first frame comes a full 32 ms after
    // the start.
    m_uFrameTimerMs = 0;
    m_uLifeTimerMs = 0;
}

void EAGLView::stopTimer() { m_bTimerRunning = false; }

void EAGLView::AdvanceTimers(uint32_t ms)
{
    RunMainThreadCalls();
    if (!m_bTimerRunning) return;
    m_uFrameTimerMs += ms;
    m_uLifeTimerMs += ms;
    // With 20 ms held and 50 ms passing, the total of 70 draws one frame and keeps 70 % 32 = 6 ms
    // towards the next.
    if (m_uFrameTimerMs >= kFramePeriodMs) {
        // A late timer fires once, as a repeating timer does.
        m_uFrameTimerMs %= kFramePeriodMs;
        drawView();
    }
    // Unlike frames, each whole minute counts: 150000 ms gives two calls and leaves 30000. The
    // flag is tested again because a callback made during the frame may have stopped the timers.
    while (m_bTimerRunning && m_uLifeTimerMs >= kLifeTimePeriodMs) {
        m_uLifeTimerMs -= kLifeTimePeriodMs;
        incrementMinuteLifeTimeTimer();
    }
}

void EAGLView::incrementMinuteLifeTimeTimer()
{
    // No logic update can run between reading the count and writing it back. The lock is not
    // recursive, so the caller must not hold it.
    WithLogicLock([] {
        SaveStore* store = SaveStore::GetInstance();
        store->SetUInt("LifeTimeMinutes", 0, true);
        store->SetUInt("LifeTimeMinutes", store->GetUInt("LifeTimeMinutes") + 1);
    });
}

void EAGLView::logicThreadEntry()
{
    std::printf("** Logic update started **\n");
    for (;;) {
        int32_t frameMs = 0;
        {
            std::unique_lock<std::mutex> queue(m_queueLock);
            m_queued.wait(queue, [this] { return !IsLogicQueueEmpty() || m_bStopping; });
            if (m_bStopping) return;
            // Copied under the queue's lock, since drawView may append meanwhile and move the
            // vector's storage.
            frameMs = m_queuedFrameMs[m_uQueuedFront];
        }
        logicThreadUpdate(frameMs);
        {
            std::lock_guard<std::mutex> queue(m_queueLock);
            // An entry is taken off only after its update has run, so WaitForLogic does not return
            // while the last one is still running.
            if (++m_uQueuedFront == m_queuedFrameMs.size()) {
                m_queuedFrameMs.clear();
                m_uQueuedFront = 0;
            }
        }
        m_queued.notify_all();
    }
}

void EAGLView::logicThreadUpdate(int32_t frameMs)
{
    // A terminating shell must not run the engine it is shutting down.
    if (m_bStopping) return;
    std::lock_guard<std::mutex> hold(m_logicLock);
    // Asked again because the stop may have come while this thread waited for the lock.
    if (m_bStopping) return;
    const NetworkMan* network = NetworkMan::GetInstance();
    const uint32_t step = network && network->TestFlag(kNetworkMatchOpen)
                              ? kNetworkStepMs
                              : static_cast<uint32_t>(frameMs > 0 ? frameMs : 0);
    m_pEngine->LogicUpdate(step);
    const uint32_t update = ++m_uLogicUpdates;
    // Called on the logic thread with the logic lock held, so the callback must not use
    // WithLogicLock.
    if (onLogic) onLogic(update, step);
}

int32_t EAGLView::MeasureFrameTime()
{
    int64_t seconds = 0;
    int32_t micros = 0;
    m_pClock->Read(&seconds, &micros);
    if (m_bFirstFrameTime) {
        m_bFirstFrameTime = false;
        m_iBaseSeconds = seconds;
        m_iPreviousMs = micros / 1000;
    }
    // Counting from the first reading's second keeps the numbers small. If the first reading is
    // 100 s and 250000 us, the previous time is 250 and the first delta 0; at 101 s and 10000 us
    // now is 1010 and the delta 760.
    const int64_t now = (seconds - m_iBaseSeconds) * 1000 + micros / 1000;
    int64_t delta = now - m_iPreviousMs;
    m_iPreviousMs = now;
    // A clock that went back gives a frame of no time.
    if (delta < 0) delta = 0;
    return delta > INT32_MAX ? INT32_MAX : static_cast<int32_t>(delta);
}

void EAGLView::drawView()
{
    assert(std::this_thread::get_id() == m_mainThread && "frames are drawn on the thread that owns the context");
    if (!m_pEngine->IsStarted() || m_bStopping) return;
    // Takes the logic lock itself, so it must come before the lock is taken for drawing below.
    updateKeyboard();
    // The local session reports here, on the main thread, before the queued packet leaves.
    if (NetPeerToPeerImpl* peerToPeer = NetPeerToPeerImpl::GetExisting()) {
        peerToPeer->pumpSession();
        peerToPeer->sendNextDataInQueue();
    }
    const uint32_t frame = ++m_uFrames;
    if (frame == kAppLaunchedFrame && onAppLaunched) onAppLaunched();
    // Reads and clears in one step, so a request made just afterwards is kept for the next frame.
    if (g_ResetPromptPending.exchange(false)) {
        SaveStore* store = SaveStore::GetInstance();
        store->SetBool("Messages.bShownResetPrompt", true);
        store->Write();
    }
    {
        std::lock_guard<std::mutex> hold(m_logicLock);
        // Queued under the lock, so the update runs after this frame is drawn.
        g_FrameDeltaMs = MeasureFrameTime();
        {
            std::lock_guard<std::mutex> queue(m_queueLock);
            m_queuedFrameMs.push_back(g_FrameDeltaMs);
        }
        // The logic thread may wake at once, but it then waits for m_logicLock until the drawing
        // is done.
        m_queued.notify_all();
        m_pSurface->MakeCurrent();
        m_pEngine->DrawFrame(static_cast<uint32_t>(g_FrameDeltaMs));
        if (onDraw) onDraw(frame);
    }
    // Outside the lock, so the logic update can run while the frame is being presented.
    m_pSurface->Present();
}

void EAGLView::updateKeyboard()
{
    // The game's side of the text changes on the logic thread: the bridge holds the lock.
    std::lock_guard<std::mutex> hold(m_logicLock);
    KeyboardState* keyboard = KeyboardState::GetInstance();
    if (!keyboard->IsOpen()) {
        deactivateTextField();
        return;
    }
    if (!KeyboardState::IsTextFieldActive()) {
        activateTextField(keyboard->IsNumeric());
        return;
    }
    // A change made by the game replaces what the field holds; otherwise the field's text goes to
    // the game.
    if (keyboard->TakeTextChanged()) m_textField.text = keyboard->GetText();
    else keyboard->SetText(m_textField.text, false);
    // Only set here: the game clears it once it has seen it, so a return is never lost to a
    // later frame without one.
    if (m_bReturnPressed.exchange(false)) keyboard->SetReturnPressed(true);
}

void EAGLView::activateTextField(bool numeric)
{
    if (!m_textField.bCreated) {
        m_textField.bCreated = true;
        m_textField.bNumeric = numeric;  // fixed from now on
    }
    m_textField.bFirstResponder = true;
}

void EAGLView::deactivateTextField()
{
    m_textField.bFirstResponder = false;
    m_bReturnPressed = false;  // a return for a field that has gone
}

void EAGLView::OnTextInput(const char* pText)
{
    if (!m_textField.bFirstResponder || !pText) return;
    // On the number pad "a1b2" adds just "12".
    std::string& text = m_textField.text;
    // The number pad has nothing but digits.
    for (const char* p = pText; *p; ++p)
        if (!m_textField.bNumeric || (*p >= '0' && *p <= '9')) text += *p;
    text.resize(KeyboardState::FitLength(text));
}

void EAGLView::textFieldShouldReturn()
{
    if (m_textField.bFirstResponder) m_bReturnPressed = true;
}

void EAGLView::OnTextBackspace()
{
    std::string& text = m_textField.text;
    if (!m_textField.bFirstResponder || text.empty()) return;
    // One UTF-8 character.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // For "aé" (bytes 61 C3 A9) end has moved from 2 back to 1, the first byte of the last
    // character, which leaves "a".
    text.resize(end);
}

void EAGLView::WaitForLogic()
{
    std::unique_lock<std::mutex> queue(m_queueLock);
    // Must not be called with the logic lock held: the queued update would wait for that lock and
    // this wait would not end. A stop also ends the wait, with updates possibly left unrun.
    m_queued.wait(queue, [this] { return IsLogicQueueEmpty() || m_bStopping; });
}

void EAGLView::PerformOnMainThread(std::function<void()> fn)
{
    std::lock_guard<std::mutex> hold(m_mainCallsLock);
    m_mainCalls.push_back(std::move(fn));
}

void EAGLView::RunMainThreadCalls()
{
    assert(std::this_thread::get_id() == m_mainThread && "main-thread calls run on the main thread");
    // Most frames have no calls, and make no queue of their own (an empty queue allocates).
    std::unique_lock<std::mutex> hold(m_mainCallsLock);
    if (m_mainCalls.empty()) return;
    std::deque<std::function<void()>> calls;
    calls.swap(m_mainCalls);
    hold.unlock();
    // Run without the queue's lock: a call may queue another (it runs at the next turn).
    for (std::function<void()>& call : calls) call();
}

void EAGLView::StopLogicThread()
{
    m_bTimerRunning = false;
    {
        std::lock_guard<std::mutex> queue(m_queueLock);
        // Set under the queue's lock, or it could fall between the thread's test and its sleep;
        // the wake-up would be lost and the join would hang.
        m_bStopping = true;
    }
    m_queued.notify_all();
    // An update already running finishes first. A second call finds nothing to join, so the
    // destructor may follow an explicit stop.
    if (m_logicThread.joinable()) m_logicThread.join();
}
