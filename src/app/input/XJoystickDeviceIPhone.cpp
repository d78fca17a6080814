/*
 * Turns queued touches into button and axis values and tells callbacks and listeners what changed.
 * Poll runs the steps in a fixed order: inside Drain it saves the last values and feeds the events
 * into the finger table, then it ages the fingers, chooses the primary finger or gesture, sets the
 * axes and reports. The steps hand their results on through members, so each needs the ones before
 * it. Active fingers stay packed at the front of m_fingers, which lets records 0 and 1 stand for
 * the first two.
 */
#include "src/app/input/XJoystickDeviceIPhone.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "src/core/object/QimDebug.h"
#include "src/core/text/FormatString.h"

QIM_DEFINE_GUID(CLSID_XJoystickDeviceIPhone, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x11,
                0x06);

bool g_bTouchSingleFinger = false;
bool g_bTouchPinchRestart = false;
bool g_bTouchActive = false;
uint32_t g_uTouchGestureMode = 4;

namespace {

// Buttons.
constexpr uint32_t kTap = 0, kOneFinger = 1, kThreeFingers = 2, kPan = 3, kZoom = 4, kPinchOut = 5, kPinchIn = 6,
                   kDoubleTap = 7, kStillPress = 8;
// Axes.
constexpr uint32_t kPosition = 0, kMovement = 6, kFirstStart = 10, kTwoFingerMove = 12, kDrag = 14, kPinch = 16;

// The pinch scale: finger distances in points to the pinch axis's units.
constexpr float kPinchScale = 0.001700051f;
// In pinch axis units, where one point of finger distance is about 0.2125 (0.001700051 * 125). The
// buttons therefore need a change of about 471 points, and the zoom lock about 47.
constexpr float kPinchButtonThreshold = 100.0f;
constexpr float kZoomLockThreshold = 10.0f;
// In percent of GetTouchScreenWidth: 5 is a drag of 24 points out of 480.
constexpr float kPanLockThreshold = 5.0f;

// Polls of the event-rate window and the stuck-finger guards.
constexpr uint32_t kRateWindowPolls = 30;
constexpr uint32_t kRateWindows = 4;
constexpr uint32_t kStillPollsBeforeEnd = 60;
constexpr uint32_t kStillPollsBeforeDrop = 150;
constexpr uint32_t kBusyEventRate = 20;

// RemoveFinger looks at the first nine records, as the table compacts into them.
constexpr uint32_t kRemovableRecords = kTouchFingers - 1;

float Distance(const float a[2], const float b[2])
{
    float dx = a[0] - b[0], dy = a[1] - b[1];
    return std::sqrt(dx * dx + dy * dy);
}

// Makes the current position the new start, so the finger's drag, and its part in the pinch, are
// measured from zero again.
void Restart(XTouchFinger& f)
{
    f.start[0] = f.current[0];
    f.start[1] = f.current[1];
}

}  // namespace

uint32_t GetTouchScreenWidth() { return 480; }

QIM_BEGIN_INTERFACE_MAP(XJoystickDeviceIPhone)
QIM_INTERFACE_ENTRY(IID_IXInputDevice, IXInputDevice)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXInputDevice)
QIM_INTERFACE_ENTRY(IID_IXDeviceState, IXDeviceState)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XJoystickDeviceIPhone, XInputDevice, &CLSID_XJoystickDeviceIPhone, kClassKindPlain, nullptr)

HRESULT XJoystickDeviceIPhone::Init()
{
    WriteDebugOutput("\nJoystick iphone init");
    std::memset(m_buttons, 0, sizeof m_buttons);
    std::memset(m_axes, 0, sizeof m_axes);
    std::memset(m_prevButtons, 0, sizeof m_prevButtons);
    std::memset(m_prevAxes, 0, sizeof m_prevAxes);
    // Until this is set, Poll fails and GetButtons and GetAxes give null with a count of 0.
    m_bInitialised = true;
    return S_OK;
}

