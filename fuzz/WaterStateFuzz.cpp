// libFuzzer target: arbitrary bytes as the snapshot block of the water manager,
// from a peer or a file.
#include "AppModule.h"
#include "GameModule.h"
#include "WaterStateFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "XCtrModule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunWaterStateFuzzInput(pData, size);
    return 0;
}
