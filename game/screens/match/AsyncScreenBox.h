// The box of the turn-based match's screens: a list box of the layout name on the overlay root
// in the screens' green, its one row a spacer as high as the box that is never selected, so
// that the box shows no rows and its texts and buttons hang under it.
#pragma once
#include "frontend/framework/BaseScreen.h"

namespace AsyncScreenBox {

// The box at (0, y), or null; the spacer into *ppSpacer.
QimPtr<ListBox> Add(BaseScreen* pScreen, const char* pLayout, float y, float width, float height,
                    QimPtr<BaseWindow>* ppSpacer);

}  // namespace AsyncScreenBox
