// libFuzzer target: arbitrary lines as aliases and storage names, resolved, normalised and confined.
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "tests/fuzz/StoragePathsFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunStoragePathsFuzzInput(pData, size);
    return 0;
}
