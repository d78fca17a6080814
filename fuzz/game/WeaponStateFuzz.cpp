// libFuzzer target: arbitrary bytes as the snapshot blocks of the weapon manager and its rounds,
// from a peer or a file.
#include "fuzz/game/FuzzGameStart.h"
#include "tests/game/actors/weapon/WeaponStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGameForFuzzing(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunWeaponStateFuzzInput(pData, size);
    return 0;
}
