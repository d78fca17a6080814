// The test game server as a program: wpserver ADDRESS SECONDS LOG [fault options], bound to
// ADDRESS port 6681 until SECONDS have passed; every request read is written to LOG, one line
// each. Fault options: --drop TYPE:K (drop the first K replies of that type), --delay MS,
// --duplicate, --reorder, --version-old, --stray.
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/wpserver/WPTestServer.h"

// Turns the arguments into an address, a time limit and a fault script, opens the server with
// them, and then runs one loop that waits on the socket, pumps the server and appends its new log
// entries to the file. Options are checked before the socket is bound and the log is opened only
// after that, so a refused command line leaves an existing log untouched. The exit status is 2 for
// bad arguments, 1 when the bind fails and 0 when the time has run out.
int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: wpserver ADDRESS SECONDS LOG [--drop TYPE:K] [--delay MS] [--duplicate] "
                             "[--reorder] [--version-old] [--stray]\n");
        return 2;
    }
    in_addr address{};
    const long seconds = std::strtol(argv[2], nullptr, 10);
    // strtol gives 0 for text with no leading number, so "abc" is refused along with 0 and
    // negative limits.
    if (inet_pton(AF_INET, argv[1], &address) != 1 || seconds <= 0 || seconds > 600) {
        std::fprintf(stderr, "wpserver: bad address or time limit\n");
        return 2;
    }
    WPTestServer::Faults faults;
    for (int i = 4; i < argc; ++i) {
        const char* option = argv[i];
        if (!std::strcmp(option, "--drop") && i + 1 < argc) {
            unsigned type = 0, count = 0;
            // "7:2" stores dropFirst[7] = 2; a later --drop of the same type replaces that count.
            if (std::sscanf(argv[++i], "%u:%u", &type, &count) != 2) return 2;
            faults.dropFirst[type] = count;
        } else if (!std::strcmp(option, "--delay") && i + 1 < argc) {
            // The modulo keeps the delay below five seconds: 6000 becomes 1000, and 5000 becomes
            // no delay.
            faults.delayMs = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10) % 5000);
        } else if (!std::strcmp(option, "--duplicate")) {
            faults.duplicate = true;
        } else if (!std::strcmp(option, "--reorder")) {
            faults.reorder = true;
        } else if (!std::strcmp(option, "--version-old")) {
            faults.versionOld = true;
        } else if (!std::strcmp(option, "--stray")) {
            faults.strayDatagram = true;
        } else {
            std::fprintf(stderr, "wpserver: unknown option %s\n", option);
            return 2;
        }
    }
    WPTestServer server;
    // inet_pton leaves the address in network byte order; Open is given it in host order.
    if (!server.Open(ntohl(address.s_addr), faults)) {
        std::fprintf(stderr, "wpserver: cannot bind %s:%u\n", argv[1], WPTestServer::kPort);
        return 1;
    }
    std::printf("wpserver on %s:%u for %ld s\n", argv[1], WPTestServer::kPort, seconds);
    std::fflush(stdout);
    std::ofstream log(argv[3]);
    size_t written = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        server.GetSocket().Poll(5);
        server.Pump();
        // written counts the entries already in the file, so a pass adds only what the last Pump
        // logged.
        for (; written < server.GetLog().size(); ++written) log << server.GetLog()[written] << '\n';
        log.flush();
    }
    std::printf("wpserver done: %zu requests, %u relayed\n", server.GetLog().size(), server.GetRelayed());
    return 0;
}
