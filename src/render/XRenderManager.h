// The render manager: owns the device objects of the graphics back end (screen, window,
// render context, draw action), the cull-and-sort action that turns the scene layers into one
// sorted display list, one camera per scene layer, and the screenshot writer. The application
// hands it the screen settings and the cameras and calls RenderFrame once per frame.
//
// Two implementations share one template: XRenderManager, a shell that holds layers, cameras
// and options and writes screenshots but has no device (the device operations answer
// E_NOTIMPL), and XIPhoneRenderManager, the complete GL implementation (a singleton service).
// The device objects are made by class id: by default the GL back end's classes; a test or
// another back end names others with SetDeviceClasses. On top of each frame go the debug text
// overlay and the debug lines, segments in the space of a layer's camera.
#pragma once
#include <memory>

#include "src/XSOGLES/XOglCompileAction.h"
#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XOglScreen.h"
#include "src/XSOGLES/XOglWindow.h"
#include "src/app/resources/IXGraphicalResourceManager.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/object/XUnit.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/text/XDynArray.h"
#include "src/core/text/XTextStream.h"
#include "src/render/XDebugTextOverlay.h"
#include "src/scene/XCamera.h"
#include "src/scene/XScene.h"
#include "src/scene/actions/XBoundAction.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/actions/XDrawAction.h"
#include "src/scene/actions/XGatherSceneAction.h"

QIM_DECLARE_GUID(IID_IXRenderManager);
QIM_DECLARE_GUID(IID_IXIPhoneRenderManager);
QIM_DECLARE_GUID(IID_IXDeviceListener);
QIM_DECLARE_GUID(CLSID_XRenderManager);
QIM_DECLARE_GUID(CLSID_XIPhoneRenderManager);

extern XUnitInfo g_XRenderUnit;

// Option bits.
constexpr uint8_t kRenderShowDebugText = 0x1;
constexpr uint8_t kRenderClearColour = 0x2;
constexpr uint8_t kRenderClearDepth = 0x4;
// Device option bits of the GL manager.
constexpr uint8_t kRenderReducedViewport = 0x10;

// The screen settings as the application fills them; the manager reads the size (the
// viewport, the window's size and the reduced-viewport choice) and keeps the rest.
struct XScreenSettings {
    int32_t width;
    int32_t height;
    int32_t colourDepth[2];
    int32_t flags[2];
    uint8_t flagBytes[4];  // the first: the display mode was changed
};

// Told when ResetDevice rebuilds the device objects: before the old ones are released, once
// they are released, and once the new ones are made (not when the rebuild fails), each time
// with the manager's screen settings.
struct IXDeviceListener : IUnknown {
    virtual void BeforeReset(const XScreenSettings* pSettings) = 0;
    virtual void Released() = 0;
    virtual void AfterReset(const XScreenSettings* pSettings) = 0;

protected:
    ~IXDeviceListener() = default;
};

// One render pass: an object of the pass, its cull and draw actions, and one object per
// camera; every entry is a counted reference and may be null.
struct XRenderPass {
    QimPtr<IUnknown> pObject;
    QimPtr<IXCullSortAction> pCullAction;
    QimPtr<IXDrawAction> pDrawAction;
    QimPtrArray<IUnknown> cameraObjects;
};

// A debug line: two points (the line offset added to x and y when it was added; z is kept
// but lines are drawn at one depth), an opaque colour and the layer whose camera draws it.
struct XDebugLine {
    float x1, y1, z1;
    float x2, y2, z2;
    uint8_t red, green, blue, alpha;
    uint8_t layer;
};

// The class ids of the device objects; the first four must be creatable for Initialise.
struct XRenderDeviceClasses {
    const GUID* pScreen;         // answers IID_IXOglScreen
    const GUID* pWindow;         // answers IID_IXOglWindow
    const GUID* pContext;        // answers IID_IXOglRenderContext
    const GUID* pDrawAction;     // answers IID_IXDrawAction
    const GUID* pCompileAction;  // null for none; answers IID_IXOglCompileAction
};

