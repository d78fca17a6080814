// The list of ten movie entries, with the back button; choosing an entry does nothing.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_MoviesSelect);

class MoviesSelect : public BaseScreen {
    QIM_DECLARE_CLASS(MoviesSelect)
public:
    static constexpr uint32_t kMovieCount = 10;

    static void ScreenStackPush(bool show = true);

    // The list, "FEText.Movie1" to "FEText.Movie10".
    void Init() override;
    // Entry n's choice: nothing happens.
    void Movie(uint32_t n);

    QimPtr<ListBox> m_pListBox;
};