const uint8_t* XJoystickDeviceIPhone::GetButtons(uint32_t* pCount)
{
    if (pCount) *pCount = m_bInitialised ? kTouchButtons : 0;
    // This is the live array, not a copy: the next Poll writes over it.
    return m_bInitialised ? m_buttons : nullptr;
}

const float* XJoystickDeviceIPhone::GetAxes(uint32_t* pCount)
{
    if (pCount) *pCount = m_bInitialised ? kTouchAxes : 0;
    return m_bInitialised ? m_axes : nullptr;
}

const uint32_t* XJoystickDeviceIPhone::GetPovs(uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return nullptr;
}

const uint32_t* XJoystickDeviceIPhone::GetExtraValues(uint32_t* pCount)
{
    if (pCount) *pCount = 0;
    return nullptr;
}

HRESULT XJoystickDeviceIPhone::RegisterControlCallback(XControlCallback pfn, const XControlRecord* pRecord)
{
    if (!pfn || !pRecord) return E_POINTER;
    if (pRecord->uDeviceType != kInputDeviceJoystick && pRecord->uDeviceType != kInputDeviceAny) return E_FAIL;
    CallbackEntry entry{pfn, *pRecord};
    // Stored as joystick whichever of the two types was given, so an entry registered as "any" can
    // be removed as "joystick" and the other way round. Registering twice stores two entries, and
    // both are called.
    entry.record.uDeviceType = kInputDeviceJoystick;
    m_callbacks.push_back(entry);
    return S_OK;
}

HRESULT XJoystickDeviceIPhone::RemoveControlCallback(XControlCallback pfn, const XControlRecord* pRecord)
{
    if (!pRecord) return E_POINTER;
    if (pRecord->uDeviceType != kInputDeviceJoystick && pRecord->uDeviceType != kInputDeviceAny) return E_FAIL;
    XControlRecord key = *pRecord;
    key.uDeviceType = kInputDeviceJoystick;
    auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(), [&](const CallbackEntry& e) {
        // Only the leading key bytes are compared, so fields beyond them may differ from those at
        // registration. Of equal entries, the first is removed.
        return e.pfn == pfn && std::memcmp(&e.record, &key, kControlRecordKeyBytes) == 0;
    });
    if (it == m_callbacks.end()) return E_FAIL;
    m_callbacks.erase(it);
    return S_OK;
}

HRESULT XJoystickDeviceIPhone::AddListener(XInputListener pfn)
{
    if (!pfn) return E_POINTER;
    m_listeners.push_back(pfn);
    return S_OK;
}

HRESULT XJoystickDeviceIPhone::RemoveListener(XInputListener pfn)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), pfn);
    if (it == m_listeners.end()) return E_FAIL;
    m_listeners.erase(it);
    return S_OK;
}

// Leaves the finger table and the values alone. The next Poll finds the request in the queue state
// and calls ApplyReset before it takes any events.
void XJoystickDeviceIPhone::Reset() { m_pQueue->RequestReset(); }

void XJoystickDeviceIPhone::ApplyReset()
{
    std::memset(m_buttons, 0, sizeof m_buttons);
    std::memset(m_axes, 0, sizeof m_axes);
    // The previous values are cleared as well, so a button that was down goes to 0 without a
    // change being reported.
    std::memset(m_prevButtons, 0, sizeof m_prevButtons);
    std::memset(m_prevAxes, 0, sizeof m_prevAxes);
    for (XTouchFinger& f : m_fingers) f.bActive = 0;
    m_uActive = 0;
    m_uHandled = 0;
}

XTouchFinger* XJoystickDeviceIPhone::FindActive(uint32_t id, uint32_t records)
{
    // Records left behind by the compaction keep their ids: only active ones are fingers.
    for (uint32_t i = 0; i < records; ++i)
        if (m_fingers[i].bActive && m_fingers[i].uId == id) return &m_fingers[i];
    return nullptr;
}

void XJoystickDeviceIPhone::Recount()
{
    m_uActive = 0;
    // Adds the flags up as numbers, so bActive must be exactly 0 or 1.
    for (const XTouchFinger& f : m_fingers) m_uActive += f.bActive;
}

