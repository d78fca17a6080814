/*
 * Fetches one resource over a fresh TCP connection and hands back either a whole answer or a
 * reason for having none. Get looks up the host, tries its addresses in turn, sends the request
 * and then collects bytes, calling HttpResponse::Parse on everything received so far after each
 * read. Parse keeps no state between calls: kIncomplete makes Get read on, and any other result
 * ends the request. The sockets are non-blocking, so the waiting for them is done in WaitFor
 * against a fixed deadline.
 */
#include "platform/net/HttpGetClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>

namespace {

// Folds ASCII letters only, so the result does not depend on the process locale.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Digits only, no sign; false past 64 bits.
bool ParseLength(std::string_view s, uint64_t* pOut)
{
    if (s.empty()) return false;
    uint64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, since unsigned overflow would wrap unnoticed. With v =
        // 1844674407370955161 a digit of 5 still fits (it gives UINT64_MAX), while for 6 the bound
        // drops to 1844674407370955160 and the text is refused.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    *pOut = v;
    return true;
}

// Closes the socket when it goes out of scope.
struct Socket {
    int fd = -1;
    ~Socket()
    {
        if (fd >= 0) close(fd);
    }
};

using Clock = std::chrono::steady_clock;

int32_t MsLeft(Clock::time_point deadline)
{
    // Rounded up, so that a wait never ends before its deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, never a negative number, which poll would take as "wait for
    // ever". With 0, poll still looks once at the socket.
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

// True on any event, an error or hang-up included; the socket call that follows then reports what
// happened. A signal (EINTR) restarts the wait with only the time that is left.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, MsLeft(deadline));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

// A non-blocking connect to one address, waited for until the deadline.
bool Connect(int fd, const addrinfo* pAddress, Clock::time_point deadline)
{
    if (connect(fd, pAddress->ai_addr, pAddress->ai_addrlen) == 0) return true;
    if (errno != EINPROGRESS) return false;
    if (!WaitFor(fd, POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t size = sizeof error;
    // POLLOUT says that the attempt has ended, not that it succeeded: the outcome of a
    // non-blocking connect is read from SO_ERROR, where 0 means connected.
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

}  // namespace

HttpResponse HttpResponse::Parse(std::string_view bytes, size_t bodyCap, bool bClosed)
{
    HttpResponse r;
    const size_t headEnd = bytes.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        // Without the blank line the head may still be arriving, but only while its bytes fit the
        // cap; this bounds what a server that never ends its head can make the caller store.
        r.result = bytes.size() > kHeadCap ? kTooLarge : kIncomplete;
        return r;
    }
    if (headEnd > kHeadCap) {
        r.result = kTooLarge;
        return r;
    }
    std::string_view head = bytes.substr(0, headEnd);
    const std::string_view rest = bytes.substr(headEnd + 4);
    // "HTTP/1.x NNN reason"
    size_t lineEnd = head.find("\r\n");
    const std::string_view status = head.substr(0, lineEnd);
    // In "HTTP/1.1 200 OK" the minor version is at index 7, a space at 8, the code at 9 to 11 and
    // the next space at 12. A line of exactly 12 characters, with no reason text, passes too. The
    // size test comes first because the indexing relies on it.
    if (status.size() < 12 || status.substr(0, 7) != "HTTP/1." || status[7] < '0' || status[7] > '9' ||
        status[8] != ' ' || (status.size() > 12 && status[12] != ' ')) {
        r.result = kMalformed;
        return r;
    }
    int32_t code = 0;
    for (size_t i = 9; i < 12; ++i) {
        if (status[i] < '0' || status[i] > '9') {
            r.result = kMalformed;
            return r;
        }
        code = code * 10 + (status[i] - '0');
    }
    bool bHasLength = false;
    uint64_t length = 0;
    // lineEnd is npos once the last line of the head has been taken, at once if the head is a
    // status line alone.
    while (lineEnd != std::string_view::npos) {
        head.remove_prefix(lineEnd + 2);
        lineEnd = head.find("\r\n");
        const std::string_view line = head.substr(0, lineEnd);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) {
            r.result = kMalformed;
            return r;
        }
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualsNoCase(name, "Content-Length")) {
            uint64_t v = 0;
            // A repeated Content-Length is accepted if it states the same number; two different
            // ones leave the end of the body undecided, so the answer is refused.
            if (!ParseLength(value, &v) || (bHasLength && v != length)) {
                r.result = kMalformed;
                return r;
            }
            bHasLength = true;
            length = v;
        } else if (EqualsNoCase(name, "Transfer-Encoding") && !EqualsNoCase(value, "identity")) {
            r.result = kMalformed;
            return r;
        }
    }
    // Informational, "no content" and "not modified" answers have no body.
    const bool bNoBody = code < 200 || code == 204 || code == 304;
    // A length of 0 completes the answer as soon as the head is there. Without it, a 204 that has
    // no Content-Length would stay incomplete until the server closed the connection.
    if (bNoBody) length = 0, bHasLength = true;
    // A stated length is judged before its body arrives, so an oversized answer ends early.
    // Without one, the bytes so far are measured. A body of exactly bodyCap bytes passes.
    if ((bHasLength && length > bodyCap) || (!bHasLength && rest.size() > bodyCap)) {
        r.result = kTooLarge;
        return r;
    }
    if (bHasLength ? rest.size() < length : !bClosed) {
        r.result = kIncomplete;
        return r;
    }
    r.result = kOk;
    r.status = code;
    // Bytes past the stated length are dropped. The cast loses nothing, since length was found to
    // be at most bodyCap, itself a size_t.
    r.body.assign(rest.substr(0, bHasLength ? static_cast<size_t>(length) : rest.size()));
    return r;
}

HttpGetClient::Answer HttpGetClient::Get(const std::string& host, uint16_t port, const std::string& path,
                                         const Options& options)
{
    Answer answer;
    if (host.empty()) {
        answer.error = "no host";
        return answer;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pFound = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &pFound) != 0 || !pFound) {
        answer.error = "unknown host " + host;
        return answer;
    }
    // One deadline covers all the addresses: time spent on the first that does not answer is taken
    // from the next.
    const Clock::time_point connectDeadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    Socket s;
    for (const addrinfo* p = pFound; p && s.fd < 0; p = p->ai_next) {
        s.fd = socket(p->ai_family, p->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, p->ai_protocol);
        if (s.fd >= 0 && !Connect(s.fd, p, connectDeadline)) {
            // The descriptor is closed and set back to -1 so that the loop goes on to the next
            // address and the destructor does not close it a second time.
            close(s.fd);
            s.fd = -1;
        }
    }
    freeaddrinfo(pFound);
    if (s.fd < 0) {
        answer.error = "cannot connect to " + host + ":" + service;
        return answer;
    }
    // The whole answer must arrive within the read time-out, so that a server that trickles
    // bytes cannot hold the request longer than a silent one.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + host + ":" + service +
                                "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    for (size_t sent = 0; sent < request.size();) {
        if (!WaitFor(s.fd, POLLOUT, deadline)) {
            answer.error = "the request timed out";
            return answer;
        }
        // send may take only part of the request, so sent moves on by what was taken. MSG_NOSIGNAL
        // turns a connection closed by the server into an EPIPE error instead of a SIGPIPE, which
        // would by default end the process.
        const ssize_t n = send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            answer.error = std::string("the request failed: ") + std::strerror(errno);
            return answer;
        }
        if (n > 0) sent += static_cast<size_t>(n);
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        if (!WaitFor(s.fd, POLLIN, deadline)) {
            answer.error = "the answer timed out";
            return answer;
        }
        const ssize_t n = recv(s.fd, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            answer.error = std::string("the answer failed: ") + std::strerror(errno);
            return answer;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        // A read of 0 bytes means that the server closed its side. Parse is still called then,
        // because the close is what completes a body without a length; only if the answer is still
        // incomplete is it an error.
        const HttpResponse r = HttpResponse::Parse(bytes, options.bodyCap, n == 0);
        if (r.result == HttpResponse::kOk) {
            answer.bOk = true;
            answer.status = r.status;
            answer.body = r.body;
            return answer;
        }
        if (r.result == HttpResponse::kTooLarge) {
            answer.error = "the answer is larger than its cap";
            return answer;
        }
        if (r.result == HttpResponse::kMalformed) {
            answer.error = "the answer is no HTTP answer this client reads";
            return answer;
        }
        if (n == 0) {
            answer.error = "the connection closed inside the answer";
            return answer;
        }
    }
}
