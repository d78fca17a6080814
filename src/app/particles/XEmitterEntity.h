// XEmitterEntity: the handle of one running emitter. The particle service makes it from a clone
// of a description, keeps it in its list and updates it every frame; the game places, turns,
// switches and times the emitter through it. The entity owns the clone (which holds the state
// and the particle set) and the graphical resource instance that draws the particles.
//
// Once the emitter has finished (Removed) every setter ignores the entity; the service lets it
// go on the next update, and it ends when the last holder releases it.
#pragma once
#include "src/app/resources/XResourceInstance.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/particles/EmitterState.h"

class ParticleService;
class XParticleEmitter;
class XShape;

enum EmitterKind : int32_t {
    kEmitterKindNone = 0,  // a description without run-time behaviour: no state
    kEmitterKindBasic = 1,
    kEmitterKindMissileTrail = 2,
    kEmitterKindSnow = 3,
};

class XEmitterEntity final : public IUnknown, public IXEmitterChild {
public:
    XEmitterEntity(const XEmitterEntity&) = delete;
    XEmitterEntity& operator=(const XEmitterEntity&) = delete;

    // Only IID_IUnknown.
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override;
    uint16_t AddRef() override;
    // The entity ends at a count of 0.
    uint16_t Release() override;

    // Switched on after its life span ran out, an emitter lives another LifeSpan seconds. A
    // missile trail takes up its path from where the emitter is now.
    void SetActive(bool bActive) override;
    // The expiry is counted from the service clock.
    void SetLifeSpan(float seconds);
    // In world space the emitter matrix moves; otherwise the instance does (without one, nothing).
    void SetPosition(const XMath::XVector3f* pPosition);
    void SetPosition(const XMath::XVector3f& position) override { SetPosition(&position); }
    // Euler angles in radians, XYZ order; stored in LastRotation in either space.
    void SetRotation(const XMath::XVector3f* pAngles);
    void SetWindVector(const XMath::XVector3f* pWind);
    void ResetPeakLiveCount() override;
    void SetKillRequested(bool bKill) { m_bKillRequested = bKill; }

    // LiveCount of the state; 0 once Removed or without a state.
    int32_t GetParticleCount() const;
    bool IsActive() const;
    bool GetKillRequested() const { return m_bKillRequested; }
    int32_t GetEmitterId() const { return m_iEmitterId; }
    bool GetStarted() const { return m_bStarted; }
    bool GetRemoved() const { return m_bRemoved; }
    EmitterKind GetKind() const { return m_eKind; }
    const XMath::XVector3f* GetLastRotation() const { return &m_LastRotation; }
    // Null when the description names no resource that could be made.
    IXResourceInstance* GetInstance() const { return m_pInstance; }
    XParticleEmitter* GetDescription() const { return m_pDescription; }
    uint32_t GetRefCount() const { return static_cast<uint32_t>(m_iRefCount); }

    // Entities alive.
    static uint32_t GetLiveCount();

private:
    friend class ParticleService;

    XEmitterEntity();
    virtual ~XEmitterEntity();

    // Null when memory runs out; count 0.
    static XEmitterEntity* New();
    // Takes the clone, makes its particle set, instance and state and counts its budget.
    void Start(XParticleEmitter* pDescription, int32_t id, uint8_t scene, ParticleService* pService);
    // One frame at the service clock (ms).
    void Update(uint32_t timeMs, ParticleService* pService);

    // The single shape of a custom instance's graph, which draws the particle set; or null.
    XShape* GetDrawnShape() const;
    // Where the emitter is: the matrix translation in world space, else the instance's
    // position; false when neither is known.
    bool GetCurrentPosition(XMath::XVector3f* pPosition) const;
    // One child entity per slot of the array, switched off and kept alive after expiry.
    void CreateChildren(XDynArray<IXEmitterChild*>& children, XParticleEmitter* pDescription, ParticleService* pService);
    // Children expire at once and finish when their particles are gone.
    void ExpireChildren();
    void ReleaseChildren();

    int32_t m_iRefCount = 0;
    int32_t m_iEmitterId = -1;
    bool m_bStarted = false;
    bool m_bRemoved = false;
    bool m_bKillRequested = false;
    bool m_bChildrenCreated = false;
    QimPtr<IXResourceInstance> m_pInstance;
    QimPtr<XParticleEmitter> m_pDescription;
    XMath::XVector3f m_LastRotation = {0.0f, 0.0f, 0.0f};
    EmitterKind m_eKind = kEmitterKindNone;
};
