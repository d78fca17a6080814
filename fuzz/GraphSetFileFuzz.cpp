// libFuzzer target: arbitrary bytes as a binary object file whose root may be a graph set.
#include "GraphSetFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    QueueGraphSetFuzzClasses();
    RegisterBaseUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunGraphSetFuzzInput(pData, size);
    return 0;
}
