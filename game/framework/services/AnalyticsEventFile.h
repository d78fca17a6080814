// The analytics client: each call is one JSON line appended to "AnalyticsEvents.jsonl" in the
// writable folder, for whatever later carries the events to a service.
//   {"event":"Weapon","parameters":{"weapon":"Air Strike"},"timed":false,"type":"event"}
//   {"event":"Weapon","parameters":{},"type":"endTimedEvent"}
//   {"type":"startSession"}
#pragma once
#include <map>
#include <mutex>
#include <string>

using AnalyticsParameters = std::map<std::string, std::string>;

class AnalyticsEventFile {
public:
    static constexpr const char* kFileName = "AnalyticsEvents.jsonl";

    // The session of a run. A local file needs no API key: the key is not written.
    static void StartSession(const std::string& apiKey);
    // Sends the event; when timed it is also started as a timed event.
    static void LogEvent(const std::string& name, const AnalyticsParameters& parameters, bool bTimed);
    static void EndTimedEvent(const std::string& name, const AnalyticsParameters& parameters);

    static std::string GetPath();

private:
    static void Append(const std::string& line);
    static std::mutex s_lock;
};
