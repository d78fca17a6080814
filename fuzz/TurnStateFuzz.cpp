// libFuzzer target: arbitrary bytes as the turn logic's and the team logic's state blocks of a
// snapshot from a peer or a file, restored into a running match that then ticks on.
#include "AppModule.h"
#include "FuzzSaveFolder.h"
#include "GameModule.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "TurnStateFuzzInput.h"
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
