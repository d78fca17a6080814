/*
 * Loads bytes as an object file, steps the emitter at the root and aborts when its state breaks a
 * bound. RunEmitterStepFuzzInput counts live objects, lets Step load and choose the update
 * function by exact class, and counts again. Run does the stepping and checks the state after
 * every update. Input that does not load, or has another class at its root, is passed over but
 * still counted.
 */
#include "tests/scene/particles/EmitterStepFuzzInput.h"

#include <cstdlib>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/scene/particles/EmitterState.h"

namespace {

// Unlike assert, this also holds in builds that define NDEBUG.
void Require(bool condition)
{
    if (!condition) std::abort();
}

// Snow has no budget; the fuzzer keeps its fields small enough to step quickly.
constexpr uint32_t kMostSnowFlakes = 20000;

template <class D>
void Run(D* d, const uint8_t* pData, size_t size, void (*update)(D*, uint32_t, const ParticleServiceView*))
{
    ParticleServiceView service = {0, false};
    uint32_t ms = 0;
    for (uint32_t frame = 0; frame < 40; ++frame) {
        update(d, ms, &service);
        BaseEmitterState* s = d->GetState();
        Require(s != nullptr);
        Require(s->m_LiveCount >= 0 && s->m_LiveCount <= static_cast<int64_t>(d->GetMaxParticles()));
        Require(s->m_HighestSlot >= -1 && s->m_HighestSlot < static_cast<int64_t>(d->GetMaxParticles()));
        // The position array ends at the highest slot in use; -1 means no slot and an empty array.
        Require(d->GetParticleSet()->GetPositionSize().GetCount() == static_cast<uint32_t>(s->m_HighestSlot + 1));
        Require(s->m_BudgetBytes >= 0 && static_cast<uint32_t>(s->m_BudgetBytes) <= kParticleBudgetBytes);
        // A description loaded switched off is turned on here and stays on.
        if (frame == 20) d->SetActive(!d->GetActive());
        if (frame == 25) d->SetActive(true);
        // Set after the update, so it is frames 31 to 33 that run paused.
        service.bPaused = frame >= 30 && frame < 33;
        // Reads bytes from the end backwards and starts over when they run out: with 5 bytes,
        // frames 0 and 5 both use pData[4]. Steps last 1 to 200 ms.
        ms += size ? 1 + pData[(size - 1 - frame % size)] % 200 : 16;
    }
}

uint32_t LiveObjects()
{
    uint32_t n = XParticleSet::GetClassObject()->GetLiveCount();
    for (QimClass* c : {XParticleEmitter::GetClassObject(), XBasicEmitter::GetClassObject(),
                        XMissileTrailEmitter::GetClassObject(), XRainEmitter::GetClassObject(),
                        XSnowEmitter::GetClassObject(), XRespawningParticleEmitter::GetClassObject(),
                        XMultipleAnimSetEmitter::GetClassObject()})
        n += c->GetLiveCount();
    return n;
}

void Step(const uint8_t* pData, size_t size)
{
    QimPtr<IXSerializable> root;
    if (QIM_FAILED(LoadObjectFromMemory(pData, static_cast<uint32_t>(size), root.Receive())) || !root) return;
    QimClass* c = root->GetClass();
    auto* container = static_cast<XContainer*>(root.get());
    if (c == XBasicEmitter::GetClassObject()) {
        Run(static_cast<XBasicEmitter*>(container), pData, size, &UpdateBasicState);
    } else if (c == XMissileTrailEmitter::GetClassObject()) {
        Run(static_cast<XMissileTrailEmitter*>(container), pData, size, &UpdateMissileTrailState);
    } else if (c == XSnowEmitter::GetClassObject()) {
        auto* snow = static_cast<XSnowEmitter*>(container);
        // Checked before the first update, which is what sets up the slots.
        if (snow->GetMaxParticles() <= kMostSnowFlakes) Run(snow, pData, size, &UpdateSnowState);
    }
}

}  // namespace

void RunEmitterStepFuzzInput(const uint8_t* pData, size_t size)
{
    uint32_t before = LiveObjects();
    Step(pData, size);
    // Step has released its root by now, so any difference is an object left behind.
    Require(LiveObjects() == before);
}