void XJoystickDeviceIPhone::DropAllFingers()
{
    for (XTouchFinger& f : m_fingers) f.bActive = 0;
    m_uActive = 0;
}

void XJoystickDeviceIPhone::AddFinger(uint32_t id, float x, float y)
{
    // The first free record, which holds only because RemoveFinger closes every gap. A gap would
    // make this overwrite an active finger.
    uint32_t record = m_uActive;
    if (m_uActive == 4) {
        m_bFifthFinger = true;
    } else if (m_uActive >= 5) {
        DropAllFingers();  // a sixth finger: the table starts again with it
        record = 0;
    }
    XTouchFinger& f = m_fingers[record];
    f = XTouchFinger{};
    f.uId = id;
    f.bActive = 1;
    f.start[0] = f.current[0] = f.previous[0] = y;  // landscape: the long side is x
    f.start[1] = f.current[1] = f.previous[1] = x;
    ++m_uEvents;
    Recount();
}

void XJoystickDeviceIPhone::RemoveFinger(uint32_t id)
{
    // An id without an active finger changes nothing and is not counted as an event, so a repeated
    // ended event does no harm.
    if (XTouchFinger* f = FindActive(id, kRemovableRecords)) {
        if (f->uPollsHeld == 0) WriteDebugOutput("\nXInput - touch ended before it was polled");
        f->bActive = 0;
        f->uId = 0;
        ++m_uEvents;
        // Moves the gap up one record at a time: with A, B, C and B removed, C is copied to record
        // 1 and record 2 is marked free. Stopping at nine records keeps i + 1 inside the table.
        for (uint32_t i = 0; i < kRemovableRecords; ++i) {
            if (m_fingers[i].bActive) continue;
            m_fingers[i] = m_fingers[i + 1];
            m_fingers[i + 1].bActive = 0;
        }
    }
    Recount();
}

void XJoystickDeviceIPhone::CountRateWindow()
{
    // Each window is longer than the last: the first closes on the 31st poll, the second 61 polls
    // later. Without events the window number stays put. The event count runs on through all four
    // windows and then starts again from zero.
    if (++m_uRatePolls <= kRateWindowPolls * (m_uWindow + 1)) return;
    m_uRatePolls = 0;
    if (m_uEvents && ++m_uWindow == kRateWindows) {
        m_uEvents = 0;
        m_uWindow = 0;
    }
}

// Takes at most one began or ended event per touch and poll, and leaves the others queued in
// order. If began and ended for touch 7 arrive together, began is handled now and ended at the
// next poll, so even the shortest touch is seen as a finger for one poll.
void XJoystickDeviceIPhone::TakeEvents(XTouchQueueState& queue)
{
    // A move waits only behind a began event of its touch that also waits; any other move of
    // a touch without a finger (ended, or dropped by a guard) can never be handled.
    uint32_t waitingBegans[XTouchQueueState::kEntries];
    uint32_t waiting = 0;
    auto isWaiting = [&](uint32_t id) { return std::find(waitingBegans, waitingBegans + waiting, id) != waitingBegans + waiting; };
    m_uHandled = 0;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < queue.uCount; ++i) {
        const XTouchEvent e = queue.aEvents[i];
        bool stays;
        if (e.bMoved) {
            if (XTouchFinger* f = FindActive(e.uId, kTouchFingers)) {
                f->current[0] = e.y;
                f->current[1] = e.x;
                // Measured from the previous move, not from the last poll: after moves of 3 and 4
                // points in one poll, the delta is 4. It keeps that value while the finger rests.
                f->delta[0] = e.y - f->previous[0];
                f->delta[1] = e.x - f->previous[1];
                f->previous[0] = e.y;
                f->previous[1] = e.x;
                f->uPollsStill = 0;
                stays = false;
            } else {
                // Example: ended, began and moved for one id in the same poll. Ended removes the
                // finger, began waits, and the move must wait with it or the new finger would miss
                // it.
                stays = isWaiting(e.uId);
                if (!stays) {
                    char line[64];
                    WriteDebugOutput(FormatString(line, sizeof line, "*** qim cant find finger id 0x%x\n", e.uId));
                }
            }
        } else {
            bool seen = std::find(m_auHandled, m_auHandled + m_uHandled, e.uId) != m_auHandled + m_uHandled;
            // m_auHandled has room for ten ids, so began and ended events of further touches wait
            // for the next poll.
            stays = seen || m_uHandled == kTouchFingers;
            if (stays) {
                if (e.bDown) waitingBegans[waiting++] = e.uId;
            } else {
                m_auHandled[m_uHandled++] = e.uId;
                if (e.bDown)
                    AddFinger(e.uId, e.x, e.y);
                else
                    RemoveFinger(e.uId);
            }
        }
        if (stays) queue.aEvents[kept++] = e;
    }
    queue.uCount = kept;
}

