/*
 * Moves the view over the level. Input changes the pan and the wanted distance; Update then
 * chooses what to frame, limits centre and distance to the level, and calls Apply, which eases the
 * scene camera's eye towards centre plus pan. The level's centre and half size come from
 * ResetToLevel, and the slack, how far the centre may move from the level's centre, is shared by
 * input, Update and Apply. The view works without a scene camera too, but then no eye is moved.
 */
#include "game/world/Camera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "game/actors/crates/CrateMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/WeaponMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/hud/BaseTutorial.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "net/NetworkMan.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/scene/XCamera.h"

QIM_DEFINE_GUID(CLSID_Camera, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x61, 0x13);

QIM_BEGIN_INTERFACE_MAP(Camera)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Camera, BaseEntity, &CLSID_Camera)

namespace {

// Minimums start here and maximums at its negative, so a minimum above its maximum means that
// nothing was framed.
constexpr float kEmptyBox = 9999999.0f;
constexpr float kBoxMargin = 8.0f;
// An ease is the share of the remaining way covered in one update. From the least to the greatest
// takes about twenty steps.
constexpr float kEaseMin = 0.09f, kEaseMax = 0.25f, kEaseStep = 0.008f, kDragEase = 0.5f;
constexpr float kMinLevelDistance = 160.0f;
// Above the level; the water's and the lava's camera margins beside it are both this wide.
constexpr float kLevelMargin = 100.0f;
constexpr float kCavernTopMargin = 16.0f;
// Activities at this level and above are framed.
constexpr uint32_t kFramedActivityLevel = 3;
constexpr uint32_t kMiscSoundCamera = 3;

// The largest coordinate or distance a restored block may hold (2^23).
constexpr float kFarthestValue = 8388608.0f;

// Weapon kinds.
constexpr int32_t kWeaponConcreteDonkey = 16;
constexpr int32_t kWeaponVorsheen = 34;

// Near, middle, far: the game-setup store's, else the phone's (tools and tests without one).
const float* ZoomDistances()
{
    static const float kPhone[3] = {95.0f, 217.5f, 340.0f};
    return g_pGameDataMan ? g_pGameDataMan->GetDebug().afZoomDistances : kPhone;
}

// Limits as the view uses them: the upper one wins should the lower pass it.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

bool IsTargeting()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    return turn && turn->GetState() == kTurnTargeting;
}

// Kinds whose rounds come from the sky or far away: the view widens while they act.
bool IsDistantWeapon(int32_t kind)
{
    // Counts only together with a running activity, which IsWideView tests.
    switch (kind) {
    case 1: case 6: case 17: case 20: case 21: case 35: case 40: return true;
    default: return false;
    }
}

bool GoldenDonkeySkipped()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    return turn && g_pGameDataMan && g_pGameDataMan->IsGoldenDonkeyMode() &&
           (turn->GetFlags() & kTurnGoldenDonkeyUsed);
}

bool CrateDropInView()
{
    const CrateMan* crates = CrateMan::GetInstance();
    if (!crates) return false;
    const CrateMan::State& s = crates->m_State;
    // States 1 to 3 count outright. State 4 counts only while the dropped crate still has vertical
    // speed; otherwise the answer is whether any crate is falling.
    const int32_t state = s.m_nDropAnimState.v;
    if (state >= 1 && state <= 3) return true;
    if (state == 4)
        if (const QimPtr<Crate> crate = crates->GetCrate(s.m_nDropRow.v, s.m_nDropSlot.v))
            if (crate->GetVelocity()[1] != 0.0f) return true;
    return crates->IsCrateFalling();
}

}  // namespace

