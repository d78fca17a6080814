// libFuzzer target: arbitrary bytes as the turn logic's and the team logic's state blocks of a
// snapshot from a peer or a file, restored into a running match that then ticks on.
#include "fuzz/game/FuzzSaveFolder.h"
#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/logic/TurnStateFuzzInput.h"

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
    RunTurnStateFuzzInput(pData, size);
    return 0;
}
