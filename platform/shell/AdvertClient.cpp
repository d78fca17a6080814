/*
 * Stands in for an advert service by bookkeeping alone: each request is written to calls, and sets
 * of locations hold what counts as cached. Delegate callbacks run inside the request itself, so an
 * advert is dismissed before its show call returns.
 */
#include "platform/shell/AdvertClient.h"

void AdvertClient::Start(const std::string& appId, const std::string& signature, AdvertDelegate* pDelegate)
{
    calls.push_back("start " + appId + " " + signature);
    m_pDelegate = pDelegate;
}

void AdvertClient::CacheInterstitial(const std::string& location)
{
    calls.push_back("cache " + location);
    // With bCachesOnRequest off the request is only logged, and the delegate hears nothing.
    if (!bCachesOnRequest) return;
    interstitials.insert(location);
    if (m_pDelegate) m_pDelegate->didCacheInterstitial(location);
}

bool AdvertClient::ShowInterstitial(const std::string& location)
{
    if (!HasCachedInterstitial(location)) {
        calls.push_back("show " + location);
        return false;
    }
    // A veto leaves the location cached, so a later show can still succeed.
    if (m_pDelegate && !m_pDelegate->shouldDisplayInterstitial(location)) {
        calls.push_back("vetoed " + location);
        return false;
    }
    calls.push_back("show " + location);
    // Erased before the callback, so that a delegate which caches the location again on dismissal
    // keeps the new entry.
    interstitials.erase(location);
    if (m_pDelegate) m_pDelegate->didDismissInterstitial(location);
    return true;
}

void AdvertClient::CacheMoreApps(const std::string& location)
{
    calls.push_back("cache more apps " + location);
    if (bCachesOnRequest) moreApps.insert(location);
}

void AdvertClient::ShowMoreApps(const std::string& location)
{
    // Unlike an interstitial, this is shown whether or not the location was cached.
    if (m_pDelegate && !m_pDelegate->shouldDisplayMoreApps(location)) {
        calls.push_back("vetoed more apps " + location);
        return;
    }
    calls.push_back("show more apps " + location);
    moreApps.erase(location);
    if (m_pDelegate) m_pDelegate->didDismissMoreApps(location);
}
