// libFuzzer target: arbitrary bytes as the file of "qimobj print" and "qimobj list".
#include "tests/fuzz/ObjectLoadFuzzInput.h"
#include "tests/fuzz/ObjectPrintFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartObjectFuzzEngine() ? 0 : 1; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunObjectPrintFuzzInput(pData, size);
    return 0;
}
