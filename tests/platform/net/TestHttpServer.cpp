/*
 * Serves one connection at a time on its own thread, which sleeps in poll on the listening socket
 * and on a pipe. The constructor opens both before it starts the thread, and the destructor writes
 * to the pipe to end it. Tests and thread share the answer and the last request under a lock,
 * while the request count is atomic.
 */
#include "tests/platform/net/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

std::string TestHttpServer::Answer(int32_t status, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TestHttpServer::TestHttpServer(std::string answer, bool bHang) : m_bHang(bHang), m_Answer(std::move(answer))
{
    m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    // The address has port 0, so bind picks a free one and getsockname reads it back. On failure
    // the port stays 0 and no thread starts.
    if (m_Listen < 0 || bind(m_Listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_Listen, 8) != 0 ||
        getsockname(m_Listen, reinterpret_cast<sockaddr*>(&a), &size) != 0 || pipe(m_Wake) != 0)
        return;
    m_uPort = ntohs(a.sin_port);
    m_Thread = std::thread(&TestHttpServer::Run, this);
}

TestHttpServer::~TestHttpServer()
{
    if (m_Wake[1] >= 0) {
        // Run never reads this byte, so it ends a wait for a request and then the outer loop too.
        const char c = 0;
        (void)!write(m_Wake[1], &c, 1);
    }
    // Joined before the descriptors are closed, as the thread still polls them.
    if (m_Thread.joinable()) m_Thread.join();
    for (int fd : {m_Listen, m_Wake[0], m_Wake[1]})
        if (fd >= 0) close(fd);
}

std::string TestHttpServer::LastRequest()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_LastRequest;
}

void TestHttpServer::SetAnswer(std::string answer)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Answer = std::move(answer);
}

void TestHttpServer::Run()
{
    std::vector<int> held;
    for (;;) {
        pollfd p[2] = {{m_Listen, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) continue;
        if (p[1].revents) break;
        const int fd = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd r[2] = {{fd, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
            if (poll(r, 2, 5000) <= 0 || r[1].revents) break;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        std::string answer;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_LastRequest = request;
            answer = m_Answer;
        }
        // Counted before the answer goes out, so a client that has its answer is already counted.
        ++m_nRequests;
        if (m_bHang) {
            // Kept open, since closing it would end the client's wait early.
            held.push_back(fd);
            continue;
        }
        for (size_t sent = 0; sent < answer.size();) {
            const ssize_t n = send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(fd);
    }
    for (int fd : held) close(fd);
}
