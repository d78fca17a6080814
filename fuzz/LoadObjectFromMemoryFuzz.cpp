// libFuzzer target: arbitrary bytes as a binary object file.
#include "ObjectLoadFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    QueueObjectLoadFuzzClasses();
    RegisterBaseUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunObjectLoadFuzzInput(pData, size);
    return 0;
}
