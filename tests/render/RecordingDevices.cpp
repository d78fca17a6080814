/*
 * Implements a screen, window, render context, draw action and device listener that draw nothing
 * and instead append calls, with short arguments, to one process-wide string. The render manager
 * creates the device objects from the ids in kRecordingDevices, and the classes behind those ids
 * are queued by QueueRecordingDeviceClasses. Calls on different objects land in the same string in
 * the order they happen, so one literal can check a sequence across objects. Nothing here empties
 * the string, so a test clears it before the part it wants to check. Some setters and getters
 * leave no record, so a call's absence from the trace does not prove it was not made.
 */
#include "tests/render/RecordingDevices.h"

#include <string>
#include <thread>

#include "src/core/object/QimEngine.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/nodes/XShape.h"

// These ids differ only in their last byte. 1 to 4 and 7 are used here and 6 by MemoryStorage in
// RenderManagerTest.cpp, so a new class needs another value.
QIM_DEFINE_GUID(CLSID_RecordingScreen, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x7E, 0x01);
QIM_DEFINE_GUID(CLSID_RecordingWindow, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x7E, 0x02);
QIM_DEFINE_GUID(CLSID_RecordingContext, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x7E, 0x03);
QIM_DEFINE_GUID(CLSID_RecordingDrawAction, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x7E, 0x04);
QIM_DEFINE_GUID(CLSID_RecordingDeviceListener, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x7E, 0x07);

// Holds addresses of ids, not objects. Tests copy this table and blank or swap one entry to make
// Initialise fail at that class.
const XRenderDeviceClasses kRecordingDevices = {&CLSID_RecordingScreen, &CLSID_RecordingWindow, &CLSID_RecordingContext,
                                                &CLSID_RecordingDrawAction, nullptr};

std::string& DeviceTrace()
{
    // A local static is built on first use, so the trace is ready whatever order the program's
    // globals are built in.
    static std::string s_trace;
    return s_trace;
}

namespace {
// The space is added after the call, so an expected literal for a whole trace ends in a space too.
void Record(const std::string& call) { DeviceTrace() += call + " "; }
// Truncates toward zero, so 0.9 is recorded as 0. A test that builds its expected text from a
// matrix must use the same cast.
std::string Num(float v) { return std::to_string(static_cast<int>(v)); }
std::string Settings(const XScreenSettings* s)
{
    // A 640 by 480 screen with a first flag byte of 0 gives "640x480,mode 0". The pointer is read
    // without a check, so it must not be null.
    return std::to_string(s->width) + "x" + std::to_string(s->height) + ",mode " + std::to_string(s->flagBytes[0]);
}
}  // namespace

HRESULT RecordingScreen::GetSize(uint32_t* pWidth, uint32_t* pHeight)
{
    if (pWidth) *pWidth = 640;
    if (pHeight) *pHeight = 480;
    return S_OK;
}
HRESULT RecordingScreen::GetDisplayModeCount(uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return S_OK;
}

namespace {
class RecordingOutputDevice : public IXOutputDevice {
public:
    explicit RecordingOutputDevice(uint32_t type) : m_uType(type) {}
    HRESULT QueryInterface(const GUID&, void** ppOut) override
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    // The two devices are static objects, so the counts are constant and Release must not delete
    // anything.
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }
    uint32_t GetType() override { return m_uType; }
    HRESULT Activate() override
    {
        Record("Activate(type " + std::to_string(m_uType) + ")");
        return S_OK;
    }

private:
    uint32_t m_uType;
};
}  // namespace

IXOutputDevice* const* RecordingScreen::GetDeviceList(uint32_t* pCount)
{
    // Static storage keeps the devices and the list valid after the screen object is gone, and
    // gives the same pointers on each call. Unlike the size getters, this one needs a non-null
    // count pointer.
    static RecordingOutputDevice s_devices[2] = {RecordingOutputDevice(1), RecordingOutputDevice(2)};
    static IXOutputDevice* const s_list[2] = {&s_devices[0], &s_devices[1]};
    *pCount = 2;
    return s_list;
}
HRESULT RecordingScreen::RestoreMode()
{
    Record("RestoreMode");
    return S_OK;
}

