#include "frontend/modes/StaticWeaponEdit.h"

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
