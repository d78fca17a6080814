#include <bit>
#include <cstring>

#include "tests/app/input/InputTest.h"
#include "tests/support/DebugCapture.h"

namespace {

using TouchJoystickTest = InputTest;

TEST_F(TouchJoystickTest, TheSixtyFourthQueuedEventIsDroppedAndTheQueueDrainsInOrder)
{
    MakeDevice();
    DebugCapture capture;
    QueueTouchBegan(1, 0, 0);
    for (int i = 1; i <= 62; ++i) QueueTouchMoved(1, 0, static_cast<float>(i));
    EXPECT_EQ(GetTouchQueue().GetCount(), 63u);
    QueueTouchEnded(1);  // the 64th
    EXPECT_EQ(GetTouchQueue().GetCount(), 63u);
    EXPECT_EQ(capture.Text(), "\nXInput - touch queue full");
    Poll();
    EXPECT_EQ(GetTouchQueue().GetCount(), 0u);
    EXPECT_EQ(m_device->GetActiveFingerCount(), 1u);
    EXPECT_FLOAT_EQ(m_device->GetFinger(0).current[0], 62.0f);  // the moves in order: the last one wins
    EXPECT_FLOAT_EQ(m_device->GetFinger(0).delta[0], 1.0f);
    QueueTouchEnded(1);
    EXPECT_EQ(GetTouchQueue().GetCount(), 1u);
}

TEST_F(TouchJoystickTest, TheTouchedFlagFollowsTheFingersOnTheScreen)
{
    MakeDevice();
    Poll();
    EXPECT_FALSE(g_bTouchActive);
    Feed("B1:0,0");
    Poll();
    EXPECT_TRUE(g_bTouchActive);
    Feed("B2:5,5 E1");
    Poll();
    EXPECT_TRUE(g_bTouchActive);
    Feed("E2");
    Poll();
    EXPECT_FALSE(g_bTouchActive);
}

TEST_F(TouchJoystickTest, MovesWaitOnlyBehindAWaitingBeganOfTheirTouch)
{
    MakeDevice();
    // Ended, began and moved of one touch in one frame: the began waits (its touch was handled
    // in this poll), so the move waits behind it; the move of an unknown touch is discarded.
    Feed("B1:0,0");
    Poll();
    DebugCapture capture;
    Feed("E1 B1:5,5 M1:5,9 M7:1,1");
    Poll();
    EXPECT_EQ(GetTouchQueue().GetCount(), 2u);
    EXPECT_EQ(m_device->GetActiveFingerCount(), 0u);
    EXPECT_EQ(capture.Text(), "*** qim cant find finger id 0x7\n");
    Poll();
    EXPECT_EQ(GetTouchQueue().GetCount(), 0u);
    ASSERT_EQ(m_device->GetActiveFingerCount(), 1u);
    EXPECT_FLOAT_EQ(m_device->GetFinger(0).start[0], 5.0f);
    EXPECT_FLOAT_EQ(m_device->GetFinger(0).current[0], 9.0f);
}

TEST_F(TouchJoystickTest, AStillFingerIsEndedWhileOthersAreBusyAndDroppedAfter150Polls)
{
    // Alone: a finger that does not move is dropped once it has been still for more than 150
    // polls.
    MakeDevice();
    Feed("B1:0,0");
    for (int i = 0; i < 150; ++i) Poll();
    EXPECT_EQ(m_device->GetActiveFingerCount(), 1u);
    Poll();
    EXPECT_EQ(m_device->GetActiveFingerCount(), 0u);
    EXPECT_EQ(GetTouchQueue().GetCount(), 0u);

    // Beside two fingers tapping (two events a poll), a finger still for more than 60 polls
    // gets an ended event: by then the rate window is 1 and about 60 events / 2 > 20.
    MakeDevice();
    Feed("B1:0,0");
    Poll();
    for (int i = 2; i <= 61; ++i) {
        Feed(i % 2 ? "E2 E3" : "B2:5,5 B3:9,9");
        Poll();
        ASSERT_TRUE(m_device->GetFinger(0).bActive) << "poll " << i;
    }
    EXPECT_EQ(m_device->GetRateWindow(), 1u);
    EXPECT_GT(m_device->GetEventCount() / 2, 20u);
    EXPECT_EQ(GetTouchQueue().GetCount(), 1u);  // the ended event of the still finger
    Poll();
    EXPECT_EQ(m_device->GetActiveFingerCount(), 0u);
}

TEST_F(TouchJoystickTest, TheEventRateWindowGrowsOnlyWithEventsAndRestartsAfterFourGrowths)
{
    MakeDevice();
    for (int i = 0; i < 200; ++i) Poll();
    EXPECT_EQ(m_device->GetRateWindow(), 0u);  // no events: the window stays
    MakeDevice();
    Feed("B1:0,0");  // one event, in the first poll
    // The window grows when the poll count exceeds 30, 60, 90 and 120 polls after each restart.
    const std::pair<int, uint32_t> checks[] = {{30, 0}, {31, 1}, {91, 1}, {92, 2}, {182, 2},
                                               {183, 3}, {303, 3}, {304, 0}};
    int polled = 0;
    for (auto [polls, window] : checks) {
        while (polled < polls) {
            Poll();
            ++polled;
            if (polled % 100 == 0) Feed("M1:0,1");  // keep the finger from the stuck guard
        }
        EXPECT_EQ(m_device->GetRateWindow(), window) << "after " << polls << " polls";
    }
    EXPECT_EQ(m_device->GetEventCount(), 0u);  // restarted with the window
}

TEST_F(TouchJoystickTest, PanAndZoomLockOnlyBeyondTheirThresholds)
{
    struct Case {
        const char* first;  // the first movement decides
        const char* second;  // the other gesture
        const char* buttons1;
        const char* buttons2;
    };
    // Fingers at landscape (100, 100) and (100, 200). A drag of 24 gives p = 5 (no lock), 24.5
    // gives p = 5.1 (pan locks). Spreading the fingers by 47 gives z = 9.99 (no lock), by 48
    // z = 10.2 (zoom locks).
    const Case cases[] = {
        {"M1:100,124 M2:200,124", "M1:50,124 M2:250,124", "0001000000", "0000100000"},
        {"M1:100,124.5 M2:200,124.5", "M1:50,124.5 M2:250,124.5", "0001000000", "0001000000"},
        {"M1:76.5,100 M2:223.5,100", "M1:76.5,200 M2:223.5,200", "0000100000", "0001000000"},
        {"M1:76,100 M2:224,100", "M1:76,200 M2:224,200", "0000100000", "0000100000"},
    };
    for (const Case& c : cases) {
        MakeDevice();
        m_device->Reset();
        Feed("B1:100,100 B2:200,100");
        Poll();
        Feed(c.first);
        EXPECT_EQ(Poll(), c.buttons1) << c.first;
        Feed(c.second);
        EXPECT_EQ(Poll(), c.buttons2) << c.first << " then " << c.second;
        Feed("E1 E2");
        Poll();
        EXPECT_FALSE(m_device->IsPanLocked());
        EXPECT_FALSE(m_device->IsZoomLocked());
    }
}

TEST_F(TouchJoystickTest, WithTheSingleFingerFlagASecondFingerBecomesThePrimary)
{
    MakeDevice();
    g_bTouchSingleFinger = true;
    Feed("T1 B1:100,100");
    Poll();
    Feed("B2:150,300");
    EXPECT_EQ(Poll(), "0000000000");  // no gesture, no zoom; the newer finger is not yet held 2 polls
    EXPECT_FLOAT_EQ(Axis(0), 300.0f);
    EXPECT_FLOAT_EQ(Axis(1), 150.0f);
    EXPECT_FLOAT_EQ(Axis(16), 0.0f);
    // Once the flag is cleared, one finger waits out the counter before it is primary again.
    g_bTouchSingleFinger = false;
    Feed("E1");
    EXPECT_EQ(Poll(), "0000000000");
    EXPECT_FLOAT_EQ(Axis(0), 300.0f);  // the vacated record gives no position
    EXPECT_EQ(Poll(), "1100000010");
    EXPECT_FLOAT_EQ(Axis(0), 300.0f);
}

TEST_F(TouchJoystickTest, TwoFingersWithATapCountOfTwoAreADoubleTapForOnePoll)
{
    MakeDevice();
    Feed("T2 B1:100,100 B2:100,200");
    EXPECT_EQ(Poll()[7], '0');  // the fingers are counted after the tap test
    EXPECT_EQ(Poll()[7], '1');
    EXPECT_EQ(Poll()[7], '0');  // the tap count is 1 now
}

TEST_F(TouchJoystickTest, APinchRestartMeasuresFromTheCurrentPositions)
{
    MakeDevice();
    Feed("B1:100,100 B2:100,200");
    Poll();
    Feed("M1:100,50 M2:100,250");
    Poll();
    EXPECT_FLOAT_EQ(Axis(16), -21.250637f);
    g_bTouchPinchRestart = true;
    Poll();
    EXPECT_FALSE(g_bTouchPinchRestart);
    EXPECT_FLOAT_EQ(Axis(16), 0.0f);
    EXPECT_FLOAT_EQ(m_device->GetFinger(0).start[0], 50.0f);
}

TEST_F(TouchJoystickTest, ResetEmptiesTheQueueAtOnceAndClearsTheFingersAtTheNextPoll)
{
    MakeDevice();
    Feed("T1 B1:100,200");
    Poll();
    Feed("M1:100,230 B2:0,0");
    m_device->Reset();
    EXPECT_EQ(GetTouchQueue().GetCount(), 0u);
    EXPECT_EQ(m_device->GetActiveFingerCount(), 1u);  // the logic thread's state waits for the poll
    Feed("B3:50,60");  // after the reset: kept
    HeardEvents().clear();
    EXPECT_EQ(Poll(), "0100000010");  // the tap count went with the reset
    EXPECT_EQ(m_device->GetActiveFingerCount(), 1u);
    EXPECT_EQ(m_device->GetFinger(0).uId, 3u);
    // Current and previous values were both cleared: only what differs from zero is reported.
    std::vector<uint32_t> axes;
    for (const XInputEvent& e : HeardEvents())
        if (e.uKind == kInputControlAxis) axes.push_back(e.uControl);
    EXPECT_EQ(axes, (std::vector<uint32_t>{0, 1, 10, 11}));
}

TEST_F(TouchJoystickTest, ListenersHearChangedAxesThenChangedButtons)
{
    MakeDevice();
    Feed("T1 B1:100,200");
    Poll();
    const XInputEvent expected[] = {
        {2, 1, 0, 0, std::bit_cast<uint32_t>(200.0f)}, {2, 1, 1, 0, std::bit_cast<uint32_t>(100.0f)},
        {2, 1, 10, 0, std::bit_cast<uint32_t>(200.0f)}, {2, 1, 11, 0, std::bit_cast<uint32_t>(100.0f)},
        {2, 0, 1, 0, 1}, {2, 0, 8, 0, 1},
    };
    ASSERT_EQ(HeardEvents().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(std::memcmp(&HeardEvents()[i], &expected[i], sizeof(XInputEvent)), 0) << "event " << i;
    HeardEvents().clear();
    Poll();  // held two polls: the touch button now shows
    ASSERT_EQ(HeardEvents().size(), 1u);
    EXPECT_EQ(HeardEvents()[0].uControl, 0u);
    HeardEvents().clear();
    Poll();  // nothing changed
    EXPECT_TRUE(HeardEvents().empty());
    EXPECT_EQ(m_device->RemoveListener(&RecordEvent), S_OK);
    EXPECT_EQ(m_device->RemoveListener(&RecordEvent), E_FAIL);
    EXPECT_EQ(m_device->AddListener(nullptr), E_POINTER);
}

std::vector<std::pair<uint32_t, uint32_t>>& Calls()
{
    static std::vector<std::pair<uint32_t, uint32_t>> s_calls;
    return s_calls;
}

HRESULT RecordCallback(IXInputDevice*, XControlRecord* pRecord)
{
    Calls().push_back({pRecord->uControl, pRecord->uState});
    return S_OK;
}

TEST_F(TouchJoystickTest, ButtonCallbacksHearTheirButtonsChanges)
{
    MakeDevice();
    Calls().clear();
    XControlRecord one{kInputDeviceAny, kInputControlButton, 0, 1, 0, {}};
    XControlRecord tap{kInputDeviceJoystick, kInputControlButton, 0, 0, 0, {}};
    XControlRecord axis{kInputDeviceJoystick, kInputControlAxis, 0, 0, 0, {}};
    XControlRecord other{3, kInputControlButton, 0, 1, 0, {}};
    EXPECT_EQ(m_device->RegisterControlCallback(&RecordCallback, &one), S_OK);
    EXPECT_EQ(m_device->RegisterControlCallback(&RecordCallback, &tap), S_OK);
    EXPECT_EQ(m_device->RegisterControlCallback(&RecordCallback, &axis), S_OK);  // never called
    EXPECT_EQ(m_device->RegisterControlCallback(&RecordCallback, &other), E_FAIL);
    Feed("T1 B1:100,200");
    Poll();
    Feed("E1");
    Poll();
    EXPECT_EQ(Calls(), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {1, 0}, {0, 1}}));
    // Removal compares the first 20 bytes, the state the device wrote included.
    EXPECT_EQ(m_device->RemoveControlCallback(&RecordCallback, &one), S_OK);
    tap.uState = 0;
    EXPECT_EQ(m_device->RemoveControlCallback(&RecordCallback, &tap), E_FAIL);
    tap.uState = 1;
    EXPECT_EQ(m_device->RemoveControlCallback(&RecordCallback, &tap), S_OK);
    EXPECT_EQ(m_device->RemoveControlCallback(&RecordCallback, &other), E_FAIL);
}

