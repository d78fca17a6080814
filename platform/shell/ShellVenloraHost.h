// What the rating prompt needs of the shell: the wall clock, the main thread (the view's
// queue of main-thread calls) and the alert, which answers the prompt when the player chooses.
#pragma once
#include "game/framework/services/Venlora.h"
#include "platform/shell/ShellAlert.h"

class EAGLView;

class ShellVenloraHost : public VenloraHost {
public:
    // Neither is owned; the presenter may be changed while no prompt is shown.
    ShellVenloraHost(EAGLView* pView, ShellAlertPresenter* pAlerts) : m_pView(pView), m_pAlerts(pAlerts) {}
    void SetAlertPresenter(ShellAlertPresenter* pAlerts) { m_pAlerts = pAlerts; }

    double Now() override;
    void QueueOnMainThread(std::function<void()> fn) override;
    // The prompt is held until the player answers; an alert without an answer lets it go.
    void ShowAlert(const VenloraAlert& alert, std::shared_ptr<Venlora> pDelegate) override;

private:
    EAGLView* m_pView;
    ShellAlertPresenter* m_pAlerts;
};
