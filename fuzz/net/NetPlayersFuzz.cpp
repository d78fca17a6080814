// libFuzzer target: channel 2 and players' channel packets handed to the player set in each of
// its states.
#include "tests/net/session/PlayerSetFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunPlayerSetFuzzInput(pData, size);
    return 0;
}
