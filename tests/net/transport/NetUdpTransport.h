// The test transport over UDP on loopback: one socket, a fixed table of peers (id, address and
// port; ids never 0). Sending goes to every peer of the table (and is kept, as the queue
// transport keeps it); the pump drains the socket into the receive queue, reading each
// datagram into a 10,240-byte frame and ignoring those of an address or port not in the table.
#pragma once
#include <cstdint>
#include <vector>

#include "net/transport/tNetUdpSocket.h"
#include "tests/net/transport/NetQueueTransport.h"

class NetUdpTransport : public NetQueueTransport {
public:
    struct Peer {
        uint32_t id;
        uint32_t address;
        uint16_t port;
    };

    bool Open(uint32_t address) { return m_Socket.Open(address, 0); }
    void AddPeer(const Peer& peer) { m_Peers.push_back(peer); }
    const tNetUdpSocket& GetSocket() const { return m_Socket; }

    void SendSomeData(const uint8_t* pBytes, uint32_t length) override;
    // Drains the socket; the number of datagrams read.
    uint32_t Pump();
    void Update() override { Pump(); }
    // The peers of the table are connected.
    bool IsPeerConnected(uint32_t peerId) override
    {
        for (const Peer& p : m_Peers)
            if (p.id == peerId) return true;
        return false;
    }

    uint32_t m_nStrangers = 0;

private:
    tNetUdpSocket m_Socket;
    std::vector<Peer> m_Peers;
    uint8_t m_Frame[kMaxFrame];
};
