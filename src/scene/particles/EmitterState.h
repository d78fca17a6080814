// Emitter states: the run-time half of a started emitter. A state keeps what the description
// does not (per-slot velocities and energies, counts, times) and runs the simulation of its
// kind once per frame: emission, birth on a shape, movement, change of size, alpha, colour,
// frame and rotation over each particle's life, expiry and death. The particles themselves
// live in the description's particle set, whose arrays always hold HighestSlot + 1 entries;
// a size of 0 marks a free slot.
//
// All randomness comes from the emitters' own generator (EmitterRandom.h).
#pragma once
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimObject.h"
#include "src/core/text/XDynArray.h"
#include "src/scene/particles/XParticleEmitter.h"

// The particle service's whole budget of particle memory, in bytes.
constexpr uint32_t kParticleBudgetBytes = 0x100000;

// A child emitter that follows one particle (secondary) or starts where it dies (death).
struct IXEmitterChild {
    virtual void SetActive(bool bActive) = 0;
    virtual void SetPosition(const XMath::XVector3f& position) = 0;
    // Sets the child's state's PeakLiveCount back to 0.
    virtual void ResetPeakLiveCount() = 0;

protected:
    ~IXEmitterChild() = default;
};

// What a state reads of the particle service that runs it.
struct ParticleServiceView {
    uint32_t uBudgetTotal;  // BudgetBytes of all the service's emitters
    bool bPaused;
};

// Velocities keep a 16-byte stride.
struct EmitterVelocity {
    float x, y, z, unused;
};

class BaseEmitterState : public QimObject<IUnknown, QIM::OnHeap> {
    QIM_DECLARE_CLASS(BaseEmitterState)
public:
    BaseEmitterState() = default;
    virtual ~BaseEmitterState();

    XDynArray<EmitterVelocity> m_Velocities;
    XDynArray<float> m_Energies;
    XDynArray<IXEmitterChild*> m_SecondaryEmitters;
    XDynArray<IXEmitterChild*> m_DeathEmitters;
    int32_t m_LiveCount = 0;
    int32_t m_PeakLiveCount = 0;
    int32_t m_BudgetBytes = 0;
    int32_t m_HighestSlot = -1;
    int32_t m_FreeSlotHint = -1;
    float m_ExpiryTime = -1.0f;
    float m_LastEmissionTime = 0.0f;
    float m_Now = 0.0f;
    float m_TimeStep = 0.0f;
    float m_RateSample = 0.0f;
    bool m_Finished = false;
    float m_MinSpreadFactor = 0.0f;
    float m_MaxSpreadFactor = 0.0f;
};

class BasicEmitterState : public BaseEmitterState {
    QIM_DECLARE_CLASS(BasicEmitterState)
public:
    XDynArray<float> m_RotationRates;  // rad per second; only with a rotation direction
    XDynArray<float> m_BaseSizes;      // only with a size deviation
    float m_SpeedFactorPerSecond = 1.0f;
};

class MissileTrailEmitterState : public BaseEmitterState {
    QIM_DECLARE_CLASS(MissileTrailEmitterState)
public:
    XDynArray<float> m_RotationRates;  // always
    XDynArray<float> m_BaseSizes;      // only with a size deviation
    XMath::XVector3f m_LastPosition = {0, 0, 0};
};

class SnowEmitterState : public BaseEmitterState {
    QIM_DECLARE_CLASS(SnowEmitterState)
public:
    XDynArray<float> m_LastDisturbEnergy;
    XMath::XVector3f m_LastPosition = {0, 0, 0};
    float m_BaseMaxRadius = 0.0f;
    float m_BaseMinRadius = 0.0f;
    float m_SpeedFactorPerSecond = 1.0f;
};

// Bytes one particle of the emitter holds of the service's budget (snow: none).
uint32_t BasicEmitterParticleBytes(const XBasicEmitter* pEmitter);
uint32_t MissileTrailEmitterParticleBytes(const XMissileTrailEmitter* pEmitter);

// Make the state of the kind, store it in the description (releasing any previous one) and
// reset it; now is the service time in seconds. A description without a particle set is given
// a new one. pService may be null: then no budget applies. E_FAIL without a state.
//
// A description whose simulation would divide by zero gets MaxParticles 0: an InitialEnergy
// of 0 or less, E0 - FadeInEnergy of 0 with fade-in, FadeOutEnergy of 0 with fade-out (snow
// always fades out), or a stage whose start equals its end in a two-stage size or colour
// change. So does one over the budget or whose per-slot arrays cannot be had.
HRESULT CreateBasicState(XBasicEmitter* pEmitter, float now, const ParticleServiceView* pService);
HRESULT CreateMissileTrailState(XMissileTrailEmitter* pEmitter, float now, const ParticleServiceView* pService);
HRESULT CreateSnowState(XSnowEmitter* pEmitter, float now, const ParticleServiceView* pService);

// One frame at the service clock timeMs (converted to seconds as timeMs / 1000). A description
// without a state is given one and not advanced.
void UpdateBasicState(XBasicEmitter* pEmitter, uint32_t timeMs, const ParticleServiceView* pService);
void UpdateMissileTrailState(XMissileTrailEmitter* pEmitter, uint32_t timeMs, const ParticleServiceView* pService);
void UpdateSnowState(XSnowEmitter* pEmitter, uint32_t timeMs, const ParticleServiceView* pService);
