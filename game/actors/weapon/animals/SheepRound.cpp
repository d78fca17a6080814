/*
 * Runs a sheep as a state machine that Update steps and that presses, contacts and the fuse push
 * on from outside. Init must come first, then SetSuper, then Launch, because Init clears the super
 * flag and Launch keeps it. Walking moves the body by hand with gravity off, while hops, flight
 * and falls work through velocity. The explosions pass through Detonation, apart from the one a
 * computer's trial sets off in SimulateStep. Random choices go through DrawRandom, which copies
 * the generator's position into the snapshot block, and PostRestore turns that copy back into a
 * working generator.
 */
#include "game/actors/weapon/animals/SheepRound.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "game/ai/AIMan.h"
#include "game/actors/WeaponMan.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMath.h"
#include "src/scene/animation/XPaperClipInstance.h"

QIM_DEFINE_GUID(CLSID_SheepRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x1E);

QIM_BEGIN_INTERFACE_MAP(SheepRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SheepRound, Round, &CLSID_SheepRound)

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr int32_t kSampleBaa = 45, kSampleFanfare = 78, kSampleFlap = 79;
// Probes of a step ahead, in this order.
constexpr float kStepProbes[4] = {8.0f, 8.5f, 9.0f, 9.5f};
// A difference in height ahead, up or down, from which the sheep hops instead of walking on.
constexpr float kStepHeight = 1.5f;
// A rise within one walking step of 0.4 that counts as a wall; the step is then undone.
constexpr float kTooSteep = 4.0f;
// A squared distance, so the sheep counts as near its launch point up to about 5.5 units away.
constexpr float kNearLaunch2 = 30.0f;
constexpr float kTrailBehind = 3.0f;
// Equals the animation time UpdateFlight works out for the take-off heading of -pi/2, so the pose
// does not jump at the first flight update.
constexpr float kFlyHold = 0.25f;
// Seven degrees either way and level, indexed by the cape frame.
constexpr float kCapeAngles[3] = {-0.12217305f, 0.0f, 0.12217305f};
constexpr uint32_t kCapeRecord = 0, kCapeColour = 0xFFFFFFFFu;
constexpr float kSteerGain = 0.04f, kBlockedSteerGain = 0.001f;
constexpr float kTrialReach = 0.7f;
constexpr const char* kClipNames[4] = {"Run", "Sink", "SinkEnd", "Fly"};

// Corrects by one turn at most, so the input must lie within three pi of zero. Callers add at most
// one turn step to a heading already in range: 3.10 + 0.094 = 3.194 becomes about -3.089.
float Wrap(float h)
{
    if (h < -kPi) h += kTwoPi;
    if (h > kPi) h -= kTwoPi;
    return h;
}

// The generator's 28-byte snapshot with the shadow's position and the given fixed-output flag.
void ShadowSnapshot(const LogicRandomState& s, bool fixed, uint8_t (&out)[XRandom::kSnapshotSize])
{
    std::memset(out, 0, sizeof(out));
    out[0] = fixed ? 1 : 0;
    // Writes the low byte first whatever the machine's own byte order.
    auto put = [&out](uint32_t at, uint32_t v) {
        for (uint32_t b = 0; b < 4; ++b) out[at + b] = uint8_t(v >> (8 * b));
    };
    put(4, s.uCount);
    // The casts to 16 bits keep the sign bits of a negative bank from spilling into the half that
    // holds the repeat value.
    put(8, uint32_t(uint16_t(s.iBank)) | uint32_t(uint16_t(s.iRept)) << 16);
    for (uint32_t i = 0; i < 4; ++i) put(12 + 4 * i, s.auWords[i]);
}

// Null while there is no landscape manager, so callers test the result.
BaseLandscape* Land() { return g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr; }

}  // namespace

