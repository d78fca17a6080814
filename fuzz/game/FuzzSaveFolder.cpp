#include "fuzz/game/FuzzSaveFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/data/save/SaveData.h"
#include "game/framework/SaveLocationTable.h"
#include "src/core/object/QimPtr.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "tests/fuzz/FuzzTempFile.h"

namespace {

// In memory where the system has such a folder: every atomic save syncs its file and folder,
// which on a disk would cost a fuzz run most of its time.
std::string MakeSaveFolder()
{
    char pattern[] = "/dev/shm/qim_fuzz_saves_XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) : FuzzTempFolder();
}

}  // namespace

void UseFuzzSaveFolder()
{
    static const std::string s_folder = MakeSaveFolder();
    SetWritableFolder(s_folder);
    // Runs before the temporary folder's own clean-up, which removes only an empty folder.
    std::atexit([] {
        for (const char* name : {SaveData::kLandName, SaveData::kSnapshotName, SaveData::kSeedName,
                                 SaveData::kTurnNumberName, SaveLocationTable::kTableName})
            std::remove((s_folder + "/" + name).c_str());
        if (s_folder != FuzzTempFolder()) rmdir(s_folder.c_str());
    });
    SaveLocationTable::Reset();
    QimPtr<IXStorage> files;
    files.Attach(XIPhoneStorage::Create(""));
    SetDefaultStorage(files);
}
