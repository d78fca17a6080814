// Parsing a 43-key weapon file, and all 73 tuning slots, beside one memchr pass for the line
// ends over the same bytes; and a save-store write of 200 keys beside fwrite plus fsync of the
// same bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/TuningBenchEngine.h"
#include "game/framework/ParserMan.h"
#include "game/framework/PropertyList.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"

namespace {

constexpr int kKeys = 43;

// One comment line and 43 key lines, each ending in CR LF. std::to_string writes six decimals, so
// key 3 reads "Weapon Key 3 = 3.750000".
std::string WeaponText()
{
    std::string text = "/ a weapon\r\n";
    for (int k = 0; k < kKeys; ++k)
        text += "Weapon Key " + std::to_string(k) + " = " + std::to_string(k * 1.25) + "\r\n";
    return text;
}

// Every tuning slot gets the same text, so the work grows with the slot count alone.
struct Engine : TuningBenchEngine {
    Engine() : TuningBenchEngine("qim_tuning_bench_", std::vector<std::string>(kTuningFileCount, WeaponText())) {}
};

// Built on first use and shared by all benchmarks, since the parser and the folders it sets up are
// global. Each benchmark calls this before its timed loop, which keeps the set-up out of the
// measurement.
Engine& TheEngine()
{
    static Engine s_engine;
    return s_engine;
}

void ParseSlots(benchmark::State& state)
{
    TheEngine();
    const uint32_t slots = static_cast<uint32_t>(state.range(0));
    float values[kKeys][1];
    std::vector<std::string> names;
    // The names are built ahead so that string formatting is not timed.
    for (int k = 0; k < kKeys; ++k) names.push_back("Weapon Key " + std::to_string(k));
    for (auto _ : state) {
        for (uint32_t s = 0; s < slots; ++s) {
            // The keys are added again before every parse, so their registration is part of the
            // measured time. All slots write to the same values.
            for (int k = 0; k < kKeys; ++k) g_pParserMan->AddFloatKey(names[k].c_str(), values[k], 1);
            g_pParserMan->ParseFile(s);
        }
        benchmark::DoNotOptimize(values[kKeys - 1][0]);
    }
}
BENCHMARK(ParseSlots)->Arg(1)->Arg(73);

void MemchrLineEnds(benchmark::State& state)
{
    TheEngine();
    const uint32_t slots = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        size_t lines = 0;
        for (uint32_t s = 0; s < slots; ++s) {
            const char* p = g_pParserMan->GetFileData(s);
            const char* end = p + g_pParserMan->GetFileSize(s);
            // memchr returns null once no line end is left, which ends the loop. When the data
            // ends in a line end, p reaches end and the last search covers zero bytes.
            while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
                ++lines;
                ++p;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(MemchrLineEnds)->Arg(1)->Arg(73);

void SaveStoreWrite(benchmark::State& state)
{
    TheEngine();
    SaveLocationTable::Reset();
    SaveStore::Reset();
    SaveStore* store = SaveStore::GetInstance();
    // The same 200 keys and values as in FwriteAndFsync, from 0 up to 199 * 7 = 1393; the two must
    // change together to stay comparable.
    for (int k = 0; k < 200; ++k) store->SetUInt(("Survival" + std::to_string(k) + "BestScore").c_str(), k * 7u);
    for (auto _ : state) store->Write();
    SaveStore::Reset();
}
BENCHMARK(SaveStoreWrite)->Unit(benchmark::kMicrosecond);

void FwriteAndFsync(benchmark::State& state)
{
    TheEngine();
    PlistDict dict;
    for (int k = 0; k < 200; ++k) dict["Survival" + std::to_string(k) + "BestScore"] = PlistValue::Integer(k * 7u);
    std::string text;
    // The text is made once before the loop, so only the file calls are timed.
    WritePropertyList(dict, &text);
    const std::string path = (TheEngine().folder / "plain.xml").string();
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        // fsync covers only what the kernel already has; without the flush, bytes still in the
        // stdio buffer would reach the file at fclose, after the sync.
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
}
BENCHMARK(FwriteAndFsync)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // The library appends the Arg value to the name, so "/1" and "/73" must match the arguments
    // registered above.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"ParseSlots/1", "MemchrLineEnds/1"},
                                    {"ParseSlots/73", "MemchrLineEnds/73"},
                                    {"SaveStoreWrite", "FwriteAndFsync"}});
}
