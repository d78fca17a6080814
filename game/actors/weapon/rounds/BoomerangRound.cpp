/*
 * Flies a thrown boomerang through three states: out, returning and idle. Launch sends it out, and
 * a second press turns it round and switches gravity off, after which ReturnStep pulls it to the
 * thrower on each update. The flight ends by Catch at the thrower or by StickIn at the land or at
 * rest, and both are followed by Finish, which takes it out of play. Collisions decide whether it
 * flies on, is caught, sticks or drops out of its return. Trials share the flight but record hits
 * and leave the land, the ammunition and the creatures alone.
 */
#include "game/actors/weapon/rounds/BoomerangRound.h"

#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/crates/Crate.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/hud/HudMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/particles/BaseParticleEffect.h"

QIM_DEFINE_GUID(CLSID_BoomerangRound, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x29);

QIM_BEGIN_INTERFACE_MAP(BoomerangRound)
QIM_CHAIN_ENTRY(ProjectileRound)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BoomerangRound, ProjectileRound, &CLSID_BoomerangRound)

namespace {

constexpr int32_t kSampleThrowLoop = 111, kSampleHitLand = 112, kSampleHitObject = 113, kSampleHitPellum = 114;
constexpr float kTwoPi = 6.28318531f;
// What the nearby knock passes over: crates, barrels, sentry guns and flames.
constexpr uint32_t kUnknocked = kCollideCrate | kCollideBarrel | kCollideSentryGun | kCollideFlame;
// What it flies on through: creatures, rounds, crates and the computer's phantom.
constexpr uint32_t kFliesThrough = kCollideCreature | kCollideRound | kCollideCrate | kCollidePhantom;

// A sound that is still playing is left to run, so contacts in quick succession do not restart it.
void PlayOnce(BaseSound* pSound)
{
    if (pSound && !pSound->IsPlaying()) pSound->Play();
}

void Silence(BaseSound* pSound)
{
    if (pSound && pSound->IsPlaying()) pSound->Stop();
}

// The thrower's centre, where the boomerang is caught.
void ThrowerCentre(Pellum& thrower, float* pOut)
{
    // Writes three floats; only the height differs from the creature's position.
    const float* p = thrower.GetPosition();
    pOut[0] = p[0], pOut[1] = p[1] + thrower.GetCentreHeight(), pOut[2] = p[2];
}

}  // namespace

BoomerangRound::~BoomerangRound() = default;

void BoomerangRound::Init()
{
    ProjectileRound::Init();
    UseWeaponInfo(WeaponKind::Boomerang);
    if (m_pWeaponInfo && m_pRoundMesh) m_pRoundMesh->SetMesh(m_pWeaponInfo->m_strRoundModel.c_str());
    // The effect of an earlier Init leaves the task tree before its pointer is replaced.
    if (m_pSpinEffect && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pSpinEffect.get());
    m_pSpinEffect = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
    if (m_pSpinEffect) {
        m_pSpinEffect->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, m_pSpinEffect.get());
        m_pSpinEffect->SetEffect("Boomerang");
    }
    AttachMiscSound(m_pLoopSound, kSampleThrowLoop, true);
    AttachMiscSound(m_pHitLandSound, kSampleHitLand, false);
    AttachMiscSound(m_pHitObjectSound, kSampleHitObject, false);
    AttachMiscSound(m_pHitPellumSound, kSampleHitPellum, false);
    m_Boomerang = {};
}

void BoomerangRound::Launch(uint32_t time, const float* pPosition, bool ignoreFirer, bool)
{
    ProjectileRound::Launch(time, pPosition, ignoreFirer, false);
    // Set after the base launch; the clearing of m_bRecalled gives the new throw its one recall.
    m_Boomerang.m_eBoomerangState = eBoomerangOut;
    m_Boomerang.m_bRecalled = 0;
    if (!Simulated() && m_pSpinEffect) m_pSpinEffect->Start(1);
}

