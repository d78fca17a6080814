// The input service owns the platform's input-device manager, polls it every frame and
// publishes the devices' changes to its subscribers as joystick messages.
#pragma once
#include "src/app/TaskKinds.h"
#include "src/app/input/IXInputDevice.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_InputService);

constexpr uint16_t kMsgJoystickButton = 4098;
constexpr uint16_t kMsgJoystickAxis = 4099;
constexpr uint16_t kMsgJoystickPov = 4103;

struct JoystickButtonMessage : Message {
    JoystickButtonMessage(uint32_t device, uint8_t control, uint8_t pressed)
        : Message(kMsgJoystickButton), m_uDevice(device), m_uControl(control), m_bPressed(pressed)
    {
    }
    uint32_t m_uDevice;
    uint8_t m_uControl;
    uint8_t m_bPressed;
};

// An axis or point-of-view change; an axis value holds the bits of its float.
struct JoystickValueMessage : Message {
    JoystickValueMessage(uint16_t id, uint32_t device, uint8_t control, uint32_t value)
        : Message(id), m_uDevice(device), m_uControl(control), m_uValue(value)
    {
    }
    uint32_t m_uDevice;
    uint8_t m_uControl;
    uint32_t m_uValue;
};
using JoystickAxisMessage = JoystickValueMessage;
using JoystickPovMessage = JoystickValueMessage;

class InputService : public Service {
    QIM_DECLARE_CLASS(InputService)
public:
    InputService();
    ~InputService();

    uint32_t Update(uint32_t time) override;
    uint32_t TimedUpdate(uint32_t) override { return 10; }
    uint32_t FrameUpdate(uint32_t time) override;
    uint32_t GetUpdateFlags() override { return kTaskTimed | kTaskPerFrame; }
    HRESULT HandleMessage(Message* pMessage) override;
    virtual uint32_t Poll() { return FrameUpdate(0); }

    // Null until the service is born.
    IXInputDeviceManager* GetDeviceManager() const { return m_pDeviceManager; }

    // The class of the device manager the service makes (by default this platform's); a test
    // or another platform names its own.
    static void SetDeviceManagerClass(const GUID* pClassId);

private:
    void CreateDeviceManager();
    void PollDevices();

    QimPtr<IXInputDeviceManager> m_pDeviceManager;
};

extern InputService* g_pInputService;
