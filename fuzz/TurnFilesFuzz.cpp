// libFuzzer target: arbitrary bytes as the four turn files of a save folder, loaded into the
// turn snapshot of a running task service.
#include <cstdio>
#include <cstdlib>

#include "AppModule.h"
#include "BaseTask.h"
#include "FuzzTempFile.h"
#include "GameModule.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "QimPtr.h"
#include "SaveData.h"
#include "SaveLocationTable.h"
#include "TaskMan.h"
#include "TurnFilesFuzzInput.h"
#include "XCtrModule.h"
#include "XFileFolders.h"
#include "XIPhoneStorage.h"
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
    SetWritableFolder(FuzzTempFolder());
    // Runs before the temporary folder's own clean-up, which removes only an empty folder.
    std::atexit([] {
        for (const char* name : {SaveData::kLandName, SaveData::kSnapshotName, SaveData::kSeedName,
                                 SaveData::kTurnNumberName, SaveLocationTable::kTableName})
            std::remove((FuzzTempFolder() + "/" + name).c_str());
    });
    SaveLocationTable::Reset();
    QimPtr<IXStorage> files;
    files.Attach(XIPhoneStorage::Create(""));
    SetDefaultStorage(files);
    static QimPtr<BaseTask> s_service = CreateTask(CLSID_TaskMan);
    return s_service ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    RunTurnFilesFuzzInput(pData, size);
    g_pTaskMan->TimedUpdate(0);
    return 0;
}
