/*
 * Runs the frame of the scene: it creates the screen, window, context and draw action from
 * configurable class ids, culls each layer through its own camera into one display list, draws
 * that list with debug text and lines on top, and presents it. Initialise must succeed before
 * RenderFrame can draw; ResetDevice rebuilds the device objects but keeps the cull action, scene,
 * cameras and passes. Debug lines, options and cameras set between frames are members that the
 * next RenderFrame reads. The device calls return E_NOTIMPL in the variant whose Impl has no
 * device. One template holds the shared code, and two classes are registered from it.
 */
#include "src/render/XRenderManager.h"

#include <algorithm>
#include <vector>
#include <cstdio>
#include <new>

#include "src/XSOGLES/XOglDebugLines.h"
#include "src/XSOGLES/XOglDrawAction.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/storage/QimClock.h"
#include "src/core/storage/XReplacingFile.h"
#include "src/core/text/FormatString.h"
#include "src/render/BmpWriter.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"

QIM_DEFINE_GUID(IID_IXRenderManager, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x00, 0x01);
QIM_DEFINE_GUID(IID_IXIPhoneRenderManager, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x00, 0x02);
QIM_DEFINE_GUID(IID_IXDeviceListener, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x00, 0x04);
QIM_DEFINE_GUID(CLSID_XRenderManager, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x01, 0x01);
QIM_DEFINE_GUID(CLSID_XIPhoneRenderManager, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x01, 0x02);

// constinit has the unit filled in before any dynamic initialiser runs, so the class objects below
// can refer to it whatever the order of start-up.
constinit XUnitInfo g_XRenderUnit = {"XRender", nullptr, nullptr, &GUID_XRender, 0, nullptr, 0, 1};

namespace {

// The manager constructed last, held without a reference; its destructor clears the pointer.
IXRenderManager* g_pRenderManager = nullptr;

constexpr uint32_t kLockTimeoutMs = 5000;
constexpr int32_t kMaxPassCount = 65535;
// The classes CreateDevices uses until SetDeviceClasses replaces them.
constexpr XRenderDeviceClasses kGlDeviceClasses = {&CLSID_XOglScreen, &CLSID_XOglWindow, &CLSID_XOglContext,
                                                   &CLSID_XOglDrawAction, &CLSID_XOglCompileAction};
// Unnamed screenshots try at most this many numbers per call (a storage that claims to hold
// every name must not hang the caller).
constexpr int32_t kScreenShotTries = 10000;

// A new object of the class asked for the interface; null when either is missing.
template <class I>
QimPtr<I> Create(const GUID* pClassId, const GUID& iid)
{
    // Attach takes over the reference that QueryInterface added, so none is added or lost; the
    // IUnknown reference ends with the function.
    QimPtr<I> result;
    if (!pClassId) return result;
    QimPtr<IUnknown> object = QimCreateInstance(*pClassId);
    void* p = nullptr;
    if (object && object->QueryInterface(iid, &p) >= 0) result.Attach(static_cast<I*>(p));
    return result;
}

template <class I>
QimPtr<I> Service(const GUID& clsid, const GUID& iid)
{
    QimPtr<I> result;
    // The service pointer is borrowed here; the result owns the reference from QueryInterface.
    IUnknown* service = Qimmo::GetInstance()->GetService(clsid);
    void* p = nullptr;
    if (service && service->QueryInterface(iid, &p) >= 0) result.Attach(static_cast<I*>(p));
    return result;
}

// The GL back end's interface of a draw action, with a reference; null for other actions.
QimPtr<IXOglDrawAction> GlDrawAction(IXDrawAction* pAction)
{
    QimPtr<IXOglDrawAction> result;
    void* p = nullptr;
    if (pAction && pAction->QueryInterface(IID_IXOglDrawAction, &p) >= 0 && p) result.Attach(static_cast<IXOglDrawAction*>(p));
    return result;
}

// The records are built with placement new in QimMalloc memory, so the destructor is called by
// hand, releasing what the pass holds, before the memory is freed.
void DestroyPass(XRenderPass* pass)
{
    pass->~XRenderPass();
    QimFree(pass);
}

// Builds one attribute, lets the callback set its value and marks it changed. Null when there is
// no memory, which SetDefaultRenderState checks for each entry.
template <class A>
QimPtr<XAttribute> MakeDefault(void (*set)(A*))
{
    QimPtr<A> attribute = QimNewAttribute<A>();
    if (!attribute) return nullptr;
    set(attribute);
    attribute->MarkChanged();
    return QimPtr<XAttribute>(attribute.get());
}

}  // namespace

IXRenderManager* GetRenderManager() { return g_pRenderManager; }

// The resource service is looked up once, here. A manager built before that service exists runs
// without layers for its whole life.
template <class Impl>
XRenderManagerImpl<Impl>::XRenderManagerImpl() : m_deviceClasses(kGlDeviceClasses)
{
    m_pResources = Service<IXGraphicalResourceManager>(CLSID_XGraphicalResourceManager, IID_IXGraphicalResourceManager);
    g_pRenderManager = this;
}

