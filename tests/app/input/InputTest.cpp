/*
 * Gives the touch tests a device that can be driven without a screen. A script goes through Feed
 * into the shared touch queue, Poll makes the device take it over, and the result is read from
 * Poll's button string, from Axis or from the events RecordEvent collected. MakeDevice must run
 * before Poll or Axis, since both use m_device.
 */
#include "tests/app/input/InputTest.h"

#include <cstdio>

#include "src/app/input/XInputModule.h"
#include "src/core/object/XViewGlobals.h"

std::vector<XInputEvent>& HeardEvents()
{
    static std::vector<XInputEvent> s_events;
    return s_events;
}

HRESULT RecordEvent(IXInputDevice*, const XInputEvent* pEvent)
{
    HeardEvents().push_back(*pEvent);
    return S_OK;
}

void InputTest::QueueTestClasses()
{
    AppTest::QueueTestClasses();
    QueueInputModuleClasses();
    RegisterInputUnit();
}

void InputTest::SetUp()
{
    AppTest::SetUp();
    g_bTouchSingleFinger = false;
    g_bTouchPinchRestart = false;
    g_fScreenRotation = 0.0f;
    GetTouchQueue().RequestReset();  // nothing of an earlier test is left queued
    HeardEvents().clear();
}

void InputTest::TearDown()
{
    // The device is released while the engine is still up, because the base class teardown comes
    // after it.
    m_device = nullptr;
    AppTest::TearDown();
}

void InputTest::MakeDevice()
{
    void* p = nullptr;
    IUnknown* object = QimCreateInstance(CLSID_XJoystickDeviceIPhone);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->QueryInterface(IID_IXInputDevice, &p), S_OK);
    // p points at the IXInputDevice part of the object, so the cast goes through that interface;
    // casting straight from void pointer to the class could give a wrong address.
    m_device.Attach(static_cast<XJoystickDeviceIPhone*>(static_cast<IXInputDevice*>(p)));
    ASSERT_EQ(m_device->Init(), S_OK);
    ASSERT_EQ(m_device->AddListener(&RecordEvent), S_OK);
}

void InputTest::Feed(const std::string& script)
{
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find(' ', at);
        if (end == std::string::npos) end = script.size();
        std::string op = script.substr(at, end - at);
        // Steps over the blank. After the last event this lies past the end and stops the loop;
        // two blanks in a row give an empty event, skipped below.
        at = end + 1;
        if (op.empty()) continue;
        unsigned id = 0;
        float x = 0, y = 0;
        char kind = op[0];
        if (kind == 'T') {
            ASSERT_EQ(std::sscanf(op.c_str() + 1, "%u", &id), 1) << op;
            SetTouchTapCount(id);
        } else if (kind == 'E') {
            ASSERT_EQ(std::sscanf(op.c_str() + 1, "%u", &id), 1) << op;
            QueueTouchEnded(id);
        } else {
            ASSERT_EQ(std::sscanf(op.c_str() + 1, "%u:%f,%f", &id, &x, &y), 3) << op;
            ASSERT_TRUE(kind == 'B' || kind == 'M') << op;
            if (kind == 'B')
                QueueTouchBegan(id, x, y);
            else
                QueueTouchMoved(id, x, y);
        }
    }
}

std::string InputTest::Poll()
{
    IXDeviceState* state = nullptr;
    EXPECT_EQ(m_device->Poll(&state), S_OK);
    EXPECT_EQ(state, static_cast<IXDeviceState*>(m_device.get()));
    uint32_t count = 0;
    const uint8_t* buttons = m_device->GetButtons(&count);
    std::string s;
    // Character i is button i, so "0100000010" means buttons 1 and 8 are down.
    for (uint32_t i = 0; i < count; ++i) s += buttons[i] ? '1' : '0';
    return s;
}

float InputTest::Axis(uint32_t i)
{
    uint32_t count = 0;
    const float* axes = m_device->GetAxes(&count);
    EXPECT_LT(i, count);
    return axes[i];
}
