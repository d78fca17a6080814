// The team manager's speech preview: a bank whose sample files are all missing (fifty failed
// file opens before it gives up) beside one whose first try starts a sample, each from a
// resource folder of its own read through the plain files. The sound start is a stub that hands back an idle sound, so the
// ring never holds a playing sample.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchRatios.h"
#include "game/app/GameModule.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/screens/teams/TeamPreviewPellum.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/SoundInstance.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XContainer.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/scene/SceneModule.h"
#include "tests/support/CommonStorage.h"

namespace {

namespace fs = std::filesystem;

// A new idle sound with the reference the caller takes over.
SoundInstance* StartIdle(int32_t, int32_t)
{
    SoundInstance* sound = QimNewContainer<SoundInstance>();
    if (sound) sound->AddRef();
    return sound;
}

// Two resource folders: one with every sample of bank 1, one with none.
struct Folders {
    Folders()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        if (QimInitialise(0) != S_OK) std::abort();
        char pattern[] = "/tmp/qim_speechbench_XXXXXX";
        dir = mkdtemp(pattern);
        // The plain files open only inside the game's folders.
        if (!UseCommonStorage(dir.string() + "/")) std::abort();
        SetGameFolder(dir.string());
        full = (dir / "full").string() + "/";
        empty = (dir / "empty").string() + "/";
        fs::create_directories(empty);
        for (int32_t s = 0; s < static_cast<int32_t>(TeamPreviewPellum::kSpeechSamples); ++s)
            if (const char* name = BaseSound::GetSampleName(1, s)) {
                const fs::path path = full + "Audio/" + name + ".wav";
                fs::create_directories(path.parent_path());
                std::ofstream(path) << "RIFF";
            }
        AppLink::s_pfnStartSample = &StartIdle;
    }
    ~Folders() { fs::remove_all(dir); }

    fs::path dir;
    std::string full, empty;
};

Folders& GetFolders()
{
    static Folders s_folders;
    return s_folders;
}

void Run(benchmark::State& state, const std::string& folder, bool expected)
{
    SetResourceFolderPrefix(folder.c_str());
    TeamPreviewPellum preview;
    const char* bank = SoundBankMan::GetBankName(1);
    for (auto _ : state) {
        if (preview.PlaySpeech(bank) != expected) state.SkipWithError("unexpected speech result");
        preview.m_eRequestedState = TeamPreviewPellum::kStateNone;
    }
}

void BM_PlaySpeechPreviewAllMissing(benchmark::State& state) { Run(state, GetFolders().empty, false); }
BENCHMARK(BM_PlaySpeechPreviewAllMissing);

void BM_PlaySpeechPreviewFirstTry(benchmark::State& state) { Run(state, GetFolders().full, true); }
BENCHMARK(BM_PlaySpeechPreviewFirstTry);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_PlaySpeechPreviewAllMissing", "BM_PlaySpeechPreviewFirstTry"}});
}