void XJoystickDeviceIPhone::AgeFingers()
{
    // Counts began and ended events, not moves. The division is whole: to exceed 20 takes 21
    // events in the first window and 42 in the second.
    uint32_t rate = m_uEvents / (m_uWindow + 1);
    for (XTouchFinger& f : m_fingers) {
        if (!f.bActive) continue;
        ++f.uPollsHeld;
        // TakeEvents sets this to 0 on a move, so a finger that moved in this poll stands at 1
        // here.
        ++f.uPollsStill;
        // A finger that stops reporting while others are busy has most likely been lost.
        if (f.uPollsStill > kStillPollsBeforeEnd && rate > kBusyEventRate) m_pQueue->Push({f.uId, 0, 0, {0, 0}, 0, 0});
        // Drops every finger, not just the still one, and whatever the event rate. The rest of the
        // loop then finds no active records.
        if (f.uPollsStill > kStillPollsBeforeDrop) DropAllFingers();
    }
}

void XJoystickDeviceIPhone::ChooseFingers()
{
    g_bTouchActive = m_uActive != 0;
    m_buttons[kStillPress] = 0;
    switch (m_uActive) {
    case 0:
        // A short touch becomes a tap when it is lifted. Began in poll 1 gives one poll held;
        // ended in poll 2 leaves no finger, and as 1 <= 2 the tap is set. In poll 3 the primary is
        // -1 and the tap goes off. A finger held for three polls gives no tap here.
        m_buttons[kTap] = m_iPrimary >= 0 && m_uPrimaryHeld <= 2;
        m_iPrimary = -1;
        m_bGesture = false;
        m_buttons[kThreeFingers] = 0;
        m_bAllUp = true;
        break;
    case 1:
        if (m_uSingleFingerCounter == 0 || g_bTouchSingleFinger) {
            m_iPrimary = 0;
            const XTouchFinger& f = m_fingers[0];
            if (f.uPollsHeld < 2) m_buttons[kTap] = 0;
            m_buttons[kOneFinger] = 1;
            // Possible only in the first nine polls of a touch, while the last movement is under 2
            // points on both axes.
            if (f.uPollsHeld < 10 && std::fabs(f.delta[0]) < 2.0f && std::fabs(f.delta[1]) < 2.0f)
                m_buttons[kStillPress] = 1;
        } else {
            // After two fingers in single-finger mode, one poll is passed over once that mode is
            // off, so the finger left behind does not count as a one-finger press at once.
            --m_uSingleFingerCounter;
            m_buttons[kTap] = 0;
        }
        m_bGesture = false;
        m_buttons[kThreeFingers] = 0;
        break;
    case 2:
        if (!g_bTouchSingleFinger) {
            m_bGesture = true;
            m_iPrimary = -1;
            m_buttons[kTap] = 0;
            m_buttons[kThreeFingers] = 0;
            // Stays false when one of the two fingers is lifted, until none is left.
            m_bAllUp = false;
        } else {
            // The newer finger leads. If both have been held equally long, record 1 is taken.
            m_iPrimary = m_fingers[1].uPollsHeld <= m_fingers[0].uPollsHeld ? 1 : 0;
            m_uSingleFingerCounter = 1;
            if (m_fingers[0].uPollsHeld < 2 || m_fingers[1].uPollsHeld < 2) m_buttons[kTap] = 0;
        }
        break;
    case 3:
        m_buttons[kThreeFingers] = 1;
        [[fallthrough]];
    default:
        m_iPrimary = -1;
        m_bGesture = true;
        break;
    }
    // Kept apart from the record: the compaction may move another finger into it.
    if (m_iPrimary >= 0 && m_fingers[m_iPrimary].bActive) m_uPrimaryHeld = m_fingers[m_iPrimary].uPollsHeld;
}

