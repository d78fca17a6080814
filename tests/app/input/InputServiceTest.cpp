/*
 * Follows input from the device manager's events to the messages that the input service sends its
 * subscribers. A frame update or a direct Poll makes the service poll its manager; the events come
 * back through the service's listener, and Subscriber notes the resulting messages in Messages. A
 * scripted manager can take the place of the iPhone one. Its script and counters are static
 * because the service creates the manager itself, so a test chooses the class before it calls
 * AddService.
 */
#include <bit>

#include "src/app/input/InputMapper.h"
#include "src/app/input/InputService.h"
#include "src/app/input/XInputDeviceManagerIPhone.h"
#include "tests/app/input/InputTest.h"
#include "tests/support/DebugCapture.h"

QIM_DEFINE_GUID(CLSID_ScriptedManager, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 2);

// A manager whose poll hands scripted events to its listeners, or fails.
class ScriptedManager : public XInputDeviceManager {
    QIM_DECLARE_CLASS(ScriptedManager)
public:
    ScriptedManager() { ++s_made; }
    HRESULT Refresh(uint32_t) override { return S_OK; }
    HRESULT AddListener(XInputListener pfn, uint32_t type) override
    {
        s_listenerType = type;
        m_listeners.push_back(pfn);
        return S_OK;
    }
    // A scripted failure returns before the events are touched, so they wait for the next poll,
    // even that of another manager. A successful poll empties the script whether or not anyone
    // listens.
    HRESULT Poll() override
    {
        if (s_failures) {
            --s_failures;
            return E_FAIL;
        }
        // The listener gets a null device and must work from the event alone.
        for (const XInputEvent& e : s_events)
            for (XInputListener pfn : m_listeners) pfn(nullptr, &e);
        s_events.clear();
        return S_OK;
    }

    static inline std::vector<XInputEvent> s_events;
    static inline uint32_t s_failures = 0;
    static inline uint32_t s_made = 0;
    static inline uint32_t s_listenerType = 0;

private:
    std::vector<XInputListener> m_listeners;
};

