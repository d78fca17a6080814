/*
 * Supplies the base behaviour for input devices and their manager, on which platform classes
 * build. The manager's loops get their devices through the virtual GetActiveDevices, which answers
 * an empty list here, so a derived manager that overrides it makes both Poll and
 * GetHighestPlayerIndex work on its own devices. Operations with no general meaning answer
 * E_NOTIMPL and clear their output.
 */
#include "src/app/input/XInputDevice.h"

QIM_DEFINE_GUID(IID_IXInputDevice, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11, 0x01);
QIM_DEFINE_GUID(IID_IXDeviceState, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11, 0x02);
QIM_DEFINE_GUID(IID_IXInputDeviceManager, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11,
                0x03);
QIM_DEFINE_GUID(CLSID_XInputDevice, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11, 0x04);
QIM_DEFINE_GUID(CLSID_XInputDeviceManager, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11,
                0x05);

QIM_BEGIN_INTERFACE_MAP(XInputDevice)
QIM_INTERFACE_ENTRY(IID_IXInputDevice, IXInputDevice)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXInputDevice)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XInputDevice, XInputDevice, &CLSID_XInputDevice, kClassKindPlain, nullptr)

QIM_BEGIN_INTERFACE_MAP(XInputDeviceManager)
QIM_INTERFACE_ENTRY(IID_IXInputDeviceManager, IXInputDeviceManager)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXInputDeviceManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XInputDeviceManager, XInputDeviceManager, &CLSID_XInputDeviceManager, kClassKindPlain, nullptr)

HRESULT XInputDevice::Poll(IXDeviceState** ppState)
{
    if (ppState) *ppState = nullptr;
    return E_NOTIMPL;
}

void XInputDevice::Assign(const char* pName, int32_t index)
{
    SetName(pName);
    SetPlayerIndex(index);
}

// A failure doesn't end the loop, so devices after a failing one are still polled. If the first
// and third of three fail, the third's code is returned.
HRESULT XInputDeviceManager::Poll()
{
    uint32_t count = 0;
    IXInputDevice* const* devices = GetActiveDevices(&count);
    HRESULT result = S_OK;
    for (uint32_t i = 0; i < count; ++i) {
        if (!devices[i]) continue;  // a device that could not be initialised
        HRESULT hr = devices[i]->Poll(nullptr);
        if (hr < 0) result = hr;
    }
    return result;
}

// With the count at 0 the null list is never indexed: Poll then returns S_OK and
// GetHighestPlayerIndex -1.
IXInputDevice* const* XInputDeviceManager::GetActiveDevices(uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return nullptr;
}

HRESULT XInputDeviceManager::GetDeviceState(uint32_t, uint32_t, IXDeviceState** ppState)
{
    if (ppState) *ppState = nullptr;
    return E_NOTIMPL;
}

// Collects the assigned indexes as bits, then counts the unbroken run from bit 0. Players 0, 1 and
// 3 give the mask 1011 in binary; the run stops at the missing 2, so the answer is 1. Without a
// player 0 it is -1, whoever else is assigned.
int32_t XInputDeviceManager::GetHighestPlayerIndex()
{
    uint32_t count = 0;
    IXInputDevice* const* devices = GetActiveDevices(&count);
    uint32_t players = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!devices[i] || !devices[i]->IsAssigned()) continue;
        int32_t index = devices[i]->GetPlayerIndex();
        if (index < 32) players |= 1u << index;  // the mask has room for 32 players
    }
    // The bound comes first so that the shift stays below the mask's width; with all 32 bits set
    // the loop ends at 32 and the answer is 31.
    int32_t run = 0;
    while (run < 32 && (players >> run & 1u)) ++run;
    return run - 1;
}
