// libFuzzer target: arbitrary bytes as a data-bank file.
#include "DataBankFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "XCtrModule.h"
#include "XMathModule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Each module's classes are queued before its unit is registered, and QimInitialise runs once
    // everything is in place.
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueDataBankFuzzClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    // Zero lets libFuzzer keep the input in its corpus.
    RunDataBankFuzzInput(pData, size);
    return 0;
}