void BoomerangRound::OnSecondPress()
{
    State& b = m_Boomerang;
    // One recall per throw. The mark is kept apart from the state because a collision can put a
    // returning boomerang back to the outward state, and it must not be recalled again from there.
    if (b.m_bRecalled || b.m_eBoomerangState != eBoomerangOut) return;
    b.m_eBoomerangState = eBoomerangReturning;
    // Without gravity the pull of ReturnStep alone bends the path; OnCollide gives gravity back if
    // the return is broken off.
    m_State.gravityScale.v = 0;
    b.m_bRecalled = 1;
}

void BoomerangRound::OnCollide(CollidableEntity* pOther, const float* pVelocityBefore)
{
    ProjectileRound::OnCollide(pOther, pVelocityBefore);
    // A second contact of the tick it stuck in or was caught stamps nothing twice.
    if (!IsInPlay()) return;
    const bool simulated = Simulated();
    // No other entity means that the land was struck. A real boomerang becomes ground there, while
    // a trial just ends without changing the landscape.
    if (!pOther) {
        if (!simulated) {
            if (m_pHitLandSound) m_pHitLandSound->Play();
            StickIn();
        }
        Finish();
        return;
    }
    Pellum* thrower = PellumMan::GetCurrentPellum();
    // Touching the thrower catches it on the way out as well as on the way back. In a trial the
    // thrower is handled below like another creature and is flown through.
    if (pOther == thrower && !simulated) {
        Catch();
        return;
    }
    const uint32_t type = pOther->GetCollisionType();
    // The boomerang collects a crate for the thrower on contact and then flies on, since crates
    // are among the types it passes through. A trial records the crate with no push and no damage.
    if (thrower && type == kCollideCrate) {
        if (!simulated) {
            if (Crate* crate = dynamic_cast<Crate*>(pOther)) thrower->CollectCrate(crate, true);
        } else if (m_pTrial) {
            m_pTrial->TakeEmptySlot(pOther, {0, 0, 0}, 0);
        }
    }
    if (type & kFliesThrough) {
        // The velocity from before the contact is put back, so the bounce has no effect on the
        // flight.
        SetVelocity(pVelocityBefore);
        return;
    }
    // A solid object breaks off the return: gravity comes back and the boomerang falls like one
    // that was never recalled, to stick in where it comes to rest.
    if (m_Boomerang.m_eBoomerangState == eBoomerangReturning) {
        m_State.gravityScale.v = m_pWeaponInfo ? m_pWeaponInfo->m_fGravityFactor : 1.0f;
        m_Boomerang.m_eBoomerangState = eBoomerangOut;
    }
    if (!simulated) {
        Silence(m_pLoopSound.get());
        PlayOnce(m_pHitObjectSound.get());
    }
}

uint32_t BoomerangRound::Update(uint32_t now)
{
    ProjectileRound::Update(now);
    if (!IsInPlay()) {
        // Finish only takes it out of play; the suspension follows here on an update, and the test
        // keeps Sleep from being called again while it lasts.
        if (!m_bSuspended) Sleep();
        return 20;
    }
    State& b = m_Boomerang;
    // Both branches knock things nearby, as ReturnStep calls HitNearby itself.
    if (b.m_eBoomerangState == eBoomerangReturning)
        ReturnStep();
    else if (b.m_eBoomerangState == eBoomerangOut)
        HitNearby();
    if (b.m_eBoomerangState == eBoomerangReturning) {
        Pellum* thrower = PellumMan::GetCurrentPellum();
        if (thrower && !Simulated()) {
            float centre[3];
            ThrowerCentre(*thrower, centre);
            const float* p = GetPosition();
            const float dx = p[0] - centre[0], dy = p[1] - centre[1], dz = p[2] - centre[2];
            // Catching needs no collision: coming close enough to the thrower's centre is
            // sufficient. The distance is compared squared, which spares a root.
            if (dx * dx + dy * dy + dz * dz <= kCatchDistance2) {
                Catch();
                return 20;
            }
        }
    } else if (b.m_eBoomerangState == eBoomerangOut && IsResting()) {
        // Covers a boomerang that comes to rest without a contact with the land having ended it,
        // such as one lying on an object.
        if (!Simulated()) StickIn();
        Finish();
        return 20;
    }
    if (m_pSpinEffect) {
        const float* p = GetPosition();
        m_pSpinEffect->SetPosition(p[0], p[1], p[2]);
    }
    return 20;
}

