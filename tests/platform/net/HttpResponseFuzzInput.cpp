/*
 * Feeds outside bytes to HttpResponse::Parse and aborts when the outcome breaks its rules. A
 * refusal must carry status 0 and no body, while an accepted body must keep to the cap and be a
 * stretch of the input itself. Debug output is muted for the run and the earlier target put back
 * at the end.
 */
#include "tests/platform/net/HttpResponseFuzzInput.h"

#include <cstdlib>
#include <string_view>

#include "net/service/GoldenDonkeyTimer.h"
#include "platform/net/HttpGetClient.h"
#include "src/core/object/QimDebug.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void ReadOne(std::string_view bytes, size_t cap, bool bClosed)
{
    const HttpResponse r = HttpResponse::Parse(bytes, cap, bClosed);
    if (r.result != HttpResponse::kOk) {
        Check(r.status == 0 && r.body.empty());
        return;
    }
    Check(r.status >= 0 && r.status <= 999);
    Check(r.body.size() <= cap);
    Check(bytes.find(r.body) != std::string_view::npos);
    const int32_t minutes = GoldenDonkeyTimer::ParseMinutes(r.body);
    Check(minutes >= -GoldenDonkeyTimer::kMaxRechargeMinutes && minutes <= GoldenDonkeyTimer::kMaxRechargeMinutes);
}

}  // namespace

void RunHttpResponseFuzzInput(const uint8_t* pData, size_t size)
{
    if (size < 2) return;
    const QimDebugOutputTarget previous = SetDebugOutputHook({[](const char*, void*) {}, nullptr});
    const size_t cap = pData[0];
    const bool bClosed = (pData[1] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(pData + 2), size - 2);
    ReadOne(bytes, cap, bClosed);
    const size_t from = bytes.size() > 64 ? bytes.size() - 64 : 0;
    // A cut stands for an answer still arriving, so it is read as not closed; 100 bytes are cut at
    // 36 to 99.
    for (size_t cut = from; cut < bytes.size(); ++cut) ReadOne(bytes.substr(0, cut), cap, false);
    SetDebugOutputHook(previous);
}
