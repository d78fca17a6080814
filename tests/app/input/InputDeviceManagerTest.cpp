/*
 * Checks the generic input device and manager classes, most of whose calls answer E_NOTIMPL, and
 * then the iPhone manager with its single touch device. The touch tests queue touches, poll the
 * manager and look at what RecordEvent left in HeardEvents, which is cleared between steps because
 * it keeps its content from poll to poll. A small manager with a settable device list feeds the
 * player count. Its class is queued for registration in the fixture, so that it can be created by
 * its GUID.
 */
#include "src/app/input/XInputDeviceManagerIPhone.h"
#include "tests/app/input/InputTest.h"

QIM_DEFINE_GUID(CLSID_TestPlayersManager, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 1);

// A generic manager over a list of generic devices.
class TestPlayersManager : public XInputDeviceManager {
    QIM_DECLARE_CLASS(TestPlayersManager)
public:
    // The returned array is the vector's own storage, so it is good until m_devices changes.
    // Entries may be null.
    IXInputDevice* const* GetActiveDevices(uint32_t* pCount) override
    {
        *pCount = static_cast<uint32_t>(m_devices.size());
        return m_devices.data();
    }
    // Plain pointers without references: the test has to keep each device alive while the manager
    // reads the list.
    std::vector<IXInputDevice*> m_devices;
};

QIM_BEGIN_INTERFACE_MAP(TestPlayersManager)
QIM_CHAIN_ENTRY(XInputDeviceManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestPlayersManager, XInputDeviceManager, &CLSID_TestPlayersManager, kClassKindPlain, nullptr)

namespace {

class InputDeviceManagerTest : public InputTest {
protected:
    void QueueTestClasses() override
    {
        InputTest::QueueTestClasses();
        QimClass::QueueRegistration(TestPlayersManager::GetClassObject());
    }

