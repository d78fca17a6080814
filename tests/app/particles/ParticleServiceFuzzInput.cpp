/*
 * Runs one input in three stages. RunParticleServiceFuzzInput counts the live particle objects,
 * Start loads the bytes and drops what is not a usable emitter description, and Run drives the
 * emitter through its frames and its kill. Smart pointers local to Start and Run hold the loaded
 * root, the service and the entity, so all are released before the objects are counted again.
 */
#include "tests/app/particles/ParticleServiceFuzzInput.h"

#include <cstdlib>

#include "src/app/particles/ParticleService.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/scene/particles/EmitterState.h"
#include "src/scene/particles/XParticleEmitter.h"

namespace {

void Require(bool condition)
{
    // Unlike assert, this also stops a build with NDEBUG.
    if (!condition) std::abort();
}

// Snow has no budget, and each child is a whole emitter: the fuzzer keeps both small enough to
// run quickly.
constexpr uint32_t kMostSnowFlakes = 20000;
// Up to this many particles, a description also serves as its own secondary and death description.
constexpr uint32_t kMostParticlesWithChildren = 16;

uint32_t LiveObjects()
{
    uint32_t n = XParticleSet::GetClassObject()->GetLiveCount() + XEmitterEntity::GetLiveCount();
    for (QimClass* c : {XParticleEmitter::GetClassObject(), XBasicEmitter::GetClassObject(),
                        XMissileTrailEmitter::GetClassObject(), XRainEmitter::GetClassObject(),
                        XSnowEmitter::GetClassObject(), XRespawningParticleEmitter::GetClassObject(),
                        XMultipleAnimSetEmitter::GetClassObject()})
        n += c->GetLiveCount();
    return n;
}

// The input byte counted from the end, or 0 for no input.
uint8_t Tail(const uint8_t* pData, size_t size, uint32_t i) { return size ? pData[size - 1 - i % size] : 0; }

void Run(XParticleEmitter* d, const uint8_t* pData, size_t size)
{
    QimPtr<ParticleService> service = static_cast<ParticleService*>(CreateTask(CLSID_ParticleService));
    Require(service != nullptr);
    const bool children = d->GetMaxParticles() <= kMostParticlesWithChildren;
    QimPtr<XEmitterEntity> e;
    e.Attach(service->CreateEmitter(d, children ? d : nullptr, children ? d : nullptr, 255));
    Require(e != nullptr && e->GetStarted());
    service->FrameUpdate(0);
    for (uint32_t frame = 0; frame < 40; ++frame) {
        // Bytes are read from the end and wrap round in a short input: with 3 bytes, frame 4 reads
        // index 3 - 1 - 4 % 3 = 1.
        const uint8_t b = Tail(pData, size, frame);
        if (frame == 10) {
            const XMath::XVector3f at = {static_cast<float>(b) - 128.0f, 3.0f, -1.0f}, angles = {0.5f, 1.0f, 1.5f};
            e->SetPosition(&at);
            e->SetRotation(&angles);
        }
        if (frame == 20) e->SetActive(!e->IsActive());
        // Undoes the switch of frame 20 if that turned the emitter off, so the life span set at
        // frame 27 meets an active one.
        if (frame == 25) e->SetActive(true);
        if (frame == 27) e->SetLifeSpan(static_cast<float>(b) / 100.0f);
        service->SetPaused(frame >= 30 && frame < 33);
        // Time can also run backwards: bytes 199 and 0 in the first two frames give 215 and then
        // 32.
        service->FrameUpdate(static_cast<uint32_t>(frame + 1) * 16u + b % 200u);
        // The sign is checked first, since a negative count would turn into a huge unsigned one in
        // the cast.
        Require(service->GetParticleBytes() >= 0 &&
                static_cast<uint32_t>(service->GetParticleBytes()) <= kParticleBudgetBytes);
        Require(service->GetLiveParticleCount() >= 0 && service->GetEmitterCount() >= 0);
        // A description may ask for more than 2^31 particles: compared as the unsigned count it is.
        Require(e->GetParticleCount() >= 0 &&
                static_cast<uint32_t>(e->GetParticleCount()) <= e->GetDescription()->GetMaxParticles());
    }
    service->KillAllEmitters();
    // The first update after the kill empties the nodes, the second frees them.
    service->Update(0);
    Require(service->GetLiveParticleCount() == 0);
    service->Update(0);
    Require(service->GetEmitterCount() == 0);
    // The entity gives its budget back when it ends, so our reference must go before the bytes are
    // checked.
    e = nullptr;
    Require(service->GetParticleBytes() == 0);
}

void Start(const uint8_t* pData, size_t size)
{
    QimPtr<IXSerializable> root;
    // Bytes that do not load are an ordinary input, not a failure.
    if (QIM_FAILED(LoadObjectFromMemory(pData, static_cast<uint32_t>(size), root.Receive())) || !root) return;
    // The class must be known before the unchecked casts below.
    if (!ClassDerivesFrom(root->GetClass(), XParticleEmitter::GetClassObject())) return;
    auto* d = static_cast<XParticleEmitter*>(static_cast<XContainer*>(root.get()));
    if (ClassDerivesFrom(d->GetClass(), XSnowEmitter::GetClassObject()) && d->GetMaxParticles() > kMostSnowFlakes) return;
    Run(d, pData, size);
}

}  // namespace

void RunParticleServiceFuzzInput(const uint8_t* pData, size_t size)
{
    // Compared with the count beforehand, not with zero, so objects that were alive before the
    // input do not matter.
    const uint32_t before = LiveObjects();
    Start(pData, size);
    Require(LiveObjects() == before);
}
