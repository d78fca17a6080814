#include "game/world/BaseMesh.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/data/setup/DeviceQueries.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_BaseMesh, 0x3C9E51A2, 0x7B04, 0x4D6F, 0xA1, 0x58, 0x2E, 0x93, 0x0D, 0x47, 0xB6, 0x1C);

QIM_BEGIN_INTERFACE_MAP(BaseMesh)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseMesh, BaseEntity, &CLSID_BaseMesh)

namespace {

// Models that have lighter versions for weak devices and network play.
constexpr const char* kLightModels[] = {"Manhattan", "Medieval", "Sport", "Construction", "England",
                                        "Warzone",   "Arctic",   "London", "Hawaii", "Space",
                                        "Hell",      "Jungle",   "Cheese", "Vidar"};

bool HasLightVersion(const char* pName)
{
    for (const char* n : kLightModels)
        if (std::strcmp(n, pName) == 0) return true;
    return false;
}

bool LowGraphics()
{
    if (SaveStore::GetInstance()->GetBool("bLowGFX")) return true;
    // Every peer of a network match shows the lighter scenery a weak device can keep up with.
    const NetworkMan* net = NetworkMan::GetInstance();
    return net && !net->TestFlag(kNetworkIdle) && !IsHiFiDevice();
}

uint32_t NowOrTickClock(uint32_t now, bool tickClock)
{
    return tickClock && g_pTaskMan ? g_pTaskMan->m_uTickTime : now;
}

}  // namespace

QimPtr<XMeshInstance> CreateMeshInstance(const char* pName, uint8_t scene)
{
    QimPtr<IXResourceInstance> made;
    if (QimHelp::CreateResourceInstance(pName, made.Receive(), scene) < 0 || !made) return nullptr;
    if (made->GetKind() != kResourceMesh) return nullptr;
    return static_cast<XMeshInstance*>(made.get());
}

BaseMesh::BaseMesh()
{
    // The task factory fills the object with 0xFA; a mesh made otherwise must save the same
    // padding bytes.
    std::memset(&m_State, 0xFA, sizeof(m_State));
    for (uint32_t* w : {&m_State.uReserved0, &m_State.uReserved12}) *w = kStateGuardWord;
    for (uint32_t* pair : {m_State.auReserved1, m_State.auReserved2, m_State.auReserved3, m_State.auReserved4,
                           m_State.auReserved5, m_State.auReserved6, m_State.auReserved7, m_State.auReserved8,
                           m_State.auReserved9, m_State.auReserved10, m_State.auReserved11})
        pair[0] = pair[1] = kStateGuardWord;
    const float unset = std::bit_cast<float>(kStateGuardWord);
    m_State.m_fTime = m_State.m_fSpeed = m_State.m_fLength = m_State.m_fScale = unset;
    std::memset(m_szSavedName, 0, sizeof(m_szSavedName));
}

BaseMesh::~BaseMesh() = default;

void BaseMesh::Init()
{
    std::memset(m_State.m_szName, 0, kNameSize);
    m_State.m_uFlags = m_State.m_uMode = 0;
    m_State.m_fTime = m_State.m_fSpeed = 0.0f;
    m_State.m_uLastUpdate = 0;
    m_State.m_nCurrentAnim = m_nPreviousAnim = kNoAnim;
    m_State.m_bLooped = m_State.m_bUseTickClock = 0;
    m_State.m_nIdleAnim = 0;
    m_State.m_fScale = 1.0f;
    m_bWasLoaded = 0;
    std::memset(m_szSavedName, 0, kNameSize);
}

void BaseMesh::SetMesh(const char* pName)
{
    m_State.m_uFlags |= kFlagNamed;
    m_State.m_nIdleAnim = kIdleLookUp;
    m_State.m_bUseTickClock = 0;
    m_State.m_fScale = 1.0f;
    ReleaseInstance();
    // Zero-filled, so the block's bytes do not depend on an earlier, longer name.
    std::memset(m_State.m_szName, 0, kNameSize);
    if (pName) std::memcpy(m_State.m_szName, pName, strnlen(pName, kNameSize - 1));
    m_bSuspended = 1;
}