TEST_F(TouchJoystickTest, StateListsAreTenButtonsAndTwentyTwoAxesOnceInitialised)
{
    QimPtr<XJoystickDeviceIPhone> device =
        static_cast<XJoystickDeviceIPhone*>(static_cast<IXInputDevice*>(QimCreateInstance(CLSID_XJoystickDeviceIPhone)));
    uint32_t n = 7;
    EXPECT_EQ(device->GetButtons(&n), nullptr);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(device->Poll(nullptr), E_FAIL);  // not initialised
    DebugCapture capture;
    EXPECT_EQ(device->Init(), S_OK);
    EXPECT_EQ(capture.Text(), "\nJoystick iphone init");
    EXPECT_NE(device->GetButtons(&n), nullptr);
    EXPECT_EQ(n, 10u);
    EXPECT_NE(device->GetAxes(&n), nullptr);
    EXPECT_EQ(n, 22u);
    EXPECT_EQ(device->GetPovs(&n), nullptr);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(device->GetExtraValues(&n), nullptr);
    EXPECT_EQ(device->GetDeviceType(), kInputDeviceJoystick);
    EXPECT_EQ(device->GetDeviceState(), static_cast<IXDeviceState*>(device.get()));
    EXPECT_FALSE(device->IsDisconnected());
    EXPECT_TRUE(device->AllFingersUp());
    EXPECT_FALSE(device->WasPolled());
    EXPECT_EQ(device->Poll(nullptr), S_OK);
    EXPECT_TRUE(device->WasPolled());
}

TEST_F(TouchJoystickTest, AFifthFingerIsNotedAndTwoFingersClearTheAllUpFlag)
{
    MakeDevice();
    Feed("B1:1,1 B2:2,2");
    Poll();
    EXPECT_FALSE(m_device->AllFingersUp());
    EXPECT_FALSE(m_device->HasFifthFinger());
    Feed("B3:3,3 B4:4,4 B5:5,5");
    EXPECT_EQ(Poll()[2], '0');  // three-finger button: only at exactly three after the walk
    EXPECT_TRUE(m_device->HasFifthFinger());
    Feed("E5 E4");
    EXPECT_EQ(Poll()[2], '1');
    Feed("E1 E2 E3");
    Poll();
    EXPECT_TRUE(m_device->AllFingersUp());
}

}  // namespace
