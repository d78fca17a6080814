/*
 * Runs a charging animal as a small state machine: airborne after launch, running once it lands,
 * airborne again after a ledge or an impact, and sinking once the water covers its body centre.
 * Each Update runs the base round first, then the step of the current state, then the water,
 * countdown and snort checks. Blocked steps and collisions meet in Bump, which spends a charge,
 * explodes and throws the animal back until the last charge ends the round. Simulated rounds take
 * the same path, random draws included, but make no sounds and stop at their first impact.
 */
#include "game/actors/weapon/animals/BuffaloRound.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "game/actors/crates/Crate.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/framework/AppLink.h"
#include "game/world/BaseMesh.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DEFINE_GUID(CLSID_BuffaloRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x2C);

QIM_BEGIN_INTERFACE_MAP(BuffaloRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BuffaloRound, Round, &CLSID_BuffaloRound)

namespace {

constexpr int32_t kSampleLoop = 83, kSampleSnort1 = 84, kSampleSnort2 = 85, kSampleLaunch = 82;
constexpr float kNearLaunch2 = 30.25f;
constexpr float kTooSteep = 4.0f;
constexpr float kLedgeSpeed = 20.0f;
constexpr float kStepToVelocity = 0.1f;
constexpr uint32_t kSnortLow = 30, kSnortHigh = 70;
constexpr const char* kClipNames[3] = {"Run", "Sink", "SinkEnd"};

}  // namespace

BuffaloRound::BuffaloRound()
{
    std::memset(&m_Buffalo, 0, sizeof(m_Buffalo));
    Block& b = m_Buffalo;
    for (uint32_t* w : {&b.uReserved0, &b.uReserved1[0], &b.uReserved1[1], &b.uReserved2[0], &b.uReserved2[1],
                        &b.uReserved3[0], &b.uReserved3[1], &b.uReserved4[0], &b.uReserved4[1], &b.uReserved5[0],
                        &b.uReserved5[1], &b.uReserved6[0], &b.uReserved6[1]})
        *w = kStateGuardWord;
    const float unset = std::bit_cast<float>(kStateGuardWord);
    for (int c = 0; c < 3; ++c) b.m_vLaunchPos[c] = b.m_vLastStep[c] = unset;
    b.m_uNextSnortTime = kStateGuardWord;
}

BuffaloRound::~BuffaloRound() = default;

void BuffaloRound::Init()
{
    Round::Init();
    UseWeaponInfo(WeaponKind::BuffaloOfLies);
    int32_t clips[3];
    FindClips(kClipNames, clips, 3);
    m_nRunAnim = clips[0], m_nSinkAnim = clips[1], m_nSinkEndAnim = clips[2];
    Block& b = m_Buffalo;
    b.m_eBuffaloState = eBuffaloIdle;
    b.m_nDirection = 0;
    b.m_nChargesLeft = kCharges;
    b.m_uNextBumpTime = 0;
    b.m_uBuffaloFlags &= ~(BF_ON_GROUND | BF_NEAR_LAUNCH);
    ClearRoundFlags(RF_TRAIL);
    for (int c = 0; c < 3; ++c) b.m_vLaunchPos[c] = b.m_vLastStep[c] = 0;
    AttachMiscSound(m_pLoopSound, kSampleLoop, false);
    AttachMiscSound(m_pSnortSound1, kSampleSnort1, false);
    AttachMiscSound(m_pSnortSound2, kSampleSnort2, false);
    b.m_uNextSnortTime = 0;
}

