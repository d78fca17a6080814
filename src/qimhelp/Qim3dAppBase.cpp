/*
 * Runs the application's frame loop and owns the steps around it. Startup creates the render
 * manager and the camera, Run repeats Frame until the running flag is cleared, and Shutdown lets
 * the render manager go. Each frame updates first and renders second, both with a step from
 * ComputeStep. Events and Quit only change flags, which the loop and FrameUpdate act on later.
 */
#include "src/qimhelp/Qim3dAppBase.h"

#include "src/app/TaskManager.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/QimClock.h"
#include "src/qimhelp/FrameRateAverage.h"
#include "src/qimhelp/QimHelpModule.h"

namespace QimHelp {

QIM_BEGIN_INTERFACE_MAP(Qim3dAppBase)
QIM_CHAIN_ENTRY(QimAppBase)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ABSTRACT_CLASS(Qim3dAppBase, QimAppBase, &CLSID_Qim3dAppBase, kClassKindPlain, nullptr)

Qim3dAppBase::Qim3dAppBase()
{
    // Gives the frame-rate text a target from the start; without one, each Printf in Run would
    // record E_FAIL.
    m_pNullStream = QimNewObject<XNullStream>();
    m_frameRateText.SetTarget(m_pNullStream);
}

Qim3dAppBase::~Qim3dAppBase() { m_frameRateText.SetTarget(nullptr); }

uint32_t Qim3dAppBase::HandleEvent(const XAppEvent* pEvent)
{
    if (!pEvent) return 1;
    switch (pEvent->uId) {
    case kAppEventQuit:
    case kAppEventClose:
        // Only the flag changes here: Run tests it between frames, so a frame in progress is still
        // completed.
        m_uRunFlags &= static_cast<uint8_t>(~kAppRunning);
        return 0;
    case kAppEvent259:
        OnEvent259(pEvent);
        return 1;
    case kAppEvent260:
        OnEvent260(pEvent);
        return 1;
    case kAppEventDisplay:
        m_uDisplayFlags |= kDisplayEvent513;
        return 1;
    default:
        return 1;
    }
}

float Qim3dAppBase::SetTimeScale(float scale)
{
    const float previous = m_fTimeScale;
    // The scale is stored unchecked; ComputeStep keeps the resulting step in range.
    m_fTimeScale = scale;
    return previous;
}

HRESULT Qim3dAppBase::Quit()
{
    m_uRunFlags &= static_cast<uint8_t>(~kAppRunning);
    return S_OK;
}

uint32_t Qim3dAppBase::ComputeStep(uint32_t ms) const
{
    // A step of 0 is given only while paused. Otherwise the least is 1: 1 ms at scale 0.5 gives
    // 0.5, which is cut to 0 and then raised to 1.
    if (g_pTaskManager && g_pTaskManager->IsPaused()) return 0;
    const uint32_t clamped = ms < kMaxFrameStepMs ? ms : kMaxFrameStepMs;
    const float scaled = static_cast<float>(clamped) * m_fTimeScale;
    // A negative, huge or undefined scale must not leave the step's range.
    uint32_t step = 0;
    // The upper bound is tested before the cast, because converting a float outside the range of
    // uint32_t is undefined. NaN fails both comparisons and so ends as a step of 1.
    if (scaled >= 4294967296.0f) step = UINT32_MAX;
    else if (scaled > 0.0f) step = static_cast<uint32_t>(scaled);
    return step ? step : 1;
}

XScreenSettings Qim3dAppBase::GetDisplaySettings() const
{
    XScreenSettings settings{};
    settings.width = static_cast<int32_t>(m_uWidth);
    settings.height = static_cast<int32_t>(m_uHeight);
    settings.colourDepth[0] = m_uColourBits;
    settings.colourDepth[1] = m_uDepthBits;
    settings.flags[0] = static_cast<int32_t>(m_auDisplayWords[0]);
    settings.flags[1] = static_cast<int32_t>(m_auDisplayWords[1]);
    // The first byte is the render manager's own (the display mode was changed).
    settings.flagBytes[1] = (m_uDisplayFlags & kDisplayFullScreen) ? 1 : 0;
    settings.flagBytes[2] = (m_uDisplayFlags & kDisplayBit2) ? 1 : 0;
    settings.flagBytes[3] = (m_uDisplayFlags & kDisplayVSync) ? 1 : 0;
    return settings;
}

void Qim3dAppBase::FrameUpdate(uint32_t ms)
{
    // Without this flag a pending display change is not applied either.
    if (!(m_uAppFlags & kAppFrameUpdates)) return;
    const uint32_t step = ComputeStep(ms);
    const uint32_t start = GetMillisecondsUnsigned();
    Update(step);
    // Times Update alone, before OnFrameUpdated runs. The unsigned difference stays right when the
    // counter wraps.
    m_uUpdateSeconds = MillisecondsToSeconds(GetMillisecondsUnsigned() - start);
    OnFrameUpdated();
    // Comes after the update, so a change requested there is in place before the same frame is
    // rendered. Without a render manager the request stays pending.
    if ((m_uDisplayFlags & kDisplayChanged) && m_pRenderManager) {
        // Starts from the manager's current description, so everything but the size and the two
        // flag bytes set below keeps its value.
        XScreenSettings settings = *m_pRenderManager->GetScreenDescription();
        const XScreenSettings wanted = GetDisplaySettings();
        settings.width = wanted.width;
        settings.height = wanted.height;
        settings.flagBytes[1] = wanted.flagBytes[1];
        settings.flagBytes[3] = wanted.flagBytes[3];
        m_pRenderManager->SetScreenDescription(&settings);
        m_uDisplayFlags = static_cast<uint8_t>((m_uDisplayFlags & ~(kDisplayApplied | kDisplayChanged)) | kDisplayApplied);
    }
}

void Qim3dAppBase::FrameRender(uint32_t ms)
{
    // Counts even when there is no render manager; Run passes this number to the average.
    ++m_uFrameCount;
    const uint32_t step = ComputeStep(ms);
    if (m_pRenderManager) m_pRenderManager->RenderFrame(static_cast<int32_t>(step));
}

void Qim3dAppBase::Frame(uint32_t ms)
{
    // Each half computes its own step, so a pause or a new time scale set during the update
    // already applies to the rendering.
    FrameUpdate(ms);
    FrameRender(ms);
}

void Qim3dAppBase::Run()
{
    OnRunBegin();
    FrameRateAverage& average = GetFrameRateAverage();
    // Keeps time spent before the loop, including OnRunBegin, out of the first lap.
    average.ResetClock();
    while (m_uRunFlags & kAppRunning) {
        m_frameRateText.Printf("FPS: %3.1f\n", static_cast<double>(average.GetRate()));
        // The lap is taken before the frame is drawn, so from the second round on it measures the
        // previous round, and a slow frame lengthens the step of the next one.
        const int32_t ms = average.Lap();
        const uint32_t frameMs = ms > 0 ? static_cast<uint32_t>(ms) : 0;
        Frame(frameMs);
        average.AddSample(m_uFrameCount, static_cast<float>(frameMs));
    }
}

HRESULT Qim3dAppBase::Startup(uint32_t mode)
{
    QimAppBase::Startup(mode);
    // The GL manager answers only its own interface, which extends the generic one.
    m_pRenderManager = CreateAs<IXIPhoneRenderManager>(CLSID_XIPhoneRenderManager, IID_IXIPhoneRenderManager).get();
    // A manager or camera that could not be created does not fail the start; the frame methods
    // test the render manager before using it.
    if (m_pRenderManager) {
        const XScreenSettings settings = GetDisplaySettings();
        m_pRenderManager->SetScreenDescription(&settings);
    }
    m_pCamera = CreateAs<IXCamera>(CLSID_XCamera, IID_IXCamera);
    if (m_pCamera) {
        const XMath::XVector3f eye = {7, 10, 4}, target = {0, 0, 0}, up = {0, 1, 0};
        m_pCamera->SetEyePosition(&eye);
        m_pCamera->SetTargetPosition(&target);
        m_pCamera->SetUpVector(&up);
        const XProjectionParameters view = {-0.64f, 0.64f, -0.48f, 0.48f, 1.0f, 1000.0f, 0};
        m_pCamera->SetProjectionParameters(&view);
    }
    return S_OK;
}

HRESULT Qim3dAppBase::Shutdown()
{
    if (m_pRenderManager) m_pRenderManager->Shutdown();
    // Clearing the pointer makes a second Shutdown do nothing and lets later frames skip
    // rendering.
    m_pRenderManager = nullptr;
    return S_OK;
}

}  // namespace QimHelp
