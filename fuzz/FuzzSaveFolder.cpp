/*
 * Points the game's storage at the fuzz temporary folder and removes the known save files at exit.
 */
#include "FuzzSaveFolder.h"

#include <cstdio>
#include <cstdlib>

#include "FuzzTempFile.h"
#include "QimPtr.h"
#include "SaveData.h"
#include "SaveLocationTable.h"
#include "XFileFolders.h"
#include "XIPhoneStorage.h"

void UseFuzzSaveFolder()
{
    // Exit handlers run in reverse order of registration, so this first use of the folder stays
    // ahead of atexit.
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
}
