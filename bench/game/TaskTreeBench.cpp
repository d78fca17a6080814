// One 20 ms tick of the game task tree (300 and 768 tasks, three levels deep) beside the
// same virtual calls over a flat vector; and a snapshot capture of about 100 KB of task state
// plus a 409,600-byte landscape mask with both checksums, beside memcpy plus zlib's crc32 of
// the same bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/app/GameModule.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/BaseEntity.h"
#include "game/framework/TaskMan.h"
#include "game/match/GameSnapshot.h"
#include "game/world/LandscapeMan.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/Qimmo.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// Times the task manager on trees of small stub tasks, against the plain loops and copies that do
// comparable work. BenchGameTask does almost nothing in Update, so a tick's time is mostly the
// cost of reaching the tasks, and it carries a block of state for the snapshot to save. BuildTree
// replaces the task manager's root with a new tree, which TreeTick and SnapshotCapture drive
// through TimedUpdate and clear when done. FlatVirtualCalls keeps its tasks in a vector and calls
// them directly.
QIM_DEFINE_GUID(CLSID_BenchGameTask, 0x44444444, 0, 0, 0, 0, 0, 0, 0, 0, 7, 1);

class BenchGameTask : public BaseEntity {
    QIM_DECLARE_CLASS(BenchGameTask)
public:
    uint32_t Update(uint32_t t) override
    {
        m_State[0] += t;
        benchmark::DoNotOptimize(m_State[0]);
        return 20;
    }
    // Writes its own 128 bytes and then the base's state right behind them. The returned size must
    // equal GetStateSize, so both have to change together when a field is added.
    uint32_t SaveState(uint8_t* p) override
    {
        std::memcpy(p, m_State, sizeof(m_State));
        return sizeof(m_State) + BaseEntity::SaveState(p + sizeof(m_State));
    }
    uint32_t GetStateSize() override { return sizeof(m_State) + BaseEntity::GetStateSize(); }
    uint32_t m_State[32] = {};  // 128 bytes of state
};

QIM_BEGIN_INTERFACE_MAP(BenchGameTask)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BenchGameTask, BaseEntity, &CLSID_BenchGameTask)

struct Engine {
    Engine()
    {
        QueueBaseModuleClasses();
        QueueAppModuleClasses();
        QueueGameModuleClasses();
        // The stub class is queued with the module classes, before RegisterQueued, so that it too
        // can be created by its class id.
        QimClass::QueueRegistration(BenchGameTask::GetClassObject());
        QimClass::RegisterQueued();
        man = CreateTask(CLSID_TaskMan);
    }
    QimPtr<BaseTask> man;
};

// A root with ten managers, each with its share of entities, some of which have children.
void BuildTree(int tasks)
{
    static Engine s_engine;
    // Drops the tree of an earlier run, since the library may call a benchmark function several
    // times with growing iteration counts.
    g_pTaskMan->ClearRoot();
    g_pTaskMan->SetRoot(CreateTaskObject(CLSID_BenchGameTask));
    std::vector<TaskObject*> managers;
    for (int i = 0; i < 10; ++i) {
        managers.push_back(CreateTaskObject(CLSID_BenchGameTask));
        g_pTaskMan->AddTask(g_pTaskMan->m_pRoot, managers.back());
    }
    TaskObject* last = nullptr;
    // Starts at 11 because the root and the ten managers already count, so 300 gives 1 + 10 + 289
    // tasks.
    for (int i = 11; i < tasks; ++i) {
        TaskObject* t = CreateTaskObject(CLSID_BenchGameTask);
        // Every third task hangs under the one made just before it: 11 goes to manager 1, 12 under
        // 11, 13 to manager 3. The task before a multiple of three always sits under a manager, so
        // the tree gets no deeper than this.
        g_pTaskMan->AddTask(i % 3 == 0 && last ? last : managers[i % 10], t);
        last = t;
    }
}

void TreeTick(benchmark::State& state)
{
    BuildTree(static_cast<int>(state.range(0)));
    for (auto _ : state) g_pTaskMan->TimedUpdate(0);
    g_pTaskMan->ClearRoot();
}
BENCHMARK(TreeTick)->Arg(300)->Arg(768);

void FlatVirtualCalls(benchmark::State& state)
{
    static Engine s_engine;
    std::vector<QimPtr<TaskObject>> tasks;
    for (int i = 0; i < state.range(0); ++i) tasks.emplace_back(CreateTaskObject(CLSID_BenchGameTask));
    uint32_t time = 0;
    for (auto _ : state) {
        // No task manager runs here, so the clock is moved on by hand, 20 ms a pass.
        time += 20;
        for (auto& t : tasks)
            if (!t->m_bSuspended) t->Update(time);
    }
}
BENCHMARK(FlatVirtualCalls)->Arg(300)->Arg(768);

// 768 tasks of 129 bytes: about 99 KB of task state.
void SnapshotCapture(benchmark::State& state)
{
    BuildTree(768);
    SetDeviceType(6);  // a 2560 x 1280 landscape needs the high-resolution pixel buffer
    TestLandscape landscape;
    // At one bit a pixel, 2560 * 1280 / 8 gives the mask's 409,600 bytes.
    landscape.NewLandscape(2560, 1280, false);
    landscape.FlushCellChanges();
    // Declared after the landscape it points to, and so destroyed before it.
    LandscapeMan man(&landscape);
    GameSnapshot snapshot;
    for (auto _ : state) {
        snapshot.Capture(kSnapshotChecksums | kSnapshotGroup2, 0);
        // This tick lies inside the timed loop, so the result covers the capture and an update of
        // all 768 tasks.
        g_pTaskMan->TimedUpdate(0);
        benchmark::DoNotOptimize(snapshot.m_uTaskStateCrc);
    }
    state.counters["bytes"] = snapshot.GetTaskStateSize() + snapshot.GetLandscapeSize();
    g_pTaskMan->ClearRoot();
    landscape.ReleaseLandscape();
}
BENCHMARK(SnapshotCapture);

void MemcpyAndCrc32(benchmark::State& state)
{
    // Fixed by hand to match the snapshot: 28 + 768 * 129 = 99,100 bytes of task state. Changing
    // the stub's state size or the task count in SnapshotCapture means changing this too.
    const size_t taskBytes = 28 + 768 * 129, maskBytes = 409600;
    std::vector<uint8_t> tasks(taskBytes, 1), mask(maskBytes, 0x5A), out(taskBytes + maskBytes);
    for (auto _ : state) {
        std::memcpy(out.data(), mask.data(), maskBytes);
        std::memcpy(out.data() + maskBytes, tasks.data(), taskBytes);
        // Both checksums are taken over the copies, each starting from 0. Their sum serves only to
        // keep the compiler from dropping either one.
        uLong a = crc32(0, out.data(), static_cast<uInt>(maskBytes));
        uLong b = crc32(0, out.data() + maskBytes, static_cast<uInt>(taskBytes));
        benchmark::DoNotOptimize(a + b);
    }
}
BENCHMARK(MemcpyAndCrc32);

}  // namespace

// Arg adds its value to the registered name, so each tree size is paired with the flat loop of the
// same size.
int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"TreeTick/300", "FlatVirtualCalls/300"},
                                    {"TreeTick/768", "FlatVirtualCalls/768"},
                                    {"SnapshotCapture", "MemcpyAndCrc32"}});
}