// The global pointer is cleared only if it still names this object, since a later manager may have
// taken it over. SetPassCount(0) destroys the records but keeps their table, which is therefore
// freed separately.
template <class Impl>
XRenderManagerImpl<Impl>::~XRenderManagerImpl()
{
    if (g_pRenderManager == this) g_pRenderManager = nullptr;
    ReleaseDevices();
    SetPassCount(0);
    QimFree(m_ppPasses);
}

// The mode is restored while the screen object still exists; ReleaseDevices alone leaves the mode
// as it is.
template <class Impl>
void XRenderManagerImpl<Impl>::ShutdownDevices()
{
    if (m_settings.flagBytes[0] && m_pScreen) m_pScreen->RestoreMode();
    ReleaseDevices();
}

// Goes from the users to what they use: the compile action lets go of the draw action first, then
// draw action, context, window and screen follow. It can run again on members that are already
// null.
template <class Impl>
void XRenderManagerImpl<Impl>::ReleaseDevices()
{
    ConnectCompileAction(false);
    m_pCompileAction = nullptr;
    m_pDrawAction = nullptr;
    m_pContext = nullptr;
    m_pWindow = nullptr;
    m_pScreen = nullptr;
}

// Creates all device objects or none: each step runs only if those before it succeeded, and any
// failure releases everything. It begins with a release, so it can also replace a live set.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::CreateDevices()
{
    ReleaseDevices();
    m_pScreen = Create<IXOglScreen>(m_deviceClasses.pScreen, IID_IXOglScreen);
    if (m_pScreen) {
        uint32_t count = 0;
        IXOutputDevice* const* devices = m_pScreen->GetDeviceList(&count);
        for (uint32_t i = 0; devices && i < count; ++i)
            if (devices[i] && devices[i]->GetType() == 2) devices[i]->Activate();
    }
    m_pWindow = Create<IXOglWindow>(m_deviceClasses.pWindow, IID_IXOglWindow);
    m_pContext = Create<IXOglRenderContext>(m_deviceClasses.pContext, IID_IXOglRenderContext);
    m_pDrawAction = Create<IXDrawAction>(m_deviceClasses.pDrawAction, IID_IXDrawAction);
    HRESULT hr = (m_pScreen && m_pWindow && m_pContext && m_pDrawAction) ? S_OK : E_FAIL;
    if (hr >= 0) hr = m_pWindow->Initialise(nullptr, 0, 0, m_settings.width, m_settings.height);
    // The order matters: the context is built on the initialised window, and it must be current
    // before the viewport is set, because GL calls act on the current context.
    if (hr >= 0) hr = m_pContext->Initialise(m_pWindow);
    if (hr >= 0) hr = m_pContext->MakeCurrent();
    if (hr >= 0) hr = m_pContext->SetViewport(0, 0, m_settings.width, m_settings.height);
    if (hr >= 0) hr = m_pDrawAction->SetRenderContext(m_pContext);
    // A null class id means that no compile action is wanted; an id that yields no object is a
    // failure.
    if (hr >= 0 && m_deviceClasses.pCompileAction) {
        m_pCompileAction = Create<IXOglCompileAction>(m_deviceClasses.pCompileAction, IID_IXOglCompileAction);
        if (!m_pCompileAction) hr = E_FAIL;
    }
    if (hr < 0) ReleaseDevices();
    else ConnectCompileAction(true);
    return hr;
}

