/*
 * Runs a magnet round from launch to removal: it takes its mode from the weapon manager, shows the
 * matching model and particle effect, and loses its strength after enough turns. Launch and
 * Recharge both stamp the current turn, and CheckRunDown, called from Update and PostRestore,
 * compares that stamp with the turn counter. Update moves the effect along, settles damage and
 * then decides from rest or motion whether the round holds an activity. Models and effects are not
 * part of the saved m_Magnet block, so PostRestore sets them up again from the mode and the
 * health.
 */
#include "game/actors/weapon/direct/ElectromagnetRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/particles/BaseParticleEffect.h"

QIM_DEFINE_GUID(CLSID_ElectromagnetRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x2F);

QIM_BEGIN_INTERFACE_MAP(ElectromagnetRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ElectromagnetRound, Round, &CLSID_ElectromagnetRound)

namespace {

constexpr int32_t kSampleClank = 104;
// The contact record: the rounds added; the creature, the phantom and the mines taken away.
constexpr uint32_t kMagnetContactsOn = 0x4, kMagnetContactsOff = 0xC2, kRestingMark = 0x80;
// In water the magnet keeps a fifth of its speed and sinks at 0.7 of gravity.
constexpr float kWaterSlowing = 0.2f, kWaterGravity = 0.7f;
// The effects stand upright on the magnet.
constexpr float kEffectTilt = 1.5707964f;

uint32_t TurnCounter()
{
    // Without a turn logic the counter reads 0, and a magnet launched then is stamped with turn 0.
    const TurnLogic* turn = TurnLogic::GetInstance();
    return turn ? turn->GetTurnCount() : 0;
}

uint32_t GameTime() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

}  // namespace

ElectromagnetRound::~ElectromagnetRound() = default;

// Both effects are made whatever the mode is, since Launch or a restored snapshot can change it
// later; GetModeEffect then picks one.
void ElectromagnetRound::MakeModeEffects()
{
    MakeEffect(m_pAttractEffect, "mag_attract");
    MakeEffect(m_pRepelEffect, "mag_repell");
    for (BaseParticleEffect* effect : {m_pAttractEffect.get(), m_pRepelEffect.get()})
        if (effect) effect->SetRotation(kEffectTilt, 0, 0);
}

void ElectromagnetRound::Init()
{
    Round::Init();
    UseWeaponInfo(WeaponKind::Electromagnet);
    m_Magnet = {};
    m_Magnet.m_nMode = eAttract;
    m_Magnet.m_fStrength = 1.0f;
    if (m_pRoundMesh) m_pRoundMesh->ChangeMesh("MagnetRed");
    MakeModeEffects();
    AttachMiscSound(m_pLoopSound, kSampleClank, false);
    AttachMiscSound(m_pClankSound, kSampleClank, false);
    SetCollisionType(kCollideMagnet);
}

void ElectromagnetRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool)
{
    WeaponMan* weapons = g_pWeaponMan;
    // Any value but eRepel, or no weapon manager, gives an attracting magnet, so the mode set here
    // is one of the two that CheckState accepts.
    const int32_t mode = weapons && weapons->m_State.m_nMagnetMode == eRepel ? eRepel : eAttract;
    // Must come before ShowModel and StartModeEffect, which both read the mode.
    m_Magnet.m_nMode = mode;
    Round::Launch(time, pPosition, ignoreFirer, false);
    // The record names the plain model; the colour comes with the mode.
    ShowModel(false, (GetRoundFlags() & RF_MODEL_SHOWN) != 0);
    // Cleared after Round::Launch so that a time set there does not stand; Update detonates the
    // magnet by its health instead.
    GetRoundState().m_uDetonateTime.v = 0;
    m_Magnet.m_uLaunchTime = time;
    m_Magnet.m_uLaunchTurn = TurnCounter();
    m_State.flags.v |= kBodyFlatNormal;
    m_Magnet.m_fStrength = 1.0f;
    if (weapons) m_State.health.v = weapons->m_nMagnetHealth;
    AddCollisionFlags(kMagnetContactsOn);
    ClearCollisionFlags(kMagnetContactsOff);
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    if (!simulated) StartModeEffect(time ? time : 1);
    // Dropping the activity and the active round lets the turn go on without the magnet; Update
    // registers an activity again while it moves.
    RemoveActivity();
    if (weapons && weapons->GetActiveRound() == this) weapons->SetActiveRound(nullptr);
    Weapon* held = weapons ? weapons->m_pWeapon.get() : nullptr;
    // The test for more than 0 keeps the live count from going negative, and a simulated launch
    // leaves the count alone.
    if (!simulated && held && held->m_nLiveRounds > 0) --held->m_nLiveRounds;
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

void ElectromagnetRound::StartModeEffect(uint32_t time)
{
    BaseParticleEffect* effect = GetModeEffect(m_Magnet.m_nMode);
    if (!effect) return;
    const float* p = GetPosition();
    effect->SetPosition(p[0], p[1], p[2]);
    effect->SetStartTime(time);
    effect->Start(1);
}

void ElectromagnetRound::StopEffects()
{
    for (BaseParticleEffect* effect : {m_pAttractEffect.get(), m_pRepelEffect.get()})
        if (effect && effect->IsAlive()) effect->Stop(0);
}

void ElectromagnetRound::Retire()
{
    RemoveFromPlay();
    StopEffects();
}

// Full strength and a new turn stamp: recharged in turn 9, the magnet runs down when the counter
// reaches 14. The mines are woken here because Update does that only for a moving magnet.
void ElectromagnetRound::Recharge()
{
    m_Magnet.m_fStrength = 1.0f;
    StartModeEffect(GameTime());
    m_Magnet.m_uLaunchTurn = TurnCounter();
    if (WeaponMan* weapons = g_pWeaponMan) weapons->WakeMinesNear(GetPosition(), weapons->m_fMagnetRange);
}

void ElectromagnetRound::CheckRunDown()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (!(m_Magnet.m_fStrength > kWorking) || !turn) return;
    // Launched in turn 3, the magnet keeps its strength while the counter shows 3 to 7 and loses
    // it at 8. Once the strength is 0 the test above returns early, so the effects are not stopped
    // again on every update.
    if (turn->GetTurnCount() - m_Magnet.m_uLaunchTurn < kWorkingTurns) return;
    m_Magnet.m_fStrength = 0;
    StopEffects();
}

