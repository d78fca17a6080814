// A one-thread HTTP server on a free loopback port for the client's tests: every connection
// gets the same raw answer after the request's head has arrived, or none at all (a hanging
// server, until the server stops). Counts the requests it read.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class TestHttpServer {
public:
    // The answer "HTTP/1.1 <status> X" with the body and its length.
    static std::string Answer(int32_t status, const std::string& body);

    explicit TestHttpServer(std::string answer, bool bHang = false);
    ~TestHttpServer();
    uint16_t Port() const { return m_uPort; }
    int32_t Requests() const { return m_nRequests.load(); }
    std::string LastRequest();
    // Further connections get this answer.
    void SetAnswer(std::string answer);

private:
    void Run();

    int m_Listen = -1;
    int m_Wake[2] = {-1, -1};
    uint16_t m_uPort = 0;
    const bool m_bHang;
    std::mutex m_Lock;
    std::string m_Answer, m_LastRequest;
    std::atomic<int32_t> m_nRequests{0};
    std::thread m_Thread;
};
