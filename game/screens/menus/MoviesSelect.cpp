/*
 * Fills a list box with numbered movie rows that all share one handler, Movie, which receives the
 * row's index and has an empty body.
 */
#include "game/screens/menus/MoviesSelect.h"

#include <string>

#include "frontend/framework/windows/ScrolledMenu.h"

QIM_DEFINE_GUID(CLSID_MoviesSelect, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x22);

QIM_BEGIN_INTERFACE_MAP(MoviesSelect)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MoviesSelect, BaseScreen, &CLSID_MoviesSelect)

void MoviesSelect::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_MoviesSelect, "MoviesSelect", show); }

void MoviesSelect::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "MovieId", 0.0f, 0.0f, 0.0f, 110.0f, 150.0f, {0, 255, 0, 255}, {255, 255, 255, 255},
                            {20, 180, 20, 255}, 0, 0);
    // Set before the early return, so the back button works even when there is no list to fill.
    SetBackCallback(GenericCallback::ZeroParam<MoviesSelect>::Make(this, &MoviesSelect::Back));
    if (!m_pListBox || !m_pListBox->m_pMenu) return;
    for (uint32_t i = 0; i < kMovieCount; ++i) {
        // Text keys count from 1 and the handler's argument from 0: the row reading FEText.Movie1
        // calls Movie(0), the last one, FEText.Movie10, calls Movie(9).
        const std::string key = "FEText.Movie" + std::to_string(i + 1);
        m_pListBox->m_pMenu->AddTextItem(
            "Id", key.c_str(), GenericCallback::OneParam<MoviesSelect, uint32_t>::Make(this, i, &MoviesSelect::Movie),
            13.0f);
    }
}

void MoviesSelect::Movie(uint32_t) {}
