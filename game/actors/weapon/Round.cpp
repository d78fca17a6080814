/*
 * Takes a weapon round from its parking place through launch, flight and explosion, and back. Init
 * builds the child meshes, effects and a disabled collision record; a weapon record must then be
 * bound, because Launch copies its mass, radius, fuse and air values into the body. Update then
 * runs the fuse, the detonation time and the height limit, while contacts come in through
 * OnCollide, and both paths end in RemoveFromPlay. The flag word in m_Round steers these steps:
 * its simulated bit turns the same path into a trial that scores hits instead of dealing damage.
 */
#include "game/actors/weapon/Round.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIShotTrial.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/match/physics/ExplosionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "net/NetworkMan.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_Round, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x02);

QIM_BEGIN_INTERFACE_MAP(Round)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Round, CollidableEntity, &CLSID_Round)

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kTick = 0.02f;
// Half the diagonal of a unit box: a record of radius r has half extents r x this.
constexpr float kHalfDiagonal = 0.70710677f;
// Size of the collision record from Init until Launch puts in the radius of the weapon record.
constexpr float kInitRadius = 1.0f;
constexpr float kRollRate = 18.849556f;
constexpr float kCountdownRise = 10.0f;
constexpr int32_t kMaxCountdown = 99;
// Bazooka shots of a computer creature are five times as wide.
constexpr float kComputerBazookaScale = 5.0f;
// The simulated explosion reaches at least this far.
constexpr float kMinScoringRadius = 50.0f;
// The contact step-backs never take more steps than this, whatever the velocity a restored
// block holds.
constexpr int32_t kMaxContactSteps = 4096;
constexpr int32_t kSampleSplash = 51, kSampleSplish = 52;
// Updates clear of the firer before it can be hit.
constexpr uint8_t kFirerClearUpdates = 2;
constexpr const char* kSimulatedSuffix = " (simulated)";
// The explosion of a round: the round plays its own effect.
constexpr int32_t kRoundCause = 3;

int32_t StepCount(float want) { return want < float(kMaxContactSteps) ? int32_t(want) : kMaxContactSteps; }

// The damage cap of the kind's explosions (0: none).
int32_t DamageCap(int32_t kind)
{
    switch (kind) {
    case WeaponKind::ClusterBomb:
    case WeaponKind::AirStrike:
    case WeaponKind::NapalmStrike: return 50;
    case WeaponKind::BananaBomb: return 150;
    case WeaponKind::SuperBunkerBuster: return 30;
    case WeaponKind::GasStrike: return 10;
    default: return 0;
    }
}

// GetParams returns a reference, so its fallback has to be an object that outlives the call.
const RoundParams kNoParams{};

}  // namespace

Round::Round()
{
    // CheckState refuses a block in which one of these guard words has changed, so a slot added to
    // State needs its guard set here and tested there.
    auto guard = [](auto& m) { m.uGuard = m.uGuardEnd = kStateGuardWord; };
    State& b = m_Round;
    guard(b.m_vLaunchPos), guard(b.m_uFuseTime), guard(b.m_uDetonateTime), guard(b.m_uEffectEndTime);
    guard(b.m_nActivityId), guard(b.m_nFirerClearCount), guard(b.m_fOutOfPlayHeight), guard(b.m_bFrozen);
    guard(b.m_uRoundFlags);
    // The guard word's bits, taken as a float, mark launch position and height as not yet set;
    // Init replaces them with zeros.
    const float unset = std::bit_cast<float>(kStateGuardWord);
    b.m_vLaunchPos.v = {{unset, unset, unset}};
    b.m_fOutOfPlayHeight.v = unset;
    // The fill bytes of the byte slots are the task factory's, also for a round made otherwise.
    b.m_nFirerClearCount.v = {0, {0xFA, 0xFA, 0xFA}};
    b.m_bFrozen.v = {0, {0xFA, 0xFA, 0xFA}};
    b.m_uFuseTime.v = b.m_uDetonateTime.v = b.m_uEffectEndTime.v = 0;
    // -1 means no activity is registered; RemoveActivity tests for it.
    b.m_nActivityId.v = -1;
    b.m_uRoundFlags.v = 0;
}

Round::~Round() = default;

