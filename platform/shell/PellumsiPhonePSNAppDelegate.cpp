/*
 * Carries the application's life-cycle events to the view, the engine, the network, the save store
 * and the advertising client, and gives the front end free functions for showing adverts.
 * applicationDidFinishLaunching publishes the delegate in g_pAppDelegate, and those functions
 * reach the clients through that pointer, doing nothing or answering no while it is null. Losing
 * control sets bLostControl and stops the frame timer; the next activation reads the flag to tell
 * a return from a first start, then starts the timer. MatchAllowsAdverts is the one rule behind
 * the vetoes given to the advertising client.
 */
#include "platform/shell/PellumsiPhonePSNAppDelegate.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/PauseScreen.h"
#include "game/app/GameFlow.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/AnalyticsEventFile.h"
#include "game/framework/services/RemoteConfig.h"
#include "game/framework/services/Venlora.h"
#include "game/screens/options/GameOptionsScreen.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "net/async/AsyncMatchMan.h"
#include "net/transport/NetiPhoneInternetImpl.h"
#include "net/NetworkMan.h"
#include "net/service/StudioAdServerClientImpl.h"
#include "platform/shell/EngineEntry.h"
#include "platform/shell/ShellSettings.h"
#include "src/app/input/XInputDeviceManagerIPhone.h"

// Not owning: set at launch and cleared by the destructor of the delegate it names.
PellumsiPhonePSNAppDelegate* g_pAppDelegate = nullptr;

namespace {

// These must be spelled as InterstitialLocation returns them, because the cache is looked up by
// name. A location left out would be requested only after ShowInterstitialAd had missed it once.
const char* const kCachedLocations[] = {"Default", "Startup", "Level Complete", "PostMultiplayer", "IAP Store",
                                        "Level Start"};
constexpr const char* kMoreAppsLocation = "Home Screen";

AdvertClient* Adverts() { return g_pAppDelegate ? &g_pAppDelegate->adverts : nullptr; }

// In the turn logic's match-end states an interruption pauses nothing.
bool ShouldPauseForInterruption()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    // Each pointer is tested before its members are read, so the order of the terms matters. An
    // overlay, an asynchronous match or a pause screen already open also rules the pause out.
    return g_pGameFlow && g_pGameFlow->m_eState == kGameFlowMatch && g_pGameFlow->m_nOverlayCount == 0 && turn &&
           turn->GetState() != kTurnMatchOver && turn->GetState() != kTurnResults &&
           !AsyncMatchMan::IsActive() && !PauseScreen::GetInstance();
}

// An exception nobody caught: reported, then the program ends as it would have.
[[noreturn]] void OnUncaughtException()
{
    const char* description = "an exception of unknown type";
    std::string text;
    // Terminate can also be reached with no exception in flight; the pointer is then null and the
    // program aborts without a report.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            // The exception pointer is opaque, so rethrowing it is the way to get at its type and
            // message.
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            // The message is copied because description is used after the handler has ended; text
            // lives until the abort.
            text = e.what();
            description = text.c_str();
        } catch (...) {
        }
        ReportUncaughtException(description);
    }
    std::abort();
}

}  // namespace

// Looks at the requested change as well as the current state: with a menu showing and
// kFlowRequestToMatch pending the answer is already false, so no advert opens over the transition.
// Before the game flow exists, adverts are allowed.
bool MatchAllowsAdverts()
{
    if (!g_pGameFlow) return true;
    const uint32_t state = g_pGameFlow->m_eState;
    const uint32_t request = g_pGameFlow->m_eRequest;
    if (state == kGameFlowToMatch || state == kGameFlowMatch || state == kGameFlowLeave) return false;
    return request != kFlowRequestToMatch && request != kFlowRequestLeave;
}

// The wait comes first because the bookkeeping uses m_ratingHost, a member destroyed right after
// this body. The global is cleared only if it still names this object, so another delegate's
// registration survives.
PellumsiPhonePSNAppDelegate::~PellumsiPhonePSNAppDelegate()
{
    Venlora::WaitForAppLaunched();
    if (g_pAppDelegate == this) g_pAppDelegate = nullptr;
}

void PellumsiPhonePSNAppDelegate::applicationDidFinishLaunching()
{
    // Set before the rest so that anything started below, the exception report included, can find
    // the delegate.
    g_pAppDelegate = this;
    AnalyticsEventFile::StartSession(ShellSettings::kAnalyticsApiKey);
    engagement.StartSession(ShellSettings::kEngagementGameKey, this);
    StudioAdServerClientImpl::SetServerHostName(ShellSettings::kAdvertServerHost);
    // Installed after the engagement session has started, since the report goes to that client.
    std::set_terminate(&OnUncaughtException);
    pellumsViewController.viewDidLoad();
    // The view keeps a plain pointer to this delegate, which must therefore still exist when the
    // callback runs.
    glView->onAppLaunched = [this] { appLaunched(); };
    // The game starts in landscape right.
    pellumsViewController.willRotateToInterfaceOrientation(InterfaceOrientation::kLandscapeRight);
    bLostControl = false;
}

