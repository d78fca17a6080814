// A front-end tick's callbacks: four callbacks made in the pool, triggered with their window's
// id and run by the front-end manager's queue, beside four std::function objects queued in a
// std::deque and run. Both count the heap allocations per tick (the C++ heap and the engine's),
// which the pool and its ring keep at none.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

#include "bench/BenchRatios.h"
#include "bench/HeapCount.h"
#include "frontend/framework/FrontendMan.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimCoreModule.h"

namespace {

constexpr int kCallbacksPerTick = 4;

struct Button {
    void Press() { ++presses; }
    uint64_t presses = 0;
};

struct Engine {
    Engine()
    {
        // The pool is the one class of the game's it needs.
        QueueBaseModuleClasses();
        QueueAppModuleClasses();
        QimClass::QueueRegistration(CallbackPool::GetClassObject());
        QimClass::RegisterQueued();
        pool = CreateTask(CLSID_CallbackPool);
        TaskBirthMessage birth(1);
        pool->HandleMessage(&birth);
    }
    QimPtr<BaseTask> pool;
    FrontendMan frontend;
};

Engine& GetEngine()
{
    static Engine s_engine;
    return s_engine;
}

uint64_t Allocations() { return s_heapAllocations + QimAllocationCount(); }

void BM_PooledCallbacks_FourPerTick(benchmark::State& state)
{
    Engine& e = GetEngine();
    Button button;
    const XString id("StartButton");
    uint64_t ticks = 0;
    const uint64_t before = Allocations();
    for (auto _ : state) {
        for (int i = 0; i < kCallbacksPerTick; ++i)
            GenericCallback::ZeroParam<Button>::Make(&button, &Button::Press)->Trigger(id, -1);
        e.frontend.Update(0);
        ++ticks;
    }
    benchmark::DoNotOptimize(button.presses);
    state.counters["allocs_per_tick"] = static_cast<double>(Allocations() - before) / static_cast<double>(ticks);
}
BENCHMARK(BM_PooledCallbacks_FourPerTick);

void BM_Reference_FunctionsInADeque(benchmark::State& state)
{
    Button button;
    const std::string id("StartButton");
    std::deque<std::function<void()>> queue;
    uint64_t ticks = 0;
    const uint64_t before = Allocations();
    for (auto _ : state) {
        for (int i = 0; i < kCallbacksPerTick; ++i) {
            int32_t value = -1;
            queue.emplace_back([&button, &id, value] {
                benchmark::DoNotOptimize(id.data());
                benchmark::DoNotOptimize(value);
                button.Press();
            });
        }
        while (!queue.empty()) {
            const std::function<void()> run = std::move(queue.front());
            queue.pop_front();
            run();
        }
        ++ticks;
    }
    benchmark::DoNotOptimize(button.presses);
    state.counters["allocs_per_tick"] = static_cast<double>(Allocations() - before) / static_cast<double>(ticks);
}
BENCHMARK(BM_Reference_FunctionsInADeque);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_PooledCallbacks_FourPerTick", "BM_Reference_FunctionsInADeque"}});
}
