// libFuzzer target: arbitrary bytes as a level picture (PNG) loaded into the device landscape.
#include "LandscapeModule.h"
#include "LevelPictureFuzzInput.h"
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
    QueueLandscapeModuleClasses();
    RegisterLandscapeUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunLevelPictureFuzzInput(pData, size);
    return 0;
}
