/*
 * Builds a two-item menu and turns the network manager's flags into screen changes. Init wires the
 * items and leaves the current session; the items only push the next screen, so Update is where
 * the outcome of a search or a failed session is picked up.
 */
#include "game/lobby/WifiHostJoin.h"

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/CreateGameName.h"
#include "game/lobby/WifiBluetoothJoin.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_WifiHostJoin, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x66);

QIM_BEGIN_INTERFACE_MAP(WifiHostJoin)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WifiHostJoin, BaseScreen, &CLSID_WifiHostJoin)

namespace {

using Action = GenericCallback::ZeroParam<WifiHostJoin>;

constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};

// A missing network manager counts as not idle, so the items then do nothing.
bool IsIdle()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    return net && net->TestFlag(kNetworkIdle);
}

}  // namespace

WifiHostJoin::WifiHostJoin() = default;

WifiHostJoin::~WifiHostJoin() = default;

void WifiHostJoin::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_WifiHostJoin, "WifiHostJoin", true); }

void WifiHostJoin::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "HostOrJoin", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, {0, 128, 255, 255}, kWhite, kWhite, 0, 0);
    if (m_pListBox) m_pListBox->SetBackgroundVisible(false);
    SetBackCallback(Action::Make(this, &WifiHostJoin::Back));
    // Without a list box the items are skipped, and the screen still has its back action.
    if (ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr) {
        menu->AddTextItem("Join", "FEText.Join", Action::Make(this, &WifiHostJoin::OnJoin), 30.0f);
        menu->AddSpacer("Padding", 10.0f);
        menu->AddTextItem("Host", "FEText.Host", Action::Make(this, &WifiHostJoin::OnHost), 30.0f);
    }
    SetDefaultSelection(m_pListBox.get());
    if (NetworkMan* net = NetworkMan::GetInstance()) net->LeaveGame();
}

uint32_t WifiHostJoin::Update(uint32_t gameTime)
{
    NetworkMan* net = NetworkMan::GetInstance();
    // Browsing is tested first, so found games win over a failure flag set at the same time. The
    // base update is skipped on either of these ticks.
    if (net && net->TestFlag(kNetworkBrowsing)) {
        WifiGamesAvailable::ScreenStackPush();
    } else if (net && net->TestFlag(kNetworkLastFailed)) {
        net->LeaveGame();
        // A count of 1 means this screen is alone on the stack, so it stays up as there is nothing
        // to return to.
        if (g_pFrontendMan && g_pFrontendMan->GetScreenCount() > 1) Back();
    } else {
        BaseScreen::Update(gameTime);
    }
    return 20;
}

void WifiHostJoin::OnJoin()
{
    if (IsIdle()) WifiBluetoothJoin::ScreenStackPush();
}

void WifiHostJoin::OnHost()
{
    if (IsIdle()) CreateGameName::ScreenStackPush();
}
