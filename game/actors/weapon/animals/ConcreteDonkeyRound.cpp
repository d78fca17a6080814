/*
 * Drives a heavy falling round through its landscape impacts until a counter or a long rest ends
 * it. Launch shapes the body for the ordinary or the golden form, so the golden mark must be set
 * before it. Update then runs the base step, the delayed bray, the golden steering and the rest
 * count, while OnCollide answers contacts by cutting, crushing and bouncing. Both test IsInPlay
 * after the base call, since the round may have left play inside it, and both end the round by
 * Detonate followed by Finish.
 */
#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/Camera.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_ConcreteDonkeyRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x20);

QIM_BEGIN_INTERFACE_MAP(ConcreteDonkeyRound)
QIM_CHAIN_ENTRY(Round)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ConcreteDonkeyRound, Round, &CLSID_ConcreteDonkeyRound)

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kSampleBray = 74, kSampleImpact = 19, kSampleGolden1 = 26, kSampleGolden2 = 104;
// The analogue reading steers only while this bit is set in the pad's held word.
constexpr uint32_t kStickBit = kPadTap;
constexpr uint32_t kStickX = 4;
constexpr float kGoldenRestitution = 0.85f, kGoldenMass = 10.0f;
constexpr float kGoldenRemoval = -250.0f, kRemoval = 0.0f, kMinHeight = -100.0f;

}  // namespace

ConcreteDonkeyRound::ConcreteDonkeyRound()
{
    std::memset(&m_Donkey, 0, sizeof(m_Donkey));
    Block& b = m_Donkey;
    // CheckState refuses a block in which one of these words differs, so a reserved word added to
    // Block has to be listed in both places.
    for (uint32_t* w : {&b.uReserved0, &b.uReserved1[0], &b.uReserved1[1], &b.uReserved2[0], &b.uReserved2[1],
                        &b.uReserved3[0], &b.uReserved3[1], &b.uReserved4[0], &b.uReserved4[1], &b.uReserved5[0],
                        &b.uReserved5[1], &b.uReserved6})
        *w = kStateGuardWord;
    b.m_fDrift = 0;
}

ConcreteDonkeyRound::~ConcreteDonkeyRound() = default;

void ConcreteDonkeyRound::Init()
{
    Round::Init();
    SetCollisionType(kCollideDonkey);
    UseWeaponInfo(WeaponKind::ConcreteDonkey);
    const WeaponInfo* info = GetWeaponInfo();
    if (BaseMesh* mesh = GetRoundMesh(); mesh && info) mesh->SetMesh(info->m_strRoundModel.c_str());
    if (BaseParticleEffect* effect = GetExplosionEffect()) effect->SetEffect("Mine");
    // An effect left by an earlier Init is taken out of the task manager before its pointer is
    // replaced. There are two so that an impact can burst while the previous burst is still
    // playing.
    for (QimPtr<BaseParticleEffect>* effect : {&m_pImpactEffect1, &m_pImpactEffect2}) {
        if (*effect && g_pTaskMan) g_pTaskMan->RemoveTask(this, effect->get());
        *effect = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
        if (!*effect) continue;
        (*effect)->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, effect->get());
        (*effect)->SetEffect("BigExplosion");
    }
    AttachMiscSound(m_pBraySound, kSampleBray, false);
    AttachMiscSound(m_pImpactSound1, kSampleImpact, false);
    AttachMiscSound(m_pImpactSound2, kSampleImpact, false);
    AttachMiscSound(m_pGoldenSound1, kSampleGolden1, false);
    AttachMiscSound(m_pGoldenSound2, kSampleGolden2, false);
    // Input kept from an earlier use would otherwise steer a golden donkey before its first
    // HandleInput.
    std::memset(&m_Donkey.m_Pad, 0, sizeof(m_Donkey.m_Pad));
}

void ConcreteDonkeyRound::HandleInput(uint32_t, uint32_t flags, uint32_t extra)
{
    if (!m_bSuspended && IsInPlay()) ReadGamePad(&m_Donkey.m_Pad, flags, extra);
}

