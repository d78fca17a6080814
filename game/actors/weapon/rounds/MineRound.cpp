/*
 * Runs a mine as a small state machine: Launch sets it arming, the first expiry of the fuse arms
 * it, SetOff triggers it and the second expiry ends in Blow or Fizzle. Both waits use the one fuse
 * time in the base round's state, so OnFuseExpired tells them apart by the mine's state alone.
 * Update runs the base step, then CheckTrigger, then the care of a rolling mine. Two holds on the
 * turn are kept apart: the base round's activity for a throw or a lit fuse, and the mine's own for
 * rolling.
 */
#include "game/actors/weapon/rounds/MineRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/Weapon.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"

QIM_DEFINE_GUID(CLSID_MineRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x1D);

QIM_BEGIN_INTERFACE_MAP(MineRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MineRound, Round, &CLSID_MineRound)

namespace {

constexpr int32_t kSampleArm = 33, kSampleDud = 34, kSampleImpact = 35, kSampleTick = 36;
// Everything but the phantom creature and the concrete donkey.
constexpr uint32_t kMineContacts = 0xFF7F, kMineMisses = kCollidePhantom | kCollideDonkey;
// The first is a squared distance, that is 0.00001 units; the last is a plain one and is squared
// where it is used.
constexpr float kStillDistance2 = 1e-10f, kUpright = 1e-5f, kImpactDistance = 0.25f;
// No fuse the tuning sets comes near a day.
constexpr float kMaxFuseSeconds = 86400.0f;

}  // namespace

MineRound::~MineRound() = default;

void MineRound::Init()
{
    Round::Init();
    ClearRoundFlags(RF_COUNTDOWN);
    UseWeaponInfo(WeaponKind::Mine);
    if (m_pWeaponInfo && m_pRoundMesh) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    if (m_pExplosionEffect) m_pExplosionEffect->SetEffect("Mine");
    m_Mine = {};
    m_Mine.m_eMineState = eMineIdle;
    // An id of 0 counts as a real activity, so the zeroed block needs -1 here to mean none.
    m_Mine.m_nMovingActivity = -1;
    const int32_t misc = SoundBankMan::FindBank("Misc");
    // Sounds from an earlier Init leave the task list before their pointers are replaced.
    for (QimPtr<BaseSound>* sound : {&m_pTickSound, &m_pArmSound, &m_pDudSound})
        if (*sound && g_pTaskMan) g_pTaskMan->RemoveTask(this, sound->get());
    m_pTickSound = BaseSound::CreateAttached(kSampleTick, misc, false, this);
    m_pArmSound = BaseSound::CreateAttached(kSampleArm, misc, false, this);
    m_pDudSound = BaseSound::CreateAttached(kSampleDud, misc, false, this);
    if (m_pDudEffect && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pDudEffect.get());
    m_pDudEffect = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
    if (m_pDudEffect) {
        m_pDudEffect->Init();
        m_pDudEffect->SetEffect("DudMine");
        if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pDudEffect.get());
    }
    SetCollisionType(kCollideMine);
    AddCollisionFlags(kMineContacts);
    // Has to come after the block was zeroed and the weapon record chosen, or the fuse would be
    // lost or read from the wrong record.
    ResetFuseTime();
}

// The tuning's fuse, kept within no time and a day.
void MineRound::ResetFuseTime()
{
    const float fuse = m_pWeaponInfo ? m_pWeaponInfo->m_Round.m_fFuseTime : 0.0f;
    // Written as a negated test so that a NaN also becomes 0. A fuse of -1 gives 0, 5 stays 5 and
    // 100000 becomes 86400, the range CheckState accepts.
    m_Mine.m_fFuseSeconds = !(fuse > 0) ? 0.0f : fuse > kMaxFuseSeconds ? kMaxFuseSeconds : fuse;
}

void MineRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool)
{
    // The mine is passed on as no subround, whatever the caller asked for.
    Round::Launch(time, pPosition, ignoreFirer, false);
    State& m = m_Mine;
    GetRoundState().m_uDetonateTime.v = 0;
    AddCollisionFlags(kMineContacts);
    // Adding a mask removes nothing, so the kinds to be missed need a step of their own.
    ClearCollisionFlags(kMineMisses);
    m.m_bPlaced = 0;
    // Set after the base Launch so that the arming time is what counts: a launch at 10000 arms at
    // 13000. The tuning's fuse is used only from SetOff on.
    GetRoundState().m_uFuseTime.v = time + kArmingTime;
    m.m_bDud = 0;
    m.m_uLaunchTime = time;
    // Kept until Update first finds the mine at rest.
    m_State.flags.v |= kBodyFlatNormal;
    m.m_uMovingTicks = 0;
    m.m_eMineState = eMineArming;
}

void MineRound::MarkLaid(bool dud)
{
    // Launch clears both marks, so this call must follow it. The mark keeps OnFuseExpired from
    // taking a laid mine off the live rounds of whatever weapon is held.
    m_Mine.m_bPlaced = 1;
    m_Mine.m_bDud = dud ? 1 : 0;
    RemoveActivity();
    if (WeaponMan* weapons = g_pWeaponMan; weapons && weapons->GetActiveRound() == this) weapons->SetActiveRound(nullptr);
}

uint32_t MineRound::Update(uint32_t now)
{
    Round::Update(now);
    CheckTrigger(now);
    // Tested after CheckTrigger, which can blow the mine. A round out of play must give up its
    // rolling activity, or the turn would go on waiting for it.
    if (!IsInPlay()) {
        RemoveMovingActivity();
        m_Mine.m_uMovingTicks = 0;
        return 20;
    }
    TrackMoving();
    if (!(GetRoundFlags() & RF_SIMULATED)) RollUpright();
    if (IsResting() && (m_State.flags.v & kBodyFlatNormal)) m_State.flags.v &= ~kBodyFlatNormal;
    // The count starts again at each rest, so only the 901st update of one unbroken roll gets
    // here.
    if (m_Mine.m_uMovingTicks > kMaxMovingTicks) Blow(false);
    return 20;
}

// The turn waits while a mine rolls; a trial mine holds nothing.
void MineRound::TrackMoving()
{
    State& m = m_Mine;
    if (IsResting()) {
        m.m_uMovingTicks = 0;
        RemoveMovingActivity();
        return;
    }
    // Counted for trial mines too, so a rehearsal that rolls without end also blows.
    ++m.m_uMovingTicks;
    // An id already held means the activity is running; adding another would lose the first id and
    // leave it with nothing to remove it.
    if (m.m_nMovingActivity != -1 || (GetRoundFlags() & RF_SIMULATED) || !g_pActivityMan) return;
    const int32_t owner = GetTrackedId();
    m.m_nMovingActivity = g_pActivityMan->AddActivity("Mine round moving " __FILE__, 3, &owner);
}