HRESULT RecordingWindow::GetSize(uint32_t* pWidth, uint32_t* pHeight)
{
    if (pWidth) *pWidth = static_cast<uint32_t>(m_iWidth);
    if (pHeight) *pHeight = static_cast<uint32_t>(m_iHeight);
    return S_OK;
}
HRESULT RecordingWindow::Initialise(IUnknown*, int32_t, int32_t, int32_t width, int32_t height)
{
    m_iWidth = width;
    m_iHeight = height;
    Record("Window(" + std::to_string(width) + "x" + std::to_string(height) + ")");
    return S_OK;
}
HRESULT RecordingWindow::SetSize(int32_t width, int32_t height)
{
    // Resizing leaves no record; it shows only in what GetSize returns afterwards.
    m_iWidth = width;
    m_iHeight = height;
    return S_OK;
}
HRESULT RecordingWindow::GetPosition(int32_t* pX, int32_t* pY)
{
    if (pX) *pX = 0;
    if (pY) *pY = 0;
    return S_OK;
}
HRESULT RecordingWindow::SetPosition(int32_t, int32_t) { return E_FAIL; }
HRESULT RecordingWindow::Present()
{
    bool free = false;
    // The lock is tried from a second thread because a lock that lets its owner in again would
    // look free from the calling thread. A result of 0 or more counts as obtained and is given
    // back by the thread that took it. The join makes the captured reference and the read of the
    // flag below valid.
    std::thread([&free] {
        free = QimLock(0) >= 0;
        if (free) QimUnlock();
    }).join();
    Record(free ? "Present(unlocked)" : "Present(locked)");
    return S_OK;
}
HRESULT RecordingWindow::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* pRgba)
{
    // The result is static, so a test can set it without reaching the window the manager made. It
    // stays in force for later windows until it is set back.
    if (s_readResult < 0) return s_readResult;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i, pRgba += 4) {
            // Rows are packed without padding, so the buffer needs width * height * 4 bytes. In a
            // 3 by 2 read from (0, 0), pixel (2, 1) starts at byte 20 and holds 2, 1, 3, 255. Sums
            // above 255 wrap.
            pRgba[0] = static_cast<uint8_t>(x + i);
            pRgba[1] = static_cast<uint8_t>(y + j);
            pRgba[2] = static_cast<uint8_t>(x + i + y + j);
            pRgba[3] = 255;
        }
    return S_OK;
}

HRESULT RecordingContext::Initialise(IUnknown* pTarget)
{
    Record(pTarget ? "Initialise(window)" : "Initialise(null)");
    return S_OK;
}
HRESULT RecordingContext::MakeCurrent()
{
    Record("MakeCurrent");
    return S_OK;
}
HRESULT RecordingContext::BeginFrame()
{
    Record("BeginFrame");
    return S_OK;
}
HRESULT RecordingContext::EndFrame()
{
    Record("EndFrame");
    return S_OK;
}
HRESULT RecordingContext::Clear(uint32_t flags)
{
    Record("Clear(" + std::to_string(flags) + ")");
    return S_OK;
}
HRESULT RecordingContext::SetClearColour(const XMath::XColor4f& c)
{
    Record("ClearColour(" + Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a) + ")");
    return S_OK;
}
HRESULT RecordingContext::GetClearColour(XMath::XColor4f* pColour)
{
    // A constant, whatever SetClearColour was given.
    if (pColour) *pColour = {0, 0, 0, 1};
    return S_OK;
}
HRESULT RecordingContext::SetClearDepth(float depth)
{
    Record("ClearDepth(" + Num(depth) + ")");
    return S_OK;
}
HRESULT RecordingContext::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    Record("Viewport(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
           std::to_string(height) + ")");
    return S_OK;
}
HRESULT RecordingContext::GetViewport(int32_t* pX, int32_t* pY, int32_t* pWidth, int32_t* pHeight)
{
    if (pX) *pX = m_viewport[0];
    if (pY) *pY = m_viewport[1];
    if (pWidth) *pWidth = m_viewport[2];
    if (pHeight) *pHeight = m_viewport[3];
    return S_OK;
}
HRESULT RecordingContext::SetProjection(const float matrix[16])
{
    Record("Projection(" + Num(matrix[0]) + ")");
    return S_OK;
}

