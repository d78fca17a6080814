/*
 * Carries a creature along a straight path, clearing the way as it goes. Launch starts the rider's
 * kamikaze, each Update of a real round moves it and then lets Bore cut and knock along the
 * stretch just flown, and Detonate ends the rider together with the round. No pointer to the rider
 * is kept: Launch and Detonate each ask Rider, so they act on the same creature only while the
 * current pellum stays the same.
 */
#include "game/actors/weapon/rounds/KamikazeRound.h"

#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/Vibration.h"
#include "game/world/particles/BaseParticleEffect.h"

QIM_DEFINE_GUID(CLSID_KamikazeRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x1F);

QIM_BEGIN_INTERFACE_MAP(KamikazeRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(KamikazeRound, ProjectileRound, &CLSID_KamikazeRound)

namespace {

constexpr int32_t kSampleRelease = 32;

void Vibrate()
{
    if (Vibration* vibration = Vibration::GetInstance()) vibration->Vibrate();
}

// Who rides the round: the current pellum, or for a trial the phantom, so that a computer's
// rehearsal never takes a real creature out of play.
Pellum* Rider(bool simulated)
{
    if (!simulated) return PellumMan::GetCurrentPellum();
    return g_pPellumMan ? g_pPellumMan->GetPhantom() : nullptr;
}

}  // namespace

void KamikazeRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::Kamikaze);
    if (m_pWeaponInfo && m_pRoundMesh) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    if (m_pTrailEffect) m_pTrailEffect->SetEffect("BazookaTrail");
    SetRoundFlags(RF_TRAIL);
    // A loop sound already there leaves the task list before its pointer is replaced.
    if (m_pLoopSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pLoopSound.get());
    m_pLoopSound = BaseSound::CreateAttached(kSampleRelease, SoundBankMan::FindBank("Misc"), false, this);
}

void KamikazeRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    if (!(GetRoundFlags() & RF_SIMULATED)) Vibrate();
    ProjectileRound::Launch(time, pPosition, ignoreFirer, subround);
    // Comes after the base Launch, so that no contact flag set there survives into the flight.
    ClearCollisionFlags(0xFFFF);
    if (Pellum* rider = Rider((GetRoundFlags() & RF_SIMULATED) != 0)) rider->StartKamikaze();
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

uint32_t KamikazeRound::Update(uint32_t now)
{
    ProjectileRound::Update(now);
    // Bore works between the previous and the current position, so it has to follow the base step.
    if (IsInPlay() && !(GetRoundFlags() & RF_SIMULATED)) Bore();
    return 20;
}

// Three cuts along the tick's path; the middle one knocks what it reaches.
void KamikazeRound::Bore()
{
    const RoundParams& r = m_pWeaponInfo ? m_pWeaponInfo->m_Round : GetParams();
    const float* p0 = GetPreviousPosition();
    const float* p = GetPosition();
    // A tick from x = 0 to x = 6 cuts at 2, 4 and 6; the start was the end of the tick before.
    const float d[3] = {(p[0] - p0[0]) / 3, (p[1] - p0[1]) / 3, (p[2] - p0[2]) / 3};
    const float radius = r.m_fRadius + kTunnelMargin;
    Pellum* current = PellumMan::GetCurrentPellum();
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    for (int i = 1; i <= 3; ++i) {
        const float q[3] = {p0[0] + float(i) * d[0], p0[1] + float(i) * d[1] + kTunnelRise, p0[2] + float(i) * d[2]};
        if (land) land->CutCircle(q[0], q[1], radius);
        // Knocking at one cut only keeps something within reach of all three from being hit three
        // times in a tick.
        if (i != 2 || !g_pCollisionMan) continue;
        const bool left = current && current->GetFacing() == 0;
        // A greatest push of 100 gives about 94 upwards and 34 sideways, to the left when the
        // facing is 0.
        const float push[3] = {(left ? -kPushCos : kPushCos) * r.m_fMaxPush, kPushSin * r.m_fMaxPush, 0};
        const int32_t damage = int32_t(r.m_fMaxDamage);
        int32_t count = 0;
        CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(q, current, &count, 0, radius);
        for (int32_t n = 0; n < count; ++n) {
            CollidableEntity* e = found[n];
            // The search is given the current pellum, not this round, so the round itself can be
            // among the results.
            if (e == this) continue;
            if (e->GetCollisionType() == kCollideCreature) {
                Pellum* creature = dynamic_cast<Pellum*>(e);
                // A creature in any other state gets neither the push nor the damage below.
                if (!creature || creature->GetStateWord() != PELLUM_STATE_IDLE) continue;
                creature->Blast(push, true);
            } else {
                e->AddVelocity(push);
            }
            e->AddDamage(damage, 0);
        }
    }
}

// The rider leaves play, its health counted as the turn's damage; a trial scores that health
// as the cost of the shot, in the first empty slot.
void KamikazeRound::Detonate()
{
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    if (!simulated) Vibrate();
    Pellum* rider = Rider(simulated);
    // Read before EndKamikaze takes the rider out of play, since the trial's score needs the
    // health it had until then.
    const int32_t health = rider ? rider->GetHealth() : 0;
    if (rider) rider->EndKamikaze();
    // Goes straight to Round's blast and passes over the one in ProjectileRound.
    Round::Detonate();
    if (simulated && m_pTrial && rider) m_pTrial->TakeEmptySlot(rider, {0, 0, 0}, float(health));
}
