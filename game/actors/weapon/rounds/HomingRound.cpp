/*
 * Steers a missile through two phases that share one heading: after the base step, Update hands
 * the tick to Tumble while the homing is off and to Home while it is on. Tumble turns the homing
 * on when its start time has come; OnFuseExpired turns it off and leaves a mark that keeps Tumble
 * from starting it again. Launch must come before the updates, since it sets the start time, the
 * fuse and the target.
 */
#include "game/actors/weapon/rounds/HomingRound.h"

#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_HomingRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x11);

QIM_BEGIN_INTERFACE_MAP(HomingRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(HomingRound, ProjectileRound, &CLSID_HomingRound)

namespace {

constexpr float kPi = 3.1415927f, kTwoPi = 6.2831855f, kHalfPi = 1.5707964f;
constexpr int32_t kSampleHoming = 69, kSampleRocketRelease = 44;
// Holds the loops of WrapAngle to about 32 passes. Without a limit, taking 2 pi from a huge float
// would leave it unchanged and the loop would never end.
constexpr float kMaxWrapped = 64.0f * kPi;

// Into (-pi, pi].
float WrapAngle(float a)
{
    // No orientation the game sets comes near this; a restored one beyond it counts as none.
    if (!(std::fabs(a) <= kMaxWrapped)) return 0;
    while (a > kPi) a -= kTwoPi;
    while (a <= -kPi) a += kTwoPi;
    return a;
}

}  // namespace

HomingRound::~HomingRound() = default;

void HomingRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::HomingMissile);
    if (m_pTrailEffect) m_pTrailEffect->SetEffect("BazookaTrail");
    ClearRoundFlags(RF_TRAIL);
    m_Homing = {};
    m_Homing.m_bTakeHeading = 1;
    const int32_t misc = SoundBankMan::FindBank("Misc");
    if (m_pHomingSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pHomingSound.get());
    m_pHomingSound = BaseSound::CreateAttached(kSampleHoming, misc, false, this);
    m_pLoopSound = BaseSound::CreateAttached(kSampleRocketRelease, misc, false, this);
}

void HomingRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool subround)
{
    ClearRoundFlags(RF_TRAIL);
    ProjectileRound::Launch(time, pPosition, ignoreFirer, subround);
    // Counted from the launch, not from the start of the homing: a launch at 5000 homes from 6000
    // and stops at 15000.
    GetRoundState().m_uFuseTime.v = time + kHomingTime;
    State& h = m_Homing;
    h.m_uHomingStartTime = time + kHomingDelay;
    h.m_bHoming = h.m_bHomingOver = 0;
    h.m_bTakeHeading = 1;
    // The point goes into the round's own block before the mark is cleared, so the flight and the
    // snapshot no longer depend on WeaponMan.
    if (WeaponMan* weapons = g_pWeaponMan) {
        weapons->GetTargetPoint(h.m_vTarget);
        weapons->ClearTarget();
    }
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

uint32_t HomingRound::Update(uint32_t now)
{
    ProjectileRound::Update(now);
    if (!IsInPlay()) return 20;
    if (m_Homing.m_bHoming)
        Home();
    else
        Tumble(now);
    return 20;
}

void HomingRound::Tumble(uint32_t now)
{
    State& h = m_Homing;
    const float* o = GetOrientation();
    float angles[3] = {o[0], o[1], o[2]};
    if (h.m_bTakeHeading) {
        h.m_fHeading = WrapAngle(angles[2]);
        h.m_bTakeHeading = 0;
    } else {
        angles[2] = h.m_fHeading;
    }
    SetOrientation(angles, true, false);
    // Stepped after the model was set, so the new heading shows on the next update. 25 steps make
    // a full turn, clockwise or not by the sign of the sideways speed.
    h.m_fHeading = WrapAngle(GetVelocity()[0] > 0 ? h.m_fHeading - kTumbleStep : h.m_fHeading + kTumbleStep);
    if (h.m_bHomingOver || now < h.m_uHomingStartTime) return;
    h.m_bHoming = 1;
    h.m_uHomingStartTime = 0;
    if (!(GetRoundFlags() & RF_SIMULATED)) {
        if (m_pTrailEffect) m_pTrailEffect->Start(1);
        if (m_pHomingSound) {
            m_pHomingSound->SetFollowId(GetTrackedId());
            m_pHomingSound->Play();
        }
    }
    // Done for a simulated round too, so that a trial flies as the real shot would.
    SetRoundFlags(RF_TRAIL);
    GetState().gravityScale.v = 0;
}

// The model swings towards the target at its limited rate; the pull goes straight at it.
void HomingRound::Home()
{
    State& h = m_Homing;
    const float* p = GetPosition();
    // A target straight to the right gives a = pi/2 and desired = -pi, wrapped to pi; its cosine
    // is -1, so the pull below is (10, 0).
    const float a = XMath::Atan2(h.m_vTarget[0] - p[0], h.m_vTarget[1] - p[1]);
    float desired = -kHalfPi - a;
    if (desired <= -kPi) desired += kTwoPi;
    // Both angles lie within one turn, so one correction finds the short way: from 3.0 to -3.0, d
    // is -6.0, then 0.283, cut to 0.188.
    float d = desired - h.m_fHeading;
    if (d >= kPi) d -= kTwoPi;
    if (d <= -kPi) d += kTwoPi;
    const float turn = d > kMaxTurn ? kMaxTurn : d < -kMaxTurn ? -kMaxTurn : d;
    h.m_fHeading = WrapAngle(h.m_fHeading + turn);
    SetOrientationXYZ(false, 0, 0, h.m_fHeading);
    float sine = 0, cosine = 0;
    XMath::SinCos(desired, sine, cosine);
    const float pull[3] = {-kPull * cosine, -kPull * sine, 0};
    AddVelocity(pull);
    const float* v = GetVelocity();
    const float speed2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Tested after the pull so that it counts too. The whole vector is scaled, which keeps its
    // direction: (240, 180) becomes (160, 120).
    if (speed2 > kMaxSpeed * kMaxSpeed) {
        const float k = kMaxSpeed / std::sqrt(speed2);
        const float limited[3] = {v[0] * k, v[1] * k, v[2] * k};
        SetVelocity(limited);
    }
}

// The homing ends for good and the missile falls; the fuse stays, so this comes every update.
void HomingRound::OnFuseExpired(uint32_t)
{
    m_Homing.m_bHoming = 0;
    // The start time is 0 by now, so without this mark Tumble would start the homing again on the
    // next update.
    m_Homing.m_bHomingOver = 1;
    GetState().gravityScale.v = 1.0f;
    ClearRoundFlags(RF_TRAIL);
    if (m_pTrailEffect) {
        m_pTrailEffect->SetPosition(0, 0, 0);
        if (!(GetRoundFlags() & RF_SIMULATED)) m_pTrailEffect->Stop(0);
    }
    if (m_pHomingSound && m_pHomingSound->IsPlaying()) m_pHomingSound->Stop();
}

void HomingRound::Detonate()
{
    if (!IsInWater()) ProjectileRound::Detonate();
}

uint32_t HomingRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Homing);
    return sizeof(State) + ProjectileRound::SaveState(pBuffer + sizeof(State));
}

uint32_t HomingRound::LoadState(const uint8_t* pBuffer)
{
    m_Homing = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + ProjectileRound::LoadState(pBuffer + sizeof(State));
}

// Yes or no in the marks, a zero pad byte, a heading in (-pi, pi] and a target of numbers.
bool HomingRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.m_bHoming > 1 || s.m_bTakeHeading > 1 || s.m_bHomingOver > 1 || s.uPad != 0) return false;
    // Home corrects its angle difference by a single turn, which is enough only for a heading in
    // this range.
    if (!std::isfinite(s.m_fHeading) || !(s.m_fHeading > -kPi && s.m_fHeading <= kPi)) return false;
    for (float c : s.m_vTarget)
        if (!std::isfinite(c)) return false;
    return ProjectileRound::CheckState(pBuffer + sizeof(State));
}
