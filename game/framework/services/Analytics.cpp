/*
 * Passes events on to the event file and remembers the one timed event that can be ended later. A
 * single lock covers both the write and the remembered name, so calls from several threads cannot
 * mix them up. Starting a timed event sets the name, and EndTimedEvent uses it and puts the
 * no-event name back.
 */
#include "game/framework/services/Analytics.h"

#include <cstring>
#include <mutex>

#include "game/framework/SaveStore.h"
#include "game/framework/services/AnalyticsEventFile.h"
#include "src/core/object/QimDebug.h"

namespace {

struct TimedEventState {
    // Members are initialised before the constructor's body runs, so the name is already set here
    // although it is declared below.
    TimedEventState() { WriteDebugOutputF("Timed event: %s\n", name.c_str()); }
    std::mutex lock;
    std::string name = Analytics::kNoTimedEvent;
    AnalyticsParameters parameters;  // empty for plain timed events
};

TimedEventState& State()
{
    // Built on first use, which makes it ready even for a call during static initialisation.
    static TimedEventState s_state;
    return s_state;
}

std::string Text(const char* p) { return p ? p : ""; }

}  // namespace

void Analytics::LogEvent(const char* pName, bool bTimed)
{
    TimedEventState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    AnalyticsEventFile::LogEvent(Text(pName), {}, bTimed);
    if (!bTimed) return;
    // Takes the place of a timed event still running, which is not ended first.
    state.name = Text(pName);
    state.parameters.clear();
}

void Analytics::LogEventWithParameter(const char* pEvent, const char* pParameterName, const char* pParameterValue,
                                      bool bTimed)
{
    const std::string event = Text(pEvent);
    // Each trophy is reported once: the flag kept in the save store under its name ends every
    // later call here, before anything is logged.
    if (event == kTrophyEvent) {
        const std::string key = kTrophyKeyPrefix + Text(pParameterName);
        SaveStore* pStore = SaveStore::GetInstance();
        if (pStore->GetBool(key.c_str())) return;
        pStore->SetBool(key.c_str(), true, true);
    }
    const AnalyticsParameters parameters = {{Text(pParameterName), Text(pParameterValue)}};
    TimedEventState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    AnalyticsEventFile::LogEvent(event, parameters, bTimed);
    if (!bTimed) return;
    state.name = event;
    state.parameters = parameters;
}

void Analytics::EndTimedEvent()
{
    TimedEventState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    WriteDebugOutputF("Ending timed event: %s\n", state.name.c_str());
    // Ending twice, or without a start, writes the debug line but no event.
    if (state.name == kNoTimedEvent) return;
    AnalyticsEventFile::EndTimedEvent(state.name, {});
    state.name = kNoTimedEvent;
    state.parameters.clear();
}

void TrackEvent(const char* pCategory, const char* pAction, const char* pLabel)
{
    // These events are never timed, so a running timed event stays current.
    std::lock_guard<std::mutex> hold(State().lock);
    AnalyticsEventFile::LogEvent(Text(pCategory), {{"action", Text(pAction)}, {"label", Text(pLabel)}}, false);
}

std::string Analytics::GetCurrentTimedEvent()
{
    TimedEventState& state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // The copy is made while the lock is still held, so the caller's string is not touched by
    // later events.
    return state.name;
}
