/*
 * Passes the rating prompt's requests to the device clock, the view's main-thread queue and the
 * alert presenter.
 */
#include "platform/shell/ShellVenloraHost.h"

#include "game/framework/DeviceInfo.h"
#include "platform/shell/EAGLView.h"

double ShellVenloraHost::Now() { return GetSecondsSince1970(); }

void ShellVenloraHost::QueueOnMainThread(std::function<void()> fn) { m_pView->PerformOnMainThread(std::move(fn)); }

void ShellVenloraHost::ShowAlert(const VenloraAlert& alert, std::shared_ptr<Venlora> pDelegate)
{
    // Cancel goes in first as button 0, so otherButtons[0] is answered as 1.
    ShellAlert shown{alert.title, "", {alert.cancelButton}};
    shown.buttons.insert(shown.buttons.end(), alert.otherButtons.begin(), alert.otherButtons.end());
    m_pAlerts->Show(shown, [pDelegate = std::move(pDelegate)](int button) { pDelegate->clickedButtonAtIndex(button); });
}
