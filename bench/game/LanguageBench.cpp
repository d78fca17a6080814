// Loading the built English banks through the text manager and fetching the text of every key
// (with its button tokens expanded), beside reading the English source text and filling a
// std::unordered_map from it, then looking every key up; and the look-ups alone on both.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/framework/TextMan.h"
#include "src/app/AppModule.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/storage/XMultiStorage.h"

namespace {

// Measures fetching texts by key through the engine's text manager against a hash map filled from
// the source file. Language sets up the engine, storage and managers once and gathers the keys
// from the source with ForEachText; the benchmarks share it through TheLanguage. The loaded banks
// are shared state: Shutdown empties the resource manager and LoadLanguage fills it again, in each
// pass when loading is timed and once before the loop when look-ups alone are.
const char* const kSource = QIM_CONTENT_SOURCE_DIR "/text/en.tsv";

// A file that cannot be opened gives an empty string, which leads to an empty key list.
std::string ReadFile(const char* pPath)
{
    std::ifstream in(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The key and text of every line (comments and empty lines aside), breaks unescaped.
template <class Fn>
void ForEachText(const std::string& bytes, Fn&& fn)
{
    for (size_t pos = 0; pos < bytes.size();) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        // The search may run past the line or find nothing, and npos is larger than any end, so
        // the test below drops lines without a tab, empty ones included.
        const size_t tab = bytes.find('\t', pos);
        if (bytes[pos] != '#' && tab < end) {
            std::string text;
            for (size_t i = tab + 1; i < end; ++i) {
                if (bytes[i] == '\\' && i + 1 < end) {
                    // A backslash and n become a line break; before any other character the
                    // backslash is dropped, so two of them give one. A lone backslash at the end
                    // of a line is kept.
                    text += bytes[i + 1] == 'n' ? '\n' : bytes[i + 1];
                    ++i;
                } else {
                    text += bytes[i];
                }
            }
            fn(bytes.substr(pos, tab - pos), std::move(text));
        }
        pos = end + 1;
    }
}

struct Language {
    Language()
    {
        SetDebugOutputEnabled(false);
        QueueEngineThroughApp();
        QimClass::QueueRegistration(TextMan::GetClassObject());
        // Initialisation follows the queueing of the engine's classes and TextMan, so that the
        // instances below can be created by class id.
        QimInitialise(0);
        SetGameFolder(QIM_GAME_DATA_DIR);
        QimPtr<XMultiStorage> chain =
            static_cast<XMultiStorage*>(static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage)));
        QimPtr<IXStorage> files;
        files.Attach(XIPhoneStorage::Create(""));
        chain->AddStorage(files);
        chain->AddAlias("data", QIM_GAME_DATA_DIR "/", nullptr);
        // The storage chain is complete with its alias before it becomes the default, and the
        // managers that read through it come afterwards.
        SetDefaultStorage(chain);
        service = QimCreateInstance(CLSID_XDataResourceManager);
        drm = GetDataResourceManager();
        text = QimCreateInstance(CLSID_TextMan);
        // Keeps the keys in file order and lets the texts go.
        ForEachText(ReadFile(kSource), [&](std::string key, std::string) { keys.push_back(std::move(key)); });
    }

    // service holds the resource manager that the plain pointer drm refers to, so it must live as
    // long as drm is used.
    QimPtr<IUnknown> service, text;
    XDataResourceManager* drm = nullptr;
    std::vector<std::string> keys;
};

Language& TheLanguage()
{
    static Language s_language;
    return s_language;
}

void LoadLanguageAndGetEveryText(benchmark::State& state)
{
    Language& l = TheLanguage();
    if (!g_pTextMan || l.keys.empty()) return state.SkipWithError("no text manager or no keys");
    for (auto _ : state) {
        // Emptying the resource manager first makes each pass a full load.
        l.drm->Shutdown();
        // The count must equal the number of source keys, so banks built from a different set of
        // texts do not pass as a valid result.
        if (g_pTextMan->LoadLanguage() != S_OK || l.drm->GetCount() != l.keys.size())
            return state.SkipWithError("the banks did not load");
        for (const std::string& key : l.keys) {
            XString found = g_pTextMan->GetText(key.c_str());
            benchmark::DoNotOptimize(found.c_str());
        }
    }
}

void ReadSourceIntoMapAndLookUp(benchmark::State& state)
{
    Language& l = TheLanguage();
    for (auto _ : state) {
        std::unordered_map<std::string, std::string> map;
        // Reading and parsing the file are inside the timed loop, as loading the banks is on the
        // other side. For a repeated key emplace keeps the first text.
        ForEachText(ReadFile(kSource), [&](std::string key, std::string text) { map.emplace(std::move(key), std::move(text)); });
        for (const std::string& key : l.keys) {
            auto it = map.find(key);
            if (it == map.end()) return state.SkipWithError("missing");
            benchmark::DoNotOptimize(it->second.data());
        }
    }
}

// The look-ups alone: every text through the text manager, and every key in the map.
void GetEveryText(benchmark::State& state)
{
    Language& l = TheLanguage();
    // The tests run left to right: the manager must exist, then old banks are dropped, then one
    // load is made outside the timing.
    if (!g_pTextMan || l.drm->Shutdown() != S_OK || g_pTextMan->LoadLanguage() != S_OK)
        return state.SkipWithError("the banks did not load");
    for (auto _ : state)
        for (const std::string& key : l.keys) {
            XString found = g_pTextMan->GetText(key.c_str());
            benchmark::DoNotOptimize(found.c_str());
        }
}

void MapLookUps(benchmark::State& state)
{
    Language& l = TheLanguage();
    std::unordered_map<std::string, std::string> map;
    ForEachText(ReadFile(kSource), [&](std::string key, std::string text) { map.emplace(std::move(key), std::move(text)); });
    // The map and the keys come from the same source file, so the find below is expected to hit.
    for (auto _ : state)
        for (const std::string& key : l.keys) {
            // A copy of the text, as the text manager hands out its own.
            std::string found = map.find(key)->second;
            benchmark::DoNotOptimize(found.data());
        }
}

}  // namespace

BENCHMARK(LoadLanguageAndGetEveryText)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadSourceIntoMapAndLookUp)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetEveryText)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapLookUps)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Loading is compared with loading and bare look-ups with bare look-ups, so the cost of
    // reading files does not blur the second ratio.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"LoadLanguageAndGetEveryText", "ReadSourceIntoMapAndLookUp"},
                                    {"GetEveryText", "MapLookUps"}});
}
