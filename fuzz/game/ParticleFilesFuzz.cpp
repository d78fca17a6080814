// libFuzzer target: arbitrary bytes as the particle effect list, as an effect file and as the
// particle viewer's development list, all text from outside the program.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/world/particles/ParticleFilesFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunParticleFilesFuzzInput(pData, size);
    return 0;
}
