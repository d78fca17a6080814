// The advertising client as the shell uses it, a local stand-in: interstitials and the
// more-apps page are "cached" per location on request and "shown" from the cache; every call
// is recorded. As the real client does, it asks its delegate before it shows anything (the
// match veto) and tells it of what it cached and of each page closed, which at once follows
// the showing here. No network, no service.
#pragma once
#include <set>
#include <string>
#include <vector>

class AdvertDelegate {
public:
    virtual ~AdvertDelegate() = default;
    virtual bool shouldDisplayInterstitial(const std::string& location) = 0;
    virtual bool shouldDisplayMoreApps(const std::string& location) = 0;
    virtual void didCacheInterstitial(const std::string& location) = 0;
    virtual void didDismissInterstitial(const std::string& location) = 0;
    virtual void didDismissMoreApps(const std::string& location) = 0;
};

class AdvertClient {
public:
    // The client's session with the application's id and signature; the delegate (not owned)
    // is asked and told from now on.
    void Start(const std::string& appId, const std::string& signature, AdvertDelegate* pDelegate);
    // Whether interstitials may be requested in the very first session of the game.
    void SetFirstSessionInterstitialsEnabled(bool bEnabled) { bFirstSessionInterstitials = bEnabled; }
    void CacheInterstitial(const std::string& location);
    bool HasCachedInterstitial(const std::string& location) const { return interstitials.count(location) != 0; }
    // False when none is cached there or the delegate vetoes it (the cached one is kept).
    bool ShowInterstitial(const std::string& location);
    void CacheMoreApps(const std::string& location);
    bool HasCachedMoreApps(const std::string& location) const { return moreApps.count(location) != 0; }
    void ShowMoreApps(const std::string& location);

    bool bCachesOnRequest = true;
    bool bFirstSessionInterstitials = true;
    std::set<std::string> interstitials;
    std::set<std::string> moreApps;
    std::vector<std::string> calls;

private:
    AdvertDelegate* m_pDelegate = nullptr;
};
