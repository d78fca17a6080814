/*
 * Collects touch state from joystick messages and hands it on as four pads once per Translate
 * call. Axis messages store the normalised touch position and the analogue bytes; button messages
 * set the touch bits, and a primary touch also walks the region table at that stored position, so
 * position and region state meet in ScanRegions. Translate first passes the pads to the player
 * manager, then moves the regions that follow something and lets go of fixed regions the finger
 * has left. Those later changes therefore show in the pads of the next call. Key bits arrive
 * through an atomic, separate from the message path.
 */
#include "game/match/input/RawInputTranslator.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/GameFlowLink.h"
#include "game/hud/HudMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/Camera.h"
#include "src/app/input/InputService.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/XViewGlobals.h"
#include "src/core/text/FormatString.h"

QIM_DEFINE_GUID(CLSID_RawInputTranslator, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x44, 0x04);

QIM_BEGIN_INTERFACE_MAP(RawInputTranslator)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(RawInputTranslator, Service, &CLSID_RawInputTranslator, nullptr)

float g_fLastTouchX = 0.0f;
float g_fLastTouchY = 0.0f;

namespace {

// Set by the constructor and cleared by the destructor; it does not own the translator.
RawInputTranslator* s_pInstance = nullptr;
// Atomic because the keyboard may be read on another thread. Being static, it accepts key changes
// even while no translator lives.
std::atomic<uint32_t> s_uKeyButtons{0};

// In scan order.
constexpr TouchRegion kRegionTable[RawInputTranslator::kRegions] = {
    {0.333f, 0.333f, 0.333f, 0.333f, "X_FE", 16, 0, 0, 0},
    {0.0f, 0.0f, 0.166f, 0.166f, "PellumPanel", 2, 1, 0, 0},
    {0.625f, 0.0f, 0.125f, 0.166f, "PellumFuse", 3, 1, 0, 0},
    {0.875f, 0.65f, 0.125f, 0.2f, "GoldenDonkey", 15, 0, 0, 0},
    {0.0f, 0.9f, 0.15f, 0.12f, "WindBar", 14, 0, 0, 0},
    {0.875f, 0.9f, 0.125f, 0.1f, "PellumPause", 21, 0, 0, 0},
    {0.875f, 0.0f, 0.333f, 0.166f, "PellumFire", 4, 0, 0, 0},
    {0.666f, 0.0f, 0.2f, 0.4f, "PellumAim", 10, 1, 1, 0},
    {0.666f, 0.0f, 0.4f, 0.4f, "Girder", 11, 1, 0, 0},
    {0.333f, 0.333f, 0.2f, 0.35f, "Target", 12, 1, 0, 0},
    {0.0f, 0.0f, 1.0f, 1.0f, "FingerDefault", 20, 0, 0, 0},
    {0.333f, 0.333f, 0.3f, 0.525f, "PellumJump", 7, 1, 1, 0},
    {0.0f, 0.0f, 0.333f, 1.0f, "PellumLeft", 5, 0, 0, 0},
    {0.666f, 0.0f, 0.333f, 1.0f, "PellumRight", 6, 0, 0, 0},
    {0.333f, 0.666f, 0.333f, 0.333f, "Up", 22, 0, 0, 0},
    {0.0f, 0.333f, 0.333f, 0.333f, "Left", 25, 0, 0, 0},
    {0.666f, 0.333f, 0.333f, 0.333f, "Right", 23, 0, 0, 0},
    {0.333f, 0.0f, 0.333f, 0.333f, "Down", 24, 0, 0, 0},
    {0.333f, 0.333f, 0.333f, 0.333f, "X", 29, 0, 0, 0},
    {0.0f, 0.0f, 0.166f, 0.166f, "O", 28, 0, 0, 0},
    {0.666f, 0.666f, 0.333f, 0.333f, "R2", 26, 0, 0, 0},
};
// These two index kRegionTable directly, so a row inserted above them must shift them too, or the
// tablet shrink lands on other regions.
constexpr uint32_t kAimRow = 7;
constexpr uint32_t kGirderRow = 8;
constexpr float kTabletRegionScale = 0.45f;

// Bits of the regions that follow something on screen.
constexpr uint32_t kBitJump = 7, kBitAim = 10, kBitGirder = 11, kBitTarget = 12;
// During a match a press of these stops the scan.
constexpr uint32_t kMatchStopBits = kPadWeaponPanel | kPadFuse | kPadFire | kPadWindBar | kPadGoldenDonkey | kPadPause;

// Touch-device buttons and axes.
constexpr uint32_t kButtonTouch = 0, kButtonOneFinger = 1, kButtonPan = 3, kButtonZoom = 4;
// The ids of the touch device's axes that OnAxis converts; other ids leave the pads unchanged.
constexpr uint32_t kAxisX = 0, kAxisY = 1, kAxisDragX = 14, kAxisDragY = 15, kAxisPinch = 16;

// The limit is symmetric, so -128 never occurs, and the cast drops the fraction: 63.5 becomes 63.
int8_t ClampToByte(float v) { return static_cast<int8_t>(std::clamp(v, -127.0f, 127.0f)); }

// Must name the same bits that PlaceRegion repositions. Translate uses it to keep those regions
// pressed when they move away from under the finger.
bool IsMoving(uint32_t bit) { return bit == kBitJump || bit == kBitAim || bit == kBitGirder || bit == kBitTarget; }

bool IsPaused() { return g_pFlowLink && g_pFlowLink->m_nPauseCount != 0; }

bool IsWeaponPanelOpen() { return TurnLogic::GetInstance() && TurnLogic::GetInstance()->IsWeaponPanelOpen(); }

// The existence of a weapon manager is taken as the sign that a match is running.
bool IsMatch() { return WeaponMan::GetInstance() != nullptr; }

// The click of the aim and target regions.
constexpr int32_t kSampleRegionClick = 88;

void PlayRegionClick(uint32_t bit)
{
    // With the weapon panel open the click stays silent. Without a flow link the bank passed is
    // -1.
    if ((bit == kBitAim || bit == kBitTarget) && !IsWeaponPanelOpen())
        AppLink::PlaySample(g_pFlowLink ? g_pFlowLink->m_hMiscBank : -1, kSampleRegionClick);
}

bool Inside(const TouchRegion& r)
{
    // All four edges are excluded, so a touch exactly on a border does not count as inside.
    return r.x < g_fLastTouchX && g_fLastTouchX < r.x + r.w && r.y < g_fLastTouchY && g_fLastTouchY < r.y + r.h;
}

void SetBit(RawPadState& pad, uint32_t bit, bool on)
{
    if (on)
        pad.uButtons |= 1u << bit;
    else
        pad.uButtons &= ~(1u << bit);
}

uint32_t ActiveFingerCount()
{
    // Without an input service or a device manager the count is 0, which Translate reads as no
    // two-finger touch.
    IXInputDeviceManager* manager = g_pInputService ? g_pInputService->GetDeviceManager() : nullptr;
    if (!manager) return 0;
    uint32_t count = 0;
    IXInputDevice* const* devices = manager->GetActiveDevices(&count);
    for (uint32_t i = 0; devices && i < count; ++i)
        if (auto* touch = dynamic_cast<XJoystickDeviceIPhone*>(devices[i])) return touch->GetActiveFingerCount();
    return 0;
}

// The world coordinate as the upper half of its float (a bfloat16), low byte first.
void PutWorldCoordinate(RawPadState& pad, uint32_t lowIndex, uint32_t highIndex, float world)
{
    // For example 100.0f has the bits 0x42C80000, so the low byte is 0xC8 (-56 when signed) and
    // the high byte is 0x42 (66). The lower 16 bits of the mantissa are lost.
    const uint32_t bits = std::bit_cast<uint32_t>(world);
    pad.aAnalogue[lowIndex] = static_cast<int8_t>(static_cast<uint8_t>(bits >> 16));
    pad.aAnalogue[highIndex] = static_cast<int8_t>(static_cast<uint8_t>(bits >> 24));
}

}  // namespace