struct IXRenderManager : IXTypedObject {
    // Creates the device objects, the actions and the default render state. E_FAIL when a
    // device object cannot be made (nothing usable is kept); generic: E_NOTIMPL.
    virtual HRESULT Initialise() = 0;
    // Releases the device objects; generic: E_NOTIMPL.
    virtual HRESULT Shutdown() = 0;
    // Rebuilds the device objects for changed screen settings, with the flag as the settings'
    // mode-changed byte; the compile action is given the new draw action. The failure of the
    // rebuild (the manager then has no device); generic: E_NOTIMPL.
    virtual HRESULT ResetDevice(uint8_t modeChanged) = 0;
    // One frame; 0 at once while rendering is suspended. E_FAIL before Initialise or when
    // the engine lock cannot be had within 5 s; generic: E_NOTIMPL.
    virtual HRESULT RenderFrame(int32_t elapsedMs) = 0;
    // The window's contents as a bitmap: under the name, else the first "Screen%03d.bmp" the
    // storage (else the default storage) does not have. The read-back's failure is returned
    // with no file written; so is the failure of the open, and of the write. In the default
    // storage the shot replaces its old file only once it is whole and on disk.
    virtual HRESULT SaveScreenShot(const char* pName, IXStorage* pStorage) = 0;
    virtual HRESULT SetClearColour(uint32_t enable, const XMath::XColor4f* pColour) = 0;
    virtual HRESULT SetClearDepth(uint32_t enable, float depth) = 0;
    virtual uint32_t GetClearColourEnabled() = 0;
    virtual HRESULT SetScreenDescription(const XScreenSettings* pSettings) = 0;
    virtual const XScreenSettings* GetScreenDescription() = 0;
    virtual HRESULT SetDeviceListener(IXDeviceListener* pListener) = 0;
    virtual IXGraphicalResourceManager* GetGraphicalResourceManager() = 0;  // no reference added
    // E_INVALIDARG for a negative count; E_FAIL without memory.
    virtual HRESULT SetCameraCount(int32_t n) = 0;
    virtual int32_t GetCameraCount() = 0;
    // E_INVALIDARG for a layer not below the camera count.
    virtual HRESULT SetCamera(int32_t layer, IXCamera* pCamera) = 0;
    virtual IXCamera* GetCamera(int32_t layer) = 0;  // null past the count; no reference added
    // Fills the scene object with the camera and proxy nodes of every layer. 0.
    virtual HRESULT GatherScene() = 0;
    virtual IXScene* GetScene() = 0;  // no reference added
    // The pass records: new ones are empty, dropped ones release what they hold. Initialise
    // gives every existing record the cull-and-sort action. E_INVALIDARG for a negative
    // count or one above 65,535; E_FAIL without memory (the records are then unchanged).
    virtual HRESULT SetPassCount(int32_t n) = 0;
    virtual int32_t GetPassCount() = 0;
    // The pass's per-camera objects are first sized to the camera count. E_INVALIDARG for a
    // pass not below the pass count or a camera not below the camera count; E_FAIL without
    // memory.
    virtual HRESULT SetPassCameraObject(int32_t pass, int32_t camera, IUnknown* pObject) = 0;
    // The getters add no reference and give null for a pass or camera out of range; the
    // setters answer E_INVALIDARG for a pass not below the pass count.
    virtual IUnknown* GetPassCameraObject(int32_t pass, int32_t camera) = 0;
    virtual HRESULT SetPassObject(int32_t pass, IUnknown* pObject) = 0;
    virtual IUnknown* GetPassObject(int32_t pass) = 0;
    virtual HRESULT SetPassDrawAction(int32_t pass, IXDrawAction* pAction) = 0;
    // Pass 0 draws with the manager's own draw action, whatever its record holds.
    virtual IXDrawAction* GetPassDrawAction(int32_t pass) = 0;
    virtual HRESULT SetPassCullAction(int32_t pass, IXCullSortAction* pAction) = 0;
    virtual IXCullSortAction* GetPassCullAction(int32_t pass) = 0;
    virtual HRESULT ShowDebugText(uint32_t on) = 0;
    // The statistics line of the last frame drawn with the debug text shown, else "".
    virtual const char* GetDebugText() = 0;
    virtual HRESULT SetRenderingSuspended(uint8_t suspended) = 0;
    virtual uint8_t IsRenderingSuspended() = 0;
    virtual HRESULT SetContentReady(uint8_t ready) = 0;
    virtual uint8_t GetContentReady() = 0;
    // Draws into a 512-pixel-wide viewport (512 x 512 for screens at least 481 wide, else
    // 512 x 256); generic: does nothing.
    virtual HRESULT SetReducedViewport(uint32_t on) = 0;
    // The cull-and-sort action's prefix or suffix of the layer's opaque bin; E_FAIL before
    // Initialise.
    virtual HRESULT SetLayerPrefix(uint32_t layer, XContainer* pObject) = 0;
    virtual HRESULT SetLayerSuffix(uint32_t layer, XContainer* pObject) = 0;
    virtual HRESULT SetDeviceClasses(const XRenderDeviceClasses* pClasses) = 0;
    // No references added; null before Initialise.
    virtual IXOglRenderContext* GetRenderContext() = 0;
    virtual IXDrawAction* GetDrawAction() = 0;
    virtual IXCullSortAction* GetCullSortAction() = 0;
    // Neither manager has it: E_NOTIMPL.
    virtual HRESULT RenderFrameAlternate() = 0;
    // Nothing: 0; generic: E_NOTIMPL.
    virtual HRESULT EmptyOperation() = 0;
    virtual HRESULT UnimplementedOperation() = 0;  // E_NOTIMPL
    virtual void FinalEmptyOperation() = 0;
    // Makes the debug text overlay on the named font image of the resource manager (replacing
    // an earlier one) and shows the debug text. The text stream that prints into the overlay,
    // owned by the manager; null without memory.
    virtual XTextStream* CreateDebugText(const char* pFontImageName) = 0;
    virtual XDebugTextOverlay* GetDebugTextOverlay() = 0;  // null before CreateDebugText
    // A line of the layer from p1 to p2 (three floats each) in the colour, opaque, with the
    // line offset added to both points' x and y. Persistent lines (bit 0 of the flag) stay
    // until ClearLines; the others are drawn in the next frame only, and a line equal to one
    // already in that list (both points' x and y, colour and layer) is not added again.
    virtual void AddLine(uint8_t layer, const float* p1, const float* p2, uint8_t red, uint8_t green, uint8_t blue,
                         uint32_t persistent) = 0;
    // The four edges of the rectangle at z 0: top (left to right), right (bottom to top),
    // bottom (right to left), left (top to bottom).
    virtual void AddRectangle(uint8_t layer, const XMath::XVector2f* pCentre, float width, float height, uint8_t red,
                              uint8_t green, uint8_t blue, uint32_t persistent) = 0;
    // Empties both lists; 0.
    virtual HRESULT ClearLines() = 0;
    // Added to lines added from now on; 0.
    virtual HRESULT SetLineOffset(float x, float y) = 0;
    // The persistent (non-zero) or the per-frame list.
    virtual const XDebugLine* GetLines(uint32_t persistent, uint32_t* pCount) = 0;
    // The render context's two words (0 without a context).
    virtual uint32_t GetContextInfo1() = 0;
    virtual uint32_t GetContextInfo2() = 0;
    // Always 0: nothing sets it.
    virtual uint8_t GetStateFlag() = 0;

protected:
    ~IXRenderManager() = default;
};

