/*
 * Prepares a body with its mesh, sound and collision record once, then switches it in and out of
 * the match. Init leaves it without collision, Place loads the model and turns collision on, and
 * Remove reverses both and parks it far away. While it is placed, Update watches for the water
 * surface, OnCollide for hard knocks, and FrameUpdate copies the position to the drawn instance.
 * Only the owner index is saved here, ahead of the physics state.
 */
#include "game/actors/pellum/Gravestone.h"

#include <cstdio>
#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"

QIM_DEFINE_GUID(CLSID_Gravestone, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x3A);

QIM_BEGIN_INTERFACE_MAP(Gravestone)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Gravestone, CollidableEntity, &CLSID_Gravestone)

Gravestone::Gravestone()
{
    m_Owner.uGuard = m_Owner.uGuardEnd = kStateGuardWord;
    m_Owner.v = 0;
}

Gravestone::~Gravestone() = default;

void Gravestone::Init()
{
    CollidableEntity::Init();
    m_pMesh = static_cast<BaseMesh*>(CreateTaskObject(CLSID_BaseMesh));
    if (m_pMesh) {
        m_pMesh->Init();
        g_pTaskMan->AddTask(this, m_pMesh.get());
    }
    // A point of a box: the collision manager gives it the radius 0.
    CollisionRecord rec{};
    rec.uType = kCollideGravestone;
    rec.uFlags = kCollideLandscape;
    rec.vOffset[1] = 0.5f;
    // The centre sits half a unit above the position, in line with the offset, so the record
    // agrees with the body before its first move.
    rec.vCentre[1] = GetPosition()[1] + 0.5f;
    AddCollisionRecord(rec);
    // An unplaced stone must not be hit or land anywhere; Place turns this on again.
    SetCollisionEnabled(false);
    State& s = GetState();
    s.flags.v |= kBodySubclass;
    s.mass.v = PellumMan::Tweaks().fGraveMass;
    s.bounce.v = PellumMan::Tweaks().fGraveRestitution;
    m_pSound = BaseSound::CreateAttached(kCrossImpact, SoundBankMan::FindBank("Misc"), false, this);
    if (m_pSound) m_pSound->SetFollowId(GetTrackedId());
    m_Owner.v = 0;
}

void Gravestone::Place(uint32_t style)
{
    if (!m_pMesh) return;
    // Style 2 gives "G3". The name is set only while it is empty.
    if (m_pMesh->GetName()[0] == '\0') {
        char name[16];
        std::snprintf(name, sizeof name, "G%u", style + 1);
        m_pMesh->SetMesh(name);
    }
    m_pMesh->LoadMesh(7);
    m_pMesh->PlayAnim(m_pMesh->FindAnim("GraveBob"), BaseMesh::kModeLoop, false, 1.0f, 0);
    SetCollisionEnabled(true);
}

bool Gravestone::IsPlaced() const { return m_pMesh && m_pMesh->IsLoaded(); }

void Gravestone::Remove()
{
    // Releases the instance but keeps the mesh object and its name, so a later Place can load it
    // again.
    if (m_pMesh) m_pMesh->ReleaseInstance();
    SetPositionXY(false, -999, -999);
    SetCollisionEnabled(false);
}

uint32_t Gravestone::Update(uint32_t now)
{
    CollidableEntity::Update(now);
    // Went under the surface during this tick.
    const float level = WaterMan::GetLevel();
    // Needs both heights so that the splash comes once: with the level at 10, a step from 10.5 to
    // 9.5 splashes, the next from 9.5 to 8.5 does not.
    if (WaterMan* water = WaterMan::GetInstance(); water && level > GetPosition()[1] && level <= GetPreviousPosition()[1]) {
        const uint32_t r = LogicRandomBelow(2, "GraveSplash");
        AppLink::PlaySample(SoundBankMan::FindBank("Misc"), r != 0 ? kSplish : kSplash);
        const float* p = GetPosition();
        water->Splash({p[0], p[1], p[2]});
    }
    return 20;
}

void Gravestone::OnCollide(CollidableEntity* pOther, const float* pVelocity)
{
    CollidableEntity::OnCollide(pOther, pVelocity);
    if (!m_pSound || !pVelocity) return;
    const float* v = GetVelocity();
    // The dot product is strongly negative when the two velocities oppose each other: (0, -12, 0)
    // against (0, 10, 0) gives -120 and knocks. A sound still playing is not restarted.
    if (v[0] * pVelocity[0] + v[1] * pVelocity[1] + v[2] * pVelocity[2] < -100.0f && !m_pSound->IsPlaying()) m_pSound->Play();
}

uint32_t Gravestone::FrameUpdate(uint32_t)
{
    XMeshInstance* instance = m_pMesh ? m_pMesh->GetInstance() : nullptr;
    if (!instance) return 0;
    const float* p = GetPosition();
    // Owner 3 is drawn at depth -0.3, so stones standing on one spot do not share a depth.
    const XMath::XVector3f at{p[0], p[1], -0.1f * float(m_Owner.v)}, turn{0, 0, 0}, scale{2, 2, 2};
    instance->SetPosition(&at, 0);
    instance->SetRotation(&turn, 0);
    instance->SetScale(&scale, 0);
    instance->SetVisible(true);
    return 0;
}

uint32_t Gravestone::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Owner);
    return sizeof m_Owner + CollidableEntity::SaveState(pBuffer + sizeof m_Owner);
}

uint32_t Gravestone::LoadState(const uint8_t* pBuffer)
{
    m_Owner = ReadStateBlock<Guarded<uint32_t>>(pBuffer);
    return sizeof m_Owner + CollidableEntity::LoadState(pBuffer + sizeof m_Owner);
}

bool Gravestone::CheckState(const uint8_t* pBuffer)
{
    const Guarded<uint32_t> owner = ReadStateBlock<Guarded<uint32_t>>(pBuffer);
    // Besides the guards, the owner must be a valid creature index.
    if (owner.uGuard != kStateGuardWord || owner.uGuardEnd != kStateGuardWord || owner.v >= PellumMan::kMaxPellums) return false;
    return CollidableEntity::CheckState(pBuffer + sizeof owner);
}