RawInputTranslator::RawInputTranslator()
{
    std::copy(std::begin(kRegionTable), std::end(kRegionTable), m_Regions);
    s_pInstance = this;
}

RawInputTranslator::~RawInputTranslator()
{
    UnsubscribeCallback(&m_Subscription);
    // A translator constructed later has already put itself here, and must stay registered when
    // the older one dies.
    if (s_pInstance == this) s_pInstance = nullptr;
}

RawInputTranslator* RawInputTranslator::GetInstance() { return s_pInstance; }

HRESULT RawInputTranslator::HandleMessage(Message* pMessage)
{
    switch (pMessage->m_uId) {
    case kMsgTaskBirth: {
        // The base class handles the birth first; if it fails, nothing is subscribed or resized.
        if (QIM_FAILED(Service::HandleMessage(pMessage))) return E_FAIL;
        if (GameDataMan::IsIPad()) {
            // Only the aim and girder regions shrink: the girder's 0.4 by 0.4 becomes 0.18 by
            // 0.18.
            for (uint32_t row : {kAimRow, kGirderRow}) {
                m_Regions[row].w *= kTabletRegionScale;
                m_Regions[row].h *= kTabletRegionScale;
            }
            g_ViewWidth = 1024;
            g_ViewHeight = 768;
        }
        // Read after the tablet branch has set the view size, since OnAxis divides touch
        // coordinates by these.
        m_fScreenWidth = static_cast<float>(g_ViewWidth);
        m_fScreenHeight = static_cast<float>(g_ViewHeight);
        if (g_pInputService) SubscribeCallback(g_pInputService, this, &m_Subscription, 0);
        for (RawPadState& pad : m_Pads) {
            // No particular player yet; the player manager gives each delivered copy its
            // receiver's serial.
            pad.uSerial = 255;
            pad.uSource = kPadSourceLocal;
        }
        m_bTouched = 0;
        return S_OK;
    }
    case kMsgJoystickButton: {
        auto* m = static_cast<JoystickButtonMessage*>(pMessage);
        m_bTouched = 1;
        OnButton(m->m_uControl, m->m_uDevice, m->m_bPressed != 0);
        return S_OK;
    }
    case kMsgJoystickAxis: {
        auto* m = static_cast<JoystickAxisMessage*>(pMessage);
        m_bTouched = 1;
        // The message carries the float's bit pattern in an integer field, so it is reinterpreted,
        // not converted.
        OnAxis(m->m_uControl, m->m_uDevice, std::bit_cast<float>(m->m_uValue));
        return S_OK;
    }
    default:
        return Service::HandleMessage(pMessage);
    }
}

