// The game's front of the advertising-server client: the front end names the location of the
// next advert, asks whether one is ready and due, and the advert screen takes it, marks it
// shown and forgets it. The client itself is installed by the game module; until then no
// advert is ever ready and nothing is asked.
#pragma once
#include <cstdint>

#include "game/framework/services/StudioAdvert.h"

class StudioAdServerClient {
public:
    static constexpr const char* kLastAdvertShownTime = "LastAdvertShownTime";

    static StudioAdServerClient* GetInstance();
    // The client behind the front (null: none). Not owned.
    static void SetSource(StudioAdvertSource* pSource);

    void SetRequestLocation(int32_t location);
    // -1 while none is named.
    int32_t GetRequestLocation() const;
    bool IsAdvertReady();
    bool GetLatestAdvert(StudioAdvertRecord* pRecord);
    // Stores the time now (seconds since 1970) as "LastAdvertShownTime".
    void MarkAdvertShown();
    void ForgetAdvert();

    // Whether more than the hours have passed since the last showing ("LastAdvertShownTime",
    // 0 when absent, which the call stores as its default).
    static bool IsShowIntervalOver(uint32_t frequencyHours);
};

// The client's 20 ms tick, which the game flow calls right after the transport's.
void AdServerTick();
