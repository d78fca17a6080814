/*
 * Runs a match's scenery as a task with two children, the model and the particle manager. Init
 * makes both and looks up the clips, Build then adds the theme's emitters and moves the model to
 * its final place, and Update switches from the sudden-death clip to its loop and puts the model
 * back if a restore moved it. The sudden-death clock sits in m_State and travels with the
 * snapshots, while m_bSuddenDeathStarted does not, so PostRestore brings it in line with the turn
 * logic. The earthquake code draws logic random numbers, so its order of work must be the same on
 * all peers.
 */
#include "game/world/background/BaseBackground.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/actors/crates/Crate.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/setup/ThemeRecord.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/background/MiniEmitterMan.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_BaseBackground, 0x2C94F1A8, 0x63B7, 0x4E05, 0xB1, 0x8D, 0x5F, 0x20, 0xE6, 0x7A, 0x43, 0x9C);
QIM_DEFINE_GUID(CLSID_CheeseBackground, 0x5E0B7C31, 0x9A42, 0x4F1D, 0x8E, 0x63, 0x17, 0xC4, 0x2B, 0x90, 0x5D, 0xA1);
QIM_DEFINE_GUID(CLSID_ManhattanBackground, 0x5E0B7C32, 0x9A42, 0x4F1D, 0x8E, 0x63, 0x17, 0xC4, 0x2B, 0x90, 0x5D, 0xA1);
QIM_DEFINE_GUID(CLSID_MedievalBackground, 0x5E0B7C33, 0x9A42, 0x4F1D, 0x8E, 0x63, 0x17, 0xC4, 0x2B, 0x90, 0x5D, 0xA1);
QIM_DEFINE_GUID(CLSID_ConstructionBackground, 0x5E0B7C34, 0x9A42, 0x4F1D, 0x8E, 0x63, 0x17, 0xC4, 0x2B, 0x90, 0x5D, 0xA1);
QIM_DEFINE_GUID(CLSID_SportBackground, 0x5E0B7C35, 0x9A42, 0x4F1D, 0x8E, 0x63, 0x17, 0xC4, 0x2B, 0x90, 0x5D, 0xA1);

QIM_BEGIN_INTERFACE_MAP(BaseBackground)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseBackground, BaseEntity, &CLSID_BaseBackground)

QIM_BEGIN_INTERFACE_MAP(CheeseBackground)
QIM_CHAIN_ENTRY(BaseBackground)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CheeseBackground, BaseBackground, &CLSID_CheeseBackground)
QIM_BEGIN_INTERFACE_MAP(ManhattanBackground)
QIM_CHAIN_ENTRY(BaseBackground)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ManhattanBackground, BaseBackground, &CLSID_ManhattanBackground)
QIM_BEGIN_INTERFACE_MAP(MedievalBackground)
QIM_CHAIN_ENTRY(BaseBackground)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MedievalBackground, BaseBackground, &CLSID_MedievalBackground)
QIM_BEGIN_INTERFACE_MAP(ConstructionBackground)
QIM_CHAIN_ENTRY(BaseBackground)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ConstructionBackground, BaseBackground, &CLSID_ConstructionBackground)
QIM_BEGIN_INTERFACE_MAP(SportBackground)
QIM_CHAIN_ENTRY(BaseBackground)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SportBackground, BaseBackground, &CLSID_SportBackground)

namespace {

constexpr float kPi = 3.14159265f;
// The loop takes over this much before the sudden-death clip would end.
constexpr uint32_t kLoopLead = 100;
// At most this many creatures are thrown by one jolt, after at most this many picks.
constexpr uint32_t kMaxJolted = 6;
constexpr uint32_t kMaxJoltPicks = 100;

// Having no network manager counts as idle, so a purely local game takes the same branches as an
// idle connection.
bool NetworkIdle()
{
    const NetworkMan* net = NetworkMan::GetInstance();
    return !net || net->TestFlag(kNetworkIdle);
}

// The record keeps floats as raw 32-bit words. The bits are reinterpreted, not converted:
// 0x3F800000 reads as 1.0, not as 1065353216.0.
float Word(const AmbientEmitterDesc& d, uint32_t i) { return std::bit_cast<float>(d.auWords[i]); }

// The lowest byte becomes the first component: 0xFF804020 gives 0x20, 0x40, 0x80, 0xFF.
XMath::XColor4ub Colour(uint32_t word)
{
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
            static_cast<uint8_t>(word >> 24)};
}

