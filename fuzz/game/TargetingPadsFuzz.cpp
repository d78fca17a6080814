// libFuzzer target: arbitrary bytes as the turn owner's pads (a peer's, in network play) while
// the target point of a targeted weapon is placed, steered, touched and confirmed.
#include "fuzz/game/FuzzSaveFolder.h"
#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/logic/TargetingPadsFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    if (QimInitialise(0) != S_OK) return 1;
    // The match's hand-overs save its turn files.
    UseFuzzSaveFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunTargetingPadsFuzzInput(pData, size);
    return 0;
}
