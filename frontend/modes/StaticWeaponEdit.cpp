/*
 * Builds and runs the weapon editing window from four sprite sets: box, weapon picture, icons with
 * digits, and padlock. Create fills the fields, and Init then adds the hot spots and builds the
 * sprites from them. A tap on a hot spot steps the caller's integer and triggers the change
 * callback. The digits are not touched there, because FrameUpdate reads the integers again on each
 * frame and redraws from them. That also makes a value changed elsewhere show up by itself.
 */
#include "frontend/modes/StaticWeaponEdit.h"

#include <climits>

#include <cmath>
#include <iterator>

#include "frontend/framework/FrontendGame.h"
#include "frontend/modes/ModeSprites.h"

QIM_DEFINE_GUID(CLSID_StaticWeaponEdit, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x0D, 0x02);

QIM_BEGIN_INTERFACE_MAP(StaticWeaponEdit)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(StaticWeaponEdit, BaseWindow, &CLSID_StaticWeaponEdit)

QimPtr<StaticWeaponEdit> StaticWeaponEdit::Create(const char* pId, int32_t weapon, int32_t* pAmmo, int32_t* pDelay,
                                                  int32_t ammoLimit, const XMath::XVector3f& position,
                                                  int32_t padlockFlag, const QimPtr<FrontEndCallback>& pOnChange,
                                                  BaseWindow* pParent, uint8_t layer)
{
    QimPtr<StaticWeaponEdit> edit = static_cast<StaticWeaponEdit*>(CreateTaskObject(CLSID_StaticWeaponEdit));
    if (!edit) return nullptr;
    edit->m_Position = position;
    edit->m_Id = pId;
    edit->m_nWeapon = weapon >= 0 && weapon < kWeaponCount ? weapon : 0;
    // Both pointers are borrowed and read on each frame, so the integers must outlive the window.
    // A null one shows as 0 and its taps do nothing.
    edit->m_pAmmo = pAmmo;
    edit->m_pDelay = pDelay;
    edit->m_nAmmoLimit = ammoLimit;
    edit->m_uSceneLayer = layer;
    edit->m_pOnChange = pOnChange;
    // The flag is read once, here; a change to it afterwards does not reach this window through
    // this class.
    edit->m_bLocked = !FrontendGame::Get().GetLockFlag(padlockFlag);
    // Joining the parent comes last, so whatever that sets off finds the fields filled in.
    if (pParent) pParent->AddChild(edit);
    return edit;
}

namespace {

using Action = GenericCallback::ZeroParam<StaticWeaponEdit>;

// The hot spots cover the icons: the delay icon is 51 x 58 pixels, the ammo icon 60 x 55, drawn
// at 0.28 and 0.23 of that, both sides doubled.
constexpr float kIconWidthScale = 0.28f * 2.0f;
constexpr float kIconHeightScale = 0.23f * 2.0f;

// The "AmmoDelay" sheet, 128 x 128: digits 0-9, infinity, the ammo icon, the delay icon.
constexpr float kDigitCells[13][4] = {
    {4, 3, 16, 27},   {25, 3, 10, 27},  {43, 3, 17, 27},  {64, 3, 17, 27},  {83, 3, 18, 27},
    {104, 4, 17, 26}, {4, 37, 17, 27},  {24, 37, 16, 26}, {44, 37, 16, 27}, {64, 37, 17, 27},
    {84, 40, 29, 20}, {2, 70, 60, 55},  {72, 68, 51, 58},
};
// These index kDigitCells, after the digits at 0 to 9 and infinity at 10, so the table's order
// must not change.
constexpr uint32_t kAmmoIconFrame = 11, kDelayIconFrame = 12;
// The numbering is shared by kSpriteAt and by the frame and colour lists in BuildSprites; reorder
// them together.
enum Sprite : uint32_t { kAmmoIcon, kAmmoDigit, kDelayIcon, kDelayDigit, kSprites };
// The x and y of the two icons repeat the hot spot centres given in Init, so move both or taps
// will miss the picture.
constexpr XMath::XCoord3f kSpriteAt[kSprites] = {{18, -26, 0}, {18, -28, 0}, {-19, -26, 0}, {-19, -28, 0}};
constexpr XMath::XColor4ub kIconColour = {255, 255, 255, 230};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kChangedColour = {100, 255, 100, 255};
constexpr XMath::XColor4ub kBackingEnabled = {20, 20, 20, 255};
constexpr XMath::XColor4ub kBackingDisabled = {50, 50, 50, 255};

// Scales a cell's pixels to its drawn size: the delay icon, 51 x 58 at 0.28 and 0.23, comes out
// 14.28 x 13.34.
XMath::XVector2f CellSize(uint32_t frame, float kx, float ky)
{
    return {kDigitCells[frame][2] * kx, kDigitCells[frame][3] * ky};
}

}  // namespace

