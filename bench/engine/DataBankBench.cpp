// Loading a bank of 2,000 strings into the data resource manager (the game's table size,
// 2,200 slots) and looking every name up, beside a std::unordered_map of UTF-16 strings
// filled from the same names and texts; and the 2,000 look-ups alone on both.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/app/AppModule.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/QimEngine.h"
#include "src/core/storage/XFileFolders.h"

namespace {

// Times the engine's string table against a standard hash map, once with filling included and once
// for look-ups alone. Bank registers the generated strings, saves them to a file in a temporary
// folder and shuts the manager down, so the benchmarks start from the saved file. They all share
// that one Bank and its manager, so those using the manager shut it down and load the file again
// first.
constexpr uint32_t kStrings = 2000;

// Widens each char to one UTF-16 unit, so 'T' (0x54) becomes 0x0054. Nothing is decoded: a
// multi-byte UTF-8 character would turn into several units.
std::u16string ToUtf16(const std::string& s) { return std::u16string(s.begin(), s.end()); }  // ASCII texts

struct Bank {
    Bank()
    {
        QueueEngineThroughApp();
        QimInitialise(0);
        // The reference in service is held as long as the Bank, while drm is a plain pointer,
        // fetched once the object exists.
        service = QimCreateInstance(CLSID_XDataResourceManager);
        drm = GetDataResourceManager();

        // mkdtemp writes the final name over the X's, so the pattern must be a writable array and
        // not a string literal.
        char pattern[] = "/tmp/qim_bench_XXXXXX";
        folder = mkdtemp(pattern);
        SetWritableFolder(folder);
        path = folder + "/strings.bank";
        for (uint32_t i = 0; i < kStrings; ++i) {
            // The running number makes each name unique, although the screen part repeats: entry
            // 38 is "FE.Screen1.Text38". The manager and the map therefore both end up with 2,000
            // entries.
            names.push_back("FE.Screen" + std::to_string(i % 37) + ".Text" + std::to_string(i));
            texts.push_back("The text of entry " + std::to_string(i) + ", long enough to be a menu line");
            drm->RegisterString(names.back().c_str(), texts.back().c_str(), 0, 0x20);
        }
        drm->SaveBank(path.c_str(), 0, 0x20);
        drm->Shutdown();
    }
    ~Bank() { std::filesystem::remove_all(folder); }

    QimPtr<IUnknown> service;
    XDataResourceManager* drm = nullptr;
    std::vector<std::string> names, texts;
    std::string folder, path;
};

Bank& TheBank()
{
    static Bank s_bank;
    return s_bank;
}

// One call makes 2,000 look-ups, so a time of 100 microseconds means 50 nanoseconds each.
// SkipWithError marks the run as failed but does not leave the loop.
void LookUpAll(benchmark::State& state, XDataResourceManager* drm, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const char* text = nullptr;
        if (drm->GetString(name.c_str(), &text) != S_OK) state.SkipWithError("missing");
        benchmark::DoNotOptimize(text);
    }
}

void LoadBankAndLookUp(benchmark::State& state)
{
    Bank& b = TheBank();
    for (auto _ : state) {
        // The shutdown is inside the timed loop, so its cost counts, as the map's destruction does
        // in the reference. The count check below fails the run if a load brings in too few
        // strings or adds to old ones.
        b.drm->Shutdown();
        if (b.drm->LoadBank(b.path.c_str(), 0, 0x21) != S_OK || b.drm->GetCount() != kStrings)
            state.SkipWithError("load failed");
        LookUpAll(state, b.drm, b.names);
    }
}

void FillMapAndLookUp(benchmark::State& state)
{
    Bank& b = TheBank();
    for (auto _ : state) {
        // Declared inside the loop, so each iteration pays for allocating, converting and freeing
        // all entries.
        std::unordered_map<std::string, std::u16string> map;
        for (uint32_t i = 0; i < kStrings; ++i) map.emplace(b.names[i], ToUtf16(b.texts[i]));
        for (const std::string& name : b.names) {
            auto it = map.find(name);
            if (it == map.end()) state.SkipWithError("missing");
            benchmark::DoNotOptimize(it->second.data());
        }
    }
}

void LookUpsOnly(benchmark::State& state)
{
    Bank& b = TheBank();
    // Reloading makes the result independent of which benchmarks ran before. It happens ahead of
    // the loop and is not timed; if the load failed, LookUpAll would report the names as missing.
    b.drm->Shutdown();
    b.drm->LoadBank(b.path.c_str(), 0, 0x21);
    for (auto _ : state) LookUpAll(state, b.drm, b.names);
}

void MapLookUpsOnly(benchmark::State& state)
{
    Bank& b = TheBank();
    std::unordered_map<std::string, std::u16string> map;
    // Filled from the same names that are looked up below, so find always hits and its result can
    // be dereferenced without a test.
    for (uint32_t i = 0; i < kStrings; ++i) map.emplace(b.names[i], ToUtf16(b.texts[i]));
    for (auto _ : state)
        for (const std::string& name : b.names) benchmark::DoNotOptimize(map.find(name)->second.data());
}

}  // namespace

BENCHMARK(LoadBankAndLookUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillMapAndLookUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookUpsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapLookUpsOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The pairs name the benchmarks by string, which the compiler does not check, so renaming a
    // function means changing it here as well.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"LoadBankAndLookUp", "FillMapAndLookUp"},
                                    {"LookUpsOnly", "MapLookUpsOnly"}});
}
