// libFuzzer target: arbitrary bytes as the snapshot blocks of the crate manager and its crates,
// from a peer or a file.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/actors/crates/CrateStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunCrateStateFuzzInput(pData, size);
    return 0;
}