void StaticWeaponEdit::Init()
{
    BaseWindow::Init();
    // The delay spot comes out 28.56 x 26.68, twice the drawn icon on each side.
    AddHotSpot(kDelayHotSpot, false, Action::Make(this, &StaticWeaponEdit::OnChangeDelay), -19.0f, -26.0f,
               51.0f * kIconWidthScale, 58.0f * kIconHeightScale);
    AddHotSpot(kAmmoHotSpot, false, Action::Make(this, &StaticWeaponEdit::OnChangeAmmo), 18.0f, -26.0f,
               60.0f * kIconWidthScale, 55.0f * kIconHeightScale);
    BuildSprites();
}

void StaticWeaponEdit::Shutdown()
{
    // Hidden before the references are dropped, since a release alone removes nothing that is
    // still held elsewhere.
    for (XSpriteSetInstance* p : {m_pBox.get(), m_pDigits.get(), m_pPicture.get(), m_pPadlock.get()})
        if (p) p->SetVisible(false);
    m_pBox = m_pDigits = m_pPicture = m_pPadlock = nullptr;
    BaseWindow::Shutdown();
}

void StaticWeaponEdit::BuildSprites()
{
    IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr;
    const XMath::XVector3f at = GetDisplayPosition();
    const ModeSprites::TextureFrame box[2] = {{{0.0f, 0.5234375f}, {0.96875f, 0.4765625f}},
                                              {{0.0f, 0.0234375f}, {0.96875f, 0.4765625f}}};
    m_pBox = ModeSprites::Make("WindowBox", m_uSceneLayer, node, 2, box, 2, {35.0f, 33.0f});
    if (m_pBox) {
        m_pBox->GetFrameNumberArray()[1] = 1;
        m_pBox->SetPosition(&at, 0);
    }
    // This default cell stays in use when no weapon frame function has been set.
    ModeSprites::TextureFrame cell = {{0.0f, 0.0f}, {0.25f, 0.0625f}};
    if (s_pfnWeaponFrame) s_pfnWeaponFrame(m_nWeapon, &cell.origin, &cell.size);
    m_pPicture = ModeSprites::Make("HudElements_A2", static_cast<uint8_t>(m_uSceneLayer + 1), node, 1, &cell, 1,
                                   {19.0f, 17.0f});
    const XMath::XVector3f picture = {at.x, at.y + 4.0f, at.z};
    if (m_pPicture) m_pPicture->SetPosition(&picture, 0);
    ModeSprites::TextureFrame digits[std::size(kDigitCells)];
    for (size_t f = 0; f < std::size(kDigitCells); ++f)
        digits[f] = ModeSprites::PixelFrame(kDigitCells[f][0], kDigitCells[f][1], kDigitCells[f][2], kDigitCells[f][3],
                                            128.0f, 128.0f);
    const uint8_t top = static_cast<uint8_t>(m_uSceneLayer + 2);
    m_pDigits = ModeSprites::Make("AmmoDelay", top, node, kSprites, digits, std::size(digits), {0.0f, 0.0f});
    if (m_pDigits) {
        m_pDigits->SetPosition(&at, 0);
        // The frames come from the current values, so the first picture is right before any
        // FrameUpdate.
        const uint32_t frames[kSprites] = {kAmmoIconFrame, GetAmmoFrame(), kDelayIconFrame, GetDelayFrame()};
        const XMath::XColor4ub colours[kSprites] = {kIconColour, kWhite, kIconColour, kWhite};
        for (uint32_t s = 0; s < kSprites; ++s) {
            m_pDigits->GetPositionArray()[s] = kSpriteAt[s];
            m_pDigits->GetFrameNumberArray()[s] = static_cast<uint8_t>(frames[s]);
            m_pDigits->GetSizeArray()[s] = CellSize(frames[s], 0.28f, 0.23f);
            m_pDigits->GetColorArray()[s] = colours[s];
        }
    }
    m_pPadlock = ModeSprites::Make("Padlock", top, node, 1, &ModeSprites::kWholeTexture, 1, {38.4f, 32.0f});
    if (m_pPadlock) m_pPadlock->SetPosition(&at, 0);
}