void PellumsiPhonePSNAppDelegate::sessionStartReceived(bool bOptedIn)
{
    std::printf("%s\n", bOptedIn ? "User has opted in for data collection" : "User has opted out of data collection");
}

void PellumsiPhonePSNAppDelegate::sessionLoginError(const std::string& error)
{
    std::printf("Engagement session login error: %s\n", error.c_str());
}

void PellumsiPhonePSNAppDelegate::notificationAction(const std::string& action)
{
    std::printf("Engagement notification action: %s\n", action.c_str());
}

void PellumsiPhonePSNAppDelegate::gameConfigurationReceived()
{
    // The client delivered the configuration before this call; the values are readable now.
    std::printf("Game configuration received (%s)\n", IsRemoteConfigReceived() ? "ready" : "empty");
}

void PellumsiPhonePSNAppDelegate::appLaunched()
{
    VenloraServices services;
    services.pHost = &m_ratingHost;
    // The probe is read only here, so a replacement for pRatingProbe has to be set before the
    // launch call.
    services.pProbe = pRatingProbe;
    services.settings = {GetBundleVersion(), ShellSettings::kStoreHost, ShellSettings::kAppStoreId,
                         ShellSettings::kNetworkTestAddress};
    Venlora::appLaunched(services);
}

void PellumsiPhonePSNAppDelegate::SetAlertPresenter(ShellAlertPresenter* pAlerts)
{
    // The rating host calls its presenter without a null test, so null is replaced by the logging
    // presenter. The view controller takes null itself and logs.
    m_ratingHost.SetAlertPresenter(pAlerts ? pAlerts : &m_loggedAlerts);
    pellumsViewController.SetAlertPresenter(pAlerts);
}

void PellumsiPhonePSNAppDelegate::applicationWillResignActive()
{
    glView->WithLogicLock([this] {
        std::printf("\n*****************\n** Lost control **\n*****************\n");
        if (NetiPhoneInternetImpl* internet = NetiPhoneInternetImpl::GetExisting()) {
            internet->SleepSocket();
            internet->disconnectAndCloseSocket();
        }
        SaveStore::GetInstance()->Write();
        // Decided under the logic lock, so no logic update can change the match state between the
        // test and the pause.
        if (ShouldPauseForInterruption())
            if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PauseForInterruption();
        glView->stopTimer();
        bLostControl = true;
    });
}

void PellumsiPhonePSNAppDelegate::applicationDidBecomeActive()
{
    glView->WithLogicLock([this] {
        // This part runs at every activation, not only the first, so the client is started and the
        // pages are requested again after each interruption.
        adverts.Start(ShellSettings::kAdvertAppId, ShellSettings::kAdvertAppSignature, this);
        adverts.SetFirstSessionInterstitialsEnabled(false);
        for (const char* location : kCachedLocations) adverts.CacheInterstitial(location);
        adverts.CacheMoreApps(kMoreAppsLocation);
        // The front end's advert checks after a match reach this client.
        FrontendGame::s_pfnShowInterstitialAd = [](int32_t kind) { return ShowInterstitialAd(kind); };
        // The hooks capture nothing and find the client through g_pAppDelegate when called. Asking
        // this one has an effect: a miss also requests the page.
        FrontendGame::s_pfnHasMoreAppsCached = [] { return HasMoreAppsCached() != 0; };
        FrontendGame::s_pfnShowMoreApps = [] { ShowMoreApps(); };
        FrontendGame::s_pfnShowAdNotifications = [] { ShowAdNotifications(); };
        // Only a return from applicationWillResignActive has a socket to wake and input to reset;
        // a first start logs the device instead.
        if (bLostControl) {
            std::printf("\n********************\n** Regained control **\n********************\n");
            bLostControl = false;
            if (NetiPhoneInternetImpl* internet = NetiPhoneInternetImpl::GetExisting()) internet->WakeUpSocket();
            if (NetworkMan* network = NetworkMan::GetInstance()) network->OnAppBecameActive();
            if (g_pApp && g_pApp->GetInputService())
                if (auto* devices = static_cast<XInputDeviceManagerIPhone*>(g_pApp->GetInputService()->GetDeviceManager()))
                    devices->ResetInput();
        } else {
            static const char* const kNames[] = {"iPhone 1G", "iPod 1G", "iPhone 3G", "iPod 2G", "iPhone 3GS", "iPod 3G"};
            std::printf("%s\n", IsIPhone() ? "iPhone detected" : "iPod detected");
            const uint32_t type = GetDeviceType();
            // kNames has entries 0 to 5: type 4 prints "iPhone 3GS", while 6 or more prints
            // nothing and must not index the table.
            if (type < 6) std::printf("Detected device: %s\n", kNames[type]);
        }
        // Comes last, so frames resume only after the network and the input have been dealt with.
        glView->startTimer();
    });
}

