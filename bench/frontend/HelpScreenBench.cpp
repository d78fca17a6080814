// Activating the how-to-play book in the booted game's front end (22 pages, 16 text blocks, 13
// pictures and three models, made by class id, activated and released), beside activating the
// options menu the same way (its layout, two lists, the credits button and two models).
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/frontend/FrontEndGame.h"
#include "game/framework/TaskMan.h"
#include "game/screens/options/HelpScreen.h"
#include "game/screens/options/OptionsScreen.h"

namespace {

using bench_front_end::GetGame;

void Activate(benchmark::State& state, const GUID& clsid)
{
    if (!GetGame().ready) return state.SkipWithError("the game did not reach its main menu");
    for (auto _ : state) {
        QimPtr<TaskObject> screen = CreateTaskObject(clsid);
        screen->Init();
        screen->Shutdown();
        g_pTaskMan->RemoveChildTasks(screen);
    }
}

void BM_ActivateHelpScreen(benchmark::State& state) { Activate(state, CLSID_HelpScreen); }
BENCHMARK(BM_ActivateHelpScreen);

void BM_Reference_ActivateOptionsScreen(benchmark::State& state) { Activate(state, CLSID_OptionsScreen); }
BENCHMARK(BM_Reference_ActivateOptionsScreen);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_ActivateHelpScreen", "BM_Reference_ActivateOptionsScreen"}});
}
