// The application delegate: the life-cycle events (resign active, become active, terminate)
// as they reach the game, the advertising client's veto and the advert operations. Every
// callback runs on the main thread and takes the logic lock, so no logic update runs inside
// one.
#pragma once
#include <string>

#include "AdvertClient.h"
#include "EAGLView.h"
#include "PellumsViewController.h"

class PellumsiPhonePSNAppDelegate {
public:
    explicit PellumsiPhonePSNAppDelegate(EAGLView* pView) : glView(pView) {}

    void applicationDidFinishLaunching();
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    // Stops the frames and the logic thread before the engine is shut down.
    void applicationWillTerminate();
    void applicationDidReceiveMemoryWarning();

    // The advertising client asks whether it may show itself now: not while a match is
    // being entered, played or left.
    bool shouldDisplayInterstitial(const std::string& location);
    bool shouldDisplayMoreApps(const std::string& location);
    bool shouldDisplayLoadingViewForMoreApps();
    void didDismissInterstitial(const std::string& location) { adverts.CacheInterstitial(location); }

    EAGLView* glView;
    PellumsViewController pellumsViewController;
    bool bLostControl = false;
    AdvertClient adverts;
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
