// libFuzzer target: any datagram into the online transport's reply handler and its state
// machine, between ticks and the transport's operations.
#include "tests/net/transport/OnlineRepliesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunOnlineRepliesFuzzInput(pData, size);
    return 0;
}