SheepRound::SheepRound()
{
    std::memset(&m_Sheep, 0, sizeof(m_Sheep));
    Block& b = m_Sheep;
    for (uint32_t* w : {&b.uReserved0, &b.uReserved1[0], &b.uReserved1[1], &b.uReserved2[0], &b.uReserved2[1],
                        &b.uReserved3[0], &b.uReserved3[1], &b.uReserved4[0], &b.uReserved4[1], &b.uReserved5[0],
                        &b.uReserved5[1], &b.uReserved6[0], &b.uReserved6[1], &b.uReserved7[0], &b.uReserved7[1],
                        &b.uReserved8[0], &b.uReserved8[1]})
        *w = kStateGuardWord;
    // Until Init runs, the launch point and the headings hold the guard word's bits rather than
    // usable numbers.
    const float unset = std::bit_cast<float>(kStateGuardWord);
    b.m_vLaunchPos[0] = b.m_vLaunchPos[1] = b.m_vLaunchPos[2] = unset;
    b.m_fHeading = b.m_fSheepAITurn = unset;
    b.m_nCapeNode = -1;
    RefreshShadow();
}

SheepRound::~SheepRound() = default;

void SheepRound::Init()
{
    Round::Init();
    UseWeaponInfo(WeaponKind::Sheep);
    int32_t clips[4];
    // The indices come back in the order of kClipNames, which the assignments below depend on.
    FindClips(kClipNames, clips, 4);
    m_nRunAnim = clips[0], m_nSinkAnim = clips[1], m_nSinkEndAnim = clips[2], m_nFlyAnim = clips[3];
    if (BaseParticleEffect* trail = m_pTrailEffect.get()) trail->SetEffect("Supertrail");
    Block& b = m_Sheep;
    b.m_eSheepState = eSheepIdle;
    b.m_nDirection = 0;
    // A super flag set before Init is lost here.
    b.m_uSheepFlags &= ~(SF_ON_GROUND | SF_HOP_REQUEST | SF_NEAR_LAUNCH | SF_SUPER);
    ClearRoundFlags(RF_TRAIL | RF_COUNTDOWN);
    b.m_vLaunchPos[0] = b.m_vLaunchPos[1] = b.m_vLaunchPos[2] = 0;
    b.m_fHeading = 0;
    b.m_fSheepAITurn = 0;
    AttachMiscSound(m_pBaaSound, kSampleBaa, false);
    AttachMiscSound(m_pFanfareSound, kSampleFanfare, false);
    AttachMiscSound(m_pFlapSound, kSampleFlap, true);
    std::memset(&b.m_Pad, 0, sizeof(b.m_Pad));
    // Gives a known starting sequence and brings the shadow into line; a caller wanting another
    // sequence must seed again after Init.
    SeedRandom(0);
}

void SheepRound::HandleInput(uint32_t, uint32_t flags, uint32_t extra)
{
    // While suspended, the pad keeps its last reading.
    if (!m_bSuspended) ReadGamePad(&m_Sheep.m_Pad, flags, extra);
}

void SheepRound::SetSuper(bool super)
{
    m_Sheep.m_uSheepFlags = super ? m_Sheep.m_uSheepFlags | SF_SUPER : m_Sheep.m_uSheepFlags & ~SF_SUPER;
}

// The given point is lowered by the body centre, since the sheep's own position lies at its feet.
// Both switches are ignored and passed on as false.
void SheepRound::Launch(uint32_t time, const float* p, bool, bool)
{
    Block& b = m_Sheep;
    b.m_vLaunchPos[0] = p[0], b.m_vLaunchPos[1] = p[1] - kBodyCentre, b.m_vLaunchPos[2] = p[2];
    Round::Launch(time, b.m_vLaunchPos, false, false);
    ShapeBody();
    b.m_nDirection = HeldFacing();
    CollidableEntity::State& s = GetState();
    s.windFactor.v = 0;
    s.gravityScale.v = 1.0f;
    s.bounce.v = 0.5f;
    // The net effect is to clear the ground flag and set the hop request and the near flag. The
    // other bits stay, above all the super flag chosen before the launch.
    b.m_uSheepFlags = (b.m_uSheepFlags & ~(SF_ON_GROUND | SF_HOP_REQUEST | SF_NEAR_LAUNCH)) | SF_HOP_REQUEST | SF_NEAR_LAUNCH;
    PlayLooping(m_nRunAnim);
    // The pending hop request is served before the state is stepped, so the sheep starts with a
    // hop and not with a walking step.
    b.m_eSheepState = eSheepWalking;
    ChooseExplosionEffect("Explosion", "ExplosionDark", "ExplosionLight");
}

