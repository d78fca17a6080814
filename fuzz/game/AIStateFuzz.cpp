// libFuzzer target: arbitrary bytes as the computer player's snapshot block, from a peer or a
// file, then 50 ticks of its plan.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/ai/AIStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunAIStateFuzzInput(pData, size);
    return 0;
}