HRESULT RecordingDrawAction::Apply(XContainer* pNode)
{
    // Recorded before the node is examined, so a null node or one that is not a shape still leaves
    // a Draw entry. The view matrix must already be set on the action.
    Record("Draw(view " + Num(GetViewMatrix()->m[0][0]) + ")");
    auto* shape = pNode && ClassDerivesFrom(pNode->GetClass(), XShape::GetClassObject()) ? static_cast<XShape*>(pNode) : nullptr;
    XContainer* geometry = shape ? shape->GetGeometry() : nullptr;
    // Compares for the exact class, so geometry of a class derived from XScreenText is not
    // recorded as text.
    if (!geometry || geometry->GetClass() != XScreenText::GetClassObject()) return S_OK;
    auto* text = static_cast<XScreenText*>(geometry);
    // Adding 0.5 rounds a non-negative value to the nearest hundredth: 0.996 becomes 100.1 and is
    // recorded as 100.
    auto hundredths = [](float v) { return std::to_string(static_cast<int>(v * 100.0f + 0.5f)); };
    // The number of strings drives the loop, so the colour, position and size arrays need at least
    // as many entries.
    for (uint32_t i = 0; i < text->GetText().GetCount(); ++i) {
        const XMath::XColor4f& c = text->GetColor()[i];
        Record("Text(" + std::string(text->GetText()[i].c_str()) + "@" + Num(text->GetPosition()[i].x) + "," +
               Num(text->GetPosition()[i].y) + " size " + std::to_string(text->GetFontSize()[i]) + " rgba " +
               hundredths(c.r) + "," + hundredths(c.g) + "," + hundredths(c.b) + "," + hundredths(c.a) + ")");
    }
    return S_OK;
}

void RecordingDeviceListener::BeforeReset(const XScreenSettings* pSettings)
{
    Record("BeforeReset(" + Settings(pSettings) + ")");
}
void RecordingDeviceListener::Released() { Record("Released"); }
void RecordingDeviceListener::AfterReset(const XScreenSettings* pSettings)
{
    // Asks the current global manager, so the record tells whether its draw action exists at the
    // moment of the call.
    const bool devices = GetRenderManager() && GetRenderManager()->GetDrawAction();
    Record("AfterReset(" + Settings(pSettings) + (devices ? ",devices)" : ",no devices)"));
}

// The id is found by pasting CLSID_ before the class name, so a class passed here needs an id
// named that way.
#define RECORDING_CLASS(Class, Interface, iid)               \
    QIM_BEGIN_INTERFACE_MAP(Class)                           \
    QIM_INTERFACE_ENTRY(iid, Interface)                      \
    QIM_END_INTERFACE_MAP()                                  \
    QIM_IMPLEMENT_CLASS(Class, Class, &CLSID_##Class, kClassKindPlain, nullptr)
RECORDING_CLASS(RecordingScreen, IXOglScreen, IID_IXOglScreen)
RECORDING_CLASS(RecordingWindow, IXOglWindow, IID_IXOglWindow)
RECORDING_CLASS(RecordingContext, IXOglRenderContext, IID_IXOglRenderContext)
RECORDING_CLASS(RecordingDeviceListener, IXDeviceListener, IID_IXDeviceListener)
#undef RECORDING_CLASS

QIM_BEGIN_INTERFACE_MAP(RecordingDrawAction)
QIM_INTERFACE_ENTRY(IID_IXDrawAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXDrawAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXDrawAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(RecordingDrawAction, XDrawAction, &CLSID_RecordingDrawAction)

void QueueRecordingDeviceClasses()
{
    // A class added to this file has to be listed here as well, or it is not queued for
    // registration.
    QimClass* const classes[] = {RecordingScreen::GetClassObject(), RecordingWindow::GetClassObject(),
                                 RecordingContext::GetClassObject(), RecordingDrawAction::GetClassObject(),
                                 RecordingDeviceListener::GetClassObject()};
    for (QimClass* c : classes) QimClass::QueueRegistration(c);
}
