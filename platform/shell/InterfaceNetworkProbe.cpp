/*
 * Looks for one usable entry in the system's interface list, and judges a connection by its
 * timeout and address alone.
 */
#include "platform/shell/InterfaceNetworkProbe.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "game/framework/services/OpenURL.h"

bool InterfaceNetworkProbe::ReadReachabilityFlags(uint32_t* pFlags)
{
    ifaddrs* list = nullptr;
    // The one case that returns false, with *pFlags untouched; having no network still returns
    // true, with flags 0.
    if (getifaddrs(&list) != 0) return false;
    bool bReachable = false;
    for (const ifaddrs* entry = list; entry && !bReachable; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        const bool bUp = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        // An entry can lack an address; AF_UNSPEC then fails both family tests.
        const int family = entry->ifa_addr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        bReachable = bUp && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    *pFlags = bReachable ? kReachable : 0;
    return true;
}

bool InterfaceNetworkProbe::StartConnection(const std::string& address, double timeoutSeconds)
{
    return timeoutSeconds > 0 && IsOpenableUrl(address.c_str());
}
