// libFuzzer target: arbitrary bytes as the snapshot blocks of the collision and explosion
// managers and of a body, from a peer or a file.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/physics/PhysicsStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunPhysicsStateFuzzInput(pData, size);
    return 0;
}
