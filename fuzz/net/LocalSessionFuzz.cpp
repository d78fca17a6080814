// libFuzzer target: arbitrary bytes as datagrams read by the local session, its reports taken
// by the peer-to-peer transport's session side.
#include "tests/platform/net/LocalSessionFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunLocalSessionFuzzInput(pData, size);
    return 0;
}
