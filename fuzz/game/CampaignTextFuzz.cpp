// libFuzzer target: arbitrary bytes as the challenge and war-zone texts of the tuning archive.
#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "tests/game/data/setup/CampaignTextFuzzInput.h"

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