// Made by class id, initialised and added as a child of the parent, outside the turn snapshots.
template <class T>
QimPtr<T> AddChild(TaskObject* pParent, const GUID& clsid)
{
    QimPtr<T> child(static_cast<T*>(CreateTaskObject(clsid)));
    if (!child) return child;
    child->Init();
    // A child the task tree refuses is dropped and null is returned, so a caller never holds one
    // that is not in the tree.
    if (!g_pTaskMan || QIM_FAILED(g_pTaskMan->AddTask(pParent, child))) return nullptr;
    child->m_uGroups &= static_cast<uint8_t>(~kTaskGroupTurn);
    return child;
}

// An upward throw: within 90 degrees of straight up, of length s.
void JoltImpulse(float s, float* pImpulse)
{
    // The angle is measured from straight up. A random 0.5 gives 0 and the impulse (0, s, 0); 0.75
    // gives 45 degrees and about (-0.71 s, 0.71 s, 0).
    const float a = LogicRandomFloat("Jolt") * kPi - kPi / 2.0f;
    float sine = 0.0f, cosine = 0.0f;
    XMath::SinCos(a, sine, cosine);
    pImpulse[0] = -sine * s;
    pImpulse[1] = cosine * s;
    pImpulse[2] = 0.0f;
}

}  // namespace

BaseBackground::BaseBackground()
{
    // The task factory fills the object with 0xFA; a background made otherwise must save the
    // same padding bytes.
    std::memset(&m_State, 0xFA, sizeof(m_State));
    // The named fields are set after the fill, which would otherwise overwrite them. Only the
    // three padding bytes keep 0xFA.
    m_State.uReserved0 = m_State.auReserved1[0] = m_State.auReserved1[1] = m_State.uReserved2 = kStateGuardWord;
    m_State.m_uSuddenDeathStart = 0;
    m_State.m_bLoopStarted = 0;
}

BaseBackground::~BaseBackground() = default;

void BaseBackground::Init()
{
    // Only names of the theme table make model names: a set-up naming no theme gets the first.
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetMatchTheme("BaseBackground") : nullptr;
    const char* name = theme ? theme->Name : "";

    m_pScenery = AddChild<BaseMesh>(this, CLSID_BaseMesh);
    // Reset before the mesh is tested: with no mesh the clips stay -1, and StartSuddenDeath then
    // does nothing.
    m_nSuddenDeathClip = m_nSuddenDeathLoopClip = -1;
    m_fSuddenDeathLength = 0.0f;
    if (BaseMesh* mesh = m_pScenery.get()) {
        mesh->SetMesh(name);
        mesh->LoadMesh(BaseMesh::kResourceScene);
        if (!mesh->IsLoaded())
            WriteDebugOutputF("BaseBackground: no scenery model \"%s\", no clips and no sudden-death animation\n", name);
        m_nSuddenDeathClip = mesh->FindAnim("SD");
        if (m_nSuddenDeathClip >= 0) {
            // The length is in seconds; Update multiplies it by 1000 to compare it with the game
            // clock.
            m_fSuddenDeathLength = mesh->GetAnimLength(m_nSuddenDeathClip);
            m_nSuddenDeathLoopClip = mesh->FindAnim("SDLoop");
        }
        // In network play the game clock is held at times; the scenery keeps moving.
        if (!NetworkIdle()) mesh->m_State.m_bUseTickClock = 1;
        m_vPlacement[0] = kInitialX, m_vPlacement[1] = -0.0f, m_vPlacement[2] = kInitialZ;
        m_vScale[0] = m_vScale[1] = m_vScale[2] = 1.0f;
        if (XMeshInstance* instance = mesh->GetInstance()) {
            const XMath::XVector3f at = {m_vPlacement[0], m_vPlacement[1], m_vPlacement[2]};
            const XMath::XVector3f scale = {1.0f, 1.0f, 1.0f};
            instance->SetPosition(&at, 0);
            instance->SetScale(&scale, 0);
        }
        const int32_t idle = mesh->FindAnim("Idle");
        // The idle clip is decoration, so during network play only the hi-fi devices run it; with
        // the network idle every device does.
        if (idle >= 0 && (NetworkIdle() || IsHiFiDevice())) mesh->PlayAnim(idle, BaseMesh::kModeLoop, false, 1.0f, 0.0f);
    }
    m_pEmitters = AddChild<MiniEmitterMan>(this, CLSID_MiniEmitterMan);

    m_bSuddenDeathStarted = false;
    m_bOverlay = false;
    m_State.m_uSuddenDeathStart = 0;
    m_State.m_bLoopStarted = 0;
}