uint32_t RawInputTranslator::TimedUpdate(uint32_t time)
{
    // Disabling skips only the base class's timed work; the returned interval stays the same.
    if (m_bEnabled) Service::TimedUpdate(time);
    return 20;
}

uint32_t RawInputTranslator::FrameUpdate(uint32_t time)
{
    Service::FrameUpdate(time);
    return 0;
}

void RawInputTranslator::OnButton(uint32_t button, uint32_t padId, bool down)
{
    if (padId >= kPads) return;  // no pad to write
    RawPadState& pad = m_Pads[padId];
    switch (button) {
    case kButtonTouch: SetBit(pad, 1, down); break;
    case kButtonOneFinger: SetBit(pad, 17, down); break;
    case kButtonPan: SetBit(pad, 9, down); break;
    case kButtonZoom: SetBit(pad, 8, down); break;
    default: return;
    }
    // Only the primary touch drives the regions. The scan has no position of its own and uses what
    // the last axis messages stored.
    if (button == kButtonTouch) ScanRegions(pad, down);
}

void RawInputTranslator::ScanRegions(RawPadState& pad, bool down)
{
    // Table order is priority: the first matching region that stops the scan hides those after it,
    // which is why the small regions stand before the large left and right ones.
    for (TouchRegion& region : m_Regions) {
        if (!PlaceRegion(region)) continue;
        if (!Inside(region)) {
            // An exclusive region still held keeps its claim after the finger has moved off it, so
            // later regions are not reached.
            if (region.bPressed && region.bExclusive) break;
            continue;
        }
        TouchRegion* target = &region;
        // The aim and jump regions can overlap on screen. A touch inside either goes to the one
        // whose centre is closer, so the region acted on may differ from the one that was hit.
        if (region.bNearest) {
            float best = 1000000.0f;
            for (TouchRegion& other : m_Regions) {
                if (!other.bNearest) continue;
                const float d = std::hypot(g_fLastTouchX - (other.x + other.w / 2), g_fLastTouchY - (other.y + other.h / 2));
                if (d < best) {
                    best = d;
                    target = &other;
                }
            }
        }
        // While paused, no region is pressed here, but a lift still reaches the release loop
        // below.
        if (IsPaused()) continue;
        const uint32_t mask = 1u << target->uBit;
        if (mask == kPadWindBar && IsWeaponPanelOpen()) continue;
        // Outside a match this region works freely; during one it needs the golden donkey mode.
        if (mask == kPadGoldenDonkey && IsMatch() && !(g_pGameDataMan && g_pGameDataMan->IsGoldenDonkeyMode())) continue;
        SetBit(pad, target->uBit, down);
        if (down) PlayRegionClick(target->uBit);
        // Remembered so that the lift can clear the bit even if the finger is no longer over the
        // region.
        target->bPressed = down;
        // On a lift this ends only the scan; the release loop still runs.
        if (target->bExclusive || (IsMatch() && (mask & kMatchStopBits))) break;
    }
    if (down) return;
    // A lifted finger releases everything it pressed, whichever pad the press went to.
    for (TouchRegion& region : m_Regions) {
        if (!region.bPressed) continue;
        SetBit(m_Pads[0], region.uBit, false);
        region.bPressed = 0;
    }
}