// Gives the compile action the GL interface of the draw action, or takes it away with a null
// pointer. A draw action without that interface connects as null.
template <class Impl>
void XRenderManagerImpl<Impl>::ConnectCompileAction(bool connect)
{
    if (!m_pCompileAction) return;
    m_pCompileAction->SetDrawAction(connect ? GlDrawAction(m_pDrawAction) : QimPtr<IXOglDrawAction>());
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::CreateActions()
{
    m_pBoundAction = Create<IXBoundAction>(&CLSID_XBoundAction, IID_IXBoundAction);
    // GatherScene may have made the scene before the device existed, and that one is kept. The
    // bound and cull actions are made anew each time.
    if (!m_pScene) m_pScene = Create<IXScene>(&CLSID_XScene, IID_IXScene);
    m_pCullSort = Create<IXCullSortAction>(&CLSID_XCullSortAction, IID_IXCullSortAction);
    if (!m_pBoundAction || !m_pScene || !m_pCullSort) return E_FAIL;
    return m_pResources ? m_pResources->Initialise(m_pCullSort) : S_OK;
}

// The draw action's defaults: back faces culled, smooth shading, solid fill, vertex alpha
// used, no stencil test; each then shared with the equal attributes already registered.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetDefaultRenderState()
{
    std::fputs("\nSet Def Att", stdout);
    const XMath::XColor4f black = {0.0f, 0.0f, 0.0f, 1.0f};
    m_pContext->SetClearColour(black);
    const QimPtr<XAttribute> defaults[] = {
        MakeDefault<XCullFace>([](XCullFace* a) { a->SetCullMode(kCullModeBack); }),
        MakeDefault<XShadeMode>([](XShadeMode* a) { a->SetShadeMode(kShadeModeSmooth); }),
        MakeDefault<XFillMode>([](XFillMode* a) { a->SetFillMode(kFillModeSolid); }),
        MakeDefault<XIgnoreVertexAlpha>([](XIgnoreVertexAlpha* a) { a->SetEnable(false); }),
        MakeDefault<XStencilTest>([](XStencilTest* a) { a->SetEnable(false); }),
    };
    for (const QimPtr<XAttribute>& a : defaults) {
        if (!a) return E_FAIL;
        m_pDrawAction->SetDefaultAttribute(a);
    }
    uint32_t count = 0;
    XAttribute* const* list = m_pDrawAction->GetDefaultAttributeList(&count);
    // The draw action owns the list, and the loop below replaces its entries. The references held
    // here keep each attribute alive, and the walk unaffected, while its shared equal is put in
    // its place.
    QimPtrArray<XAttribute> held;
    if (!held.SetSize(count)) return E_FAIL;
    for (uint32_t i = 0; i < count; ++i) held.At(i) = list[i];
    for (uint32_t i = 0; i < count; ++i) {
        // Bit 24 marks the attribute as shareable, so it is set before ShareAttribute is called.
        held[i]->m_uFlags |= 0x1000000u;
        m_pDrawAction->SetDefaultAttribute(ShareAttribute(held[i]));
    }
    return S_OK;
}

// Devices come first because the render state is set on the context and draw action. After a
// failure the cull action is dropped too, so RenderFrame and the layer prefix and suffix calls
// report E_FAIL.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::Initialise()
{
    if constexpr (!Impl::kHasDevice) {
        return E_NOTIMPL;
    } else {
        HRESULT hr = CreateDevices();
        if (hr >= 0) hr = CreateActions();
        if (hr >= 0) hr = SetDefaultRenderState();
        if (hr < 0) {
            ReleaseDevices();
            m_pCullSort = nullptr;
            return hr;
        }
        // Every pass that exists now gets the new cull action, replacing one set earlier through
        // SetPassCullAction. Passes added later are not reached by this loop.
        for (int32_t i = 0; i < m_iPassCount; ++i) m_ppPasses[i]->pCullAction = m_pCullSort;
        return S_OK;
    }
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::Shutdown()
{
    if constexpr (!Impl::kHasDevice) {
        return E_NOTIMPL;
    } else {
        ShutdownDevices();
        return S_OK;
    }
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::ResetDevice(uint8_t modeChanged)
{
    if constexpr (!Impl::kHasDevice) {
        return E_NOTIMPL;
    } else {
        // Held for the calls: the listener may take itself off.
        const QimPtr<IXDeviceListener> listener = m_pDeviceListener;
        if (listener) listener->BeforeReset(&m_settings);
        // The old flag must still be in place here, as it decides whether the mode is restored;
        // the new one is stored afterwards for the next shutdown.
        ShutdownDevices();
        if (listener) listener->Released();
        m_settings.flagBytes[0] = modeChanged;
        HRESULT hr = CreateDevices();
        // The new context and draw action start without the manager's defaults, so these are set
        // again. The actions from CreateActions survive the reset.
        if (hr >= 0) hr = SetDefaultRenderState();
        if (hr < 0) {
            ReleaseDevices();
            return hr;
        }
        // The listener hears this only after success; when the rebuild fails, its last call is
        // Released.
        if (listener) listener->AfterReset(&m_settings);
        return S_OK;
    }
}

// Calls fn for each layer from first to last that has a root. With first above last, or without
// the resource service, it does nothing.
template <class Impl>
template <class Fn>
void XRenderManagerImpl<Impl>::ForEachLayerRoot(uint32_t first, uint32_t last, Fn fn)
{
    if (!m_pResources) return;
    // The counter is wider than a layer index, so a last layer of 255 ends the loop.
    for (uint32_t i = first; i <= last; ++i) {
        const uint8_t layer = static_cast<uint8_t>(i);
        if (XContainer* root = m_pResources->GetSceneBin(layer)) fn(layer, root);
    }
}

// Works in the order update, cull, draw, overlays, present. The lock covers all but the last, and
// the function has no return between QimLock and QimUnlock; an exit added there has to unlock
// first.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::RenderFrame(int32_t elapsedMs)
{
    if constexpr (!Impl::kHasDevice) {
        return E_NOTIMPL;
    } else {
        // A suspended frame succeeds without advancing the running time or emptying the per-frame
        // lines.
        if (m_bSuspended) return S_OK;
        static const ProfileEvent s_events[] = {ProfileEvent("RenderScene"), ProfileEvent("CullSort"),
                                                ProfileEvent("Draw"), ProfileEvent("OverlayDraw")};
        (void)s_events;
        if (!m_pContext || !m_pDrawAction || !m_pCullSort || !m_pWindow) return E_FAIL;
        if (QimLock(kLockTimeoutMs) < 0) return E_FAIL;

        const float seconds = static_cast<float>(elapsedMs) / 1000.0f;
        if (m_pResources) m_pResources->Update(seconds);
        m_fRunningTime += seconds;
        m_pCullSort->SetTime(m_fRunningTime);
        m_pDrawAction->SetTime(m_fRunningTime);

        const uint32_t t0 = GetMillisecondsUnsigned();
        m_pCullSort->Reset();
        // A layer needs a camera of the same index, so the range ends at the last camera: layers 0
        // to 7 with three cameras are culled from 0 to 2. The test for a count above 0 also keeps
        // count - 1 from wrapping to 4294967295.
        if (m_iCameraCount > 0 && m_pResources) {
            const uint32_t first = m_pResources->GetFirstSceneBin();
            const uint32_t last = std::min<uint32_t>(m_pResources->GetLastSceneBin(), static_cast<uint32_t>(m_iCameraCount - 1));
            ForEachLayerRoot(first, last, [this](uint8_t layer, XContainer* root) {
                // A flagged layer is culled, and its bounds are brought up to date first because
                // culling relies on them. Other layers skip both steps.
                if (m_pResources->GetSceneBinFlag(layer)) {
                    m_pCullSort->SetCulling(1);
                    m_pBoundAction->Apply(root);
                } else {
                    m_pCullSort->SetCulling(0);
                }
                // The camera is set before Apply, so each root is sorted as seen by the camera of
                // its own layer.
                m_pCullSort->SetCamera(m_cameras[layer]);
                m_pCullSort->Apply(root);
            });
        }
        QimPtr<XContainer> list = m_pCullSort->GetDisplayList();
        m_uCullSeconds = MillisecondsToSeconds(GetMillisecondsUnsigned() - t0);

        m_pContext->BeginFrame();
        const uint32_t mask = ((m_uOptions & kRenderClearColour) ? kClearColour : 0) |
                              ((m_uOptions & kRenderClearDepth) ? kClearDepth : 0);
        if (mask) m_pContext->Clear(mask);
        if (m_uDeviceOptions & kRenderReducedViewport) {
            // Chosen from the configured screen, not from the viewport of the frame before
            // (which this very step changes); the screen copy sizes itself the same way.
            m_pContext->SetViewport(0, 0, 512, m_settings.width >= 481 ? 512 : 256);
            if (QimPtr<IXOglDrawAction> gl = GlDrawAction(m_pDrawAction)) gl->SetScreenCopySize(m_settings.width, m_settings.height);
        }
        // The first camera supplies the projection and view with which drawing of the list begins;
        // without one the matrices stay as they were.
        if (IXCamera* camera = GetCamera(0)) {
            m_pContext->SetProjection(&camera->GetProjectionMatrix()->m[0][0]);
            m_pDrawAction->SetViewMatrix(camera->GetViewMatrix());
        }

        const uint32_t t1 = GetMillisecondsUnsigned();
        if (list) m_pDrawAction->Apply(list);
        const QimPtr<IXOglDrawAction> gl = GlDrawAction(m_pDrawAction);
        // Read before the debug text is drawn, because the text goes through the same draw action
        // and would otherwise come between the scene and its count.
        const int32_t triangles = gl ? gl->GetPrimitiveCount() : 0;
        m_uDrawSeconds = MillisecondsToSeconds(GetMillisecondsUnsigned() - t1);

        DrawDebugText(triangles);
        DrawDebugLines();
        m_pContext->EndFrame();

        const uint32_t t2 = GetMillisecondsUnsigned();
        // Unlocked before Present, so that other threads are not held up while the window waits to
        // show the frame.
        QimUnlock();
        m_pWindow->Present();
        m_uWaitSeconds = MillisecondsToSeconds(GetMillisecondsUnsigned() - t2);
        return S_OK;
    }
}

// Appends the timing line to whatever was printed during the frame, then draws it all. The wait
// figure is from the frame before, since Present has not run yet; cull and draw are from this one.
// With the option off the buffer is still emptied, or prints would pile up unseen.
template <class Impl>
void XRenderManagerImpl<Impl>::DrawDebugText(int32_t triangles)
{
    if (!(m_uOptions & kRenderShowDebugText)) {
        m_debugText[0] = '\0';
        if (m_pOverlay) m_pOverlay->Clear();
        return;
    }
    FormatString(m_debugText, sizeof m_debugText, "cull: %5d draw: %5d wait: %5d  tri#: %5d\n",
                 static_cast<int>(m_uCullSeconds), static_cast<int>(m_uDrawSeconds), static_cast<int>(m_uWaitSeconds),
                 static_cast<int>(triangles));
    if (!m_pOverlay) return;
    m_pOverlay->Printf("%s", m_debugText);
    m_pOverlay->Draw(m_pDrawAction);
}

template <class Impl>
void XRenderManagerImpl<Impl>::DrawDebugLines()
{
    if (m_persistentLines.IsEmpty() && m_frameLines.IsEmpty()) return;
    // Only the GL back end draws them; other draw actions only see the per-frame list go.
    if (const QimPtr<IXOglDrawAction> gl = GlDrawAction(m_pDrawAction)) {
        std::vector<XDebugLine> lines(m_persistentLines.begin(), m_persistentLines.end());
        lines.insert(lines.end(), m_frameLines.begin(), m_frameLines.end());
        // Sorting by layer groups the lines of one camera, so layers 2, 0, 2 load matrices twice
        // instead of three times. The sort is stable: within a layer persistent lines come first,
        // each list in the order of adding.
        std::stable_sort(lines.begin(), lines.end(), [](const XDebugLine& a, const XDebugLine& b) { return a.layer < b.layer; });
        XOglDebugLineBatch batch(m_pDrawAction->GetStateManager());
        IXCamera* current = nullptr;
        for (const XDebugLine& line : lines) {
            IXCamera* camera = GetCamera(line.layer);
            if (!camera) continue;  // a layer without a camera has no space to draw in
            // Matrices are loaded when the camera changes, so layers that share a camera and
            // follow one another load them once.
            if (camera != current) {
                m_pContext->SetProjection(&camera->GetProjectionMatrix()->m[0][0]);
                m_pContext->SetModelView(&camera->GetViewMatrix()->m[0][0]);
                current = camera;
            }
            const uint8_t rgba[4] = {line.red, line.green, line.blue, line.alpha};
            batch.Draw(line.x1, line.y1, line.x2, line.y2, rgba);
        }
    }
    // Emptied even when nothing could be drawn, so per-frame lines never carry over into the next
    // frame.
    m_frameLines.Clear();
}

// Returns a stream that the manager owns and the next call destroys. The old stream goes first,
// because it writes into the buffer of the overlay that is replaced next.
template <class Impl>
XTextStream* XRenderManagerImpl<Impl>::CreateDebugText(const char* pFontImageName)
{
    m_pTextStream = nullptr;
    m_pOverlay.reset(new (std::nothrow) XDebugTextOverlay());
    if (!m_pOverlay || m_pOverlay->SetUp(pFontImageName) < 0) {
        m_pOverlay = nullptr;
        return nullptr;
    }
    m_pTextStream.reset(new (std::nothrow) XTextStream(m_pOverlay->GetBuffer()));
    ShowDebugText(1);
    return m_pTextStream.get();
}

// The offset is added now, so a later SetLineOffset does not move lines already stored. Persistent
// lines are kept as often as they are added; a per-frame line equal to a stored one in x, y,
// colour and layer is dropped, with z not compared.
template <class Impl>
void XRenderManagerImpl<Impl>::AddLine(uint8_t layer, const float* p1, const float* p2, uint8_t red, uint8_t green,
                                       uint8_t blue, uint32_t persistent)
{
    if (!p1 || !p2) return;
    const XDebugLine line = {p1[0] + m_fLineOffsetX, p1[1] + m_fLineOffsetY, p1[2], p2[0] + m_fLineOffsetX,
                             p2[1] + m_fLineOffsetY, p2[2], red, green, blue, 255, layer};
    if (persistent & 1) {
        m_persistentLines.PushBack(line);
        return;
    }
    for (const XDebugLine& l : m_frameLines)
        if (l.x1 == line.x1 && l.y1 == line.y1 && l.x2 == line.x2 && l.y2 == line.y2 && l.red == red &&
            l.green == green && l.blue == blue && l.layer == layer)
            return;
    m_frameLines.PushBack(line);
}

// Adds four edges around the centre: (10, 5) with width 4 and height 2 spans x 8 to 12 and y 4 to
// 6. Each edge goes through AddLine, which applies the line offset and the persistent rule.
template <class Impl>
void XRenderManagerImpl<Impl>::AddRectangle(uint8_t layer, const XMath::XVector2f* pCentre, float width, float height,
                                            uint8_t red, uint8_t green, uint8_t blue, uint32_t persistent)
{
    if (!pCentre) return;
    const float hw = width * 0.5f, hh = height * 0.5f, cx = pCentre->x, cy = pCentre->y;
    const float edges[4][2][3] = {
        {{cx - hw, cy + hh, 0}, {cx + hw, cy + hh, 0}},
        {{cx + hw, cy - hh, 0}, {cx + hw, cy + hh, 0}},
        {{cx + hw, cy - hh, 0}, {cx - hw, cy - hh, 0}},
        {{cx - hw, cy + hh, 0}, {cx - hw, cy - hh, 0}},
    };
    for (const auto& edge : edges) AddLine(layer, edge[0], edge[1], red, green, blue, persistent);
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::ClearLines()
{
    m_persistentLines.Clear();
    m_frameLines.Clear();
    return S_OK;
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetLineOffset(float x, float y)
{
    m_fLineOffsetX = x;
    m_fLineOffsetY = y;
    return S_OK;
}

// The pointer is into the live list: the next RenderFrame that draws empties the per-frame one,
// and adding lines can move either.
template <class Impl>
const XDebugLine* XRenderManagerImpl<Impl>::GetLines(uint32_t persistent, uint32_t* pCount)
{
    const XDynArray<XDebugLine>& list = persistent ? m_persistentLines : m_frameLines;
    if (pCount) *pCount = list.GetCount();
    return list.begin();
}

// Reads the window into a 32-bit image and writes that as a 24-bit bitmap. Without a name it finds
// an unused number; without a storage it writes through a replacing file.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SaveScreenShot(const char* pName, IXStorage* pStorage)
{
    static int32_t nUniqueNum = 0;
    if (!m_pWindow) return E_FAIL;
    uint32_t width = 0, height = 0;
    m_pWindow->GetSize(&width, &height);
    QimPtr<XImage> image = QimNewContainer<XImage>();
    if (!image) return E_FAIL;
    image->SetFormat(kImageFormat_A8R8G8B8);
    image->SetWidth(static_cast<uint16_t>(width));
    image->SetHeight(static_cast<uint16_t>(height));
    HRESULT hr = image->UpdateLayout();
    if (hr < 0) return hr;
    uint8_t* pixels = image->MakeDataWritable();
    // ReadPixels fills width x height x 4 bytes, 614400 for 480 x 320, so the image must have
    // exactly that size. A width cut by the 16-bit cast above, or padded rows, would differ and
    // end here.
    if (!pixels || image->GetData().GetCount() != width * height * 4) return E_FAIL;
    hr = m_pWindow->ReadPixels(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), pixels);
    if (hr < 0) return hr;

    IXStorage* storage = pStorage ? pStorage : GetDefaultStorage();
    if (!storage) return E_FAIL;
    char name[72];
    if (!pName) {
        // A name counts as free when it cannot be opened for reading. With Screen000.bmp and
        // Screen001.bmp present the number stops at 2. It is not advanced after a success: the
        // next call finds Screen002.bmp there and moves to 3.
        for (int32_t tries = 0;; ++tries) {
            // The second test keeps the ++ below from overflowing; the number is static and
            // persists between calls.
            if (tries == kScreenShotTries || nUniqueNum == INT32_MAX) return E_FAIL;
            FormatString(name, sizeof name, "Screen%03d.bmp", static_cast<int>(nUniqueNum));
            QimPtr<IXStream> existing;
            if (storage->OpenStream(name, kStorageRead, existing.Receive()) < 0) break;
            ++nUniqueNum;
        }
        pName = name;
    }
    if (!pStorage) {
        // A failed write (a full disk) leaves the old shot, or none, in place of a cut one.
        XReplacingFile file;
        hr = file.Open(pName);
        if (hr < 0) return hr;
        hr = WriteImageAsBmp(image, file.GetStream(), false, 0);
        if (hr < 0) return hr;
        return file.Commit();
    }
    QimPtr<IXStream> stream;
    hr = storage->OpenStream(pName, kStorageWrite | kStoragePassThrough, stream.Receive());
    if (hr < 0) return hr;
    if (!stream) return E_FAIL;
    return WriteImageAsBmp(image, stream, false, 0);
}

// The switch and the colour are independent: a null colour changes just the switch. The colour
// goes straight to the context and is not stored here, so without a context it is lost, and a
// device reset puts it back to black.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetClearColour(uint32_t enable, const XMath::XColor4f* pColour)
{
    m_uOptions = static_cast<uint8_t>(enable ? (m_uOptions | kRenderClearColour) : (m_uOptions & ~kRenderClearColour));
    if (m_pContext && pColour) m_pContext->SetClearColour(*pColour);
    return S_OK;
}

// Like the colour, the depth is handed to the context and not remembered; without one only the
// switch changes.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetClearDepth(uint32_t enable, float depth)
{
    m_uOptions = static_cast<uint8_t>(enable ? (m_uOptions | kRenderClearDepth) : (m_uOptions & ~kRenderClearDepth));
    if (m_pContext) m_pContext->SetClearDepth(depth);
    return S_OK;
}

// The window and viewport follow at the next CreateDevices, through Initialise or ResetDevice. The
// copy includes the flag byte that decides whether a shutdown restores the mode.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetScreenDescription(const XScreenSettings* pSettings)
{
    if (!pSettings) return E_POINTER;
    m_settings = *pSettings;
    return S_OK;
}

// The count also limits which layers are drawn and gathered, as a layer's camera is the one with
// its index. It is changed only after the array has its new size, so it stays within the array.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetCameraCount(int32_t n)
{
    if (n < 0) return E_INVALIDARG;
    if (!m_cameras.SetSize(static_cast<uint32_t>(n))) return E_FAIL;
    m_iCameraCount = n;
    return S_OK;
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetCamera(int32_t layer, IXCamera* pCamera)
{
    if (layer < 0 || layer >= m_iCameraCount) return E_INVALIDARG;
    m_cameras.At(static_cast<uint32_t>(layer)) = pCamera;
    return S_OK;
}

// Null both for an index out of range and for a slot not yet set; the pointer is borrowed.
template <class Impl>
IXCamera* XRenderManagerImpl<Impl>::GetCamera(int32_t layer)
{
    return layer >= 0 && layer < m_iCameraCount ? m_cameras[static_cast<uint32_t>(layer)] : nullptr;
}

// Refills the scene from the root of every layer that has a camera index, without regard to the
// first and last layer used for drawing. It needs no device.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::GatherScene()
{
    if (m_pScene)
        m_pScene->Clear();
    else
        m_pScene = Create<IXScene>(&CLSID_XScene, IID_IXScene);
    if (!m_pGather) m_pGather = Create<IXGatherSceneAction>(&CLSID_XGatherSceneAction, IID_IXGatherSceneAction);
    if (!m_pScene || !m_pGather) return E_FAIL;
    // Returning here keeps count - 1 below from wrapping to a huge last layer.
    if (m_iCameraCount == 0) return S_OK;
    m_pGather->SetScene(m_pScene);
    ForEachLayerRoot(0, static_cast<uint32_t>(m_iCameraCount - 1),
                     [this](uint8_t, XContainer* root) { m_pGather->Apply(root); });
    return S_OK;
}

// Growing builds a complete new table before touching the old one, so a failure leaves the passes
// as they were. From 2 to 5 the two old pointers are copied and records 2 to 4 created; if record
// 4 fails, 3 and 2 are destroyed again. Existing records do not move, and shrinking keeps the
// table.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetPassCount(int32_t n)
{
    if (n < 0 || n > kMaxPassCount) return E_INVALIDARG;
    if (n > m_iPassCount) {
        auto** block = static_cast<XRenderPass**>(QimMalloc(QimArrayBytes(static_cast<uint32_t>(n), sizeof(XRenderPass*))));
        if (!block) return E_FAIL;
        for (int32_t i = 0; i < m_iPassCount; ++i) block[i] = m_ppPasses[i];
        for (int32_t i = m_iPassCount; i < n; ++i) {
            void* record = QimMalloc(static_cast<int32_t>(sizeof(XRenderPass)));
            if (!record) {
                while (i > m_iPassCount) DestroyPass(block[--i]);
                QimFree(block);
                return E_FAIL;
            }
            block[i] = new (record) XRenderPass();
        }
        QimFree(m_ppPasses);
        m_ppPasses = block;
    }
    // The dropped records release their references from the last one down.
    while (m_iPassCount > n) DestroyPass(m_ppPasses[--m_iPassCount]);
    m_iPassCount = n;
    return S_OK;
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetPassCameraObject(int32_t pass, int32_t camera, IUnknown* pObject)
{
    XRenderPass* record = Pass(pass);
    if (!record || camera < 0 || camera >= m_iCameraCount) return E_INVALIDARG;
    // The array takes the camera count of this moment, so it can differ from the manager's later;
    // GetPassCameraObject therefore checks the array's own size.
    if (!record->cameraObjects.SetSize(static_cast<uint32_t>(m_iCameraCount))) return E_FAIL;
    record->cameraObjects.At(static_cast<uint32_t>(camera)) = pObject;
    return S_OK;
}

template <class Impl>
IUnknown* XRenderManagerImpl<Impl>::GetPassCameraObject(int32_t pass, int32_t camera)
{
    XRenderPass* record = Pass(pass);
    if (!record || camera < 0 || static_cast<uint32_t>(camera) >= record->cameraObjects.GetCount()) return nullptr;
    return record->cameraObjects[static_cast<uint32_t>(camera)];
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetPassObject(int32_t pass, IUnknown* pObject)
{
    XRenderPass* record = Pass(pass);
    if (!record) return E_INVALIDARG;
    record->pObject = pObject;
    return S_OK;
}

template <class Impl>
IUnknown* XRenderManagerImpl<Impl>::GetPassObject(int32_t pass)
{
    XRenderPass* record = Pass(pass);
    return record ? record->pObject.get() : nullptr;
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetPassDrawAction(int32_t pass, IXDrawAction* pAction)
{
    XRenderPass* record = Pass(pass);
    if (!record) return E_INVALIDARG;
    record->pDrawAction = pAction;
    return S_OK;
}

template <class Impl>
IXDrawAction* XRenderManagerImpl<Impl>::GetPassDrawAction(int32_t pass)
{
    XRenderPass* record = Pass(pass);
    if (!record) return nullptr;
    // Pass 0 reports the manager's own draw action, not the one stored in its record. Like the
    // other pass getters, this adds no reference.
    return pass == 0 ? m_pDrawAction.get() : record->pDrawAction.get();
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetPassCullAction(int32_t pass, IXCullSortAction* pAction)
{
    XRenderPass* record = Pass(pass);
    if (!record) return E_INVALIDARG;
    record->pCullAction = pAction;
    return S_OK;
}

template <class Impl>
IXCullSortAction* XRenderManagerImpl<Impl>::GetPassCullAction(int32_t pass)
{
    XRenderPass* record = Pass(pass);
    return record ? record->pCullAction.get() : nullptr;
}

// Only the lowest bit of the argument counts, so 2 switches the text off.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::ShowDebugText(uint32_t on)
{
    m_uOptions = static_cast<uint8_t>((m_uOptions & ~kRenderShowDebugText) | (on & 1));
    return S_OK;
}

// The switch is bit 4 of the device options. The variant without a device ignores the call and
// still reports success.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetReducedViewport(uint32_t on)
{
    if constexpr (Impl::kHasDevice)
        m_uDeviceOptions = static_cast<uint8_t>((m_uDeviceOptions & ~kRenderReducedViewport) | ((on & 1) << 4));
    return S_OK;
}

// Layers use the even bins, so layer 3 is bin 6 and layer 4 is bin 8. It fails until CreateActions
// has made the cull action.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetLayerPrefix(uint32_t layer, XContainer* pObject)
{
    return m_pCullSort ? m_pCullSort->SetBinPrefix(2 * layer, pObject) : E_FAIL;
}

template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetLayerSuffix(uint32_t layer, XContainer* pObject)
{
    return m_pCullSort ? m_pCullSort->SetBinSuffix(2 * layer, pObject) : E_FAIL;
}

// Copies pointers, not the ids behind them, so those ids must outlive the manager's use of them.
// Live devices stay until the next CreateDevices.
template <class Impl>
HRESULT XRenderManagerImpl<Impl>::SetDeviceClasses(const XRenderDeviceClasses* pClasses)
{
    if (!pClasses) return E_POINTER;
    m_deviceClasses = *pClasses;
    return S_OK;
}

// The member bodies are in this source file, so both variants are instantiated here for other
// files to link against.
template class XRenderManagerImpl<GenericImpl>;
template class XRenderManagerImpl<IPhoneImpl>;

QIM_BEGIN_INTERFACE_MAP(XRenderManager)
QIM_INTERFACE_ENTRY(IID_IXRenderManager, IXRenderManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XRenderManager, XRenderManager, &CLSID_XRenderManager, kClassKindPlain, nullptr,
                       &QimCreateObject<XRenderManager>, &g_XRenderUnit, 0)

QIM_BEGIN_INTERFACE_MAP(XIPhoneRenderManager)
QIM_INTERFACE_ENTRY(IID_IXIPhoneRenderManager, IXIPhoneRenderManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimSingletonClass, XIPhoneRenderManager, XIPhoneRenderManager, &CLSID_XIPhoneRenderManager,
                       kClassKindSingleton, nullptr, &QimCreateSingleton<XIPhoneRenderManager>, &g_XRenderUnit, 0)

HRESULT XIPhoneRenderManager::SetDeviceOption(uint32_t bit, uint32_t on)
{
    // The options are 8 bits wide: bits 0 to 7 can be switched, and bit 4 is the one
    // SetReducedViewport sets.
    m_uDeviceOptions = static_cast<uint8_t>((m_uDeviceOptions & ~(1u << bit)) | ((on & 1u) << bit));
    return S_OK;
}

namespace {

// The switches of the GL draw action, which each call holds while it runs.
template <auto Set>
HRESULT SetOnGlDrawAction(IXDrawAction* pAction, uint32_t value)
{
    // Without a GL draw action the value is dropped and the call still succeeds. The value is cut
    // to 8 bits, so 256 arrives as 0.
    const QimPtr<IXOglDrawAction> gl = GlDrawAction(pAction);
    return gl ? (gl.get()->*Set)(static_cast<uint8_t>(value)) : S_OK;
}
template <auto Get>
auto GetFromGlDrawAction(IXDrawAction* pAction)
{
    const QimPtr<IXOglDrawAction> gl = GlDrawAction(pAction);
    // Reads 0 when there is no GL draw action, the same as a switch that is off.
    return gl ? (gl.get()->*Get)() : 0;
}

}  // namespace

HRESULT XIPhoneRenderManager::SetTextureMapSwitch(uint32_t value)
{
    // This value and those of the setters below live in the draw action, not in the manager, so
    // they go with it when ResetDevice creates a new one.
    return SetOnGlDrawAction<&IXOglDrawAction::SetMipColourMode>(GetDrawAction(), value);
}
uint32_t XIPhoneRenderManager::GetTextureMapSwitch() { return GetFromGlDrawAction<&IXOglDrawAction::GetMipColourMode>(GetDrawAction()); }
HRESULT XIPhoneRenderManager::SetShaderSwitch(uint32_t value)
{
    return SetOnGlDrawAction<&IXOglDrawAction::SetShaderColourKeyMode>(GetDrawAction(), value);
}
uint32_t XIPhoneRenderManager::GetShaderSwitch()
{
    return GetFromGlDrawAction<&IXOglDrawAction::GetShaderColourKeyMode>(GetDrawAction());
}
HRESULT XIPhoneRenderManager::SetTriangleSetSwitch(uint32_t value)
{
    return SetOnGlDrawAction<&IXOglDrawAction::SetTriangleColourKeyMode>(GetDrawAction(), value);
}
uint32_t XIPhoneRenderManager::GetTriangleSetSwitch()
{
    return GetFromGlDrawAction<&IXOglDrawAction::GetTriangleColourKeyMode>(GetDrawAction());
}
// The draw option is the fill override: stored and reported by the draw action.
HRESULT XIPhoneRenderManager::SetDrawOption(uint32_t value)
{
    return SetOnGlDrawAction<&IXOglDrawAction::SetFillOverride>(GetDrawAction(), value);
}
uint32_t XIPhoneRenderManager::GetDrawOption() { return GetFromGlDrawAction<&IXOglDrawAction::GetFillOverride>(GetDrawAction()); }
int32_t XIPhoneRenderManager::GetDrawStatistic()
{
    return GetFromGlDrawAction<&IXOglDrawAction::GetColourKeyCount>(GetDrawAction());
}

void QueueRenderModuleClasses()
{
    // Naming both class objects here ties them to a function that start-up code can call, before
    // either class is created by its id.
    QimClass::QueueRegistration(XRenderManager::GetClassObject());
    QimClass::QueueRegistration(XIPhoneRenderManager::GetClassObject());
}

void RegisterRenderUnit() { RegisterUnit(&g_XRenderUnit); }
