// The base of the rows of a scrolled menu: a window with a row height that tells its menu when
// it is selected and hands the menu's selected index to its enter callback. A row whose hot
// spots have an action takes 1.4 times its height in the menu's layout.
#pragma once
#include "frontend/framework/BaseWindow.h"

QIM_DECLARE_GUID(CLSID_BaseMenuItem);

class BaseMenuItem : public BaseWindow {
    QIM_DECLARE_CLASS(BaseMenuItem)
public:
    static constexpr float kActiveRowScale = 1.4f;

    // Highlights, then makes this row its menu's selected row.
    void Select() override;
    // The enter callback, when there is one, with the id and the menu's selected index; the
    // highlight does not move into children.
    void OnEnter() override;
    // The row's drawn width; 0 here.
    virtual float GetWidth() { return 0.0f; }
    // The height, times 1.4 with an active hot spot.
    float GetRowHeight();

    BaseWindow* m_pOwner = nullptr;  // the window the row was made in
    float m_fHeight = 10.0f;
};