// The emitters are made before the model is moved, because their anchor nodes are read while it
// still stands where Init put it. Placing the model first would shift the anchored emitters by the
// theme's offset. A null theme leaves the pose from Init and adds no emitters.
void BaseBackground::Build(const ThemeRecord* pTheme)
{
    m_bOverlay = false;
    if (!pTheme) return;
    BaseMesh* mesh = m_pScenery.get();
    XMeshInstance* instance = mesh ? mesh->GetInstance() : nullptr;

    // Hi-fi devices get the particles in any match. Other devices get them only while the network
    // is idle and bLowGFX is off.
    const bool wanted = IsHiFiDevice() || (NetworkIdle() && !SaveStore::GetInstance()->GetBool("bLowGFX"));
    // A record that claims more than 8 emitters is cut to 8, so a count of 12 still reads indices
    // 0 to 7.
    const uint32_t count = std::min<uint32_t>(pTheme->NumEmitters, 8);
    for (uint32_t i = 0; wanted && m_pEmitters && i < count; ++i) {
        const AmbientEmitterDesc& d = pTheme->Emitters[i];
        float ax = 0.0f, ay = 0.0f, az = 0.0f;
        // Without an anchor name the offsets stay 0 and the record's positions are used as they
        // stand.
        if (d.AnchorNode[0]) {
            // The name may fill its field without an end.
            char node[sizeof(d.AnchorNode) + 1] = {};
            std::memcpy(node, d.AnchorNode, sizeof(d.AnchorNode));
            XMath::XMatrix43f m;
            if (!instance || QIM_FAILED(instance->GetNodeMatrix(node, &m))) {
                WriteDebugOutputF("BaseBackground: no anchor \"%s\" in the scenery, emitter %u dropped\n", node, i);
                continue;
            }
            // Row 3 of the matrix is the translation, which is the anchor's position.
            ax = m.m[3][0], ay = m.m[3][1], az = m.m[3][2];
        }
        // Word 2 is the scene number and is passed on as an integer, unlike the float words below.
        MiniEmitter* e = m_pEmitters->CreateEmitter(d.auWords[2]);
        if (!e) continue;
        char sprites[sizeof(d.SpriteSet) + 1] = {};
        std::memcpy(sprites, d.SpriteSet, sizeof(d.SpriteSet));
        e->m_strSpriteSet = XString(sprites);
        e->m_uColourStart = Colour(d.auWords[0]);
        e->m_uColourEnd = Colour(d.auWords[1]);
        // The record lists the z limits maximum first but the x limits minimum first. With an
        // anchor at z -280, a stored maximum of 50 becomes -230.
        e->m_fZMax = Word(d, 3) + az;
        e->m_fZMin = Word(d, 4) + az;
        e->m_fXMin = Word(d, 5) + ax;
        e->m_fXMax = Word(d, 6) + ax;
        e->m_fSpawnY = Word(d, 7) + ay;
        e->m_fTopY = Word(d, 8);
        e->m_fSpeed = Word(d, 9);
        e->m_fWindFactor = Word(d, 10);
        e->m_fInterval = Word(d, 11);
        e->m_fSize = Word(d, 12);
        e->m_fGrowth = Word(d, 13);
        e->m_fSpinMin = Word(d, 14);
        e->m_fSpinMax = Word(d, 15);
        e->m_fAccelMin = Word(d, 16);
        e->m_fAccelMax = Word(d, 17);
        e->m_fColourRate = Word(d, 18);
        e->m_fAlphaRate = Word(d, 19);
        // The record holds degrees and the emitter takes radians: 90 becomes about 1.571.
        e->m_fSpread = Word(d, 20) * kPi / 180.0f;
        e->m_fGravity = Word(d, 21);
        e->m_fEmitTime = Word(d, 22);
        e->Init();
    }

    const float s = pTheme->fBackgroundScale;
    const bool tall = IsWidescreenIPhone();
    // The theme's offset replaces the initial position and is not added to it. On a tall screen a
    // scale of 2 becomes 2.36 across and 2.32 up, while depth stays 2.
    std::memcpy(m_vPlacement, pTheme->vBackgroundOffset, sizeof(m_vPlacement));
    m_vScale[0] = tall ? s * kTallScaleX : s;
    m_vScale[1] = tall ? s * kTallScaleY : s;
    m_vScale[2] = s;
    // The members above are filled even without an instance, so Update can apply them once there
    // is one.
    if (instance) {
        const XMath::XVector3f at = {m_vPlacement[0], m_vPlacement[1], m_vPlacement[2]};
        const XMath::XVector3f scale = {m_vScale[0], m_vScale[1], m_vScale[2]};
        instance->SetPosition(&at, 0);
        instance->SetScale(&scale, 0);
    }
}

