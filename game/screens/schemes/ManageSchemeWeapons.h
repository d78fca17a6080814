// The weapons editor of one scheme, built in code: a selector steps through the 47 weapons and
// utilities the player may set (slots 47 and 48 are kept as they are), two rows set the shown
// slot's ammunition (0 to 9 or unlimited) and turns before first use (0 to 5), and accept writes
// every slot into the scheme's weapon entries, saving the profile when something changed. The
// entries are shared with the scheme in the profile, so what accept writes is stored at once.
// A stored value outside a row's list (ammunition above 10, a delay above 5) is shown at the
// list's end but kept unless its row is stepped; slots past a short weapon array are off. A
// built-in scheme can be browsed only. The slot's icon shows for slots 0 to 23.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "game/data/SchemeData.h"

QIM_DECLARE_GUID(CLSID_ManageSchemeWeapons);

class OptionMenuItem;
class XSpriteSetInstance;

class ManageSchemeWeapons : public BaseScreen {
    QIM_DECLARE_CLASS(ManageSchemeWeapons)
public:
    static constexpr uint32_t kSlots = 49;
    static constexpr uint32_t kOfferedSlots = 47;
    static constexpr uint32_t kIconSlots = 24;
    static constexpr int32_t kUnlimitedIndex = 10;
    static constexpr uint32_t kAmmoValues = 11;
    static constexpr uint32_t kDelayValues = 6;
    static constexpr uint32_t kUnlimitedAmmo = 0xFFFFFFFFu;
    static constexpr uint32_t kIconFrames = 32;
    static constexpr uint8_t kIconLayer = 23;
    // The icon frame of "HudElements_A2" for slots 0 to 23.
    static const uint32_t kIconFrame[kIconSlots];
    // The selector's text keys, slot order.
    static const char* const kSlotKeys[kOfferedSlots];

    ManageSchemeWeapons();
    ~ManageSchemeWeapons();

    static void ScreenStackPush(const QimPtr<SchemeData>& pScheme);

    // The icon follows the slot on show; 20.
    uint32_t Update(uint32_t clock) override;
    void Init() override;
    void Shutdown() override;

    void Dirty() { m_bDirty = 1; }
    // The arrows of "Ammo" and "Turns": the stepped value becomes the slot's.
    void OnAmmoStepped();
    void OnTurnsStepped();
    void OnWeaponChanged();
    void OnAccept();
    void OnBack();
    void OnStay();

    // The number of weapon entries read and written: the scheme's, at most 49.
    uint32_t EntryCount() const;

    QimPtr<SchemeData> m_pScheme;
    int32_t m_nWeapon = 0;
    // Per slot, as stored: 10 for unlimited, else the ammunition; the delay.
    int32_t m_aAmmoIndex[kSlots] = {};
    int32_t m_aTurnDelay[kSlots] = {};
    // What the two rows show and step: the slot's values within their lists, or -1 ("----") for
    // a slot past the scheme's entries.
    int32_t m_nAmmoShown = 0;
    int32_t m_nTurnsShown = 0;
    QimPtr<ListBox> m_pEditWindow;
    OptionMenuItem* m_pAmmoItem = nullptr;  // the tree holds them
    OptionMenuItem* m_pTurnsItem = nullptr;
    OptionMenuItem* m_pWeaponItem = nullptr;
    BaseWindow* m_pAcceptItem = nullptr;
    uint8_t m_bDirty = 0;
    QimPtr<XSpriteSetInstance> m_pIcon;

private:
    void BuildMenu();
    void CreateIcon();
    // The two rows' values and whether they take touches, for the slot on show.
    void ShowSlot();
    bool ReadOnly() const { return m_pScheme && m_pScheme->GetReadOnly(); }
};
