// Whether one server host can be reached: the host name is resolved to an IPv4 address and a
// route to it is checked by connecting a UDP socket (nothing is sent). The check is made by
// Refresh, on the thread that reads the status (the owners' tick); the status stays false
// until the first result, and an empty host name is never reachable. This platform knows no
// cellular network: a test override can make every monitor see the host reachable, not
// reachable, or reachable only over a cellular route, which a monitor that accepts only
// Wi-Fi counts as unreachable.
#pragma once
#include <cstdint>

class Reachability {
public:
    enum class Override { kNone, kReachable, kUnreachable, kCellularOnly };
    static constexpr uint32_t kHostNameSize = 1024;

    // The host name is cut to 1,023 characters.
    explicit Reachability(const char* pHostName);
    virtual ~Reachability() = default;
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    void Init(bool acceptCellular);
    // False before Init.
    bool StartNotifier();
    // Resolves and checks the route again and sets the status; the flag line is printed when
    // the result changes.
    void Refresh();
    bool GetStatus() const { return m_bStatus; }
    const char* GetHostName() const { return m_sHostName; }
    // The address found by the last Refresh (host order), 0 when none.
    uint32_t GetAddress() const { return m_uAddress; }
    bool IsReachableOverWiFi() const { return m_bReachableViaWiFi; }

    static void SetOverrideForTests(Override value) { s_eOverride = value; }

private:
    char m_sHostName[kHostNameSize];
    bool m_bStatus = false;
    bool m_bInitialised = false;
    bool m_bAcceptCellular = false;
    bool m_bReachableViaWiFi = false;
    bool m_bStarted = false;
    uint32_t m_uAddress = 0;
    bool m_bHasResult = false;
    uint32_t m_uLastFlags = 0;

    static inline Override s_eOverride = Override::kNone;
};