void BuffaloRound::Launch(uint32_t time, const float* p, bool, bool)
{
    Block& b = m_Buffalo;
    // The position is that of the feet, so the start is lowered by 3.5 to put the body centre on
    // the given point.
    b.m_vLaunchPos[0] = p[0], b.m_vLaunchPos[1] = p[1] - kBodyCentre, b.m_vLaunchPos[2] = p[2];
    Round::Launch(time, b.m_vLaunchPos, false, false);
    ShapeBody();
    b.m_nDirection = HeldFacing();
    b.m_vLastStep[0] = b.m_vLastStep[1] = b.m_vLastStep[2] = 0;
    b.m_nChargesLeft = kCharges;
    b.m_uNextBumpTime = 0;
    b.m_uNextSnortTime = 0;
    CollidableEntity::State& s = GetState();
    s.windFactor.v = 0;
    s.gravityScale.v = 1.0f;
    s.bounce.v = 0.5f;
    // ShapeBody has just taken creatures and the phantom out of the collision; this flag makes
    // Update put them back once the buffalo is away.
    b.m_uBuffaloFlags = (b.m_uBuffaloFlags & ~BF_ON_GROUND) | BF_NEAR_LAUNCH;
    PlayLooping(m_nRunAnim);
    b.m_eBuffaloState = eBuffaloAirborne;
    if (IsSimulated()) return;
    AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleLaunch);
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

uint32_t BuffaloRound::Update(uint32_t now)
{
    // Bump takes no time argument and reads this, so it is set before anything in the update can
    // cause an impact.
    m_uNow = now;
    Round::Update(now);
    if (!IsInPlay()) return 20;
    Block& b = m_Buffalo;
    FaceDirection(b.m_nDirection);
    const float* p = GetPosition();
    const float dx = p[0] - b.m_vLaunchPos[0], dy = p[1] - b.m_vLaunchPos[1], dz = p[2] - b.m_vLaunchPos[2];
    // The limit is 5.5 squared: 4 across and 3 up give 25 and are still near, 5 and 3 give 34 and
    // are away. Coming back later does not set the flag again.
    if ((b.m_uBuffaloFlags & BF_NEAR_LAUNCH) && dx * dx + dy * dy + dz * dz > kNearLaunch2) {
        b.m_uBuffaloFlags &= ~BF_NEAR_LAUNCH;
        AddCollisionFlags(kCollideCreature | kCollidePhantom);
    }
    switch (b.m_eBuffaloState) {
    case eBuffaloSinking: UpdateSinking(now); break;
    case eBuffaloAirborne: UpdateAirborne(); break;
    case eBuffaloRunning: RunStep(); break;
    default: break;
    }
    if (!IsInPlay()) return 20;
    if (WaterMan::GetInstance() && WaterMan::GetLevel() > p[1] + kBodyCentre && b.m_eBuffaloState != eBuffaloSinking) {
        b.m_eBuffaloState = eBuffaloSinking;
        AddCollisionFlags(0xFFFF);
        StartSinking(now, m_nSinkAnim);
    }
    // Follows the water check so that a buffalo that went under in this update loses the mark at
    // once.
    MarkCountdown(now, b.m_eBuffaloState != eBuffaloIdle && b.m_eBuffaloState != eBuffaloSinking);
    if (b.m_eBuffaloState != eBuffaloSinking && b.m_uNextSnortTime <= now) {
        // Drawn every second whatever it plays, in trials too.
        const uint32_t r = LogicRandomBelow(100, "BuffaloSnort");
        // With draws of 0 to 99, 31 values play the first snort (0-30), 30 the second (70-99), and
        // the 39 between stay silent.
        BaseSound* snort = r <= kSnortLow ? m_pSnortSound1.get() : r >= kSnortHigh ? m_pSnortSound2.get() : nullptr;
        if (snort && !IsSimulated()) snort->Play();
        b.m_uNextSnortTime = now + kSnortGap;
    }
    return 20;
}

uint32_t BuffaloRound::FrameUpdate(uint32_t frameTime)
{
    Round::FrameUpdate(frameTime);
    BaseMesh* mesh = LoadedModel();
    if (XMeshInstance* instance = mesh ? mesh->GetInstance() : nullptr) {
        const float* p = GetPosition();
        const XMath::XVector3f at{p[0], p[1] + kBodyCentre, p[2]};
        instance->SetPosition(&at, 0);
    }
    return 0;
}

void BuffaloRound::SetOnGround(bool on)
{
    uint32_t& f = m_Buffalo.m_uBuffaloFlags;
    f = on ? f | BF_ON_GROUND : f & ~BF_ON_GROUND;
}

