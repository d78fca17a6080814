/*
 * Packs one byte string into two slots of a tuning archive, loads it through the parser service
 * and tries each table entry, aborting at the first broken check. The archive goes into a
 * temporary folder made once per process, while storage, writable folder and save singletons are
 * swapped in for the run and put back after it. The parser must have loaded the archive before the
 * store initialises, because the store fills its tables from those texts.
 */
#include "tests/game/data/setup/CampaignTextFuzzInput.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TuningArchive.h"
#include "src/app/BaseTask.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XStoragePaths.h"
#include "tests/support/CommonStorage.h"

namespace {

void Require(bool condition)
{
    // Unlike assert, this stays active when NDEBUG is defined, and it needs no test framework to
    // report a failure.
    if (!condition) std::abort();
}

// A folder of the run's own, gone at exit.
const std::string& FuzzFolder()
{
    // The string is deliberately never deleted, so the exit handler can still read the path
    // whatever the order in which static objects are destroyed.
    static const std::string* s_pFolder = [] {
        char pattern[] = "/tmp/qim_fuzz_campaign_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzFolder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *s_pFolder;
}

void SetUpEveryEntry(GameDataMan& store)
{
    TeamData* player = store.GetSaveGameData()->m_Team[0];
    // The loop runs one step past the last entry: n == kEntries must be refused by both set-ups,
    // and the lower numbers must be accepted.
    for (uint32_t n = 0; n <= ChallengeTable::kEntries; ++n)
        for (bool warZone : {false, true}) {
            const bool made = warZone ? store.SetupWarzone(player, n) : store.SetupChallenge(player, n);
            Require(made == (n < ChallengeTable::kEntries));
            if (!made) continue;
            GameData* game = store.GetGameData();
            Require(game->m_Team.GetCount() >= 1 && game->m_Team.GetCount() <= 4);
            Require(store.FindTheme(game->GetThemeName().c_str()) != nullptr);
            Require(game->GetScheme() != nullptr && game->GetScheme()->m_WeaponData.GetCount() == GameDataMan::kNumWeapons);
            Require((warZone ? game->GetCurrentWarZone() : game->GetCurrentChallenge()) == n);
        }
}

}  // namespace

void RunCampaignTextFuzzInput(const uint8_t* pData, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(pData), size);
    std::vector<std::string> texts(kTuningFileCount);
    texts[GameDataMan::kTuningFileChallenges] = text;
    texts[GameDataMan::kTuningFileWarZone] = text;
    const std::vector<uint8_t> archive = BuildTuningArchive(texts);
    const std::string folder = FuzzFolder();
    FILE* f = std::fopen((folder + "/AllTxtFiles.bin").c_str(), "wb");
    Require(f && std::fwrite(archive.data(), 1, archive.size(), f) == archive.size());
    std::fclose(f);

    QimPtr<IXStorage> oldStorage = GetDefaultStorage();
    // This has to be a copy taken before SetWritableFolder, or there would be nothing to put back
    // at the end.
    const std::string oldWritable = GetWritableFolder();
    Require(UseCommonStorage(folder + "/"));
    SetWritableFolder(folder);
    // Dropped before and after the run, so nothing held for one folder is used with the other.
    SaveLocationTable::Reset();
    SaveStore::Reset();
    {
        // Declared ahead of the store, the parser is destroyed after it, and the block ends both
        // before the folders change back.
        QimPtr<BaseTask> parser = CreateTask(CLSID_ParserMan);
        Require(parser && g_pParserMan && QIM_SUCCEEDED(g_pParserMan->LoadAllFiles()));
        GameDataMan store;
        store.Init();
        SetUpEveryEntry(store);
    }
    SaveStore::Reset();
    SaveLocationTable::Reset();
    SetWritableFolder(oldWritable);
    SetDefaultStorage(oldStorage);
}
