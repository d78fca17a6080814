/*
 * Runs the totem from being set down to its end. Launch gives it one point of health, starts a
 * short fuse and picks the model for the team's affiliation. When the fuse runs out, OnFuseExpired
 * releases the weapon but leaves the idol in play. Update then applies damage until the health is
 * gone, and Destroy blows it up. In a trial SimulateStep drives the same Update and takes the
 * totem out once it rests.
 */
#include "game/actors/weapon/direct/TotemRound.h"

#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DEFINE_GUID(CLSID_TotemRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x26);

QIM_BEGIN_INTERFACE_MAP(TotemRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TotemRound, Round, &CLSID_TotemRound)

namespace {

constexpr uint32_t kTotemContacts = 0xBFFF, kNoTotemContacts = 0x142;
constexpr uint8_t kDark = 1, kLight = 2;

}  // namespace

TotemRound::TotemRound()
{
    // The guard words are written here once and travel with the block through SaveState and
    // LoadState; CheckState turns down a block in which one of them differs.
    m_Totem.m_uPlaceTime = {kGuard, 0, kGuard};
    m_Totem.m_nAffiliation = {kGuard, {0, {0, 0, 0}}, kGuard};
}

TotemRound::~TotemRound() = default;

void TotemRound::Init()
{
    Round::Init();
    ClearRoundFlags(RF_COUNTDOWN);
    UseWeaponInfo(WeaponKind::Totem);
    if (m_pRoundMesh && m_pWeaponInfo) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    if (m_pExplosionEffect) m_pExplosionEffect->SetEffect("Mine");
    // On a repeated Init the earlier effect must leave the task tree before the pointer is
    // overwritten, since afterwards nothing here could reach it to remove it.
    if (m_pIdolEffect && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pIdolEffect.get());
    m_pIdolEffect = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
    if (m_pIdolEffect) {
        m_pIdolEffect->Init();
        if (g_pTaskMan) {
            g_pTaskMan->AddTask(this, m_pIdolEffect.get());
            g_pTaskMan->m_bTreeChanged = 1;
        }
        m_pIdolEffect->SetEffect("Idol");
    }
    m_Totem.m_uPlaceTime.v = 0;
    SetCollisionType(kCollideTotem);
    AddCollisionFlags(kTotemContacts);
}

void TotemRound::Launch(uint32_t now, const float* pPosition, bool ignoreFirer, bool)
{
    Round::Launch(now, pPosition, ignoreFirer, false);
    State& t = m_Totem;
    // These values are written after Round::Launch so that they stand over whatever the base class
    // set.
    GetRoundState().m_uDetonateTime.v = 0;
    AddCollisionFlags(kTotemContacts);
    // Must follow the adding of contacts, because the bits of 0x142 are all part of 0xBFFF. Of the
    // added bits 0xBEBD remain; in the other order the cleared ones would come back.
    ClearCollisionFlags(kNoTotemContacts);
    // A totem set down at 20000 has its fuse run out at 21000, which ends the weapon use and not
    // the totem.
    GetRoundState().m_uFuseTime.v = now + kStandTime;
    // One point of health means that a single point of damage brings it to 0, where Update
    // destroys it.
    SetHealth(1);
    t.m_uPlaceTime.v = now;
    // A trial stops here, so it leaves the affiliation and the model alone and makes no draw from
    // the logic generator.
    if (GetRoundFlags() & RF_SIMULATED) return;
    const QimPtr<TeamData> team =
        g_pGameDataMan && g_pGameDataMan->GetGameData() ? g_pGameDataMan->GetCurrentTeamData() : nullptr;
    const uint8_t affiliation = team ? team->m_uAffiliation : 0;
    t.m_nAffiliation.v.v = affiliation;
    const char* model = "";
    if (affiliation == kDark) model = "WorshipDark";
    else if (affiliation == kLight) model = "WorshipLight";
    else if (affiliation == 0) model = LogicRandomBelow(2, "TotemModel") == 1 ? "WorshipDark" : "WorshipLight";
    if (!m_pRoundMesh) return;
    // The old instance is released before the mesh is changed, and the new model is loaded last.
    if (m_pRoundMesh->IsLoaded()) m_pRoundMesh->ReleaseInstance();
    m_pRoundMesh->ChangeMesh(model);
    m_pRoundMesh->LoadMesh();
}

