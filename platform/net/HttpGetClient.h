// A small HTTP/1.1 client for plain GET requests over POSIX sockets (http only: no TLS): one
// request per connection ("Connection: close"), connect and read time-outs, and a cap on the
// body. The answer is parsed by HttpResponse::Parse, which reads the bytes as outside input.
// Blocking: callers run it on a thread of their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct HttpResponse {
    enum Result : uint8_t {
        kOk,           // a complete answer: status and body
        kIncomplete,   // the bytes end inside the head or before the body's stated length
        kMalformed,    // no HTTP status line, a bad header or a transfer coding not supported
        kTooLarge,     // the head or the body is longer than its cap
    };
    Result result = kIncomplete;
    int32_t status = 0;
    std::string body;

    // The head may take 16 KiB; the body at most bodyCap bytes. With bClosed the server has
    // closed the connection, so a body without a length ends with the bytes.
    static HttpResponse Parse(std::string_view bytes, size_t bodyCap, bool bClosed);
    static constexpr size_t kHeadCap = 16 * 1024;
};

class HttpGetClient {
public:
    struct Options {
        // For the connection and for each read: a silent server ends the request then.
        int32_t timeoutMs = 10000;
        size_t bodyCap = 64 * 1024;
    };
    struct Answer {
        bool bOk = false;      // a complete answer arrived (of any status)
        int32_t status = 0;
        std::string body;
        std::string error;     // why there is no answer, for the log
    };

    // GET http://host:port/path. The host is a name or a dotted address.
    static Answer Get(const std::string& host, uint16_t port, const std::string& path, const Options& options);
};
