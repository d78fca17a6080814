// libFuzzer target: arbitrary bytes as the snapshot block of the water manager,
// from a peer or a file.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/world/WaterStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunWaterStateFuzzInput(pData, size);
    return 0;
}