struct IXIPhoneRenderManager : IXRenderManager {
    virtual uint8_t GetDeviceOptions() = 0;
    // Three options the application sets from its settings and the manager keeps (bits 0-2
    // of the device options); each takes bit 0 of its argument. 0.
    virtual HRESULT SetDeviceOptionA(uint32_t on) = 0;
    virtual HRESULT SetDeviceOptionB(uint32_t on) = 0;
    virtual HRESULT SetDeviceOptionC(uint32_t on) = 0;
    virtual uint32_t GetDeviceOptionA() = 0;
    virtual uint32_t GetDeviceOptionB() = 0;
    virtual uint32_t GetDeviceOptionC() = 0;
    // The GL draw action's debugging switches: mip-level colours of textures, colour keys of
    // shaders and of triangle sets, and its fill override (the draw option). Without a GL draw
    // action they do nothing and give 0; the setters give the draw action's result.
    virtual HRESULT SetTextureMapSwitch(uint32_t value) = 0;
    virtual uint32_t GetTextureMapSwitch() = 0;
    virtual HRESULT SetShaderSwitch(uint32_t value) = 0;
    virtual uint32_t GetShaderSwitch() = 0;
    virtual HRESULT SetTriangleSetSwitch(uint32_t value) = 0;
    virtual uint32_t GetTriangleSetSwitch() = 0;
    virtual HRESULT SetDrawOption(uint32_t value) = 0;
    virtual uint32_t GetDrawOption() = 0;

protected:
    ~IXIPhoneRenderManager() = default;
};

