// libFuzzer target: arbitrary bytes as the challenge and war-zone texts of the tuning archive.
#include "AppModule.h"
#include "CampaignTextFuzzInput.h"
#include "GameModule.h"
#include "QimCoreModule.h"
#include "QimDebug.h"
#include "QimEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every set-up logs; a run of thousands would drown the fuzzer's own lines.
    SetDebugOutputEnabled(false);
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunCampaignTextFuzzInput(pData, size);
    return 0;
}
