// The advertising client as the shell uses it, a local stand-in: interstitials and the
// more-apps page are "cached" per location on request and "shown" from the cache; every call
// is recorded. No network, no service.
#pragma once
#include <set>
#include <string>
#include <vector>

class AdvertClient {
public:
    // The client's session with the application's id and signature; the delegate answers its
    // questions (the match veto).
    void Start(const std::string& appId, const std::string& signature)
    {
        calls.push_back("start " + appId + " " + signature);
    }
    // Whether interstitials may be requested in the very first session of the game.
    void SetFirstSessionInterstitialsEnabled(bool bEnabled) { bFirstSessionInterstitials = bEnabled; }
    void CacheInterstitial(const std::string& location)
    {
        calls.push_back("cache " + location);
        if (bCachesOnRequest) interstitials.insert(location);
    }
    bool HasCachedInterstitial(const std::string& location) const { return interstitials.count(location) != 0; }
    bool ShowInterstitial(const std::string& location)
    {
        calls.push_back("show " + location);
        return interstitials.erase(location) != 0;
    }
    void CacheMoreApps(const std::string& location)
    {
        calls.push_back("cache more apps " + location);
        if (bCachesOnRequest) moreApps.insert(location);
    }
    bool HasCachedMoreApps(const std::string& location) const { return moreApps.count(location) != 0; }
    void ShowMoreApps(const std::string& location) { calls.push_back("show more apps " + location); }

    bool bCachesOnRequest = true;
    bool bFirstSessionInterstitials = true;
    std::set<std::string> interstitials;
    std::set<std::string> moreApps;
    std::vector<std::string> calls;
};
