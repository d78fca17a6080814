/*
 * Writes the input as the set-up file in a private save folder, lets a fresh store load it, and
 * checks the store's state after a refusal or an acceptance. The default storage, writable folder
 * and save location table are process-wide, so the run sets them up before the store is made and
 * puts them back after it is destroyed.
 */
#include "tests/fuzz/GameDataFileFuzzInput.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XStoragePaths.h"
#include "tests/fuzz/ObjectLoadFuzzInput.h"

namespace {

// A writable folder of the fuzzer's own, gone at exit.
const std::string& SetupFolder()
{
    static const std::string* s_pFolder = [] {
        char pattern[] = "/tmp/qim_fuzz_setup_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(SetupFolder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *s_pFolder;
}

bool Check(GameDataMan& store, const uint8_t* pData, size_t size)
{
    // Holds a reference to the current set-up, so it stays alive for the pointer comparisons and
    // can be set again at the end.
    QimPtr<GameData> before = store.GetGameData();
    const std::string path = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/" + GameDataMan::kGameDataFileName;
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(size));
        FuzzRequire(file.good());
    }
    if (!store.LoadGameData()) {
        // A refusal must leave the very same object in place, not merely an equal one.
        FuzzRequire(store.GetGameData() == before.get());
        return false;
    }
    GameData* loaded = store.GetGameData();
    FuzzRequire(loaded != before.get() && store.IsPlayableGameData(loaded));
    FuzzRequire(store.FindTheme(loaded->GetThemeName().c_str()) != nullptr);
    // The answers of these queries are not looked at, which is why one array serves both the ammo
    // and the turn delays; the calls only have to come back.
    for (uint32_t team = 0; team < 5; ++team) store.GetTeamColour(team);
    uint32_t ammo[GameDataMan::kNumWeapons];
    float weights[GameDataMan::kNumWeapons];
    store.GetSchemeAmmo(ammo);
    store.GetSchemeTurnDelays(ammo);
    store.GetSchemeCrateWeights(weights);
    store.DetermineRankType();
    FuzzRequire(store.StoreGameData() && store.LoadGameData());
    FuzzRequire(store.SetGameData(before));
    return true;
}

}  // namespace

bool RunGameDataFileFuzzInput(const uint8_t* pData, size_t size)
{
    const std::string oldWritable = GetWritableFolder();
    const bool ownStorage = !GetDefaultStorage();
    if (ownStorage) {
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        SetDefaultStorage(files);
    }
    SetWritableFolder(SetupFolder());
    // Comes after the folder change and before Init, so the store starts with a table reset under
    // the fuzzer's folder.
    SaveLocationTable::Reset();
    bool accepted;
    {
        GameDataMan store;
        store.Init();
        accepted = Check(store, pData, size);
    }
    SaveLocationTable::Reset();
    SetWritableFolder(oldWritable);
    if (ownStorage) SetDefaultStorage(nullptr);
    return accepted;
}
