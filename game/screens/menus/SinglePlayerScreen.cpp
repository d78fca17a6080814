/*
 * Builds the single player menu from a table and sends each choice through one handler, OnItem, to
 * the front end manager. m_bItemRun lets one choice through and blocks the rest until Init, or a
 * choice made without a human team, clears it.
 */
#include "game/screens/menus/SinglePlayerScreen.h"

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/world/background/FrontendBackground.h"

QIM_DEFINE_GUID(CLSID_SinglePlayerScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x45, 0x02);

QIM_BEGIN_INTERFACE_MAP(SinglePlayerScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SinglePlayerScreen, BaseScreen, &CLSID_SinglePlayerScreen)

namespace {

constexpr float kItemHeight = 24.0f;
constexpr float kItemWidth = 440.0f;
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};

// One line of the menu. A spacer uses padHeight and ignores selection; a text row uses selection
// and takes its height from kItemHeight.
struct Row {
    const char* pId;
    const char* pTextKey;  // null for a spacer
    float padHeight;
    int32_t selection;
};
// Top to bottom as shown. Five rows of 24 and spacers of 7, 4, 4, 4, 4 and 2 make 145 of the box's
// 200 units, which leaves 55 for additions.
const Row kRows[] = {
    {"Pad", nullptr, 7.0f, 0},
    {"Quick Game", "FEText.QuickGame", 0.0f, kSelectQuickGame},
    {"Pad", nullptr, 4.0f, 0},
    {"Tutorials", "FEText.FiringRange", 0.0f, kSelectPractice},
    {"Pad", nullptr, 4.0f, 0},
    {"Survival", "FEText.Survival", 0.0f, kSelectSurvival},
    {"Pad", nullptr, 4.0f, 0},
    {"Campaign", "FEText.Campaign", 0.0f, kSelectCampaign},
    {"Pad", nullptr, 4.0f, 0},
    {"Warzone", "FEText.MenuWarzone", 0.0f, kSelectWarZone},
    {"Pad", nullptr, 2.0f, 0},
};

}  // namespace

void SinglePlayerScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_SinglePlayerScreen, "SinglePlayerScreen", show);
}

void SinglePlayerScreen::Init()
{
    BaseScreen::Init();
    // A screen initialised again must accept a choice again.
    m_bItemRun = 0;
    m_pListBox = AddListBox(-1, "SinglePlayer", 0.0f, 32.0f, 0.0f, 500.0f, 200.0f, FrontEndPalette[3], kWhite,
                            FrontEndPalette[4], 0, 0);
    if (m_pListBox && m_pListBox->m_pMenu)
        for (const Row& row : kRows) {
            if (!row.pTextKey) {
                m_pListBox->m_pMenu->AddSpacer(row.pId, row.padHeight);
                continue;
            }
            // The row's selection is bound into its callback, so a new game mode needs a table row
            // and, if SelectGame is not to handle it, a case in OnItem.
            m_pListBox->m_pMenu->AddTextItemSized(
                row.pId, row.pTextKey,
                GenericCallback::OneParam<SinglePlayerScreen, int32_t>::Make(this, row.selection, &SinglePlayerScreen::OnItem),
                kItemHeight, kItemWidth);
        }
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
}

void SinglePlayerScreen::Shutdown()
{
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    BaseScreen::Shutdown();
}

void SinglePlayerScreen::OnItem(int32_t selection)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (m_bItemRun || !frontend) return;
    // Set before the manager is called, so a second tap during the change of screens cannot start
    // another game.
    m_bItemRun = 1;
    switch (selection) {
    case kSelectQuickGame: frontend->GotoQuickStart(); break;
    case kSelectPractice: frontend->StartPractice(); break;
    // Survival, campaign and war zone come here. The lock is released before SelectGame runs, so
    // nothing of this screen is touched after that call.
    default:
        // The create-team question leaves the menu on show, to be tapped again.
        if (!FrontendGame::Get().HasUserHumanTeam()) m_bItemRun = 0;
        frontend->SelectGame(selection, this);
        break;
    }
}