void Round::Init()
{
    CollidableEntity::Init();
    State& b = m_Round;
    // The mark of a finished trial outlives a new Init. The other flags are dropped, in play and
    // simulated among them, and the countdown is switched on.
    b.m_uRoundFlags.v = (b.m_uRoundFlags.v & RF_SIM_DONE) | RF_COUNTDOWN;
    b.m_uFuseTime.v = b.m_uEffectEndTime.v = b.m_uDetonateTime.v = 0;
    b.m_vLaunchPos.v = {{0, 0, 0}};
    b.m_nFirerClearCount.v.v = 0;
    b.m_nActivityId.v = -1;
    b.m_fOutOfPlayHeight.v = 0;
    b.m_bFrozen.v.v = 0;
    m_pWeaponInfo = nullptr;
    // Init can run again on the same round, so an old child leaves the task manager before its
    // pointer is overwritten. If creation fails the member stays null, which is why later uses of
    // these members test it.
    auto replace = [this]<class Part>(QimPtr<Part>& member, const GUID& clsid) {
        if (member && g_pTaskMan) g_pTaskMan->RemoveTask(this, member.get());
        member = static_cast<Part*>(CreateTaskObject(clsid));
        if (!member) return;
        member->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, member.get());
    };
    replace(m_pRoundMesh, CLSID_BaseMesh);
    replace(m_pSubroundMesh, CLSID_BaseMesh);
    replace(m_pExplosionEffect, CLSID_BaseParticleEffect);
    replace(m_pTrailEffect, CLSID_BaseParticleEffect);
    CollisionRecord rec{};
    rec.uType = kCollideRound;
    rec.uFlags = kContactFlags;
    rec.fHalfWidth = rec.fHalfHeight = kInitRadius * kHalfDiagonal;
    AddCollisionRecord(rec);
    // The record exists from here on but takes no part in collisions until Launch enables it.
    SetCollisionEnabled(false);
    SetPositionXY(true, kParkedAt, kParkedAt);
    SetResting(true);
    // No new loop sound is made here, so one that is wanted has to be attached after Init.
    if (m_pLoopSound && g_pTaskMan) g_pTaskMan->RemoveTask(this, m_pLoopSound.get());
    m_pLoopSound = nullptr;
}

void Round::UseWeaponInfo(int32_t kind) { m_pWeaponInfo = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(kind) : nullptr; }

const RoundParams& Round::GetParams() const
{
    // Without a bound record callers get the defaults rather than a null they would have to test.
    // The subround flag picks the half of the record, so it must be right before this is called;
    // Launch sets it first.
    if (!m_pWeaponInfo) return kNoParams;
    return (m_Round.m_uRoundFlags.v & RF_SUBROUND) ? m_pWeaponInfo->m_Subround : m_pWeaponInfo->m_Round;
}

BaseMesh* Round::ShownMesh() const
{
    return ((m_Round.m_uRoundFlags.v & RF_SUBROUND) ? m_pSubroundMesh : m_pRoundMesh).get();
}

void Round::SetPoolName(int32_t index)
{
    if (!m_pWeaponInfo) return;
    // Index -1 gives the bare name of the record; with a record named "Shell", index 2 gives
    // "Shell 2".
    if (index == -1)
        m_Name = m_pWeaponInfo->m_strName;
    else
        m_Name.Format("%s %d", m_pWeaponInfo->m_strName.c_str(), index);
}

void Round::ChooseEffect(BaseParticleEffect* effect, const char* pPlain, const char* pDark, const char* pLight)
{
    if ((GetRoundFlags() & RF_SIMULATED) || !effect) return;
    // A living effect is stopped before Init and the new choice, so the old one does not run on
    // under a changed definition.
    if (effect->IsAlive()) effect->Stop(1, true);
    effect->Init();
    // Team data is asked for while a match has game data. Otherwise the affiliation stays 0 and
    // the plain effect is taken, as it is for values other than 1 and 2.
    const bool match = g_pGameDataMan && g_pGameDataMan->GetGameData();
    const QimPtr<TeamData> team = match ? g_pGameDataMan->GetCurrentTeamData() : QimPtr<TeamData>();
    const uint8_t affiliation = team ? team->GetAffiliation() : 0;
    effect->SetEffect(affiliation == 1 ? pDark : affiliation == 2 ? pLight : pPlain);
}

void Round::RegisterActivity()
{
    // The old entry goes first, so a round launched twice never holds two activities and loses the
    // id of one.
    RemoveActivity();
    const int32_t owner = GetTrackedId();
    if (g_pActivityMan) m_Round.m_nActivityId.v = g_pActivityMan->AddActivity("Weapon round", 3, &owner);
}

