// The fixture of the input tests: the engine with the application frame's and the input
// unit's classes, a task manager, and a touch device fed through the touch queue by scripts.
#pragma once
#include <string>
#include <vector>

#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/core/object/Qimmo.h"
#include "tests/app/TestTasks.h"

class InputTest : public AppTest {
protected:
    void QueueTestClasses() override;
    void SetUp() override;
    void TearDown() override;

public:
    // A touch device made by class id and initialised, with the recording listener.
    void MakeDevice();
    // Runs a script of touch events, separated by blanks: "T2" sets the tap count,
    // "B3:10,20" begins touch 3 at queue point (10, 20), "M3:15,20" moves it, "E3" ends it.
    static void Feed(const std::string& script);
    // Polls the device; the buttons as ten '0'/'1' characters.
    std::string Poll();
    float Axis(uint32_t i);

    QimPtr<XJoystickDeviceIPhone> m_device;
};

// Every event the recording listener heard, in order.
std::vector<XInputEvent>& HeardEvents();
HRESULT RecordEvent(IXInputDevice* pDevice, const XInputEvent* pEvent);
