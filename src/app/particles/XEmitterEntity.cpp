#include "src/app/particles/XEmitterEntity.h"

#include "src/app/particles/ParticleService.h"
#include "src/app/resources/ContainerAs.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/QimAlloc.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/nodes/TransformMatrices.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/particles/XParticleEmitter.h"

namespace {

uint32_t s_liveEntities = 0;

// The smallest size a particle is born with.
constexpr float kSmallestBirthSize = 0.01f;

XMath::XVector3f Translation(const XMath::XMatrix43f& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

EmitterKind KindOf(XParticleEmitter* d)
{
    if (As<XBasicEmitter>(d)) return kEmitterKindBasic;
    if (As<XMissileTrailEmitter>(d)) return kEmitterKindMissileTrail;
    if (As<XSnowEmitter>(d)) return kEmitterKindSnow;
    return kEmitterKindNone;
}

}  // namespace

uint32_t XEmitterEntity::GetLiveCount() { return s_liveEntities; }

XEmitterEntity::XEmitterEntity() { ++s_liveEntities; }

XEmitterEntity* XEmitterEntity::New()
{
    void* memory = QimNew(static_cast<int32_t>(sizeof(XEmitterEntity)));
    return memory ? new (memory) XEmitterEntity() : nullptr;
}

XEmitterEntity::~XEmitterEntity()
{
    XParticleEmitter* d = m_pDescription;
    if (BaseEmitterState* s = d ? d->GetState() : nullptr) {
        if (ParticleService* service = ParticleService::GetInstance()) service->AddParticleBytes(-s->m_BudgetBytes);
    }
    ReleaseChildren();
    // A shared graph would go on drawing this emitter's last particles.
    if (XShape* shape = GetDrawnShape())
        if (d && shape->GetGeometry() == d->GetParticleSet()) shape->SetGeometry(nullptr);
    m_pInstance = nullptr;
    m_pDescription = nullptr;
    --s_liveEntities;
}

HRESULT XEmitterEntity::QueryInterface(const GUID& riid, void** ppOut)
{
    if (!ppOut) return E_POINTER;
    if (riid != IID_IUnknown) {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *ppOut = static_cast<IUnknown*>(this);
    return S_OK;
}

uint16_t XEmitterEntity::AddRef() { return static_cast<uint16_t>(m_iRefCount++); }

uint16_t XEmitterEntity::Release()
{
    const int32_t count = --m_iRefCount;
    if (count == 0) {
        this->~XEmitterEntity();
        QimFree(this);
    }
    return static_cast<uint16_t>(count);
}

XShape* XEmitterEntity::GetDrawnShape() const
{
    if (!m_pInstance || m_pInstance->GetKind() != kResourceCustom) return nullptr;
    auto* graph = As<XInteriorNode>(static_cast<XCustomInstance*>(m_pInstance.get())->GetGraph());
    if (!graph || graph->GetChildren().GetCount() != 1) return nullptr;
    return As<XShape>(graph->GetChildren()[0]);
}

bool XEmitterEntity::GetCurrentPosition(XMath::XVector3f* pPosition) const
{
    if (m_pDescription->GetEmitterUsesWorldSpace()) {
        *pPosition = Translation(*m_pDescription->GetEmitterXForm());
        return true;
    }
    if (!m_pInstance) return false;
    *pPosition = *m_pInstance->GetPosition();
    return true;
}

void XEmitterEntity::Start(XParticleEmitter* d, int32_t id, uint8_t scene, ParticleService* pService)
{
    m_pDescription = d;
    m_iEmitterId = id;
    QimPtr<XParticleSet> particles = QimNewContainer<XParticleSet>();
    d->SetParticleSet(particles);
    if (XGraphicalResourceManager* resources = GetGraphicalResourceManager())
        resources->CreateInstance(d->GetGraphicalResource().c_str(), m_pInstance.Receive(), scene, 0);
    XShape* shape = GetDrawnShape();
    if (shape) shape->SetGeometry(particles);
    if (d->GetInitialSize() - d->GetInitialSizeDeviation() < kSmallestBirthSize)
        d->SetInitialSizeDeviation(d->GetInitialSize() - kSmallestBirthSize);

    m_eKind = KindOf(d);
    const float now = static_cast<float>(pService->GetClock()) / 1000.0f;
    const ParticleServiceView view = pService->GetView();
    switch (m_eKind) {
    case kEmitterKindBasic: CreateBasicState(static_cast<XBasicEmitter*>(d), now, &view); break;
    case kEmitterKindMissileTrail: CreateMissileTrailState(static_cast<XMissileTrailEmitter*>(d), now, &view); break;
    case kEmitterKindSnow: CreateSnowState(static_cast<XSnowEmitter*>(d), now, &view); break;
    case kEmitterKindNone: break;
    }
    if (BaseEmitterState* s = d->GetState()) pService->AddParticleBytes(s->m_BudgetBytes);

    if (shape) {
        const XMath::XBoundSphere& root = static_cast<XCustomInstance*>(m_pInstance.get())->GetGraph()->GetBounds();
        shape->SetBounds({root.x, root.y, root.z, d->GetBoundsSphereRadius()});
    }
    m_bStarted = true;
}

void XEmitterEntity::CreateChildren(XDynArray<IXEmitterChild*>& children, XParticleEmitter* pDescription,
                                    ParticleService* pService)
{
    if (!pDescription) return;
    for (uint32_t i = 0; i < children.GetCount(); ++i) {
        // The service's list runs the child; this reference keeps it valid for the state,
        // which reaches it by plain pointer until this entity ends.
        XEmitterEntity* child = pService->CreateEmitter(pDescription, nullptr, nullptr, 255);
        if (!child) continue;
        child->m_pDescription->SetEmitterStaysAliveWhenExpired(true);
        child->SetActive(false);
        children[i] = child;
    }
}

void XEmitterEntity::ExpireChildren()
{
    BaseEmitterState* s = m_pDescription->GetState();
    for (XDynArray<IXEmitterChild*>* children : {&s->m_SecondaryEmitters, &s->m_DeathEmitters})
        for (IXEmitterChild* c : *children) {
            if (!c) continue;
            auto* child = static_cast<XEmitterEntity*>(c);
            child->m_pDescription->SetEmitterStaysAliveWhenExpired(false);
            child->SetLifeSpan(0.0f);
        }
}

void XEmitterEntity::ReleaseChildren()
{
    BaseEmitterState* s = m_pDescription ? m_pDescription->GetState() : nullptr;
    if (!s) return;
    for (XDynArray<IXEmitterChild*>* children : {&s->m_SecondaryEmitters, &s->m_DeathEmitters})
        for (IXEmitterChild*& c : *children) {
            IXEmitterChild* child = c;
            c = nullptr;
            if (child) static_cast<XEmitterEntity*>(child)->Release();
        }
}

void XEmitterEntity::Update(uint32_t timeMs, ParticleService* pService)
{
    XParticleEmitter* d = m_pDescription;
    BaseEmitterState* s = d ? d->GetState() : nullptr;
    if (!s) return;
    if (pService && !m_bChildrenCreated) {
        m_bChildrenCreated = true;
        CreateChildren(s->m_SecondaryEmitters, d->GetSecondaryEmitter(), pService);
        CreateChildren(s->m_DeathEmitters, d->GetDeathEmitter(), pService);
    }
    if (s->m_Finished) {
        m_bRemoved = true;
        ExpireChildren();
    } else if (m_bKillRequested) {
        // Children go with their parent, whatever made it go.
        ExpireChildren();
    }
    if (d->GetEmitterUsesWorldSpace())
        if (XShape* shape = GetDrawnShape()) {
            const XMath::XVector3f at = Translation(*d->GetEmitterXForm());
            shape->SetBounds({at.x, at.y, at.z, d->GetBoundsSphereRadius()});
        }
    const ParticleServiceView view = pService ? pService->GetView() : ParticleServiceView{};
    const ParticleServiceView* pView = pService ? &view : nullptr;
    switch (m_eKind) {
    case kEmitterKindBasic: UpdateBasicState(static_cast<XBasicEmitter*>(d), timeMs, pView); break;
    case kEmitterKindMissileTrail: UpdateMissileTrailState(static_cast<XMissileTrailEmitter*>(d), timeMs, pView); break;
    case kEmitterKindSnow: UpdateSnowState(static_cast<XSnowEmitter*>(d), timeMs, pView); break;
    case kEmitterKindNone: break;
    }
    if (s->m_LiveCount > s->m_PeakLiveCount) s->m_PeakLiveCount = s->m_LiveCount;
}

void XEmitterEntity::SetActive(bool bActive)
{
    if (m_bRemoved || !m_pDescription) return;
    XParticleEmitter* d = m_pDescription;
    d->SetActive(bActive);
    BaseEmitterState* s = d->GetState();
    if (!s) return;
    if (bActive && d->GetLifeSpan() > 0.0f && s->m_ExpiryTime < s->m_Now) s->m_ExpiryTime = s->m_Now + d->GetLifeSpan();
    XMath::XVector3f at;
    if (m_eKind == kEmitterKindMissileTrail && GetCurrentPosition(&at))
        static_cast<MissileTrailEmitterState*>(s)->m_LastPosition = at;
}

void XEmitterEntity::SetLifeSpan(float seconds)
{
    if (m_bRemoved || !m_pDescription) return;
    m_pDescription->SetLifeSpan(seconds);
    BaseEmitterState* s = m_pDescription->GetState();
    if (!s) return;
    // Without a service the state's own time stands in for the clock.
    const ParticleService* service = ParticleService::GetInstance();
    const float now = service ? static_cast<float>(service->GetClock()) / 1000.0f : s->m_Now;
    s->m_ExpiryTime = now + seconds;
}

void XEmitterEntity::SetPosition(const XMath::XVector3f* pPosition)
{
    if (m_bRemoved || !m_pDescription || !pPosition) return;
    if (m_pDescription->GetEmitterUsesWorldSpace()) {
        XMath::XMatrix43f m = *m_pDescription->GetEmitterXForm();
        m.m[3][0] = pPosition->x;
        m.m[3][1] = pPosition->y;
        m.m[3][2] = pPosition->z;
        m_pDescription->SetEmitterXForm(&m);
    } else if (m_pInstance) {
        m_pInstance->SetPosition(pPosition, 0);
    }
}

void XEmitterEntity::SetRotation(const XMath::XVector3f* pAngles)
{
    if (m_bRemoved || !m_pDescription || !pAngles) return;
    if (m_pDescription->GetEmitterUsesWorldSpace()) {
        XMath::XMatrix3f rotation;
        BuildEulerRotation(*pAngles, kRotateOrderXYZ, rotation);
        XMath::XMatrix43f m = *m_pDescription->GetEmitterXForm();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m.m[r][c] = rotation.m[r][c];
        m_pDescription->SetEmitterXForm(&m);
    } else if (m_pInstance) {
        m_pInstance->SetRotation(pAngles, 0);
    }
    m_LastRotation = *pAngles;
}

void XEmitterEntity::SetWindVector(const XMath::XVector3f* pWind)
{
    if (m_bRemoved || !m_pDescription || !pWind) return;
    m_pDescription->SetWindVector(pWind);
}

void XEmitterEntity::ResetPeakLiveCount()
{
    if (BaseEmitterState* s = m_pDescription ? m_pDescription->GetState() : nullptr) s->m_PeakLiveCount = 0;
}

int32_t XEmitterEntity::GetParticleCount() const
{
    const BaseEmitterState* s = m_pDescription ? m_pDescription->GetState() : nullptr;
    return m_bRemoved || !s ? 0 : s->m_LiveCount;
}

bool XEmitterEntity::IsActive() const { return !m_bRemoved && m_pDescription && m_pDescription->GetActive(); }
