// libFuzzer target: arbitrary bytes as a state block of the match logic, the statistics or
// the miscellaneous match state, from a peer or a file.
#include "AppModule.h"
#include "GameModule.h"
#include "MatchStateFuzzInput.h"
#include "QimCoreModule.h"
#include "QimEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunMatchStateFuzzInput(pData, size);
    return 0;
}
