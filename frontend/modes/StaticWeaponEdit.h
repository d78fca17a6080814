// The small window that edits one weapon of a style: the weapon's picture in a box, its turn
// delay on the left and its ammo on the right, each written straight into the caller's value.
// For now the window is made, placed in the window tree and locked by its padlock flag; its
// drawing and the value steps come with the game styles screen.
#pragma once
#include <cstdint>

#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/FrontEndCallback.h"

QIM_DECLARE_GUID(CLSID_StaticWeaponEdit);

class StaticWeaponEdit : public BaseWindow {
    QIM_DECLARE_CLASS(StaticWeaponEdit)
public:
    static constexpr int32_t kWeaponCount = 49;

    // A weapon index outside 0..48 becomes 0; locked while the padlock's lock flag is clear.
    static QimPtr<StaticWeaponEdit> Create(const char* pId, int32_t weapon, int32_t* pAmmo, int32_t* pDelay,
                                           int32_t ammoLimit, const XMath::XVector3f& position, int32_t padlockFlag,
                                           const QimPtr<FrontEndCallback>& pOnChange, BaseWindow* pParent,
                                           uint8_t layer);

    uint32_t Update(uint32_t) override { return 20; }

    QimPtr<FrontEndCallback> m_pOnChange;
    int32_t m_nWeapon = 0;
    int32_t* m_pAmmo = nullptr;  // -1 infinite
    int32_t* m_pDelay = nullptr;
    uint8_t m_uSceneLayer = 0;
    uint8_t m_bLocked = 0;
    int32_t m_nAmmoLimit = 0;  // 0 none
};
