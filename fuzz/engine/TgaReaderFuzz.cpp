// libFuzzer target: arbitrary bytes as a TGA file, decoded and loaded into an image.
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/scene/SceneModule.h"
#include "tests/scene/images/TgaFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    QueueSceneModuleClasses();
    RegisterBaseUnit();
    RegisterSceneUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunTgaFuzzInput(pData, size);
    return 0;
}
