// The device's local notifications as the match code sees them, until they are built: the last
// one scheduled (its id, its delay in whole seconds and its two text keys), and a count.
#pragma once
#include <cstdint>
#include <string>

class LocalNotifications {
public:
    static LocalNotifications* GetInstance()
    {
        static LocalNotifications s_notifications;
        return &s_notifications;
    }
    // At the application's start-up; counted until notifications are built.
    void Init() { ++m_nInits; }
    void Schedule(int32_t id, int64_t delaySeconds, const char* pMessageKey, const char* pActionKey)
    {
        m_nLastId = id;
        m_nLastDelay = delaySeconds;
        m_lastMessage = pMessageKey ? pMessageKey : "";
        m_lastAction = pActionKey ? pActionKey : "";
        ++m_nScheduled;
    }

    int32_t m_nLastId = -1;
    int64_t m_nLastDelay = 0;
    std::string m_lastMessage, m_lastAction;
    int32_t m_nScheduled = 0;
    int32_t m_nInits = 0;
};
