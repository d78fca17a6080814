// libFuzzer target: arbitrary bytes as the snapshot blocks of the sheep, the buffalo, the
// ferret and the concrete donkey, from a peer or a file.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/actors/weapon/animals/AnimalStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunAnimalStateFuzzInput(pData, size);
    return 0;
}
