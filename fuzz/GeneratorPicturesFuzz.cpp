// libFuzzer target: arbitrary bytes as the landscape generator's picture files (theme base
// set, objects, forts, girder), painted into a small landscape.
#include "AppModule.h"
#include "GameModule.h"
#include "GeneratorPicturesFuzzInput.h"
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
    RunGeneratorPicturesFuzzInput(pData, size);
    return 0;
}