void Round::RemoveActivity()
{
    if (m_Round.m_nActivityId.v != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(m_Round.m_nActivityId.v);
    // The id is reset even when there is no activity manager, so a second call has nothing to
    // remove.
    m_Round.m_nActivityId.v = -1;
}

// Launch reads the simulated and trail flags but does not set them, so they must be in place
// beforehand. It drops the trial pointer, so a trial has to be attached afterwards.
void Round::Launch(uint32_t time, const float* p, bool ignoreFirer, bool subround)
{
    State& b = m_Round;
    uint32_t& flags = b.m_uRoundFlags.v;
    WeaponMan* weapons = g_pWeaponMan;
    if (m_pRoundMesh && m_pRoundMesh->IsLoaded()) m_pRoundMesh->ReleaseInstance();
    if (weapons) weapons->HideCountdown();
    Wake();
    const bool simulated = (flags & RF_SIMULATED) != 0;
    // A trial registers no activity, does not become the active round and makes no sound. A
    // subround gets its own activity but leaves the active round as it is.
    if (!simulated) {
        RegisterActivity();
        if (!subround && weapons) weapons->SetActiveRound(this);
        if (m_pLoopSound) {
            m_pLoopSound->SetFollowId(GetTrackedId());
            m_pLoopSound->Play();
        }
    }
    b.m_vLaunchPos.v = {{p[0], p[1], p[2]}};
    SetOrientationXYZ(false, 0, 0, 0);
    SetPosition(p, true);
    // Both choices are written either way, because the flags of the previous flight are still in
    // the word.
    flags = ignoreFirer ? flags | RF_IGNORE_FIRER : flags & ~RF_IGNORE_FIRER;
    flags = subround ? flags | RF_SUBROUND : flags & ~(RF_SUBROUND | RF_MODEL_SHOWN);
    // Clearing the water flag lets the round splash once in this flight as well.
    flags = (flags & ~RF_IN_WATER) | RF_IN_PLAY;
    b.m_nFirerClearCount.v.v = 0;
    m_pTrial = nullptr;
    SetCollisionEnabled(true);
    SetResting(false);
    AddCollisionFlags(kContactFlags);
    const WeaponInfo* info = m_pWeaponInfo;
    m_State.magnet.v = info ? info->m_fMagnetFactor : 0.0f;

    const RoundParams& params = GetParams();
    // Seconds become milliseconds: 2.5 gives 2500.
    int32_t fuse = int32_t(params.m_fFuseTime * 1000.0f);
    // A fuse setting in the weapon manager replaces the record's fuse where the weapon allows it:
    // a setting of 3 gives 3000 ms. Subrounds keep the time of their own record.
    if (!subround && weapons && weapons->m_State.m_nFuseSetting != 0 && info && (info->m_uInfoFlags & WIF_FUSE_SETTING))
        fuse = weapons->m_State.m_nFuseSetting * 1000;
    // Zero stands for no fuse, so a fuse below one millisecond never expires. Launched at 10000
    // with 3000 ms, the round expires at 13000.
    b.m_uFuseTime.v = fuse >= 1 ? time + uint32_t(fuse) : 0;

    const XString* model = info ? (subround ? &info->m_strSubroundModel : &info->m_strRoundModel) : nullptr;
    BaseMesh* mesh = (subround ? m_pSubroundMesh : m_pRoundMesh).get();
    // The shown flag is set here for a named model on a live round and tells FrameUpdate and
    // RemoveFromPlay whether there is a mesh to handle. A trial never shows one.
    if (model && !model->IsEmpty() && !simulated) {
        flags |= RF_MODEL_SHOWN;
        if (mesh) {
            // The mesh is set again when the name differs, so a repeated launch of the same weapon
            // keeps it.
            if (std::strcmp(mesh->GetName(), model->c_str()) != 0) mesh->SetMesh(model->c_str());
            mesh->LoadMesh();
            mesh->SetScale(kModelScale);
        }
    } else {
        flags &= ~RF_MODEL_SHOWN;
    }
    if (!subround && (flags & RF_TRAIL) && !simulated && m_pTrailEffect) m_pTrailEffect->Start(1);

    float radius = params.m_fRadius;
    const Pellum* current = PellumMan::GetCurrentPellum();
    // The wider radius goes into the collision record alone; the parameters stay unchanged, so the
    // firer distance in Update still uses the plain radius. A radius of 2 becomes 10 here.
    if (!subround && GetKind() == WeaponKind::Bazooka && current && current->IsAIControlled())
        radius *= kComputerBazookaScale;
    if (CollisionRecord* rec = GetCollisionRecord()) {
        rec->fHalfWidth = rec->fHalfHeight = radius * kHalfDiagonal;
        // The half extents are chosen so that the corner distance equals the radius again: radius
        // 10 gives half extents of about 7.07 and fRadius 10.
        rec->fRadius = std::sqrt(rec->fHalfWidth * rec->fHalfWidth + rec->fHalfHeight * rec->fHalfHeight);
    }
    m_State.mass.v = params.m_fMass;
    m_State.bounce.v = params.m_fRestitution;

    if (simulated) {
        const uint32_t length = m_Name.GetLength(), suffix = uint32_t(std::strlen(kSimulatedSuffix));
        // A round can run many trials, so the suffix is added once and not again on each launch.
        if (length < suffix || std::strcmp(m_Name.c_str() + length - suffix, kSimulatedSuffix) != 0)
            m_Name.Append(kSimulatedSuffix);
        // The mark is cleared at the start of a trial and set again by RemoveFromPlay when it
        // ends.
        flags &= ~RF_SIM_DONE;
    }
    if (info) {
        m_State.gravityScale.v = info->m_fGravityFactor;
        m_State.windFactor.v = info->m_fWindFactor;
        m_State.drag.v = info->m_fAirResistance;
    }
    uint32_t& body = m_State.flags.v;
    body &= ~kBodyPushes;
    body = simulated ? body & ~kBodyBubbles : body | kBodyBubbles;
    // A leftover end time would make the out-of-play branch of Update wait for, or stop, the
    // effect of an earlier flight.
    b.m_uEffectEndTime.v = 0;
    b.m_uDetonateTime.v = 0;
}

uint32_t Round::Update(uint32_t now)
{
    State& b = m_Round;
    uint32_t& flags = b.m_uRoundFlags.v;
    Pellum* current = PellumMan::GetCurrentPellum();
    // This has to come before the base update, which moves the body.
    if ((flags & RF_IGNORE_FIRER) && g_pCollisionMan) g_pCollisionMan->SetMovingEntity(current);
    CollidableEntity::Update(now);
    const float* p = GetPosition();
    // A round out of play stays awake while its explosion effect runs, then stops the effect and
    // sleeps. Mines, totems and rounds without a record return first and are not put to sleep
    // here.
    if (!(flags & RF_IN_PLAY)) {
        if (m_pLoopSound && m_pLoopSound->IsPlaying()) m_pLoopSound->Stop();
        const int32_t kind = GetKind();
        if (!m_pWeaponInfo || kind == WeaponKind::Mine || kind == WeaponKind::Totem) return 20;
        if (flags & RF_SIMULATED) {
            Sleep();
        } else if (b.m_uEffectEndTime.v != 0 && now > b.m_uEffectEndTime.v) {
            if (m_pExplosionEffect) m_pExplosionEffect->Stop(1, true);
            Sleep();
        } else if (p[1] < b.m_fOutOfPlayHeight.v && b.m_uEffectEndTime.v == 0) {
            Sleep();
        }
        return 20;
    }

    if ((flags & RF_IGNORE_FIRER) && current) {
        const float* c = current->GetPosition();
        const float dx = c[0] - p[0], dy = c[1] - p[1], dz = c[2] - p[2];
        // With a bounding radius of 10 and a round radius of 2, the round is clear of the firer
        // from a distance of 12 on.
        const float reach = current->GetBoundingRadius() + GetParams().m_fRadius;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) >= reach) {
            uint8_t& clear = b.m_nFirerClearCount.v.v;
            // The count is not reset when the round comes close again, so the two clear updates
            // need not follow each other.
            ++clear;
            if (clear >= kFirerClearUpdates) flags &= ~RF_IGNORE_FIRER;
        }
    }
    // The fuse is handled before the detonation time, so a time that OnFuseExpired sets and that
    // is already due takes effect in this same update.
    if (b.m_uFuseTime.v != 0 && now >= b.m_uFuseTime.v) OnFuseExpired(now);
    if (b.m_uDetonateTime.v != 0 && now >= b.m_uDetonateTime.v) {
        // Detonate must come before the removal, which parks the round, drops the trial and clears
        // the simulated flag that the explosion still reads.
        Detonate();
        RemoveFromPlay();
        return 20;
    }
    if ((flags & RF_IN_PLAY) && p[1] < b.m_fOutOfPlayHeight.v) RemoveFromPlay();
    if ((flags & RF_TRAIL) && m_pTrailEffect) {
        float sine, cosine;
        XMath::SinCos(GetOrientation()[2], sine, cosine);
        // The trail sits 2 units from the centre along the round's angle: angle 0 puts it at x +
        // 2.
        m_pTrailEffect->SetPosition(p[0] + 2 * cosine, p[1] + 2 * sine, p[2]);
    }

    WeaponMan* weapons = g_pWeaponMan;
    const int32_t kind = GetKind();
    const bool countdownKind = kind != WeaponKind::Kamikaze && kind != WeaponKind::Ferret && kind != WeaponKind::BuffaloOfLies;
    // The countdown belongs to a live main round; subrounds and trials leave the display alone.
    if (weapons && (flags & RF_COUNTDOWN) && !(flags & (RF_SUBROUND | RF_SIMULATED)) && countdownKind) {
        const int32_t fuse = m_pWeaponInfo ? int32_t(m_pWeaponInfo->m_Round.m_fFuseTime * 1000.0f) : 0;
        if (fuse >= 1 && b.m_uFuseTime.v != 0) {
            weapons->ShowCountdown();
            weapons->SetCountdownPosition(p[0], p[1] + kCountdownRise, p[2]);
            // Whole seconds are rounded down and one is added, so 2500 ms left shows 3 and 999 ms
            // shows 1.
            const int32_t left = int32_t(b.m_uFuseTime.v - now) / 1000 + 1;
            weapons->SetCountdownValue(std::min(kMaxCountdown, left));
        } else if (kind != WeaponKind::Mine && kind != WeaponKind::Electromagnet) {
            weapons->HideCountdown();
        }
    }
    // The flag limits this to one splash per launch. A round just removed by the height limit is
    // no longer in play and makes none.
    if (WaterMan::GetInstance() && WaterMan::GetLevel() > p[1] && (flags & RF_IN_PLAY) && !(flags & RF_IN_WATER)) {
        flags |= RF_IN_WATER;
        OnEnterWater();
    }
    return 20;
}

