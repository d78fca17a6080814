// The HTTP client's reading of answers: outside bytes, complete or not, well formed or not.
#include <gtest/gtest.h>

#include "platform/net/HttpGetClient.h"

namespace {

TEST(HttpResponseTest, AnswersAreReadOrRefused)
{
    using R = HttpResponse;
    // Any result but kOk goes with status 0 and an empty body. Without a Content-Length the body
    // ends where the connection does, so the same bytes are incomplete while it is open and whole
    // once it has closed. With a length of 3, "abcdef" yields "abc" and the rest is left out.
    const struct {
        const char* bytes;
        bool bClosed;
        R::Result result;
        int32_t status;
        const char* body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n30", false, R::kOk, 200, "30"},
        {"HTTP/1.0 404 Not Found\r\ncontent-length:  3 \r\n\r\nabcdef", false, R::kOk, 404, "abc"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n30", false, R::kIncomplete, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n30", true, R::kIncomplete, 0, ""},
        {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n30", false, R::kIncomplete, 0, ""},
        {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n30", true, R::kOk, 200, "30"},
        {"HTTP/1.1 200\r\n\r\n7", true, R::kOk, 200, "7"},
        {"HTTP/1.1 204 No Content\r\n\r\n", false, R::kOk, 204, ""},
        {"HTTP/1.1 200 OK\r\nContent-Len", true, R::kIncomplete, 0, ""},
        {"HTTP/1.1 2x0 OK\r\n\r\n", true, R::kMalformed, 0, ""},
        {"HTTP/2 200 OK\r\n\r\n", true, R::kMalformed, 0, ""},
        {"HTTP/1.1 200OK\r\n\r\n", true, R::kMalformed, 0, ""},
        {"SSH-2.0\r\n\r\n", true, R::kMalformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nno colon\r\n\r\n", true, R::kMalformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", true, R::kMalformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", true, R::kMalformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n30", true, R::kMalformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\n30", true, R::kOk, 200, "30"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n30\r\n0\r\n\r\n", true, R::kMalformed, 0, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n", true, R::kTooLarge, 0, ""},
        {"HTTP/1.1 200 OK\r\n\r\n12345678901", true, R::kTooLarge, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The body cap is 10, so the last two cases go over it by one: a declared length of 11 is
        // refused before any body arrives, and eleven undeclared bytes are refused once counted.
        const HttpResponse r = HttpResponse::Parse(c.bytes, 10, c.bClosed);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
    }
}

TEST(HttpResponseTest, AHeadPastItsCapIsRefused)
{
    // This head has no end yet, but it is refused as too large rather than reported incomplete, so
    // a caller does not go on collecting it. Ending it properly, as in the second check, changes
    // nothing.
    const std::string open = "HTTP/1.1 200 OK\r\nX: " + std::string(HttpResponse::kHeadCap, 'a');
    EXPECT_EQ(HttpResponse::Parse(open, 10, false).result, HttpResponse::kTooLarge);
    EXPECT_EQ(HttpResponse::Parse(open + "\r\n\r\n", 10, true).result, HttpResponse::kTooLarge);
    // A long header line alone is no reason to refuse: 100 letters stay within the head's cap, and
    // the body is read.
    const std::string fits = "HTTP/1.1 200 OK\r\nX: " + std::string(100, 'a') + "\r\n\r\nok";
    EXPECT_EQ(HttpResponse::Parse(fits, 10, true).body, "ok");
}

}  // namespace
