/*
 * Turns a string of bytes into calls on one advert client and aborts the process at the first
 * broken expectation. A single cursor runs through the input, read by the operations and their
 * arguments alike, so the same bytes give the same steps. The checks behind the operations run
 * after each completed step; an input that ends within a step skips them. The name resolver is set
 * on the shared DownloadHelper instance for the length of the run and taken off at the end.
 */
#include "tests/net/service/AdvertRepliesFuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/service/StudioAdServerClientImpl.h"

namespace {

// Aborts instead of using assert, which NDEBUG would remove; a fuzzer records the abort as a
// crash.
void Require(bool condition)
{
    if (!condition) std::abort();
}

void RequireTextsInside(const sADPGetAdvertAckSuccess& advert)
{
    using A = sADPGetAdvertAckSuccess;
    for (A::TextField field : {A::kTextBody, A::kButton1, A::kButton2, A::kButton1Url, A::kButton2Url, A::kImageUrl,
                               A::kUniqueAdvertID}) {
        const char* pText = advert.GetText(field);
        // An empty text is exempt from the pool check, as no more than its terminator is read.
        if (!*pText) continue;
        const char* pPool = reinterpret_cast<const char*>(advert.m_Bytes + A::kPoolOffset);
        Require(pText >= pPool && pText < pPool + A::kPoolSize);
        // The terminator has to lie in the pool too: a text of 3 characters at offset 508 has its
        // zero at 511, the last place allowed in a pool of 512.
        Require(pText + std::strlen(pText) < pPool + A::kPoolSize);
    }
}

bool NoHost(const std::string&, uint32_t*) { return false; }

}  // namespace

void RunAdvertRepliesFuzzInput(const uint8_t* pData, size_t size)
{
    DownloadHelper::theInstance()->SetResolver(&NoHost);
    StudioAdServerClientImpl client("", "/nonexistent-advert-folder");
    size_t at = 0;
    // An int, so that the end of the input (-1) stays distinct from the byte 255.
    const auto next = [&]() -> int { return at < size ? pData[at++] : -1; };
    for (;;) {
        const int op = next();
        if (op < 0) break;
        if (op == 0 || op == 1) {
            // Testing hi is enough: when lo already met the end, the cursor stands still and hi is
            // -1 as well.
            const int lo = next(), hi = next();
            if (hi < 0) break;
            // Low byte 0x2C and high byte 0x01 give 300. The second cut keeps the copy within the
            // input.
            size_t length = std::min<size_t>(static_cast<size_t>(lo | hi << 8), 1024);
            length = std::min(length, size - at);
            std::vector<uint8_t> bytes;
            if (op == 1) {
                bytes.assign(sADPGetAdvertAckSuccess::kSize, 0);
                ADPWriteHeader(bytes.data(), eADPT_GET_ADVERT_ACK_SUCCESS);
                length = std::min<size_t>(length, sADPGetAdvertAckSuccess::kSize - kADPHeaderSize);
                std::memcpy(bytes.data() + kADPHeaderSize, pData + at, length);
            } else {
                bytes.assign(pData + at, pData + at + length);
            }
            at += length;
            client.HandleDatagram(bytes.data(), bytes.size());
        } else if (op == 2) {
            client.Tick();
        } else if (op == 3) {
            const int location = next();
            if (location < 0) break;
            client.SetRequestLocation(static_cast<int8_t>(location));
        } else if (op == 4) {
            client.ForgetAdvert();
        } else if (op == 5) {
            StudioAdvertRecord record;
            // The record is filled in only when an advert is ready, so it is not looked at
            // otherwise.
            if (client.GetLatestAdvert(&record)) {
                RequireTextsInside(record.advert);
                Require(std::memchr(record.picturePath, 0, sizeof(record.picturePath)) != nullptr);
            }
        } else {
            break;
        }
        Require(client.GetState() >= 0 && client.GetState() < StudioAdServerClientImpl::kStateCount);
        Require(client.GetQueuedState() >= 0 && client.GetQueuedState() < StudioAdServerClientImpl::kStateCount);
        Require(!client.IsSocketOpen());
        Require(!client.IsImageFileSaved());
        RequireTextsInside(client.GetLatestRecord());
    }
    // The ways out of the loop are breaks, not returns, so this line is reached and the shared
    // helper does not keep the resolver.
    DownloadHelper::theInstance()->SetResolver(nullptr);
}
