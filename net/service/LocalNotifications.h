// The device's local notifications: each one scheduled is one JSON line appended to
// "Notifications.jsonl" in the writable folder, with its id, both texts (looked up in the
// language tables, empty for a missing key), its delay in seconds and its fire time in seconds
// since 1970:
//   {"action":"Play","delay":1800,"fireTime":1767000000.0,"id":1,"message":"Recharged"}
// While notifications are unavailable nothing is scheduled.
#pragma once
#include <cstdint>
#include <string>

class LocalNotifications {
public:
    static constexpr const char* kFileName = "Notifications.jsonl";

    static LocalNotifications* GetInstance();
    // At the application's start-up: available as the platform says (SetAvailable), logged.
    void Init();
    bool IsAvailable() const { return m_bAvailable; }
    // The platform's answer; notifications are available on this platform unless it says no.
    static void SetPlatformAvailable(bool bAvailable) { s_bPlatformAvailable = bAvailable; }
    void Schedule(int32_t id, const char* pMessageKey, const char* pActionKey, double delaySeconds);

    static std::string GetPath();

private:
    bool m_bAvailable = false;
    static inline bool s_bPlatformAvailable = true;
};
