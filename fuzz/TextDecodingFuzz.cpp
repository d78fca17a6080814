// libFuzzer target: arbitrary bytes as UTF-8 text and as number and GUID text.
#include "TextDecodingFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunTextDecodingFuzzInput(pData, size);
    return 0;
}
