/*
 * Runs several sessions in one process over real loopback sockets, with a fault proxy between each
 * pair. Open builds devices and proxies and must come before the other calls that use them. Each
 * step sets the shared clock, lets the devices act in index order, then drains the sockets, so a
 * packet sent in one step is dispatched in a later one.
 */
#include "tests/net/NetHarness.h"

NetHarness::~NetHarness()
{
    NetiPhoneAbstract::SetInstanceForTests(nullptr);
}

// Appends to the device and proxy lists, so call it once per harness. On false, whatever was
// opened before the failure stays in them.
bool NetHarness::Open(uint32_t n, uint32_t seed, const UdpFault::Rates& rates, uint32_t start)
{
    m_uNow = start;
    NetFakeClock::Set(start);
    for (uint32_t k = 0; k < n; ++k) {
        // Held by pointer, so the session address given to the manager stays valid while the
        // vector grows.
        m_Devices.push_back(std::make_unique<Device>());
        m_Devices[k]->peerId = k + 1;
        if (!m_Devices[k]->transport.Open(tNetUdpSocket::Loopback(static_cast<uint8_t>(10 + k)))) return false;
        m_Devices[k]->man.SetSessionForTests(&m_Devices[k]->session);
    }
    uint32_t pair = 0;
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = i + 1; j < n; ++j, ++pair) {
            Device& a = *m_Devices[i];
            Device& b = *m_Devices[j];
            auto proxy = std::make_unique<UdpFault>();
            if (!proxy->Open(tNetUdpSocket::Loopback(9), a.transport.GetSocket().GetAddress(),
                             a.transport.GetSocket().GetPort(), b.transport.GetSocket().GetAddress(),
                             b.transport.GetSocket().GetPort(), seed * 7919u + pair + 1))
                return false;
            proxy->SetRates(0, rates);
            proxy->SetRates(1, rates);
            // Each side knows its peer by the proxy's socket, so no datagram takes the direct way
            // round the faults.
            a.transport.AddPeer({b.peerId, proxy->GetSocketFor(0).GetAddress(), proxy->GetSocketFor(0).GetPort()});
            b.transport.AddPeer({a.peerId, proxy->GetSocketFor(1).GetAddress(), proxy->GetSocketFor(1).GetPort()});
            m_Proxies.push_back(std::move(proxy));
        }
    }
    return true;
}

std::vector<tNetAddress> NetHarness::GetOthers(uint32_t k) const
{
    std::vector<tNetAddress> others;
    for (const auto& d : m_Devices) {
        if (d->peerId == k + 1) continue;
        others.emplace_back();
        others.back().SetPeerId(d->peerId);
    }
    return others;
}

// Needs i < j < n, which is not checked. With four devices, pair (1, 3) gives 4 - 1 + 1 = 4, after
// (0,1), (0,2), (0,3) and (1,2).
UdpFault& NetHarness::GetProxy(uint32_t i, uint32_t j)
{
    const uint32_t n = GetCount();
    // Pairs before row i, then the place of j in that row.
    const uint32_t index = i * n - i * (i + 1) / 2 + (j - i - 1);
    return *m_Proxies[index];
}

void NetHarness::Activate(uint32_t k)
{
    NetiPhoneAbstract::SetInstanceForTests(&m_Devices[k]->transport);
}

void NetHarness::Drain()
{
    std::vector<const tNetUdpSocket*> sockets;
    for (const auto& p : m_Proxies) sockets.push_back(&p->GetSocketFor(0)), sockets.push_back(&p->GetSocketFor(1));
    for (const auto& d : m_Devices) sockets.push_back(&d->transport.GetSocket());
    for (;;) {
        uint32_t read = 0;
        for (const auto& p : m_Proxies) read += p->Pump();
        for (const auto& d : m_Devices) read += d->transport.Pump();
        // A round that read nothing is not enough: a datagram may have arrived since its socket
        // was pumped, so the poll, which does not wait, has the last word.
        if (read == 0 && !tNetUdpSocket::PollAny(sockets.data(), static_cast<uint32_t>(sockets.size()), 0)) return;
    }
}

void NetHarness::Step(uint32_t ms)
{
    m_uNow += ms;
    NetFakeClock::Set(m_uNow);
    for (uint32_t k = 0; k < GetCount(); ++k) {
        // The active transport is one global, so it must change before this device dispatches or
        // sends. After a step the last device stays active.
        Activate(k);
        Device& d = *m_Devices[k];
        d.man.DispatchPackets();
        if (d.update) d.update();
    }
    Drain();
}

// Tests the condition before each step and once after the last. With maxMs 50 and ms 20 it makes
// up to three steps, 60 ms. A zero ms would loop until the condition holds.
bool NetHarness::StepUntil(const std::function<bool()>& done, uint32_t maxMs, uint32_t ms)
{
    for (uint32_t t = 0; t < maxMs; t += ms) {
        if (done()) return true;
        Step(ms);
    }
    return done();
}
