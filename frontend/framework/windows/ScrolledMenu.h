// The vertical list of menu rows that fills list boxes and many screens: rows hang from the top
// of the menu downwards, and only those that fit its height are shown. It keeps a selected row
// and a first visible row: up and down move the selection to the previous or next enabled row,
// wrapping round, and scroll the window of visible rows to keep it in view; the page events
// repeat that by a page. The add family makes each kind of row, wires its callbacks and appends
// it. The rows are children of the menu (the task tree holds them); the menu's locator carries
// their drawables.
#pragma once
#include "frontend/framework/BaseMenuItem.h"
#include "frontend/framework/windows/GroupWindow.h"
#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/JoinGameMenuItem.h"
#include "frontend/framework/items/MeshMenuItem.h"
#include "frontend/framework/items/MultiTextMenuItem.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "frontend/framework/items/RemoveTeamMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "frontend/framework/items/VolumeItem.h"
#include "frontend/framework/items/YesNoMenuItem.h"
#include "src/app/resources/XResourceInstance.h"

QIM_DECLARE_GUID(CLSID_ScrolledMenu);

class ScrolledMenu : public GroupWindow {
    QIM_DECLARE_CLASS(ScrolledMenu)
public:
    // Rows are counted towards the visible window while their heights so far stay this far
    // below the menu's height.
    static constexpr float kVisibleMargin = 10.0f;
    static constexpr float kLabelFraction = 0.49f;

    ScrolledMenu();

    // Made by class id with the position, height, id and item style, attached to the parent.
    static QimPtr<ScrolledMenu> Create(const char* pId, float x, float y, float z, int32_t itemStyle,
                                       BaseWindow* pParent, float height);

    // Moves the locator to the display position; 20.
    uint32_t Update(uint32_t clock) override;
    // Lays the visible rows out; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The window's activation, then the "NULL" locator in the front end's text layer under the
    // parent's mesh node.
    void Init() override;
    // The locator (null without one), so the rows' drawables move with the menu.
    IXResourceInstance* GetMeshNode() override;
    void HandlePadUp() override;
    void HandlePadDown() override;
    void HandlePadPageUp() override;
    void HandlePadPageDown() override;
    // The first enabled row from the selected one on, wrapping; the selected row when none is
    // enabled; null when the menu is empty.
    BaseWindow* FindLastSelectableChild() override;

    // The add family: each makes its row as a child of the menu, wires the callbacks, appends it
    // and returns it (the tree holds it).
    BaseMenuItem* AddSpacer(const char* pId, float height);
    TextMenuItem* AddTextItem(const char* pId, const char* pTextKey, const QimPtr<FrontEndCallback>& pCross,
                              float height);
    TextMenuItem* AddTextItemSized(const char* pId, const char* pTextKey, const QimPtr<FrontEndCallback>& pCross,
                                   float height, float width);
    MultiTextMenuItem* AddMultiTextItem(const char* pId, const MultiTextLine* pLines, uint32_t count,
                                        const QimPtr<FrontEndCallback>& pCross,
                                        const QimPtr<FrontEndCallback>& pTriangle, float width, float height);
    EditMenuItem* AddEditItem(const char* pId, const char* pLabelKey, const char* pValueKey,
                              const QimPtr<FrontEndCallback>& pCross, float width, float height);
    EditMenuItem* AddEditItemSized(const char* pId, const char* pLabelKey, const char* pValueKey,
                                   const QimPtr<FrontEndCallback>& pCross, float width, float height,
                                   float labelFraction, float valueFraction);
    VolumeItem* AddVolumeItem(const char* pId, const char* pLabelKey, int32_t* pVolume,
                              const QimPtr<FrontEndCallback>& pCross, const QimPtr<FrontEndCallback>& pSide,
                              float width, float height);
    // The sizes: width, height, label fraction, value fraction, arrow scale.
    OptionMenuItem* AddOptionItem(const char* pId, const char* pLabelKey, const char* const* ppOptions, uint32_t count,
                                  int32_t* pSelected, const QimPtr<FrontEndCallback>& pCross,
                                  const QimPtr<FrontEndCallback>& pSide, float width, float height,
                                  float labelFraction, float valueFraction, float arrowScale, int32_t lock);
    // The label column as wide as its text plus a row height, between the fractions given; the
    // value column takes the rest less the right margin (and a square button's room when there
    // is a cross callback).
    OptionMenuItem* AddOptionItemFitted(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                        uint32_t count, int32_t* pSelected, const QimPtr<FrontEndCallback>& pCross,
                                        const QimPtr<FrontEndCallback>& pSide, float width, float height,
                                        float minLabelFraction, float maxLabelFraction, float rightMargin,
                                        float arrowScale);
    // A found game's row (a given selected index clamped below the count first).
    JoinGameMenuItem* AddJoinGameItem(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                      uint32_t count, int32_t option, int32_t* pSelected, bool enabled,
                                      int32_t maxPlayers, float width, float height,
                                      const QimPtr<FrontEndCallback>& pCallback);
    RemoveTeamMenuItem* AddRemoveTeamItem(const char* pId, const char* pLabelKey, const char* pValueKey,
                                          const QimPtr<FrontEndCallback>& pCallback, int32_t icons, int32_t iconCount,
                                          float width, float height, float labelFraction, float valueFraction);
    YesNoMenuItem* AddYesNoItem(const char* pId, const char* pLabelKey, const QimPtr<FrontEndCallback>& pCallback,
                                uint8_t value, float width, float height);
    // Each named model made in the front end's text layer, where the rows draw (a name that
    // makes none holds an empty slot).
    MeshMenuItem* AddMeshItem(const char* pId, const char* pLabelKey, const char* const* ppMeshNames, uint32_t count,
                              int32_t* pSelected, const QimPtr<FrontEndCallback>& pCross,
                              const QimPtr<FrontEndCallback>& pSide, float width, float height, float arrowScale);

