// libFuzzer target: arbitrary bytes as a landscape mask snapshot, from a peer or a file.
#include "game/world/landscape/LandscapeModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/world/LandscapeMaskFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueLandscapeModuleClasses();
    RegisterLandscapeUnit();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunLandscapeMaskFuzzInput(pData, size);
    return 0;
}