// Steps the sheep once. The order matters: a requested hop and the steering come before the state
// step that uses them, and the water test and the trail come after it because they need the new
// position.
uint32_t SheepRound::Update(uint32_t now)
{
    Round::Update(now);
    // The base update can already have taken the sheep out of play.
    if (!IsInPlay()) return 20;
    Block& b = m_Sheep;
    // In flight the heading shows through the animation time, and TakeOff has reset the
    // orientation, so facing must not be applied on top.
    if (b.m_eSheepState != eSheepFlying) FaceDirection(b.m_nDirection);
    if (b.m_uSheepFlags & SF_HOP_REQUEST) {
        if (b.m_eSheepState != eSheepHopping) Hop();
        b.m_uSheepFlags &= ~SF_HOP_REQUEST;
    }
    const float* p = GetPosition();
    const float dx = p[0] - b.m_vLaunchPos[0], dy = p[1] - b.m_vLaunchPos[1], dz = p[2] - b.m_vLaunchPos[2];
    // Only Launch sets this flag again, so coming back to the launch point does not restore it.
    // Ignore() then changes what counts as ground.
    if (dx * dx + dy * dy + dz * dz > kNearLaunch2) b.m_uSheepFlags &= ~SF_NEAR_LAUNCH;
    const Pellum* current = PellumMan::GetCurrentPellum();
    // With the computer in control of a super sheep, the pad is not looked at.
    if ((b.m_uSheepFlags & SF_SUPER) && current && current->IsAIControlled()) {
        SteerByAI();
    } else if (b.m_eSheepState == eSheepFlying) {
        // Right turns clockwise: from -pi/2, straight up, one step gives about -1.665 and a
        // velocity of roughly (9, 100). Holding both keys cancels out.
        if (b.m_Pad.uHeld & kPadRight) b.m_fHeading = Wrap(b.m_fHeading - kTurnStep);
        if (b.m_Pad.uHeld & kPadLeft) b.m_fHeading = Wrap(b.m_fHeading + kTurnStep);
    }
    UpdateState(now);
    // The state step can end the sheep, for instance when its sinking is over.
    if (!IsInPlay()) return 20;
    // The state test lets sinking start only once. The position is read afresh here, after the
    // state step has moved the sheep.
    if (WaterMan::GetInstance() && WaterMan::GetLevel() > p[1] && b.m_eSheepState != eSheepSinking) {
        b.m_eSheepState = eSheepSinking;
        AddCollisionFlags(0xFFFF);
        StopTrail();
        StartSinking(now, m_nSinkAnim);
    }
    MarkCountdown(now, b.m_eSheepState != eSheepIdle && b.m_eSheepState != eSheepSinking);
    if ((GetRoundFlags() & RF_TRAIL) && m_pTrailEffect) {
        float sine, cosine;
        XMath::SinCos(b.m_fHeading, sine, cosine);
        // The flight goes against (cos, sin), so adding that direction puts the trail three units
        // behind the body.
        m_pTrailEffect->SetPosition(p[0] + kTrailBehind * cosine, p[1] + kBodyCentre + kTrailBehind * sine, p[2]);
    }
    return 20;
}

void SheepRound::Hop()
{
    // The sideways part is given for moving right and is mirrored for moving left. It is added to
    // the present velocity, so callers that may already be hopping test the state first.
    const float impulse[3] = {m_Sheep.m_nDirection == 0 ? -kHopImpulse[0] : kHopImpulse[0], kHopImpulse[1], kHopImpulse[2]};
    AddVelocity(impulse);
    m_Sheep.m_eSheepState = eSheepHopping;
}

