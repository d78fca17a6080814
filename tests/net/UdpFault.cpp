/*
 * Relays UDP datagrams between two devices and damages them at set rates. Pump drains both sockets
 * and hands each datagram from the expected sender to Forward, which rolls to drop, hold back,
 * cut, pad, double or pass it; Send then puts it on the wire. Both directions draw from one seeded
 * generator, so the same seed and arrival order give the same faults. Held datagrams leave on
 * later traffic of their direction or through Release.
 */
#include "tests/net/UdpFault.h"

bool UdpFault::Open(uint32_t proxyAddress, uint32_t address0, uint16_t port0, uint32_t address1, uint16_t port1,
                    uint32_t seed)
{
    // Xorshift maps zero to zero, so with a zero state each roll would be 0.
    m_uState = seed ? seed : 1;
    m_aSide[0].address = address0, m_aSide[0].port = port0;
    m_aSide[1].address = address1, m_aSide[1].port = port1;
    return m_aSide[0].socket.Open(proxyAddress, 0) && m_aSide[1].socket.Open(proxyAddress, 0);
}

// xorshift32, in per mille.
uint32_t UdpFault::Roll()
{
    m_uState ^= m_uState << 13;
    m_uState ^= m_uState >> 17;
    m_uState ^= m_uState << 5;
    return m_uState % 1000;
}

// To the other device, from the socket that device knows as this one.
void UdpFault::Send(int fromSide, const std::vector<uint8_t>& bytes)
{
    const Side& to = m_aSide[1 - fromSide];
    m_aSide[1 - fromSide].socket.SendTo(to.address, to.port, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void UdpFault::Forward(int fromSide, std::vector<uint8_t> bytes)
{
    Side& side = m_aSide[fromSide];
    const Rates& r = side.rates;
    uint32_t roll = Roll();
    if (roll < r.drop) {
        ++side.counts.dropped;
        return;
    }
    // The rates take consecutive ranges of one roll: with drop 100 and holdBack 50, a roll of 120
    // becomes 20 here and is held.
    roll -= r.drop;
    if (roll < r.holdBack && side.held.size() < kMaxHeld) {
        ++side.counts.heldBack;
        side.held.push_back({std::move(bytes), r.holdBackCount});
        return;
    }
    // When the hold queue is full, a roll inside that range wraps to a huge value and ends in the
    // passed branch.
    roll -= r.holdBack;
    if (roll < r.truncate && bytes.size() > 1) {
        bytes.resize(Roll() % bytes.size());
        ++side.counts.truncated;
    } else if (roll >= r.truncate && roll - r.truncate < r.pad) {
        bytes.resize(567 + Roll() % (kMaxPadded - 567), 0xEE);
        ++side.counts.padded;
    } else if (roll >= r.truncate + r.pad && roll - r.truncate - r.pad < r.duplicate) {
        Send(fromSide, bytes);
        ++side.counts.duplicated;
    } else {
        ++side.counts.passed;
    }
    Send(fromSide, bytes);
    // Held datagrams go once k others of the direction have passed.
    for (auto it = side.held.begin(); it != side.held.end();) {
        if (it->due-- == 0) {
            Send(fromSide, it->bytes);
            it = side.held.erase(it);
        } else {
            ++it;
        }
    }
}

uint32_t UdpFault::Pump()
{
    uint32_t read = 0;
    for (int s = 0; s < 2; ++s) {
        uint32_t address = 0;
        uint16_t port = 0;
        // What device s sends arrives at the socket facing it.
        const tNetUdpSocket& in = m_aSide[s].socket;
        for (int32_t n; (n = in.Receive(m_Frame, sizeof(m_Frame), &address, &port)) >= 0; ++read) {
            // A datagram from another sender is not forwarded but still counts as read.
            if (address != m_aSide[s].address || port != m_aSide[s].port) continue;
            const uint32_t length = static_cast<uint32_t>(n) < sizeof(m_Frame) ? static_cast<uint32_t>(n) : sizeof(m_Frame);
            Forward(s, std::vector<uint8_t>(m_Frame, m_Frame + length));
        }
    }
    return read;
}

void UdpFault::Release()
{
    for (int s = 0; s < 2; ++s) {
        for (const Held& h : m_aSide[s].held) Send(s, h.bytes);
        m_aSide[s].held.clear();
    }
}
