// A frame of 32 live emitters (64 particles each) through the particle service: the service
// update alone and the update with the draw of their custom instances (the particle graph of
// the render tests' ParticleBundles.h) through the render manager on Mesa's off-screen surface; beside the emitter step alone, the same 32 basic
// emitters stepped directly, so the service's own overhead shows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "bench/engine/GlBenchEngine.h"
#include "src/app/particles/ParticleService.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/Qimmo.h"
#include "src/render/XRenderManager.h"
#include "src/scene/particles/EmitterRandom.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "tests/render/ParticleBundles.h"

namespace {

// Builds one shared fixture with two equally configured sets of 32 emitters, one created through
// the service and one kept bare and stepped by direct calls. The constructor steps both sets to
// fill them, and each benchmark checks that they are full before timing. A timed iteration moves
// its set on by 16 ms, from whatever state the previous run left, and main pairs both service
// timings with the bare one.
constexpr int kSize = 64;
constexpr int kEmitters = 32;
constexpr uint32_t kParticles = 64;
constexpr uint32_t kStepMs = 16;
constexpr float kEnergy = 1.0e6f;  // nothing dies while the benchmark runs

void Describe(XBasicEmitter* d, int i)
{
    d->SetActive(true);
    d->SetLifeSpan(-1.0f);
    d->SetMaxParticles(kParticles);
    d->SetRate(1.0e6f);  // fills the emitter on its first step
    d->SetMaxSpreadAngle(360.0f);
    d->SetInitialEnergy(kEnergy);
    d->SetInitialSpeed(0.01f);
    d->SetGravity(0.001f);
    d->SetInitialSize(0.02f);
    d->SetInitialAlpha(1.0f);
    d->SetFinalAlpha(1.0f);
    d->SetGraphicalResource("sparks");
    XMath::XMatrix43f at = XMath::XMatrix43f::kIdentity;
    // Row 3 holds the translation, so the emitters stand in a line along x: emitter 0 at -0.8,
    // emitter 31 at -0.8 + 31 * 0.05 = 0.75.
    at.m[3][0] = -0.8f + 0.05f * static_cast<float>(i);
    d->SetEmitterXForm(&at);
}

struct Bench : GlBenchEngine {
    Bench() : GlBenchEngine(kSize)
    {
        // Without a surface the sets stay empty and service stays null; Full then returns false
        // and the benchmarks are skipped.
        if (!surface) return;
        // Seeded before any emitter exists, so each run starts from the same random sequence.
        GetEmitterRandom().Seed(1);
        service = static_cast<ParticleService*>(CreateTask(CLSID_ParticleService));
        service->AddRef();
        particle_bundles::LoadAll(resources);

        for (int i = 0; i < kEmitters; ++i) {
            QimPtr<XBasicEmitter> d = QimNewContainer<XBasicEmitter>();
            Describe(d, i);
            d->SetEmitterUsesWorldSpace(true);
            entities.push_back(service->CreateEmitter(d, nullptr, nullptr, 255));
            XBasicEmitter* bare = QimNewContainer<XBasicEmitter>();
            bare->AddRef();
            Describe(bare, i);
            bare->SetEmitterUsesWorldSpace(true);
            bare->SetGraphicalResource(XString());
            bares.push_back(bare);
        }
        service->AdvanceClock(kStepMs);  // fills them
        // UpdateBasicState takes the absolute time where AdvanceClock takes a step, hence the
        // running bareNow: the first call is at 0, the second at 16 ms.
        for (XBasicEmitter* d : bares) UpdateBasicState(d, bareNow, nullptr);  // makes the states
        bareNow += kStepMs;
        for (XBasicEmitter* d : bares) UpdateBasicState(d, bareNow, nullptr);  // fills them
    }
    // Both sets must hold 32 * 64 = 2048 live particles, or the two sides would not do equal work.
    // The surface test must stay ahead of the service call, which would otherwise go through a
    // null pointer.
    bool Full() const
    {
        int32_t bare = 0;
        for (XBasicEmitter* d : bares) bare += d->GetState()->m_LiveCount;
        return surface && service->GetLiveParticleCount() == kEmitters * static_cast<int32_t>(kParticles) &&
               bare == kEmitters * static_cast<int32_t>(kParticles);
    }

    ParticleService* service = nullptr;
    std::vector<XEmitterEntity*> entities;
    std::vector<XBasicEmitter*> bares;
    uint32_t bareNow = 0;
};

Bench& GetBench()
{
    static Bench s_bench;
    return s_bench;
}

void SetCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kEmitters);
}

void BM_ServiceFrameUpdateAndDraw(benchmark::State& state)
{
    Bench& b = GetBench();
    // SkipWithError does not leave the function, but the loop below then runs no iterations, so a
    // null service is not used.
    if (!b.Full()) state.SkipWithError("the emitters are not full");
    for (auto _ : state) {
        b.service->AdvanceClock(kStepMs);
        b.manager->RenderFrame(kStepMs);
    }
    SetCounters(state);
}
BENCHMARK(BM_ServiceFrameUpdateAndDraw);

void BM_ServiceUpdate(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.Full()) state.SkipWithError("the emitters are not full");
    for (auto _ : state) {
        b.service->AdvanceClock(kStepMs);
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
BENCHMARK(BM_ServiceUpdate);

void BM_ReferenceEmitterStepAlone(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.Full()) state.SkipWithError("the emitters are not full");
    for (auto _ : state) {
        // Kept in the fixture, not in a local, so time carries on when the library calls this
        // function again with another iteration count.
        b.bareNow += kStepMs;
        for (XBasicEmitter* d : b.bares) UpdateBasicState(d, b.bareNow, nullptr);
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
BENCHMARK(BM_ReferenceEmitterStepAlone);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_ServiceFrameUpdateAndDraw", "BM_ReferenceEmitterStepAlone"},
                                    {"BM_ServiceUpdate", "BM_ReferenceEmitterStepAlone"}});
}