void ConcreteDonkeyRound::Launch(uint32_t time, const float* p, bool ignoreFirer, bool)
{
    // The base launch comes first, so that the bounce, mass, box and heights set below have the
    // last word.
    Round::Launch(time, p, ignoreFirer, false);
    Block& b = m_Donkey;
    const bool golden = IsGolden();
    const WeaponInfo* info = GetWeaponInfo();
    BaseMesh* mesh = GetRoundMesh();
    // A trial donkey loads no model.
    if (mesh && !IsSimulated()) {
        // The form is known only now, after Init, so a model already loaded is released before the
        // name changes.
        if (mesh->IsLoaded()) mesh->ReleaseInstance();
        mesh->ChangeMesh(golden ? "GoldenDonkeyRound" : info ? info->m_strRoundModel.c_str() : "");
        mesh->LoadMesh();
        mesh->SetScale(kModelScale);
    }
    CollidableEntity::State& s = GetState();
    if (golden) {
        s.bounce.v = kGoldenRestitution;
        s.mass.v = kGoldenMass;
    }
    if (CollisionRecord* rec = GetCollisionRecord()) {
        // The offset lifts the box by its half height, which puts its bottom edge at the donkey's
        // position. The radius encloses the box: half sizes of 40 and 12 give a diagonal of 41.8,
        // hence 42, and 15 and 4 give 15.5, hence 16. Change them together.
        rec->fHalfWidth = golden ? 40.0f : 15.0f;
        rec->fHalfHeight = golden ? 12.0f : 4.0f;
        rec->fRadius = golden ? 42.0f : 16.0f;
        rec->vOffset[0] = 0, rec->vOffset[1] = golden ? 12.0f : 4.0f, rec->vOffset[2] = 0;
    }
    MoveRecordToPosition();
    if (m_pBraySound && !IsSimulated()) m_pBraySound->Play();
    b.m_uBrayTime = 0;
    b.m_nImpactCount = 0;
    b.m_nRestTicks = 0;
    b.m_fDrift = 0;
    GetRoundState().m_fOutOfPlayHeight.v = golden ? kGoldenRemoval : kRemoval;
    s.minHeight.v = golden ? kGoldenRemoval : kMinHeight;
    GetRoundState().m_uDetonateTime.v = 0;
}

uint32_t ConcreteDonkeyRound::Update(uint32_t now)
{
    // Stored before the base update, so that an impact raised inside it times its bray from this
    // tick.
    m_uNow = now;
    Round::Update(now);
    Block& b = m_Donkey;
    Camera* camera = Camera::GetInstance();
    if (!IsInPlay()) {
        if (IsGolden() && camera) camera->m_uFollowFlags &= ~kCameraFollow;
        return 20;
    }
    // A due bray is used up even if the last one is still sounding: it is dropped, not played
    // late.
    if (b.m_uBrayTime != 0 && b.m_uBrayTime <= now) {
        if (m_pBraySound && !m_pBraySound->IsPlaying() && !IsSimulated()) m_pBraySound->Play();
        b.m_uBrayTime = 0;
    }
    if (IsGolden()) {
        if (camera) {
            camera->SetTarget(GetPosition());
            camera->m_uFollowFlags |= kCameraFollow;
        }
        // Holding the stick to one side adds 0.2 a tick, so the full drift of 2 takes ten ticks.
        // The drift is added to the velocity anew each tick: from rest the sideways speed goes
        // 0.2, 0.6, 1.2. Centring the stick clears the drift at once, whereas swinging straight to
        // the other side first has to work it off.
        if (b.m_Pad.uHeld & kStickBit) {
            const int32_t stick = b.m_Pad.aAnalogue[kStickX];
            if (stick >= kStickDeadZone)
                b.m_fDrift = std::min(kMaxDrift, b.m_fDrift + kDriftStep);
            else if (stick <= -kStickDeadZone)
                b.m_fDrift = std::max(-kMaxDrift, b.m_fDrift - kDriftStep);
            else
                b.m_fDrift = 0;
        } else {
            b.m_fDrift = 0;
        }
        const float* v = GetVelocity();
        // The new speed is tested before it is applied: at 89 a drift of 2 would give 91, so the
        // speed stays 89. The square test skips a drift that is zero or a mere rounding remainder.
        if (std::fabs(v[0] + b.m_fDrift) < kDriftSpeedLimit && b.m_fDrift * b.m_fDrift > 1e-10f) {
            const float nudged[3] = {v[0] + b.m_fDrift, v[1], v[2]};
            SetVelocity(nudged);
        }
    }
    if (IsResting()) {
        // The ticks must be consecutive: a single tick in motion starts the count again.
        if (++b.m_nRestTicks >= kRestTicksToExplode) {
            Detonate();
            Finish();
        }
    } else {
        b.m_nRestTicks = 0;
    }
    return 20;
}

void ConcreteDonkeyRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    Round::OnCollide(pOther, pVelocityBefore);
    if (!IsInPlay()) return;
    Block& b = m_Donkey;
    const bool simulated = IsSimulated();
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (pOther) {
        Crush();
    } else {
        // Impacts 1 to 25 bounce and the 26th ends the donkey. A hit on an object does not count.
        if (++b.m_nImpactCount >= kLastImpact) {
            b.m_nImpactCount = kLastImpact;
            Detonate();
            if (IsGolden()) {
                const float* p = GetPosition();
                // The golden form adds its own hole and crush to the explosion, both before Finish
                // takes it out of play.
                if (land && !simulated) land->CutCircle(p[0], p[1], kGoldenHoleRadius);
                Crush();
            }
            Finish();
            return;
        }
        const float* v = GetVelocity();
        const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // All the speed left after the collision is turned upward, sideways motion included: (3,
        // 4, 0) becomes (0, 5, 0). A golden donkey so begins each bounce with no sideways speed,
        // though its drift carries on.
        const float up[3] = {0, speed, 0};
        SetVelocity(up);
        // The ordinary donkey drops straight down: back to the x it had at the start of the tick.
        if (!IsGolden()) SetPositionXY(true, GetPreviousPosition()[0], GetPosition()[1]);
        // Read after the shift above, so that the hole lies under the corrected x.
        const float* p = GetPosition();
        if (land && !simulated) land->CutCircle(p[0], p[1], HoleRadius());
        Crush();
        // Each landscape impact restarts the delay, so impacts less than 500 ms apart keep putting
        // the bray off.
        b.m_uBrayTime = m_uNow + kBrayDelay;
        if (BaseSound* sound = simulated ? nullptr : FreeSound(m_pImpactSound1.get(), m_pImpactSound2.get())) sound->Play();
    }
    if (!simulated) ShowImpactEffect();
}

// Uses the first idle effect; while both are busy the impact shows no burst. The golden sound does
// not depend on that.
void ConcreteDonkeyRound::ShowImpactEffect()
{
    for (BaseParticleEffect* effect : {m_pImpactEffect1.get(), m_pImpactEffect2.get()}) {
        // One still playing an earlier burst is passed over.
        if (!effect || (effect->GetState().uFlags & BaseParticleEffect::kFlagRunning)) continue;
        if (!(effect->GetState().uFlags & BaseParticleEffect::kFlagStarted)) effect->Start(1);
        const float* p = GetPosition();
        effect->SetPosition(p[0], p[1], p[2]);
        effect->ArmStopTimers();
        break;
    }
    if (!IsGolden()) return;
    if (BaseSound* sound = FreeSound(m_pGoldenSound1.get(), m_pGoldenSound2.get())) sound->Play();
}

// Returns null when both are missing or busy, so callers must test the result.
BaseSound* ConcreteDonkeyRound::FreeSound(BaseSound* pFirst, BaseSound* pSecond)
{
    if (pFirst && !pFirst->IsPlaying()) return pFirst;
    if (pSecond && !pSecond->IsPlaying()) return pSecond;
    return nullptr;
}