void BaseBackground::SetClipWeight(int32_t clip, float weight)
{
    XMeshInstance* instance = m_pScenery ? m_pScenery->GetInstance() : nullptr;
    // The sign is tested before the cast, since -1 would turn into a huge unsigned index.
    if (instance && clip >= 0) instance->SetAnimWeight(static_cast<uint32_t>(clip), weight);
}

void BaseBackground::StartSuddenDeath(uint32_t now)
{
    // A repeated call is ignored, so the clock is not restarted. A clip index of 0 or more also
    // proves that m_pScenery exists, as Init finds clips only through it; that is why it is used
    // below without a test.
    if (!m_bSuddenDeathEnabled || m_bSuddenDeathStarted || m_nSuddenDeathClip < 0) return;
    SetClipWeight(m_nSuddenDeathClip, 1.0f);
    m_pScenery->PlayAnim(m_nSuddenDeathClip, 0, false, 1.0f, 0.0f);
    m_bSuddenDeathStarted = true;
    // Storing the start 100 ms early brings the loop forward. For a 4 second clip started at 10000
    // the stored start is 9900, and Update switches on the first tick after 13900 instead of
    // 14000.
    m_State.m_uSuddenDeathStart = now - kLoopLead;
}

uint32_t BaseBackground::Update(uint32_t now)
{
    if (m_bSuddenDeathStarted && m_bSuddenDeathEnabled && !m_State.m_bLoopStarted &&
        static_cast<float>(m_State.m_uSuddenDeathStart) + m_fSuddenDeathLength * 1000.0f < static_cast<float>(now) &&
        m_nSuddenDeathClip >= 0) {
        // Set first so that the switch happens once. The flag is part of m_State, so a snapshot
        // taken before the switch lets it happen again after a restore.
        m_State.m_bLoopStarted = 1;
        m_pScenery->PlayAnim(m_nSuddenDeathLoopClip, BaseMesh::kModeLoop, false, 1.0f, 0.0f);
        // The weights are swapped so that the loop shows and the finished clip no longer adds to
        // the pose.
        SetClipWeight(m_nSuddenDeathLoopClip, 1.0f);
        SetClipWeight(m_nSuddenDeathClip, 0.0f);
    }
    // A replay restore of the scenery loads it anew or gives it its own uniform scale; it
    // stands where Build put it again before it is drawn.
    if (XMeshInstance* instance = m_pScenery ? m_pScenery->GetInstance() : nullptr) {
        const XMath::XVector3f* at = instance->GetPosition();
        const XMath::XVector3f* scale = instance->GetScale();
        // Bytes are compared, not values, so 0.0 and -0.0 count as different; the cost is only
        // that the same place is set again.
        if (at && scale &&
            (std::memcmp(at, m_vPlacement, sizeof(m_vPlacement)) != 0 || std::memcmp(scale, m_vScale, sizeof(m_vScale)) != 0)) {
            const XMath::XVector3f p = {m_vPlacement[0], m_vPlacement[1], m_vPlacement[2]};
            const XMath::XVector3f s = {m_vScale[0], m_vScale[1], m_vScale[2]};
            instance->SetPosition(&p, 0);
            instance->SetScale(&s, 0);
        }
    }
    return kGameTickMs;
}

void BaseBackground::Shutdown()
{
    if (m_pScenery) m_pScenery->ReleaseInstance();
}

uint32_t BaseBackground::SaveState(uint8_t* pBuffer)
{
    // The 24 bytes of m_State come first and the base class's block follows. LoadState must read
    // in the same order, and GetStateSize adds up the same two parts.
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t BaseBackground::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

void BaseBackground::PostRestore()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (!m_bSuddenDeathEnabled || !turn) return;
    // The restored turn flags decide whether sudden death is on, since m_bSuddenDeathStarted still
    // tells of the time before the restore.
    const bool started = (turn->GetFlags() & kTurnSuddenDeath) != 0;
    if (m_bSuddenDeathStarted && !started) {
        if (m_nSuddenDeathClip < 0) return;
        // Going back to before sudden death takes both clips out of the pose and plays clip 0
        // once. Clearing the flag below lets StartSuddenDeath work again when its time comes.
        SetClipWeight(m_nSuddenDeathClip, 0.0f);
        SetClipWeight(m_nSuddenDeathLoopClip, 0.0f);
        m_pScenery->PlayAnim(0, 0, false, 1.0f, 0.0f);
        m_bSuddenDeathStarted = false;
    } else if (!m_bSuddenDeathStarted && started) {
        SetClipWeight(m_nSuddenDeathClip, 1.0f);
    }
}