Camera::Camera()
{
    // The task factory fills the object with 0xFA; a camera made otherwise must save the same
    // padding bytes.
    CameraStateBlock& block = *this;
    // Goes through the base-class reference, so only the state block is filled and the object's
    // other members are left alone.
    std::memset(&block, 0xFA, sizeof(block));
    // The guard word's bits as a float, not its numeric value, so unset floats save the same bytes
    // as the reserved words.
    const float guard = std::bit_cast<float>(kStateGuardWord);
    m_vTarget = {guard, guard, guard};
    m_vCentre = {guard, guard};
    m_fDistance = guard;
    m_vPan = m_vPanOrigin = m_vTarget;
    m_fSlackX = m_fSlackY = guard;
    m_uZoomLevel = m_uMode = 0;
    m_fShake = m_fTargetDistance = m_fViewDistance = m_fPinchStartDistance = guard;
    m_bPinching = 0;
    for (uint32_t& w : auReserved) w = kStateGuardWord;
    m_uFollowFlags = 0;
    m_bSnap = 0;
    m_vLevelCentre = m_vLevelHalfSize = m_vCentre;
    m_fEase = m_fZoomEase = guard;
    std::memset(static_cast<void*>(m_Pads), 0, sizeof(m_Pads));
    // Pans and zooms are each player's own: the camera follows replays but is no part of the
    // snapshots that devices compare.
    m_uGroups &= static_cast<uint8_t>(~kTaskGroupTurn);
    s_pInstance = this;
}

Camera::~Camera()
{
    // A camera made later has taken over the pointer, and destroying the older one must not clear
    // it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void Camera::Init()
{
    m_fShake = 0.0f;
    m_uZoomLevel = 0;
    m_fTargetDistance = ZoomDistances()[0];
    m_uMode = kCameraModeFree;
    m_vPan = {0.0f, 0.0f, 0.0f};
    m_vTarget = {0.0f, 0.0f, 0.0f};
    m_vCentre = {0.0f, 1.0f};
    // ResetToLevel at the end raises this to 160 and replaces the centre. Without a landscape it
    // returns early and these values stay.
    m_fDistance = 0.0f;
    m_uFollowFlags = 0;
    m_bSnap = 0;
    m_pSound = BaseSound::CreateAttached(kMiscSoundCamera, 0, false, this);
    m_fEase = kEaseMin;
    m_fZoomEase = 0.25f;
    ResetToLevel();
}

// On the device's own turn or outside a match, a target that moved drops the pan, while the same
// point given again leaves it. On another device's turn a panned camera ignores the target
// altogether.
void Camera::SetTarget(const float* pPoint)
{
    const NetworkMan* net = NetworkMan::GetInstance();
    const tNetPlayer* turnPlayer = net ? net->GetTurnPlayer() : nullptr;
    if (!NetworkMan::IsMatchOpen() || (turnPlayer && turnPlayer->GetFlag(kNetPlayerLocal))) {
        if (pPoint[0] != m_vTarget.x || pPoint[1] != m_vTarget.y || pPoint[2] != m_vTarget.z)
            m_vPan = {0.0f, 0.0f, 0.0f};
    } else if (m_vPan.x != 0.0f || m_vPan.y != 0.0f) {
        // Watching another device's turn: a camera the player has panned stays where it is.
        return;
    }
    m_vTarget = {pPoint[0], pPoint[1], pPoint[2]};
}

void Camera::ResetPan()
{
    if (!IsTargeting()) m_vPan = {0.0f, 0.0f, 0.0f};
}

// Sets only the wanted distance; the view gets there over the following updates.
void Camera::SetZoomLevel(uint32_t level)
{
    if (level > 2) return;  // three distances
    m_fTargetDistance = ZoomDistances()[level];
    m_uZoomLevel = level;
}

void Camera::SetMode(uint32_t mode)
{
    if (mode == m_uMode) return;
    m_uMode = mode;
    if (mode == kCameraModeOverview) {
        // Entering the overview puts the centre and distance of the moment into the pan before the
        // centre is overwritten, so the order matters. Leaving it changes only the mode.
        m_vPan = {m_vCentre.x, m_vCentre.y, m_fDistance};
        m_vCentre = m_vLevelCentre;
    }
}

// With a scene camera this is the eased eye last set, which Apply blends from. Otherwise it is the
// goal, without pan or easing.
XMath::XVector3f Camera::GetEyePosition() const
{
    if (m_pSceneCamera) return *m_pSceneCamera->GetEyePosition();
    return {m_vCentre.x, m_vCentre.y, m_fDistance};
}

void Camera::SetSceneCamera(IXCamera* pCamera)
{
    m_pSceneCamera = pCamera;
    if (!pCamera) return;
    const XMath::XVector3f eye = {m_vCentre.x, m_vCentre.y, m_fDistance};
    // The target is one unit further down z at the same x and y, so the view looks straight at the
    // level's plane. Each place that moves the eye must move the target with it.
    const XMath::XVector3f at = {m_vCentre.x, m_vCentre.y, m_fDistance - 1.0f};
    const XMath::XVector3f up = {0.0f, 1.0f, 0.0f};
    pCamera->SetEyePosition(&eye);
    pCamera->SetTargetPosition(&at);
    pCamera->SetUpVector(&up);
}

void Camera::ResetToLevel()
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (!land) return;
    const float w = land->GetWorldWidth(), h = land->GetWorldHeight();
    const bool cavern = (land->GetFlags() & LANDSCAPE_CAVERN) != 0;
    const float side = cavern ? 0.0f : kLevelMargin;
    const float top = cavern ? kCavernTopMargin : kLevelMargin;
    // The side margin is added at both ends, the top one only above. A level 1000 by 600 in the
    // open gets half size 600, 350 and centre 500, 350, so x runs from -100 to 1100 and y from 0
    // to 700. As a cavern it runs from 0 to 1000 and 0 to 616.
    m_vLevelHalfSize = {w / 2 + side, (h + top) / 2};
    m_vLevelCentre = {w / 2, (h + top) / 2};
    m_vCentre = m_vLevelCentre;
    // Only pushes the camera back; one already further out keeps its distance.
    m_fDistance = std::max(m_fDistance, kMinLevelDistance);
    m_vPan = {0.0f, 0.0f, 0.0f};
    // No slack holds the view on the level's centre until Update works out the real room.
    m_fSlackX = m_fSlackY = 0.0f;
    if (!m_pSceneCamera) return;
    // Set directly, without easing, so the view does not glide in from the previous level.
    const XMath::XVector3f eye = {m_vCentre.x, m_vCentre.y, m_fDistance};
    const XMath::XVector3f at = {m_vCentre.x, m_vCentre.y, m_fDistance - 1.0f};
    m_pSceneCamera->SetEyePosition(&eye);
    m_pSceneCamera->SetTargetPosition(&at);
}

