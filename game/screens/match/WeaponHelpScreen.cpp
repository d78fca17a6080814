/*
 * Shows help on weapons over a paused match: the player touches a weapon in the panel and a box
 * opens with its title and description. Init pauses the game, builds the box and opens the panel,
 * and Shutdown closes the panel and lets the game run again. In between, HandleInput turns a touch
 * on the panel into the box's text, and Update decides which of two title lines is seen.
 * m_bHelpShown says whether the box is up and m_bPanelOpen whether the panel still has to be
 * closed; OnBack uses both to go back one step at a time.
 */
#include "game/screens/match/WeaponHelpScreen.h"

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"

QIM_DEFINE_GUID(CLSID_WeaponHelpScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x7B);

QIM_BEGIN_INTERFACE_MAP(WeaponHelpScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WeaponHelpScreen, BaseScreen, &CLSID_WeaponHelpScreen)

namespace {

constexpr uint8_t kSceneText = 23;  // kSceneFrontendText
constexpr XMath::XColor4ub kBoxFill = {0, 80, 40, 255};
constexpr XMath::XColor4ub kBoxSecond = {20, 224, 100, 255};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
// An alpha of 0 makes the shadow invisible, whatever its colour.
constexpr XMath::XColor4ub kNoShadow = {255, 255, 255, 0};
// (250, 250, 250, 255) and opaque black, red in the low byte.
constexpr uint32_t kTextColour = 0xFFFAFAFA, kTextShadow = 0xFF000000;
constexpr float kBoxWidth = 400.0f, kBoxHeight = 170.0f;

}  // namespace

WeaponHelpScreen::WeaponHelpScreen() { m_nLayout = -1; }

WeaponHelpScreen::~WeaponHelpScreen() = default;

void WeaponHelpScreen::Init()
{
    BaseScreen::Init();
    // Counted in calls of HandleInput, not in milliseconds.
    m_nInputDelay = kInputDelay;
    m_pListBox = ListBox::Create("WeaponHelpScreenListBox", 0.0f, 15.0f, 0.0f, "", kBoxWidth, kBoxHeight, kBoxFill,
                                 kBoxSecond, kWhite, 0, 1, m_pOverlayRoot.get(), -1);
    if (m_pListBox && m_pListBox->m_pMenu) {
        m_pListBox->m_pMenu->AddSpacer("Pad", 5.0f);
        // The title and the description below hold placeholder texts until a weapon is picked,
        // when HandleInput replaces both.
        m_pTitleItem = m_pListBox->m_pMenu->AddTextItem("TitleString", "NothingForNow", nullptr, 30.0f);
    }
    m_Description.Init(0.0f, 25.0f, kSceneText, 1, 0, kTextColour, kTextShadow, 0, 20.0f, 2.0f, 116.0f);
    m_Description.SetOwner(m_pListBox ? m_pListBox->GetMeshNode() : nullptr, this);
    XString nothing = "NOTHING YET";
    m_Description.SetText(nothing, 0, kWrapWidth);
    m_pBottomLine = LimitedSizeText::Create(TextMan::FindTextOrKey("FE.Text.WeapHelpTitle"), kSceneText,
                                            {240.0f, 252.0f, 0.0f}, kWhite, kNoShadow, 350.0f, 25.0f);
    if (m_pBottomLine) m_pBottomLine->Init();
    if (m_pListBox) m_pListBox->SetSize(kBoxWidth, kBoxHeight);
    // Clears the flag together with hiding the box. If the flag stayed set, HandleInput would not
    // pass touches to the panel.
    if (m_bHelpShown) {
        m_bHelpShown = false;
        HideHelpBox();
    }
    PauseScreen::PauseGame(true);
    // A panel still held is used again, so a repeated Init makes no second one.
    if (!m_pPanel) m_pPanel = static_cast<WeaponPanel*>(CreateTaskObject(CLSID_WeaponPanel));
    if (m_pPanel) {
        m_pPanel->BuildLayout(true);
        // The pictures, texts and hit boxes are made for the device's own layout only.
        if (!m_bPanelOpen) {
            // The flag pairs each Open with one Close: OnBack and Shutdown both close the panel,
            // and whichever comes first clears it.
            m_bPanelOpen = true;
            m_pPanel->Open(-1, m_pPanel->GetDeviceLayout());
        }
    }
    SetBackCallback(GenericCallback::ZeroParam<WeaponHelpScreen>::Make(this, &WeaponHelpScreen::OnBack));
}

