// Several devices of one run on loopback: device k on 127.0.0.10+k with the test transport
// (peer id k + 1), every pair of devices through its own seeded fault proxy, one fake
// millisecond clock for all. A step moves the clock, then each device in turn makes its
// transport the active one, has its received packets dispatched and runs its update; after
// the step every socket is drained until quiet. One seed, one run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "net/NetworkMan.h"
#include "net/session/tNetSession.h"
#include "tests/net/NetFakeClock.h"
#include "tests/net/transport/NetUdpTransport.h"
#include "tests/net/transport/UdpFault.h"

class NetHarness {
public:
    struct Device {
        NetUdpTransport transport;
        tNetSession session;
        // Only its dispatch is used: the channel objects the test gives it.
        NetworkMan man;
        std::function<void()> update;
        uint32_t GetPeerId() const { return peerId; }
        uint32_t peerId = 0;
    };

    // A fifth of the datagrams lost, a tenth held back behind the next k, a tenth twice.
    static UdpFault::Rates Lossy(uint32_t holdBackCount = 1)
    {
        UdpFault::Rates r;
        r.drop = 200;
        r.holdBack = 100;
        r.holdBackCount = holdBackCount;
        r.duplicate = 100;
        return r;
    }

    ~NetHarness();
    // n devices, the clock at start; every direction of every pair with these rates.
    bool Open(uint32_t n, uint32_t seed, const UdpFault::Rates& rates = {}, uint32_t start = 0);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Devices.size()); }
    Device& Get(uint32_t k) { return *m_Devices[k]; }
    // The peer ids of every device but k.
    std::vector<tNetAddress> GetOthers(uint32_t k) const;
    // The proxy between devices i < j; side 0 faces i.
    UdpFault& GetProxy(uint32_t i, uint32_t j);
    uint32_t Now() const { return m_uNow; }
    // Moves the clock by ms, updates every device in turn and drains.
    void Step(uint32_t ms = 20);
    // Steps until the condition holds or the time runs out; whether it held.
    bool StepUntil(const std::function<bool()>& done, uint32_t maxMs, uint32_t ms = 20);
    // Pumps proxies and transports until a round reads nothing and nothing more waits.
    void Drain();
    // Makes device k's transport the active one.
    void Activate(uint32_t k);

private:
    NetFakeClock m_Clock;
    uint32_t m_uNow = 0;
    std::vector<std::unique_ptr<Device>> m_Devices;
    // Pair (i, j), i < j, in the order (0,1), (0,2), ..., (1,2), ...
    std::vector<std::unique_ptr<UdpFault>> m_Proxies;
};
