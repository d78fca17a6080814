// libFuzzer target: arbitrary bytes as a level picture (PNG) loaded into the device landscape.
#include "game/world/landscape/LandscapeModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "tests/game/world/LevelPictureFuzzInput.h"

// Runs once, before the first input, so every input shares the object model started here.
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
    // Starting comes after the four units are queued and registered.
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunLevelPictureFuzzInput(pData, size);
    // Zero lets libFuzzer keep the input in its corpus; -1 would bar it.
    return 0;
}
