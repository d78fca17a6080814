// A screen's activation with a layout text of 100 group windows (its two roots, then the text
// read from its tuning slot and built into the page root), beside the same screen activated
// without a layout and the same 100 windows made in code. Each run ends with the screen cleared
// from the front-end manager, as the next screen's record does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/TuningBenchEngine.h"
#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/GroupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/framework/TaskMan.h"

namespace {

constexpr int32_t kSlot = 45;
constexpr uint32_t kWindows = 100;

// Five lines a window, so that the 100 stay within the reader's 512 lines.
std::string LayoutText()
{
    std::string text;
    for (uint32_t i = 0; i < kWindows; ++i)
        text += "GroupWindow\n{\nId=Group" + std::to_string(i) + "\nPositionX=" + std::to_string(i * 4) + "\n}\n";
    return text;
}

struct Front {
    Front() : engine("screen_layout", Texts())
    {
        taskMan = CreateTask(CLSID_TaskMan);
        parser = CreateTaskObject(CLSID_FrontEndParserMan);
        frontend = static_cast<FrontendMan*>(CreateTaskObject(CLSID_FrontendMan));
        frontend->Init();
    }
    static std::vector<std::string> Texts()
    {
        std::vector<std::string> texts(73);
        texts[kSlot] = LayoutText();
        return texts;
    }
    // A screen made by class id with the layout, activated and attached.
    BaseScreen* Activate(int32_t layout)
    {
        QimPtr<BaseScreen> screen = static_cast<BaseScreen*>(CreateTaskObject(CLSID_BaseScreen));
        screen->m_nLayout = layout;
        screen->Init();
        g_pTaskMan->AddTask(frontend, screen);
        return screen;
    }
    TuningBenchEngine engine;
    QimPtr<BaseTask> taskMan;
    QimPtr<TaskObject> parser;
    QimPtr<FrontendMan> frontend;
};

Front& TheFront()
{
    static Front s_front;
    return s_front;
}

void ActivateWithLayoutText(benchmark::State& state)
{
    Front& f = TheFront();
    uint32_t windows = 0;
    for (auto _ : state) {
        BaseScreen* screen = f.Activate(kSlot);
        windows = screen->m_pPageRoot->GetChildCount();
        benchmark::DoNotOptimize(windows);
        f.frontend->ClearCurrentScreen();
    }
    // The page root's windows, to be 100.
    state.counters["windows"] = windows;
}
BENCHMARK(ActivateWithLayoutText)->Unit(benchmark::kMicrosecond);

// Reference: the screen without a layout, and the windows made one by one with their ids and
// positions.
void ActivateAndBuildInCode(benchmark::State& state)
{
    Front& f = TheFront();
    for (auto _ : state) {
        BaseScreen* screen = f.Activate(-1);
        for (uint32_t i = 0; i < kWindows; ++i) {
            const std::string id = "Group" + std::to_string(i);
            GroupWindow::Create(id.c_str(), static_cast<float>(i * 4), 0.0f, 0.0f, screen->m_pPageRoot);
        }
        benchmark::DoNotOptimize(screen->m_pPageRoot->GetChildCount());
        f.frontend->ClearCurrentScreen();
    }
}
BENCHMARK(ActivateAndBuildInCode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"ActivateWithLayoutText", "ActivateAndBuildInCode"}});
}
