// The generic input device and device manager: every device operation is not implemented;
// the device keeps a name and a player index, and the manager answers the player-index
// question over whatever its active devices are.
#pragma once
#include "src/app/input/IXInputDevice.h"
#include "src/core/object/QimClass.h"

QIM_DECLARE_GUID(CLSID_XInputDevice);
QIM_DECLARE_GUID(CLSID_XInputDeviceManager);

class XInputDevice : public QimObject<IXInputDevice, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XInputDevice)
public:
    HRESULT Poll(IXDeviceState** ppState) override;
    HRESULT RegisterControlCallback(XControlCallback, const XControlRecord*) override { return E_NOTIMPL; }
    HRESULT RemoveControlCallback(XControlCallback, const XControlRecord*) override { return E_NOTIMPL; }
    HRESULT AddListener(XInputListener) override { return E_NOTIMPL; }
    HRESULT RemoveListener(XInputListener) override { return E_NOTIMPL; }
    IXDeviceState* GetDeviceState() override { return nullptr; }
    uint32_t GetDeviceType() override { return kInputDeviceAny; }
    bool IsDisconnected() override { return false; }
    // Only the pointer is kept, so the string must live at least as long as the device or until
    // the next SetName.
    void SetName(const char* pName) override { m_pName = pName; }
    const char* GetName() override { return m_pName; }
    void SetPlayerIndex(int32_t index) override { m_iPlayerIndex = index; }
    int32_t GetPlayerIndex() override { return m_iPlayerIndex; }
    // Goes through the virtual SetPlayerIndex, as Unassign does, so a class that overrides the
    // setter sees these changes too.
    void MarkUnavailable() override { SetPlayerIndex(kInputPlayerUnavailable); }
    void Unassign() override { SetPlayerIndex(kInputPlayerUnassigned); }
    bool IsUnassigned() override { return GetPlayerIndex() == kInputPlayerUnassigned; }
    // Player 0 is a real player, so the test is for zero and up. The unassigned constant has to
    // stay negative, or a device would be assigned and unassigned at once.
    bool IsAssigned() override { return GetPlayerIndex() >= 0; }
    void Assign(const char* pName, int32_t index) override;
    HRESULT Init() override { return E_NOTIMPL; }

private:
    const char* m_pName = nullptr;
    int32_t m_iPlayerIndex = kInputPlayerUnassigned;
};

// A platform's manager derives from this and overrides what it supports. XInputDeviceManagerIPhone
// leaves Poll and GetHighestPlayerIndex alone, so a change to either one here changes that manager
// too.
class XInputDeviceManager : public QimObject<IXInputDeviceManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XInputDeviceManager)
public:
    HRESULT Poll() override;
    HRESULT Refresh(uint32_t) override { return E_NOTIMPL; }
    IXInputDevice* const* GetActiveDevices(uint32_t* pCount) override;
    HRESULT RegisterControlCallback(XControlCallback, XControlRecord*) override { return E_NOTIMPL; }
    HRESULT RemoveControlCallback(XControlCallback, XControlRecord*) override { return E_NOTIMPL; }
    HRESULT AddListener(XInputListener, uint32_t) override { return E_NOTIMPL; }
    HRESULT RemoveListener(XInputListener, uint32_t) override { return E_NOTIMPL; }
    HRESULT GetDeviceState(uint32_t, uint32_t, IXDeviceState** ppState) override;
    // Null for every index, so a manager that has devices must override this together with
    // GetActiveDevices, or the two give different answers.
    IXInputDevice* GetActiveDevice(uint32_t) override { return nullptr; }
    int32_t GetHighestPlayerIndex() override;
};