void RawInputTranslator::OnAxis(uint32_t axis, uint32_t padId, float value)
{
    if (padId >= kPads) return;
    RawPadState& pad = m_Pads[padId];
    switch (axis) {
    case kAxisX:
    case kAxisY: {
        const bool horizontal = axis == kAxisX;
        // Touches beyond the screen are pulled to its edge, so the stored position stays within 0
        // to 1.
        const float n = std::clamp(value / (horizontal ? m_fScreenWidth : m_fScreenHeight), 0.0f, 1.0f);
        (horizontal ? g_fLastTouchX : g_fLastTouchY) = n;
        // With a width of 480, a value of 360 gives n = 0.75 and a = 63. The line below then
        // yields (63 + 127) * 480 / 256 = 356.25 as the screen coordinate to convert into the
        // world.
        const int32_t a = static_cast<int32_t>(std::clamp((2.0f * n - 1.0f) * 127.0f, -127.0f, 127.0f));
        float world = static_cast<float>(a + 127) * (horizontal ? 480.0f : 272.0f) / 256.0f;
        if (horizontal)
            AppLink::ScreenToWorldX(&world, 1);
        else
            AppLink::ScreenToWorldY(&world, 1);
        // X goes into bytes 2 and 6, Y into 3 and 7, low byte first; bytes 4 and 5 keep the signed
        // screen position.
        PutWorldCoordinate(pad, horizontal ? 2 : 3, horizontal ? 6 : 7, world);
        pad.aAnalogue[horizontal ? 4 : 5] = static_cast<int8_t>(a);
        break;
    }
    // Half scale: a drag of 240 gives 63, and the byte saturates at 480. The vertical drag
    // saturates at 320.
    case kAxisDragX: pad.aAnalogue[0] = ClampToByte(value / 240.0f * 127.0f * 0.5f); break;
    case kAxisDragY: pad.aAnalogue[1] = ClampToByte(value / 160.0f * 127.0f * 0.5f); break;
    case kAxisPinch: {
        // The integer part's low byte; a value beyond any integer reads as 0.
        const float whole = std::trunc(value);
        // Converting a float outside the integer's range is undefined in C++, hence the check
        // before the cast. A value of 300.7 becomes 300, whose low byte is 44.
        const int64_t i = std::isfinite(whole) && std::fabs(whole) < 1e18f ? static_cast<int64_t>(whole) : 0;
        pad.aAnalogue[8] = static_cast<int8_t>(static_cast<uint8_t>(i));
        break;
    }
    default:
        // The touch device has more axes than the pads carry; anything beyond them is not its.
        if (axis >= kTouchAxes) {
            char line[64];
            WriteDebugOutput(FormatString(line, sizeof(line), "RawInputTranslator: unknown axis %u\n", axis));
        }
        break;
    }
}

void RawInputTranslator::PlacePoint(TouchRegion& region, const float* pWorld)
{
    float screen[3];
    AppLink::WorldToScreen(pWorld, screen);
    // Besides centring the region, this reports the followed point in pad 0. A point at 240 across
    // gives 63; one far off screen stays at 127 or -127.
    m_Pads[0].aAnalogue[11] = ClampToByte(screen[0] * 127.0f / 480.0f);
    m_Pads[0].aAnalogue[12] = ClampToByte(screen[1] * 127.0f / 280.0f);
    region.x = screen[0] / 480.0f - region.w / 2;
    region.y = screen[1] / 280.0f - region.h / 2;
}

