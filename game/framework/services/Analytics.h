// The game's analytics events: plain, with one parameter, and timed. A "Trophy" event goes out
// at most once per trophy name on a device, remembered in the save store.
#pragma once
#include <string>

class Analytics {
public:
    static constexpr const char* kNoTimedEvent = "No Timed Event";
    static constexpr const char* kTrophyEvent = "Trophy";
    // Save-store keys of the trophies already reported: the prefix and the trophy's name.
    static constexpr const char* kTrophyKeyPrefix = "AnalyticsTrophySent.";

    static void LogEvent(const char* pName, bool bTimed);
    static void LogEventWithParameter(const char* pEvent, const char* pParameterName, const char* pParameterValue,
                                      bool bTimed);
    // Ends the timed event in progress, if there is one.
    static void EndTimedEvent();

    // The name of the timed event in progress (kNoTimedEvent when none).
    static std::string GetCurrentTimedEvent();
};

// A category, action and label event ("game", "crate", ...): an untimed event named after the
// category with the parameters "action" and "label".
void TrackEvent(const char* pCategory, const char* pAction, const char* pLabel);
