// libFuzzer target: arbitrary bytes as the answer to an HTTP GET, read whole and cut short,
// with a body cap and a closed or open connection.
#include "tests/platform/net/HttpResponseFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunHttpResponseFuzzInput(pData, size);
    return 0;
}