void Round::RemoveFromPlay()
{
    State& b = m_Round;
    uint32_t& flags = b.m_uRoundFlags.v;
    WeaponMan* weapons = g_pWeaponMan;
    if (weapons) weapons->HideCountdown();
    RemoveActivity();
    flags &= ~RF_IN_PLAY;
    // The mesh is released while the subround flag still tells which of the two it is.
    if (flags & RF_MODEL_SHOWN)
        if (BaseMesh* mesh = ShownMesh()) {
            mesh->StopAnim(false);
            mesh->ReleaseInstance();
        }
    if ((flags & RF_TRAIL) && m_pTrailEffect) {
        m_pTrailEffect->SetPosition(0, 0, 0);
        if (!(flags & RF_SIMULATED)) m_pTrailEffect->Stop(0);
    }
    // A trial's end point is stored before the round is parked, or it would be the parking place.
    // The simulated flag is then cleared, so the caller must set it again before the next trial.
    if (flags & RF_SIMULATED) {
        flags |= RF_SIM_DONE;
        if (m_pTrial) {
            const float* p = GetPosition();
            m_pTrial->m_vEnd = {p[0], p[1], p[2]};
        }
        m_pTrial = nullptr;
        flags &= ~RF_SIMULATED;
    } else {
        const int32_t kind = GetKind();
        Weapon* held = weapons ? weapons->m_pWeapon.get() : nullptr;
        // The held weapon's count of live rounds goes down by one and stops at zero. Mines and
        // totems are not counted.
        if (kind != WeaponKind::Mine && kind != WeaponKind::Totem && held && held->m_nLiveRounds > 0) --held->m_nLiveRounds;
        // Another round may have become the active one since, and its entry must not be cleared.
        if (!(flags & RF_SUBROUND) && weapons && weapons->GetActiveRound() == this) weapons->SetActiveRound(nullptr);
        if (m_pLoopSound && m_pLoopSound->IsPlaying()) m_pLoopSound->Stop();
    }
    SetCollisionEnabled(false);
    SetPositionXY(true, kParkedAt, kParkedAt);
    SetResting(true);
    // The effect end time is kept, because Update needs it to decide when the round may sleep.
    b.m_uDetonateTime.v = 0;
}