void WeaponHelpScreen::HideHelpBox()
{
    if (m_pListBox) m_pListBox->m_bVisible = 0;
    m_Description.SetVisible(false);
}

// While the box is up the panel is not asked, so no other weapon can be picked until the box is
// closed. A touch that hits a weapon ends the call here and does not reach the base screen.
void WeaponHelpScreen::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    FrontendGame::Get().ReadMenuPad(&m_MenuPad, kPadReadNormal, extra);
    if (!m_bHelpShown && m_pPanel) {
        const int32_t kind = m_pPanel->HandleTouch(m_MenuPad, -1);
        // This return also skips the countdown at the end, so the delay does not run down in calls
        // where the panel reports a weapon.
        if (kind != -1) {
            // The touch that opened the screen, or one soon after, picks nothing.
            if (m_nInputDelay != 0) return;
            m_bHelpShown = true;
            if (m_pListBox) m_pListBox->Show();
            m_Description.SetVisible(true);
            m_bDotTapPending = 0;
            // If the panel has no button for the kind, the box still opens, with the texts it had
            // before.
            if (const WeaponButton* b = m_pPanel->FindButton(kind)) {
                XString description = b->helpTextKey;
                m_Description.SetText(description, 0, kWrapWidth);
                if (m_pTitleItem) m_pTitleItem->SetDisplayText(TextMan::FindTextOrKey(b->helpTitleKey).c_str());
            }
            return;
        }
    }
    BaseScreen::HandleInput(gameTime, flags, extra);
    if (m_nInputDelay != 0) --m_nInputDelay;
}

// The panel is driven from here and not by a tick of its own in the task tree. Without a panel the
// title lines are left as they are.
uint32_t WeaponHelpScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (!m_pPanel) return 20;
    m_pPanel->UpdatePanel(clock);
    // The panel's title line and the screen's stand in the same place at the top: the screen's
    // while the panel chooses, the panel's (how to go on) while its own help is up.
    const bool panelHelp = m_pPanel->GetState() == WeaponPanel::kHelpShown;
    if (LimitedSizeText* line = m_pPanel->GetTitleLine()) line->SetVisible(panelHelp);
    if (m_pBottomLine) m_pBottomLine->SetVisible(!panelHelp);
    return 20;
}

uint32_t WeaponHelpScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    m_Description.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
    m_Description.Update(clock, false);
    return 0;
}

// Back works in two steps: with the box up it only closes the box and the player can pick again;
// otherwise it closes the panel and leaves the screen.
void WeaponHelpScreen::OnBack()
{
    if (m_bHelpShown) {
        m_bHelpShown = false;
        HideHelpBox();
        SetBackPressed();
        return;
    }
    if (m_bPanelOpen && m_pPanel) {
        m_bPanelOpen = false;
        m_pPanel->Close();
    }
    Back();
}

// Also covers a screen that ends without OnBack, when the panel is still open and must be closed
// before it is removed.
void WeaponHelpScreen::Shutdown()
{
    BaseScreen::Shutdown();
    if (m_pPanel) {
        if (m_bPanelOpen) {
            m_bPanelOpen = false;
            m_pPanel->Close();
        }
        // The panel's title lines are its child tasks, outside the tree: they go with it.
        if (g_pTaskMan) g_pTaskMan->RemoveTask(nullptr, m_pPanel.get());
        else m_pPanel->Shutdown();
        m_pPanel = nullptr;
    }
    // Init called this line's Init by hand, so its Shutdown is called by hand too, before the
    // pointer is dropped.
    if (m_pBottomLine) m_pBottomLine->Shutdown();
    m_pBottomLine = nullptr;
    // Undoes the pause made in Init; without it the match would stay paused after the screen has
    // gone.
    PauseScreen::PauseGame(false);
}