void BaseMesh::LoadMesh(uint8_t scene)
{
    if (m_State.m_uFlags & kFlagLoaded) return;
    const char* name = std::strcmp(m_State.m_szName, "Vorsheen") == 0 ? "Cheese" : m_State.m_szName;
    QimPtr<XMeshInstance> made;
    if (HasLightVersion(name) && LowGraphics()) {
        char light[kNameSize + 8];
        std::snprintf(light, sizeof(light), IsHiFiDevice() ? "%sHiFi" : "%sLite", name);
        made = CreateMeshInstance(light, scene);
    }
    if (!made) made = CreateMeshInstance(name, scene);
    if (!made) {
        // No bundle has it: the mesh stays unloaded (and suspended) rather than drawing nothing
        // through an instance it does not have.
        WriteDebugOutputF("BaseMesh::LoadMesh no model \"%s\"\n", name);
        return;
    }
    m_pInstance = made;
    const XMath::XVector3f zero = {0.0f, 0.0f, 0.0f};
    const XMath::XVector3f scale = {m_State.m_fScale, m_State.m_fScale, m_State.m_fScale};
    m_pInstance->SetPosition(&zero, 0);
    m_pInstance->SetRotation(&zero, 0);
    m_pInstance->SetScale(&scale, 0);
    m_State.m_uLastUpdate = g_pTaskMan ? g_pTaskMan->m_uGameTime : 0;
    m_State.m_uFlags |= kFlagLoaded;
    PlayIdleAnim();
    m_bSuspended = 0;
}

void BaseMesh::ReleaseInstance()
{
    if (!(m_State.m_uFlags & kFlagLoaded) && !m_pInstance) return;
    RetireCurrentAnim();
    ClearCurrentAnim();
    m_pInstance = nullptr;
    m_State.m_uFlags &= ~kFlagLoaded;
    m_bSuspended = 1;
}

void BaseMesh::RetireCurrentAnim()
{
    if (m_pInstance && IsClip(m_nPreviousAnim) && m_nPreviousAnim != m_State.m_nCurrentAnim)
        m_pInstance->SetAnimWeight(static_cast<uint32_t>(m_nPreviousAnim), 0.0f);
    m_nPreviousAnim = m_State.m_nCurrentAnim;
}

void BaseMesh::ClearCurrentAnim()
{
    m_State.m_nCurrentAnim = kNoAnim;
    m_State.m_fTime = m_State.m_fSpeed = m_State.m_fLength = 0.0f;
    m_State.m_bLooped = 0;
}

bool BaseMesh::IsClip(int32_t clip)
{
    return m_pInstance && clip >= 0 && static_cast<uint32_t>(clip) < m_pInstance->GetAnimCount();
}

void BaseMesh::PlayAnim(int32_t clip, uint32_t mode, bool returnToIdle, float speed, float startTime)
{
    if (!IsClip(clip)) return;
    RetireCurrentAnim();
    m_State.m_nCurrentAnim = clip;
    m_State.m_fTime = startTime;
    m_State.m_fSpeed = speed;
    m_State.m_fLength = m_pInstance->GetAnimLength(static_cast<uint32_t>(clip));
    m_State.m_bLooped = 0;
    m_State.m_uMode = mode | (returnToIdle ? kModeReturnToIdle : 0);
}

void BaseMesh::StopAnim(bool idle)
{
    RetireCurrentAnim();
    ClearCurrentAnim();
    if (idle) PlayIdleAnim();
}

void BaseMesh::PlayIdleAnim()
{
    if (!m_pInstance || m_State.m_nIdleAnim == kNoIdle) return;
    if (m_State.m_nIdleAnim == kIdleLookUp) {
        int32_t found = FindAnim("Breathe");
        if (found == kNoAnim) found = FindAnim("Base");
        m_State.m_nIdleAnim = found == kNoAnim ? kNoIdle : found;
        if (found == kNoAnim) return;
    }
    if (IsClip(m_State.m_nIdleAnim)) m_pInstance->SetAnimClipState(static_cast<uint32_t>(m_State.m_nIdleAnim), 0.0f, 1.0f);
}

int32_t BaseMesh::FindAnim(const char* pName)
{
    uint32_t clip = 0;
    if (!m_pInstance || m_pInstance->FindAnimClip(pName, &clip) < 0) return kNoAnim;
    return static_cast<int32_t>(clip);
}

float BaseMesh::GetAnimLength(int32_t clip)
{
    return IsClip(clip) ? m_pInstance->GetAnimLength(static_cast<uint32_t>(clip)) : 0.0f;
}

bool BaseMesh::HasAnimLooped()
{
    if (!(m_State.m_uMode & kModeLoop)) return false;
    const bool looped = m_State.m_bLooped != 0;
    m_State.m_bLooped = 0;
    return looped;
}

void BaseMesh::SetAnimTime(bool hold, float time)
{
    m_State.m_fTime = time;
    if (hold) m_State.m_fSpeed = 0.0f;
}

void BaseMesh::SetScale(float scale)
{
    m_State.m_fScale = scale;
    if (!m_pInstance) return;
    const XMath::XVector3f s = {scale, scale, scale};
    m_pInstance->SetScale(&s, 0);
}

void BaseMesh::SetTextureOverride(XSimpleShader* pShader)
{
    if (m_pInstance) m_pInstance->SetPaperClipShader(pShader);
}

XSimpleShader* BaseMesh::GetTextureOverride() { return m_pInstance ? m_pInstance->GetPaperClipShader() : nullptr; }

