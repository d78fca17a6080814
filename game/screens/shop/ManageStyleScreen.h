// The game styles screen, built in code: a chooser of the profile's styles over the pages, a
// delete and a create button beside it, five pages of rule options and five pages of weapon
// editors for the current style. Edits stay on the screen until the forward button (shown only
// while some value differs from the style) writes every option and weapon into the style;
// leaving with edits asks first. Read-only (built-in) styles are shown without input. The
// profile is saved when the screen is left and after a deletion.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"

QIM_DECLARE_GUID(CLSID_ManageStyleScreen);

class OptionMenuItem;
class SchemeData;

class ManageStyleScreen : public BaseScreen {
    QIM_DECLARE_CLASS(ManageStyleScreen)
public:
    static constexpr uint32_t kOptionCount = 18;
    static constexpr uint32_t kWeaponCount = 49;
    static constexpr uint32_t kOptionPages = 5;
    static constexpr uint32_t kMaxEditableStyles = 16;
    static constexpr uint8_t kLayer = 23;

    // One rule of the style: the option row edits the current index in place.
    struct StyleOption {
        OptionMenuItem* pItem = nullptr;  // the tree holds it
        uint8_t bChanged = 0;
        uint8_t bRedraw = 0;
        int32_t nCurrent = 0;
        int32_t nLoaded = 0;
        int32_t nPage = 0;
    };
    // One weapon of the style: the editor edits the current values in place (ammo -1 infinite).
    struct StyleWeaponValues {
        StaticWeaponEdit* pEditor = nullptr;  // the tree holds it
        int32_t nAmmo = 0, nLoadedAmmo = 0;
        int32_t nDelay = 0, nLoadedDelay = 0;
        uint8_t bAmmoChanged = 0, bDelayChanged = 0, bRedraw = 0;
        int32_t nPage = 0;
    };
    // Where a weapon's editor sits, what unlocks it and its ammo limit (0 none).
    struct WeaponEditorEntry {
        int32_t nWeapon, nRow, nColumn, nPage, nPadlockFlag, nAvailableFlag, nAmmoLimit;
    };
    static const WeaponEditorEntry kWeaponEditorTable[47];

    ManageStyleScreen();
    ~ManageStyleScreen();

    static void ScreenStackPush(bool show = true) { ScreenStackPushT(CLSID_ManageStyleScreen, "ManageStyleScreen", show); }
    // The option's position for a stored value, and the value stored for a position.
    static int32_t LoadIndex(uint32_t option, const SchemeData& scheme);
    static void StoreIndex(uint32_t option, int32_t index, SchemeData* pScheme);

    void Init() override;
    void Shutdown() override;

    void LoadStyle(uint32_t n);
    void UpdateChangedFlags();
    void BuildStyleNames();
    void RefreshWidgets();
    void ApplyChanges();
    void OnChangeStyle();
    void OnValueChanged();
    void OnDelete();
    void DeleteStyle();
    void OnCreate();
    void OnBack();
    void DiscardAndLeave();
    void ShowOptionHelp(uint32_t option);
    void ShowStyleCreated();
    // The current style, or null (no styles).
    SchemeData* CurrentStyle() const;
    uint32_t CountEditableStyles() const;

    StyleOption m_Options[kOptionCount];
    StyleWeaponValues m_Weapons[kWeaponCount];
    QimPtr<StaticGraphics> m_pDeleteButton;
    QimPtr<StaticGraphics> m_pCreateButton;
    QimPtr<ListBox> m_pStyleBox;
    OptionMenuItem* m_pChooser = nullptr;  // the tree holds it
    std::unique_ptr<StringList> m_pNames;
    int32_t m_nSelected = 0;
    uint8_t m_bReadOnly = 0;
    uint8_t m_bModified = 0;
    uint8_t m_bHasStyle = 0;

private:
    void AddButtons();
    void AddOptionPage(uint32_t page);
    void AddWeaponEditors();
};
