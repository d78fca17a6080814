// A fresh profile (five teams, fifteen schemes of 49 weapon entries, the trophy record)
// written and read through the container stream beside a memcpy of its bytes, and the atomic
// save of "savegame" (temporary file, syncs, rename) beside a plain fwrite of the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/data/save/SaveData.h"
#include "game/data/save/tNetStream.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"

namespace {

// Prepares the engine and a default profile once, then times the profile's serialising and saving
// against plain copies of the same bytes. Store runs its setup on the first call, whichever
// benchmark makes it, and hands out the same store afterwards. ProfileBytes serialises the profile
// through the save stream, and its copy of the result feeds the memcpy reference and both file
// benchmarks. A failed step in the setup or in a file write aborts the program, so that no time is
// reported for work that did not happen.
GameDataMan& Store()
{
    static GameDataMan* s_pStore = [] {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        // The class list ends with a null pointer. All classes are queued before QimInitialise is
        // called.
        for (QimClass* const* c = GetGameDataClasses(); *c; ++c) QimClass::QueueRegistration(*c);
        if (QimInitialise(0) != S_OK) std::abort();
        // mkdtemp writes the folder's real name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/qim_bench_save_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        // Set before the save table is reset, the storage created and the default data made, so
        // that these steps come after the change of folder.
        SetWritableFolder(pattern);
        SaveLocationTable::Reset();
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        SetDefaultStorage(files);
        // Never deleted, so its destructor does not run among the static destructors at exit.
        auto* store = new GameDataMan();
        store->CreateDefaultData();
        if (QIM_FAILED(SaveData::RegisterClasses())) std::abort();
        return store;
    }();
    return *s_pStore;
}

// Returns a copy, so the caller's bytes do not depend on the stream's buffer, which
// BM_ProfileWriteRead writes again.
std::vector<uint8_t> ProfileBytes()
{
    tNetStream& stream = SaveData::GetSaveStream();
    if (QIM_FAILED(stream.WriteContainer(Store().GetSaveGameData()))) std::abort();
    uint32_t n = 0;
    const uint8_t* p = stream.GetBuffer(&n);
    return std::vector<uint8_t>(p, p + n);
}

void BM_ProfileWriteRead(benchmark::State& state)
{
    SaveGameData* profile = Store().GetSaveGameData();
    tNetStream& stream = SaveData::GetSaveStream();
    uint32_t n = 0;
    for (auto _ : state) {
        stream.WriteContainer(profile);
        const uint8_t* p = stream.GetBuffer(&n);
        stream.SetReadPointer(p, n);
        // Reads back into the same profile that was just written, so the next iteration needs no
        // new object.
        if (QIM_FAILED(stream.RereadContainer(profile))) std::abort();
    }
    // An iteration counts the profile's bytes once although it both writes and reads them. The
    // memcpy reference also counts its two copies once, which keeps the two rates comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_ProfileWriteRead);

// The reference: the same bytes copied once each way.
void BM_ProfileMemcpy(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ProfileBytes();
    std::vector<uint8_t> a(bytes.size()), b(bytes.size());
    for (auto _ : state) {
        std::memcpy(a.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(a.data());
        // Copies from a and not from bytes, so the second copy depends on the first as the read
        // depends on the write.
        std::memcpy(b.data(), a.data(), bytes.size());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ProfileMemcpy);

void BM_AtomicSave(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ProfileBytes();
    for (auto _ : state)
        if (!SaveData::WriteFile(bytes.data(), static_cast<uint32_t>(bytes.size()), "savegame", nullptr)) std::abort();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_AtomicSave);

// The reference: the bytes written over the file in place with stdio, unsynced.
void BM_PlainFwrite(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ProfileBytes();
    // ProfileBytes has already run Store by now, so the save path is asked for after the writable
    // folder was set.
    const std::string path = std::string(SaveLocationTable::GetInstance()->GetSavePath()) + "/plain";
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        // fwrite may only fill stdio's buffer, and an error in writing that out can first show at
        // fclose, so both results are checked.
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainFwrite);

}  // namespace

// Each pair puts a benchmark before its reference, by the function names that BENCHMARK registers.
int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_ProfileWriteRead", "BM_ProfileMemcpy"}, {"BM_AtomicSave", "BM_PlainFwrite"}});
}