// The size seen at distance 1. Callers multiply it by a distance to get level units, or divide a
// level size by it to get the greatest distance that fits.
void Camera::GetViewSize(float* pWidth, float* pHeight) const
{
    if (m_pSceneCamera) {
        const XProjectionParameters* p = m_pSceneCamera->GetProjectionParameters();
        *pWidth = p->Right - p->Left;
        *pHeight = p->Top - p->Bottom;
    } else {
        *pWidth = 2.0f * AppLink::s_fHalfWidth;
        *pHeight = 2.0f * AppLink::s_fHalfHeight;
    }
}

void Camera::HandleInput(uint32_t, uint32_t playerId, uint32_t)
{
    PadState& pad = m_Pads[0];
    const Player* player =
        playerId != 0xFFFFFFFFu && g_pPlayerMan ? g_pPlayerMan->GetPlayer(playerId) : nullptr;
    // Replayed and remote players steer nothing here: the device's own touches move the view.
    if (!player || (player->m_uFlags & (kPlayerReplay | kPlayerRemoteSource)))
        ReadMergedMenuPads(&pad, &m_Pads[1], kPadReadNormal);
    else
        ReadMenuPad(&pad, kPadReadNormal, static_cast<uint32_t>(player->m_nPadId));
    // Has to come before the first button is read, so that what the tutorial filters out has no
    // effect below.
    if (const BaseTutorial* tutorial = BaseTutorial::GetInstance()) tutorial->FilterPadState(&pad);

    // Switches between the two ends: with the phone's distances 95 goes to 340, while 217.5 and
    // 340 go to 95. The middle distance is never chosen here.
    if (pad.uPressed & kPadWindBar) SetZoomLevel(m_fTargetDistance < ZoomDistances()[1] ? 2 : 0);
    if ((pad.uReleased & (kPadLeft | kPadRight | kPadJump)) && !IsTargeting()) m_vPan = {0.0f, 0.0f, 0.0f};
    if (!(pad.uHeld & kPadPan)) {
        // Follows the pan while no drag is on and stands still during one, so the analogue offset
        // is measured from where the drag began.
        m_vPanOrigin = m_vPan;
        return;
    }
    // The further out the view, the more a drag moves it: g is 0 at distance 100 and 1 at 336,
    // which takes the x factor from 1 to 2.6 and the y factor from about 0.67 to 2.
    const float g = (m_fViewDistance - 100.0f) / 236.0f;
    const float sx = 1.0f + 1.6f * g;
    const float sy = 0.6666667f + 1.3333333f * g;
    const float dx = static_cast<float>(pad.aAnalogue[0]) * sx;
    const float dy = static_cast<float>(pad.aAnalogue[1]) * sy;
    float nx = m_vCentre.x + m_vPanOrigin.x - dx;
    // Only the edge the drag heads for is tested. With centre and level centre 500, slack 20 and
    // no earlier pan, a dx of 30 asks for 470, is held at 480 and leaves a pan of -20. Without the
    // limit the pan would pile up beyond the edge and have to be dragged back first.
    if (dx > 0) nx = std::max(nx, m_vLevelCentre.x - m_fSlackX);
    if (dx < 0) nx = std::min(nx, m_vLevelCentre.x + m_fSlackX);
    float ny = m_vCentre.y + m_vPanOrigin.y - dy;
    if (dy > 0) ny = std::max(ny, m_vLevelCentre.y - m_fSlackY);
    if (dy < 0) ny = std::min(ny, m_vLevelCentre.y + m_fSlackY);
    m_vPan.x = nx - m_vCentre.x;
    m_vPan.y = ny - m_vCentre.y;
}

