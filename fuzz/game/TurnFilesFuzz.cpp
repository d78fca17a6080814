// libFuzzer target: arbitrary bytes as the four turn files of a save folder, loaded into the
// turn snapshot of a running task service.
#include "fuzz/game/FuzzSaveFolder.h"
#include "game/app/GameModule.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppModule.h"
#include "src/app/BaseTask.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/data/save/TurnFilesFuzzInput.h"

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
    UseFuzzSaveFolder();
    static QimPtr<BaseTask> s_service = CreateTask(CLSID_TaskMan);
    return s_service ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunTurnFilesFuzzInput(pData, size);
    g_pTaskMan->TimedUpdate(0);
    return 0;
}
