// libFuzzer target: arbitrary bytes as a binary object file.
#include "tests/fuzz/ObjectLoadFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartObjectFuzzEngine() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunObjectLoadFuzzInput(pData, size);
    return 0;
}