// Not a plain question: two of the cases also change the wanted distance, so Update calls it once
// and keeps the answer.
bool Camera::IsWideView()
{
    const PellumMan* pellums = PellumMan::GetInstance();
    const int32_t kind = pellums ? pellums->GetCurrentWeaponKind() : -1;
    const float far = ZoomDistances()[2];
    // The wanted distance is untouched here, so the view returns to the player's own once the
    // activities end.
    if (IsDistantWeapon(kind) && g_pActivityMan && g_pActivityMan->GetActivityCount() != 0) return true;
    if (kind == kWeaponConcreteDonkey && GoldenDonkeySkipped()) {
        // Stored as the wanted distance, so the view stays far out after this case has passed.
        m_fTargetDistance = far;
        return true;
    }
    const WeaponMan* weapons = WeaponMan::GetInstance();
    if (kind == kWeaponVorsheen && weapons && weapons->IsVorsheenInPlay()) {
        m_fTargetDistance = far;
        return true;
    }
    return CrateDropInView();
}

uint32_t Camera::Update(uint32_t)
{
    float minX = kEmptyBox, minY = kEmptyBox, maxX = -kEmptyBox, maxY = -kEmptyBox;
    // One point alone gives a box 16 units wide and high, centred on it.
    auto widen = [&](float x, float y) {
        minX = std::min(minX, x - kBoxMargin);
        maxX = std::max(maxX, x + kBoxMargin);
        minY = std::min(minY, y - kBoxMargin);
        maxY = std::max(maxY, y + kBoxMargin);
    };
    if (m_uMode == kCameraModeFollow) {
        const Pellum* current = PellumMan::GetCurrentPellum();
        // A person's turn shows the creature; a computer's also what it sets going.
        const bool targetOnly = (m_uFollowFlags & kCameraFollow) && !(current && current->IsAIControlled());
        if (!targetOnly && g_pActivityMan) {
            // Each owner's record reports a point: an entity's position, or another point an
            // entity keeps (a gas cloud's far corner, a lightning cloud).
            const ActivityMan::State& open = g_pActivityMan->GetState();
            for (int32_t i = 0; i < open.m_nActivities; ++i) {
                const ActivityMan::Activity& a = open.m_Activities[i];
                // Records without an owner have no point to look up, and lower levels do not draw
                // the view.
                if (a.iOwnerId == -1 || a.uLevel < kFramedActivityLevel) continue;
                if (const float* p = TrackedObjectRegistry::LookupPoint(a.iOwnerId)) widen(p[0], p[1]);
            }
        }
        // A target within 0.001 of zero on either axis counts as not set, as after Init, and is
        // left out of the box.
        if ((m_uFollowFlags & kCameraFollow) && std::fabs(m_vTarget.x) > 0.001f && std::fabs(m_vTarget.y) > 0.001f)
            widen(m_vTarget.x, m_vTarget.y);
        // With nothing to frame, the box is put round the present centre, so the camera stays
        // where it is.
        if (minX > maxX) minX = m_vCentre.x - kBoxMargin, maxX = m_vCentre.x + kBoxMargin;
    } else {
        minX = m_vCentre.x - kBoxMargin, maxX = m_vCentre.x + kBoxMargin;
    }
    // Serves both branches: outside follow mode y is never widened, so the centre's y is kept as
    // well.
    if (minY > maxY) minY = m_vCentre.y - kBoxMargin, maxY = m_vCentre.y + kBoxMargin;

    // Opposite corners of the box. With both on screen the camera slows a step each update; with
    // either outside it speeds up, to catch what is leaving the view.
    const float low[3] = {minX, minY, 0.0f}, high[3] = {maxX, maxY, 0.0f};
    if (AppLink::IsOnScreen(low) && AppLink::IsOnScreen(high))
        m_fEase = std::max(m_fEase - kEaseStep, kEaseMin);
    else
        m_fEase = std::min(m_fEase + kEaseStep, kEaseMax);

    // Must come before the next line, since it may change m_fTargetDistance.
    const bool wide = IsWideView();
    m_fViewDistance = wide ? ZoomDistances()[2] : m_fTargetDistance;

    float vw, vh;
    GetViewSize(&vw, &vh);
    const float hw = m_vLevelHalfSize.x, hh = m_vLevelHalfSize.y;
    // Keeps the view from being larger than the level: with half width 600 and a view width of 2
    // at distance 1, the distance stops at 600.
    m_fViewDistance = std::min({m_fViewDistance, 2 * hw / vw, 2 * hh / vh});
    // Half of what the view leaves uncovered. With half width 600, view width 2 and distance 340
    // it is (1200 - 680) / 2 = 260, so the centre may move 260 either way. Zero means the view
    // fills the level.
    m_fSlackX = std::max(0.0f, (2 * hw - vw * m_fViewDistance) / 2);
    m_fSlackY = std::max(0.0f, (2 * hh - vh * m_fViewDistance) / 2);
    m_vCentre.x = Clamp((minX + maxX) / 2, m_vLevelCentre.x - m_fSlackX, m_vLevelCentre.x + m_fSlackX);
    m_vCentre.y = Clamp((minY + maxY) / 2, m_vLevelCentre.y - m_fSlackY, m_vLevelCentre.y + m_fSlackY);
    m_fDistance = m_fViewDistance;
    Apply();
    // Comes last, so a pinch shows from the next update on. In a wide view it is left out, as the
    // distance is not the player's then.
    if (!wide) PinchZoom();
    return 20;
}

