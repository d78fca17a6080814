/*
 * Wraps one IPv4 datagram socket, converting between host and network byte order at its edges.
 * Open must succeed before sending, connecting or receiving; on a closed socket these fail at
 * once. The descriptor is owned here and -1 marks it closed, which lets Close run again from Open
 * and the destructor.
 */
#include "net/transport/tNetUdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

sockaddr_in SocketAddress(uint32_t address, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    return a;
}

}  // namespace

bool tNetUdpSocket::Open(uint32_t address, uint16_t port)
{
    Close();
    m_nSocket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_nSocket < 0) return false;
    sockaddr_in a = SocketAddress(address, port);
    socklen_t size = sizeof(a);
    // getsockname replaces the requested port in a with the bound one, so a request for port 0
    // ends with the chosen port in m_uPort.
    if (bind(m_nSocket, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
        getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        Close();
        return false;
    }
    m_uAddress = address;
    m_uPort = ntohs(a.sin_port);
    return true;
}

void tNetUdpSocket::Close()
{
    if (m_nSocket >= 0) close(m_nSocket);
    m_nSocket = -1;
    m_uAddress = m_uPort = 0;
}

bool tNetUdpSocket::Poll(int32_t timeoutMs) const
{
    if (m_nSocket < 0) return false;
    pollfd p{m_nSocket, POLLIN, 0};
    // poll also counts a socket with only an error pending, hence the POLLIN test.
    return poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0;
}

bool tNetUdpSocket::PollAny(const tNetUdpSocket* const* ppSockets, uint32_t n, int32_t timeoutMs)
{
    std::vector<pollfd> polled;
    for (uint32_t i = 0; i < n; ++i)
        if (ppSockets[i]->m_nSocket >= 0) polled.push_back({ppSockets[i]->m_nSocket, POLLIN, 0});
    // With no open socket this returns at once instead of sleeping through the timeout.
    if (polled.empty()) return false;
    if (poll(polled.data(), polled.size(), timeoutMs) <= 0) return false;
    for (const pollfd& p : polled)
        if (p.revents & POLLIN) return true;
    return false;
}

bool tNetUdpSocket::SendTo(uint32_t address, uint16_t port, const uint8_t* pBytes, uint32_t length) const
{
    if (m_nSocket < 0) return false;
    const sockaddr_in a = SocketAddress(address, port);
    // A full send buffer fails here rather than blocking.
    return sendto(m_nSocket, pBytes, length, 0, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) ==
           static_cast<ssize_t>(length);
}

bool tNetUdpSocket::Connect(uint32_t address, uint16_t port)
{
    if (m_nSocket < 0) return false;
    const sockaddr_in a = SocketAddress(address, port);
    return connect(m_nSocket, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0;
}

bool tNetUdpSocket::Send(const uint8_t* pBytes, uint32_t length) const
{
    return m_nSocket >= 0 && send(m_nSocket, pBytes, length, 0) == static_cast<ssize_t>(length);
}

int32_t tNetUdpSocket::Receive(uint8_t* pBuffer, uint32_t capacity, uint32_t* pFromAddress, uint16_t* pFromPort) const
{
    if (m_nSocket < 0) return -1;
    sockaddr_in a{};
    socklen_t size = sizeof(a);
    // MSG_TRUNC returns the real length: a 150-byte datagram with capacity 100 gives 150, so
    // callers must compare before reading. An empty datagram gives 0, not -1.
    const ssize_t n = recvfrom(m_nSocket, pBuffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &size);
    if (n < 0) return -1;
    *pFromAddress = ntohl(a.sin_addr.s_addr);
    *pFromPort = ntohs(a.sin_port);
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}
