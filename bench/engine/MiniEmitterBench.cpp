// One drawn frame of 24 mini emitters of 256 particles each (full buffers, nothing dying),
// beside a hand-written structure-of-arrays loop doing the same arithmetic and writing the same
// sprite arrays. The frames count the engine's allocations, which must be none.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/app/GameModule.h"
#include "game/world/background/MiniEmitterMan.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"

namespace {

// Times the emitter manager's frame update against a plain loop over arrays. GetEngine builds one
// Engine on first use and keeps it until the program ends: it registers the classes, makes a
// sprite set descriptor, and fills the emitters before any timing starts. The engine benchmark
// then only advances a clock and calls FrameUpdate, so its particles carry on from one call to the
// next. The reference needs no engine and starts from new Arrays on each call.
constexpr uint32_t kEmitters = 24;
constexpr uint32_t kParticles = MiniEmitter::kMaxParticles;
// The step in milliseconds for both sides: the engine's clock grows by 33 a frame, and the
// reference uses 0.033 s. Changing it here keeps them in step.
constexpr uint32_t kFrameMs = 33;

// Rising, spreading, spinning and fading embers that stay in view for the whole run.
void Configure(MiniEmitter& e)
{
    e.m_fSpawnY = 50.0f;
    // The same height as the reference's top, far above anything a rising particle reaches in a
    // run.
    e.m_fTopY = 1.0e9f;
    e.m_fSpeed = 0.5f;
    e.m_fAccelMin = 0.01f;
    e.m_fAccelMax = 0.02f;
    e.m_fSpread = 0.6f;
    e.m_fZMin = 0.0f;
    e.m_fZMax = 200.0f;
    e.m_fSpinMin = -1.0f;
    e.m_fSpinMax = 1.0f;
    e.m_fColourRate = 1.0e-4f;
    e.m_fAlphaRate = 1.0e-6f;
    e.m_uColourEnd = {255, 100, 0, 0};
    e.m_fGrowth = 0.01f;
    e.m_fWindFactor = 0.1f;
    e.m_fInterval = 1000.0f;
}

struct Engine {
    Engine()
    {
        // Each unit's classes are queued just before that unit is registered, and all of this
        // precedes QimInitialise and the first object made below.
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        QimInitialise(0);  // the math unit's tables, which SinCos reads
        SetDebugOutputEnabled(false);
        // One sprite set of one frame over the whole texture, as the bundles hold them.
        QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
        font->m_CharCoords.MakeWritable(1)[0] = {0, 0};
        font->m_CharSizes.MakeWritable(1)[0] = {1, 1};
        QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
        font->m_TextureStages.Append(map.get());
        QimPtr<XShape> shape = QimNewContainer<XShape>();
        shape->SetGeometry(QimPtr<XSpriteSet>(QimNewContainer<XSpriteSet>()));
        shape->SetShader(font);
        QimPtr<XGroup> group = QimNewContainer<XGroup>();
        group->GetChildren().Append(shape.get());
        descriptor = QimNewObject<XSpriteSetDescriptor>();
        descriptor->SetResourceId(XString("Bench_Ember"));
        descriptor->SetShape(shape);
        descriptor->SetGroup(group);
        descriptor->SetLayout({{}, 1, 1, 1, 1, 1});
        man = static_cast<MiniEmitterMan*>(CreateTaskObject(CLSID_MiniEmitterMan));
        man->Init();
        for (uint32_t i = 0; i < kEmitters; ++i) {
            // The 24 emitters take the three kinds in turn, eight of each: emitters 0, 3, 6 get
            // 11, emitters 1, 4, 7 get 2, the others 3.
            MiniEmitter* e = man->CreateEmitter(i % 3 == 0 ? 11 : i % 3 == 1 ? 2 : 3);
            Configure(*e);
            QimPtr<IXResourceInstance> instance;
            // An emitter whose instance can't be made stays in the manager without particles, so
            // the particles counter then ends below 24 x 256 = 6,144.
            if (QIM_FAILED(descriptor->CreateInstance(instance.Receive(), 2, 0))) continue;
            e->Attach(static_cast<XSpriteSetInstance*>(instance.get()));
            for (uint32_t k = 0; k < kParticles; ++k) e->Emit();
        }
    }
    // Runs at program exit, while both pointers are still held; the members then go in reverse
    // order, the manager before the descriptor.
    ~Engine() { man->Shutdown(); }
    QimPtr<XSpriteSetDescriptor> descriptor;
    QimPtr<MiniEmitterMan> man;
};

Engine& GetEngine()
{
    static Engine s_engine;
    return s_engine;
}

void BM_MiniEmittersFrame(benchmark::State& state)
{
    Engine& e = GetEngine();
    uint32_t clock = 0;
    // Read after GetEngine, so that the allocations of the set-up are not charged to the frames.
    const uint64_t before = QimAllocationCount();
    for (auto _ : state) {
        clock += kFrameMs;
        e.man->FrameUpdate(clock);
        benchmark::ClobberMemory();
    }
    // Divided as doubles, so that even a rare allocation shows: one in 1,000 frames reads 0.001,
    // not 0.
    state.counters["allocs_per_frame"] =
        static_cast<double>(QimAllocationCount() - before) / static_cast<double>(state.iterations());
    uint32_t live = 0;
    for (uint32_t g = 0; g < MiniEmitterMan::kGroups; ++g)
        for (uint32_t i = 0; i < e.man->GetCount(g); ++i) live += e.man->GetEmitter(g, i)->GetCount();
    state.counters["particles"] = live;
}
BENCHMARK(BM_MiniEmittersFrame);

// The same work per particle over plain arrays: motion, wrap test, spin, growth, fades, the
// death test and the sprite writes.
struct Arrays {
    std::vector<float> x, y, z, vx, vy, ax, ay, rot, spin, size, cb, ab;
    // From here on the arrays are output only, written afresh by each pass; the float arrays above
    // carry the state between frames.
    std::vector<XMath::XCoord3f> position;
    std::vector<float> rotation;
    std::vector<XMath::XVector2f> spriteSize;
    std::vector<XMath::XColor4ub> colour;
    std::vector<uint8_t> enable;
    explicit Arrays(size_t n)
        : x(n), y(n), z(n), vx(n), vy(n), ax(n), ay(n), rot(n), spin(n), size(n, 2.0f), cb(n), ab(n), position(n),
          rotation(n), spriteSize(n), colour(n), enable(n)
    {
        for (size_t i = 0; i < n; ++i) {
            // Positions repeat with different periods, so x and z vary separately: particle 1,000
            // starts at x 360, z 0.
            x[i] = float(i % 640);
            y[i] = 50.0f;
            z[i] = float(i % 200);
            vx[i] = 0.1f;
            vy[i] = 0.4f;
            ax[i] = 0.001f;
            ay[i] = 0.01f;
            spin[i] = 0.5f;
        }
    }
};

// Linear mix, truncated: Blend(255, 100, 0.5) is 177.5, stored as 177. It needs t within 0 to 1
// for the result to fit a byte; the caller caps the colour fade at 1 and drops particles whose
// alpha fade exceeds 1 before blending.
uint8_t Blend(uint8_t from, uint8_t to, float t)
{
    return static_cast<uint8_t>(static_cast<float>(from) * (1.0f - t) + static_cast<float>(to) * t);
}

void BM_Reference_SoAParticles(benchmark::State& state)
{
    const size_t n = size_t(kEmitters) * kParticles;
    Arrays a(n);
    const float dt = kFrameMs / 1000.0f, drift = 0.0f, gravity = 0.0f, growth = 0.01f, colourRate = 1.0e-4f,
                alphaRate = 1.0e-6f, eyeX = 0.0f, eyeY = 0.0f, eyeZ = 340.0f, surface = 49.0f, top = 1.0e9f;
    uint32_t dead = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) a.enable[i] = 0;
        for (size_t i = 0; i < n; ++i) {
            // Velocity comes before position, so the move uses the new speed: vy goes from 0.4 to
            // 0.40033, and y rises by about 0.0132.
            a.vx[i] += dt * a.ax[i];
            a.vy[i] += dt * a.ay[i] - dt * gravity;
            a.x[i] += dt * a.vx[i] + drift;
            a.y[i] += dt * a.vy[i];
            // The side limits run from -100 and 740 at z = 0 and close in on the eye at z = 340;
            // at z = 170 they are -50 and 370.
            const float left = -100.0f + a.z[i] * (eyeX + 100.0f) / eyeZ;
            const float right = 740.0f + a.z[i] * (eyeX - 740.0f) / eyeZ;
            // Only outward motion wraps, so a particle set down on the far edge is not sent
            // straight back. Here vx starts positive and grows, so only the second branch is ever
            // taken.
            if (a.vx[i] < 0.0f && a.x[i] < left)
                a.x[i] = right;
            else if (a.vx[i] > 0.0f && a.x[i] > right)
                a.x[i] = left;
            // Spin turns downwards and the loop brings the angle back above zero: the first step
            // gives -0.0165, which becomes about 6.2667.
            a.rot[i] -= dt * a.spin[i];
            while (a.rot[i] < 0.0f) a.rot[i] += 6.2831855f;
            a.size[i] += dt * growth;
            // Both fades grow with the distance travelled, not with time, so a faster particle
            // fades sooner.
            const float travel = std::fabs(a.vy[i]) * dt;
            a.cb[i] = std::fmin(1.0f, a.cb[i] + travel * colourRate);
            a.ab[i] += travel * alphaRate;
            if (a.ab[i] > 1.0f || (a.vy[i] < 0.0f && a.y[i] < surface + a.z[i] * (eyeY - surface) / eyeZ) ||
                (a.vy[i] > 0.0f && a.y[i] > top) || a.x[i] < -200.0f || a.x[i] > 1040.0f) {
                // Counts a particle again in every frame it fails the test, since nothing is
                // removed; its enable byte stays at the 0 set above.
                ++dead;
                continue;
            }
            a.enable[i] = 1;
            a.position[i] = {a.x[i], a.y[i], a.z[i]};
            a.rotation[i] = a.rot[i];
            a.spriteSize[i] = {a.size[i], a.size[i]};
            a.colour[i] = {Blend(255, 255, a.cb[i]), Blend(255, 100, a.cb[i]), Blend(255, 0, a.cb[i]),
                           Blend(255, 0, a.ab[i])};
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(dead);
}
BENCHMARK(BM_Reference_SoAParticles);

}  // namespace

int main(int argc, char** argv)
{
    // The strings must match the names BENCHMARK registers, which are the function names.
    return RunBenchmarksWithRatios(argc, argv, {{"BM_MiniEmittersFrame", "BM_Reference_SoAParticles"}});
}