bool RawInputTranslator::PlaceRegion(TouchRegion& region)
{
    // On false the rectangle keeps its last values, so callers must test the result before using
    // it.
    switch (region.uBit) {
    case kBitJump: {
        const Pellum* pellum = PellumMan::GetCurrentPellum();
        if (!pellum) return false;
        float screen[3];
        AppLink::WorldToScreen(pellum->GetPosition(), screen);
        m_Pads[0].aAnalogue[9] = ClampToByte(screen[0] * 127.0f / 480.0f);
        m_Pads[0].aAnalogue[10] = ClampToByte(screen[1] * 127.0f / 280.0f);
        if (const Camera* camera = Camera::GetInstance()) {
            const float* zoom = g_pGameDataMan ? g_pGameDataMan->GetDebug().afZoomDistances : nullptr;
            // At the lower limit t is 1 and the region measures 0.30 by 0.525; at the upper limit
            // t is 0 and it measures 0.08 by 0.2625. So it shrinks as the view distance grows.
            // Without a camera the previous size stays.
            const float lo = zoom ? zoom[0] : 0.0f, hi = zoom ? zoom[2] : 0.0f;
            // Equal limits leave no range to measure the zoom in: the region keeps its largest size.
            const float t = hi != lo ? 1.0f - (camera->m_fViewDistance - lo) / (hi - lo) : 1.0f;
            region.w = t * 0.22f + 0.08f;
            region.h = t * 0.2625f + 0.2625f;
        }
        region.x = screen[0] / 480.0f - region.w / 2;
        // Subtracting 0.05 from the half height puts the region's centre that much above the
        // creature, as y grows upwards.
        region.y = screen[1] / 280.0f - (region.h / 2 - 0.05f);
        return true;
    }
    case kBitAim: {
        const HudMan* hud = HudMan::GetInstance();
        if (!hud || !hud->IsCursorShown()) return false;
        region.x = hud->m_fCursorX / 480.0f - region.w / 2;
        // The same upward shift as for the jump region, here 0.03 above the cursor.
        region.y = hud->m_fCursorY / 280.0f - (region.h / 2 - 0.03f);
        return true;
    }
    case kBitGirder: {
        const Pellum* pellum = PellumMan::GetCurrentPellum();
        if (!pellum || !(pellum->GetStateWord() & PELLUM_STATE_PLACING_GIRDER)) return false;
        PlacePoint(region, pellum->GetGirderPosition());
        return true;
    }
    case kBitTarget: {
        const TurnLogic* turn = TurnLogic::GetInstance();
        if (!turn || turn->GetState() != kTurnTargeting) return false;
        PlacePoint(region, turn->GetTargetPoint());
        return true;
    }
    // Fixed regions are always in place.
    default: return true;
    }
}

void RawInputTranslator::SetKeyButtons(uint32_t bits, bool down)
{
    // Keeps a caller from touching bits that belong to the touch regions.
    bits &= kKeyButtons;
    if (down) s_uKeyButtons.fetch_or(bits);
    else s_uKeyButtons.fetch_and(~bits);
}

uint32_t RawInputTranslator::GetKeyButtons() { return s_uKeyButtons.load(); }

void RawInputTranslator::Translate()
{
    // The key bits are replaced, not merely added, so a key let go since the last call also
    // disappears from pad 0.
    m_Pads[0].uButtons = (m_Pads[0].uButtons & ~kKeyButtons) | s_uKeyButtons.load();
    if (g_pPlayerMan)
        for (uint32_t id = 0; id < kPads; ++id) g_pPlayerMan->InjectPadState(static_cast<uint8_t>(id), m_Pads[id]);
    for (TouchRegion& region : m_Regions) {
        // A finger sliding off a fixed region releases it; a moving region stays pressed
        // until the finger lifts.
        if (!PlaceRegion(region) || !region.bPressed || IsMoving(region.uBit)) continue;
        // Here the edges count as inside, so a finger resting exactly on a border keeps the region
        // pressed.
        if (g_fLastTouchX < region.x || g_fLastTouchX > region.x + region.w || g_fLastTouchY < region.y ||
            g_fLastTouchY > region.y + region.h) {
            SetBit(m_Pads[0], region.uBit, false);
            region.bPressed = 0;
        }
    }
    const WeaponMan* weapons = WeaponMan::GetInstance();
    // True only while the current weapon is powering up; without a weapon manager or a weapon it
    // is false.
    g_bTouchSingleFinger = weapons && weapons->m_pWeapon && weapons->m_pWeapon->m_nFireState == kWeaponPoweringUp;
    // Exactly two fingers set the bit; a third clears it again.
    SetBit(m_Pads[0], 13, ActiveFingerCount() == 2);
}
