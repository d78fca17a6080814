// The touch screen as a joystick. Once per poll the device takes the touch queue's events
// over into a table of fingers, derives 10 buttons and 22 axes from them and reports every
// change to its control callbacks and listeners.
//
// Buttons: 0 tap (and touching), 1 one finger, 2 three fingers, 3 pan, 4 zoom, 5 pinch out,
// 6 pinch in, 7 two-finger double tap, 8 still press. Axes: 0-1 the primary finger's position,
// 6-7 its last movement, 10-11 the first finger's start, 12-13 the two-finger movement,
// 14-15 the drag, 16 the pinch. Finger positions are landscape points: x is the queued y and
// y the queued x.
#pragma once
#include <vector>

#include "src/app/input/XInputDevice.h"
#include "src/app/input/XTouchQueue.h"

QIM_DECLARE_GUID(CLSID_XJoystickDeviceIPhone);

constexpr uint32_t kTouchButtons = 10;
constexpr uint32_t kTouchAxes = 22;
constexpr uint32_t kTouchFingers = 10;

// The touch layer's values that the game writes: the raw-input translator's single-finger
// flag (a second finger then starts no gesture), the camera's pinch restart (the pinch is
// measured again from the fingers' current positions) and the gesture mode.
extern bool g_bTouchSingleFinger;
extern bool g_bTouchPinchRestart;
// Set while a finger is on the screen.
extern bool g_bTouchActive;
extern uint32_t g_uTouchGestureMode;

// The width that drag distances are measured against.
uint32_t GetTouchScreenWidth();

struct XTouchFinger {
    uint32_t uId;
    uint8_t bActive;
    float start[2];
    float current[2];
    float previous[2];
    float delta[2];  // the last movement
    uint32_t uPollsHeld;
    uint32_t uPollsStill;  // since the last movement
};

class XJoystickDeviceIPhone : public XInputDevice, public IXDeviceState {
    QIM_DECLARE_CLASS(XJoystickDeviceIPhone)
public:
    HRESULT Init() override;
    HRESULT Poll(IXDeviceState** ppState) override;
    HRESULT RegisterControlCallback(XControlCallback pfn, const XControlRecord* pRecord) override;
    HRESULT RemoveControlCallback(XControlCallback pfn, const XControlRecord* pRecord) override;
    HRESULT AddListener(XInputListener pfn) override;
    HRESULT RemoveListener(XInputListener pfn) override;
    IXDeviceState* GetDeviceState() override { return this; }
    uint32_t GetDeviceType() override { return kInputDeviceJoystick; }

    const uint8_t* GetButtons(uint32_t* pCount) override;
    const float* GetAxes(uint32_t* pCount) override;
    const uint32_t* GetPovs(uint32_t* pCount) override;
    const uint32_t* GetExtraValues(uint32_t* pCount) override;

    // Called on the main thread when the application becomes active again: the queue is
    // emptied now, the fingers and values at the next poll.
    void Reset();

    uint32_t GetActiveFingerCount() const { return m_uActive; }
    const XTouchFinger& GetFinger(uint32_t i) const { return m_fingers[i]; }
    bool IsPanLocked() const { return m_bPanLocked != 0; }
    bool IsZoomLocked() const { return m_bZoomLocked != 0; }
    bool HasFifthFinger() const { return m_bFifthFinger; }
    bool AllFingersUp() const { return m_bAllUp; }
    bool WasPolled() const { return m_bPolled; }
    // The event-rate test: finger events counted, and the window they are counted over.
    uint32_t GetEventCount() const { return m_uEvents; }
    uint32_t GetRateWindow() const { return m_uWindow; }

private:
    struct CallbackEntry {
        XControlCallback pfn;
        XControlRecord record;
    };

    void ApplyReset();
    void CountRateWindow();
    void TakeEvents(XTouchQueueState& queue);
    XTouchFinger* FindActive(uint32_t id, uint32_t records);
    void AddFinger(uint32_t id, float x, float y);
    void RemoveFinger(uint32_t id);
    void DropAllFingers();
    void Recount();
    void AgeFingers();
    void ChooseFingers();
    void SetAxes();
    void TwoFingerGesture();
    void Report();

    bool m_bInitialised = false;
    uint8_t m_buttons[kTouchButtons] = {};
    float m_axes[kTouchAxes] = {};
    uint8_t m_prevButtons[kTouchButtons] = {};
    float m_prevAxes[kTouchAxes] = {};
    std::vector<CallbackEntry> m_callbacks;
    std::vector<XInputListener> m_listeners;
    uint8_t m_bPanLocked = 0;
    uint8_t m_bZoomLocked = 0;

    XTouchQueue* m_pQueue = &GetTouchQueue();
    XTouchFinger m_fingers[kTouchFingers] = {};
    uint32_t m_uActive = 0;
    int32_t m_iPrimary = -1;  // a finger record, or -1
    uint32_t m_uPrimaryHeld = 0;  // the primary finger's polls held when it was last chosen
    bool m_bGesture = false;  // fingers A and B are records 0 and 1
    uint32_t m_uSingleFingerCounter = 0;
    bool m_bAllUp = true;
    bool m_bFifthFinger = false;
    bool m_bPolled = false;
    uint32_t m_uEvents = 0;
    uint32_t m_uRatePolls = 0;
    uint32_t m_uWindow = 0;
    uint32_t m_auHandled[kTouchFingers] = {};
    uint32_t m_uHandled = 0;
};
