// libFuzzer target: arbitrary bytes as a data-bank file.
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/app/data/DataBankFuzzInput.h"

// Prepares the engine once per process, queueing every class set before QimInitialise runs, so
// that each later input only pays for the data-bank run itself.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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
    RunDataBankFuzzInput(pData, size);
    // Zero lets libFuzzer add the input to its corpus; -1 would keep it out.
    return 0;
}
