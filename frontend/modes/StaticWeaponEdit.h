// The small window that edits one weapon of a style: the weapon's picture in a box, its turn
// delay on the left and its ammo on the right, each written straight into the caller's value.
// Hot spot 0 (the delay side) steps the delay round 0..9, hot spot 1 (the ammo side) steps the
// ammo round 0..9 and infinite, or 0..limit; each step reports "Change Delay" or "Change Ammo"
// with -1 through the change callback. A window locked by its padlock flag takes no taps, nor
// does one whose owner cleared its enabled flag.
#pragma once
#include <cstdint>

#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/FrontEndCallback.h"
#include "src/app/resources/XSpriteSetDescriptor.h"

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

    static constexpr int32_t kDelayHotSpot = 0;
    static constexpr int32_t kAmmoHotSpot = 1;
    static constexpr int32_t kMaxDigit = 9;
    static constexpr uint32_t kInfinityFrame = 10;

    // The weapon's cell of the icon sheet "HudElements_A2", in texture units; set by the game.
    using WeaponFrameFn = void (*)(int32_t weapon, XMath::XCoord2f* pOrigin, XMath::XVector2f* pSize);
    static inline WeaponFrameFn s_pfnWeaponFrame = nullptr;

    uint32_t Update(uint32_t) override { return 20; }
    // The two hot spots over the delay and ammo icons, and what the window draws.
    void Init() override;
    void Shutdown() override;
    // The hot spots take taps exactly while the window is visible, enabled and not locked.
    uint32_t FrameUpdate(uint32_t clock) override;

    void OnChangeDelay();
    void OnChangeAmmo();
    // The owner's highlight of the two values.
    void SetChangedHighlight(bool ammoChanged, bool delayChanged);
    // The digit frames shown: the value taken as unsigned, at most infinity (ammo) or 9 (delay).
    uint32_t GetAmmoFrame() const;
    uint32_t GetDelayFrame() const;

    // The steps alone: the next delay, and the next ammo under the limit (0 none).
    static int32_t NextDelay(int32_t delay);
    static int32_t NextAmmo(int32_t ammo, int32_t limit);

    QimPtr<FrontEndCallback> m_pOnChange;
    int32_t m_nWeapon = 0;
    int32_t* m_pAmmo = nullptr;  // -1 infinite
    int32_t* m_pDelay = nullptr;
    uint8_t m_uSceneLayer = 0;
    uint8_t m_bLocked = 0;
    int32_t m_nAmmoLimit = 0;  // 0 none
    uint8_t m_bAmmoChanged = 0;
    uint8_t m_bDelayChanged = 0;
    float m_fPulse = 1.0f;
    // What it draws; any of them may be missing.
    QimPtr<XSpriteSetInstance> m_pBox;
    QimPtr<XSpriteSetInstance> m_pDigits;  // ammo icon and digit, delay icon and digit
    QimPtr<XSpriteSetInstance> m_pPicture;
    QimPtr<XSpriteSetInstance> m_pPadlock;

private:
    void BuildSprites();
    // Frames, sizes, colours and visibility, the icons pressed or pulsing at the tick clock.
    void UpdateSprites(bool ammoPressed, bool delayPressed, uint32_t now);
};
