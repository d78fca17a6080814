// libFuzzer target: arbitrary bytes as the snapshot blocks of a creature, its gravestone and
// the creature manager, from a peer or a file.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/actors/PellumStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunPellumStateFuzzInput(pData, size);
    return 0;
}