void MineRound::RemoveMovingActivity()
{
    if (m_Mine.m_nMovingActivity != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(m_Mine.m_nMovingActivity);
    // With the id back at -1 a second call does nothing, so callers need not check first.
    m_Mine.m_nMovingActivity = -1;
}

// Standing still the mine rolls back to upright without overshooting; moving it turns as
// its record says.
void MineRound::RollUpright()
{
    const float* p = GetPosition();
    const float* q = GetPreviousPosition();
    const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    if (dx * dx + dy * dy + dz * dz > kStillDistance2) {
        UpdateOrientation();
        return;
    }
    const float* o = GetOrientation();
    float angles[3] = {o[0], o[1], o[2]};
    float& roll = angles[2];
    // A roll of 0.1 goes to about 0.006 and then to 0. Without the stop at 0 the mine would swing
    // from side to side about upright.
    if (roll > kUpright)
        roll = roll - kRightingStep < 0 ? 0 : roll - kRightingStep;
    else if (roll < -kUpright)
        roll = roll + kRightingStep > 0 ? 0 : roll + kRightingStep;
    else
        return;
    SetOrientation(angles, true, true);
}

void MineRound::CheckTrigger(uint32_t time)
{
    ClearRoundFlags(RF_COUNTDOWN);
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    switch (m_Mine.m_eMineState) {
    case eMineIdle:
        // A blown mine is idle too, and it sleeps only once its effect has had its time.
        if (GetRoundState().m_uEffectEndTime.v <= time) Sleep();
        return;
    case eMineTriggered:
        // The tick is timed by the blink clip, sounding when the clip has looped, and not by a
        // clock of its own.
        if (!simulated && m_pRoundMesh && m_pRoundMesh->IsLoaded() && m_pRoundMesh->HasAnimLooped() && m_pTickSound) {
            m_pTickSound->SetFollowId(GetTrackedId());
            m_pTickSound->Play();
        }
        return;
    case eMineArmed: break;
    // An arming mine and a dud look for nobody.
    default: return;
    }
    if (g_pCollisionMan) {
        int32_t count = 0;
        CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(GetPosition(), this, &count, 0, kTriggerRadius);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t type = found[i]->GetCollisionType();
            if (type != kCollideCreature && type != kCollidePhantom) continue;
            Pellum* creature = dynamic_cast<Pellum*>(found[i]);
            // The phantom may be known by its collision type or by the creature itself, so both
            // are asked before a real mine decides to ignore it.
            const bool phantom = type == kCollidePhantom || (creature && creature->IsPhantom());
            if (phantom && !simulated) continue;
            // The first fitting creature is enough, since the mine is no longer armed afterwards.
            // The creature may be null here; the fuse starts all the same.
            SetOff(time, creature);
            break;
        }
    }
    // Reached only by a mine that was armed when the call began; one set off just above still
    // blows at once if it lies under water.
    if (WaterMan::GetInstance() && GetPosition()[1] < WaterMan::GetLevel()) Blow(false);
}

void MineRound::SetOff(uint32_t time, Pellum* pCreature)
{
    // Keeps a second creature from starting the fuse afresh.
    if (m_Mine.m_eMineState != eMineArmed) return;
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    // A fuse of 2.5 s set off at 40000 ends at 42500; one of 0 is due at once.
    GetRoundState().m_uFuseTime.v = time + uint32_t(m_Mine.m_fFuseSeconds * 1000.0f);
    if (!simulated) {
        // Holds the turn while the fuse burns, which a trial must not do.
        RegisterActivity();
        if (g_pWeaponMan) g_pWeaponMan->SetActiveRound(this);
        if (m_pRoundMesh && m_pRoundMesh->IsLoaded()) {
            m_nBlinkClip = m_pRoundMesh->FindAnim("Wanim");
            m_pRoundMesh->PlayAnim(m_nBlinkClip, BaseMesh::kModeLoop, false, 1.0f, 0);
        }
    }
    m_Mine.m_eMineState = eMineTriggered;
    // Reported only when the creature whose turn it is sets the mine off; null never passes.
    if (pCreature && pCreature == PellumMan::GetCurrentPellum())
        if (const TeamLogic* teams = TeamLogic::GetInstance()) teams->ReportMineUsed(pCreature);
}

void MineRound::OnFuseExpired(uint32_t time)
{
    Round::OnFuseExpired(time);
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    WeaponMan* weapons = g_pWeaponMan;
    switch (m_Mine.m_eMineState) {
    case eMineArming:
        // An armed mine stays in play, so a thrown one lets go of the turn here and leaves the
        // weapon's count of live rounds, which is kept from falling below zero.
        if (!m_Mine.m_bPlaced) {
            RemoveActivity();
            Weapon* held = weapons ? weapons->m_pWeapon.get() : nullptr;
            if (!simulated && held && held->m_nLiveRounds > 0) --held->m_nLiveRounds;
        }
        m_Mine.m_eMineState = eMineArmed;
        break;
    case eMineTriggered:
        if (!simulated && m_pTickSound) m_pTickSound->Stop();
        if (m_Mine.m_bDud)
            Fizzle();
        else
            Blow(true);
        break;
    // An expiry in the idle, armed or dud state changes no mine state.
    default: break;
    }
    if (weapons && weapons->GetActiveRound() == this) weapons->SetActiveRound(nullptr);
}

