// Finding each of 56 effects by name in the particle manager (a hash of the name and a walk of
// the list), beside a std::unordered_map of the same names finding them; and a tick of 64
// running two-emitter effects with the particle service's update, beside the service updating
// the same emitters alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/app/GameModule.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "game/world/particles/ParticleMan.h"
#include "src/app/AppModule.h"
#include "src/app/Message.h"
#include "src/app/data/XDataBank.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "tests/game/world/particles/TwoEmitterBank.h"
#include "tests/support/CommonStorage.h"

namespace {

// Multiplying by 7919 and keeping the last three digits scatters the numbers (0, 919, 838,
// 757...). 7919 shares no factor with 1000, so no number repeats below i = 1000 and the 56 names
// stay distinct. "Two" comes last, both here and in the list file written from these names.
std::vector<std::string> EffectNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 55; ++i) names.push_back("Effect" + std::to_string(i * 7919 % 1000));
    names.push_back("Two");
    return names;
}

// The engine, a particle service and a manager over a list of the 56 names: "Two" and 55 whose
// files are absent (empty effects).
ParticleMan* Manager()
{
    // The lambda runs on the first call only, and later calls return the same pointer. Whichever
    // benchmark runs first, even under a filter, does the setup, and the engine and service then
    // stay up for the whole process.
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
        // mkdtemp writes the folder's real name over the six X's, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/qim_particle_bench_XXXXXX";
        const std::string top = mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::create_directories(top + "/Particles");
        {
            // The inner scope closes the stream, so the whole list is on disk before the manager
            // reads it. The two files below are written through temporaries, which close at the
            // end of their own statements.
            std::ofstream list(top + "/Particles/ParticleList.txt", std::ios::binary);
            for (const std::string& n : EffectNames()) list << n << ".txt\n";
        }
        std::ofstream(top + "/Particles/Two.txt", std::ios::binary)
            << "File = Sparks.xml\nDelay = 0\nFile = Smoke.xml\nDelay = 0.04\n";
        std::ofstream(top + "/Particles/ParticleData.qim", std::ios::binary) << TwoEmitterBankBytes();
        CreateTask(CLSID_ParticleService)->AddRef();
        XCustomInstance::Pool().Resize(512);
        UseCommonStorage(top + "/");
        SetGameFolder(top);
        auto* man = static_cast<ParticleMan*>(CreateTask(CLSID_ParticleMan));
        man->AddRef();
        // The birth message is handed over directly here. It has to come after the folders are set
        // and before the files are deleted: from then on effects can use only what is already in
        // memory.
        TaskBirthMessage birth(1);
        man->HandleMessage(&birth);
        SetDefaultStorage(nullptr);
        std::filesystem::remove_all(top);
        return man;
    }();
    return s_pMan;
}

// One iteration is 56 lookups, each name once, as in the map's benchmark, so the two times compare
// directly. Setup and the building of the names stay outside the timed loop.
void BM_FindEffect(benchmark::State& state)
{
    ParticleMan* man = Manager();
    const std::vector<std::string> names = EffectNames();
    for (auto _ : state)
        for (const std::string& n : names) benchmark::DoNotOptimize(man->FindEffect(n.c_str()));
}
BENCHMARK(BM_FindEffect);

void BM_UnorderedMapFind(benchmark::State& state)
{
    const std::vector<std::string> names = EffectNames();
    std::unordered_map<std::string, int> map;
    for (size_t i = 0; i < names.size(); ++i) map.emplace(names[i], int(i));
    for (auto _ : state)
        for (const std::string& n : names) benchmark::DoNotOptimize(map.find(n));
}
BENCHMARK(BM_UnorderedMapFind);

constexpr int kEffects = 64;

// 64 started effects, ticked until every emitter is on and has particles.
std::vector<QimPtr<BaseParticleEffect>> RunningEffects()
{
    // Called for its setup alone: the service fetched on the next line is created in there.
    Manager();
    ParticleService* service = ParticleService::GetInstance();
    std::vector<QimPtr<BaseParticleEffect>> effects;
    for (int i = 0; i < kEffects; ++i) {
        QimPtr<BaseParticleEffect> fx = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
        fx->Init();
        fx->SetEffect("Two");
        fx->SetPosition(float(i), 0, 0);
        fx->Start(1);
        effects.push_back(fx);
    }
    // Ten ticks, at 20, 40 and so on up to 200. Both tick benchmarks carry on from 200, so their
    // first timed tick is 220 and time never jumps.
    for (uint32_t t = 20; t <= 200; t += 20) {
        for (auto& fx : effects) fx->Update(t);
        service->Update(t);
    }
    return effects;
}

// The service is shared by all the benchmarks, and the library may call one function several times
// with growing iteration counts. Emitters left running would add to the ticks of the next run. The
// caller's vector still holds the effects during this last service update.
void StopAll(std::vector<QimPtr<BaseParticleEffect>>& effects)
{
    for (auto& fx : effects) fx->Stop(1);
    ParticleService::GetInstance()->Update(0);
}

void BM_EffectTick(benchmark::State& state)
{
    std::vector<QimPtr<BaseParticleEffect>> effects = RunningEffects();
    ParticleService* service = ParticleService::GetInstance();
    uint32_t t = 200;
    for (auto _ : state) {
        t += 20;
        // Effects go before the service, in the same order as in the warm-up.
        for (auto& fx : effects) fx->Update(t);
        service->Update(t);
    }
    StopAll(effects);
}
BENCHMARK(BM_EffectTick);

void BM_ServiceAlone(benchmark::State& state)
{
    // The effects are held but not updated in the loop, so the gap between this time and
    // BM_EffectTick's is the cost of their own updates.
    std::vector<QimPtr<BaseParticleEffect>> effects = RunningEffects();
    ParticleService* service = ParticleService::GetInstance();
    uint32_t t = 200;
    for (auto _ : state) {
        t += 20;
        service->Update(t);
    }
    StopAll(effects);
}
BENCHMARK(BM_ServiceAlone);

}  // namespace

int main(int argc, char** argv)
{
    // The strings must match the names BENCHMARK registers, which are the function names, so
    // renaming a benchmark means changing it here too.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_FindEffect", "BM_UnorderedMapFind"}, {"BM_EffectTick", "BM_ServiceAlone"}});
}