    // The first row with the id leaves the menu and the tree (the row itself, not the first
    // child with its id); the last remaining row becomes the selected one.
    void RemoveItem(const char* pId);
    // That row leaves the menu and the tree, whatever its id; a row not in the menu changes nothing.
    void RemoveRow(const BaseMenuItem* pRow);
    // Every row leaves; selection and first visible row go back to 0.
    void Clear();
    // Highlights row n alone; an index past the rows changes nothing.
    void SelectItem(uint32_t n);
    // The row's index (its last) becomes the selected index.
    void SetSelectedItem(BaseMenuItem* pItem);
    // The widest row's text, plus 0.3 of its height when its main hot spot is active; at least
    // the smallest normal float.
    float GetWidestItemWidth();
    // The row heights of the visible window.
    float GetVisibleHeight();
    // How many rows from row f count towards the visible window.
    uint32_t GetVisibleRowCount(uint32_t f);
    uint32_t GetItemCount() const { return m_Items.GetCount(); }
    BaseMenuItem* GetItem(uint32_t n) const { return n < m_Items.GetCount() ? m_Items[n] : nullptr; }

    uint32_t m_uSelected = 0;
    uint32_t m_uFirstVisible = 0;
    float m_fHeight = 0.0f;
    float m_fWidth = 0.0f;
    int32_t m_iItemStyle = 0;
    QimPtr<IXResourceInstance> m_pLocator;
    uint32_t m_uLastFrameClock = 0;
    uint32_t m_uPreviousSelection = 0;
    uint32_t m_uLastMoveClock = 0;
    uint32_t m_uStripeCounter = 0;
    uint8_t m_bStriping = 0;

private:
    // One past the last visible row.
    uint32_t GetVisibleEnd();
    // The next enabled row from the selected one, back or forth with wrap-around; the selected
    // row when no other is enabled. Keeps the selection before the move and its clock.
    uint32_t FindEnabledRow(bool forwards);
    // The moves without their routing.
    void MoveUp();
    void MoveDown();
    // The rows a page moves: (height - 10) over row 0's height; 0 when that is no count.
    uint32_t GetPageLength();
    // Appends the row and gives it the callbacks; the row is returned.
    template <class T>
    T* Append(const QimPtr<T>& pRow);
    void Stripe(BaseMenuItem* pRow);
    // The selected index clamped below the count (a count of 0 leaves it).
    static void ClampOption(int32_t* pSelected, uint32_t count);

    XDynArray<BaseMenuItem*> m_Items;  // the tree holds their references
};
