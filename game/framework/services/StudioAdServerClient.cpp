/*
 * Forwards the advert calls to one installed source and gives neutral answers (false, -1 or
 * nothing done) while there is none. The time of the last showing is kept in the save store
 * instead, so the interval check works without a source.
 */
#include "game/framework/services/StudioAdServerClient.h"

#include <atomic>

#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"

namespace {

std::atomic<StudioAdvertSource*> s_pSource{nullptr};

}  // namespace

StudioAdServerClient* StudioAdServerClient::GetInstance()
{
    static StudioAdServerClient s_Front;
    return &s_Front;
}

void StudioAdServerClient::SetSource(StudioAdvertSource* pSource) { s_pSource = pSource; }

void StudioAdServerClient::SetRequestLocation(int32_t location)
{
    // Loaded once into a local, so the null test and the call see the same pointer even if
    // SetSource runs in between.
    if (StudioAdvertSource* pSource = s_pSource.load()) pSource->SetRequestLocation(location);
}

int32_t StudioAdServerClient::GetRequestLocation() const
{
    StudioAdvertSource* pSource = s_pSource.load();
    return pSource ? pSource->GetRequestLocation() : -1;
}

bool StudioAdServerClient::IsAdvertReady()
{
    StudioAdvertSource* pSource = s_pSource.load();
    return pSource && pSource->IsAdvertReady();
}

bool StudioAdServerClient::GetLatestAdvert(StudioAdvertRecord* pRecord)
{
    StudioAdvertSource* pSource = s_pSource.load();
    return pSource && pRecord && pSource->GetLatestAdvert(pRecord);
}

void StudioAdServerClient::MarkAdvertShown() { SaveStore::GetInstance()->SetDouble(kLastAdvertShownTime, GetSecondsSince1970()); }

void StudioAdServerClient::ForgetAdvert()
{
    if (StudioAdvertSource* pSource = s_pSource.load()) pSource->ForgetAdvert();
}

bool StudioAdServerClient::IsShowIntervalOver(uint32_t frequencyHours)
{
    SaveStore* pStore = SaveStore::GetInstance();
    pStore->SetDouble(kLastAdvertShownTime, 0.0, true);
    // With the default of 0 this is the whole time since 1970, so a first advert counts as due.
    const double since = GetSecondsSince1970() - pStore->GetDouble(kLastAdvertShownTime);
    // For 24 hours the limit is 86400 seconds, and exactly 86400 is not yet over. A clock set back
    // before the last showing gives a negative span, also not over.
    return since > static_cast<double>(frequencyHours) * 3600.0;
}

void AdServerTick()
{
    if (StudioAdvertSource* pSource = s_pSource.load()) pSource->Tick();
}
