// 10,000 touch events through the touch queue and the touch device, polled in frames of 10,
// beside copying the same events through a std::vector in the same frames.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchRatios.h"
#include "src/app/input/XInputModule.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/Qimmo.h"

namespace {

// Must stay a multiple of kFrame: the frame loops index kFrame events from each start without
// checking the end.
constexpr int kEvents = 10000;
constexpr int kFrame = 10;

// One touch a frame: a began, eight moves and an end (which the next frame's poll takes).
std::vector<XTouchEvent> MakeEvents()
{
    std::vector<XTouchEvent> events;
    // Each pass adds ten events, so the loop ends at exactly 10,000 after touches 1 to 1000. The
    // moves of a touch run from (101, 102) to (108, 116).
    for (uint32_t t = 1; events.size() < kEvents; ++t) {
        events.push_back({t, 1, 0, {}, 100.0f, 100.0f});
        for (int m = 1; m <= 8; ++m) events.push_back({t, 1, 1, {}, 100.0f + m, 100.0f + 2 * m});
        events.push_back({t, 0, 0, {}, 0.0f, 0.0f});
    }
    return events;
}

// The down flag is tested first because an end also has its moved flag clear and would otherwise
// be queued as a new touch. An end passes on only its id; its zero position is not used.
void Queue(const XTouchEvent& e)
{
    if (!e.bDown)
        QueueTouchEnded(e.uId);
    else if (e.bMoved)
        QueueTouchMoved(e.uId, e.x, e.y);
    else
        QueueTouchBegan(e.uId, e.x, e.y);
}

void BM_TouchQueuePolledInFrames(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count; the
    // static makes the registration run once per process.
    static bool s_registered = [] {
        QueueBaseModuleClasses();
        QueueInputModuleClasses();
        return QimClass::RegisterQueued() >= 0;
    }();
    benchmark::DoNotOptimize(s_registered);
    QimPtr<XJoystickDeviceIPhone> device =
        static_cast<XJoystickDeviceIPhone*>(static_cast<IXInputDevice*>(QimCreateInstance(CLSID_XJoystickDeviceIPhone)));
    device->Init();
    const std::vector<XTouchEvent> events = MakeEvents();
    for (auto _ : state) {
        // 1,000 frames make 1,000 polls, and the one after the loop empties the queue of the last
        // end before the next iteration starts.
        for (int i = 0; i < kEvents; i += kFrame) {
            for (int j = i; j < i + kFrame; ++j) Queue(events[j]);
            device->Poll(nullptr);
        }
        device->Poll(nullptr);  // the last end
        benchmark::DoNotOptimize(device->GetAxes(nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_TouchQueuePolledInFrames);

void BM_VectorCopiedInFrames(benchmark::State& state)
{
    const std::vector<XTouchEvent> events = MakeEvents();
    std::vector<XTouchEvent> queue, taken;
    // Room for 64 is more than a frame's ten events, and clear and assign keep the capacity, so
    // the timed loop never allocates.
    queue.reserve(64);
    taken.reserve(64);
    for (auto _ : state) {
        for (int i = 0; i < kEvents; i += kFrame) {
            for (int j = i; j < i + kFrame; ++j) queue.push_back(events[j]);
            taken.assign(queue.begin(), queue.end());
            queue.clear();
            benchmark::DoNotOptimize(taken.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_VectorCopiedInFrames);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_TouchQueuePolledInFrames", "BM_VectorCopiedInFrames"}});
}
