// libFuzzer target: arbitrary bytes as the snapshot blocks of the crate manager and its crates,
// from a peer or a file.
#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/actors/crates/CrateStateFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunCrateStateFuzzInput(pData, size);
    return 0;
}
