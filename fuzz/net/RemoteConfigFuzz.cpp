// libFuzzer target: arbitrary bytes as the remote-configuration file.
#include "tests/game/services/RemoteConfigFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunRemoteConfigFuzzInput(pData, size);
    return 0;
}
