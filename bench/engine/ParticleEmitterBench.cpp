// One step of 64 basic emitters holding 10,000 live particles in all (drag, gravity and wind,
// single-stage size, fade in and out, colour, four animated frames, spin), beside a hand-written
// structure-of-arrays loop over the same 10,000 particles doing the same arithmetic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/QimFloatToInt.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"
#include "src/scene/particles/EmitterRandom.h"
#include "src/scene/particles/EmitterState.h"

namespace {

// Times one update of a group of emitters against array passes over as many particles. GetEmitters
// builds the emitters once; their constructor updates them twice, first to make the states and
// then to fill them, so the timed loop starts with full buffers. The emitters and their clock live
// on between calls, while the reference makes a new Soa each time. Both report time per particle
// from the same count, so kParticles must be the true number on each side.
constexpr int kEmitters = 64;
constexpr int kParticles = 10000;
constexpr float kEnergy = 1.0e6f;  // nothing dies while the benchmark runs
constexpr uint32_t kStepMs = 16;

// The reference loop repeats these settings as literals and constants of its own, so a change here
// needs the same change there.
void Describe(XBasicEmitter* d, uint32_t maxParticles)
{
    d->SetActive(true);
    d->SetLifeSpan(-1.0f);
    d->SetMaxParticles(maxParticles);
    d->SetRate(1.0e6f);  // fills the emitter on its first step
    d->SetMaxSpreadAngle(360.0f);
    d->SetInitialEnergy(kEnergy);
    d->SetInitialSpeed(3.0f);
    d->SetInitialSpeedDeviation(1.0f);
    d->SetFinalSpeedFactor(0.5f);
    d->SetGravity(9.8f);
    XMath::XVector3f wind = {0.01f, 0, 0};
    d->SetWindVector(&wind);
    d->SetInitialSize(1.0f);
    d->SetSizeChange(kSizeChangeSingleStage);
    d->SetFinalSizeFactor(2.0f);
    d->SetFadeMode(kFadeModeFadeInOut);
    d->SetInitialAlpha(0.0f);
    d->SetTargetAlpha(1.0f);
    d->SetFinalAlpha(0.0f);
    // Fading in takes the first unit of energy and fading out the last one.
    d->SetFadeInEnergy(kEnergy - 1.0f);
    d->SetFadeOutEnergy(1.0f);
    d->SetColourChange(kColourChangeSingleStage);
    XMath::XColor4f from = {1, 1, 0, 1}, to = {1, 0, 0, 1};
    d->SetInitialColour(&from);
    d->SetFinalColour(&to);
    d->SetNumFrames(4);
    d->SetAnimationFrameRate(8.0f);
    d->SetRotationDirection(kRotationDirectionAny);
    d->SetMinRotationRate(10.0f);
    d->SetMaxRotationRate(90.0f);
}

struct Emitters {
    Emitters()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QimInitialise(0);
        // A fixed seed, set before any emitter is updated, gives the same random sequence in every
        // run of the program.
        GetEmitterRandom().Seed(1);
        for (int i = 0; i < kEmitters; ++i) {
            XBasicEmitter* d = QimNewContainer<XBasicEmitter>();
            d->AddRef();
            // Shares out the remainder: 10,000 / 64 is 156 with 16 left over, so the first 16
            // emitters hold 157 and the other 48 hold 156.
            Describe(d, kParticles / kEmitters + (i < kParticles % kEmitters ? 1 : 0));
            emitters.push_back(d);
        }
        for (XBasicEmitter* d : emitters) UpdateBasicState(d, now, nullptr);  // makes the states
        // The fill needs time to pass between the two updates: 16 ms at a rate of 1.0e6 a second
        // asks for 16,000 particles, far above the 157 an emitter may hold.
        now += kStepMs;
        for (XBasicEmitter* d : emitters) UpdateBasicState(d, now, nullptr);  // fills them
    }
    // Relies on the constructor's first update, which makes the states read here.
    int32_t Live() const
    {
        int32_t n = 0;
        for (XBasicEmitter* d : emitters) n += d->GetState()->m_LiveCount;
        return n;
    }
    std::vector<XBasicEmitter*> emitters;
    // The emitters' clock in milliseconds. It is kept with them so that a later benchmark call
    // goes on from the time they last saw.
    uint32_t now = 0;
};

Emitters& GetEmitters()
{
    static Emitters s_emitters;
    return s_emitters;
}

void BM_EmitterStep(benchmark::State& state)
{
    Emitters& e = GetEmitters();
    // With fewer particles the figures below would be wrong, as they divide by kParticles.
    // Skipping here also keeps the timed loop from running.
    if (e.Live() != kParticles) state.SkipWithError("the emitters are not full");
    for (auto _ : state) {
        e.now += kStepMs;
        for (XBasicEmitter* d : e.emitters) UpdateBasicState(d, e.now, nullptr);
        benchmark::ClobberMemory();
    }
    // An inverted rate is seconds per particle: 20 microseconds for a step of 10,000 gives 2e-9,
    // printed as 2n.
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kParticles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_EmitterStep);

