// udpfault: the seeded fault proxy as a program, for runs of devices in separate processes on
// loopback. It binds two sockets on the proxy address, one facing each device, prints
// "udpfault <port facing a> <port facing b>" once they are bound, passes datagrams on with the
// faults asked for until its time is up or it is told to stop (SIGINT, SIGTERM), then lets the
// held ones go and prints what it did, one line per direction.
//
//   udpfault --a ADDRESS:PORT --b ADDRESS:PORT [--proxy ADDRESS] [--ports PORT_A PORT_B]
//            [--seed N] [--seconds N] [--only a|b|both]
//            [--drop N] [--duplicate N] [--hold N] [--hold-count K] [--delay N] [--delay-ms MS]
//            [--truncate N] [--pad N] [--script ACTIONS]
//
// Rates are per mille; each fault option applies to the directions named by the last --only
// (both at first): "a" is what device a sends. A script names one action per datagram, taken
// in turn: '.' pass, 'x' drop, 'd' duplicate, 'h' hold back, 'w' delay, 't' truncate, 'p' pad.
#include <arpa/inet.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/core/storage/QimClock.h"
#include "tests/net/transport/UdpFault.h"

namespace {

volatile std::sig_atomic_t g_bStop = 0;

void OnSignal(int) { g_bStop = 1; }

bool ParseAddress(const char* pText, uint32_t* pAddress, uint16_t* pPort)
{
    std::string text = pText;
    const size_t colon = text.find(':');
    in_addr a{};
    if (colon == std::string::npos || inet_pton(AF_INET, text.substr(0, colon).c_str(), &a) != 1) return false;
    char* end = nullptr;
    const unsigned long port = std::strtoul(text.c_str() + colon + 1, &end, 10);
    if (*end || port == 0 || port > 65535) return false;
    *pAddress = ntohl(a.s_addr);
    *pPort = static_cast<uint16_t>(port);
    return true;
}

bool ParseNumber(const char* pText, uint32_t limit, uint32_t* pValue)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(pText, &end, 10);
    if (!*pText || *end || value > limit) return false;
    *pValue = static_cast<uint32_t>(value);
    return true;
}

int Usage(const char* pWhy)
{
    std::fprintf(stderr, "udpfault: %s\n", pWhy);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    uint32_t addressA = 0, addressB = 0, proxy = tNetUdpSocket::Loopback(9), seed = 1, seconds = 60;
    uint16_t portA = 0, portB = 0;
    uint32_t proxyPorts[2] = {0, 0};
    UdpFault::Rates rates[2];
    std::string scripts[2];
    bool sides[2] = {true, true};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Usage(("missing the value of " + option).c_str());
        const char* value = argv[++i];
        uint32_t n = 0;
        auto fault = [&](uint32_t UdpFault::Rates::*field, uint32_t limit) {
            if (!ParseNumber(value, limit, &n)) return false;
            for (int s = 0; s < 2; ++s)
                if (sides[s]) rates[s].*field = n;
            return true;
        };
        bool ok = true;
        if (option == "--a") ok = ParseAddress(value, &addressA, &portA);
        else if (option == "--b") ok = ParseAddress(value, &addressB, &portB);
        else if (option == "--proxy") ok = inet_pton(AF_INET, value, &n) == 1, proxy = ntohl(n);
        else if (option == "--ports") {
            ok = i + 1 < argc && ParseNumber(value, 65535, &proxyPorts[0]) && ParseNumber(argv[++i], 65535, &proxyPorts[1]);
        } else if (option == "--seed") ok = ParseNumber(value, 0xFFFFFFFFu, &seed);
        else if (option == "--seconds") ok = ParseNumber(value, 86400, &seconds);
        else if (option == "--only") {
            const std::string which = value;
            ok = which == "a" || which == "b" || which == "both";
            sides[0] = which != "b", sides[1] = which != "a";
        } else if (option == "--drop") ok = fault(&UdpFault::Rates::drop, 1000);
        else if (option == "--duplicate") ok = fault(&UdpFault::Rates::duplicate, 1000);
        else if (option == "--hold") ok = fault(&UdpFault::Rates::holdBack, 1000);
        else if (option == "--hold-count") ok = fault(&UdpFault::Rates::holdBackCount, 1000);
        else if (option == "--delay") ok = fault(&UdpFault::Rates::delay, 1000);
        else if (option == "--delay-ms") ok = fault(&UdpFault::Rates::delayMs, 60000);
        else if (option == "--truncate") ok = fault(&UdpFault::Rates::truncate, 1000);
        else if (option == "--pad") ok = fault(&UdpFault::Rates::pad, 1000);
        else if (option == "--script") {
            ok = std::strspn(value, ".xdhwtp") == std::strlen(value);
            for (int s = 0; s < 2; ++s)
                if (sides[s]) scripts[s] = value;
        } else return Usage(("unknown option " + option).c_str());
        if (!ok) return Usage(("bad value for " + option + ": " + value).c_str());
    }
    if (!portA || !portB) return Usage("both devices are needed (--a and --b)");
    for (int s = 0; s < 2; ++s)
        if (rates[s].drop + rates[s].duplicate + rates[s].holdBack + rates[s].delay + rates[s].truncate + rates[s].pad > 1000)
            return Usage("the rates of one direction add up to more than 1000");

    UdpFault fault;
    if (!fault.Open(proxy, addressA, portA, addressB, portB, seed, static_cast<uint16_t>(proxyPorts[0]),
                    static_cast<uint16_t>(proxyPorts[1]))) {
        std::fprintf(stderr, "udpfault: cannot bind the proxy's sockets\n");
        return 1;
    }
    for (int s = 0; s < 2; ++s) {
        fault.SetRates(s, rates[s]);
        fault.SetScript(s, scripts[s]);
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("udpfault %u %u\n", fault.GetSocketFor(0).GetPort(), fault.GetSocketFor(1).GetPort());
    std::fflush(stdout);

    const tNetUdpSocket* sockets[] = {&fault.GetSocketFor(0), &fault.GetSocketFor(1)};
    const uint32_t end = static_cast<uint32_t>(GetMilliseconds()) + seconds * 1000;
    while (!g_bStop && static_cast<int32_t>(static_cast<uint32_t>(GetMilliseconds()) - end) < 0) {
        tNetUdpSocket::PollAny(sockets, 2, 10);
        fault.Pump();
    }
    fault.Release();
    for (int s = 0; s < 2; ++s) {
        const UdpFault::Counts& c = fault.GetCounts(s);
        std::printf("%s: passed %u dropped %u duplicated %u held %u delayed %u truncated %u padded %u\n",
                    s ? "b to a" : "a to b", c.passed, c.dropped, c.duplicated, c.heldBack, c.delayed, c.truncated,
                    c.padded);
    }
    return 0;
}