void StaticWeaponEdit::UpdateSprites(bool ammoPressed, bool delayPressed, uint32_t now)
{
    const bool visible = IsVisible();
    const XMath::XVector3f at = GetDisplayPosition();
    if (m_pBox) {
        m_pBox->SetPosition(&at, 0);
        m_pBox->SetVisible(visible);
        m_pBox->GetColorArray()[0] = m_bEnabled ? kBackingEnabled : kBackingDisabled;
    }
    if (m_pPicture) {
        const XMath::XVector3f picture = {at.x, at.y + 4.0f, at.z};
        m_pPicture->SetPosition(&picture, 0);
        m_pPicture->SetVisible(visible);
    }
    if (m_pPadlock) {
        m_pPadlock->SetPosition(&at, 0);
        m_pPadlock->SetVisible(visible && m_bLocked);
    }
    // The other three sets are finished by now, so missing digits cost only the digits and icons.
    if (!m_pDigits) return;
    m_pDigits->SetPosition(&at, 0);
    m_pDigits->SetVisible(visible && !m_bLocked);
    const uint32_t ammo = GetAmmoFrame(), delay = GetDelayFrame();
    m_pDigits->GetFrameNumberArray()[kAmmoDigit] = static_cast<uint8_t>(ammo);
    m_pDigits->GetFrameNumberArray()[kDelayDigit] = static_cast<uint8_t>(delay);
    // Digit cells differ in width, so the size has to follow the frame: "1" is 10 pixels and draws
    // 3.9 wide, "0" is 16 and draws 6.24. This also replaces the smaller scale set in
    // BuildSprites.
    m_pDigits->GetSizeArray()[kAmmoDigit] = CellSize(ammo, 0.39f, 0.34f);
    m_pDigits->GetSizeArray()[kDelayDigit] = CellSize(delay, 0.39f, 0.34f);
    m_pDigits->GetColorArray()[kAmmoDigit] = m_bAmmoChanged ? kChangedColour : kWhite;
    m_pDigits->GetColorArray()[kDelayDigit] = m_bDelayChanged ? kChangedColour : kWhite;
    // One pulse lasts 2 pi x 75, about 471 ms.
    const float c = std::cos(static_cast<float>(now) / 75.0f);
    const std::pair<uint32_t, bool> icons[] = {{kAmmoIcon, ammoPressed}, {kDelayIcon, delayPressed}};
    for (auto [sprite, pressed] : icons) {
        const uint32_t frame = sprite == kAmmoIcon ? kAmmoIconFrame : kDelayIconFrame;
        // Starts from the cell on each frame, so pulses and presses never add up. With a pulse of
        // 1 the delay icon swings between 13.28 and 15.28 wide; pressed, it is 12.28.
        XMath::XVector2f size = CellSize(frame, 0.28f, 0.23f);
        if (m_bEnabled) {
            if (pressed) size = {size.x - 2.0f, size.y};
            else size = {size.x + m_fPulse * c, size.y + m_fPulse * 0.5f * c};
        }
        m_pDigits->GetSizeArray()[sprite] = size;
        const XMath::XCoord3f base = kSpriteAt[sprite];
        m_pDigits->GetPositionArray()[sprite] = {base.x, base.y - (m_bEnabled && pressed ? 1.0f : 0.0f), base.z};
    }
}

uint32_t StaticWeaponEdit::FrameUpdate(uint32_t clock)
{
    const uint32_t next = BaseWindow::FrameUpdate(clock);
    const bool ammoPressed = TakeHotSpotTap(kAmmoHotSpot, false);
    const bool delayPressed = TakeHotSpotTap(kDelayHotSpot, false);
    UpdateSprites(ammoPressed, delayPressed, clock);
    const bool live = IsVisible() && m_bEnabled && !m_bLocked;
    EnableHotSpot(kDelayHotSpot, live);
    EnableHotSpot(kAmmoHotSpot, live);
    return next;
}

int32_t StaticWeaponEdit::NextDelay(int32_t delay)
{
    // INT_MAX is caught because adding one to it would overflow.
    return delay == kMaxDigit || delay == INT_MAX ? 0 : delay + 1;
}

int32_t StaticWeaponEdit::NextAmmo(int32_t ammo, int32_t limit)
{
    // With a limit of 3 the steps run 2, 3, 0. With none they run 8, 9, -1, 0. A limit above 9 is
    // not reached from below, as 9 turns to -1 first.
    if (ammo == -1 || (limit > 0 && ammo == limit)) return 0;
    if (ammo == kMaxDigit) return -1;
    return ammo == INT_MAX ? 0 : ammo + 1;
}

void StaticWeaponEdit::OnChangeDelay()
{
    if (!m_pDelay) return;
    *m_pDelay = NextDelay(*m_pDelay);
    // Triggered after the write, so the callback already finds the new delay in the caller's
    // integer.
    if (m_pOnChange) m_pOnChange->Trigger("Change Delay", -1);
}

void StaticWeaponEdit::OnChangeAmmo()
{
    // Without a value there is no step and no report either.
    if (!m_pAmmo) return;
    *m_pAmmo = NextAmmo(*m_pAmmo, m_nAmmoLimit);
    if (m_pOnChange) m_pOnChange->Trigger("Change Ammo", -1);
}

void StaticWeaponEdit::SetChangedHighlight(bool ammoChanged, bool delayChanged)
{
    m_bAmmoChanged = ammoChanged ? 1 : 0;
    m_bDelayChanged = delayChanged ? 1 : 0;
}

uint32_t StaticWeaponEdit::GetAmmoFrame() const
{
    // The cast turns -1 into 4294967295, so infinite ammo and anything above 9 both land on the
    // infinity frame.
    const uint32_t value = m_pAmmo ? static_cast<uint32_t>(*m_pAmmo) : 0;
    return value < kInfinityFrame ? value : kInfinityFrame;
}

uint32_t StaticWeaponEdit::GetDelayFrame() const
{
    // Delay has no infinity, so -1 or 12 shows as 9; the stored value is left alone.
    const uint32_t value = m_pDelay ? static_cast<uint32_t>(*m_pDelay) : 0;
    return value < kMaxDigit ? value : kMaxDigit;
}