// A dud puffs smoke and keeps its model in the first frame of its blink.
void MineRound::Fizzle()
{
    const bool simulated = (GetRoundFlags() & RF_SIMULATED) != 0;
    m_Mine.m_eMineState = eMineDud;
    RemoveActivity();
    if (BaseParticleEffect* smoke = m_pDudEffect.get()) {
        // Smoke still running is stopped first, so that the puff starts anew at the place where
        // the mine lies now.
        if (smoke->IsAlive()) smoke->Stop(1, true);
        const float* p = GetPosition();
        smoke->SetPosition(p[0], p[1], p[2]);
        smoke->Start(1);
    }
    if (!simulated && m_pDudSound) {
        m_pDudSound->SetFollowId(GetTrackedId());
        m_pDudSound->Play();
    }
    if (m_pRoundMesh && m_pRoundMesh->IsLoaded()) {
        m_nBlinkClip = m_pRoundMesh->FindAnim("Wanim");
        m_pRoundMesh->PlayAnim(m_nBlinkClip, 0, false, 1.0f, 0);
        m_pRoundMesh->SetAnimTime(true, 0);
    }
}

void MineRound::Blow(bool armSound)
{
    // The effect has to be chosen before Detonate sets off the blast.
    ChooseExplosionEffect("Mine", "MineDark", "MineLight");
    Detonate();
    if (armSound && !(GetRoundFlags() & RF_SIMULATED) && m_pArmSound) {
        m_pArmSound->SetFollowId(GetTrackedId());
        m_pArmSound->Play();
    }
    if (m_pRoundMesh && m_pRoundMesh->IsLoaded()) m_pRoundMesh->StopAnim(false);
    RemoveFromPlay();
    RemoveMovingActivity();
    m_Mine.m_uMovingTicks = 0;
    // Lets CheckTrigger put the round to sleep later on.
    m_Mine.m_eMineState = eMineIdle;
}

bool MineRound::SimulateStep(uint32_t time)
{
    Update(time);
    // Update has already looked round the armed mine, so one still armed and at rest has found
    // nobody. Nothing more would happen to it, and the trial would wait for a creature that does
    // not come.
    if (IsInPlay() && IsResting() && m_Mine.m_eMineState == eMineArmed) RemoveFromPlay();
    return (GetRoundFlags() & RF_SIM_DONE) != 0;
}

void MineRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    Round::OnCollide(pOther, pVelocityBefore);
    if (GetRoundFlags() & (RF_SIMULATED | RF_SUBROUND)) return;
    if (m_pWeaponInfo && m_pWeaponInfo->m_Round.m_nImpactMode == 1) return;
    const float* p = GetPosition();
    const float* q = GetPreviousPosition();
    const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    // Small contacts stay silent: a mine that moved 0.2 since its previous position makes no
    // sound, one that moved 0.3 does.
    if (dx * dx + dy * dy + dz * dz > kImpactDistance * kImpactDistance)
        AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleImpact);
}

uint32_t MineRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Mine);
    // The mine's 24 bytes come first and the base state after them; LoadState, CheckState and
    // ReportStateDiff step over the same block, so the order must change in all of them together.
    return sizeof(State) + Round::SaveState(pBuffer + sizeof(State));
}

uint32_t MineRound::LoadState(const uint8_t* pBuffer)
{
    m_Mine = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + Round::LoadState(pBuffer + sizeof(State));
}

// A known state, yes or no in the marks, zero pads, an activity id or -1, a count within the
// blow-up limit and a fuse of a finite number of seconds.
bool MineRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // Takes idle as the lowest state and dud as the highest, so a new state outside them needs new
    // bounds here.
    if (s.m_eMineState < eMineIdle || s.m_eMineState > eMineDud) return false;
    if (s.m_bPlaced > 1 || s.m_bDud > 1 || s.uPad[0] != 0 || s.uPad[1] != 0) return false;
    if (s.m_nMovingActivity < -1 || s.m_uMovingTicks > kMaxMovingTicks + 1) return false;
    if (!std::isfinite(s.m_fFuseSeconds) || !(s.m_fFuseSeconds >= 0 && s.m_fFuseSeconds <= kMaxFuseSeconds)) return false;
    return Round::CheckState(pBuffer + sizeof(State));
}

void MineRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