// The manager without a device.
struct GenericImpl {
    using Interface = IXRenderManager;
    static constexpr bool kHasDevice = false;
};
// The GL manager.
struct IPhoneImpl {
    using Interface = IXIPhoneRenderManager;
    static constexpr bool kHasDevice = true;
};

template <class Impl>
class XRenderManagerImpl : public QimObject<typename Impl::Interface, QIM::OnHeap> {
public:
    XRenderManagerImpl();
    ~XRenderManagerImpl();

    HRESULT Initialise() override;
    HRESULT Shutdown() override;
    HRESULT ResetDevice(uint8_t modeChanged) override;
    HRESULT RenderFrame(int32_t elapsedMs) override;
    HRESULT SaveScreenShot(const char* pName, IXStorage* pStorage) override;
    HRESULT SetClearColour(uint32_t enable, const XMath::XColor4f* pColour) override;
    HRESULT SetClearDepth(uint32_t enable, float depth) override;
    uint32_t GetClearColourEnabled() override { return (m_uOptions & kRenderClearColour) ? 1 : 0; }
    HRESULT SetScreenDescription(const XScreenSettings* pSettings) override;
    const XScreenSettings* GetScreenDescription() override { return &m_settings; }
    HRESULT SetDeviceListener(IXDeviceListener* pListener) override
    {
        m_pDeviceListener = pListener;
        return S_OK;
    }
    IXGraphicalResourceManager* GetGraphicalResourceManager() override { return m_pResources.get(); }
    HRESULT SetCameraCount(int32_t n) override;
    int32_t GetCameraCount() override { return m_iCameraCount; }
    HRESULT SetCamera(int32_t layer, IXCamera* pCamera) override;
    IXCamera* GetCamera(int32_t layer) override;
    HRESULT GatherScene() override;
    IXScene* GetScene() override { return m_pScene.get(); }
    HRESULT SetPassCount(int32_t n) override;
    int32_t GetPassCount() override { return m_iPassCount; }
    HRESULT SetPassCameraObject(int32_t pass, int32_t camera, IUnknown* pObject) override;
    IUnknown* GetPassCameraObject(int32_t pass, int32_t camera) override;
    HRESULT SetPassObject(int32_t pass, IUnknown* pObject) override;
    IUnknown* GetPassObject(int32_t pass) override;
    HRESULT SetPassDrawAction(int32_t pass, IXDrawAction* pAction) override;
    IXDrawAction* GetPassDrawAction(int32_t pass) override;
    HRESULT SetPassCullAction(int32_t pass, IXCullSortAction* pAction) override;
    IXCullSortAction* GetPassCullAction(int32_t pass) override;
    HRESULT ShowDebugText(uint32_t on) override;
    const char* GetDebugText() override { return m_debugText; }
    HRESULT SetRenderingSuspended(uint8_t suspended) override
    {
        m_bSuspended = suspended;
        return S_OK;
    }
    uint8_t IsRenderingSuspended() override { return m_bSuspended; }
    HRESULT SetContentReady(uint8_t ready) override
    {
        m_bContentReady = ready;
        return S_OK;
    }
    uint8_t GetContentReady() override { return m_bContentReady; }
    HRESULT SetReducedViewport(uint32_t on) override;
    HRESULT SetLayerPrefix(uint32_t layer, XContainer* pObject) override;
    HRESULT SetLayerSuffix(uint32_t layer, XContainer* pObject) override;
    HRESULT SetDeviceClasses(const XRenderDeviceClasses* pClasses) override;
    IXOglRenderContext* GetRenderContext() override { return m_pContext.get(); }
    IXDrawAction* GetDrawAction() override { return m_pDrawAction.get(); }
    IXCullSortAction* GetCullSortAction() override { return m_pCullSort.get(); }
    IXOglCompileAction* GetCompileAction() { return m_pCompileAction.get(); }
    HRESULT RenderFrameAlternate() override { return E_NOTIMPL; }
    HRESULT EmptyOperation() override { return Impl::kHasDevice ? S_OK : E_NOTIMPL; }
    HRESULT UnimplementedOperation() override { return E_NOTIMPL; }
    void FinalEmptyOperation() override {}
    XTextStream* CreateDebugText(const char* pFontImageName) override;
    XDebugTextOverlay* GetDebugTextOverlay() override { return m_pOverlay.get(); }
    void AddLine(uint8_t layer, const float* p1, const float* p2, uint8_t red, uint8_t green, uint8_t blue,
                 uint32_t persistent) override;
    void AddRectangle(uint8_t layer, const XMath::XVector2f* pCentre, float width, float height, uint8_t red,
                      uint8_t green, uint8_t blue, uint32_t persistent) override;
    HRESULT ClearLines() override;
    HRESULT SetLineOffset(float x, float y) override;
    const XDebugLine* GetLines(uint32_t persistent, uint32_t* pCount) override;
    uint32_t GetContextInfo1() override { return m_pContext ? m_pContext->GetContextInfo1() : 0; }
    uint32_t GetContextInfo2() override { return m_pContext ? m_pContext->GetContextInfo2() : 0; }
    uint8_t GetStateFlag() override { return m_bStateFlag; }

protected:
    uint8_t m_uDeviceOptions = 0;

private:
    HRESULT CreateDevices();
    HRESULT CreateActions();
    HRESULT SetDefaultRenderState();
    // Brings the display mode back when it was changed, then releases the device objects.
    void ShutdownDevices();
    void ReleaseDevices();
    // The debug text of the frame: the statistics line through the overlay, or the overlay
    // emptied while the text is hidden.
    void DrawDebugText(int32_t triangles);
    // The lines of both lists by layer, each layer under its camera; then the per-frame list
    // is emptied.
    void DrawDebugLines();
    // Gives the compile action the draw action's GL interface (null detaches it).
    void ConnectCompileAction(bool connect);
    // The layer roots of the resource manager for layers first .. last (both included).
    template <class Fn>
    void ForEachLayerRoot(uint32_t first, uint32_t last, Fn fn);
    // The pass record, or null for a pass not below the pass count.
    XRenderPass* Pass(int32_t pass) { return pass >= 0 && pass < m_iPassCount ? m_ppPasses[pass] : nullptr; }