// Both steps draw from the same logic random numbers, so swapping them would give the creatures
// and objects other impulses, and peers have to agree on them.
void BaseBackground::ApplyEarthquakeJolt(float strength)
{
    JoltPellums(strength);
    JoltObjects(strength);
}

void BaseBackground::JoltPellums(float strength)
{
    PellumMan* pellums = PellumMan::GetInstance();
    if (!pellums) return;
    const uint32_t n = pellums->GetNumPellums();
    uint32_t airborne = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Pellum* p = pellums->GetPellum(i);
        if ((p->GetFlags() & PF_ACTIVE) && !p->IsResting()) ++airborne;
    }
    // Creatures already moving count towards the target: with 8 creatures and 2 in motion, at most
    // 4 more are thrown. With no creatures the target is 0 and no random number is drawn.
    const uint32_t target = std::min(n, kMaxJolted);
    for (uint32_t pick = 0; pick < kMaxJoltPicks && airborne < target; ++pick) {
        Pellum* p = pellums->GetPellum(LogicRandomBelow(n, "Jolt"));
        // A pick that lands on an inactive or moving creature is spent without a throw. The limit
        // on picks ends the loop when too few resting creatures are left to reach the target.
        if (!p || !(p->GetFlags() & PF_ACTIVE) || !p->IsResting()) continue;
        float impulse[3];
        JoltImpulse(strength, impulse);
        p->Blast(impulse, true);
        ++airborne;
    }
}

// Resting crates in play, mines in play and barrels, awake, in the collision manager's order.
void BaseBackground::JoltObjects(float strength)
{
    CollisionMan* collisions = g_pCollisionMan;
    if (!collisions) return;
    for (int32_t slot = 0; slot < CollisionMan::kMaxRecords; ++slot) {
        CollidableEntity* e = collisions->GetEntity(slot);
        if (!e || !e->IsResting()) continue;
        bool thrown = false;
        if (const Crate* crate = dynamic_cast<const Crate*>(e)) {
            const bool barrel = crate->GetKind() == kCrateBarrel;
            // A barrel need not carry CF_IN_PLAY, other crates must, and a suspended one of either
            // kind stays put.
            thrown = !e->m_bSuspended && (barrel || (crate->GetCrateFlags() & CF_IN_PLAY));
        } else if (const MineRound* mine = dynamic_cast<const MineRound*>(e)) {
            thrown = mine->IsInPlay();
        }
        // Objects left alone use no random number, so peers must agree on which ones qualify as
        // well as on the slot order.
        if (!thrown) continue;
        float impulse[3];
        JoltImpulse(strength, impulse);
        e->AddVelocity(impulse);
        e->SetResting(false);
    }
}

void BaseBackground::InitWithSnow()
{
    // The call names the class on purpose: the subclasses' Init calls this method, so a virtual
    // call would recurse without end.
    BaseBackground::Init();
    struct Snow {
        uint32_t uScene;
        float fZMin, fZMax;
    };
    // The two depth ranges meet at z -200, one in scene 11 and one in scene 3. No device or
    // network test applies here, unlike in Build, and a failed emitter does not stop the other.
    for (const Snow& snow : {Snow{11, -200.0f, 2.0f}, Snow{3, -400.0f, -200.0f}}) {
        MiniEmitter* e = m_pEmitters ? m_pEmitters->CreateEmitter(snow.uScene) : nullptr;
        if (!e) continue;
        e->m_strSpriteSet = XString("WPSP_SpriteSet_003");
        e->m_fSpawnY = 600.0f;
        e->m_fSpeed = -24.0f;
        e->m_fWindFactor = 0.8f;
        e->m_fZMin = snow.fZMin;
        e->m_fZMax = snow.fZMax;
        e->m_fXMin = -200.0f;
        e->m_fXMax = 840.0f;
        // This is 80 degrees, already in radians, where Build converts from the record.
        e->m_fSpread = 1.3962634f;
        e->m_fInterval = 0.1f;
        e->m_fSize = 2.0f;
        e->Init();
    }
    m_bOverlay = false;
}
