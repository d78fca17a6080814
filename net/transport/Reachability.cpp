/*
 * Turns a host name into a yes-or-no connection status by resolving it, asking the system for a
 * route and folding the outcome into flag bits. Control runs in a fixed order: Init, then
 * StartNotifier, then Refresh as often as wanted; Refresh does nothing before StartNotifier has
 * succeeded. The test override is shared by every monitor and read afresh in each Refresh.
 */
#include "net/transport/Reachability.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "net/transport/tWPProtocol.h"

namespace {

// The first IPv4 address of the name, in host order; 0 when it has none.
uint32_t Resolve(const char* pName)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One socket type keeps the lookup from listing an address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pFound = nullptr;
    if (getaddrinfo(pName, nullptr, &hints, &pFound) != 0 || !pFound) return 0;
    const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(pFound->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(pFound);
    return address;
}

// Whether the system has a route to the address: a UDP socket connects without sending.
bool HasRoute(uint32_t address)
{
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(kWPServerPort);
    // Connecting a UDP socket only fixes its peer and looks up the route, so success says nothing
    // about a listening server.
    const bool routed = connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0;
    close(s);
    return routed;
}

}  // namespace

Reachability::Reachability(const char* pHostName)
{
    const size_t length = strnlen(pHostName, kHostNameSize - 1);
    std::memcpy(m_sHostName, pHostName, length);
    m_sHostName[length] = 0;
}

void Reachability::Init(bool acceptCellular)
{
    std::printf("Successfully created reachability\n");
    m_bInitialised = true;
    m_bAcceptCellular = acceptCellular;
}

bool Reachability::StartNotifier()
{
    if (!m_bInitialised) {
        std::printf("Must initialize Reachability before calling StartNotifier()\n");
        return false;
    }
    m_bStarted = true;
    return true;
}

void Reachability::Refresh()
{
    if (!m_bStarted) return;
    bool reachable = false, cellular = false;
    switch (s_eOverride) {
    case Override::kReachable: reachable = true; break;
    case Override::kUnreachable: break;
    case Override::kCellularOnly: reachable = cellular = true; break;
    case Override::kNone: break;
    }
    // The lookup runs under an override too, so the address and the local flag still come from the
    // real host name.
    m_uAddress = m_sHostName[0] ? Resolve(m_sHostName) : 0;
    if (s_eOverride == Override::kNone) reachable = m_uAddress != 0 && HasRoute(m_uAddress);
    m_bReachableViaWiFi = reachable && !cellular;
    // With kCellularOnly, reachable is true and Wi-Fi false: the status is then true only if Init
    // accepted cellular.
    const bool canConnect = m_bAcceptCellular ? reachable : m_bReachableViaWiFi;
    const bool local = m_uAddress >> 24 == 127;
    // Reported as a change: the first result, and whenever it differs from the last.
    const uint32_t flags = (cellular ? 1u : 0u) | (reachable ? 2u : 0u) | (local ? 4u : 0u);
    const bool changed = !m_bHasResult || flags != m_uLastFlags;
    m_bHasResult = true;
    m_uLastFlags = flags;
    m_bStatus = canConnect;
    if (!changed) return;
    std::printf("Reachability Flag Status: %c%c %c%c%c%c%c%c %s\n", cellular ? 'W' : '-', reachable ? 'R' : '-', '-',
                '-', '-', '-', local ? 'l' : '-', local ? 'd' : '-',
                canConnect ? "we think we can connect" : "we think we can't connect");
}
