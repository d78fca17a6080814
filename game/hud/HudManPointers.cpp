// What the HUD points with on every frame: the weapon icons over a creature on a movement
// utility and beside the fire button, the arrow that drops onto the current creature when its
// turn comes, and the pointer at the screen's edge towards a round or the creature off the
// screen.
#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Round.h"
#include "game/actors/weapon/Weapon.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/hud/HudMan.h"
#include "game/world/BaseMesh.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/storage/QimClock.h"

namespace {

constexpr uint8_t kSceneHUD = 17;
constexpr float kPi = 3.14159265f;
// The icons' cells (x, y, w, h) in the 128 x 512 icon sheet, by weapon kind.
constexpr uint16_t kIconCells[HudMan::kKinds][4] = {
    {0, 0, 32, 32},    {32, 160, 32, 32}, {32, 0, 32, 32},   {64, 0, 32, 32},   {32, 352, 32, 32}, {96, 0, 32, 32},
    {32, 32, 32, 32},  {0, 32, 32, 31},   {96, 32, 32, 32},  {0, 64, 32, 32},   {32, 64, 32, 32},  {64, 64, 32, 32},
    {96, 64, 32, 32},  {0, 96, 32, 32},   {32, 96, 32, 32},  {64, 96, 32, 32},  {0, 448, 32, 32},  {96, 96, 32, 32},
    {0, 385, 32, 30},  {0, 128, 32, 32},  {32, 128, 32, 32}, {64, 128, 32, 32}, {96, 128, 32, 32}, {0, 160, 32, 32},
    {64, 160, 32, 32}, {96, 160, 32, 32}, {0, 192, 32, 32},  {32, 192, 32, 32}, {64, 192, 32, 32}, {0, 224, 32, 32},
    {0, 256, 32, 32},  {32, 224, 32, 32}, {64, 224, 32, 32}, {32, 416, 32, 32}, {64, 32, 32, 32},  {96, 224, 32, 32},
    {32, 256, 32, 32}, {64, 256, 32, 32}, {96, 256, 32, 32}, {0, 288, 32, 32},  {32, 288, 32, 32}, {64, 288, 32, 32},
    {96, 288, 32, 32}, {0, 320, 32, 32},  {32, 320, 32, 32}, {64, 320, 32, 32}, {96, 320, 32, 32}, {0, 352, 32, 32},
    {96, 194, 32, 28},
};
// One time serves both directions: the arrow's drop onto the creature and its climb away.
constexpr float kArrowDropMs = 2000.0f;

// Guards the use of a kind as an index into the cell table or as a frame number.
bool IsKind(int32_t kind) { return kind >= 0 && kind < HudMan::kKinds; }

// The rounds the pointer follows off the screen: the bazooka, the homing missile, the grenade,
// the cluster and banana bombs, the sheep and the kamikaze.
bool IsFollowedRound(int32_t kind)
{
    // The range test relies on the values from Bazooka to BananaBomb being consecutive: a kind
    // inserted between them would be followed as well.
    return (kind >= WeaponKind::Bazooka && kind <= WeaponKind::BananaBomb) || kind == WeaponKind::Sheep ||
           kind == WeaponKind::Kamikaze;
}

bool IsOffScreen(const float* pScreen)
{
    // The screen is 480 by 272, and a point exactly on its edge still counts as visible.
    return pScreen[0] < 0.0f || pScreen[0] > 480.0f || pScreen[1] < 0.0f || pScreen[1] > 272.0f;
}

}  // namespace

// Turns a cell in pixels, counted from the top of the sheet, into fractions counted from the
// bottom. Kind 1, at (32, 160), gets x = 0.25 and y = (512 - 192) / 512 = 0.625, with a size of
// 0.25 by 0.0625. A kind out of range gets the first cell.
void HudMan::IconFrame(int32_t kind, XMath::XCoord2f* pOrigin, XMath::XVector2f* pSize)
{
    const uint16_t* c = kIconCells[IsKind(kind) ? kind : 0];
    *pOrigin = {c[0] / 128.0f, (512.0f - static_cast<float>(c[1] + c[3])) / 512.0f};
    *pSize = {c[2] / 128.0f, c[3] / 512.0f};
}

// Loads one frame per weapon kind in the order of the kinds, which is why SyncWeaponIcons can use
// a kind directly as the frame number. The sprites start disabled.
void HudMan::SetUpIconSprites()
{
    XSpriteSetInstance* icons = m_pIconSprites.get();
    if (!icons || icons->GetSpriteCount() < 3) return;
    for (int32_t k = 0; k < kKinds; ++k)
        IconFrame(k, &icons->GetFrameCoordArray()[k], &icons->GetFrameSizeArray()[k]);
    const XMath::XCoord3f at[3] = {{409.0f, 20.0f, 0.0f}, {409.0f, 20.0f, 0.0f}, {469.0f, 20.0f, 0.0f}};
    const XMath::XVector2f size[3] = {{23.0f, 20.0f}, {19.0f, 18.0f}, {19.0f, 18.0f}};
    for (uint32_t i = 0; i < 3; ++i) {
        icons->GetEnableArray()[i] = 0;
        icons->GetColorArray()[i] = {255, 255, 255, 255};
        icons->GetPositionArray()[i] = at[i];
        icons->GetSizeArray()[i] = size[i];
        icons->GetFrameNumberArray()[i] = 0;
    }
}

