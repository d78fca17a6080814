// libFuzzer target: any datagram into the advert client's reply handler and its state machine,
// between ticks, locations and the taking of the advert.
#include "tests/net/service/AdvertRepliesFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunAdvertRepliesFuzzInput(pData, size);
    return 0;
}
