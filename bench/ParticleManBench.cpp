// Finding each of 56 effects by name in the particle manager (a hash of the name and a walk of
// the list), beside a std::unordered_map of the same names finding them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "AppModule.h"
#include "BenchRatios.h"
#include "GameModule.h"
#include "Message.h"
#include "ParticleMan.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "Qimmo.h"
#include "SceneModule.h"
#include "XCtrModule.h"
#include "XFileFolders.h"
#include "XIPhoneStorage.h"
#include "XMultiStorage.h"

namespace {

// Compares name lookup in a live particle manager with the same lookup in a hash map. The names
// are spread out by a multiplier: 1 gives Effect919 and 2 gives Effect838, and since 7919 shares
// no factor with 1000 all 56 differ. Manager writes them into a list file, brings the engine up
// and lets the manager start from that file. Both benchmarks then look up every name once per
// pass, so their times compare directly.
std::vector<std::string> EffectNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 56; ++i) names.push_back("Effect" + std::to_string(i * 7919 % 1000));
    return names;
}

// The engine and a manager over a list of the 56 names (their files absent, so empty effects).
ParticleMan* Manager()
{
    // The lambda runs on the first call only, and later calls return the same pointer, so the
    // engine is brought up once.
    static ParticleMan* s_pMan = [] {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        if (QimInitialise(0) != S_OK) return static_cast<ParticleMan*>(nullptr);
        char pattern[] = "/tmp/qim_particle_bench_XXXXXX";
        const std::string top = mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::create_directories(top + "/Particles");
        {
            // The inner braces close the stream, which flushes the list to disk before the manager
            // can look for it.
            std::ofstream list(top + "/Particles/ParticleList.txt", std::ios::binary);
            for (const std::string& n : EffectNames()) list << n << ".txt\n";
        }
        QimPtr<XMultiStorage> chain =
            static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        chain->AddStorage(files);
        chain->AddAlias("common", (top + "/").c_str(), nullptr);
        SetDefaultStorage(chain);
        SetGameFolder(top);
        auto* man = static_cast<ParticleMan*>(CreateTask(CLSID_ParticleMan));
        // Keeps the manager alive after this function; nothing here gives the reference back.
        man->AddRef();
        TaskBirthMessage birth(1);
        // Whatever the manager needs from the folder must have been read when this returns,
        // because the next steps unset the default storage and delete the folder.
        man->HandleMessage(&birth);
        SetDefaultStorage(nullptr);
        std::filesystem::remove_all(top);
        return man;
    }();
    return s_pMan;
}

void BM_FindEffect(benchmark::State& state)
{
    ParticleMan* man = Manager();
    const std::vector<std::string> names = EffectNames();
    // One pass is 56 lookups, all of them hits; a missing name is never timed.
    for (auto _ : state)
        for (const std::string& n : names) benchmark::DoNotOptimize(man->FindEffect(n.c_str()));
}
BENCHMARK(BM_FindEffect);

void BM_UnorderedMapFind(benchmark::State& state)
{
    const std::vector<std::string> names = EffectNames();
    // The index stored beside each name is never read. The keys are std::string like the names
    // searched for, so find builds no temporary string.
    std::unordered_map<std::string, int> map;
    for (size_t i = 0; i < names.size(); ++i) map.emplace(names[i], int(i));
    for (auto _ : state)
        for (const std::string& n : names) benchmark::DoNotOptimize(map.find(n));
}
BENCHMARK(BM_UnorderedMapFind);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_FindEffect", "BM_UnorderedMapFind"}});
}