void SheepRound::UpdateState(uint32_t time)
{
    Block& b = m_Sheep;
    switch (b.m_eSheepState) {
    case eSheepWalking:
        // WalkStep places the body itself; gravity would pull it off the height it has settled at.
        GetState().gravityScale.v = 0;
        WalkStep();
        if (IsStepAhead()) {
            // WalkStep may just have started a hop, and a second impulse in the same update would
            // double it.
            if (b.m_eSheepState != eSheepHopping) Hop();
            // A bleat still sounding is not restarted, and a computer's trial stays silent.
            if (!IsSimulated() && m_pBaaSound && !m_pBaaSound->IsPlaying()) m_pBaaSound->Play();
        }
        break;
    case eSheepHopping: UpdateHop(); break;
    case eSheepSinking: UpdateSinkClip(time, m_nSinkAnim, m_nSinkEndAnim); break;
    case eSheepFlying: UpdateFlight(); break;
    // Flight turned gravity off, so it has to come back here. The fall ends by a contact, the
    // water, a press or the fuse.
    case eSheepFalling: GetState().gravityScale.v = 1.0f; break;
    default: break;
    }
}

// Tries the step first and takes it back if it does not work out: move sideways, settle on the
// ground, then judge the result. A step is kept only with ground in reach, a rise of at most 4 and
// room for the body.
void SheepRound::WalkStep()
{
    Block& b = m_Sheep;
    const float* p = GetPosition();
    // A copy is needed because p follows the live position, which changes below.
    const float p0[3] = {p[0], p[1], p[2]};
    SetPositionXY(true, p0[0] + (b.m_nDirection == 1 ? kWalkStep : -kWalkStep), p0[1]);
    const bool ground = SettleOnGround(Ignore(), kWalkDepth);
    b.m_uSheepFlags = ground ? b.m_uSheepFlags | SF_ON_GROUND : b.m_uSheepFlags & ~SF_ON_GROUND;
    const float p1[3] = {p[0], p[1], p[2]};
    if (ground && p1[1] - p0[1] > kTooSteep) {
        // With the fixed output the draw is one half: a hop.
        const float r = DrawRandom();
        // Back to the old place before choosing: a draw of 0.8 turns round, 0.5 hops, and 0.1
        // stays put to try again at the next update.
        SetPosition(p0, true);
        if (r >= 0.75f)
            b.m_nDirection ^= 1;
        else if (r >= 0.25f)
            Hop();
    } else if (ground) {
        // The ground is fine but the body would be stuck in something, so the sheep waits where it
        // was.
        if (!IsBodyClear(p1, Ignore(), false)) SetPosition(p0, true);
    } else {
        // No ground within reach, as at an edge: the hop starts from the last good place and not
        // from over the gap.
        SetPosition(p0, true);
        Hop();
    }
}

// Looks down from head height at points 8 to 9.5 units ahead and answers at the first that differs
// enough. At height 20, ground at 21.6 or 18.4 counts as a step and ground at 21 does not.
bool SheepRound::IsStepAhead()
{
    if (!g_pCollisionMan) return false;
    const float* p = GetPosition();
    const float sense = m_Sheep.m_nDirection == 1 ? 1.0f : -1.0f;
    for (float ahead : kStepProbes) {
        const float probe[3] = {p[0] + sense * ahead, p[1] + kHeadHeight, 0};
        CollidableEntity* hit = nullptr;
        const float h = g_pCollisionMan->GetDropDistance(probe, this, Ignore(), false, &hit, kWalkDepth);
        // The value is used as a height, compared with the sheep's own; zero or less counts as
        // nothing found.
        if (h > 0 && std::fabs(h - p[1]) >= kStepHeight) return true;
    }
    return false;
}

void SheepRound::UpdateHop()
{
    Block& b = m_Sheep;
    bool ground = false;
    // The ground flag and the landing are separate answers: only a landing ends the hop.
    const bool landed = TryLanding(Ignore(), false, ground);
    b.m_uSheepFlags = ground ? b.m_uSheepFlags | SF_ON_GROUND : b.m_uSheepFlags & ~SF_ON_GROUND;
    if (landed) b.m_eSheepState = eSheepWalking;
}

