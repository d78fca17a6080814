// The advertising server's stand-ins for the client's tests, on one loopback address
// 127.0.0.N (N from 100 to 109, one per test): the UDP server on port 6680, which collects
// the requests and answers as the test says, and an HTTP server on a free port, which answers
// each connection with the next scripted reply on a thread of its own.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/transport/tNetUdpSocket.h"

struct AdvertTexts {
    std::string body, button1, button2, button1Url, button2Url, imageUrl, id;
};

// A 556-byte advert reply for the location with the texts in its pool, in that order.
std::vector<uint8_t> MakeAdvertReply(int32_t location, uint16_t frequencyHours, const AdvertTexts& texts);
// A 20-byte header of that type (magic, version, tag of the protocol).
std::vector<uint8_t> MakeAdvertHeader(int32_t type);

class AdvertUdpDouble {
public:
    explicit AdvertUdpDouble(uint8_t n);
    bool IsOpen() const { return m_Socket.IsOpen(); }
    // The requests waiting now, each as its bytes.
    std::vector<std::vector<uint8_t>> Receive();
    // To the sender of the last request.
    void Reply(const std::vector<uint8_t>& bytes);
    uint32_t GetClientAddress() const { return m_uClientAddress; }
    uint16_t GetClientPort() const { return m_uClientPort; }

private:
    tNetUdpSocket m_Socket;
    uint32_t m_uClientAddress = 0;
    uint16_t m_uClientPort = 0;
};

class AdvertHttpDouble {
public:
    explicit AdvertHttpDouble(uint8_t n);
    ~AdvertHttpDouble();
    uint16_t GetPort() const { return m_uPort; }
    // "http://127.0.0.N:port<path>".
    std::string Url(const std::string& path) const;
    // The whole reply (status line, headers, body) of the next connection.
    void Script(std::string reply);
    // A 200 reply with that body, its length, and a file name when one is given.
    static std::string Ok(const std::vector<uint8_t>& body, const std::string& fileName = "");
    // The request lines received so far.
    std::vector<std::string> Requests();

private:
    void Serve();

    int m_nListen = -1;
    uint8_t m_uN = 0;
    uint16_t m_uPort = 0;
    std::atomic<bool> m_bStop{false};
    std::mutex m_Lock;
    std::deque<std::string> m_Replies;
    std::vector<std::string> m_Requests;
    std::thread m_Thread;
};
