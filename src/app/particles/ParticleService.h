// ParticleService: the per-frame engine service that owns every running particle emitter. The
// game starts an emitter from a description and keeps the XEmitterEntity it gets back; once a
// frame the service advances its own clock and updates each entity, and lets go of an entity
// one update after it finished or was asked to go (the emptied list node goes on the update
// after that).
//
// The service also supplies the builders that custom resources name to turn a bitmap resource
// into a particle graph: a group over one shape without geometry, whose shader is a particle
// texture font of n x n frames; every emitter plugs its own particle set into the shape of its
// instance's copy.
#pragma once
#include "src/app/TaskKinds.h"
#include "src/app/particles/XEmitterEntity.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/shading/RenderStateAttributes.h"

class XCustomDescriptor;
class XImage;
class XParticleEmitter;
class XTexFont;

QIM_DECLARE_GUID(CLSID_ParticleService);

class ParticleService : public Service {
    QIM_DECLARE_CLASS(ParticleService)
public:
    ParticleService();
    // Releases every entity of the list and the shared optimise action.
    ~ParticleService();

    // Updates every entity at the time (ms); 0.
    uint32_t Update(uint32_t timeMs) override;
    // The first call only records the time; later ones advance the clock by the time since
    // the previous one and update at it.
    uint32_t FrameUpdate(uint32_t nowMs) override;
    uint32_t GetUpdateFlags() override { return kTaskPerFrame; }
    // Birth resets the service; death clears the instance pointer.
    HRESULT HandleMessage(Message* pMessage) override;
    // Advances the clock by ms and updates at it.
    virtual uint32_t AdvanceClock(uint32_t ms);

    // Null before the service is made and after its death.
    static ParticleService* GetInstance();

    // Starts an emitter on clones of the descriptions (the two child descriptions may be null;
    // scene 255 is the resource's own bin). Returns a new reference, or null without a
    // description or memory.
    XEmitterEntity* CreateEmitter(XParticleEmitter* pDescription, XParticleEmitter* pSecondary, XParticleEmitter* pDeath,
                                  uint8_t scene);
    // Asks every entity in the list to go; an Update then lets go of them all.
    void KillAllEmitters();
    int32_t GetLiveParticleCount() const;

    bool GetPaused() const { return m_bPaused; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    int32_t GetEmitterCount() const { return m_iEmitterCount; }
    int32_t GetParticleBytes() const { return m_iParticleBytes; }
    int32_t GetNextEmitterId() const { return m_iNextEmitterId; }
    uint32_t GetClock() const { return m_uClock; }
    uint32_t GetLastFrameTime() const { return m_uLastFrameTime; }

    // The custom-resource creation callbacks: a particle graph of n x n frames from the bitmap
    // resource the descriptor's custom data names, blended normally or additively.
    static HRESULT Create1x1CustomResource(XCustomDescriptor* pDescriptor);
    static HRESULT Create1x1AdditiveCustomResource(XCustomDescriptor* pDescriptor);
    static HRESULT Create2x2CustomResource(XCustomDescriptor* pDescriptor);
    static HRESULT Create2x2AdditiveCustomResource(XCustomDescriptor* pDescriptor);
    static HRESULT Create4x4CustomResource(XCustomDescriptor* pDescriptor);
    static HRESULT Create4x4AdditiveCustomResource(XCustomDescriptor* pDescriptor);
    // 0, or E_FAIL (no graph set) when the bitmap resource cannot be made.
    static HRESULT CreateParticleSetFromDescriptor(XCustomDescriptor* pDescriptor, uint32_t n, bool bAdditive);
    // A texture font over the image with columns x rows frames, counted left to right along
    // rows from the top of the image; null when memory runs out.
    static QimPtr<XTexFont> CreateParticleFont(XImage* pImage, uint32_t columns, uint32_t rows, BlendFactor source,
                                               BlendFactor dest, bool bDepthTest);

private:
    friend class XEmitterEntity;

    struct EmitterNode {
        XEmitterEntity* pEntity;  // counted; null once let go
        EmitterNode* pNext;
    };

    // What an emitter state reads of the service.
    ParticleServiceView GetView() const { return {static_cast<uint32_t>(m_iParticleBytes), m_bPaused}; }
    void AddParticleBytes(int32_t delta) { m_iParticleBytes += delta; }
    // Lets go of every entity and frees every node.
    void ReleaseList();
    static void ReleaseOptimiseAction();

    bool m_bPaused = false;
    EmitterNode* m_pEmitters = nullptr;  // newest first
    int32_t m_iEmitterCount = 0;
    int32_t m_iParticleBytes = 0;
    int32_t m_iNextEmitterId = 0;
    uint32_t m_uClock = 0;
    uint32_t m_uLastFrameTime = 0xFFFFFFFFu;
};
