// The application delegate: the life-cycle events (resign active, become active, terminate)
// as they reach the game, the advertising client's veto and the advert operations. Every
// callback runs on the main thread and takes the logic lock, so no logic update runs inside
// one.
#pragma once
#include <string>

#include "platform/shell/AdvertClient.h"
#include "platform/shell/EAGLView.h"
#include "platform/shell/EngagementClient.h"
#include "platform/shell/InterfaceNetworkProbe.h"
#include "platform/shell/PellumsViewController.h"
#include "platform/shell/ShellAlert.h"
#include "platform/shell/ShellVenloraHost.h"

class PellumsiPhonePSNAppDelegate : public EngagementDelegate, public AdvertDelegate {
public:
    explicit PellumsiPhonePSNAppDelegate(EAGLView* pView) : glView(pView), m_ratingHost(pView, &m_loggedAlerts) {}
    // Waits for the rating prompt's bookkeeping, which reaches the view through the delegate.
    ~PellumsiPhonePSNAppDelegate() override;

    // Starts the analytics and engagement sessions, installs the uncaught-exception report,
    // loads the view controller and hooks the rating prompt to the view's 60th frame.
    void applicationDidFinishLaunching();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    // Stops the frames and the logic thread before the engine is shut down.
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

    // The advertising client asks whether it may show itself now: not while a match is
    // being entered, played or left.
    bool shouldDisplayInterstitial(const std::string& location) override;
    bool shouldDisplayMoreApps(const std::string& location) override;
    bool shouldDisplayLoadingViewForMoreApps();
    void didCacheInterstitial(const std::string& location) override;
    // A page closed: the next one is cached for the same location.
    void didDismissInterstitial(const std::string& location) override { adverts.CacheInterstitial(location); }
    void didDismissMoreApps(const std::string& location) override { adverts.CacheMoreApps(location); }

    void sessionStartReceived(bool bOptedIn) override;
    void sessionLoginError(const std::string& error) override;
    void notificationAction(const std::string& action) override;
    void gameConfigurationReceived() override;

    // The rating prompt's launch call (the view's 60th frame).
    void appLaunched();
    // Where the shell's alerts show (null: logged, unanswered); not owned.
    void SetAlertPresenter(ShellAlertPresenter* pAlerts);

    EAGLView* glView;
    PellumsViewController pellumsViewController;
    bool bLostControl = false;
    AdvertClient adverts;
    EngagementClient engagement;
    // The rating prompt's network test; not owned.
    NetworkProbe* pRatingProbe = &m_interfaceProbe;

private:
    LoggedAlertPresenter m_loggedAlerts;
    InterfaceNetworkProbe m_interfaceProbe;
    ShellVenloraHost m_ratingHost;
};

// The delegate of the running program (null before launch).
extern PellumsiPhonePSNAppDelegate* g_pAppDelegate;

// Whether adverts may show now (see the delegate's veto).
bool MatchAllowsAdverts();
// The interstitial location of an advert kind: 1 "Startup", 2 "IAP Store", 3 "Level Start",
// 4 "PostMultiplayer", 5 "Level Complete", any other "Default".
const char* InterstitialLocation(int kind);
// Shows the kind's interstitial from the cache, else the default location's; asks for
// caching of what is missing. The client's answer to the last call.
bool ShowInterstitialAd(int kind);
void CacheMoreApps();
int HasMoreAppsCached();
int ShowMoreApps();
// Asks the engagement client to show its pending notifications.
void ShowAdNotifications();
// The uncaught-exception handler's report: the engagement client hears of it.
void ReportUncaughtException(const char* pDescription);