bool Round::SimulateStep(uint32_t)
{
    // A round without a trial flight of its own ends its trial at once, out of play.
    if (IsInPlay()) RemoveFromPlay();
    return true;
}

void Round::SeedRandom(uint32_t) {}

// Clearing the time makes the expiry happen once; this base version does not detonate. A class
// that wants an explosion has to start one itself.
void Round::OnFuseExpired(uint32_t) { m_Round.m_uFuseTime.v = 0; }

void Round::Detonate()
{
    // The round stays in play after this, so callers follow it with RemoveFromPlay.
    Explode();
    if (!(m_Round.m_uRoundFlags.v & RF_SIMULATED)) ExplosionEffect(true);
}

void Round::Explode()
{
    const RoundParams& p = GetParams();
    const int32_t kind = GetKind();
    ExplosionParams e{};
    e.fDamageRadius = p.m_fOuterDamageRadius;
    e.fFullDamageRadius = p.m_fInnerDamageRadius;
    e.fMaxDamage = p.m_fMaxDamage;
    e.fMinDamage = p.m_fMinDamage;
    e.fPushRadius = p.m_fOuterPushRadius;
    e.fFullPushRadius = p.m_fInnerPushRadius;
    e.fMaxPush = p.m_fMaxPush;
    e.fMinPush = p.m_fMinPush;
    // The blast is centred on the previous position, while the fires below start from the current
    // one.
    e.fX = GetPreviousPosition()[0];
    e.fY = GetPreviousPosition()[1];
    e.fHoleRadius = p.m_fLandscapeCutRadius;
    // For these two kinds the limit is the sum of the main and subround pushes, for example 30 +
    // 20 = 50; other kinds pass 0.
    e.fSpeedLimit = (kind == WeaponKind::ClusterBomb || kind == WeaponKind::BananaBomb) && m_pWeaponInfo
                        ? m_pWeaponInfo->m_Round.m_fMaxPush + m_pWeaponInfo->m_Subround.m_fMaxPush
                        : 0.0f;
    e.nDamageCap = DamageCap(kind);
    e.nEffectFlag = kRoundCause;
    // A trial leaves here, before damage is dealt or fires are lit.
    if (m_Round.m_uRoundFlags.v & RF_SIMULATED) {
        ScoreSimulatedExplosion(e);
        return;
    }
    if (g_pExplosionMan) g_pExplosionMan->Explode(e, this);
    // Fires are read from the main half of the record, even when a subround explodes.
    if (m_pWeaponInfo && m_pWeaponInfo->m_Round.m_nNumFires != 0 && g_pWeaponMan) {
        const float* v = GetVelocity();
        // The fires take over a fifth of the round's velocity: 50 becomes 10.
        const float base[3] = {v[0] * 0.2f, v[1] * 0.2f, v[2] * 0.2f};
        g_pWeaponMan->LightFires(m_pWeaponInfo->m_Round.m_nNumFires, GetPosition(), base,
                                 m_pWeaponInfo->m_Round.m_uFireLifespan);
    }
}