    QimPtr<XInputDeviceManagerIPhone> MakeManager()
    {
        return static_cast<XInputDeviceManagerIPhone*>(
            static_cast<IXInputDeviceManager*>(QimCreateInstance(CLSID_XInputDeviceManagerIPhone)));
    }
};

// Creates an object by GUID and casts in two steps, from IUnknown to the interface and then to T.
// static_cast checks nothing at run time, so T must be the class that clsid names.
template <class T>
QimPtr<T> Create(const GUID& clsid)
{
    return static_cast<T*>(static_cast<typename T::QimInterface*>(QimCreateInstance(clsid)));
}

TEST_F(InputDeviceManagerTest, TheGenericClassesImplementNothingButNamesAndPlayers)
{
    QimPtr<XInputDevice> device = Create<XInputDevice>(CLSID_XInputDevice);
    // A non-null start value that is never dereferenced; it shows that Poll clears the out pointer
    // although it is not implemented.
    IXDeviceState* state = reinterpret_cast<IXDeviceState*>(device.get());
    EXPECT_EQ(device->Poll(&state), E_NOTIMPL);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(device->AddListener(&RecordEvent), E_NOTIMPL);
    EXPECT_EQ(device->RemoveListener(&RecordEvent), E_NOTIMPL);
    EXPECT_EQ(device->RegisterControlCallback(nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(device->Init(), E_NOTIMPL);
    EXPECT_EQ(device->GetDeviceType(), kInputDeviceAny);
    EXPECT_EQ(device->GetDeviceState(), nullptr);
    EXPECT_TRUE(device->IsUnassigned());
    device->Assign("pad", 3);
    EXPECT_STREQ(device->GetName(), "pad");
    EXPECT_EQ(device->GetPlayerIndex(), 3);
    EXPECT_TRUE(device->IsAssigned());
    // Unavailable, with index -2, is a third state: the device is neither assigned nor unassigned
    // until Unassign is called.
    device->MarkUnavailable();
    EXPECT_EQ(device->GetPlayerIndex(), -2);
    EXPECT_FALSE(device->IsAssigned());
    EXPECT_FALSE(device->IsUnassigned());
    device->Unassign();
    EXPECT_TRUE(device->IsUnassigned());

    QimPtr<XInputDeviceManager> manager = Create<XInputDeviceManager>(CLSID_XInputDeviceManager);
    uint32_t count = 9;
    EXPECT_EQ(manager->GetActiveDevices(&count), nullptr);
    EXPECT_EQ(count, 0u);
    // Polling the generic manager succeeds with nothing to do, whereas polling the generic device
    // gives E_NOTIMPL.
    EXPECT_EQ(manager->Poll(), S_OK);
    EXPECT_EQ(manager->Refresh(1), E_NOTIMPL);
    EXPECT_EQ(manager->AddListener(&RecordEvent, 2), E_NOTIMPL);
    EXPECT_EQ(manager->GetDeviceState(2, 0, &state), E_NOTIMPL);
    EXPECT_EQ(manager->GetHighestPlayerIndex(), -1);
}

TEST_F(InputDeviceManagerTest, HighestPlayerIndexCountsAssignedPlayersFromZero)
{
    // Each case is a list of player indexes and the expected result. The count runs up from 0 and
    // stops at the first gap, whatever the order of the devices: {0, 1, 3} gives 1 because 2 is
    // missing, and {1} gives -1 because 0 is.
    const std::pair<std::vector<int32_t>, int32_t> cases[] = {
        {{}, -1}, {{0}, 0}, {{1}, -1}, {{0, 1, 3}, 1}, {{3, 1, 0, 2}, 3}, {{0, -2, -1, 1}, 1}, {{0, 40}, 0},
    };
    for (const auto& [players, expected] : cases) {
        QimPtr<TestPlayersManager> manager = Create<TestPlayersManager>(CLSID_TestPlayersManager);
        std::vector<QimPtr<XInputDevice>> devices;
        for (int32_t p : players) {
            devices.push_back(Create<XInputDevice>(CLSID_XInputDevice));
            devices.back()->SetPlayerIndex(p);
            manager->m_devices.push_back(devices.back());
        }
        manager->m_devices.push_back(nullptr);  // an empty entry is passed over
        EXPECT_EQ(manager->GetHighestPlayerIndex(), expected) << "devices " << players.size();
    }
}

TEST_F(InputDeviceManagerTest, DeviceIndexesByTypeWithTheSingleTouchDevice)
{
    QimPtr<XInputDeviceManagerIPhone> manager = MakeManager();
    // Type, index and expected device. Type 0 gives device 0 for either index, and type 5 takes
    // the index as it is, so 1 is already out of range. Type 2 counts from device 2, where an
    // index of 0xFFFFFFFF would wrap round to 1 in 32 bits; it must give -1.
    const std::tuple<uint32_t, uint32_t, int32_t> cases[] = {
        {0, 0, 0}, {0, 9, 0}, {1, 0, 1}, {5, 0, 0}, {5, 1, -1}, {2, 0, -1}, {2, 0xFFFFFFFF, -1}, {3, 0, -1}, {7, 0, -1},
    };
    for (auto [type, index, expected] : cases)
        EXPECT_EQ(manager->GetDeviceIndex(type, index), expected) << "type " << type << ", index " << index;
    uint32_t count = 0;
    IXInputDevice* const* active = manager->GetActiveDevices(&count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(active[0], manager->GetActiveDevice(0));
    EXPECT_EQ(manager->GetActiveDevice(1), nullptr);
    // The touch device calls itself a joystick, yet asking for the state of type 2, index 0 fails
    // below, because that means device 2. Type 5 reaches it.
    EXPECT_EQ(active[0]->GetDeviceType(), kInputDeviceJoystick);
    IXDeviceState* state = nullptr;
    EXPECT_EQ(manager->GetDeviceState(2, 0, &state), E_FAIL);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(manager->GetDeviceState(5, 0, &state), S_OK);
    EXPECT_EQ(state, active[0]->GetDeviceState());
    EXPECT_EQ(manager->GetHighestPlayerIndex(), -1);
    // The device starts without a player, hence the -1 before; as player 0 it begins the count.
    active[0]->SetPlayerIndex(0);
    EXPECT_EQ(manager->GetHighestPlayerIndex(), 0);
}

TEST_F(InputDeviceManagerTest, JoystickListenersAreAddedEverywhereButRemovedOnlyFromDeviceTwoOn)
{
    QimPtr<XInputDeviceManagerIPhone> manager = MakeManager();
    EXPECT_EQ(manager->AddListener(&RecordEvent, 7), E_FAIL);
    EXPECT_EQ(manager->AddListener(&RecordEvent, 1), E_FAIL);  // no device 1
    EXPECT_EQ(manager->AddListener(&RecordEvent, 2), S_OK);
    QueueTouchBegan(1, 10, 20);
    EXPECT_EQ(manager->Poll(), S_OK);
    EXPECT_FALSE(HeardEvents().empty());  // the type-2 listener reaches the touch device
    // Type 2 removes from devices 2 on: there are none, so it succeeds and the listener stays.
    EXPECT_EQ(manager->RemoveListener(&RecordEvent, 2), S_OK);
    // Cleared so that whatever is heard next comes from the move alone and proves that the
    // listener is still there.
    HeardEvents().clear();
    QueueTouchMoved(1, 10, 30);
    manager->Poll();
    EXPECT_FALSE(HeardEvents().empty());
    EXPECT_EQ(manager->RemoveListener(&RecordEvent, 7), E_FAIL);
    EXPECT_EQ(manager->RemoveListener(&RecordEvent, 5), S_OK);  // "any" removes it
    EXPECT_EQ(manager->RemoveListener(&RecordEvent, 5), E_FAIL);
    EXPECT_EQ(manager->RemoveListener(&RecordEvent, 0), E_FAIL);  // device 0 has none left
    HeardEvents().clear();
    QueueTouchMoved(1, 10, 40);
    manager->Poll();
    EXPECT_TRUE(HeardEvents().empty());
    manager->ResetInput();
    EXPECT_EQ(GetTouchQueue().GetCount(), 0u);
    manager->SetGestureMode(0);
    EXPECT_EQ(g_uTouchGestureMode, 0u);
    // The mode is a global that outlives this manager, so the test does not leave it at 0.
    manager->SetGestureMode(4);
}

// Serves as a callback address to register and remove; its result plays no part in these tests.
HRESULT Ignore(IXInputDevice*, XControlRecord*) { return S_OK; }

TEST_F(InputDeviceManagerTest, ControlCallbacksGoToTheDeviceTheirRecordNames)
{
    QimPtr<XInputDeviceManagerIPhone> manager = MakeManager();
    XControlRecord joystick{kInputDeviceJoystick, kInputControlButton, 0, 1, 0, {}};
    EXPECT_EQ(manager->RegisterControlCallback(&Ignore, &joystick), E_FAIL);  // joysticks start at device 2
    XControlRecord any{kInputDeviceAny, kInputControlButton, 0, 1, 0, {}};
    any.abUser[0] = 0x5A;
    EXPECT_EQ(manager->RegisterControlCallback(&Ignore, &any), S_OK);
    EXPECT_EQ(any.uDeviceIndex, 0u);
    // The same callback and record take the registration out again. The second attempt finds
    // nothing and fails.
    EXPECT_EQ(manager->RemoveControlCallback(&Ignore, &any), S_OK);
    EXPECT_EQ(manager->RemoveControlCallback(&Ignore, &any), E_FAIL);
    // Index 4 under "any" names a device that does not exist, as the manager has device 0 alone.
    XControlRecord far{kInputDeviceAny, kInputControlButton, 4, 1, 0, {}};
    EXPECT_EQ(manager->RegisterControlCallback(&Ignore, &far), E_FAIL);
    EXPECT_EQ(manager->RegisterControlCallback(&Ignore, nullptr), E_POINTER);
}

}  // namespace
