// libFuzzer target: arbitrary bytes as the particle effect list, as an effect file and as the
// particle viewer's development list, all text from outside the program.
#include "AppModule.h"
#include "GameModule.h"
#include "ParticleFilesFuzzInput.h"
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
    RunParticleFilesFuzzInput(pData, size);
    return 0;
}
