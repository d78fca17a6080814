// The input layer's interfaces: an input device with its device state (buttons and axes),
// per-control callbacks and event listeners, and the manager that collects the devices.
#pragma once
#include "src/core/object/QimObject.h"

QIM_DECLARE_GUID(IID_IXInputDevice);
QIM_DECLARE_GUID(IID_IXDeviceState);
QIM_DECLARE_GUID(IID_IXInputDeviceManager);

// Device types.
constexpr uint32_t kInputDeviceJoystick = 2;
constexpr uint32_t kInputDeviceAny = 5;  // also what a generic device reports

// Control kinds of control records and events.
constexpr uint32_t kInputControlButton = 0;
constexpr uint32_t kInputControlAxis = 1;
constexpr uint32_t kInputControlPov = 3;

// Player indexes of a device.
constexpr int32_t kInputPlayerUnassigned = -1;
constexpr int32_t kInputPlayerUnavailable = -2;

struct IXInputDevice;

// What a control callback is registered for; the device keeps its own copy and writes the
// control's current value into it before each call.
struct XControlRecord {
    uint32_t uDeviceType;
    uint32_t uKind;
    uint32_t uDeviceIndex;  // filled in by the manager
    uint32_t uControl;
    uint32_t uState;
    uint8_t abUser[20];  // the caller's own, copied unchanged
};
static_assert(sizeof(XControlRecord) == 40);
// The part of a record that identifies a registration.
constexpr size_t kControlRecordKeyBytes = 20;

// One change of one control, as listeners hear it.
struct XInputEvent {
    uint32_t uDeviceType;
    uint32_t uKind;
    uint32_t uControl;
    uint32_t uDevice;  // the device's number in its manager
    uint32_t uValue;   // axes: the bits of the float value; buttons: 0 or 1
};

using XControlCallback = HRESULT (*)(IXInputDevice* pDevice, XControlRecord* pRecord);
using XInputListener = HRESULT (*)(IXInputDevice* pDevice, const XInputEvent* pEvent);

// A device's value lists; each answers its first value and the count (null and 0 when empty).
struct IXDeviceState : IUnknown {
    virtual const uint8_t* GetButtons(uint32_t* pCount) = 0;
    virtual const float* GetAxes(uint32_t* pCount) = 0;
    virtual const uint32_t* GetPovs(uint32_t* pCount) = 0;
    virtual const uint32_t* GetExtraValues(uint32_t* pCount) = 0;

protected:
    ~IXDeviceState() = default;
};

struct IXInputDevice : IXTypedObject {
    virtual HRESULT Poll(IXDeviceState** ppState) = 0;
    virtual HRESULT RegisterControlCallback(XControlCallback pfn, const XControlRecord* pRecord) = 0;
    virtual HRESULT RemoveControlCallback(XControlCallback pfn, const XControlRecord* pRecord) = 0;
    virtual HRESULT AddListener(XInputListener pfn) = 0;
    virtual HRESULT RemoveListener(XInputListener pfn) = 0;
    virtual IXDeviceState* GetDeviceState() = 0;
    virtual uint32_t GetDeviceType() = 0;
    virtual bool IsDisconnected() = 0;
    virtual void SetName(const char* pName) = 0;
    virtual const char* GetName() = 0;
    virtual void SetPlayerIndex(int32_t index) = 0;
    virtual int32_t GetPlayerIndex() = 0;
    virtual void MarkUnavailable() = 0;
    virtual void Unassign() = 0;
    virtual bool IsUnassigned() = 0;
    virtual bool IsAssigned() = 0;
    virtual void Assign(const char* pName, int32_t index) = 0;
    // Makes the device ready to poll.
    virtual HRESULT Init() = 0;

protected:
    ~IXInputDevice() = default;
};

struct IXInputDeviceManager : IXTypedObject {
    // Polls every active device; the last failure, or 0.
    virtual HRESULT Poll() = 0;
    virtual HRESULT Refresh(uint32_t flag) = 0;
    // The active devices (entries may be null) and their count.
    virtual IXInputDevice* const* GetActiveDevices(uint32_t* pCount) = 0;
    virtual HRESULT RegisterControlCallback(XControlCallback pfn, XControlRecord* pRecord) = 0;
    virtual HRESULT RemoveControlCallback(XControlCallback pfn, XControlRecord* pRecord) = 0;
    virtual HRESULT AddListener(XInputListener pfn, uint32_t deviceType) = 0;
    virtual HRESULT RemoveListener(XInputListener pfn, uint32_t deviceType) = 0;
    virtual HRESULT GetDeviceState(uint32_t deviceType, uint32_t index, IXDeviceState** ppState) = 0;
    virtual IXInputDevice* GetActiveDevice(uint32_t index) = 0;
    // The highest player index up to which every player has an assigned device; -1 for none.
    virtual int32_t GetHighestPlayerIndex() = 0;

protected:
    ~IXInputDeviceManager() = default;
};
