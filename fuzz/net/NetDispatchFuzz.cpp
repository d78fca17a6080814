// libFuzzer target: arbitrary bytes as received frames through the session's receive and the
// dispatch by channel.
#include "tests/net/NetDispatchFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunNetDispatchFuzzInput(pData, size);
    return 0;
}