uint32_t ElectromagnetRound::Update(uint32_t now)
{
    Round::Update(now);
    if (!IsInPlay()) return 20;
    if (!(GetRoundFlags() & RF_SIMULATED)) {
        UpdateOrientation();
        if (BaseParticleEffect* effect = GetModeEffect(m_Magnet.m_nMode)) {
            const float* p = GetPosition();
            effect->SetPosition(p[0], p[1], p[2]);
        }
    }
    ApplyPendingDamage();
    // The blast comes first, then Retire takes the round out of play and stops the effects.
    // Returning here keeps the code below from registering an activity for a round that has gone.
    if (GetHealth() <= 0) {
        Detonate();
        Retire();
        return 20;
    }
    // An activity id of -1 means none is held, so a change between rest and motion adds or removes
    // one activity, not one per update.
    if (IsResting()) {
        if (GetActivityId() != -1) RemoveActivity();
        AddCollisionFlags(kRestingMark);
    } else {
        if (WeaponMan* weapons = g_pWeaponMan) weapons->WakeMinesNear(GetPosition(), weapons->m_fMagnetRange);
        if (GetActivityId() == -1) RegisterActivity();
        ClearCollisionFlags(kRestingMark);
    }
    if (IsResting() && (m_State.flags.v & kBodyFlatNormal)) m_State.flags.v &= ~kBodyFlatNormal;
    CheckRunDown();
    return 20;
}

void ElectromagnetRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    Round::OnCollide(pOther, pVelocityBefore);
    // The clank is for contacts without another entity, and one that is still playing is not
    // restarted by a quick second bounce.
    if (pOther || (GetRoundFlags() & RF_SIMULATED) || !m_pClankSound || m_pClankSound->IsPlaying()) return;
    m_pClankSound->SetFollowId(GetTrackedId());
    m_pClankSound->Play();
}

void ElectromagnetRound::ShowModel(bool damaged, bool load)
{
    BaseMesh* mesh = m_pRoundMesh.get();
    if (!mesh) return;
    const bool repel = m_Magnet.m_nMode == eRepel;
    // The old instance goes before the mesh gets its new name. Without load only the name is set,
    // which is what simulated rounds get.
    mesh->ReleaseInstance();
    mesh->ChangeMesh(damaged ? (repel ? "MagnetDamagedBlue" : "MagnetDamagedRed") : (repel ? "MagnetBlue" : "MagnetRed"));
    if (!load) return;
    mesh->LoadMesh();
    mesh->SetScale(kModelScale);
}

void ElectromagnetRound::ApplyPendingDamage()
{
    const int32_t before = GetHealth();
    Round::ApplyPendingDamage();
    // The health is compared before and after the base settles the damage, so the model changes
    // once, when the limit is crossed: 30 to 20 swaps it, 20 to 10 does not.
    if (before > kDamagedHealth && GetHealth() <= kDamagedHealth) ShowModel(true, !(GetRoundFlags() & RF_SIMULATED));
}

void ElectromagnetRound::OnEnterWater()
{
    Round::OnEnterWater();
    const float* v = GetVelocity();
    // Only x and y are slowed, z is kept: (10, -5, 0) becomes (2, -1, 0).
    const float slowed[3] = {v[0] * kWaterSlowing, v[1] * kWaterSlowing, v[2]};
    m_State.gravityScale.v = kWaterGravity;
    m_State.windFactor.v = 0;
    SetVelocity(slowed);
}

void ElectromagnetRound::PostRestore()
{
    // IsLoaded is evaluated before ShowModel releases the instance, so a loaded mesh is loaded
    // again and an unloaded one just gets its name.
    if (m_pRoundMesh) ShowModel(GetHealth() <= kDamagedHealth, m_pRoundMesh->IsLoaded());
    ChooseEffect(GetExplosionEffect(), "Explosion", "Explosion", "Explosion");
    if (!m_pAttractEffect || !m_pRepelEffect) MakeModeEffects();
    BaseParticleEffect* effect = GetModeEffect(m_Magnet.m_nMode);
    if (effect && !effect->IsAlive() && IsInPlay()) StartModeEffect(GameTime());
    CheckRunDown();
    Round::PostRestore();
}

uint32_t ElectromagnetRound::SaveState(uint8_t* pBuffer)
{
    // The magnet's 16 bytes come first and the base state follows; LoadState and CheckState rely
    // on the same order.
    WriteStateBlock(pBuffer, m_Magnet);
    return sizeof(State) + Round::SaveState(pBuffer + sizeof(State));
}

uint32_t ElectromagnetRound::LoadState(const uint8_t* pBuffer)
{
    m_Magnet = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + Round::LoadState(pBuffer + sizeof(State));
}

// An attracting or repelling magnet of a finite strength between none and full.
bool ElectromagnetRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.m_nMode != eAttract && s.m_nMode != eRepel) return false;
    if (!std::isfinite(s.m_fStrength) || !(s.m_fStrength >= 0 && s.m_fStrength <= 1)) return false;
    return Round::CheckState(pBuffer + sizeof(State));
}

void ElectromagnetRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