// Sets the velocity anew from the heading at each update, so a push does not last. This comes
// before the model is looked up, so the flight path does not depend on a model being loaded.
void SheepRound::UpdateFlight()
{
    Block& b = m_Sheep;
    GetState().gravityScale.v = 0;
    float sine, cosine;
    XMath::SinCos(b.m_fHeading, sine, cosine);
    const float v[3] = {-kFlightSpeed * cosine, -kFlightSpeed * sine, 0};
    SetVelocity(v);
    BaseMesh* mesh = LoadedModel();
    if (!mesh) return;
    const float h = b.m_fHeading;
    // Maps the heading to a share of the clip: -pi/2 gives 0.25, pi/2 gives 0.75, and both pi and
    // -pi give 0.5, so wrapping causes no jump.
    mesh->SetAnimTime(true, h >= 0 ? (kTwoPi - h) / kTwoPi : -h / kTwoPi);
    // The frame swings to and fro: from 1 going up it runs 2, 1, 0, 1, 2. It stays within 0 to 2,
    // as the angle table and CheckState require.
    if (b.m_uSheepFlags & SF_CAPE_SWING) {
        if (++b.m_nCapeFrame >= 2) b.m_uSheepFlags &= ~SF_CAPE_SWING;
    } else if (--b.m_nCapeFrame <= 0) {
        b.m_uSheepFlags |= SF_CAPE_SWING;
    }
    XMeshInstance* instance = mesh->GetInstance();
    XPaperClipInstance* paper = instance ? instance->GetPaperClipInstance() : nullptr;
    // Without a "Cape" node there is nothing to swing.
    if (paper && b.m_nCapeNode >= 0 && b.m_nCapeFrame >= 0 && b.m_nCapeFrame <= 2)
        paper->SetNodeOverride(uint32_t(b.m_nCapeNode), kCapeRecord, kCapeColour, 0, 0, kCapeAngles[b.m_nCapeFrame]);
}

uint32_t SheepRound::FrameUpdate(uint32_t frameTime)
{
    Round::FrameUpdate(frameTime);
    BaseMesh* mesh = LoadedModel();
    XMeshInstance* instance = mesh ? mesh->GetInstance() : nullptr;
    if (m_Sheep.m_eSheepState == eSheepFlying && instance) {
        const float* p = GetPosition();
        // Only the drawn model is raised by the body centre; the sheep's own position stays as it
        // is.
        const XMath::XVector3f at{p[0], p[1] + kBodyCentre, p[2]};
        instance->SetPosition(&at, 0);
    }
    return 0;
}

bool SheepRound::IsAirborne() const
{
    const int32_t s = m_Sheep.m_eSheepState;
    return (m_Sheep.m_uSheepFlags & SF_SUPER) && (s == eSheepFlying || s == eSheepFalling);
}

void SheepRound::OnCollide(CollidableEntity* pOther, const float* v)
{
    // It runs through a crate, which the current creature gets; a trial takes no crate away.
    if (pOther && pOther->GetCollisionType() == kCollideCrate) {
        // Puts back the velocity from before the contact, so the crate does not slow the sheep.
        SetVelocity(v);
        Pellum* current = PellumMan::GetCurrentPellum();
        if (current && !IsSimulated()) current->CollectCrate(static_cast<Crate*>(pOther), false);
        return;
    }
    // A walking or hopping sheep takes no notice of other entities, while one in flight or falling
    // explodes on them and on the landscape alike.
    if (pOther || IsAirborne()) {
        if (IsAirborne()) Detonation();
        return;
    }
    // From here on the contact is with no entity. A surface the sheep can stand on marks ground;
    // anything else is treated as a wall.
    if (PressOntoSurface(v)) {
        m_Sheep.m_uSheepFlags |= SF_ON_GROUND;
        return;
    }
    // A sheep that bumps into a wall turns round one time in four.
    if (DrawRandom() >= 0.75f) m_Sheep.m_nDirection ^= 1;
}

// A sinking sheep goes out of play without exploding.
void SheepRound::Detonation()
{
    if (m_Sheep.m_eSheepState != eSheepSinking) {
        StopTrail();
        Detonate();
    }
    Finish();
}