void ConcreteDonkeyRound::Crush()
{
    if (!g_pCollisionMan) return;
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(GetPosition(), this, &count, 0, HoleRadius());
    // Blasts and damage may query the manager again: the list is copied first.
    const std::vector<CollidableEntity*> near(found, found + count);
    const RoundParams& params = GetParams();
    for (CollidableEntity* e : near) {
        if (e->GetCollisionType() == kCollideCreature) {
            Pellum* creature = static_cast<Pellum*>(e);
            // A creature already hurled or drowning is passed over entirely: no push, no damage
            // and no random draw.
            if (creature->GetStateWord() & (PELLUM_STATE_BLASTED | PELLUM_STATE_DROWNING)) continue;
            // A draw from 0 to 1 gives an angle within 45 degrees of the vertical; 0.5 sends the
            // creature straight up. Sine and cosine share out the push, so its length is
            // m_fMaxPush at any angle. There is one logic draw per hurled creature, so the order
            // of the list affects the result.
            const float a = LogicRandomFloat("DonkeyHurl") * kPi / 2 - kPi / 4;
            float sine, cosine;
            XMath::SinCos(a, sine, cosine);
            const float impulse[3] = {params.m_fMaxPush * sine, params.m_fMaxPush * cosine, 0};
            creature->Blast(impulse, true);
        }
        e->AddDamage(int32_t(params.m_fMaxDamage));
        if (e->IsResting()) e->SetResting(false);
    }
}

// Makes no explosion itself: callers run Detonate first.
void ConcreteDonkeyRound::Finish()
{
    RemoveFromPlay();
    for (BaseParticleEffect* effect : {m_pImpactEffect1.get(), m_pImpactEffect2.get()})
        if (effect && (effect->GetState().uFlags & BaseParticleEffect::kFlagStarted)) effect->Stop(0, false);
}

uint32_t ConcreteDonkeyRound::SaveState(uint8_t* pBuffer)
{
    // The donkey's block comes first and the base state follows it. The other three state methods
    // step over the block by the same size, so the four must change together.
    WriteStateBlock(pBuffer, m_Donkey);
    return sizeof(Block) + Round::SaveState(pBuffer + sizeof(Block));
}

uint32_t ConcreteDonkeyRound::LoadState(const uint8_t* pBuffer)
{
    m_Donkey = ReadStateBlock<Block>(pBuffer);
    return sizeof(Block) + Round::LoadState(pBuffer + sizeof(Block));
}

// The guards, the counts within their ranges, yes or no in the golden mark with its padding
// clear, and a drift within its bounds.
bool ConcreteDonkeyRound::CheckState(const uint8_t* pBuffer)
{
    const Block b = ReadStateBlock<Block>(pBuffer);
    for (uint32_t w : {b.uReserved0, b.uReserved1[0], b.uReserved1[1], b.uReserved2[0], b.uReserved2[1], b.uReserved3[0],
                       b.uReserved3[1], b.uReserved4[0], b.uReserved4[1], b.uReserved5[0], b.uReserved5[1], b.uReserved6})
        if (w != kStateGuardWord) return false;
    if (b.m_nImpactCount < 0 || b.m_nImpactCount > kLastImpact) return false;
    // The limits are inclusive because the final impact and the final rest tick leave 26 and 50 in
    // the counters.
    if (b.m_nRestTicks < 0 || b.m_nRestTicks > kRestTicksToExplode) return false;
    if (b.m_bGolden > 1 || b.aPadding[0] != 0 || b.aPadding[1] != 0 || b.aPadding[2] != 0) return false;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(b.m_fDrift >= -kMaxDrift && b.m_fDrift <= kMaxDrift)) return false;
    return Round::CheckState(pBuffer + sizeof(Block));
}

void ConcreteDonkeyRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    Round::ReportStateDiff(pA + sizeof(Block), pB + sizeof(Block));
}
