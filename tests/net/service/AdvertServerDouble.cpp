/*
 * Builds the server's messages byte by byte, apart from the client's own structures, and plays
 * both servers on a loopback address. The UDP side runs on the test's thread and can answer only
 * after Receive has learnt a sender. The HTTP side runs Serve on its own thread and shares the
 * scripted replies and the request lines with the test under one lock. A reply has to be scripted
 * before the connection it is meant for, or that connection gets a 404.
 */
#include "tests/net/service/AdvertServerDouble.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Low byte first: 0x00110015 is stored as 15 00 11 00. The vector must already be long enough.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put16(std::vector<uint8_t>& v, size_t at, uint16_t value)
{
    v[at] = static_cast<uint8_t>(value);
    v[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

std::vector<uint8_t> MakeAdvertHeader(int32_t type)
{
    std::vector<uint8_t> v(20, 0);
    // Copies the eight characters without the literal's terminating zero, which would spill into
    // the version field.
    std::memcpy(v.data(), "STDADSE ", 8);
    Put32(v, 8, 0x00110015);
    Put32(v, 12, 0x0A0B0C0D);
    Put32(v, 16, static_cast<uint32_t>(type));
    return v;
}

std::vector<uint8_t> MakeAdvertReply(int32_t location, uint16_t frequencyHours, const AdvertTexts& texts)
{
    std::vector<uint8_t> v = MakeAdvertHeader(3);
    // 44 bytes of header and fixed fields, then a pool of 512. The zero fill also supplies the
    // terminators of the texts copied in below.
    v.resize(556, 0);
    Put32(v, 20, static_cast<uint32_t>(location));
    Put16(v, 26, frequencyHours);
    // Offset 0 holds the empty text every absent element points at.
    size_t used = 1;
    const std::string* fields[] = {&texts.body,       &texts.button1,  &texts.button2, &texts.button1Url,
                                   &texts.button2Url, &texts.imageUrl, &texts.id};
    // With the body "Yes", the body gets offset 1, its zero stands at 4 and the next text starts
    // at 5. The texts with their zeros and the leading empty one must fit into 512 bytes.
    for (size_t i = 0; i < 7; ++i) {
        uint16_t offset = 0;
        if (!fields[i]->empty()) {
            offset = static_cast<uint16_t>(used);
            std::memcpy(&v[44 + used], fields[i]->data(), fields[i]->size());
            used += fields[i]->size() + 1;
        }
        Put16(v, 28 + 2 * i, offset);
    }
    // The bytes used in the pool, the leading empty text included: 1 when all texts are empty.
    Put16(v, 42, static_cast<uint16_t>(used));
    return v;
}

// A port that cannot be bound shows only in IsOpen, which a test has to ask before it goes on.
AdvertUdpDouble::AdvertUdpDouble(uint8_t n) { m_Socket.Open(tNetUdpSocket::Loopback(n), 6680); }

std::vector<std::vector<uint8_t>> AdvertUdpDouble::Receive()
{
    std::vector<std::vector<uint8_t>> out;
    uint8_t buffer[2048];
    for (;;) {
        // Stores the sender with each datagram, so Reply goes to the latest one. A negative size
        // means nothing is waiting; an empty datagram (size 0) still counts as a request.
        const int32_t size = m_Socket.Receive(buffer, sizeof(buffer), &m_uClientAddress, &m_uClientPort);
        if (size < 0) return out;
        out.emplace_back(buffer, buffer + size);
    }
}

void AdvertUdpDouble::Reply(const std::vector<uint8_t>& bytes)
{
    m_Socket.SendTo(m_uClientAddress, m_uClientPort, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

AdvertHttpDouble::AdvertHttpDouble(uint8_t n) : m_uN(n)
{
    m_nListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(m_nListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(tNetUdpSocket::Loopback(n));
    socklen_t size = sizeof(a);
    // The address was bound with port 0, so the system picks a free one and getsockname reads it
    // back. If a step fails the port stays 0, which tests can check.
    if (bind(m_nListen, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && listen(m_nListen, 4) == 0 &&
        getsockname(m_nListen, reinterpret_cast<sockaddr*>(&a), &size) == 0)
        m_uPort = ntohs(a.sin_port);
    // Started last, because Serve reads the listening socket at once.
    m_Thread = std::thread([this] { Serve(); });
}

AdvertHttpDouble::~AdvertHttpDouble()
{
    // The order matters: the flag ends the loop, the join waits for it, and only then is the
    // socket closed that the thread polls.
    m_bStop = true;
    m_Thread.join();
    if (m_nListen >= 0) close(m_nListen);
}

std::string AdvertHttpDouble::Url(const std::string& path) const
{
    return "http://127.0.0." + std::to_string(m_uN) + ":" + std::to_string(m_uPort) + path;
}

void AdvertHttpDouble::Script(std::string reply)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Replies.push_back(std::move(reply));
}

std::string AdvertHttpDouble::Ok(const std::vector<uint8_t>& body, const std::string& fileName)
{
    std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    // The name goes in unescaped, so a test can suggest paths such as "../../savegame.tga".
    if (!fileName.empty()) reply += "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n";
    reply += "\r\n";
    reply.append(body.begin(), body.end());
    return reply;
}

std::vector<std::string> AdvertHttpDouble::Requests()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Requests;
}

void AdvertHttpDouble::Serve()
{
    while (!m_bStop) {
        pollfd p{m_nListen, POLLIN, 0};
        // Waits 10 ms at most, so the stop flag is seen soon even when nobody connects.
        if (poll(&p, 1, 10) <= 0) continue;
        const int connection = accept(m_nListen, nullptr, nullptr);
        if (connection < 0) continue;
        std::string request;
        char block[1024];
        // A request may arrive in pieces, so it is gathered up to the blank line. A client that
        // falls silent for 2 seconds is answered with what there is.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd q{connection, POLLIN, 0};
            if (poll(&q, 1, 2000) <= 0) break;
            const ssize_t got = recv(connection, block, sizeof(block), 0);
            if (got <= 0) break;
            request.append(block, static_cast<size_t>(got));
        }
        std::string reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            // Keeps the first line alone, such as "GET /ad.png HTTP/1.0". It is noted before the
            // reply is sent, so a test that has seen the reply's effect also finds the request.
            m_Requests.push_back(request.substr(0, request.find("\r\n")));
            if (!m_Replies.empty()) {
                reply = std::move(m_Replies.front());
                m_Replies.pop_front();
            }
        }
        // One send may take only part of the reply. MSG_NOSIGNAL turns a client that hung up into
        // an error here instead of a signal that would end the test process.
        for (size_t sent = 0; sent < reply.size();) {
            const ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(connection);
    }
}