void SheepRound::Finish()
{
    RemoveFromPlay();
    // The flapping has to be ended here because a sheep can explode in mid-flight, without passing
    // through Drop.
    if (m_pFlapSound && m_pFlapSound->IsPlaying()) m_pFlapSound->Stop();
}

void SheepRound::OnFuseExpired(uint32_t time)
{
    Round::OnFuseExpired(time);
    Detonation();
}

// Releasing the button does nothing. For a plain sheep a press ends it at once, even while
// sinking; for a super sheep the state decides, and sinking ignores the press.
void SheepRound::Trigger(bool pressed)
{
    if (!pressed || !IsInPlay()) return;
    const int32_t s = m_Sheep.m_eSheepState;
    if (!(m_Sheep.m_uSheepFlags & SF_SUPER)) {
        if (s == eSheepSinking)
            Finish();
        else
            Detonation();
        return;
    }
    switch (s) {
    case eSheepSinking: break;
    case eSheepFlying: Drop(); break;
    case eSheepFalling: Detonation(); break;
    default: TakeOff(); break;
    }
}

// Also reached from the computer's steering, not only from a press. The heading, the direction and
// the state change in a trial too; the trail, the animation, the cape and the sounds do not.
void SheepRound::TakeOff()
{
    Block& b = m_Sheep;
    SetOrientationXYZ(true, 0, 0, 0);
    b.m_nDirection = 0;
    AddCollisionFlags(kCollideCreature | kCollidePhantom);
    // Straight up: the velocity is -100 times (cos, sin), which gives (0, 100).
    b.m_fHeading = -kPi / 2;
    if (!IsSimulated()) {
        if (m_pTrailEffect) {
            m_pTrailEffect->Start(1);
            SetRoundFlags(RF_TRAIL);
        }
        // Forget the old node first, so that with no model loaded the cape is left alone.
        b.m_nCapeNode = -1;
        if (BaseMesh* mesh = LoadedModel()) {
            mesh->StopAnim(true);
            mesh->PlayAnim(m_nFlyAnim, 0, false, 1.0f, 0);
            mesh->SetAnimTime(true, kFlyHold);
            if (XMeshInstance* instance = mesh->GetInstance()) b.m_nCapeNode = instance->FindPaperNode("Cape");
        }
        b.m_nCapeFrame = 1;
        b.m_uSheepFlags |= SF_CAPE_SWING;
        if (m_pFanfareSound) m_pFanfareSound->Play();
        if (m_pFlapSound) m_pFlapSound->Play();
    }
    b.m_eSheepState = eSheepFlying;
}

void SheepRound::Drop()
{
    Block& b = m_Sheep;
    if (BaseMesh* mesh = LoadedModel()) {
        mesh->StopAnim(true);
        mesh->PlayAnim(m_nRunAnim, BaseMesh::kModeLoop, false, 1.0f, 0);
    }
    // Beyond a quarter turn the cosine is negative and the flight goes right: a heading of 3.0
    // gives a sideways speed of about +99, hence direction 1. Exactly pi/2 counts as left.
    b.m_nDirection = std::fabs(b.m_fHeading) > kPi / 2 ? 1 : 0;
    StopTrail();
    if (m_pFlapSound) m_pFlapSound->Stop();
    if (m_pFanfareSound && m_pFanfareSound->IsPlaying()) m_pFanfareSound->Stop();
    if (m_pBaaSound) m_pBaaSound->Play();
    // The flight velocity is left as it is, so the sheep falls on in an arc; gravity returns with
    // the next state step.
    b.m_eSheepState = eSheepFalling;
}

void SheepRound::StopTrail()
{
    if (m_pTrailEffect && m_pTrailEffect->IsAlive()) {
        m_pTrailEffect->SetPosition(0, 0, 0);
        m_pTrailEffect->Stop(0, false);
    }
    // Cleared even without a running effect, so Update stops moving the trail in any case.
    ClearRoundFlags(RF_TRAIL);
}

