/*
 * Shows a small box while a search runs and ends when the network manager falls idle. A static
 * flag, set by the push and consumed by Init, tells a fresh opening from a repeated activation of
 * the same record. Leaving always takes two steps: the session is left first, and Back follows
 * from Update.
 */
#include "game/lobby/WifiQuickMatchGames.h"

#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/WindowBox.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_WifiQuickMatchGames, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x68);

QIM_BEGIN_INTERFACE_MAP(WifiQuickMatchGames)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiQuickMatchGames, BaseScreen, &CLSID_WifiQuickMatchGames)

namespace {

using Action = GenericCallback::ZeroParam<WifiQuickMatchGames>;

constexpr uint8_t kSceneFrontendText = 23;

}  // namespace

WifiQuickMatchGames::WifiQuickMatchGames() = default;

WifiQuickMatchGames::~WifiQuickMatchGames() = default;

void WifiQuickMatchGames::ScreenStackPush()
{
    // Must be set before the push: the record is shown at once, and Init reads the flag to decide
    // whether to stay.
    s_bOpened = true;
    BaseScreen::ScreenStackPushT(CLSID_WifiQuickMatchGames, "WifiQuickMatchGames", true);
}

void WifiQuickMatchGames::Init()
{
    m_nLayout = kLayout;
    BaseScreen::Init();
    m_pBox = m_pPageRoot ? dynamic_cast<WindowBox*>(m_pPageRoot->FindWindow("QuickMatchGames")) : nullptr;
    SetBackCallback(Action::Make(this, &WifiQuickMatchGames::OnBack));
    const bool opened = s_bOpened;
    // Consumed here, so a later activation without a new push finds it false and takes the leaving
    // path below.
    s_bOpened = false;
    m_bLeaving = 0;
    if (m_pBox) {
        m_pBox->m_Title = " ";
        SetDefaultSelection(m_pBox);
        StaticText::Create("Search", "FEText.QuickMatch", {0.0f, 0.0f, 0.0f}, 0, 1, m_pBox, kSceneFrontendText, 0, 12.0f,
                           0.0f);
        m_pBox->SetSize(kBoxWidth, kBoxHeight);
    } else {
        WriteDebugOutputF("WifiQuickMatchGames: the layout has no box \"QuickMatchGames\"; the search is left\n");
    }
    // Going back from this screen in the window of its activation would make a screen inside
    // the making of this one: the first tick goes back.
    if (!opened || !m_pBox) {
        if (NetworkMan* net = NetworkMan::GetInstance()) net->LeaveGame();
        m_bLeaving = 1;
    }
}

uint32_t WifiQuickMatchGames::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    const NetworkMan* net = NetworkMan::GetInstance();
    // m_bLeaving is tested by itself, so the screen can go back even when there is no network
    // manager.
    if (m_bLeaving || (net && net->TestFlag(kNetworkIdle))) Back();
    return 20;
}

void WifiQuickMatchGames::OnBack()
{
    // Only the session is left here; Update goes back once the manager reports idle.
    if (NetworkMan* net = NetworkMan::GetInstance()) net->LeaveGame();
}
