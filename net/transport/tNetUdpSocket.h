// A non-blocking UDP socket over IPv4: bound to an address and port, sending to any address or,
// once connected, to one; each received datagram comes with its source. Addresses and ports
// are in host order.
#pragma once
#include <cstdint>

class tNetUdpSocket {
public:
    tNetUdpSocket() = default;
    ~tNetUdpSocket() { Close(); }
    tNetUdpSocket(const tNetUdpSocket&) = delete;
    tNetUdpSocket& operator=(const tNetUdpSocket&) = delete;

    static constexpr uint32_t Loopback(uint8_t n) { return 0x7F000000u | n; }

    // Port 0 takes a free one; false when the address cannot be bound.
    bool Open(uint32_t address, uint16_t port);
    void Close();
    bool IsOpen() const { return m_nSocket >= 0; }
    uint32_t GetAddress() const { return m_uAddress; }
    uint16_t GetPort() const { return m_uPort; }

    // Whether a datagram waits, waiting at most that long.
    bool Poll(int32_t timeoutMs) const;
    // Whether a datagram waits at any of the n sockets, waiting at most that long.
    static bool PollAny(const tNetUdpSocket* const* ppSockets, uint32_t n, int32_t timeoutMs);
    bool SendTo(uint32_t address, uint16_t port, const uint8_t* pBytes, uint32_t length) const;
    // From now on only datagrams of that address and port arrive, and Send goes there.
    bool Connect(uint32_t address, uint16_t port);
    bool Send(const uint8_t* pBytes, uint32_t length) const;
    // The next datagram's length (its first capacity bytes in the buffer; a longer one is cut,
    // and its whole length still returned), or -1 when none waits.
    int32_t Receive(uint8_t* pBuffer, uint32_t capacity, uint32_t* pFromAddress, uint16_t* pFromPort) const;

private:
    int m_nSocket = -1;
    uint32_t m_uAddress = 0;
    uint16_t m_uPort = 0;
};
