/*
 * Sends each packet to the whole peer table and turns arriving datagrams into queued frames under
 * the sender's table id.
 */
#include "tests/net/transport/NetUdpTransport.h"

void NetUdpTransport::SendSomeData(const uint8_t* pBytes, uint32_t length)
{
    if (m_bKeepSent) m_Sent.emplace_back(pBytes, pBytes + length);
    for (const Peer& peer : m_Peers) m_Socket.SendTo(peer.address, peer.port, pBytes, length);
}

uint32_t NetUdpTransport::Pump()
{
    uint32_t read = 0, address = 0;
    uint16_t port = 0;
    // Only a negative result ends the loop. Strangers are included in the number read, since
    // continue still runs the increment.
    for (int32_t n; (n = m_Socket.Receive(m_Frame, sizeof(m_Frame), &address, &port)) >= 0; ++read) {
        uint32_t id = 0;
        for (const Peer& peer : m_Peers)
            if (peer.address == address && peer.port == port) id = peer.id;
        if (id == 0) {
            ++m_nStrangers;
            continue;
        }
        // A datagram longer than the frame was cut: it is dropped whole.
        const uint32_t length = static_cast<uint32_t>(n);
        // A length over the limit makes Deliver count a loss and return before it touches the
        // bytes.
        Deliver(id, m_Frame, length > sizeof(m_Frame) ? kMaxPacket + 1 : length);
    }
    return read;
}
