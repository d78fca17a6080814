// A window box that owns a scrolled menu and sizes itself to it: a fixed-height box keeps its
// height and lets the menu scroll inside it, any other grows to show every row; both grow (never
// shrink) to the widest row. Screens add most of their menus through it.
#pragma once
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/WindowBox.h"

QIM_DECLARE_GUID(CLSID_ListBox);

class ListBox : public WindowBox {
    QIM_DECLARE_CLASS(ListBox)
public:
    // Made by class id with scale value 1, the colours, size, title, id, item style, fixed-height
    // flag and wipe choice, attached to the parent.
    static QimPtr<ListBox> Create(const char* pId, float x, float y, float z, const char* pTitleKey, float width,
                                  float height, const XMath::XColor4ub& fill, const XMath::XColor4ub& second,
                                  const XMath::XColor4ub& border, int32_t itemStyle, uint8_t fixedHeight,
                                  BaseWindow* pParent, int32_t wipeChoice);

    // Sizes the box and its menu; 20.
    uint32_t Update(uint32_t clock) override;
    // The box's set-up, then its menu "<id>.Menu", H + 20 high.
    void Init() override;
    // The menu's answer.
    BaseWindow* FindLastSelectableChild() override;

    int32_t m_iItemStyle = 0;
    uint8_t m_bFixedHeight = 0;
    float m_fHorizontalInset = 2.0f;
    float m_fVerticalInset = 3.0f;
    ScrolledMenu* m_pMenu = nullptr;  // a child window: the tree holds it
};
