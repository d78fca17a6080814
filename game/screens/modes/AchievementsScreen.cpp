/*
 * Builds a fixed page in Init: a box holding a blank list, two arrows and a row of icons, each
 * wired to a handler on this screen. An icon's tap carries its index to OnIcon, which looks up the
 * texts in kIconTable and opens a pop-up that reports back to OnClosePopup. There is no paging
 * state, so the arrows change nothing on the page.
 */
#include "game/screens/modes/AchievementsScreen.h"

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "game/data/setup/DeviceQueries.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_AchievementsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0xB6);

QIM_BEGIN_INTERFACE_MAP(AchievementsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AchievementsScreen, BaseScreen, &CLSID_AchievementsScreen)

namespace {

using Action = GenericCallback::ZeroParam<AchievementsScreen>;
using IconAction = GenericCallback::OneParam<AchievementsScreen, uint32_t>;

constexpr uint8_t kSceneText = 23;
constexpr float kBoxY = 30.0f;
constexpr float kBoxWidth = 375.0f;
constexpr float kBoxHeight = 165.0f;
constexpr float kArrowWidth = 22.0f;
constexpr float kArrowHeight = 32.0f;
constexpr float kIconSize = 32.0f;
// The arrow of the "festuff" sheet, pointing right; the left arrow is drawn mirrored.
const StaticGraphics::Frame kArrowFrame = {1.0f, 78.0f, 25.0f, 37.0f};
const StaticGraphics::Frame kWholeIcon = {0.0f, 0.0f, 64.0f, 64.0f};

}  // namespace

// No layout is loaded under this value; Init adds the contents in code.
AchievementsScreen::AchievementsScreen() { m_nLayout = -1; }

AchievementsScreen::~AchievementsScreen()
{
    for (QimPtr<StaticGraphics>& icon : m_pIcon) icon = nullptr;
    m_pRightArrow = nullptr;
    m_pLeftArrow = nullptr;
    m_pList = nullptr;
}

void AchievementsScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_AchievementsScreen, "AchievementsScreen", show);
}

void AchievementsScreen::Init()
{
    BaseScreen::Init();
    QimPtr<ListBox> box = AddListBox(-1, "AchievementBox", 0.0f, kBoxY, 0.0f, kBoxWidth, kBoxHeight,
                                     {50, 156, 253, 255}, {66, 214, 255, 255}, {14, 46, 251, 255}, 1, 0);
    // m_pList stays null if the box or its menu could not be made. The spacer is as tall as the
    // box and is the list's only entry.
    if (box && box->m_pMenu) {
        m_pList = box->m_pMenu;
        m_pList->AddSpacer("Spacer", kBoxHeight);
    }
    float aspectA = 1.0f, aspectB = 1.0f;
    GetAspectScale(&aspectA, &aspectB);
    // The negative width is what mirrors the frame, so both arrows share one picture. Heights
    // alone are multiplied by aspectB: at 1.25 an arrow would be 22 wide and 40 high.
    m_pLeftArrow = AddGraphic(-1, "LeftArrow", "festuff", 128, 128, &kArrowFrame, 1, 0, {-kArrowX, 0.0f, 0.0f},
                              -kArrowWidth, kArrowHeight * aspectB, 0, kSceneText);
    if (m_pLeftArrow) m_pLeftArrow->SetCrossCallback(Action::Make(this, &AchievementsScreen::OnPreviousPage));
    m_pRightArrow = AddGraphic(-1, "RightArrow", "festuff", 128, 128, &kArrowFrame, 1, 0, {kArrowX, 0.0f, 0.0f},
                               kArrowWidth, kArrowHeight * aspectB, 0, kSceneText);
    if (m_pRightArrow) m_pRightArrow->SetCrossCallback(Action::Make(this, &AchievementsScreen::OnNextPage));
    for (uint32_t n = 0; n < kIcons; ++n) {
        // Centres the row of three on the box: n = 0, 1, 2 gives x = -72, 0, 72. The subtracted
        // single spacing fits exactly three icons, so another kIcons needs another offset.
        const float x = static_cast<float>(n) * kIconSpacing - kIconSpacing;
        m_pIcon[n] = AddGraphic(-1, "AchievementIcon", kIconTable[n].pSprite, 64, 64, &kWholeIcon, 1, 0, {x, 0.0f, 0.0f},
                                kIconSize, kIconSize * aspectB, 0, kSceneText);
        // The index is bound into the callback, which lets one handler serve all the icons.
        if (m_pIcon[n]) m_pIcon[n]->SetCrossCallback(IconAction::Make(this, n, &AchievementsScreen::OnIcon));
    }
    SetBackCallback(Action::Make(this, &AchievementsScreen::Back));
}

void AchievementsScreen::OnPreviousPage() { WriteDebugOutput("Previous Page\n"); }

void AchievementsScreen::OnNextPage() { WriteDebugOutput("Next Page\n"); }

void AchievementsScreen::OnIcon(uint32_t n)
{
    // Guards the table lookup below, as the index arrives through a callback.
    if (n >= kIcons) return;
    // The screen passes itself as the owner of the callback, and OnClosePopup names the same
    // screen when it closes the pop-up.
    PopupConfirmWindow::ShowMessage("AchievementPopup", kIconTable[n].pTitleKey, kIconTable[n].pTextKey, 0, this,
                                    Action::Make(this, &AchievementsScreen::OnClosePopup));
}

void AchievementsScreen::OnClosePopup() { PopupWindow::Close("NoID", this); }