// The same particles as plain arrays, one pass per property as the emitters make them.
struct Soa {
    explicit Soa(int n)
        : px(n), py(n), pz(n), size(n, 1.0f), vx(n), vy(n), vz(n), energy(n, kEnergy), alpha(n), r(n), g(n), b(n),
          a(n), frame(n), rotation(n), rotationRate(n)
    {
        for (int i = 0; i < n; ++i) {
            vx[i] = 0.001f * static_cast<float>(i % 97);
            vy[i] = 3.0f;
            vz[i] = -0.002f * static_cast<float>(i % 89);
            rotationRate[i] = 0.5f + 0.001f * static_cast<float>(i % 13);
        }
    }
    std::vector<float> px, py, pz, size, vx, vy, vz, energy, alpha, r, g, b, a, frame, rotation, rotationRate;
};

void BM_ReferenceSoaStep(benchmark::State& state)
{
    Soa s(kParticles);
    const float dt = static_cast<float>(kStepMs) / 1000.0f;
    // The speed is to halve over the whole energy, so the factor for one unit is 0.5 to the power
    // 1/1.0e6, about 1 - 6.9e-7.
    const float speedFactor = std::pow(0.5f, 1.0f / kEnergy), gravity = 9.8f, windX = 0.01f;
    const float e0 = kEnergy, fadeIn = kEnergy - 1.0f, fadeOut = 1.0f;
    const int n = kParticles;
    for (auto _ : state) {
        // Energy goes first because the size, fade, colour and frame passes below all derive from
        // it.
        for (int i = 0; i < n; ++i) s.energy[i] -= dt;
        // That factor lies within 1e-5 of 1, so pow is skipped here and f is 1; the
        // multiplications below are still made.
        float f = std::fabs(speedFactor - 1.0f) > 1e-5f ? std::pow(speedFactor, dt) : 1.0f;
        float gy = -dt * gravity;
        // Particles move before gravity and wind are added, so a step's acceleration first shows
        // in the next step's move: vy = 3 lifts a particle by 0.048, then drops to 2.8432.
        for (int i = 0; i < n; ++i) {
            s.vx[i] *= f;
            s.vy[i] *= f;
            s.vz[i] *= f;
            s.px[i] += dt * s.vx[i];
            s.py[i] += dt * s.vy[i];
            s.pz[i] += dt * s.vz[i];
        }
        for (int i = 0; i < n; ++i) {
            s.vx[i] += windX;
            s.vy[i] += gy;
        }
        // A size of zero marks an ended particle, set in the last pass, and must stay zero. The
        // floor of 1e-4 keeps a live one from looking ended. The size runs from 1 at full energy
        // to 2 at none.
        for (int i = 0; i < n; ++i)
            if (s.size[i] != 0.0f) s.size[i] = std::max(1.0f * (1.0f + 1.0f * (e0 - s.energy[i]) / e0), 1e-4f);
        for (int i = 0; i < n; ++i) {
            float e = s.energy[i];
            // Two ramps added up: the first climbs from 0 to 1 and then holds, the second takes it
            // back to 0 at the end. The 1e-5 floors prevent a division by zero when a fade has no
            // length.
            s.alpha[i] = 0.0f + 1.0f * std::min((e0 - e) / std::max(e0 - fadeIn, 1e-5f), 1.0f) +
                         -1.0f * std::max(1.0f - e / std::max(fadeOut, 1e-5f), 0.0f);
        }
        for (int i = 0; i < n; ++i) {
            // The share of energy used, 0 to 1: at 0.25 green is 0.75.
            float t = 1.0f - s.energy[i] / e0;
            s.r[i] = 1.0f + 0.0f * t;
            s.g[i] = 1.0f + -1.0f * t;
            s.b[i] = 0.0f;
            s.a[i] = 0.0f;
        }
        // Eight frames per unit of energy used, wrapped by the mask, which works because four is a
        // power of two: 0.75 used gives 6, which becomes frame 2.
        for (int i = 0; i < n; ++i)
            s.frame[i] = static_cast<float>(static_cast<uint32_t>(QimFloatToInt<int32_t>(8.0f * (e0 - s.energy[i]))) & 3u);
        for (int i = 0; i < n; ++i) s.rotation[i] += dt * s.rotationRate[i];
        int live = 0;
        for (int i = 0; i < n; ++i)
            if (s.energy[i] <= 0.0f && s.size[i] > 0.0f) s.size[i] = 0.0f;
            else ++live;
        // Uses the count, so that the compiler can't drop the pass that makes it.
        benchmark::DoNotOptimize(live);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kParticles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_ReferenceSoaStep);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_EmitterStep", "BM_ReferenceSoaStep"}});
}
