/*
 * Shows one text page in a box while the game is paused. Init builds the box and hands the text
 * its parent node, content and start time; Update moves the text on and Shutdown releases the
 * pause. The text runs on the game time and not on the clock passed to Update, so SetText and the
 * later steps both read it through GameClock.
 */
#include "game/screens/options/ControllScreen.h"

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/TaskMan.h"
#include "game/screens/options/SettingsBoxColours.h"

QIM_DEFINE_GUID(CLSID_ControllScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x14);

QIM_BEGIN_INTERFACE_MAP(ControllScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ControllScreen, BaseScreen, &CLSID_ControllScreen)

namespace {

constexpr float kBoxWidth = 390.0f;
constexpr float kBoxHeight = 155.0f;
constexpr uint8_t kSceneText = 23;

// Stays at 0 without a task manager, so the text then sees no time pass.
uint32_t GameClock() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

}  // namespace

void ControllScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "Control", 0.0f, 0.0f, 0.0f, kBoxWidth, kBoxHeight, kSettingsBoxFill, kSettingsBoxSecond,
                            kSettingsBoxBorder, 0, -1);
    if (m_pListBox && m_pListBox->m_pMenu) {
        m_pSpacer = m_pListBox->m_pMenu->AddSpacer("", 145.0f);
        if (m_pSpacer) m_pSpacer->m_bVisible = 0;
    }
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
    m_Text.Init(0.0f, 65.0f, kSceneText, 1, 1, 0xFFFFFFFF, 0xFF000000, 0, 15.0f, 2.0f, 125.0f);
    m_Text.SetOwner(m_pListBox ? m_pListBox->GetMeshNode() : nullptr, this);
    XString text = "FEText.ControllerScreen";
    m_Text.SetText(text, GameClock(), 375.0f);
    if (m_pListBox) m_pListBox->SetSize(kBoxWidth, kBoxHeight);
    PauseScreen::PauseGame(true);
}

void ControllScreen::Shutdown()
{
    PauseScreen::PauseGame(false);
    BaseScreen::Shutdown();
}

uint32_t ControllScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    m_Text.Update(GameClock(), false);
    return 20;
}

uint32_t ControllScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    // Comes after the base's frame, so a spacer the base has made visible is hidden again.
    if (m_pSpacer) m_pSpacer->m_bVisible = 0;
    return 0;
}