void Camera::Apply()
{
    // The pan is added to a local copy; m_vCentre stays the unpanned centre that Update and
    // HandleInput reckon from.
    float x = Clamp(m_vCentre.x + m_vPan.x, m_vLevelCentre.x - m_fSlackX, m_vLevelCentre.x + m_fSlackX);
    float y = Clamp(m_vCentre.y + m_vPan.y, m_vLevelCentre.y - m_fSlackY, m_vLevelCentre.y + m_fSlackY);
    // Overrides the ease Update has just set, so the view keeps up with the finger. After the drag
    // Update brings it down again, to kEaseMax at once if the box is off screen, else step by
    // step.
    if (m_Pads[0].uHeld & kPadPan) m_fEase = kDragEase;
    const XMath::XVector3f e = GetEyePosition();
    float z = m_fDistance;
    // Good for one update: x and y take the goal as it is, and z starts at the goal, so the zoom
    // ease below does not hold it back.
    if (m_bSnap) {
        m_bSnap = 0;
    } else {
        const float k = m_fEase;
        x = x * k + e.x * (1 - k);
        y = y * k + e.y * (1 - k);
        z = m_fDistance * k + e.z * (1 - k);
    }
    // Distance is eased a second time and so closes faster than x and y. With ease 0.09 and zoom
    // ease 0.25, an eye at 100 heading for 200 reaches 109 above and 131.75 here.
    z = m_fDistance * m_fZoomEase + z * (1 - m_fZoomEase);

    float vw, vh;
    GetViewSize(&vw, &vh);
    const float hw = m_vLevelHalfSize.x, hh = m_vLevelHalfSize.y;
    // The eased z still carries part of the old eye's distance, so the level's limit is applied
    // again.
    z = std::min({z, (2 * hw - 1) / vw, 2 * hh / vh});
    // Reckoned from the distance aimed at, not the eased z. HandleInput limits its next drag by
    // this result.
    m_fSlackX = std::max(0.0f, (2 * hw - 1 - vw * m_fViewDistance) / 2);
    m_fSlackY = std::max(0.0f, (2 * hh - vh * m_fViewDistance) / 2);
    // Clamped after easing as well, since the old eye may lie outside the present limits.
    x = Clamp(x, m_vLevelCentre.x - m_fSlackX, m_vLevelCentre.x + m_fSlackX);
    y = Clamp(y, m_vLevelCentre.y - m_fSlackY, m_vLevelCentre.y + m_fSlackY);
    // The slack and the ease are up to date by now, so input works without a scene camera.
    if (!m_pSceneCamera) return;
    const XMath::XVector3f eye = {x, y, z}, at = {x, y, z - 1.0f};
    m_pSceneCamera->SetEyePosition(&eye);
    m_pSceneCamera->SetTargetPosition(&at);
}