// Resting creatures and objects within reach are pushed straight away from the boomerang; it
// deals no damage. A trial records them instead.
void BoomerangRound::HitNearby()
{
    if (!g_pCollisionMan) return;
    // Without a weapon manager the reach is 0.
    const float reach = g_pWeaponMan ? g_pWeaponMan->m_fBoomerangParam : 0.0f;
    const float strength = m_pWeaponInfo ? m_pWeaponInfo->m_Round.m_fMaxPush : GetParams().m_fMaxPush;
    const float* p = GetPosition();
    const Pellum* thrower = PellumMan::GetCurrentPellum();
    int32_t count = 0;
    CollidableEntity** found = g_pCollisionMan->FindEntitiesInSphere(p, this, &count, kUnknocked, reach);
    for (int32_t n = 0; n < count; ++n) {
        CollidableEntity* e = found[n];
        // Things already moving are passed over, so the push is not added again tick after tick
        // while something it has knocked is in flight.
        if (e == thrower || !e->IsResting()) continue;
        const float* q = e->GetPosition();
        const float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // No way is away from a point on top of it.
        if (!(length > 0)) continue;
        // The direction is scaled to length 1 first, so the push is equally strong at any
        // distance. With an offset of (3, 4, 0) and a strength of 10 it is (6, 8, 0).
        const float push[3] = {d[0] / length * strength, d[1] / length * strength, d[2] / length * strength};
        if (Simulated()) {
            if (m_pTrial) m_pTrial->TakeEmptySlot(e, {push[0], push[1], push[2]}, 0);
            continue;
        }
        const uint32_t type = e->GetCollisionType();
        // Creatures take the push through Blast, which is their own way of being thrown; other
        // entities simply gain velocity.
        if (type == kCollideCreature || type == kCollidePhantom) {
            if (Pellum* creature = dynamic_cast<Pellum*>(e)) creature->Blast(push, true);
            PlayOnce(m_pHitPellumSound.get());
        } else {
            e->AddVelocity(push);
        }
    }
}

// The pull towards the thrower, aimed ahead of him by the boomerang's own motion when it is
// still far, and no faster than the return speed.
void BoomerangRound::ReturnStep()
{
    HitNearby();
    Pellum* thrower = PellumMan::GetCurrentPellum();
    if (!thrower) return;
    float target[3];
    ThrowerCentre(*thrower, target);
    const float* p = GetPosition();
    // Copied before the pull is added, so the lead and the speed limit below both work from the
    // velocity at the start of the step.
    const float v[3] = {GetVelocity()[0], GetVelocity()[1], GetVelocity()[2]};
    const float speed2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    float to[3] = {target[0] - p[0], target[1] - p[1], target[2] - p[2]};
    // Far means farther than kLeadReach times the present speed. Taking off a share of the
    // velocity makes the pull work against drift: with the thrower 10 to the right and the
    // boomerang rising at 1, the target vector becomes (10, -kLead, 0), so the pull also points
    // downward.
    if (to[0] * to[0] + to[1] * to[1] + to[2] * to[2] > kLeadReach * kLeadReach * speed2)
        for (int i = 0; i < 3; ++i) to[i] -= kLead * v[i];
    const float distance = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
    // At distance 0 there is no direction, and the division would fail.
    if (distance > 0) {
        const float pull[3] = {to[0] / distance * kReturnPull, to[1] / distance * kReturnPull,
                               to[2] / distance * kReturnPull};
        AddVelocity(pull);
    }
    if (speed2 > kMaxReturnSpeed * kMaxReturnSpeed) {
        // The root cannot be 0 here, since the speed is above the limit. Scaling the three parts
        // alike keeps the direction.
        const float scale = kMaxReturnSpeed / std::sqrt(speed2);
        const float held[3] = {v[0] * scale, v[1] * scale, v[2] * scale};
        SetVelocity(held);
    }
}

void BoomerangRound::Catch()
{
    // One boomerang goes back into the ammunition. Update and OnCollide call this for real throws
    // only and return straight after it, because Finish has ended the flight.
    if (g_pWeaponMan) g_pWeaponMan->AddAmmo(WeaponKind::Boomerang, 1);
    if (HudMan* hud = HudMan::GetInstance()) hud->ShowMessage("Com.Boomerang.Caught");
    Finish();
}