void Round::ScoreSimulatedExplosion(const ExplosionParams& e)
{
    if (!g_pCollisionMan || !m_pTrial) return;
    const float centre[3] = {e.fX, e.fY, 0};
    int32_t count = 0;
    CollidableEntity** found =
        g_pCollisionMan->FindEntitiesInSphere(centre, this, &count, 0, std::max(e.fDamageRadius, kMinScoringRadius));
    // The trial has a fixed number of hit slots, so bodies found beyond that number are ignored.
    for (int32_t i = 0; i < count && i < int32_t(AIShotTrial::kHitSlots); ++i) {
        CollidableEntity* entity = found[i];
        const float* at = entity->GetPosition();
        float point[3] = {at[0], at[1], at[2]};
        // Damage and push are measured at the centre of the body's collision record, which can lie
        // away from its position.
        if (const CollisionRecord* r = entity->GetCollisionRecord())
            for (int c = 0; c < 3; ++c) point[c] += r->vOffset[c];
        float damage = 0, push[3] = {0, 0, 0};
        ExplosionMan::GetDamageAt(point, e, &damage);
        ExplosionMan::GetPushAt(point, e, push);
        if (!m_pTrial->AddBlastHit(entity, {push[0], push[1], push[2]}, damage)) break;
    }
}

void Round::ExplosionEffect(bool withSound)
{
    if (m_pExplosionEffect) {
        if (m_pExplosionEffect->IsAlive()) m_pExplosionEffect->Stop(1, true);
        const float* p = GetPosition();
        m_pExplosionEffect->SetPosition(p[0], p[1], p[2]);
        m_pExplosionEffect->Start(1);
    }
    // The end time is set even if there is no effect object, so the round waits equally long
    // before sleeping. IsEffectPlaying reads the same value.
    m_Round.m_uEffectEndTime.v = (g_pTaskMan ? g_pTaskMan->m_uGameTime : 0) + kEffectTime;
    if (withSound && !m_bSilentExplosion && g_pExplosionMan) g_pExplosionMan->PlayExplosionSound();
}

void Round::MakeEffect(QimPtr<BaseParticleEffect>& member, const char* pName)
{
    // As in Init, the old child leaves the task manager before it is replaced; otherwise it would
    // stay registered there.
    if (member && g_pTaskMan) g_pTaskMan->RemoveTask(this, member.get());
    member = static_cast<BaseParticleEffect*>(CreateTaskObject(CLSID_BaseParticleEffect));
    if (!member) return;
    member->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, member.get());
    member->SetEffect(pName);
}

void Round::AttachMiscSound(QimPtr<BaseSound>& sound, int32_t sample, bool loop)
{
    if (sound && g_pTaskMan) g_pTaskMan->RemoveTask(this, sound.get());
    sound = BaseSound::CreateAttached(sample, SoundBankMan::FindBank("Misc"), loop, this);
}

// By the saved end of the effect, which a restore brings back, not by the particles, which it
// does not; in a network match no effect holds anything up.
bool Round::IsEffectPlaying(uint32_t now) const
{
    if (NetworkMan::IsMatchOpen()) return false;
    return now < m_Round.m_uEffectEndTime.v;
}