void Camera::PinchZoom()
{
    const Pellum* current = PellumMan::GetCurrentPellum();
    // A creature that is turning counts as no pinch, which also ends one under way.
    const float z = current && (current->GetStateWord() & PELLUM_STATE_TURNING)
                        ? 0.0f
                        : static_cast<float>(m_Pads[0].aAnalogue[8]) * 2.5f;
    if (std::fabs(z) < 1.0f || !(m_Pads[0].uHeld & kPadZoom)) {
        m_bPinching = 0;
        return;
    }
    const float nearest = ZoomDistances()[0], farthest = ZoomDistances()[2];
    if (!m_bPinching) {
        m_bPinching = 1;
        // The pinch value is an offset from this start, not a step per update, so it must not be
        // taken again while the pinch lasts.
        m_fPinchStartDistance = m_fTargetDistance;
    } else if (m_fPinchStartDistance + z < nearest || m_fPinchStartDistance + z > farthest) {
        // The touch device measures the pinch again from where the fingers are now.
        g_bTouchPinchRestart = true;
    }
    // From a start of 95 on the phone, an offset of 50 gives 145; one of 300 would give 395, so it
    // is held at 340 and a new measurement is asked for.
    m_fTargetDistance = Clamp(m_fPinchStartDistance + z, nearest, farthest);
}

uint32_t Camera::SaveState(uint8_t* pBuffer)
{
    // The camera's block comes first and the base entity's right behind it. LoadState and
    // CheckState rely on the same order, and the returned size covers both.
    WriteStateBlock(pBuffer, static_cast<const CameraStateBlock&>(*this));
    return sizeof(CameraStateBlock) + BaseEntity::SaveState(pBuffer + sizeof(CameraStateBlock));
}

uint32_t Camera::LoadState(const uint8_t* pBuffer)
{
    // Assigns only the base-class part, so the members outside the block, such as the scene
    // camera, stay as they are.
    static_cast<CameraStateBlock&>(*this) = ReadStateBlock<CameraStateBlock>(pBuffer);
    return sizeof(CameraStateBlock) + BaseEntity::LoadState(pBuffer + sizeof(CameraStateBlock));
}

// A value that is not finite would carry into the eye and from there into every projection;
// so would one so far out (a level is a few thousand units across) that a few drags at its
// distance overflow the pan. A zoom level past the three distances or an unknown mode has no
// meaning.
bool Camera::CheckState(const uint8_t* pBuffer)
{
    // Works on a copy, so a refused block leaves the live camera unchanged.
    const CameraStateBlock b = ReadStateBlock<CameraStateBlock>(pBuffer);
    const float values[] = {b.m_vTarget.x,   b.m_vTarget.y,       b.m_vTarget.z,         b.m_vCentre.x,
                            b.m_vCentre.y,   b.m_fDistance,       b.m_vPan.x,            b.m_vPan.y,
                            b.m_vPan.z,      b.m_vPanOrigin.x,    b.m_vPanOrigin.y,      b.m_vPanOrigin.z,
                            b.m_fSlackX,     b.m_fSlackY,         b.m_fShake,            b.m_fTargetDistance,
                            b.m_fViewDistance, b.m_fPinchStartDistance};
    // The comparison is negated on purpose: NaN fails every comparison, so it is refused here
    // along with the infinities, while v > kFarthestValue would let it pass.
    for (float v : values)
        if (!(std::fabs(v) <= kFarthestValue)) return false;
    if (b.m_uZoomLevel > 2 || b.m_uMode > kCameraModeOverview) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(CameraStateBlock));
}
