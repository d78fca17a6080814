// The network test of the rating prompt, behind an interface so that no connection is ever
// made by the game itself: the reachability flags of "any network" and whether a connection
// to a web address could be started.
#pragma once
#include <cstdint>
#include <string>

class NetworkProbe {
public:
    static constexpr uint32_t kTransientConnection = 1u << 0;
    static constexpr uint32_t kReachable = 1u << 1;
    static constexpr uint32_t kConnectionRequired = 1u << 2;

    virtual ~NetworkProbe() = default;
    // False when the flags cannot be read.
    virtual bool ReadReachabilityFlags(uint32_t* pFlags) = 0;
    // Whether a connection to the address, ignoring any local cache, could be started.
    virtual bool StartConnection(const std::string& address, double timeoutSeconds) = 0;
};

// A probe that answers a setting: reachable (and every address connectable) or not. It
// makes no connection.
class FixedNetworkProbe : public NetworkProbe {
public:
    explicit FixedNetworkProbe(bool bOnline) : m_bOnline(bOnline) {}
    bool ReadReachabilityFlags(uint32_t* pFlags) override
    {
        *pFlags = m_bOnline ? kReachable : 0;
        return true;
    }
    bool StartConnection(const std::string& address, double) override { return m_bOnline && !address.empty(); }

private:
    bool m_bOnline;
};