void Round::OnEnterWater()
{
    // A trial returns before the random draw, so trying out a shot does not advance the logic
    // random numbers.
    if (m_Round.m_uRoundFlags.v & RF_SIMULATED) return;
    // The draw happens whether or not there is water to splash, and it chooses between the two
    // samples: 0 is the splash, 1 the splish.
    const uint32_t r = LogicRandomBelow(2, "RoundSplash");
    AppLink::PlaySample(SoundBankMan::FindBank("Misc"), r != 0 ? kSampleSplish : kSampleSplash);
    if (WaterMan* water = WaterMan::GetInstance()) {
        const float* p = GetPosition();
        water->Splash({p[0], p[1], p[2]});
    }
}

void Round::UpdateOrientation()
{
    const float* v = GetVelocity();
    const int32_t mode = GetParams().m_nOrientationMode;
    const float* o = GetOrientation();
    float angles[3] = {o[0], o[1], o[2]};
    // Mode 0 holds the round upright, mode 3 turns it by its velocity and mode 2 rolls it. Other
    // modes, and a round almost at rest, keep the angles they have.
    if (mode == 0) {
        angles[0] = angles[1] = angles[2] = 0;
    } else if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] > 1e-10f) {
        if (mode == 3) {
            angles[0] = angles[1] = 0;
            angles[2] = -XMath::Atan2(v[1], -v[0]);
        } else if (mode == 2) {
            const float* p = GetPosition();
            const float* q = GetPreviousPosition();
            const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
            // The roll follows the distance covered since the previous position, at about 0.1885
            // radians a unit: 5 units turn it by about 0.94.
            const float step = std::sqrt(dx * dx + dy * dy + dz * dz) * 0.5f * kRollRate * kTick;
            if (v[0] > 0) {
                angles[2] -= step;
                if (angles[2] <= -kPi) angles[2] += kTwoPi;
            } else {
                // The angle is kept within half a turn either way: 3.0 plus 0.94 is 3.94, which
                // wraps to about -2.34. One correction is enough as long as a step stays below a
                // full turn.
                angles[2] += step;
                if (angles[2] >= kPi) angles[2] -= kTwoPi;
            }
        }
    }
    SetOrientation(angles, false, false);
}

void Round::OnCollide(CollidableEntity* pOther, const float* pVelocity)
{
    CollidableEntity* current = PellumMan::GetCurrentPellum();
    // The test for a null other matters: landscape contacts arrive with null, and so does the
    // current pellum when there is none, so without it such contacts would be skipped.
    if ((m_Round.m_uRoundFlags.v & RF_IGNORE_FIRER) && pOther && pOther == current) return;
    if (pVelocity) {
        if (pOther)
            StepBackTo(pOther, pVelocity);
        else
            StepBackAgainstLandscape(pVelocity);
    }
    // The in-play test keeps a further contact from setting off a round that has already exploded.
    // Other impact modes get the step back alone.
    if (GetParams().m_nImpactMode == 1 && IsInPlay()) {
        Detonate();
        RemoveFromPlay();
    }
}

void Round::StepBackTo(CollidableEntity* pOther, const float* n)
{
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written this way round, the test also turns away a NaN, which would otherwise reach the
    // divisions below.
    if (!(length > 1e-5f)) return;
    const CollisionRecord* mine = GetCollisionRecord();
    const CollisionRecord* other = pOther->GetCollisionRecord();
    if (!mine || !other) return;
    const float dir[2] = {n[0] / length, n[1] / length};
    const float* at = GetPosition();
    const float start[2] = {at[0], at[1]};
    // The way is searched in quarter units: a length of 2 gives 8 steps.
    const int32_t steps = StepCount(std::ceil(4.0f * length));
    for (int32_t k = 1; k <= steps; ++k) {
        const float p[3] = {start[0] + dir[0] * 0.25f * float(k), start[1] + dir[1] * 0.25f * float(k), 0};
        SetPosition(p, true);
        // The record is fetched again after each move so that the test uses the new place.
        if (CollisionMan::RecordsOverlap(*GetCollisionRecord(), *other)) {
            // The round is left at the last free step: an overlap at step 3 puts it 0.5 units from
            // the start, and one at step 1 leaves it at the start. The depth becomes 0.
            const float back[3] = {start[0] + dir[0] * 0.25f * float(k - 1), start[1] + dir[1] * 0.25f * float(k - 1), 0};
            SetPosition(back, true);
            return;
        }
    }
    // Nothing was met along the way, so the trial moves are undone.
    const float back[3] = {start[0], start[1], 0};
    SetPosition(back, true);
}

