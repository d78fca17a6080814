// The device manager of this platform: one touch joystick device. Devices are addressed by
// type and index (GetDeviceIndex); listeners and callbacks are installed through it.
#pragma once
#include <vector>

#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_XInputDeviceManagerIPhone);

class XInputDeviceManagerIPhone : public XInputDeviceManager {
    QIM_DECLARE_CLASS(XInputDeviceManagerIPhone)
public:
    XInputDeviceManagerIPhone();

    HRESULT Refresh(uint32_t flag) override;
    IXInputDevice* const* GetActiveDevices(uint32_t* pCount) override;
    HRESULT RegisterControlCallback(XControlCallback pfn, XControlRecord* pRecord) override;
    HRESULT RemoveControlCallback(XControlCallback pfn, XControlRecord* pRecord) override;
    HRESULT AddListener(XInputListener pfn, uint32_t deviceType) override;
    HRESULT RemoveListener(XInputListener pfn, uint32_t deviceType) override;
    HRESULT GetDeviceState(uint32_t deviceType, uint32_t index, IXDeviceState** ppState) override;
    IXInputDevice* GetActiveDevice(uint32_t index) override;

    // The device of a type and an index among devices of that type: types 0 and 1 are the
    // devices of those numbers, joysticks (2) start at device 2, and "any" (5) counts every
    // device. -1 when there is no such device.
    int32_t GetDeviceIndex(uint32_t deviceType, uint32_t index) const;
    void SetGestureMode(uint32_t mode);
    // Called on the main thread when the application becomes active again.
    void ResetInput();

private:
    IXInputDevice* DeviceAt(int32_t index) const;

    std::vector<QimPtr<IXInputDevice>> m_devices;
    std::vector<IXInputDevice*> m_active;  // entries of m_devices, or null
    XJoystickDeviceIPhone* m_pTouch = nullptr;
};
