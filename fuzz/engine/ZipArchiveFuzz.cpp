// libFuzzer target: arbitrary bytes as a zip archive, its directory and its members.
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "tests/zip/ZipFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    QueueZipFuzzClasses();
    RegisterBaseUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunZipFuzzInput(pData, size);
    return 0;
}
