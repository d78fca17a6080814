#include "frontend/modes/StaticWeaponEdit.h"

#include <climits>

#include "frontend/framework/FrontendGame.h"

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
    edit->m_pAmmo = pAmmo;
    edit->m_pDelay = pDelay;
    edit->m_nAmmoLimit = ammoLimit;
    edit->m_uSceneLayer = layer;
    edit->m_pOnChange = pOnChange;
    edit->m_bLocked = !FrontendGame::Get().GetLockFlag(padlockFlag);
    if (pParent) pParent->AddChild(edit);
    return edit;
}

namespace {

using Action = GenericCallback::ZeroParam<StaticWeaponEdit>;

// The hot spots cover the icons: the delay icon is 51 x 58 pixels, the ammo icon 60 x 55, drawn
// at 0.28 and 0.23 of that, both sides doubled.
constexpr float kIconWidthScale = 0.28f * 2.0f;
constexpr float kIconHeightScale = 0.23f * 2.0f;

}  // namespace

void StaticWeaponEdit::Init()
{
    BaseWindow::Init();
    AddHotSpot(kDelayHotSpot, false, Action::Make(this, &StaticWeaponEdit::OnChangeDelay), -19.0f, -26.0f,
               51.0f * kIconWidthScale, 58.0f * kIconHeightScale);
    AddHotSpot(kAmmoHotSpot, false, Action::Make(this, &StaticWeaponEdit::OnChangeAmmo), 18.0f, -26.0f,
               60.0f * kIconWidthScale, 55.0f * kIconHeightScale);
}

uint32_t StaticWeaponEdit::FrameUpdate(uint32_t clock)
{
    const uint32_t next = BaseWindow::FrameUpdate(clock);
    const bool live = IsVisible() && m_bEnabled && !m_bLocked;
    EnableHotSpot(kDelayHotSpot, live);
    EnableHotSpot(kAmmoHotSpot, live);
    return next;
}

int32_t StaticWeaponEdit::NextDelay(int32_t delay)
{
    return delay == kMaxDigit || delay == INT_MAX ? 0 : delay + 1;
}

int32_t StaticWeaponEdit::NextAmmo(int32_t ammo, int32_t limit)
{
    if (ammo == -1 || (limit > 0 && ammo == limit)) return 0;
    if (ammo == kMaxDigit) return -1;
    return ammo == INT_MAX ? 0 : ammo + 1;
}

void StaticWeaponEdit::OnChangeDelay()
{
    if (!m_pDelay) return;
    *m_pDelay = NextDelay(*m_pDelay);
    if (m_pOnChange) m_pOnChange->Trigger("Change Delay", -1);
}

void StaticWeaponEdit::OnChangeAmmo()
{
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
    const uint32_t value = m_pAmmo ? static_cast<uint32_t>(*m_pAmmo) : 0;
    return value < kInfinityFrame ? value : kInfinityFrame;
}

uint32_t StaticWeaponEdit::GetDelayFrame() const
{
    const uint32_t value = m_pDelay ? static_cast<uint32_t>(*m_pDelay) : 0;
    return value < kMaxDigit ? value : kMaxDigit;
}