void PellumsiPhonePSNAppDelegate::applicationWillTerminate()
{
    std::printf("\n*****************************\n** We have 5 secs to clean up **\n*****************************\n");
    // No frame and no logic update may run from here on: the logic thread is joined without
    // the lock held (a queued update may be waiting for it) before the engine goes.
    glView->stopTimer();
    glView->StopLogicThread();
    // The rating prompt's bookkeeping writes the user defaults on its own thread.
    Venlora::WaitForAppLaunched();
    // With the logic thread joined, the store is written without the lock and no logic update can
    // alter it midway.
    SaveStore::GetInstance()->Write();
    GameOptionsScreen::RequestAutoSave();
    OpenALSoundPlayer* player = OpenALSoundPlayer::GetInstance();
    player->PauseAll();
    // The sound is paused and deactivated while the engine still exists; AppShutdown follows.
    player->DeactivateAudio();
    AppShutdown();
    glView->stopTimer();
}

void PellumsiPhonePSNAppDelegate::applicationDidReceiveMemoryWarning()
{
    std::printf("\n************************\n** Memory warning!!!! **\n************************\n");
}

bool PellumsiPhonePSNAppDelegate::shouldDisplayInterstitial(const std::string&) { return MatchAllowsAdverts(); }

void PellumsiPhonePSNAppDelegate::didCacheInterstitial(const std::string& location)
{
    std::printf("Cached interstital at location: %s\n", location.c_str());
}

bool PellumsiPhonePSNAppDelegate::shouldDisplayMoreApps(const std::string& location)
{
    std::printf("(shouldDisplayMoreApps) About to display MoreApps at location %s\n", location.c_str());
    return MatchAllowsAdverts();
}

bool PellumsiPhonePSNAppDelegate::shouldDisplayLoadingViewForMoreApps()
{
    std::printf("About to display MoreApps\n");
    return MatchAllowsAdverts();
}

// Returns string literals, so the pointer stays valid. Unknown kinds share "Default", which is
// also the fallback of ShowInterstitialAd.
const char* InterstitialLocation(int kind)
{
    switch (kind) {
    case 1: return "Startup";
    case 2: return "IAP Store";
    case 3: return "Level Start";
    case 4: return "PostMultiplayer";
    case 5: return "Level Complete";
    default: return "Default";
    }
}

// For kind 3 with only "Default" cached, "Level Start" is requested for a later call and the
// default page is shown now. With neither cached, both are requested and the answer is false.
bool ShowInterstitialAd(int kind)
{
    AdvertClient* ads = Adverts();
    if (!ads) return false;
    const std::string location = InterstitialLocation(kind);
    if (ads->HasCachedInterstitial(location)) return ads->ShowInterstitial(location);
    if (ads->HasCachedInterstitial("Default")) {
        std::printf("No cached interstitial for location %s, unable to show an interstitial at this time\n",
                    location.c_str());
        std::printf("Display cached interstitial for default location\n");
        ads->CacheInterstitial(location);
        return ads->ShowInterstitial("Default");
    }
    std::printf("No cached interstitial for default location, unable to show an interstitial at this time\n");
    ads->CacheInterstitial(location);
    ads->CacheInterstitial("Default");
    return false;
}

void CacheMoreApps()
{
    if (AdvertClient* ads = Adverts()) ads->CacheMoreApps(kMoreAppsLocation);
}

// A miss requests the page, so a first call may answer 0 and a later one 1.
int HasMoreAppsCached()
{
    AdvertClient* ads = Adverts();
    if (!ads) return 0;
    if (ads->HasCachedMoreApps(kMoreAppsLocation)) return 1;
    ads->CacheMoreApps(kMoreAppsLocation);
    return 0;
}

// Unlike HasMoreAppsCached, a miss here requests nothing. The 1 says that the client was asked to
// show the page, not that it appeared.
int ShowMoreApps()
{
    AdvertClient* ads = Adverts();
    if (ads && ads->HasCachedMoreApps(kMoreAppsLocation)) {
        std::printf("Display cached MoreApps at %s\n", kMoreAppsLocation);
        ads->ShowMoreApps(kMoreAppsLocation);
        return 1;
    }
    std::printf("No cached MoreApps, unable to show MoreApps at this time\n");
    return 0;
}

void ShowAdNotifications()
{
    if (g_pAppDelegate) g_pAppDelegate->engagement.ShowNotifications();
}

void ReportUncaughtException(const char* pDescription)
{
    // Printed first, so the description gets out even when there is no delegate to pass it on.
    std::fprintf(stderr, "Uncaught exception: %s\n", pDescription);
    if (g_pAppDelegate) g_pAppDelegate->engagement.ReportException(pDescription);
}