void BuffaloRound::RunStep()
{
    Block& b = m_Buffalo;
    if (!IsSimulated() && m_pLoopSound && !m_pLoopSound->IsPlaying()) m_pLoopSound->Play();
    // The run sets its positions itself, so gravity is off; TryLanding turns it back on.
    GetState().gravityScale.v = 0;
    const float v[3] = {kStepToVelocity * b.m_vLastStep[0], kStepToVelocity * b.m_vLastStep[1],
                        kStepToVelocity * b.m_vLastStep[2]};
    SetVelocity(v);
    const float* p = GetPosition();
    const float p0[3] = {p[0], p[1], p[2]};
    const float sense = b.m_nDirection == 1 ? 1.0f : -1.0f;
    SetPositionXY(true, p0[0] + sense * kRunStep, p0[1]);
    SetOnGround(SettleOnGround(Ignore(), kWalkDepth));
    const float p1[3] = {p[0], p[1], p[2]};
    // Back first: the impact may end the round, which parks it.
    if (!IsBodyClear(p1, Ignore(), true)) {
        SetPosition(p0, true);
        // While the bump gap lasts this call does nothing, and the buffalo stays put and tries the
        // same step again at the next update.
        Bump();
    } else if (!(b.m_uBuffaloFlags & BF_ON_GROUND)) {
        // The buffalo is left past the edge and flies off at a fixed speed. Zeroing the last step
        // keeps the next run from starting with old motion.
        SetVelocityXY(sense * kLedgeSpeed, 0);
        b.m_vLastStep[0] = b.m_vLastStep[1] = b.m_vLastStep[2] = 0;
        b.m_eBuffaloState = eBuffaloAirborne;
    } else if (p1[1] - p0[1] > kTooSteep) {
        // A rise of more than 4 units in one step counts as a wall: 3 is climbed, 4.5 is an
        // impact.
        SetPosition(p0, true);
        Bump();
    } else {
        // The step as it came out after settling, climb or drop included; Bump reads the slope
        // from it.
        for (int c = 0; c < 3; ++c) b.m_vLastStep[c] = p1[c] - p0[c];
    }
}

void BuffaloRound::UpdateAirborne()
{
    if (m_pLoopSound && m_pLoopSound->IsPlaying()) m_pLoopSound->Stop();
    bool ground = false;
    const bool landed = TryLanding(Ignore(), true, ground);
    SetOnGround(ground);
    // A blocked body lands even without ground; the next RunStep, probing deeper, sends it into
    // the air again if it finds nothing below.
    if (landed) m_Buffalo.m_eBuffaloState = eBuffaloRunning;
}

void BuffaloRound::UpdateSinking(uint32_t time)
{
    if (m_pLoopSound && m_pLoopSound->IsPlaying()) m_pLoopSound->Stop();
    UpdateSinkClip(time, m_nSinkAnim, m_nSinkEndAnim);
}

void BuffaloRound::Bump()
{
    Block& b = m_Buffalo;
    // The gap keeps a contact that lasts several updates from spending a charge each time; an
    // airborne buffalo spends none.
    if (b.m_eBuffaloState == eBuffaloAirborne || m_uNow < b.m_uNextBumpTime) return;
    b.m_uNextBumpTime = m_uNow + kBumpGap;
    // The last charge explodes without a recoil and ends the round; holding the count at 0 keeps
    // it in the range CheckState accepts.
    if (--b.m_nChargesLeft <= 0) {
        b.m_nChargesLeft = 0;
        if (IsInPlay()) {
            if (b.m_eBuffaloState != eBuffaloSinking) Detonate();
            Finish();
        }
        return;
    }
    Detonate();
    // A trial ends at its first impact.
    if (IsSimulated()) {
        Finish();
        return;
    }
    const float* s = b.m_vLastStep;
    const float length2 = s[0] * s[0] + s[1] * s[1] + s[2] * s[2];
    float impulse[3] = {b.m_nDirection == 1 ? -kRecoilBack : kRecoilBack, kRecoilUp, 0};
    if (length2 > 1e-10f) {
        const float length = std::sqrt(length2);
        const float n[2] = {s[0] / length, s[1] / length};
        // The perpendicular of the step whose y is not negative: the direction (0.8, 0.6) gives
        // (-0.6, 0.8), and (-0.8, 0.6) gives (0.6, 0.8). The recoil thus goes back along the slope
        // and away from it, and on flat ground it equals the fallback above.
        const float up[2] = {n[0] >= 0 ? -n[1] : n[1], n[0] >= 0 ? n[0] : -n[0]};
        impulse[0] = -kRecoilBack * n[0] + kRecoilUp * up[0];
        impulse[1] = -kRecoilBack * n[1] + kRecoilUp * up[1];
    }
    CollidableEntity::AddVelocity(impulse);
    b.m_eBuffaloState = eBuffaloAirborne;
}