void XJoystickDeviceIPhone::SetAxes()
{
    // While the single-finger counter runs out, the primary record may have been vacated by
    // the compaction: the finger's position is then not known this poll.
    if (m_iPrimary >= 0 && m_fingers[m_iPrimary].bActive) {
        const XTouchFinger& f = m_fingers[m_iPrimary];
        // In its first poll a finger reports where it went down, even if moves came in with the
        // same batch.
        const float* position = f.uPollsHeld < 2 ? f.start : f.current;
        m_axes[kPosition] = position[0];
        m_axes[kPosition + 1] = position[1];
        m_axes[kMovement] = f.delta[0];
        m_axes[kMovement + 1] = f.delta[1];
        m_axes[kDrag] = f.current[0] - f.start[0];
        m_axes[kDrag + 1] = f.current[1] - f.start[1];
    } else {
        // Only the drag goes back to zero without a primary finger; position and movement keep
        // their last values.
        m_axes[kDrag] = m_axes[kDrag + 1] = 0.0f;
    }
    if (m_uActive) {
        m_axes[kFirstStart] = m_fingers[0].start[0];
        m_axes[kFirstStart + 1] = m_fingers[0].start[1];
    }
}

void XJoystickDeviceIPhone::TwoFingerGesture()
{
    if (!m_bGesture) {
        m_axes[kTwoFingerMove] = m_axes[kTwoFingerMove + 1] = m_axes[kPinch] = 0.0f;
        m_buttons[kPan] = m_buttons[kZoom] = 0;
        // The locks outlast the gesture: lifting one finger and putting it back continues the same
        // pan or zoom. Only an empty screen frees them.
        if (!m_uActive) m_bPanLocked = m_bZoomLocked = 0;
    } else {
        XTouchFinger& a = m_fingers[0];
        XTouchFinger& b = m_fingers[1];
        if (g_bTouchPinchRestart) {
            // Used up only while a gesture is on, so a request made earlier waits for the next
            // one.
            g_bTouchPinchRestart = false;
            Restart(a);
            Restart(b);
        }
        m_axes[kTwoFingerMove] = 1.0f - (a.delta[0] + b.delta[0]) / 2.0f;
        m_axes[kTwoFingerMove + 1] = (a.delta[1] + b.delta[1]) / 2.0f;
        // Replaces the drag from SetAxes, which is why this step has to run after it.
        m_axes[kDrag] = ((a.current[0] - a.start[0]) + (b.current[0] - b.start[0])) / 2.0f;
        m_axes[kDrag + 1] = ((a.current[1] - a.start[1]) + (b.current[1] - b.start[1])) / 2.0f;
        // The halves cancel out, leaving (start distance - current distance) * 0.2125. Fingers
        // going from 100 to 200 points apart give about -21, so spreading is negative and closing
        // is positive.
        m_axes[kPinch] = (Distance(a.start, b.start) * kPinchScale - 0.5f) * 125.0f -
                         (kPinchScale * Distance(a.current, b.current) - 0.5f) * 125.0f;
        bool pan;
        if (m_bPanLocked) {
            pan = true;
        } else if (m_bZoomLocked) {
            pan = false;
        } else {
            float drag = std::sqrt(m_axes[kDrag] * m_axes[kDrag] + m_axes[kDrag + 1] * m_axes[kDrag + 1]);
            float p = drag * 100.0f / static_cast<float>(GetTouchScreenWidth());
            float z = std::fabs(m_axes[kPinch]);
            // Compares the drag in percent with the pinch in axis units; a tie, such as two
            // resting fingers, counts as zoom. Two fingers moving 48 points side by side give p =
            // 10 and z = 0: pan, and locked because 10 > 5.
            pan = z < p;
            if (!pan && z > kZoomLockThreshold) m_bZoomLocked = 1;
            if (pan && p > kPanLockThreshold) m_bPanLocked = 1;
        }
        m_buttons[kPan] = pan;
        m_buttons[kZoom] = !pan;
    }
    m_buttons[kPinchOut] = m_axes[kPinch] < -kPinchButtonThreshold;
    m_buttons[kPinchIn] = m_axes[kPinch] > kPinchButtonThreshold;
    if (m_bGesture && (m_buttons[kPinchOut] || m_buttons[kPinchIn])) {
        // The next poll measures from here, so the button goes off again and a long pinch gives
        // separate presses.
        Restart(m_fingers[0]);  // the pinch is measured again from here
        Restart(m_fingers[1]);
    }
}

