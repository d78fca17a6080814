// libFuzzer target: arbitrary bytes as the snapshot block of a particle effect, as a restore
// would hand them to it.
#include "AppModule.h"
#include "GameModule.h"
#include "ParticleEffectStateFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "SceneModule.h"
#include "XCtrModule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunParticleEffectStateFuzzInput(pData, size);
    return 0;
}