// Sprite 0 is the icon over the creature and sprite 1 the one beside the fire button. Each call
// decides anew which of them show.
void HudMan::SyncWeaponIcons()
{
    XSpriteSetInstance* icons = m_pIconSprites.get();
    if (!icons || icons->GetSpriteCount() < 3) return;
    uint8_t* enabled = icons->GetEnableArray();
    // Cleared before any early return below, so an icon whose reason has gone doesn't linger.
    enabled[0] = enabled[1] = enabled[2] = 0;
    const Pellum* p = PellumMan::GetCurrentPellum();
    if (!p) return;
    const int32_t slot = PellumMan::GetInstance() ? PellumMan::GetInstance()->GetSelectedIndex() : -1;
    // The range test also keeps the shift within the 32 bits of the mask.
    const bool labelShown = slot >= 0 && slot < 32 && (GetLabelMask() & (1u << slot)) != 0;
    if (p->IsOnMovementUtility() && labelShown) {
        const int32_t held = p->m_Rec.m_nWeaponKind.v;
        // With nothing in hand (-1) the icon shows the weapon used last.
        const int32_t kind = held != -1 ? held : p->GetLastWeapon();
        if (IsKind(kind)) {
            const float at[3] = {p->GetPosition()[0], p->GetPosition()[1] + 23.0f, p->GetPosition()[2]};
            float screen[3] = {};
            AppLink::WorldToScreen(at, screen);
            const float* zoom = g_pGameDataMan ? g_pGameDataMan->GetDebug().afZoomDistances : nullptr;
            // z runs from 0 at the nearest zoom distance to 1 at the furthest, and the icon
            // shrinks from 15 by 14 to 6 by 5; halfway it is 10.5 by 9.5. Without usable distances
            // z is 0, which also avoids a division by zero.
            const float span = zoom ? zoom[2] - zoom[0] : 0.0f;
            const float z = span > 0.0f ? std::clamp((CameraDistance() - zoom[0]) / span, 0.0f, 1.0f) : 0.0f;
            icons->GetPositionArray()[0] = {screen[0], screen[1], 0.0f};
            icons->GetSizeArray()[0] = {15.0f - 9.0f * z, 14.0f - 9.0f * z};
            icons->GetFrameNumberArray()[0] = static_cast<uint8_t>(kind);
            enabled[0] = 1;
        }
    }
    // Beside the fire button, the weapon that the next shot fires.
    XMeshInstance* fire = GetMesh(kMeshFire);
    const WeaponMan* weapons = WeaponMan::GetInstance();
    const TurnLogic* turn = TurnLogic::GetInstance();
    const Weapon* weapon = weapons ? weapons->m_pWeapon.get() : nullptr;
    const bool armed = weapon && weapon->m_nFireState != kWeaponUnarmed;
    // The icon goes with the button: no visible button, an unarmed weapon or a used golden donkey
    // leaves it off.
    if (fire && fire->IsVisible() && armed && !(turn && turn->HasUsedGoldenDonkey())) {
        const int32_t kind = weapon->m_nKind;
        if (IsKind(kind)) {
            icons->GetFrameNumberArray()[1] = static_cast<uint8_t>(kind);
            enabled[1] = 1;
        }
    }
}

// Creates the turn arrow and the edge pointer from the same mesh. Both start hidden, and either
// may be missing, so every later use checks for null.
void HudMan::MakeArrows()
{
    m_pArrow = CreateMeshInstance("PaperArrow", kSceneHUD);
    m_pPointer = CreateMeshInstance("PaperArrow", kSceneHUD);
    const XMath::XVector3f scale = {3.0f, 3.0f, 3.0f}, upright = {0.0f, 0.0f, 0.0f};
    for (XMeshInstance* arrow : {m_pArrow.get(), m_pPointer.get()}) {
        if (!arrow) continue;
        arrow->SetScale(&scale, 0);
        arrow->SetRotation(&upright, 0);
        arrow->SetVisible(false);
    }
    if (m_pArrow) {
        int32_t id = kMeshNoAnim;
        m_pArrow->PlayAnimByName("PlayArrow", kMeshPlayLoop, 1.0f, &id);
    }
    if (m_pPointer) m_pPointer->SetColour(1.0f, 0.0f, 0.0f, 1.0f);
    // Zero means that no drop is timed; ArrowFall then sets the deadline on its next call.
    m_uArrowDeadline = 0;
    m_bPointerOn = false;
}