void TotemRound::Destroy()
{
    // The explosion comes first, while the totem is still in play; leaving play is the last step.
    Detonate();
    if (m_pRoundMesh) m_pRoundMesh->StopAnim(false);
    if (m_pIdolEffect) m_pIdolEffect->Stop(0);
    RemoveFromPlay();
}

uint32_t TotemRound::Update(uint32_t now)
{
    Round::Update(now);
    // Checked again because the base update may have taken the totem out of play.
    if (!IsInPlay()) return 20;
    // Damage gathered since the last tick is applied before the health test, so a hit totem goes
    // in this same update.
    ApplyPendingDamage();
    if (GetHealth() <= 0) {
        Destroy();
        return 20;
    }
    const float* p = GetPosition();
    if (m_pIdolEffect) m_pIdolEffect->SetPosition(p[0], p[1], p[2]);
    return 20;
}

uint32_t TotemRound::FrameUpdate(uint32_t frameTime)
{
    Round::FrameUpdate(frameTime);
    XMeshInstance* instance = m_pRoundMesh ? m_pRoundMesh->GetInstance() : nullptr;
    if (!instance) return 0;
    const XMath::XVector3f upright{0, 0, 0}, scale{kIdolScale, kIdolScale, kIdolScale};
    // Written after Round::FrameUpdate, so the idol is drawn upright and at 0.7 of its size
    // whatever rotation the base class gave the instance.
    instance->SetRotation(&upright, 0);
    instance->SetScale(&scale, 0);
    return 0;
}

void TotemRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    if (m_pIdolEffect && !(GetRoundFlags() & RF_SIMULATED)) m_pIdolEffect->Start(0);
    Round::OnCollide(pOther, pVelocityBefore);
}

void TotemRound::OnFuseExpired(uint32_t time)
{
    Round::OnFuseExpired(time);
    // The activity is released in trials too; the held weapon and the active round belong to the
    // real turn and are touched only past the next line.
    RemoveActivity();
    if (GetRoundFlags() & RF_SIMULATED) return;
    WeaponMan* weapons = g_pWeaponMan;
    if (!weapons) return;
    // The test against 0 keeps the count of live rounds from going negative.
    if (Weapon* held = weapons->m_pWeapon.get(); held && held->m_nLiveRounds > 0) --held->m_nLiveRounds;
    // Another round may have become the active one in the meantime, and that one must stay.
    if (weapons->GetActiveRound() == this) weapons->SetActiveRound(nullptr);
}

bool TotemRound::SimulateStep(uint32_t time)
{
    Update(time);
    // A real totem stays in play when it comes to rest; a trial has nothing more to learn then and
    // ends.
    if (IsInPlay() && IsResting()) RemoveFromPlay();
    return (GetRoundFlags() & RF_SIM_DONE) != 0;
}

uint32_t TotemRound::SaveState(uint8_t* pBuffer)
{
    // This block comes first and the base block sizeof(State) bytes later; LoadState, CheckState
    // and ReportStateDiff rely on the same layout.
    WriteStateBlock(pBuffer, m_Totem);
    return sizeof(State) + Round::SaveState(pBuffer + sizeof(State));
}

uint32_t TotemRound::LoadState(const uint8_t* pBuffer)
{
    m_Totem = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + Round::LoadState(pBuffer + sizeof(State));
}

// The four guards, an affiliation of 0 to 2 and zero fill bytes.
bool TotemRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    for (uint32_t guard : {s.m_uPlaceTime.uGuard, s.m_uPlaceTime.uGuardEnd, s.m_nAffiliation.uGuard, s.m_nAffiliation.uGuardEnd})
        if (guard != kGuard) return false;
    const PellumByte& a = s.m_nAffiliation.v;
    if (a.v > kLight || a.aFill[0] != 0 || a.aFill[1] != 0 || a.aFill[2] != 0) return false;
    return Round::CheckState(pBuffer + sizeof(State));
}

void TotemRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