void Round::StepBackAgainstLandscape(const float* n)
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (!land || !g_pCollisionMan) return;
    // The shorter side of a landscape cell is the step length, so a step does not jump over a cell
    // in either direction.
    const float cell = std::min(float(BaseLandscape::kCellWidth) * land->GetUnitsPerPixelX(),
                                float(BaseLandscape::kCellHeight) * land->GetUnitsPerPixelY());
    if (!(cell > 0)) return;
    const float d[2] = {n[0] * kTick, n[1] * kTick};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // The way is one tick of the velocity: a speed of 500 covers 10 units, and with cells of 4
    // that gives 2 whole steps and up to 3 tries.
    const int32_t k = StepCount(length / cell);
    // A movement shorter than one cell needs no step back. This also catches a length of zero
    // before the division.
    if (k < 1) return;
    const float step[3] = {d[0] / length * cell, d[1] / length * cell, 0};
    const float* at = GetPosition();
    const float start[2] = {at[0], at[1]};
    for (int32_t i = 1; i <= k + 1; ++i) {
        const float p[3] = {start[0] + step[0] * float(i), start[1] + step[1] * float(i), 0};
        SetPosition(p, true);
        const CollisionRecord* rec = GetCollisionRecord();
        float contact[2], blocked[2];
        // Each try sweeps one step onwards from the new place; a hit returns the round to the
        // place before it.
        if (rec && g_pCollisionMan->SweepAgainstLandscape(*rec, step, contact, blocked)) {
            const float back[3] = {start[0] + step[0] * float(i - 1), start[1] + step[1] * float(i - 1), 0};
            SetPosition(back, true);
            return;
        }
    }
    const float back[3] = {start[0], start[1], 0};
    SetPosition(back, true);
}

uint32_t Round::FrameUpdate(uint32_t)
{
    if (!(m_Round.m_uRoundFlags.v & RF_MODEL_SHOWN)) return 0;
    BaseMesh* mesh = ShownMesh();
    XMeshInstance* instance = mesh ? mesh->GetInstance() : nullptr;
    // The instance can be missing while the flag is set, for instance when no mesh object could be
    // made.
    if (!instance) return 0;
    const float* p = GetPosition();
    const float* o = GetOrientation();
    const XMath::XVector3f at{p[0], p[1], p[2]}, turn{o[0], o[1], o[2]};
    const XMath::XVector3f scale{kModelScale, kModelScale, kModelScale};
    instance->SetPosition(&at, 0);
    instance->SetRotation(&turn, 0);
    instance->SetScale(&scale, 0);
    return 0;
}

void Round::PostRestore()
{
    CollidableEntity::PostRestore();
    if (BaseMesh* mesh = ShownMesh()) {
        mesh->PostRestore();
        // Rounds other than totems get the common model scale again, as Launch gave it; a totem's
        // scale is left alone.
        if (mesh->IsLoaded() && GetKind() != WeaponKind::Totem) mesh->SetScale(kModelScale);
    }
    // A loop still playing belongs to the moment before the restore, so it is stopped here and not
    // started again.
    if (m_pLoopSound && m_pLoopSound->IsPlaying()) m_pLoopSound->Stop();
}

uint32_t Round::SaveState(uint8_t* pBuffer)
{
    // The round's block comes first and the base class's block directly behind it. Loading,
    // checking and comparing use the same offset, so the order must change in all of them
    // together.
    WriteStateBlock(pBuffer, m_Round);
    return sizeof(State) + CollidableEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t Round::LoadState(const uint8_t* pBuffer)
{
    m_Round = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + CollidableEntity::LoadState(pBuffer + sizeof(State));
}

// A restored block must keep its guards, know every flag bit it sets, say yes or no in its
// freeze mark and hold numbers in its floats.
bool Round::CheckState(const uint8_t* pBuffer)
{
    // The check works on a copy, so a refused block leaves the live round untouched.
    const State s = ReadStateBlock<State>(pBuffer);
    bool guards = true;
    auto check = [&guards](const auto& m) { guards = guards && m.uGuard == kStateGuardWord && m.uGuardEnd == kStateGuardWord; };
    check(s.m_vLaunchPos), check(s.m_uFuseTime), check(s.m_uDetonateTime), check(s.m_uEffectEndTime);
    check(s.m_nActivityId), check(s.m_nFirerClearCount), check(s.m_fOutOfPlayHeight), check(s.m_bFrozen);
    check(s.m_uRoundFlags);
    // The firer is left alone from the second update clear of it on; no count goes higher.
    if (!guards || (s.m_uRoundFlags.v & ~RF_KNOWN_FLAGS) != 0 || s.m_bFrozen.v.v > 1 ||
        s.m_nFirerClearCount.v.v > kFirerClearUpdates)
        return false;
    const float* l = s.m_vLaunchPos.v.v;
    if (!std::isfinite(l[0]) || !std::isfinite(l[1]) || !std::isfinite(l[2]) || !std::isfinite(s.m_fOutOfPlayHeight.v))
        return false;
    return CollidableEntity::CheckState(pBuffer + sizeof(State));
}

void Round::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    CollidableEntity::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