void XJoystickDeviceIPhone::Report()
{
    // Indexes rather than iterators: a callback or listener may remove itself.
    for (size_t k = 0; k < m_callbacks.size(); ++k) {
        CallbackEntry& entry = m_callbacks[k];
        uint32_t c = entry.record.uControl;
        // Control callbacks hear of buttons only; axis changes reach the listeners alone.
        if (entry.record.uKind != kInputControlButton || c >= kTouchButtons || m_buttons[c] == m_prevButtons[c]) continue;
        entry.record.uState = m_buttons[c];
        entry.pfn(this, &entry.record);
    }
    for (size_t l = 0; l < m_listeners.size(); ++l) {
        // Copied out because the listener may remove its own entry while changes are still being
        // sent to it.
        XInputListener pfn = m_listeners[l];
        for (uint32_t i = 0; i < kTouchAxes; ++i) {
            if (m_axes[i] == m_prevAxes[i]) continue;
            // The axis value travels as the raw bits of the float, so the listener must cast the
            // bits back: 1.0 arrives as 0x3F800000.
            XInputEvent e{kInputDeviceJoystick, kInputControlAxis, i, 0, std::bit_cast<uint32_t>(m_axes[i])};
            pfn(this, &e);
        }
        for (uint32_t i = 0; i < kTouchButtons; ++i) {
            if (m_buttons[i] == m_prevButtons[i]) continue;
            XInputEvent e{kInputDeviceJoystick, kInputControlButton, i, 0, m_buttons[i]};
            pfn(this, &e);
        }
    }
}

HRESULT XJoystickDeviceIPhone::Poll(IXDeviceState** ppState)
{
    if (ppState) *ppState = nullptr;
    if (!m_bInitialised) return E_FAIL;
    m_pQueue->Drain([this](XTouchQueueState& queue) {
        if (queue.bResetRequested) {
            queue.bResetRequested = false;
            ApplyReset();
        }
        // Must come after the reset and before any button is written, as Report finds changes by
        // comparing with these copies.
        std::memcpy(m_prevButtons, m_buttons, sizeof m_buttons);
        std::memcpy(m_prevAxes, m_axes, sizeof m_axes);
        m_buttons[kTap] = queue.uTapCount != 0;
        // m_uActive is still the count from the last poll here, since this poll's events are taken
        // below.
        if (queue.uTapCount >= 2 && m_uActive >= 2) {
            m_buttons[kDoubleTap] = 1;
            // Brought down to 1 so that the double tap lasts one poll while the tap itself still
            // counts.
            queue.uTapCount = 1;
        } else {
            m_buttons[kDoubleTap] = 0;
        }
        m_buttons[kOneFinger] = 0;
        CountRateWindow();
        TakeEvents(queue);
    });
    // Runs after the events, so a new finger already has one poll held when ChooseFingers and
    // SetAxes test for fewer than 2.
    AgeFingers();
    ChooseFingers();
    SetAxes();
    TwoFingerGesture();
    Report();
    m_bPolled = true;
    if (ppState) *ppState = this;
    return S_OK;
}
