#include "src/app/particles/ParticleService.h"

#include "src/core/object/QimAlloc.h"
#include "src/scene/particles/XParticleEmitter.h"

QIM_DEFINE_GUID(CLSID_ParticleService, 0x7F5711F3, 0xC5C0, 0x4445, 0xB2, 0x01, 0xA6, 0x73, 0x3A, 0x22, 0x91, 0x2C);

namespace {

ParticleService* g_pParticleService = nullptr;

}  // namespace

QIM_BEGIN_INTERFACE_MAP(ParticleService)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(ParticleService, Service, &CLSID_ParticleService, nullptr)

ParticleService::ParticleService() { g_pParticleService = this; }

ParticleService::~ParticleService()
{
    // The entities' budgets are given back to this service while it is still the instance.
    ReleaseList();
    ReleaseOptimiseAction();
    if (g_pParticleService == this) g_pParticleService = nullptr;
}

ParticleService* ParticleService::GetInstance() { return g_pParticleService; }

void ParticleService::ReleaseList()
{
    while (EmitterNode* node = m_pEmitters) {
        m_pEmitters = node->pNext;
        // Taken out of the node first: the entity's end may let go of further entities.
        XEmitterEntity* entity = node->pEntity;
        node->pEntity = nullptr;
        QimFree(node);
        if (entity) entity->Release();
    }
    m_iEmitterCount = 0;
}

XEmitterEntity* ParticleService::CreateEmitter(XParticleEmitter* pDescription, XParticleEmitter* pSecondary,
                                               XParticleEmitter* pDeath, uint8_t scene)
{
    if (!pDescription) return nullptr;
    void* memory = QimNew(static_cast<int32_t>(sizeof(EmitterNode)));
    XEmitterEntity* entity = XEmitterEntity::New();
    QimPtr<XParticleEmitter> clone = static_cast<XParticleEmitter*>(XContainer::Clone(pDescription));
    if (!memory || !entity || !clone) {
        QimFree(memory);
        if (entity) {
            entity->AddRef();
            entity->Release();
        }
        return nullptr;
    }
    entity->AddRef();  // the node's
    if (pSecondary) clone->SetSecondaryEmitter(QimPtr<XParticleEmitter>(static_cast<XParticleEmitter*>(XContainer::Clone(pSecondary))));
    if (pDeath) clone->SetDeathEmitter(QimPtr<XParticleEmitter>(static_cast<XParticleEmitter*>(XContainer::Clone(pDeath))));
    entity->Start(clone, m_iNextEmitterId++, scene, this);
    m_pEmitters = new (memory) EmitterNode{entity, m_pEmitters};
    ++m_iEmitterCount;
    entity->AddRef();  // the caller's
    return entity;
}

void ParticleService::KillAllEmitters()
{
    for (EmitterNode* node = m_pEmitters; node; node = node->pNext)
        if (node->pEntity) node->pEntity->SetKillRequested(true);
}

int32_t ParticleService::GetLiveParticleCount() const
{
    int32_t count = 0;
    for (const EmitterNode* node = m_pEmitters; node; node = node->pNext)
        if (node->pEntity) count += node->pEntity->GetParticleCount();
    return count;
}

uint32_t ParticleService::Update(uint32_t timeMs)
{
    // Children an entity starts are pushed at the head, before the node being updated, so the
    // walk goes on undisturbed; they are first updated on the next call.
    EmitterNode** link = &m_pEmitters;
    while (EmitterNode* node = *link) {
        if (!node->pEntity) {
            *link = node->pNext;
            QimFree(node);
            --m_iEmitterCount;
            continue;
        }
        XEmitterEntity* entity = node->pEntity;
        entity->Update(timeMs, this);
        if (entity->GetRemoved() || entity->GetKillRequested()) {
            node->pEntity = nullptr;
            entity->Release();
        }
        link = &node->pNext;
    }
    return kTaskEveryFrame;
}

uint32_t ParticleService::FrameUpdate(uint32_t nowMs)
{
    if (m_uLastFrameTime != 0xFFFFFFFFu) m_uClock += nowMs - m_uLastFrameTime;
    m_uLastFrameTime = nowMs;
    return Update(m_uClock);
}

uint32_t ParticleService::AdvanceClock(uint32_t ms)
{
    m_uClock += ms;
    return Update(m_uClock);
}

HRESULT ParticleService::HandleMessage(Message* pMessage)
{
    switch (pMessage->m_uId) {
    case kMsgTaskDeath:
        if (g_pParticleService == this) g_pParticleService = nullptr;
        return Service::HandleMessage(pMessage);
    case kMsgTaskBirth: {
        if (Service::HandleMessage(pMessage) < 0) return E_FAIL;
        m_bPaused = false;
        // Entities started before the birth are let go rather than lost with their nodes.
        ReleaseList();
        m_iParticleBytes = 0;
        m_iNextEmitterId = 0;
        return S_OK;
    }
    default:
        return Service::HandleMessage(pMessage);
    }
}
