// The fault proxy as a program between two sockets of this process: its ports, a script of
// actions for one direction, rates for the other, the end on a signal with its counts, and
// the refusal of bad options.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/transport/tNetUdpSocket.h"

extern char** environ;

namespace {

// The program running with the arguments; its standard output read through a pipe.
class FaultProgram {
public:
    bool Start(const std::vector<std::string>& args)
    {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> all = {QIM_UDPFAULT_PROGRAM};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int started = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_pOut = fdopen(fds[0], "r");
        return started == 0 && m_pOut;
    }
    std::string ReadLine()
    {
        char line[256];
        return m_pOut && std::fgets(line, sizeof(line), m_pOut) ? line : "";
    }
    // Its exit status after the signal (or its own end).
    int Stop(int sig = SIGTERM)
    {
        if (m_Pid <= 0) return -1;
        if (sig) kill(m_Pid, sig);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~FaultProgram()
    {
        Stop(SIGKILL);
        if (m_pOut) std::fclose(m_pOut);
    }

private:
    pid_t m_Pid = 0;
    FILE* m_pOut = nullptr;
};

std::string AddressOf(const tNetUdpSocket& s)
{
    return "127.0.0." + std::to_string(s.GetAddress() & 0xFF) + ":" + std::to_string(s.GetPort());
}

// The first bytes of every datagram waiting at the socket, within the time.
std::vector<uint8_t> Heard(const tNetUdpSocket& s, int32_t waitMs)
{
    std::vector<uint8_t> first;
    uint8_t buffer[2048];
    uint32_t address = 0;
    uint16_t port = 0;
    while (s.Poll(waitMs))
        for (int32_t n; (n = s.Receive(buffer, sizeof(buffer), &address, &port)) >= 0;) first.push_back(n ? buffer[0] : 0xFF);
    return first;
}

TEST(UdpFaultProgram, PassesOnByScriptAndByRatesAndReportsOnTheSignal)
{
    tNetUdpSocket a, b;
    ASSERT_TRUE(a.Open(tNetUdpSocket::Loopback(30), 0));
    ASSERT_TRUE(b.Open(tNetUdpSocket::Loopback(31), 0));
    FaultProgram program;
    ASSERT_TRUE(program.Start({"--a", AddressOf(a), "--b", AddressOf(b), "--seed", "5", "--only", "a", "--script", "x.dp",
                               "--only", "b", "--drop", "1000"}));
    unsigned portA = 0, portB = 0;
    ASSERT_EQ(std::sscanf(program.ReadLine().c_str(), "udpfault %u %u", &portA, &portB), 2);
    const uint32_t proxy = tNetUdpSocket::Loopback(9);
    for (uint8_t i = 1; i <= 8; ++i) {
        const uint8_t bytes[12] = {i};
        ASSERT_TRUE(a.SendTo(proxy, static_cast<uint16_t>(portA), bytes, sizeof(bytes)));
        ASSERT_TRUE(b.SendTo(proxy, static_cast<uint16_t>(portB), bytes, sizeof(bytes)));
    }
    // Per four: dropped, passed, twice, padded (which still arrives, longer).
    EXPECT_EQ(Heard(b, 300), (std::vector<uint8_t>{2, 3, 3, 4, 6, 7, 7, 8}));
    EXPECT_TRUE(Heard(a, 50).empty()) << "b's direction drops everything";
    EXPECT_EQ(program.Stop(), 0);
    EXPECT_EQ(program.ReadLine(), "a to b: passed 2 dropped 2 duplicated 2 held 0 delayed 0 truncated 0 padded 2\n");
    EXPECT_EQ(program.ReadLine(), "b to a: passed 0 dropped 8 duplicated 0 held 0 delayed 0 truncated 0 padded 0\n");
}

TEST(UdpFaultProgram, RefusesBadOptions)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--a", "127.0.0.30:5000"},                                          // no b
        {"--a", "127.0.0.30", "--b", "127.0.0.31:5001"},                     // no port
        {"--a", "127.0.0.30:5000", "--b", "127.0.0.31:5001", "--drop", "1001"},
        {"--a", "127.0.0.30:5000", "--b", "127.0.0.31:5001", "--drop", "600", "--pad", "500"},
        {"--a", "127.0.0.30:5000", "--b", "127.0.0.31:5001", "--script", "xq"},
        {"--a", "127.0.0.30:5000", "--b", "127.0.0.31:5001", "--only", "c"},
        {"--a", "127.0.0.30:5000", "--b", "127.0.0.31:5001", "--seed"},
        {"--a", "127.0.0.30:5000", "--b", "127.0.0.31:5001", "--colour", "red"},
    };
    for (const auto& args : cases) {
        FaultProgram program;
        ASSERT_TRUE(program.Start(args));
        EXPECT_EQ(program.ReadLine(), "") << args.back();
        EXPECT_EQ(program.Stop(0), 2) << args.back();
    }
}

}  // namespace