uint32_t BoomerangRound::ShapeForAngle(float angle)
{
    // An infinite or undefined angle would come out of fmod as not a number, and converting that
    // to an integer is undefined, so it gets shape 0.
    if (!std::isfinite(angle)) return 0;
    angle = std::fmod(angle, kTwoPi);
    // fmod keeps the sign of its input, so a roll of -pi/2 stays negative and becomes 3 pi/2 here,
    // three quarters of the way through the shapes.
    if (angle < 0) angle += kTwoPi;
    // A tiny negative roll comes back as a whole turn, one step past the last shape.
    return std::min(uint32_t(angle / kShapeAngle), kShapes - 1);
}

// The shape of its roll becomes ground where it is, again at the turn's end; the creatures
// near it are cut free so that none is caught inside.
void BoomerangRound::StickIn()
{
    const float* p = GetPosition();
    const uint32_t shape = ShapeForAngle(GetOrientation()[2]);
    // The stamp comes before the cutting below; the other way round it would fill the freed space
    // again.
    if (g_pGameDataMan) g_pGameDataMan->StampBoomerangShape(shape, false, p[0], p[1]);
    // The shape index is passed on as a byte, so kShapes must not exceed 256.
    if (TurnLogic* turn = TurnLogic::GetInstance()) turn->QueueBoomerangShape(uint8_t(shape), p[0], p[1]);
    BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (!land || !g_pPellumMan) return;
    int32_t count = 0;
    Pellum** near = g_pPellumMan->FindPellumsInRange(p, &count, nullptr, kFreeRange);
    // The circle is centred on the creature's collision shape and sized by its larger half extent:
    // a half width of 3 and a half height of 5 give a radius of 5 times kFreeScale.
    for (int32_t n = 0; n < count; ++n)
        if (const CollisionRecord* rec = near[n]->GetCollisionRecord())
            land->CutCircle(rec->vCentre[0], rec->vCentre[1], kFreeScale * std::max(rec->fHalfWidth, rec->fHalfHeight));
}

void BoomerangRound::Finish()
{
    // The common end of a flight. StickIn has to run before it, as it still reads the position and
    // roll of the boomerang in play.
    m_Boomerang.m_eBoomerangState = eBoomerangIdle;
    if (m_pSpinEffect && m_pSpinEffect->IsAlive()) m_pSpinEffect->Stop(0);
    // Only the flight loop is stopped; the hit sounds may play out until SilenceWhenAsleep.
    Silence(m_pLoopSound.get());
    RemoveFromPlay();
}

void BoomerangRound::SilenceWhenAsleep()
{
    // Does nothing until the round is suspended, so it can be called while the boomerang is still
    // flying.
    if (!m_bSuspended) return;
    for (BaseSound* sound : {m_pLoopSound.get(), m_pHitLandSound.get(), m_pHitObjectSound.get(), m_pHitPellumSound.get()})
        Silence(sound);
}

uint32_t BoomerangRound::SaveState(uint8_t* pBuffer)
{
    // This class's block leads and the base block follows it; the reading methods below step over
    // it by the same size.
    WriteStateBlock(pBuffer, m_Boomerang);
    return sizeof(State) + ProjectileRound::SaveState(pBuffer + sizeof(State));
}

uint32_t BoomerangRound::LoadState(const uint8_t* pBuffer)
{
    m_Boomerang = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + ProjectileRound::LoadState(pBuffer + sizeof(State));
}

bool BoomerangRound::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    // The range test relies on eBoomerangIdle being the lowest state and eBoomerangReturning the
    // highest; a new state has to lie between them or the test must change.
    if (s.m_eBoomerangState < eBoomerangIdle || s.m_eBoomerangState > eBoomerangReturning) return false;
    if (s.m_bRecalled > 1 || s.uPad[0] != 0 || s.uPad[1] != 0 || s.uPad[2] != 0) return false;
    return ProjectileRound::CheckState(pBuffer + sizeof(State));
}

void BoomerangRound::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    // Differences within this class's own block are not reported, only those of the base block.
    ProjectileRound::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