// On the ground it waits for open sky and then takes off; in the air it bends the heading towards
// the target. It does not drop the sheep, so the flight ends by contact, water or fuse.
void SheepRound::SteerByAI()
{
    Block& b = m_Sheep;
    const BaseLandscape* land = Land();
    if (!land) return;
    const float* p = GetPosition();
    if (b.m_eSheepState == eSheepWalking || b.m_eSheepState == eSheepHopping) {
        // Rows grow downwards and heights upwards, hence the flip: with 600 rows and 2 pixels a
        // unit, height 50 gives row 599 - 100 = 499.
        const int32_t row = land->GetHeightPixels() - 1 - int32_t(std::trunc(p[1] * land->GetPixelsPerUnitY()));
        bool open = true;
        // Both edges of the foot and its middle must be free above, since one clear column would
        // not let the whole body through. A sheep above the top row counts as free.
        for (float dx : {-kHalfFoot, 0.0f, kHalfFoot}) {
            const int32_t column = int32_t(std::trunc((p[0] + dx) * land->GetPixelsPerUnitX()));
            if (row >= 0 && land->FindSolidAbove(column, row, uint32_t(row) + 1) >= 0) open = false;
        }
        if (open) {
            TakeOff();
            // The smoothed turn of an earlier flight must not bend this one.
            b.m_fSheepAITurn = 0;
        }
        return;
    }
    if (b.m_eSheepState != eSheepFlying || !g_pWeaponMan) return;
    float target[3];
    g_pWeaponMan->GetTargetPoint(target);
    const XMath::XVector2f from{p[0], p[1]};
    XMath::XVector2f to{target[0], target[1]};
    float gain = kSteerGain;
    // When land blocks the line, the aim moves to the point the ray cast leaves in its second
    // argument, and the turn builds up forty times more slowly.
    if (land->RayCast(from, to)) {
        target[0] = to.x, target[1] = to.y;
        gain = kBlockedSteerGain;
    }
    const float* v = GetVelocity();
    // The sign tells on which side of the flight the target lies. Flying up at (0, 100) with the
    // target 10 to the right gives -1000, so the heading falls, as with the right key.
    const float c = (target[1] - p[1]) * v[0] - (target[0] - p[0]) * v[1];
    const float s = c > 0 ? kTurnStep : c < 0 ? -kTurnStep : 0.0f;
    // A moving average: starting from zero with the gain of 0.04, the first turn is about 0.0038.
    // It nears the full turn step but cannot pass it.
    b.m_fSheepAITurn = (1 - gain) * b.m_fSheepAITurn + gain * s;
    b.m_fHeading = Wrap(b.m_fHeading + b.m_fSheepAITurn);
}

// One step of a computer's trial, true when the trial is over. It runs the ordinary Update, so the
// trial follows the same rules as play. A super sheep is left to its steering; a plain one
// explodes once more enemies than others are in reach.
bool SheepRound::SimulateStep(uint32_t time)
{
    Update(time);
    if (!IsInPlay()) return true;
    if (m_Sheep.m_uSheepFlags & SF_SUPER) return (GetRoundFlags() & RF_SIM_DONE) != 0;
    int32_t score = 0;
    const Pellum* acting = AIMan::GetInstance() ? AIMan::GetInstance()->GetControlledPellum() : nullptr;
    const TeamLogic* teams = TeamLogic::GetInstance();
    if (g_pCollisionMan) {
        int32_t count = 0;
        CollidableEntity** found =
            g_pCollisionMan->FindEntitiesInSphere(GetPosition(), this, &count, 0, kTrialReach * GetParams().m_fOuterDamageRadius);
        for (int32_t i = 0; i < count; ++i) {
            // The type must be tested before the cast below, as the search may find other kinds of
            // entity.
            const uint32_t type = found[i]->GetCollisionType();
            if (type != kCollideCreature && type != kCollidePhantom) continue;
            const bool enemy = teams && teams->AreEnemies(acting, static_cast<const Pellum*>(found[i]));
            // Two enemies and one friend give 1 and set it off; one of each gives 0 and the sheep
            // walks on. Without team logic everyone counts against.
            score += enemy ? 1 : -1;
        }
    }
    if (score > 0 && m_Sheep.m_eSheepState != eSheepSinking) {
        Detonate();
        Finish();
    } else if (time >= kTrialGiveUp) {
        // Gives up without exploding.
        Finish();
    }
    return (GetRoundFlags() & RF_SIM_DONE) != 0;
}

