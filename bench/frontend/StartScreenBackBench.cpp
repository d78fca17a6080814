// Going back to the main menu in the booted game with the built bundles and layouts (the record
// above it popped, the screen on show cleared, the main menu made from its record and activated
// from layout 45), beside activating a main menu alone (made by class id, activated, released).
#include <benchmark/benchmark.h>

#include "bench/BenchRatios.h"
#include "bench/frontend/FrontEndGame.h"
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "game/framework/TaskMan.h"
#include "game/screens/menus/StartScreen.h"

namespace {

using bench_front_end::GetGame;

void BM_BackToStartScreen(benchmark::State& state)
{
    if (!GetGame().ready) return state.SkipWithError("the game did not reach its main menu");
    FrontendMan* frontend = g_pFrontendMan;
    for (auto _ : state) {
        // A record above the main menu, not shown, then back from the screen on show.
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Above", false);
        frontend->GetCurrentScreen()->Back();
    }
    if (!frontend->GetCurrentScreen() || frontend->GetCurrentScreen()->GetClass() != StartScreen::GetClassObject())
        state.SkipWithError("back did not show the main menu");
}
BENCHMARK(BM_BackToStartScreen);

void BM_Reference_ActivateStartScreen(benchmark::State& state)
{
    if (!GetGame().ready) return state.SkipWithError("the game did not reach its main menu");
    for (auto _ : state) {
        QimPtr<TaskObject> screen = CreateTaskObject(CLSID_StartScreen);
        screen->Init();
        screen->Shutdown();
        g_pTaskMan->RemoveChildTasks(screen);
    }
}
BENCHMARK(BM_Reference_ActivateStartScreen);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_BackToStartScreen", "BM_Reference_ActivateStartScreen"}});
}