QIM_BEGIN_INTERFACE_MAP(ScriptedManager)
QIM_CHAIN_ENTRY(XInputDeviceManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(ScriptedManager, XInputDeviceManager, &CLSID_ScriptedManager, kClassKindPlain, nullptr)

namespace {

// A message as a subscriber saw it: id, device, control, value.
struct Heard {
    uint16_t id;
    uint32_t device;
    uint32_t control;
    uint32_t value;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard>& Messages()
{
    static std::vector<Heard> s_messages;
    return s_messages;
}

HRESULT Subscriber(void*, Message* m)
{
    // The id decides which message class the cast may use. Axis and POV messages share one class,
    // and other ids are not recorded.
    if (m->m_uId == kMsgJoystickButton) {
        auto* b = static_cast<JoystickButtonMessage*>(m);
        Messages().push_back({m->m_uId, b->m_uDevice, b->m_uControl, b->m_bPressed});
    } else if (m->m_uId == kMsgJoystickAxis || m->m_uId == kMsgJoystickPov) {
        auto* v = static_cast<JoystickValueMessage*>(m);
        Messages().push_back({m->m_uId, v->m_uDevice, v->m_uControl, v->m_uValue});
    }
    return S_OK;
}

class InputServiceTest : public InputTest {
protected:
    void QueueTestClasses() override
    {
        InputTest::QueueTestClasses();
        QimClass::QueueRegistration(ScriptedManager::GetClassObject());
    }
    void SetUp() override
    {
        InputTest::SetUp();
        Messages().clear();
        ScriptedManager::s_events.clear();
        ScriptedManager::s_failures = 0;
        ScriptedManager::s_made = 0;
        MakeManager(1);
    }
    void TearDown() override
    {
        // The node belongs to the fixture, so it leaves the service's list before anything is torn
        // down. One test has unsubscribed it already and comes here a second time.
        UnsubscribeCallback(&m_node);
        // The chosen class would otherwise carry over into the next test.
        InputService::SetDeviceManagerClass(nullptr);
        InputTest::TearDown();
    }
    InputService* AddService()
    {
        auto* service = static_cast<InputService*>(CreateTask(CLSID_InputService));
        EXPECT_EQ(g_pInputService, service);
        EXPECT_EQ(service->GetDeviceManager(), nullptr);  // until its birth
        // The service gets its device manager at its birth as a task, not when it is created.
        m_tm->AddTask(service, kRootTaskHandle);
        SubscribeCallback(service, nullptr, &m_node, 0, &Subscriber);
        return service;
    }

    TaskListener m_node;
};

TEST_F(InputServiceTest, ATapReachesTheSubscriberAsAxisAndButtonMessages)
{
    DebugCapture capture;
    InputService* service = AddService();
    // The two literals join into one string: there is no line break between the messages.
    EXPECT_EQ(capture.Text(), "\nJoystick iphone init" "initting iphone input manager\n");
    ASSERT_NE(service->GetDeviceManager(), nullptr);
    EXPECT_EQ(service->GetUpdateFlags(), kTaskTimed | kTaskPerFrame);
    EXPECT_EQ(service->TimedUpdate(0), 10u);
    SetTouchTapCount(1);
    QueueTouchBegan(5, 100, 200);
    Update(10);
    // The axes are swapped: a touch at (100, 200) gives 200 on axis 0 and 100 on axis 1. The
    // floats travel as their bits, so 200.0f is sent as 0x43480000.
    const uint32_t x = std::bit_cast<uint32_t>(200.0f), y = std::bit_cast<uint32_t>(100.0f);
    EXPECT_EQ(Messages(), (std::vector<Heard>{{4099, 0, 0, x}, {4099, 0, 1, y}, {4099, 0, 10, x}, {4099, 0, 11, y},
                                              {4098, 0, 1, 1}, {4098, 0, 8, 1}}));
    Messages().clear();
    QueueTouchEnded(5);
    EXPECT_EQ(service->Poll(), kTaskEveryFrame);
    // Lifting the finger after a single tap presses button 0 and then releases buttons 1 and 8,
    // which the touch had pressed.
    EXPECT_EQ(Messages(), (std::vector<Heard>{{4098, 0, 0, 1}, {4098, 0, 1, 0}, {4098, 0, 8, 0}}));
}

TEST_F(InputServiceTest, EventsBecomeMessagesByKind)
{
    InputService::SetDeviceManagerClass(&CLSID_ScriptedManager);
    AddService();
    EXPECT_EQ(ScriptedManager::s_listenerType, kInputDeviceJoystick);
    // In each event the kind comes second, then control, device and value. Control 0x104 is cut to
    // its low byte, 4. Kinds 2 and 4 send nothing, so six events make four messages, and the axis
    // value passes through bit for bit.
    ScriptedManager::s_events = {
        {2, kInputControlButton, 3, 1, 7},     // any non-zero value is pressed
        {2, kInputControlButton, 0x104, 1, 0}, // the control index is a byte
        {2, 2, 1, 1, 1},                       // kind 2: nothing
        {2, kInputControlAxis, 16, 1, 0xC2D48000},
        {2, kInputControlPov, 2, 1, 9},
        {2, 4, 1, 1, 1},
    };
    Update(10);
    EXPECT_EQ(Messages(), (std::vector<Heard>{{4098, 1, 3, 1}, {4098, 1, 4, 0}, {4099, 1, 16, 0xC2D48000},
                                              {4103, 1, 2, 9}}));
}

TEST_F(InputServiceTest, AFailedPollReplacesTheManagerAndKeepsTheSubscribers)
{
    InputService::SetDeviceManagerClass(&CLSID_ScriptedManager);
    InputService* service = AddService();
    IXInputDeviceManager* first = service->GetDeviceManager();
    ScriptedManager::s_failures = 1;
    // The failing poll leaves this event in the script. The second manager delivers it at the next
    // update, to a subscriber that never had to subscribe again, since the list belongs to the
    // service.
    ScriptedManager::s_events = {{2, kInputControlButton, 1, 0, 1}};
    Update(10);
    EXPECT_EQ(ScriptedManager::s_made, 2u);  // within the frame
    EXPECT_NE(service->GetDeviceManager(), first);
    EXPECT_TRUE(Messages().empty());
    Update(20);
    EXPECT_EQ(Messages(), (std::vector<Heard>{{4098, 0, 1, 1}}));
}

TEST_F(InputServiceTest, WithoutSubscribersEventsAreDroppedAndTheServiceLetsItsManagerGo)
{
    InputService::SetDeviceManagerClass(&CLSID_ScriptedManager);
    InputService* service = AddService();
    UnsubscribeCallback(&m_node);
    ScriptedManager::s_events = {{2, kInputControlButton, 1, 0, 1}};
    Update(10);
    // The service polls even when nobody subscribes, so old events do not pile up for a later
    // subscriber.
    EXPECT_TRUE(ScriptedManager::s_events.empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ScriptedManager::GetClassObject()->GetLiveCount(), 1u);
    m_tm->KillTask(service->GetHandle());
    // The killed task is gone after this update, and its manager with it.
    Update(20);
    EXPECT_EQ(g_pInputService, nullptr);
    EXPECT_EQ(ScriptedManager::GetClassObject()->GetLiveCount(), 0u);
}

TEST_F(InputServiceTest, TheMapperListensFromItsBirthAndConsumesButtons)
{
    InputService* service = AddService();
    QimPtr<BaseTask> mapper = CreateTask(CLSID_InputMapper);
    uint32_t handle = m_tm->AddTask(mapper, kRootTaskHandle);
    ASSERT_NE(handle, kInvalidTaskHandle);
    EXPECT_EQ(mapper->GetHandle(), handle);
    EXPECT_EQ(m_tm->AddTask(mapper, kRootTaskHandle), kInvalidTaskHandle);  // it is one task once
    ASSERT_NE(service->GetFirstListener(), &m_node);  // the newest subscriber first
    // The return value is checked on a message handed over directly, apart from the polling below.
    JoystickButtonMessage button(0, 1, 1);
    EXPECT_EQ(mapper->HandleMessage(&button), S_OK);
    SetTouchTapCount(1);
    QueueTouchBegan(5, 100, 200);
    Update(10);
    // The same six messages as for a tap without a mapper, though the mapper comes before the
    // test's node in the list.
    EXPECT_EQ(Messages().size(), 6u);  // the mapper passes every message on
    m_tm->KillTask(handle);
    Update(20);
    // The test's own reference outlasts KillTask, so it is dropped before the listener list is
    // checked.
    mapper = nullptr;
    EXPECT_EQ(service->GetFirstListener(), &m_node);  // the mapper unsubscribed when it went
}

}  // namespace
