// libFuzzer target: arbitrary bytes as a binary object file whose emitter description is
// started, driven and killed through the particle service.
#include "AppModule.h"
#include "ParticleServiceFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "SceneModule.h"
#include "XCtrModule.h"
#include "XMathModule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunParticleServiceFuzzInput(pData, size);
    return 0;
}
