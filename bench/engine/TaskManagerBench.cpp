// One task-manager update over 600 tasks, beside a plain loop doing the same work without the
// manager: the per-frame loop calls the 600 update functions directly; the timed loop also
// queues each task again by its new due time, which is what the timed queue's rules require of
// any implementation. Each update is a function of its own, so a profile singles one out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/app/AppModule.h"
#include "src/app/TaskKinds.h"
#include "src/app/TaskManager.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/Qimmo.h"

namespace {

QIM_DEFINE_GUID(CLSID_BenchTask, 0x44444444, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1);

constexpr int kTasks = 600;
constexpr uint32_t kStep = 20;

class BenchTask : public Entity {
    QIM_DECLARE_CLASS(BenchTask)
public:
    uint32_t TimedUpdate(uint32_t t) override { return Work(t, kStep); }
    uint32_t FrameUpdate(uint32_t t) override { return Work(t, kTaskEveryFrame); }
    uint32_t GetUpdateFlags() override { return s_flags; }
    static inline uint32_t s_flags = kTaskPerFrame;
    uint32_t m_uSum = 0;

private:
    uint32_t Work(uint32_t t, uint32_t result)
    {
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
        static Engine s_engine;
        BenchTask::s_flags = flags;
        tm = static_cast<TaskManager*>(static_cast<IXTypedObject*>(QimCreateInstance(CLSID_TaskManager)));
        TaskLimits limits;
        limits.uMaxTasks = 1024;
        limits.uMaxServiceTasks = 32;
        limits.uMaxLogicTasks = 32;
        tm->Initialise(limits);
        tm->SetMode(1);
        for (int i = 0; i < kTasks; ++i) {
            BaseTask* t = CreateTask(CLSID_BenchTask);
            tm->AddTask(t, kRootTaskHandle);
            tasks.push_back(t);
        }
    }
    QimPtr<TaskManager> tm;
    std::vector<BaseTask*> tasks;
};

[[gnu::noinline]] void ManagerStep(TaskManager* tm, uint32_t t) { tm->Update(&t); }

void BM_TaskManagerFrameUpdate(benchmark::State& state)
{
    Setup s(kTaskPerFrame);
    uint32_t t = 0;
    for (auto _ : state) {
        ManagerStep(s.tm, t);
        t += kStep;
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

[[gnu::noinline]] void PlainFrameStep(const std::vector<BaseTask*>& tasks, uint32_t t)
{
    for (BaseTask* task : tasks) benchmark::DoNotOptimize(task->FrameUpdate(t));
}

void BM_PlainLoopFrameUpdate(benchmark::State& state)
{
    Setup s(kTaskPerFrame);
    uint32_t t = 0;
    for (auto _ : state) {
        PlainFrameStep(s.tasks, t);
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
        ManagerStep(s.tm, t);
        t += kStep;
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}

// The tasks in due order with their due times. Each due entry is taken from the front, its
// task called with its due time, and queued again: appended when it is due last (as here),
// otherwise inserted by halving; a delay past the end of the clock never comes due. Taken
// entries make room when the vector is full and they are half of it.
struct PlainQueue {
    struct Entry {
        BaseTask* task;
        uint32_t due;
    };
    std::vector<Entry> entries;
    size_t head = 0;

    void Push(const Entry& entry)
    {
        if (entries.size() == entries.capacity() && head * 2 >= entries.size()) {
            entries.erase(entries.begin(), entries.begin() + static_cast<ptrdiff_t>(head));
            head = 0;
        }
        if (entries.size() == head || entries.back().due <= entry.due) {
            entries.push_back(entry);
            return;
        }
        auto at = std::upper_bound(entries.begin() + static_cast<ptrdiff_t>(head), entries.end(), entry,
                                   [](const Entry& a, const Entry& b) { return a.due < b.due; });
        entries.insert(at, entry);
    }
};

[[gnu::noinline]] void PlainTimedStep(PlainQueue& q, uint32_t t)
{
    while (q.head < q.entries.size() && q.entries[q.head].due <= t) {
        PlainQueue::Entry entry = q.entries[q.head++];
        uint32_t r = entry.task->TimedUpdate(entry.due);
        if (r == 0 || r == kTaskStop) continue;
        uint32_t due = entry.due + r;
        q.Push({entry.task, due < entry.due ? 0xFFFFFFFFu : due});
    }
}

void BM_PlainLoopTimedUpdate(benchmark::State& state)
{
    Setup s(kTaskTimed);
    PlainQueue q;
    for (BaseTask* task : s.tasks) q.Push({task, 0});
    uint32_t t = 0;
    for (auto _ : state) {
        PlainTimedStep(q, t);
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
