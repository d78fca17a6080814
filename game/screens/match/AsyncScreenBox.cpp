/*
 * Builds the box through the given screen and its spacer row through the box's own menu. If the
 * box or its menu is null, *ppSpacer keeps its old value; the box is returned either way.
 */
#include "game/screens/match/AsyncScreenBox.h"

#include "frontend/framework/windows/ScrolledMenu.h"

QimPtr<ListBox> AsyncScreenBox::Add(BaseScreen* pScreen, const char* pLayout, float y, float width, float height,
                                    QimPtr<BaseWindow>* ppSpacer)
{
    QimPtr<ListBox> box = pScreen->AddListBox(-1, pLayout, 0.0f, y, 0.0f, width, height, {0, 80, 40, 255},
                                              {20, 224, 100, 255}, {255, 255, 255, 255}, 0, -1);
    if (box && box->m_pMenu) {
        *ppSpacer = box->m_pMenu->AddSpacer("", height);
        if (*ppSpacer) (*ppSpacer)->m_bSelectable = 0;
    }
    return box;
}
