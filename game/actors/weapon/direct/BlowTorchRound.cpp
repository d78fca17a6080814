/*
 * Burns at a point that is handed in from outside, once per update. Launch sets the current
 * creature's torch going and leaves the round idle; SetFlamePoint moves the round and marks it
 * burning; Update then calls Burn until Stop takes it out of play. m_bBurning is the one piece of
 * state added to the snapshot. In a trial Burn leaves the landscape uncut and writes pushes and
 * damage into the trial record.
 */
#include "game/actors/weapon/direct/BlowTorchRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/Vibration.h"

QIM_DEFINE_GUID(CLSID_BlowTorchRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x1C);

QIM_BEGIN_INTERFACE_MAP(BlowTorchRound)
QIM_CHAIN_ENTRY(DirectFireRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BlowTorchRound, DirectFireRound, &CLSID_BlowTorchRound)

namespace {

constexpr int32_t kSampleTorch = 2;
// The turn counters a torch adds to at its launch, and by how much.
constexpr uint32_t kTorchStatA = 5, kTorchStatB = 6, kTorchStatAStep = 5, kTorchStatBStep = 3;

}  // namespace

BlowTorchRound::~BlowTorchRound() = default;

void BlowTorchRound::Init()
{
    DirectFireRound::Init();
    UseWeaponInfo(WeaponKind::BlowTorch);
    m_Torch = {};
    MakeSound(m_pTorchSound, kSampleTorch, true);
    if (m_pTorchSound) m_pTorchSound->SetFollowId(GetTrackedId());
}

// A trial torch counts nothing and starts the torch only on the phantom creature.
void BlowTorchRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    // Vibration, sound and turn counters belong to real shots alone, so the flag is read first and
    // guards them all.
    const bool simulated = IsSimulated();
    if (!simulated)
        if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
    DirectFireRound::Launch(time, pPosition, ignoreFirer, subround);
    Pellum* current = PellumMan::GetCurrentPellum();
    if (current && (!simulated || current->IsPhantom())) current->StartBlowTorch();
    if (!simulated) {
        if (m_pTorchSound) m_pTorchSound->Play();
        if (g_pStatsMan) {
            g_pStatsMan->TurnStats()[kTorchStatA] += kTorchStatAStep;
            g_pStatsMan->TurnStats()[kTorchStatB] += kTorchStatBStep;
        }
    }
    // Cleared after StartBlowTorch, so a flame point set during that call would not count; the
    // burning waits for the next SetFlamePoint.
    m_Torch.m_bBurning = 0;
}

void BlowTorchRound::SetFlamePoint(const float* pPoint)
{
    m_Torch.m_bBurning = 1;
    SetPosition(pPoint, true);
}

BlowTorchRound* BlowTorchRound::InPool()
{
    return g_pWeaponMan ? static_cast<BlowTorchRound*>(g_pWeaponMan->GetPoolRound(WeaponMan::kBlowTorch)) : nullptr;
}

// Leaves m_bBurning as it is: Update burns nothing out of play, and the next Launch clears the
// flag.
void BlowTorchRound::Stop()
{
    if (!IsInPlay()) return;
    if (m_pTorchSound) m_pTorchSound->Stop();
    RemoveFromPlay();
}

uint32_t BlowTorchRound::Update(uint32_t now)
{
    // Round::Update is called past DirectFireRound::Update on purpose of position: the latter
    // would put the round back at the held weapon's firing origin and lose the flame point.
    Round::Update(now);
    if (IsInPlay() && m_Torch.m_bBurning) Burn();
    return 20;
}

// The flag is not cleared here, so without a new flame point the round goes on burning at the last
// one.
void BlowTorchRound::Burn()
{
    const float* p = GetPosition();
    const bool simulated = IsSimulated();
    if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; land && !simulated)
        land->CutCircle(p[0], p[1], kCutRadius);
    if (!g_pCollisionMan || !m_pWeaponInfo) return;
    const float maxPush = m_pWeaponInfo->m_Round.m_fMaxPush;
    const float maxDamage = m_pWeaponInfo->m_Round.m_fMaxDamage;
    const int32_t damage = int32_t(maxDamage);
    const Pellum* current = PellumMan::GetCurrentPellum();
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(p, this, &count, 0, kReach);
    for (int32_t i = 0; i < count; ++i) {
        CollidableEntity* e = found[i];
        if (e == current) continue;
        const uint32_t type = e->GetCollisionType();
        if (type == kCollideCrate) {
            e->SetResting(false);
            continue;
        }
        const float* q = e->GetPosition();
        const float d[2] = {q[0] - p[0], q[1] - p[1]};
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        // The push has full strength at any distance. With a greatest push of 3 and an offset of
        // (0.9, 1.2), the length is 1.5, the scale 2 and the push (1.8, 2.4). An entity exactly at
        // the flame gets no push, which avoids a division by zero.
        const float scale = length > 0 ? maxPush / length : 0.0f;
        const float push[3] = {d[0] * scale, d[1] * scale, 0};
        if (simulated) {
            // The slot is the entity's index in the found list, so entities past kHitSlots are not
            // recorded.
            if (m_pTrial && i < int32_t(AIShotTrial::kHitSlots)) m_pTrial->m_aHits[i] = {e, {push[0], push[1], push[2]}, maxDamage};
            continue;
        }
        if (Pellum* pellum = type == kCollideCreature ? dynamic_cast<Pellum*>(e) : nullptr)
            pellum->Blast(push, true);
        else
            e->AddVelocity(push);
        // Damage is added whole or not at all. At 7 a tick the pending damage climbs 7, 14, 21, 28
        // and stays there, as 35 would pass 30; the push above goes on regardless.
        if (damage + e->GetPendingDamage() <= kMaxPendingDamage) e->AddDamage(damage);
    }
}

bool BlowTorchRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.m_bBurning > 1) return false;
    return Round::CheckState(pBuffer + sizeof(State));
}

void BlowTorchRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
