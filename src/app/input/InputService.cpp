/*
 * Turns input-device changes into joystick messages for the service's subscribers. The birth
 * message creates the device manager and hooks OnDeviceEvent up to it; from then on each update
 * polls the manager, and a reported change is built as a message on the ring and published in the
 * service's name. The listener is a plain function without a user pointer, so it reaches the
 * service through g_pInputService.
 */
#include "src/app/input/InputService.h"

#include <new>

#include "src/app/MessageRing.h"
#include "src/app/input/XInputDeviceManagerIPhone.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(CLSID_InputService, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11, 0x08);

InputService* g_pInputService = nullptr;

namespace {

const GUID* g_pManagerClass = &CLSID_XInputDeviceManagerIPhone;

template <class M, class... Args>
void Publish(Args... args)
{
    // Without room on the ring the event is dropped: the next change reports again.
    if (void* memory = AllocMessage(sizeof(M))) PublishMessage(g_pInputService, new (memory) M(args...));
}

HRESULT OnDeviceEvent(IXInputDevice*, const XInputEvent* pEvent)
{
    if (!g_pInputService || !pEvent) return S_OK;
    // Messages carry the control number in eight bits, so only numbers up to 255 arrive unchanged.
    auto control = static_cast<uint8_t>(pEvent->uControl);
    switch (pEvent->uKind) {
    case kInputControlButton:
        Publish<JoystickButtonMessage>(pEvent->uDevice, control, static_cast<uint8_t>(pEvent->uValue != 0));
        break;
    case kInputControlAxis:
        Publish<JoystickValueMessage>(kMsgJoystickAxis, pEvent->uDevice, control, pEvent->uValue);
        break;
    case kInputControlPov:
        Publish<JoystickValueMessage>(kMsgJoystickPov, pEvent->uDevice, control, pEvent->uValue);
        break;
    default:
        break;
    }
    return S_OK;
}

}  // namespace

QIM_BEGIN_INTERFACE_MAP(InputService)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(InputService, Service, &CLSID_InputService, nullptr)

InputService::InputService() { g_pInputService = this; }

InputService::~InputService()
{
    // Released here by hand so that the manager goes while g_pInputService is still set; left to
    // the member's own destructor, it would go after the global was cleared.
    m_pDeviceManager = nullptr;
    // A service constructed later has taken over the global, and destroying the older one must not
    // clear it.
    if (g_pInputService == this) g_pInputService = nullptr;
}

void InputService::SetDeviceManagerClass(const GUID* pClassId)
{
    // Keeps the pointer, not a copy, so the GUID must outlive its use. It is read only when a
    // manager is created: one that already exists stays.
    g_pManagerClass = pClassId ? pClassId : &CLSID_XInputDeviceManagerIPhone;
}

void InputService::CreateDeviceManager()
{
    QimPtr<IUnknown> object = QimCreateInstance(*g_pManagerClass);
    void* p = nullptr;
    QimPtr<IXInputDeviceManager> manager;
    if (object && object->QueryInterface(IID_IXInputDeviceManager, &p) >= 0)
        manager.Attach(static_cast<IXInputDeviceManager*>(p));
    // Also runs when creation failed: the member is then null, and PollDevices does nothing from
    // there on.
    m_pDeviceManager = manager;  // releases the previous one
    WriteDebugOutput("initting iphone input manager\n");
    if (!m_pDeviceManager) return;
    m_pDeviceManager->Refresh(0);
    m_pDeviceManager->AddListener(&OnDeviceEvent, kInputDeviceJoystick);
}

void InputService::PollDevices()
{
    // A failed poll replaces the manager as a whole; the new one is refreshed and given the
    // listener again, since the old registration went to the old manager.
    if (m_pDeviceManager && m_pDeviceManager->Poll() < 0) CreateDeviceManager();
}

uint32_t InputService::Update(uint32_t)
{
    PollDevices();
    return kTaskEveryFrame;
}

uint32_t InputService::FrameUpdate(uint32_t)
{
    PollDevices();
    return kTaskEveryFrame;
}

HRESULT InputService::HandleMessage(Message* pMessage)
{
    if (pMessage->m_uId == kMsgTaskBirth) CreateDeviceManager();
    return Service::HandleMessage(pMessage);
}
