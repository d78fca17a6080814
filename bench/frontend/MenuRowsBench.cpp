// A frame of a menu of 10 option and 10 yes/no rows (texts laid out, arrows, boxes and switches
// written into their sprite sets) in the game's own art, beside a frame of 20 text rows. Both
// count the heap allocations per frame (the C++ heap and the engine's), which the rows keep at
// none after their set-up.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bench/BenchRatios.h"
#include "bench/HeapCount.h"
#include "frontend/framework/CallbackPool.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/app/GameModule.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XCullSortAction.h"

namespace {

// Each pass of the set-up loop adds two rows to either menu, so both end with 20.
constexpr int kRows = 10;
const char* const kOptions[] = {"Low", "Medium", "High", "Off"};

// The presses need an object and a method to bind to; the benchmarks only run frames.
struct Pressed {
    void Press() {}
};

struct Engine {
    Engine()
    {
        // Classes are queued and registered module by module, and QimInitialise follows the last
        // queue call; the objects made by class id come after all of it.
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        QimInitialise(0);
        SetDebugOutputEnabled(false);

        IUnknown* made = QimCreateInstance(CLSID_XGraphicalResourceManager);
        made->AddRef();
        manager = static_cast<XGraphicalResourceManager*>(static_cast<IXGraphicalResourceManager*>(made));
        // Pool sizes are set ahead of Initialise and shared by both menus, 40 rows in all.
        manager->SetPoolSize(kResourceText, 200);
        manager->SetPoolSize(kResourceSpriteSet, 200);
        manager->SetPoolSize(kResourceNull, 20);
        void* cull = nullptr;
        QimCreateInstance(CLSID_XCullSortAction)->QueryInterface(IID_IXCullSortAction, &cull);
        manager->Initialise(static_cast<IXCullSortAction*>(cull));
        // The bundles are loaded before any row is made. A file that can't be opened gives empty
        // bytes and no error here; BM_OptionAndYesNoRowsFrame finds out by its rows' missing
        // sprites or text.
        for (const char* name : {"SuperBundle", "Lang_EU"}) {
            std::ifstream in(std::string(QIM_GAME_DATA_DIR "/Bundles/") + name + ".bdl", std::ios::binary);
            const std::string bytes(std::istreambuf_iterator<char>(in), {});
            manager->LoadBundleEx(name, bytes.data(), static_cast<uint32_t>(bytes.size()));
        }

        // The task manager comes first because g_pTaskMan is used below to set the root.
        taskMan = CreateTask(CLSID_TaskMan);
        // The pool gets its birth message by hand, ahead of the first callback made in the loop
        // below.
        pool = CreateTask(CLSID_CallbackPool);
        TaskBirthMessage birth(1);
        pool->HandleMessage(&birth);
        root = static_cast<RootWindow*>(CreateTaskObject(CLSID_RootWindow));
        g_pTaskMan->SetRoot(root);
        // Only raw pointers to the menus are kept here, so they rely on root, given as their
        // parent, to stay alive.
        values = ScrolledMenu::Create("values", 0, 0, 0, 0, root, 272.0f).get();
        texts = ScrolledMenu::Create("texts", 0, 0, 0, 0, root, 272.0f).get();
        // In values the options land on even indices and the yes/no rows on odd ones;
        // BM_OptionAndYesNoRowsFrame casts items 0 and 1 by that order.
        for (int i = 0; i < kRows; ++i) {
            // One callback serves all four rows of the pass, and the option row takes it twice.
            const QimPtr<FrontEndCallback> press = GenericCallback::ZeroParam<Pressed>::Make(&pressed, &Pressed::Press);
            // The row is given the address of its choice, so choices has to stay in place as long
            // as the menu is used. The 4 is the length of kOptions and must change with it.
            values->AddOptionItem("option", "Detail", kOptions, 4, &choices[i], press, press, 400, 10, 0.4f, 0.5f, 1, 0);
            // i % 2 starts the switches alternately at 0 and 1, so five of the ten begin in each
            // state.
            values->AddYesNoItem("switch", "Sound", press, i % 2, 400, 10);
            texts->AddTextItemSized("text", "Start Game", press, 10, 400);
            texts->AddTextItemSized("text", "Options", press, 10, 400);
        }
    }
    // Ticks and frames every row of the menu.
    static void Frame(ScrolledMenu* pMenu, uint32_t clock)
    {
        // The menu's own frame runs before its rows', and all of them get the same clock.
        pMenu->FrameUpdate(clock);
        for (uint32_t i = 0; i < pMenu->GetItemCount(); ++i) {
            pMenu->GetItem(i)->Update(clock);
            pMenu->GetItem(i)->FrameUpdate(clock);
        }
    }

    // A raw pointer, unlike the members below; its reference is the one taken by AddRef in the
    // constructor.
    XGraphicalResourceManager* manager;
    QimPtr<BaseTask> taskMan;
    QimPtr<BaseTask> pool;
    QimPtr<RootWindow> root;
    ScrolledMenu* values = nullptr;
    ScrolledMenu* texts = nullptr;
    Pressed pressed;
    int32_t choices[kRows] = {};
};

// Both menus are built on the first call, which either benchmark makes before its timed loop.
Engine& GetEngine()
{
    static Engine s_engine;
    return s_engine;
}

// The two counters are summed, and RunFrames uses only the difference between two readings.
uint64_t Allocations() { return s_heapAllocations + QimAllocationCount(); }

void RunFrames(benchmark::State& state, ScrolledMenu* pMenu)
{
    // With a row missing, the frame would do less work and the comparison would mean nothing, so
    // the run is skipped.
    if (!pMenu || pMenu->GetItemCount() != 2 * kRows) {
        state.SkipWithError("the menu has not all its rows");
        return;
    }
    uint32_t clock = 20;
    Engine::Frame(pMenu, clock);  // the select boxes are made on the first frame
    uint64_t frames = 0;
    // Read after the first frame, so that making the select boxes is not charged to the timed
    // frames.
    const uint64_t before = Allocations();
    for (auto _ : state) {
        // The clock moves on before the call: the first timed frame is at 36, the next at 52,
        // about 60 frames a second if the unit is a millisecond.
        Engine::Frame(pMenu, clock += 16);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(Allocations() - before) / static_cast<double>(frames);
    // An item is one row, 20 a frame for either menu, so the rates compare directly.
    state.SetItemsProcessed(state.iterations() * pMenu->GetItemCount());
}

void BM_OptionAndYesNoRowsFrame(benchmark::State& state)
{
    ScrolledMenu* menu = GetEngine().values;
    auto* option = static_cast<OptionMenuItem*>(menu->GetItem(0));
    auto* yesNo = static_cast<YesNoMenuItem*>(menu->GetItem(1));
    // Rows without their sprites or text would have less to lay out and write, and would look
    // faster than they are.
    if (!option || !option->m_pOptionSprites || !option->m_pValueText || !yesNo || !yesNo->m_pSwitchSprites) {
        state.SkipWithError("no \"festuff\" or \"Font\" in the built bundles");
        return;
    }
    RunFrames(state, menu);
}
BENCHMARK(BM_OptionAndYesNoRowsFrame);

void BM_Reference_TextRowsFrame(benchmark::State& state) { RunFrames(state, GetEngine().texts); }
BENCHMARK(BM_Reference_TextRowsFrame);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_OptionAndYesNoRowsFrame", "BM_Reference_TextRowsFrame"}});
}
