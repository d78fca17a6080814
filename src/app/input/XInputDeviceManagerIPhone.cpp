/*
 * Creates the touch device, keeps it in a table and passes calls for a device type and index on to
 * the device they mean. GetDeviceIndex turns the pair into a table position and DeviceAt turns
 * that into a device or null, which the callers report as E_FAIL. m_devices holds the references,
 * while m_active and m_pTouch only borrow from it. If the device can't be created, the tables stay
 * empty and the methods still work, with nothing to find.
 */
#include "src/app/input/XInputDeviceManagerIPhone.h"

#include "src/core/object/Qimmo.h"

QIM_DEFINE_GUID(CLSID_XInputDeviceManagerIPhone, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03,
                0x11, 0x07);

QIM_BEGIN_INTERFACE_MAP(XInputDeviceManagerIPhone)
QIM_CHAIN_ENTRY(XInputDeviceManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XInputDeviceManagerIPhone, XInputDeviceManager, &CLSID_XInputDeviceManagerIPhone, kClassKindPlain,
                    nullptr)

XInputDeviceManagerIPhone::XInputDeviceManagerIPhone()
{
    QimPtr<IUnknown> object = QimCreateInstance(CLSID_XJoystickDeviceIPhone);
    void* p = nullptr;
    if (!object || object->QueryInterface(IID_IXInputDevice, &p) < 0) return;
    QimPtr<IXInputDevice> device;
    // Attach takes over the reference that QueryInterface added, so no further AddRef is needed.
    device.Attach(static_cast<IXInputDevice*>(p));
    m_pTouch = static_cast<XJoystickDeviceIPhone*>(device.get());
    // A failed Init still takes up the entry, as null, so that positions in m_active match those
    // in m_devices.
    m_active.push_back(device->Init() >= 0 ? device.get() : nullptr);
    m_devices.push_back(device);
}

HRESULT XInputDeviceManagerIPhone::Refresh(uint32_t)
{
    if (m_devices.empty()) return S_OK;
    if (m_active.empty()) m_active.push_back(m_devices[0]);
    // Also replaces the null that a failed Init left, as long as the device does not say it is
    // disconnected.
    if (!m_devices[0]->IsDisconnected()) m_active[0] = m_devices[0];
    return S_OK;
}

IXInputDevice* const* XInputDeviceManagerIPhone::GetActiveDevices(uint32_t* pCount)
{
    Refresh(1);
    if (pCount) *pCount = static_cast<uint32_t>(m_active.size());
    // Points into m_active itself, so the caller must not free it, and should go by the count,
    // which is 0 without a device.
    return m_active.data();
}

int32_t XInputDeviceManagerIPhone::GetDeviceIndex(uint32_t deviceType, uint32_t index) const
{
    // Signed and 64 bits wide so that count - 2 below can go negative: with one device, joystick 0
    // tests 0 < -1 and gives -1. With three devices it gives 2.
    int64_t count = static_cast<int64_t>(m_devices.size());
    switch (deviceType) {
    case 0:
    case 1:
        // Not checked against the table: with one device, type 1 still gives 1, and DeviceAt then
        // turns that into null.
        return static_cast<int32_t>(deviceType);
    case kInputDeviceAny:
        return index < count ? static_cast<int32_t>(index) : -1;
    case kInputDeviceJoystick:
        return index < count - 2 ? static_cast<int32_t>(index + 2) : -1;
    default:
        return -1;
    }
}

IXInputDevice* XInputDeviceManagerIPhone::DeviceAt(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_devices.size() ? m_devices[index].get() : nullptr;
}

HRESULT XInputDeviceManagerIPhone::RegisterControlCallback(XControlCallback pfn, XControlRecord* pRecord)
{
    if (!pRecord) return E_POINTER;
    int32_t index = GetDeviceIndex(pRecord->uDeviceType, pRecord->uDeviceIndex);
    IXInputDevice* device = DeviceAt(index);
    if (!device) return E_FAIL;
    // The caller's record is changed: it now holds the table position, and that is what the device
    // copies.
    pRecord->uDeviceIndex = static_cast<uint32_t>(index);
    return device->RegisterControlCallback(pfn, pRecord);
}

HRESULT XInputDeviceManagerIPhone::RemoveControlCallback(XControlCallback pfn, XControlRecord* pRecord)
{
    if (!pRecord) return E_POINTER;
    int32_t index = GetDeviceIndex(pRecord->uDeviceType, pRecord->uDeviceIndex);
    IXInputDevice* device = DeviceAt(index);
    if (!device) return E_FAIL;
    pRecord->uDeviceIndex = static_cast<uint32_t>(index);
    return device->RemoveControlCallback(pfn, pRecord);
}

HRESULT XInputDeviceManagerIPhone::AddListener(XInputListener pfn, uint32_t deviceType)
{
    switch (deviceType) {
    case 0:
    case 1:
        if (IXInputDevice* device = DeviceAt(static_cast<int32_t>(deviceType))) return device->AddListener(pfn);
        return E_FAIL;
    case kInputDeviceJoystick:
    case kInputDeviceAny:
        break;
    default:
        return E_FAIL;
    }
    // A failure does not stop the loop. The remaining devices still get the listener, and the last
    // failing code is returned.
    HRESULT result = S_OK;
    for (QimPtr<IXInputDevice>& device : m_devices)
        if (HRESULT hr = device->AddListener(pfn); hr < 0) result = hr;
    return result;
}

HRESULT XInputDeviceManagerIPhone::RemoveListener(XInputListener pfn, uint32_t deviceType)
{
    // Joystick listeners are taken from the devices from number 2 on, as the joystick
    // numbering counts; AddListener gave them to every device.
    size_t first = 0;
    switch (deviceType) {
    case 0:
    case 1:
        if (IXInputDevice* device = DeviceAt(static_cast<int32_t>(deviceType))) return device->RemoveListener(pfn);
        return E_FAIL;
    case kInputDeviceJoystick:
        first = 2;
        break;
    case kInputDeviceAny:
        break;
    default:
        return E_FAIL;
    }
    HRESULT result = S_OK;
    for (size_t i = first; i < m_devices.size(); ++i)
        if (HRESULT hr = m_devices[i]->RemoveListener(pfn); hr < 0) result = hr;
    return result;
}

HRESULT XInputDeviceManagerIPhone::GetDeviceState(uint32_t deviceType, uint32_t index, IXDeviceState** ppState)
{
    if (!ppState) return E_POINTER;
    IXInputDevice* device = DeviceAt(GetDeviceIndex(deviceType, index));
    *ppState = device ? device->GetDeviceState() : nullptr;
    return device ? S_OK : E_FAIL;
}

IXInputDevice* XInputDeviceManagerIPhone::GetActiveDevice(uint32_t index)
{
    // Unlike GetActiveDevices this does not refresh first, so it can still give the null left by a
    // failed Init.
    return index < m_active.size() ? m_active[index] : nullptr;
}

void XInputDeviceManagerIPhone::SetGestureMode(uint32_t mode) { g_uTouchGestureMode = mode; }

void XInputDeviceManagerIPhone::ResetInput()
{
    if (m_pTouch) m_pTouch->Reset();
}
