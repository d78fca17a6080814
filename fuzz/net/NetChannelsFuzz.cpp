// libFuzzer target: arbitrary packets of the mirror, sequencer, data pipe and resyncher
// channels in every state those objects reach.
#include "tests/net/session/NetChannelsFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunNetChannelsFuzzInput(pData, size);
    return 0;
}
