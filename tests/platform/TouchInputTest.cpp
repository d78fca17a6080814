/*
 * Feeds hand-made SDL events through the touch input code and reads back what lands in the shared
 * touch queue. A position goes from window pixels, or from a finger's fractions, to the 480 x 320
 * view and from there to the queue's own axes, where x runs against the view's y and y along its
 * x. The queue, the touches held down, the view size and the screen rotation are global, so the
 * fixture sets them up again before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/SdlTouchInput.h"
#include "platform/TouchWindowMapping.h"
#include "src/app/input/XTouchQueue.h"
#include "src/core/object/XViewGlobals.h"

namespace {

// Copies the waiting events and empties the queue by setting its count to 0; without that, the
// next call would return the same events again. The tap count is read but not cleared.
std::vector<XTouchEvent> TakeQueue(uint32_t* pTapCount = nullptr)
{
    std::vector<XTouchEvent> events;
    GetTouchQueue().Drain([&](XTouchQueueState& q) {
        events.assign(q.aEvents, q.aEvents + q.uCount);
        if (pTapCount) *pTapCount = q.uTapCount;
        q.uCount = 0;
    });
    return events;
}

class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CancelSdlTouches();  // no touch left down by an earlier test
        // Comes after the cancel, so that any lift the cancel puts into the queue is dropped too.
        GetTouchQueue().RequestReset();
        g_fScreenRotation = 0.0f;
        g_ViewWidth = 480;
        g_ViewHeight = 320;
    }
    void TearDown() override { g_fScreenRotation = 0.0f; }
};

TEST_F(TouchInputTest, WindowPointsReachTheQueueMirroredWhileTheScreenIsRotated)
{
    // A window of 960 x 640 pixels over the 480 x 320 view: pixel (200, 100) is the view point
    // (100, 50), queued as (320 - 50, 100) = (270, 100); a rotated screen mirrors it into
    // (320 - 270, 480 - 100) = (50, 380).
    const std::pair<float, XQueuePoint> cases[] = {
        {0.0f, {270, 100}}, {90.0f, {50, 380}}, {180.0f, {50, 380}}, {270.0f, {50, 380}}, {-90.0f, {270, 100}},
    };
    // The rotation works as a switch and not as an angle: 90, 180 and 270 give the same mirrored
    // point, while -90 leaves the point as 0 does.
    for (auto [rotation, expected] : cases) {
        g_fScreenRotation = rotation;
        XQueuePoint p = WindowToQueuePoint(200, 100, 960, 640);
        QueueTouchBegan(7, p.x, p.y);
        std::vector<XTouchEvent> events = TakeQueue();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FLOAT_EQ(events[0].x, expected.x) << "rotation " << rotation;
        EXPECT_FLOAT_EQ(events[0].y, expected.y) << "rotation " << rotation;
    }
}

TEST_F(TouchInputTest, TheMappingScalesTheWindowAndKeepsPointsInsideIt)
{
    struct Case {
        float wx, wy, ww, wh;
        XQueuePoint expected;
    };
    // Queue x is 320 minus the scaled window y, and queue y is the scaled window x. For (0.25,
    // 0.5) in a 1 x 1 window the view point is (120, 160), which gives (320 - 160, 120) = (160,
    // 120). The point (-50, 700) is first held to the window's bottom left corner, view point (0,
    // 320), and ends at (0, 0).
    const Case cases[] = {
        {0, 0, 960, 640, {320, 0}},        // top left: the far end of the queue's x
        {960, 640, 960, 640, {0, 480}},    // bottom right
        {-50, 700, 960, 640, {0, 0}},      // outside: the nearest edge
        {0.25f, 0.5f, 1, 1, {160, 120}},   // fractions of the window
        {100, 50, 0, 0, {270, 100}},       // no window size: view points
    };
    for (const Case& c : cases) {
        XQueuePoint p = WindowToQueuePoint(c.wx, c.wy, c.ww, c.wh);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.wx << "," << c.wy;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.wx << "," << c.wy;
    }
}

// The default device number 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events
// that SDL makes from touches.
SDL_Event MouseButton(uint32_t type, uint8_t button, int x, int y, uint8_t clicks, uint32_t which = 0)
{
    SDL_Event e;
    // SDL_Event is a union, so the whole of it is cleared before one member is filled; fields not
    // set here then read as 0.
    std::memset(&e, 0, sizeof e);
    e.button.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    e.button.which = which;
    return e;
}

// The state is SDL's mask of the buttons held during the move, not a single button number.
SDL_Event MouseMotion(int x, int y, uint32_t state, uint32_t which = 0)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    e.motion.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's pixels.
// (0.5, 0.25) is the view point (240, 80) and so the queue point (320 - 80, 240) = (240, 240).
SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(TouchInputTest, TheLeftMouseButtonIsOneFingerAndFingersAreFingers)
{
    struct Case {
        SDL_Event event;
        bool touch;
    };
    // The order matters: a move or lift counts only while its touch is down, so each press stands
    // before the events that follow it up.
    const Case cases[] = {
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 480, 320, 2), true},
        {MouseMotion(240, 320, SDL_BUTTON_LMASK), true},
        {MouseMotion(10, 10, 0), false},                                 // no button held
        {MouseMotion(10, 10, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), false},  // made from a touch
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1, 1), false},
        {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 240, 320, 2), true},
        {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f), true},
        {Finger(SDL_FINGERMOTION, 3, 1.0f, 1.0f), true},
        {Finger(SDL_FINGERUP, 3, 1.0f, 1.0f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(QueueSdlTouchEvent(c.event, 960, 640), c.touch) << c.event.type;
    uint32_t tapCount = 0;
    std::vector<XTouchEvent> events = TakeQueue(&tapCount);
    // id, down, moved, x, y: the mouse at the view's centre (160, 240), moved to (160, 120);
    // the finger at (240, 240) then (0, 480).
    const uint32_t finger = 0x80000003u;
    // Six of the nine events arrive; the three refused ones leave no trace. SDL's finger 3 is
    // queued as 3 with the top bit set, and a lift carries the position (0, 0) instead of its own.
    const XTouchEvent expected[] = {
        {kMouseTouchId, 1, 0, {}, 160, 240}, {kMouseTouchId, 1, 1, {}, 160, 120}, {kMouseTouchId, 0, 0, {}, 0, 0},
        {finger, 1, 0, {}, 240, 240},        {finger, 1, 1, {}, 0, 480},          {finger, 0, 0, {}, 0, 0},
    };
    // Stops the test on a wrong count, since the loop below indexes both arrays by the same
    // number.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].uId, expected[i].uId) << i;
        EXPECT_EQ(events[i].bDown, expected[i].bDown) << i;
        EXPECT_EQ(events[i].bMoved, expected[i].bMoved) << i;
        EXPECT_FLOAT_EQ(events[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(events[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(tapCount, 1u);  // the finger's; the mouse's double click gave 2 before it
}

SDL_Event WindowEvent(uint8_t what)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(TouchInputTest, FocusLossOrLeavingTheWindowCancelsTheTouchesDown)
{
    const uint32_t finger = 0x80000005u;
    // Both causes must behave alike. The second round also shows that the first left no touch
    // down, because its opening cancel has to return false again.
    for (uint8_t cancel : {uint8_t(SDL_WINDOWEVENT_FOCUS_LOST), uint8_t(SDL_WINDOWEVENT_LEAVE)}) {
        EXPECT_FALSE(QueueSdlTouchEvent(WindowEvent(cancel), 960, 640)) << "nothing down: nothing to cancel";
        EXPECT_TRUE(QueueSdlTouchEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 100, 1), 960, 640));
        EXPECT_TRUE(QueueSdlTouchEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f), 960, 640));
        // The mouse moves after the finger went down, yet it still ends first: the order of the
        // ends follows the presses, not the latest event.
        EXPECT_TRUE(QueueSdlTouchEvent(MouseMotion(240, 320, SDL_BUTTON_LMASK), 960, 640));
        // Gaining focus is a window event too, but it must leave both touches down for the cancel
        // that follows.
        EXPECT_FALSE(QueueSdlTouchEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 960, 640));
        EXPECT_TRUE(QueueSdlTouchEvent(WindowEvent(cancel), 960, 640));
        // The cancelled touches are gone: their later moves and lifts queue nothing.
        QueueSdlTouchEvent(MouseMotion(10, 10, SDL_BUTTON_LMASK), 960, 640);
        QueueSdlTouchEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10, 1), 960, 640);
        QueueSdlTouchEvent(Finger(SDL_FINGERMOTION, 5, 0.0f, 0.0f), 960, 640);
        QueueSdlTouchEvent(Finger(SDL_FINGERUP, 5, 0.0f, 0.0f), 960, 640);
        // The mouse at (270, 100), moved to (160, 120); the finger at
        // (240, 240); then both end, in the order they began.
        const XTouchEvent expected[] = {
            {kMouseTouchId, 1, 0, {}, 270, 100}, {finger, 1, 0, {}, 240, 240}, {kMouseTouchId, 1, 1, {}, 160, 120},
            {kMouseTouchId, 0, 0, {}, 0, 0},     {finger, 0, 0, {}, 0, 0},
        };
        // Emptying the queue here also lets the second round start with none of these events.
        std::vector<XTouchEvent> events = TakeQueue();
        ASSERT_EQ(events.size(), std::size(expected)) << int(cancel);
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].uId, expected[i].uId) << i;
            EXPECT_EQ(events[i].bDown, expected[i].bDown) << i;
            EXPECT_EQ(events[i].bMoved, expected[i].bMoved) << i;
            EXPECT_FLOAT_EQ(events[i].x, expected[i].x) << i;
            EXPECT_FLOAT_EQ(events[i].y, expected[i].y) << i;
        }
    }
    // A move or lift of a touch that never began queues nothing either.
    QueueSdlTouchEvent(MouseMotion(10, 10, SDL_BUTTON_LMASK), 960, 640);
    QueueSdlTouchEvent(Finger(SDL_FINGERUP, 9, 0.0f, 0.0f), 960, 640);
    EXPECT_TRUE(TakeQueue().empty());
    // The cancel has nothing to end, so neither the move nor the lift above made a touch that is
    // held down.
    EXPECT_EQ(CancelSdlTouches(), 0u);
}

}  // namespace
