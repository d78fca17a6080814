// One task-manager update over 600 tasks, beside a plain loop that calls the same 600 update
// functions directly.
#include <benchmark/benchmark.h>

#include <vector>

#include "AppModule.h"
#include "BenchRatios.h"
#include "QimCoreModule.h"
#include "Qimmo.h"
#include "TaskKinds.h"
#include "TaskManager.h"

namespace {

// Measures what the task manager adds to the cost of the update functions it calls. Setup
// registers the classes, creates a manager and fills it with 600 identical tasks that do almost
// nothing. One benchmark of each pair calls the manager's Update, the other calls the same
// function on each task directly. The pairs cover per-frame tasks and timed tasks, chosen by a
// flag that all tasks share.
QIM_DEFINE_GUID(CLSID_BenchTask, 0x44444444, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1);

constexpr int kTasks = 600;
// Serves both as the clock's advance per pass and as the value TimedUpdate returns. With the two
// equal, a task updated at 40 is due again at 60, the time of the next pass.
constexpr uint32_t kStep = 20;

// Both update functions do the same work and differ only in the value they return, so the work
// itself adds no difference between the two pairs.
class BenchTask : public Entity {
    QIM_DECLARE_CLASS(BenchTask)
public:
    uint32_t TimedUpdate(uint32_t t) override { return Work(t, kStep); }
    uint32_t FrameUpdate(uint32_t t) override { return Work(t, kTaskEveryFrame); }
    uint32_t GetUpdateFlags() override { return s_flags; }
    // Static, so it changes the answer of every BenchTask at once; two Setups with different flags
    // could not be used side by side.
    static inline uint32_t s_flags = kTaskPerFrame;
    uint32_t m_uSum = 0;

private:
    uint32_t Work(uint32_t t, uint32_t result)
    {
        // Unsigned, so the sum simply wraps round in a long run.
        m_uSum += t;
        benchmark::DoNotOptimize(m_uSum);
        return result;
    }
};

QIM_BEGIN_INTERFACE_MAP(BenchTask)
QIM_CHAIN_ENTRY(Entity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ENTITY_CLASS(BenchTask, Entity, &CLSID_BenchTask, nullptr)

struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        QueueAppModuleClasses();
        QimClass::QueueRegistration(BenchTask::GetClassObject());
        QimClass::RegisterQueued();
    }
};

// A manager in the game's mode holding 600 tasks with the given update flags.
struct Setup {
    explicit Setup(uint32_t flags)
    {
        // Static, so the classes are queued and registered once however many Setups are made.
        static Engine s_engine;
        // Set before any task exists, so a task gives the right flags however early it is asked.
        BenchTask::s_flags = flags;
        tm = static_cast<TaskManager*>(static_cast<IXTypedObject*>(QimCreateInstance(CLSID_TaskManager)));
        TaskLimits limits;
        // Leaves room above the 600 tasks added below.
        limits.uMaxTasks = 1024;
        limits.uMaxServiceTasks = 32;
        limits.uMaxLogicTasks = 32;
        tm->Initialise(limits);
        tm->SetMode(1);
        for (int i = 0; i < kTasks; ++i) {
            BaseTask* t = CreateTask(CLSID_BenchTask);
            // Every task hangs directly from the root, so the tree is flat.
            tm->AddTask(t, kRootTaskHandle);
            tasks.push_back(t);
        }
    }
    QimPtr<TaskManager> tm;
    // Plain pointers that hold no reference, for the direct loops; they are usable only while the
    // manager keeps the tasks.
    std::vector<BaseTask*> tasks;
};

void BM_TaskManagerFrameUpdate(benchmark::State& state)
{
    Setup s(kTaskPerFrame);
    uint32_t t = 0;
    for (auto _ : state) {
        s.tm->Update(&t);
        t += kStep;
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

void BM_PlainLoopFrameUpdate(benchmark::State& state)
{
    // Uses the same Setup as the manager's benchmark, so the tasks are created in the same way and
    // only the caller differs.
    Setup s(kTaskPerFrame);
    uint32_t t = 0;
    for (auto _ : state) {
        // The calls go through BaseTask pointers and stay virtual, so the difference measured is
        // not that of a virtual call.
        for (BaseTask* task : s.tasks) benchmark::DoNotOptimize(task->FrameUpdate(t));
        t += kStep;
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

// Every task is due in each update: the timed queue takes and reinserts all 600.
void BM_TaskManagerTimedUpdate(benchmark::State& state)
{
    Setup s(kTaskTimed);
    uint32_t t = 0;
    for (auto _ : state) {
        s.tm->Update(&t);
        t += kStep;
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

void BM_PlainLoopTimedUpdate(benchmark::State& state)
{
    Setup s(kTaskTimed);
    uint32_t t = 0;
    for (auto _ : state) {
        for (BaseTask* task : s.tasks) benchmark::DoNotOptimize(task->TimedUpdate(t));
        t += kStep;
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

BENCHMARK(BM_PlainLoopFrameUpdate);
BENCHMARK(BM_TaskManagerFrameUpdate);
BENCHMARK(BM_PlainLoopTimedUpdate);
BENCHMARK(BM_TaskManagerTimedUpdate);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
                                       {"BM_TaskManagerFrameUpdate", "BM_PlainLoopFrameUpdate"},
                                       {"BM_TaskManagerTimedUpdate", "BM_PlainLoopTimedUpdate"},
                                   });
}
