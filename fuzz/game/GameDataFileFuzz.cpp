// libFuzzer target: arbitrary bytes as the match set-up file "GameData.qim".
#include "tests/fuzz/GameDataFileFuzzInput.h"
#include "tests/fuzz/ObjectLoadFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartObjectFuzzEngine() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunGameDataFileFuzzInput(pData, size);
    return 0;
}
