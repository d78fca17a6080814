// Reading both campaign files into their tables and setting up a challenge from them, beside one
// memchr pass for the line ends over the same bytes plus cloning the same four teams.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/TuningBenchEngine.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"

namespace {

// The path is built from this source file's own location, so the run needs the source tree in
// place. A file that can't be opened gives an empty string, not an error.
std::string ReadContent(const char* pName)
{
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../content/tuning" / pName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One text per tuning file, indexed by the file's constant; all but the two campaign files stay
// empty. A missing campaign file aborts the run, since parsing nothing would still yield a
// plausible time.
std::vector<std::string> CampaignTexts()
{
    std::vector<std::string> texts(kTuningFileCount);
    texts[GameDataMan::kTuningFileChallenges] = ReadContent("Challenges_2.txt");
    texts[GameDataMan::kTuningFileWarZone] = ReadContent("Challenges_DLC.txt");
    if (texts[GameDataMan::kTuningFileChallenges].empty() || texts[GameDataMan::kTuningFileWarZone].empty()) std::abort();
    return texts;
}

struct Engine : TuningBenchEngine {
    Engine() : TuningBenchEngine("qim_campaign_bench_", CampaignTexts())
    {
        // Both files end to end, the bytes the reference scans.
        challenges = ReadContent("Challenges_2.txt") + ReadContent("Challenges_DLC.txt");
        SaveLocationTable::Reset();
        SaveStore::Reset();
        store = new GameDataMan();
        store->Init();
    }
    std::string challenges;
    GameDataMan* store = nullptr;
};

Engine& TheEngine()
{
    // Built on the first call, which both benchmarks make before their loop, so the set-up is not
    // timed; the two then share one store.
    static Engine s_engine;
    return s_engine;
}

void BM_ParseAndSetupChallenge(benchmark::State& state)
{
    GameDataMan& store = *TheEngine().store;
    TeamData* player = store.GetSaveGameData()->m_Team[0];
    uint32_t n = 0;
    for (auto _ : state) {
        store.ParseChallengeParameters();
        store.ParseDLCChallengeParameters();
        store.SetupChallenge(player, n);
        // Moves on to the next challenge each pass and wraps to 0 after the last, so the time
        // averages over the table's entries rather than resting on one.
        n = (n + 1) % ChallengeTable::kEntries;
        benchmark::DoNotOptimize(store.GetGameData());
    }
}
BENCHMARK(BM_ParseAndSetupChallenge);

// The reference: the line ends of the same bytes found once, and four teams cloned.
void BM_MemchrAndCloneTeams(benchmark::State& state)
{
    Engine& engine = TheEngine();
    const std::string& text = engine.challenges;
    SaveGameData* profile = engine.store->GetSaveGameData();
    for (auto _ : state) {
        const char* p = text.data();
        const char* end = p + text.size();
        size_t lines = 0;
        // Each search starts just past the last line end. For "a\nb\n" it finds offsets 1 and 3,
        // then searches zero bytes at the end, gets null and stops with lines = 2. A last line
        // without a line end is not counted.
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
            ++lines;
            ++p;
        }
        benchmark::DoNotOptimize(lines);
        for (uint32_t i = 0; i < 4; ++i) {
            // The copy goes out of scope on each turn, so letting go of it is timed along with the
            // cloning.
            QimPtr<XContainer> copy = XContainer::Clone(profile->m_Team[i]);
            benchmark::DoNotOptimize(copy.get());
        }
    }
}
BENCHMARK(BM_MemchrAndCloneTeams);

}  // namespace

int main(int argc, char** argv)
{
    // The names must match the registered functions, so renaming a benchmark means changing its
    // string here too.
    return RunBenchmarksWithRatios(argc, argv, {{"BM_ParseAndSetupChallenge", "BM_MemchrAndCloneTeams"}});
}