uint32_t BaseMesh::Update(uint32_t now)
{
    if (!m_pInstance) return 1;
    State& s = m_State;
    const uint32_t clock = NowOrTickClock(now, s.m_bUseTickClock != 0);
    if (m_nPreviousAnim != kNoAnim && m_nPreviousAnim != s.m_nCurrentAnim) {
        if (IsClip(m_nPreviousAnim)) m_pInstance->SetAnimWeight(static_cast<uint32_t>(m_nPreviousAnim), 0.0f);
        m_nPreviousAnim = kNoAnim;
        if (s.m_uMode & kModeReturnToIdle) PlayIdleAnim();
    }
    if (IsClip(s.m_nCurrentAnim)) {
        const uint32_t clip = static_cast<uint32_t>(s.m_nCurrentAnim);
        const float elapsed = clock > s.m_uLastUpdate ? static_cast<float>(clock - s.m_uLastUpdate) / 1000.0f : 0.0f;
        s.m_fTime += elapsed * s.m_fSpeed;
        // Only a speed no owner gives (a damaged block's) carries the time past every float;
        // the clip starts again rather than keeping a time no snapshot check would take.
        if (!std::isfinite(s.m_fTime)) s.m_fTime = 0.0f;
        bool ended = false;
        if (s.m_fSpeed > 0.0f && s.m_fTime >= s.m_fLength) {
            if (!(s.m_uMode & kModeLoop)) {
                m_pInstance->SetAnimClipState(clip, s.m_fLength, 1.0f);
                m_nPreviousAnim = s.m_nCurrentAnim;
                ClearCurrentAnim();
                ended = true;
            } else {
                // The remainder is exact, so every device lands on the same time however many
                // lengths were passed, and a time far past the length cannot stall the wrap;
                // a clip without length starts again.
                s.m_fTime = s.m_fLength > 0.0f ? std::fmod(s.m_fTime, s.m_fLength) : 0.0f;
                s.m_bLooped = 1;
            }
        }
        if (!ended) m_pInstance->SetAnimClipState(clip, s.m_fTime, 1.0f);
    }
    s.m_uLastUpdate = clock;
    return 1;
}

uint32_t BaseMesh::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t BaseMesh::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

// A clock or scale that is not a number would stay so for ever and pose the model nowhere.
// Clip indices are not refused here: the model they belong to is known only after the load,
// and those it does not have are dropped then.
bool BaseMesh::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    for (float f : {s.m_fTime, s.m_fSpeed, s.m_fLength, s.m_fScale})
        if (!std::isfinite(f)) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void BaseMesh::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    BaseEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

void BaseMesh::PreRestore()
{
    RetireCurrentAnim();
    m_bWasLoaded = (m_State.m_uFlags & kFlagLoaded) != 0;
    std::memcpy(m_szSavedName, m_State.m_szName, kNameSize);
}

void BaseMesh::PostRestore()
{
    PushLoadingPhase();
    State& s = m_State;
    const bool loaded = (s.m_uFlags & kFlagLoaded) != 0;
    if (std::memchr(s.m_szName, 0, kNameSize) == nullptr) {
        WriteDebugOutputF("BaseMesh::PostRestore model name without an end, left unloaded\n");
        std::memset(s.m_szName, 0, kNameSize);
        s.m_uFlags |= kFlagLoaded;  // so that a kept instance goes as well
        ReleaseInstance();
    } else if (loaded && (!m_bWasLoaded || std::strcmp(m_szSavedName, s.m_szName) != 0)) {
        // Loaded anew; a model swapped since the snapshot is swapped back, or the old one
        // would show. The snapshot's clip goes on in the new instance.
        // The advance goes on from the snapshot's clock, as on the device that took it.
        const uint32_t lastUpdate = s.m_uLastUpdate;
        m_pInstance = nullptr;
        m_nPreviousAnim = kNoAnim;
        s.m_uFlags &= ~kFlagLoaded;
        LoadMesh(kResourceScene);
        s.m_uLastUpdate = lastUpdate;
        if (!m_pInstance) {
            ClearCurrentAnim();
            m_bSuspended = 1;
        }
    } else if (!loaded && m_bWasLoaded) {
        // Only the instance goes: the block stays the snapshot's, byte for byte.
        m_pInstance = nullptr;
        m_nPreviousAnim = kNoAnim;
        m_bSuspended = 1;
    } else if (m_pInstance) {
        SetScale(s.m_fScale);
    }
    // Indices of the snapshot's model that this one does not have play nothing.
    if (s.m_nCurrentAnim != kNoAnim && !IsClip(s.m_nCurrentAnim)) ClearCurrentAnim();
    if (s.m_nIdleAnim < kNoIdle || (m_pInstance && s.m_nIdleAnim >= 0 && !IsClip(s.m_nIdleAnim)))
        s.m_nIdleAnim = kIdleLookUp;
    if (!IsClip(m_nPreviousAnim)) m_nPreviousAnim = kNoAnim;
    PopLoadingPhase();
}