// Decides whether there is something to point at, and stores the place and angle that UpdateArrows
// then draws.
void HudMan::UpdateOffscreenPointer()
{
    // Off by default, so each early return below leaves the pointer hidden.
    m_bPointerOn = false;
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (turn && turn->HasSkippedWithGoldenDonkey()) return;
    float target[3] = {}, screen[3] = {};
    bool found = false;
    const WeaponMan* weapons = WeaponMan::GetInstance();
    // A followed round off the screen takes precedence. If it is in view, the current creature is
    // tried instead.
    if (const Round* round = weapons ? weapons->GetActiveRound() : nullptr; round && IsFollowedRound(round->GetKind())) {
        std::copy_n(round->GetPosition(), 3, target);
        AppLink::WorldToScreen(target, screen);
        found = IsOffScreen(screen);
    }
    if (!found) {
        const Pellum* p = PellumMan::GetCurrentPellum();
        if (!p) return;
        std::copy_n(p->GetPosition(), 3, target);
        AppLink::WorldToScreen(target, screen);
        if (!IsOffScreen(screen)) return;
    }
    // The direction from the screen centre, its depth counted in the length.
    const float dx = screen[0] - 240.0f, dy = screen[1] - 136.0f, dz = screen[2];
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Guards the division below when the target projects exactly onto the centre.
    if (length <= 0.0f) return;
    m_bPointerOn = true;
    // Pulls the pointer back inside the screen with a margin of 25 at the sides and 12 above and
    // below: a target at (600, 100) is marked at (455, 100).
    m_afPointer[0] = std::clamp(screen[0], 25.0f, 455.0f);
    m_afPointer[1] = std::clamp(screen[1], 12.0f, 260.0f);
    m_afPointer[2] = 0.0f;
    m_fPointerAngle = PointerAngle(dx / length, dy / length);
}

// Returns the arrow's height as a share of its full drop, and times the movement itself. A wanted
// arrow goes from 1 to 0, fast at first and slowly at the end: with 1000 of 2000 ms left it is at
// 0.125. An unwanted one runs from 0 to 1.
float HudMan::ArrowFall(uint32_t now)
{
    if (m_uArrowDeadline == 0) m_uArrowDeadline = now + static_cast<uint32_t>(kArrowDropMs);
    float remaining = 0.0f;
    // The signed difference gives the right order even when the millisecond counter wraps before
    // the deadline.
    if (static_cast<int32_t>(now - m_uArrowDeadline) >= 0) {
        if (!m_bArrowWanted) {
            // The climb is over, so the arrow is hidden and the deadline cleared for the next
            // drop. A wanted arrow keeps its expired deadline and rests at 0.
            m_uArrowDeadline = 0;
            if (m_pArrow) m_pArrow->SetVisible(false);
        }
    } else {
        remaining = static_cast<float>(m_uArrowDeadline - now);
    }
    const float share = remaining / kArrowDropMs;
    return m_bArrowWanted ? share * share * share : (1.0f - share) * (1.0f - share) * (1.0f - share);
}

void HudMan::UpdateArrows()
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    // Without a current creature the arrows may still show.
    const bool visible = !p || p->m_bShownHere != 0;
    if (m_pArrow) {
        // An arrow no longer wanted isn't hidden here, because ArrowFall has to finish its climb
        // first.
        if (m_bArrowWanted) m_pArrow->SetVisible(visible);
        if (m_pArrow->IsVisible()) {
            const float f = ArrowFall(static_cast<uint32_t>(GetMilliseconds()));
            // At f = 0.125 the arrow hangs 34 world units above its anchor. The alpha below is 1 -
            // f, so it becomes solid as it lands and fades as it leaves.
            const float world[3] = {m_afArrowAnchor[0], m_afArrowAnchor[1] + 272.0f * f, 0.0f};
            float screen[3] = {};
            AppLink::WorldToScreen(world, screen);
            const XMath::XVector3f at = {screen[0], screen[1], 0.0f};
            m_pArrow->SetPosition(&at, 0);
            m_pArrow->SetColour(m_afArrowColour[0], m_afArrowColour[1], m_afArrowColour[2], 1.0f - f);
        }
    }
    if (!m_pPointer) return;
    if (!m_bPointerOn) {
        m_pPointer->SetVisible(false);
        return;
    }
    const XMath::XVector3f at = {m_afPointer[0], m_afPointer[1], m_afPointer[2]}, turn = {0.0f, 0.0f, m_fPointerAngle};
    m_pPointer->SetPosition(&at, 0);
    m_pPointer->SetRotation(&turn, 0);
    m_pPointer->SetVisible(visible);
}

// Turns a direction into the mesh's rotation, linearly in dx without trigonometry. Straight down
// gives 0, left gives -pi / 2, right gives pi / 2 and up gives pi.
float HudMan::PointerAngle(float dx, float dy)
{
    if (dx <= 0.0f) {
        const float a = dx * kPi / 2.0f;
        // For a direction to the upper left the angle is mirrored: dx = -0.5 gives -pi / 4 below
        // the centre and pi + pi / 4 above it.
        return dy > 0.0f ? kPi - a : a;
    }
    const float a = kPi - dx * kPi / 2.0f;
    return dy < 0.0f ? kPi - a : a;
}
