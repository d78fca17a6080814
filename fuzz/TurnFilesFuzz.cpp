// libFuzzer target: arbitrary bytes as the four turn files of a save folder, loaded into the
// turn snapshot of a running task service.
#include "AppModule.h"
#include "BaseTask.h"
#include "FuzzSaveFolder.h"
#include "GameModule.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "QimPtr.h"
#include "TaskMan.h"
#include "TurnFilesFuzzInput.h"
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