    int32_t m_iPassCount = 0;
    // The first m_iPassCount slots point to the records; each record is allocated on its own,
    // so that growing the block moves pointers only.
    XRenderPass** m_ppPasses = nullptr;
    uint8_t m_uOptions = kRenderClearColour | kRenderClearDepth;
    float m_fRunningTime = 0.0f;
    QimPtr<IXGraphicalResourceManager> m_pResources;
    QimPtr<IXBoundAction> m_pBoundAction;
    QimPtr<IXCullSortAction> m_pCullSort;
    QimPtrArray<IXCamera> m_cameras;
    int32_t m_iCameraCount = 0;
    XRenderDeviceClasses m_deviceClasses;
    QimPtr<IXOglScreen> m_pScreen;
    QimPtr<IXOglWindow> m_pWindow;
    QimPtr<IXOglRenderContext> m_pContext;
    QimPtr<IXDrawAction> m_pDrawAction;
    QimPtr<IXOglCompileAction> m_pCompileAction;
    QimPtr<IXGatherSceneAction> m_pGather;
    QimPtr<IXScene> m_pScene;
    XScreenSettings m_settings{};
    uint8_t m_bSuspended = 0;
    uint8_t m_bContentReady = 1;
    QimPtr<IXDeviceListener> m_pDeviceListener;
    uint32_t m_uCullSeconds = 0;
    uint32_t m_uDrawSeconds = 0;
    uint32_t m_uWaitSeconds = 0;
    char m_debugText[96] = {};
    // The text stream prints into the overlay's buffer, so it goes first.
    std::unique_ptr<XDebugTextOverlay> m_pOverlay;
    std::unique_ptr<XTextStream> m_pTextStream;
    uint8_t m_bStateFlag = 0;
    float m_fLineOffsetX = 0.0f;
    float m_fLineOffsetY = 0.0f;
    XDynArray<XDebugLine> m_persistentLines;
    XDynArray<XDebugLine> m_frameLines;
};