void BuffaloRound::OnCollide(CollidableEntity* pOther, const float* v)
{
    const bool running = m_Buffalo.m_eBuffaloState == eBuffaloRunning;
    if (pOther && pOther->GetCollisionType() == kCollideCrate) {
        // The velocity handed in is put back, so a crate does not stop the buffalo; the current
        // creature collects it, except in a trial.
        SetVelocity(v);
        Pellum* current = PellumMan::GetCurrentPellum();
        if (current && !IsSimulated()) current->CollectCrate(static_cast<Crate*>(pOther), true);
    } else if (pOther || running) {
        if (running) Bump();
    } else if (PressOntoSurface(v)) {
        SetOnGround(true);
    }
}

void BuffaloRound::OnFuseExpired(uint32_t time)
{
    Round::OnFuseExpired(time);
    if (!IsInPlay()) return;
    // StartSinking reuses the fuse, so a sunk buffalo also ends here, but without an explosion.
    if (m_Buffalo.m_eBuffaloState != eBuffaloSinking) Detonate();
    Finish();
}

void BuffaloRound::Finish()
{
    RemoveFromPlay();
    m_Buffalo.m_eBuffaloState = eBuffaloIdle;
}

bool BuffaloRound::SimulateStep(uint32_t time)
{
    Update(time);
    return (GetRoundFlags() & RF_SIM_DONE) != 0;
}

uint32_t BuffaloRound::SaveState(uint8_t* pBuffer)
{
    // The own block comes first and the base's state after it; LoadState, CheckState and
    // ReportStateDiff rely on this order and on the offset sizeof(Block).
    WriteStateBlock(pBuffer, m_Buffalo);
    return sizeof(Block) + Round::SaveState(pBuffer + sizeof(Block));
}

uint32_t BuffaloRound::LoadState(const uint8_t* pBuffer)
{
    m_Buffalo = ReadStateBlock<Block>(pBuffer);
    return sizeof(Block) + Round::LoadState(pBuffer + sizeof(Block));
}

// The guards (but the word of the next snort), the state, direction and charges within their
// ranges, known flags and numbers in the floats.
bool BuffaloRound::CheckState(const uint8_t* pBuffer)
{
    // Tested on a copy, so a refused buffer leaves the buffalo's own block as it was.
    const Block b = ReadStateBlock<Block>(pBuffer);
    for (uint32_t w : {b.uReserved0, b.uReserved1[0], b.uReserved1[1], b.uReserved2[0], b.uReserved2[1], b.uReserved3[0],
                       b.uReserved3[1], b.uReserved4[0], b.uReserved4[1], b.uReserved5[0], b.uReserved5[1],
                       b.uReserved6[0], b.uReserved6[1]})
        if (w != kStateGuardWord) return false;
    if (b.m_eBuffaloState < eBuffaloIdle || b.m_eBuffaloState > eBuffaloSinking) return false;
    if (b.m_nDirection != 0 && b.m_nDirection != 1) return false;
    if (b.m_nChargesLeft < 0 || b.m_nChargesLeft > kCharges || (b.m_uBuffaloFlags & ~BF_KNOWN_FLAGS)) return false;
    for (int c = 0; c < 3; ++c)
        if (!std::isfinite(b.m_vLaunchPos[c]) || !std::isfinite(b.m_vLastStep[c])) return false;
    return Round::CheckState(pBuffer + sizeof(Block));
}

void BuffaloRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(Block), pB + sizeof(Block));
}
