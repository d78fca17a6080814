// A fresh default profile and set-up (CreateDefaultData: five teams, fifteen schemes of 49
// weapon entries each from the built-in tables, the trophy record) beside making its 735
// weapon entries by class id alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "game/data/setup/GameDataMan.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XStoragePaths.h"

namespace {

constexpr uint32_t kEntries = 15 * GameDataMan::kNumWeapons;

GameDataMan& Store()
{
    static GameDataMan* s_pStore = [] {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        for (QimClass* const* c = GetGameDataClasses(); *c; ++c) QimClass::QueueRegistration(*c);
        if (QimInitialise(0) != S_OK) std::abort();
        // The option defaults go to a save folder of the run's own.
        char pattern[] = "/tmp/qim_bench_setup_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        SetWritableFolder(pattern);
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        SetDefaultStorage(files);
        auto* store = new GameDataMan();
        store->CreateDefaultData();
        return store;
    }();
    return *s_pStore;
}

void BM_CreateDefaultData(benchmark::State& state)
{
    GameDataMan& store = Store();
    for (auto _ : state) {
        store.CreateDefaultData();
        benchmark::DoNotOptimize(store.GetSaveGameData());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_CreateDefaultData);

// The reference: the 735 weapon entries made by class id and released, nothing set.
void BM_CreateWeaponEntriesByClassId(benchmark::State& state)
{
    Store();
    std::vector<QimPtr<WeaponSchemeData>> entries(kEntries);
    for (auto _ : state) {
        for (QimPtr<WeaponSchemeData>& e : entries) e = CreateDataObject<WeaponSchemeData>();
        benchmark::DoNotOptimize(entries.data());
        for (QimPtr<WeaponSchemeData>& e : entries) e = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_CreateWeaponEntriesByClassId);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_CreateDefaultData", "BM_CreateWeaponEntriesByClassId"}});
}