class XRenderManager : public XRenderManagerImpl<GenericImpl> {
    QIM_DECLARE_CLASS(XRenderManager)
};

class XIPhoneRenderManager : public XRenderManagerImpl<IPhoneImpl> {
    QIM_DECLARE_CLASS(XIPhoneRenderManager)
public:
    uint8_t GetDeviceOptions() override { return m_uDeviceOptions; }
    HRESULT SetDeviceOptionA(uint32_t on) override { return SetDeviceOption(0, on); }
    HRESULT SetDeviceOptionB(uint32_t on) override { return SetDeviceOption(1, on); }
    HRESULT SetDeviceOptionC(uint32_t on) override { return SetDeviceOption(2, on); }
    uint32_t GetDeviceOptionA() override { return m_uDeviceOptions & 1u; }
    uint32_t GetDeviceOptionB() override { return (m_uDeviceOptions >> 1) & 1u; }
    uint32_t GetDeviceOptionC() override { return (m_uDeviceOptions >> 2) & 1u; }
    HRESULT SetTextureMapSwitch(uint32_t value) override;
    uint32_t GetTextureMapSwitch() override;
    HRESULT SetShaderSwitch(uint32_t value) override;
    uint32_t GetShaderSwitch() override;
    HRESULT SetTriangleSetSwitch(uint32_t value) override;
    uint32_t GetTriangleSetSwitch() override;
    HRESULT SetDrawOption(uint32_t value) override;
    uint32_t GetDrawOption() override;
    // The number of indexed triangle sets the GL draw action drew in the previous frame (what
    // the triangle-set switch colours); 0 without a GL draw action.
    int32_t GetDrawStatistic();

private:
    HRESULT SetDeviceOption(uint32_t bit, uint32_t on);
};

// The render manager constructed last (no reference added), or null.
IXRenderManager* GetRenderManager();

// Queues the class objects of both managers; registers the unit "XRender".
void QueueRenderModuleClasses();
void RegisterRenderUnit();
