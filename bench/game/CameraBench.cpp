// One camera tick with 32 active entities in follow mode (the pad read and drag of HandleInput,
// then Update's box, ease, level limits and eye), beside a plain loop that takes the min and
// max over the same 32 points and clamps the centre to the same level limits.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/game/GroundWorld.h"
#include "game/framework/ActivityMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/match/physics/CollidableEntity.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "src/scene/XCamera.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// Shared by both benchmarks, so the entities followed and the points of the plain loop stay equal
// in number.
constexpr int kEntities = 32;

// The points run from x = 100 to 100 + 31 * 31 = 1061, while y steps through nine heights, 150 to
// 206, and starts over. Both benchmarks take their places from here, so a change keeps them
// comparable.
float PointX(int i) { return 100.0f + 31.0f * float(i); }
float PointY(int i) { return 150.0f + 7.0f * float(i % 9); }

void BM_CameraTick(benchmark::State& state)
{
    StartGroundWorldEngine();
    TestLandscape land;
    land.SetUnitsPerPixel(1.0f);
    land.NewLandscape(1280, 640, false);
    LandscapeMan landMan(&land);
    QimPtr<PlayerMan> players = static_cast<PlayerMan*>(CreateTaskObject(CLSID_PlayerMan));
    players->Init();
    QimPtr<ActivityMan> activities = static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan));
    activities->Init();
    // Holds the bodies until the benchmark returns; the raw pointer b below is used only while its
    // entry is here.
    std::vector<QimPtr<CollidableEntity>> bodies;
    for (int i = 0; i < kEntities; ++i) {
        CollidableEntity* b = static_cast<CollidableEntity*>(CreateTaskObject(CLSID_CollidableEntity));
        bodies.emplace_back(b);
        b->SetPositionXY(false, PointX(i), PointY(i));
        // The activity is given the body's tracked id, not its pointer.
        const int32_t id = b->GetTrackedId();
        activities->AddActivity("body", 3, &id);
    }
    QimPtr<Camera> camera = static_cast<Camera*>(CreateTaskObject(CLSID_Camera));
    QimPtr<XCamera> scene = QimNewObject<XCamera>();
    const XProjectionParameters view = {-0.8f, 0.8f, -0.48f, 0.48f, 20.0f, 21000.0f, 0};
    scene->SetProjectionParameters(&view);
    camera->Init();
    camera->SetSceneCamera(scene.get());
    camera->SetMode(kCameraModeFollow);
    RawPadState drag;
    drag.uSource = kPadSourceLocal;
    drag.uButtons = kPadPan;
    drag.aAnalogue[0] = 12;
    drag.aAnalogue[1] = -7;
    // The pad state is injected once, ahead of the loop, so making it costs no measured time.
    players->InjectPadState(0, drag);
    uint32_t time = 0;
    for (auto _ : state) {
        camera->HandleInput(time, 0xFFFFFFFFu, 0);
        camera->Update(time);
        // 20 ms of game time a pass; HandleInput and Update of one pass share the same time.
        time += 20;
        benchmark::DoNotOptimize(scene->GetEyePosition()->x);
    }
}
BENCHMARK(BM_CameraTick);

void BM_PlainMinMaxClamp(benchmark::State& state)
{
    float xs[kEntities], ys[kEntities];
    for (int i = 0; i < kEntities; ++i) xs[i] = PointX(i), ys[i] = PointY(i);
    const float levelX = 640.0f, levelY = 370.0f, slackX = 580.0f, slackY = 200.0f;
    for (auto _ : state) {
        // Makes the compiler take xs as changed on each pass, so the work can't be computed once
        // and reused.
        benchmark::DoNotOptimize(xs);
        // Start values far outside the points, so the first point replaces all four.
        float minX = 9999999.0f, minY = 9999999.0f, maxX = -9999999.0f, maxY = -9999999.0f;
        for (int i = 0; i < kEntities; ++i) {
            // Each point counts as a box reaching 8 to either side: x spans 92 to 1069 and y 142
            // to 214.
            minX = std::min(minX, xs[i] - 8.0f);
            maxX = std::max(maxX, xs[i] + 8.0f);
            minY = std::min(minY, ys[i] - 8.0f);
            maxY = std::max(maxY, ys[i] + 8.0f);
        }
        // The centre x is (92 + 1069) / 2 = 580.5, within 60 to 1220, and y is 178, within 170 to
        // 570, so neither clamp moves it here.
        const float cx = std::min(std::max((minX + maxX) / 2, levelX - slackX), levelX + slackX);
        const float cy = std::min(std::max((minY + maxY) / 2, levelY - slackY), levelY + slackY);
        benchmark::DoNotOptimize(cx);
        benchmark::DoNotOptimize(cy);
    }
}
BENCHMARK(BM_PlainMinMaxClamp);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, {{"BM_CameraTick", "BM_PlainMinMaxClamp"}}); }