void SheepRound::SeedRandom(uint32_t seed)
{
    m_Random.Seed(seed);
    RefreshShadow();
}

float SheepRound::DrawRandom()
{
    const float r = m_Random.NextFloat();
    RefreshShadow();
    return r;
}

// Must follow each change of the generator, because the snapshot holds only this copy and not the
// generator itself.
void SheepRound::RefreshShadow()
{
    LogicRandomState& s = m_Sheep.m_RandomShadow;
    s.uCount = m_Random.GetCount();
    s.iBank = m_Random.GetBank();
    s.iRept = m_Random.GetRept();
    for (uint32_t i = 0; i < 4; ++i) s.auWords[i] = m_Random.GetWord(i);
}

// The sheep's block comes first and the base state right behind it; loading, checking and
// comparing step over the block by the same size.
uint32_t SheepRound::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Sheep);
    return sizeof(Block) + Round::SaveState(pBuffer + sizeof(Block));
}

// Brings back the shadow only. The generator is still at its old position until PostRestore has
// run.
uint32_t SheepRound::LoadState(const uint8_t* pBuffer)
{
    m_Sheep = ReadStateBlock<Block>(pBuffer);
    return sizeof(Block) + Round::LoadState(pBuffer + sizeof(Block));
}

void SheepRound::PostRestore()
{
    Round::PostRestore();
    uint8_t snapshot[XRandom::kSnapshotSize];
    // The shadow does not carry the fixed-output switch, so the present generator's own setting is
    // kept.
    ShadowSnapshot(m_Sheep.m_RandomShadow, m_Random.IsFixedOutput(), snapshot);
    // The check let through only positions a generator can be in.
    (void)m_Random.RestoreState(snapshot);
}

// The guards (but the word of the computer's turn step), the states, directions and frames
// within their ranges, numbers in the floats and a generator position that can be.
bool SheepRound::CheckState(const uint8_t* pBuffer)
{
    const Block b = ReadStateBlock<Block>(pBuffer);
    for (uint32_t w : {b.uReserved0, b.uReserved1[0], b.uReserved1[1], b.uReserved2[0], b.uReserved2[1], b.uReserved3[0],
                       b.uReserved3[1], b.uReserved4[0], b.uReserved4[1], b.uReserved5[0], b.uReserved5[1],
                       b.uReserved6[0], b.uReserved6[1], b.uReserved7[0], b.uReserved7[1], b.uReserved8[0],
                       b.uReserved8[1]})
        if (w != kStateGuardWord) return false;
    if (b.m_eSheepState < eSheepIdle || b.m_eSheepState > eSheepFalling) return false;
    if (b.m_nDirection != 0 && b.m_nDirection != 1) return false;
    // The frame indexes the three cape angles, so a value outside 0 to 2 would read past the
    // table.
    if (b.m_nCapeFrame < 0 || b.m_nCapeFrame > 2 || b.m_nCapeNode < -1) return false;
    // Bit 0x10 is not among the known flags, so a block with it set is refused.
    if (b.m_uSheepFlags & ~SF_KNOWN_FLAGS) return false;
    for (float f : {b.m_vLaunchPos[0], b.m_vLaunchPos[1], b.m_vLaunchPos[2], b.m_fHeading, b.m_fSheepAITurn})
        if (!std::isfinite(f)) return false;
    // Wrap corrects by a single turn, so a heading far out of range would never be brought back at
    // once.
    if (!(b.m_fHeading >= -kPi && b.m_fHeading <= kPi)) return false;
    uint8_t snapshot[XRandom::kSnapshotSize];
    ShadowSnapshot(b.m_RandomShadow, false, snapshot);
    // A throwaway generator tries the position, leaving the sheep's own untouched.
    XRandom probe;
    if (QIM_FAILED(probe.RestoreState(snapshot))) return false;
    return Round::CheckState(pBuffer + sizeof(Block));
}

void SheepRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(Block), pB + sizeof(Block));
}
