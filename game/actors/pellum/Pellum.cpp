/*
 * Runs one creature through a match: its state machine, pad input, held utility, speech, effects
 * and saved block. The values that decide play sit in m_Rec as guarded members; SaveState copies
 * them out, CheckState vets such a block, and PostRestore rebuilds models and skin from it. Init
 * must run first, and Update does little more than drop the activity until SetActive(true). An
 * active creature's tick then goes through physics, the current state's step, the pad if it is the
 * current creature, and last the effects and attachments. SetState switches states between these
 * steps, and FrameUpdate only places the models from the result.
 */
#include "game/actors/pellum/Pellum.h"

#include <cmath>
#include <cstring>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIRopeMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/BaseMesh.h"
#include "game/world/BasePellumMesh.h"
#include "game/world/LandscapeMan.h"
#include "game/world/WaterMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/particles/BaseParticleEffect.h"
#include "net/NetworkMan.h"
#include "src/scene/animation/XPaperClipInstance.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimFloatToInt.h"

QIM_DEFINE_GUID(CLSID_Pellum, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x20);

QIM_BEGIN_INTERFACE_MAP(Pellum)
QIM_CHAIN_ENTRY(CollidableEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Pellum, CollidableEntity, &CLSID_Pellum)

const char* const Pellum::s_apAnimNames[kAnimCount] = {
    "Base",
    "WalkD6", "WalkD5", "WalkD4", "WalkD3", "WalkD2", "WalkD1", "Walk", "WalkU1", "WalkU2", "WalkU3", "WalkU4",
    "WalkU5", "WalkU6", "WalkShallow",
    "JumpStart", "Jump", "Backflip", "Turn", "Fall1", "Fall2", "Fall3", "Fall4", "Recover", "RecoverFront",
    "RecoverBack", "Blastflight", "Skid", "Win", "KamikazeStart", "KamikazeFly", "SwingNinjarope", "Die",
    "FireJetpack", "TurnJetpack", "FireDrill",
    "FireSurrender", "FireParachuteStart", "FireParachuteLoop", "FireParachuteEnd",
    "Drown", "Sink", "HoldSurrender",
    "LookBackDown", "LookBackMid", "LookBackUp", "LookFwdDown", "LookFwdUp", "Juggle", "Moustache", "EatDirt",
    "Dance", "Daft", "Bored", "Sleep", "Sneeze", "ScratchHead", "LookPlayer", "InflateHead", "CleanBrows",
    "EyeThrob", "Attention", "Quizzical", "Wave", "Taunt", "SoreHead", "SadShakeHead", "Doh", "Breathe",
    "LowHealth", "Cough", "LookAround",
};

namespace {

// The weapon kinds the creature itself tells apart.
constexpr int32_t kWeaponUzi = 8, kWeaponDragonBall = 10, kWeaponRope = 37,
                  kWeaponJetPack = 39, kWeaponParachute = 41, kWeaponKinds = 49;
// The members of the saved record, in order.
#define QIM_PELLUM_RECORD(X)                                                                                        \
    X(m_Stats) X(m_uPrevState) X(m_uState) X(m_nStateStep) X(m_nFacing) X(m_fWalkSpeed) X(m_fJetThrustX)            \
    X(m_fJetThrustY) X(m_fBoundingRadius) X(m_fAimAngle) X(uReserved200) X(m_fAimShown) X(m_bTouchAim) X(m_fAimPrev) \
    X(m_fRopeAimBlend) X(m_uNow) X(m_uStateTime) X(m_nThinkTime) X(m_nActivity) X(m_nTeam) X(m_nWeaponKind)         \
    X(m_nPrevWeaponKind) X(m_nUtilityKind) X(m_nLastWeaponKind) X(m_nFuseSetting) X(m_nSecondSetting) X(m_nJetFuel)  \
    X(uReserved404) X(m_vSlidePrev) X(m_vTeleportTarget) X(m_vStrikePoint) X(m_vCloudPoint) X(m_fBoltScale)         \
    X(m_vGirderPos) X(m_nGirderShape) X(m_nGirdersLeft) X(m_bGirderTap) X(m_vGirderDrag) X(m_vHeldOrient)           \
    X(auReserved604) X(m_fFallStartY) X(m_nRopeShots) X(m_nSlideTicks) X(uReserved660) X(uReserved672)             \
    X(m_nSlideFaceTicks) X(m_nDrillTicks) X(m_vChuteSteer) X(m_bFuelTick) X(m_bRopeShotFired) X(m_uFlags)           \
    X(m_uFlags2) X(m_uTrialClock) X(m_uCrateFinds) X(m_uIdleDuration) X(m_uIdleEnd) X(m_uIdleStart) X(uReserved836) \
    X(uReserved848) X(uReserved860) X(uReserved872) X(m_nIdleMode) X(m_uLastBusyTime) X(m_uHurtTime) X(m_uKillTime) \
    X(m_uMissTime) X(m_uMateDiedTime) X(m_fMateDiedDist) X(m_fLookPhase) X(m_fGroundSlope) X(m_fWalkSlope)          \
    X(m_nMoveClip) X(m_bTurnFlipped) X(m_fSize) X(m_Pad) X(tracked) X(m_nCloudActivity) X(m_nLastAttacker)          \
    X(m_fJetWobble) X(m_fTorchRamp) X(m_nThoughtShown) X(m_nMarkedStage) X(m_bNoSlide)

bool Finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Exactly one bit of the 27 states.
bool IsOneState(uint32_t s) { return s != 0 && (s & (s - 1)) == 0 && s <= PELLUM_STATE_LEAVING; }

// Writes just the inner byte of the guarded value, so the guard words on either side stay as the
// constructor set them.
void SetByte(Guarded<PellumByte>& m, uint8_t v) { m.v.v = v; }

// A null rotation leaves the instance turned as it was; the thought bubble is placed that way. The
// one scale is used for all three axes.
void Place(XMeshInstance* instance, const float* p, const float* rotation, float scale)
{
    const XMath::XVector3f at{p[0], p[1], p[2]}, size{scale, scale, scale};
    instance->SetPosition(&at, 0);
    if (rotation) {
        const XMath::XVector3f turn{rotation[0], rotation[1], rotation[2]};
        instance->SetRotation(&turn, 0);
    }
    instance->SetScale(&size, 0);
}

}  // namespace

Pellum::Pellum()
{
    // CheckState demands this word on both sides of each listed member, so a member added to the
    // record must also join QIM_PELLUM_RECORD, or it is neither guarded here nor checked there.
    auto guard = [](auto& m) { m.uGuard = m.uGuardEnd = kStateGuardWord; };
#define QIM_GUARD(member) guard(m_Rec.member);
    QIM_PELLUM_RECORD(QIM_GUARD)
#undef QIM_GUARD
    m_Rec.m_uFlags.v = 0;
    // Init masks the old flag words instead of replacing them, so both need a defined value before
    // it runs.
    m_Rec.m_uFlags2.v = 0;
    // What the block's check reads holds Init's values already, so that a creature just made
    // saves a block it would take back.
    m_Rec.m_uPrevState.v = PELLUM_STATE_IDLE;
    m_Rec.m_uState.v = PELLUM_STATE_FALLING;
    m_Rec.m_nTeam.v = m_Rec.m_nWeaponKind.v = m_Rec.m_nGirderShape.v = 0;
    m_Rec.m_nUtilityKind.v = -1;
    m_Rec.m_nIdleMode.v = 0;
    m_Rec.m_fSize.v = 1.0f;
    PadState& pad = m_Rec.m_Pad.v;
    pad.uPrevHeld = 0;
    PadState::Clear(&pad);
    // Register yields the id, then the assignment zeroes the position that was passed to it. Init
    // leaves this id alone and hands it to the sounds, and AddActivity passes it on, so the
    // registration has to come before both.
    m_Rec.tracked.v = {TrackedObjectRegistry::Register(this, m_Rec.tracked.v.vPosition), 0, {0, 0, 0}};
    for (int32_t& a : m_aAnim) a = -1;
    for (int32_t& a : m_aHeldClip) a = -1;
}

Pellum::~Pellum() = default;

// Builds the child tasks, looks up the clips, resets the record, then adds the collision box and
// the sounds. The children come first because FindClips reads the loaded body; the record comes
// before the box because the box takes its size and height from it.
void Pellum::Init()
{
    CollidableEntity::Init();
    PellumMan* man = g_pPellumMan;
    // Creates a child, initialises it and only then hands it to the task manager under this
    // creature. It returns null if the creation fails, which is why each later use of a child
    // tests its pointer.
    auto child = [this](const GUID& clsid) {
        TaskObject* task = CreateTaskObject(clsid);
        if (task) {
            task->Init();
            g_pTaskMan->AddTask(this, task);
        }
        return task;
    };
    m_pBody = static_cast<BaseMesh*>(child(CLSID_BasePellumMesh));
    if (m_pBody) {
        m_pBody->SetMesh("frimbo");
        m_pBody->LoadMesh();
    }
    m_pHeld = static_cast<BaseMesh*>(child(CLSID_BaseMesh));
    // The order must match the effect indices such as kBlastTrail and kMarked1, since
    // m_apEffects[e] takes name e.
    static const char* const kEffectNames[kEffects] = {"PellumBlastedTrail", "markedForDeath01", "markedForDeath02",
                                                   "markedForDeath03",   "mag_attract",      "Teleport",
                                                   "pneumatic_drill",    "Lightning",        "FlakCloud"};
    for (uint32_t e = 0; e < kEffects; ++e) {
        m_apEffects[e] = static_cast<BaseParticleEffect*>(child(CLSID_BaseParticleEffect));
        if (!m_apEffects[e]) continue;
        m_apEffects[e]->SetEffect(kEffectNames[e]);
        // Takes the effect out of the turn group alone; its other group bits stay.
        m_apEffects[e]->m_uGroups &= ~kTaskGroupTurn;
    }
    static const char* const kMeshes[3] = {"LightningBolt", "Lightning", "Rain"};
    QimPtr<BaseMesh>* meshes[3] = {&m_pLightningBolt, &m_pLightning, &m_pRain};
    for (uint32_t m = 0; m < 3; ++m) {
        *meshes[m] = static_cast<BaseMesh*>(child(CLSID_BaseMesh));
        if (*meshes[m]) (*meshes[m])->SetMesh(kMeshes[m]);
    }
    m_pGravestone = static_cast<Gravestone*>(child(CLSID_Gravestone));
    if (m_pGravestone && man) m_pGravestone->m_Name.Format("Gravestone %d", man->GetSlotIndex(this));
    // Must follow LoadMesh above, because without a loaded body FindClips returns early with each
    // clip at -1.
    FindClips();

    Record& r = m_Rec;
    const PellumTweaks& tweaks = PellumMan::Tweaks();
    if (m_pBody) m_pBody->SetScale(tweaks.fPellumScale);
    // Seven bits survive a second Init and the rest are dropped; visible and on-ground are then
    // set whatever they were before.
    r.m_uFlags.v = (r.m_uFlags.v & (0x100u | 0x200u | 0x10000u | 0x200000u | 0x8000000u | 0x10000000u | 0x80000000u)) |
                   PF_VISIBLE | PF_ON_GROUND;
    m_bShownHere = 1;
    r.m_uFlags2.v &= ~(PF2_POISONED | PF2_INVISIBLE | PF2_NO_GROUND_AHEAD);
    CollidableEntity::State& s = GetState();
    // No gravity until SetActive(true) sets it to 1, so a creature not yet in play does not drop
    // away.
    s.gravityScale.v = 0;
    s.position.v = {{0, -20, 0}};
    s.orientation.v = s.velocity.v = {{0, 0, 0}};
    r.m_uPrevState.v = PELLUM_STATE_IDLE;
    // The falling state does not run yet: Update returns before UpdateState while PF_ACTIVE is
    // clear.
    r.m_uState.v = PELLUM_STATE_FALLING;
    r.m_nStateStep.v = 0;
    r.m_nFacing.v = 0;
    std::memset(r.m_Stats.v, 0, sizeof r.m_Stats.v);
    r.m_fWalkSpeed.v = r.m_fJetThrustX.v = r.m_fJetThrustY.v = r.m_fAimAngle.v = r.m_fAimShown.v = r.m_fAimPrev.v = 0;
    r.uReserved200.v = r.uReserved404.v = r.uReserved660.v = r.uReserved672.v = 0;
    r.uReserved836.v = 1000;
    r.uReserved848.v = r.uReserved860.v = r.uReserved872.v = 0;
    std::memset(r.auReserved604.v, 0, sizeof r.auReserved604.v);
    SetByte(r.m_bTouchAim, 0);
    r.m_fRopeAimBlend.v = 1.0f;
    r.m_uNow.v = r.m_uStateTime.v = 0;
    r.m_nThinkTime.v = 0;
    // -1 means no activity is held, the value RemoveActivity tests for.
    r.m_nActivity.v = -1;
    r.m_nTeam.v = r.m_nWeaponKind.v = r.m_nPrevWeaponKind.v = r.m_nLastWeaponKind.v = 0;
    r.m_nUtilityKind.v = -1;
    r.m_nFuseSetting.v = r.m_nSecondSetting.v = r.m_nJetFuel.v = 0;
    r.m_vSlidePrev.v = r.m_vTeleportTarget.v = r.m_vStrikePoint.v = r.m_vCloudPoint.v = {{0, 0, 0}};
    r.m_fBoltScale.v = 0;
    r.m_vGirderPos.v = r.m_vGirderDrag.v = r.m_vHeldOrient.v = r.m_vChuteSteer.v = {{0, 0, 0}};
    r.m_nGirderShape.v = r.m_nGirdersLeft.v = 0;
    SetByte(r.m_bGirderTap, 1);
    r.m_fFallStartY.v = 0;
    r.m_nRopeShots.v = 999;
    r.m_nSlideTicks.v = r.m_nSlideFaceTicks.v = 0;
    r.m_nDrillTicks.v = 0;
    SetByte(r.m_bFuelTick, 1);
    SetByte(r.m_bRopeShotFired, 0);
    r.m_uTrialClock.v = r.m_uCrateFinds.v = r.m_uIdleDuration.v = r.m_uIdleEnd.v = r.m_uIdleStart.v = 0;
    r.m_nIdleMode.v = 0;
    r.m_uLastBusyTime.v = r.m_uHurtTime.v = r.m_uKillTime.v = r.m_uMissTime.v = r.m_uMateDiedTime.v = 0;
    r.m_fMateDiedDist.v = r.m_fLookPhase.v = r.m_fGroundSlope.v = r.m_fWalkSlope.v = 0;
    r.m_nMoveClip.v = -1;
    SetByte(r.m_bTurnFlipped, 0);
    r.m_fSize.v = 1.0f;
    PadState::Clear(&r.m_Pad.v);
    r.m_Pad.v.uPrevHeld = 0;
    r.m_nCloudActivity.v = 0;
    r.m_nLastAttacker.v = -1;
    r.m_fJetWobble.v = r.m_fTorchRamp.v = 0;
    r.m_nThoughtShown.v = r.m_nMarkedStage.v = 0;
    SetByte(r.m_bNoSlide, 0);
    s.health.v = 100;
    // With no bank of its own the creature is silent unless a caller names one, so SetSpeechBank
    // has to come after Init.
    m_nSpeechBank = -1;
    m_fWalkSpeedSetting = tweaks.fWalkSpeed;

    // One box 2.5 x size above the feet, 1 x size wide and 2.5 x size high each way.
    const float size = r.m_fSize.v;
    CollisionRecord rec{};
    rec.uType = kCollideCreature;
    rec.uFlags = 0xFFFE;
    rec.vOffset[1] = 2.5f * size;
    // The world centre is the feet plus the offset: at size 1 that is -20 + 2.5 = -17.5. It uses
    // the position set above, so the reset must come first.
    rec.vCentre[1] = s.position.v.v[1] + rec.vOffset[1];
    rec.fHalfWidth = 1.0f * size;
    rec.fHalfHeight = 2.5f * size;
    AddCollisionRecord(rec);
    // Half the box's diagonal: sqrt(1 + 6.25) = 2.69 at size 1. With the centre's 2.5 above the
    // feet added, the bounding radius is 5.19, which from the feet covers the far top corners at
    // sqrt(1 + 25) = 5.10.
    const float radius = std::sqrt(1.0f + 2.5f * 2.5f) * size;
    r.m_fBoundingRadius.v = rec.vOffset[1] + radius;
    s.mass.v = 5.0f;
    s.bounce.v = tweaks.fPellumRestitution;

    const int32_t misc = SoundBankMan::FindBank("Misc");
    // Listed in the order of the sound indices, as m_apSounds[k] takes entry k. A new sound needs
    // its index and its sample at the same place.
    static const int32_t kSamples[kSounds] = {31, 28, 29, 110, 115, 116};
    for (uint32_t k = 0; k < kSounds; ++k) {
        m_apSounds[k] = BaseSound::CreateAttached(kSamples[k], misc, k == kJetLoop || k == kDrillLoop, this);
        if (m_apSounds[k]) m_apSounds[k]->SetFollowId(r.tracked.v.nId);
    }
}

// Sets fallbacks first and overwrites them only with what the mesh has. If the body is missing or
// not loaded, the clips and the hat node stay -1, the take-off time stays 100 and the other times
// stay 0.
void Pellum::FindClips()
{
    for (int32_t& a : m_aAnim) a = -1;
    m_nHatNode = -1;
    m_uTakeOffTime = 100;
    m_uTurnTime = m_uJetTurnTime = m_uRecoveryTime = 0;
    if (!m_pBody || !m_pBody->IsLoaded()) return;
    for (uint32_t k = 0; k < kAnimCount; ++k) m_aAnim[k] = m_pBody->FindAnim(s_apAnimNames[k]);
    // Turns a clip's length in seconds into milliseconds at a playing speed: 0.3 at speed 0.9375
    // gives 300 / 0.9375 = 320, and 4 at speed 20 gives 200. A clip played at another speed than
    // the one passed here would not end with its timer.
    auto ms = [this](uint32_t slot, float speed) {
        return QimFloatToInt<uint32_t>(double(m_pBody->GetAnimLength(m_aAnim[slot]) * 1000.0f / speed));
    };
    if (m_aAnim[kAnimJumpStart] > 0) m_uTakeOffTime = ms(kAnimJumpStart, 0.9375f);
    if (m_aAnim[kAnimTurn] >= 0) m_uTurnTime = ms(kAnimTurn, 20.0f);
    if (m_aAnim[kAnimTurnJetpack] >= 0) m_uJetTurnTime = ms(kAnimTurnJetpack, 1.0f);
    if (m_aAnim[kAnimRecover] >= 0) m_uRecoveryTime = ms(kAnimRecover, 1.0f);
    if (XMeshInstance* instance = m_pBody->GetInstance()) m_nHatNode = instance->FindPaperNode("Hat1");
}

namespace {

// A held model by utility kind with its held draw and hold clips and the body's draw and hold.
struct HeldModel {
    int32_t nKind;
    const char* pModel;
    // A null name becomes clip index -1 in SetHeldModel.
    const char *pDraw, *pHold, *pBodyDraw, *pBodyHold;
};
constexpr int32_t kWeaponGirder = 38, kWeaponTeleport = 40, kWeaponSkipGo = 42, kWeaponSurrender = 43,
                  kWeaponDrill = 44, kWeaponLightning = 45, kWeaponBridgeKit = 46, kWeaponEmergencyTeleport = 48;
// A kind without a row here is still recorded as the utility kind, but no model is loaded for it.
// Two kinds may share a model, as the girder and the bridge kit do.
const HeldModel kHeldModels[] = {
    {kWeaponRope, "NinjaropeHeld", "Draw", nullptr, "DrawNinjarope", nullptr},
    {kWeaponGirder, "GirderHatHeld", "DrawGirder", "HoldGirder", "DrawGirder", "HoldGirder"},
    {kWeaponBridgeKit, "GirderHatHeld", "DrawGirder", "HoldGirder", "DrawGirder", "HoldGirder"},
    {kWeaponJetPack, "Jetpack", "FireJetpack", nullptr, nullptr, nullptr},
    {kWeaponTeleport, "TeleporterHeld", "DrawTeleport", "HoldTeleport", "DrawTeleport", "HoldTeleport"},
    {kWeaponEmergencyTeleport, "TeleporterHeld", "DrawTeleport", "HoldTeleport", "DrawTeleport", "HoldTeleport"},
    {kWeaponParachute, "PellumParachute", nullptr, nullptr, nullptr, nullptr},
    {kWeaponSkipGo, "SkipGoHeld", "DrawSkipGo", "HoldSkipGo", "DrawSkipGo", "HoldSkipGo"},
    {kWeaponSurrender, "SurrenderHeld", "DrawSurrender", "HoldSurrender", "DrawSurrender", "HoldSurrender"},
    {kWeaponDrill, "PneumaticDrillHeld", "DrawDrill", "HoldDrill", "DrawDrill", "HoldDrill"},
    {kWeaponLightning, "LightningHeld", "DrawLightning", "HoldLightning", "DrawTeleport", "HoldTeleport"},
};

}  // namespace

// Records the kind, lets go of the old model, then loads the new one, looks up its clips and
// starts the draw clips on model and body. A kind of -1 only puts the model away. PostRestore
// calls it with the saved kind, so it must work from the kind alone.
void Pellum::SetHeldModel(int32_t kind)
{
    m_Rec.m_nUtilityKind.v = kind;
    if (m_pHeld && m_pHeld->IsLoaded()) {
        // The raised white flag stays up.
        if (m_Rec.m_uFlags.v & PF_SURRENDER_COMMITTED)
            m_pHeld->PlayAnim(m_pHeld->FindAnim("Base"), 0, false, 1.0f, 0);
        else
            m_pHeld->ReleaseInstance();
    }
    // The kind is already recorded at this point, so the logic sees the utility even where there
    // is no held mesh to show.
    if (kind == -1 || !m_pHeld) return;
    const HeldModel* model = nullptr;
    for (const HeldModel& m : kHeldModels)
        if (m.nKind == kind) model = &m;
    if (model) {
        // The old indices were looked up in the mesh held before and mean nothing in the next one,
        // so slots this kind does not fill must read -1.
        for (int32_t& c : m_aHeldClip) c = -1;
        m_pHeld->ChangeMesh(model->pModel);
        m_pHeld->LoadMesh();
        // Looks the name up in the mesh just loaded, so it may only be used after LoadMesh. A null
        // name or a mesh that failed to load gives -1.
        auto held = [this](const char* pName) { return pName && m_pHeld->IsLoaded() ? m_pHeld->FindAnim(pName) : -1; };
        auto body = [this](const char* pName) { return pName && m_pBody && m_pBody->IsLoaded() ? m_pBody->FindAnim(pName) : -1; };
        m_aHeldClip[kHeldDraw] = held(model->pDraw);
        m_aHeldClip[kHeldHold] = held(model->pHold);
        if (kind == kWeaponRope) m_aHeldClip[kHeldFire] = held("Aim");
        if (kind == kWeaponSurrender) m_aHeldClip[kHeldFire] = held("FireSurrender");
        if (kind == kWeaponDrill) m_aHeldClip[kHeldFire] = held("FireDrill");
        if (kind == kWeaponJetPack) m_aHeldClip[kHeldTurn] = held("TurnJetpack"), m_aHeldClip[kHeldAfterburn] = held("Afterburn");
        if (kind == kWeaponParachute) {
            m_aHeldClip[kHeldChuteStart] = held("FireParachuteStart");
            m_aHeldClip[kHeldChuteEnd] = held("FireParachuteEnd");
            m_aHeldClip[kHeldChuteLoop] = held("FireParachuteLoop");
            // Taking the parachute in hand also drops the chosen weapon, the flag PutAwayWeapon
            // clears.
            m_Rec.m_uFlags.v &= ~PF_WEAPON_CHOSEN;
        }
        m_pHeld->PlayAnim(m_aHeldClip[kHeldDraw], 0, false, 1.0f, 0);
        m_aHeldClip[kBodyUtilityDraw] = body(model->pBodyDraw);
        m_aHeldClip[kBodyUtilityHold] = body(model->pBodyHold);
        if (m_pBody) m_pBody->PlayAnim(m_aHeldClip[kBodyUtilityDraw], 0, false, 1.0f, 0);
        // Shown only once the flight starts or the parachute opens.
        if (kind == kWeaponJetPack || kind == kWeaponParachute) m_pHeld->ReleaseInstance();
    }
    // The instance may be null here, as for the jetpack and the parachute released just above;
    // ColourHands accepts that and does nothing.
    ColourHands(m_pHeld->GetInstance());
}

// Paints the two hand nodes of a held model in the creature's skin colour, which depends on the
// team's skin and on poisoning. Without an instance, a manager, a colour or a paper clip it leaves
// the model as it is.
void Pellum::ColourHands(XMeshInstance* pInstance)
{
    if (!pInstance || !g_pPellumMan) return;
    uint8_t rgba[4];
    if (!PellumMan::GetSkinColour(int32_t(g_pPellumMan->GetTeamSkin(this)), (m_Rec.m_uFlags2.v & PF2_POISONED) != 0, rgba))
        return;
    XPaperClipInstance* paper = pInstance->GetPaperClipInstance();
    if (!paper) return;
    // Packs with red in the lowest byte and alpha in the highest: 0x11, 0x22, 0x33, 0xFF becomes
    // 0xFF332211.
    const uint32_t colour = uint32_t(rgba[3]) << 24 | uint32_t(rgba[2]) << 16 | uint32_t(rgba[1]) << 8 | rgba[0];
    static const char* const kHands[2] = {"Hand1", "Hand2"};
    // Each hand has its own override channel, 0 for Hand1 and 1 for Hand2, so setting one does not
    // replace the other. A model with only one hand gets only that one.
    for (uint32_t channel = 0; channel < 2; ++channel) {
        const int32_t node = pInstance->FindPaperNode(kHands[channel]);
        if (node >= 0) paper->SetNodeOverride(uint32_t(node), channel, colour, 0, 0, 0);
    }
}

// The previous state is kept only on a real change, so setting the same state again to move its
// step does not overwrite where the creature came from. The step is set in both cases and falls
// back to the default if the caller passes none.
void Pellum::SetState(uint32_t state, int32_t step)
{
    Record& r = m_Rec;
    if (state != r.m_uState.v) {
        const uint32_t old = r.m_uState.v;
        r.m_uPrevState.v = old;
        r.m_uState.v = state;
        // Leaving either teleport state shows the creature again, even if something else cuts the
        // sequence short.
        if (old == PELLUM_STATE_TELEPORTING || old == PELLUM_STATE_EMERGENCY_TELEPORT) r.m_uFlags.v |= PF_VISIBLE;
    }
    r.m_nStateStep.v = step;
}

// Brings the creature into play or takes it out, switching gravity, collision and visibility
// together. A call that changes nothing returns at once and so does not clear the two turn flags
// at the end either.
void Pellum::SetActive(bool active)
{
    uint32_t& flags = m_Rec.m_uFlags.v;
    if (((flags & PF_ACTIVE) != 0) == active) return;
    if (active) {
        GetState().gravityScale.v = 1.0f;
        SetCollisionEnabled(true);
        flags |= PF_ACTIVE;
        // A phantom comes into play with gravity and collision but stays unseen.
        if (!(flags & PF_PHANTOM)) flags |= PF_VISIBLE;
    } else {
        GetState().gravityScale.v = 0;
        SetResting(true);
        SetCollisionEnabled(false);
        flags &= ~(PF_ACTIVE | PF_VISIBLE);
    }
    flags &= ~(PF_TURN_SPOILED | PF_GIRDERS_USED);
}

// Both selecting and deselecting end in ResetTurnState; selecting first clears the marks of the
// last turn and refills the jet fuel to 300.
void Pellum::SetSelected(bool selected)
{
    Record& r = m_Rec;
    if (selected) {
        // PF_SURRENDER_COMMITTED has to go before ResetTurnState, which spares the held model
        // while it is set. On deselection the flag is still set, so a raised flag outlasts the
        // turn.
        r.m_uFlags.v &= ~(PF_MOVED | PF_INPUT_USED | PF_WEAPON_ANIM | PF_SURRENDER_COMMITTED | 0x2000000u | 0x4000000u |
                          PF_CHUTE_CLOSED_BY_FIRE);
        r.m_nJetFuel.v = 300;
        SetByte(r.m_bFuelTick, 1);
        SetByte(r.m_bRopeShotFired, 0);
    }
    ResetTurnState();
}

// Ends what a turn may have left running: the utility, the held weapon, the pad, the body clip,
// the blast trail and the held model. It keeps the facing, the weapon kind and the fuel, so it can
// run at either end of a turn.
void Pellum::ResetTurnState()
{
    EndUtility(-1);
    PutAwayHeldWeapon();
    // A trial's selection leaves the match's target and death mesh alone.
    WeaponMan* weapons = IsPhantom() ? nullptr : WeaponMan::GetInstance();
    if (weapons) weapons->ClearTarget();
    PadState::Clear(&m_Rec.m_Pad.v);
    StopBodyClip();
    if (m_apEffects[kBlastTrail] && m_apEffects[kBlastTrail]->IsAlive()) m_apEffects[kBlastTrail]->Stop(0, true);
    if (m_pHeld && m_pHeld->IsLoaded() && !(m_Rec.m_uFlags.v & PF_SURRENDER_COMMITTED)) m_pHeld->ReleaseInstance();
    if (g_pPellumMan && !IsPhantom()) g_pPellumMan->ReleaseDeathMesh();
    m_Rec.m_uFlags.v &= ~(PF_BLAST_TRAIL | PF_TURN_SPOILED | PF_THINKING | PF_GIRDERS_USED);
    m_Rec.m_nSlideTicks.v = 0;
    // The prod's immunity to slides and pushes lasts for the turn of its use only.
    m_Rec.m_bNoSlide.v.v = 0;
}

// If a moving clip was running, its mark is cleared and the creature is set back on the ground
// before the animation stops. A phantom skips the snap and keeps the mark.
void Pellum::StopBodyClip()
{
    Record& r = m_Rec;
    if ((r.m_uFlags.v & PF_MOVE_CLIP) && !IsPhantom()) {
        r.m_uFlags.v &= ~PF_MOVE_CLIP;
        r.m_nMoveClip.v = -1;
        SnapToGround(true, false, false, true);
    }
    if (m_pBody) m_pBody->StopAnim(true);
}

// Switching a phantom back changes its collision type but does not show it; PF_VISIBLE returns
// with SetActive(true) or the start of a team sequence.
void Pellum::SetPhantom(bool phantom)
{
    if (phantom) {
        m_Rec.m_uFlags.v |= PF_PHANTOM;
        m_Rec.m_uFlags.v &= ~PF_VISIBLE;
        SetCollisionType(kCollidePhantom);
    } else {
        m_Rec.m_uFlags.v &= ~PF_PHANTOM;
        SetCollisionType(kCollideCreature);
    }
}

// A null bank name gives the voice up and forgets both names. A null package is stored as empty
// text.
void Pellum::SetSpeechBank(const char* pBank, const char* pPackage)
{
    if (!pBank) {
        // The release needs the old index, so it comes before the reset to -1.
        if (g_pSoundBankMan) g_pSoundBankMan->ReleaseBank(m_nSpeechBank);
        m_nSpeechBank = -1;
        m_speechBank.clear();
        m_speechPackage.clear();
        return;
    }
    m_speechBank = pBank;
    m_speechPackage = pPackage ? pPackage : "";
    // The bank follows from its name alone (an unknown name is the default voice), so that the
    // saved speech clock never depends on whether the audio runs.
    m_nSpeechBank = SoundBankMan::GetBankIndex(pBank);
}

void Pellum::PlayRandomSpeech(const int32_t* pList, uint32_t n, int32_t bank, int32_t force)
{
    // The draw comes before any exit, so the logic's random sequence moves on alike for a phantom,
    // a voiceless creature and a speaking one. With n = 0 no index is valid, and the r >= n test
    // below stops before the list is read.
    const uint32_t r = LogicRandomBelow(n, "RandomSpeech");
    if (IsPhantom() || r >= n) return;
    if (bank == -1) bank = m_nSpeechBank;
    if (bank == -1) return;
    PlaySpeech(pList[r], bank, force);
}

void Pellum::PutAwayWeapon()
{
    m_Rec.m_uFlags.v &= ~PF_WEAPON_CHOSEN;
    PutAwayHeldWeapon();
}

// The last kind and the count are updated before any exit, so they do not depend on whether a
// sound can be played. A bank of -1 stands for the creature's own.
void Pellum::PlaySpeech(int32_t kind, int32_t bank, int32_t force)
{
    m_nLastSpeech = kind;
    ++m_nSpeeches;
    if (IsPhantom()) return;
    if (bank == -1) bank = m_nSpeechBank;
    if (bank == -1 || !g_pPellumMan) return;
    g_pPellumMan->PlaySpeech(bank, kind, force != 0);
}

// The record holds a single activity index, so RemoveActivity has to come before a second call. A
// phantom adds none.
void Pellum::AddActivity(const char* pLabel)
{
    if (IsPhantom() || !g_pActivityMan) return;
    m_Rec.m_nActivity.v = g_pActivityMan->AddActivity(pLabel, 3, &m_Rec.tracked.v.nId);
}

// Returns at once when nothing is held, so Update can call it on every tick of a creature out of
// play.
void Pellum::RemoveActivity()
{
    if (m_Rec.m_nActivity.v == -1) return;
    if (g_pActivityMan) g_pActivityMan->RemoveActivity(m_Rec.m_nActivity.v);
    m_Rec.m_nActivity.v = -1;
}

// Goes through PlaySpeech, so a phantom makes no sound and the sample counts as the last speech.
void Pellum::PlayMiscSound(int32_t sample, int32_t force)
{
    const int32_t misc = SoundBankMan::FindBank("Misc");
    PlaySpeech(sample, misc >= 0 ? misc : -1, force);
}

void Pellum::PlayBodyClip(uint32_t slot, bool loop, float speed)
{
    if (m_pBody) m_pBody->PlayAnim(m_aAnim[slot], loop ? BaseMesh::kModeLoop : 0, false, speed, 0);
}

// A clip the mesh lacks has index -1 and never counts as playing, whatever the current animation
// reads.
bool Pellum::IsBodyClip(uint32_t slot) const
{
    return m_pBody && m_aAnim[slot] >= 0 && m_pBody->GetCurrentAnim() == m_aAnim[slot];
}

// Starts the state at step 1 with its clock at 0. Gravity and velocity both go to zero so that the
// creature stays where it is, even in mid-air, while the sequence runs.
void Pellum::StartTeamSequence(uint32_t state)
{
    m_Rec.m_uFlags.v |= PF_VISIBLE;
    m_Rec.m_uStateTime.v = 0;
    GetState().gravityScale.v = 0;
    const float still[3] = {0, 0, 0};
    SetVelocity(still);
    SetResting(false);
    SetState(state, 1);
}

void Pellum::StartEmergencyTeleport() { StartTeamSequence(PELLUM_STATE_EMERGENCY_TELEPORT); }

void Pellum::StartLeaving() { StartTeamSequence(PELLUM_STATE_LEAVING); }

// A dead creature is refused. The flag is set for a phantom too, since the logic reads it, but the
// labels and the effect are left alone. On the owner's device the labels stay and the effect
// starts instead.
void Pellum::StartInvisibility()
{
    if (GetHealth() <= 0) return;
    m_Rec.m_uFlags2.v |= PF2_INVISIBLE;
    if (IsPhantom()) return;
    // Another device's creature: this device hides its name and health labels.
    if (IsOwnedElsewhere()) {
        const int32_t slot = g_pPellumMan ? g_pPellumMan->GetSlotIndex(this) : -1;
        HudMan* hud = HudMan::GetInstance();
        if (hud && slot >= 0) {
            hud->HideCreatureElement(8, uint32_t(slot));
            hud->HideCreatureElement(10, uint32_t(slot));
        }
    } else if (m_apEffects[kMagAttract]) {
        m_apEffects[kMagAttract]->Start(1);
    }
}

void Pellum::EndInvisibility()
{
    if (IsPhantom()) return;
    if (m_apEffects[kMagAttract] && m_apEffects[kMagAttract]->IsAlive()) m_apEffects[kMagAttract]->Stop(0, true);
    // Tested before the flag is cleared on the next line; the other way round the sound would
    // never play. A creature that was not invisible makes none.
    if (m_Rec.m_uFlags2.v & PF2_INVISIBLE) PlayMiscSound(123, 0);  // "Invis_Out"
    m_Rec.m_uFlags2.v &= ~PF2_INVISIBLE;
    const int32_t slot = g_pPellumMan ? g_pPellumMan->GetSlotIndex(this) : -1;
    HudMan* hud = HudMan::GetInstance();
    if (!hud || slot < 0) return;
    hud->RefreshCreatureLabel(slot);
    hud->ShowCreatureElement(8, uint32_t(slot));
    hud->ShowCreatureElement(10, uint32_t(slot));
}

// Kind and state must agree: holding the rope while idle gives false, and so does a rope state
// with another utility in hand.
bool Pellum::IsOnMovementUtility() const
{
    const int32_t u = m_Rec.m_nUtilityKind.v;
    const uint32_t s = m_Rec.m_uState.v;
    return (u == kWeaponRope && s == PELLUM_STATE_ON_ROPE) || (u == kWeaponJetPack && s == PELLUM_STATE_JETPACK) ||
           (u == kWeaponParachute && s == PELLUM_STATE_PARACHUTE);
}

// Step 1 does not count: a creature in the jumping state at step 1 gives false, at step 2 true.
bool Pellum::IsMidMove() const
{
    const uint32_t s = m_Rec.m_uState.v;
    return (s == PELLUM_STATE_JUMPING || s == PELLUM_STATE_FALLING || s == PELLUM_STATE_TELEPORTING) &&
           m_Rec.m_nStateStep.v > 1;
}

bool Pellum::IsMidUtilityAction() const { return m_Rec.m_uState.v == PELLUM_STATE_LIGHTNING && m_Rec.m_nStateStep.v > 1; }

// Looks at the state alone, whatever is in hand, and unlike IsOnMovementUtility also covers the
// fall from a rope. One mask test is enough because each state is a single bit.
bool Pellum::IsInUtilityMotionState() const
{
    return (m_Rec.m_uState.v & (PELLUM_STATE_JETPACK | PELLUM_STATE_ON_ROPE | PELLUM_STATE_ROPE_FALLING |
                                PELLUM_STATE_PARACHUTE)) != 0;
}

bool Pellum::IsAIControlled() const
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    return teams && m_Rec.m_nTeam.v >= 0 && teams->IsTeamAI(uint32_t(m_Rec.m_nTeam.v));
}

// Without game data, or with a team number outside the list, the answer is no. The test for a
// negative comes before the cast, which would turn -1 into a huge index.
bool Pellum::IsArtilleryMode() const
{
    GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const int32_t t = m_Rec.m_nTeam.v;
    if (!data || t < 0 || uint32_t(t) >= data->m_Team.GetCount()) return false;
    return data->m_Team[uint32_t(t)]->GetArtilleryMode() != 0;
}

// Stops the rain, the lightning and all three marks first, then starts again what the new stage
// needs, so it can go from any stage to any other. Stage 1 only shows the message; stages 2 and 3
// show the third mark, the lightning and the rain.
void Pellum::SetMarkedStage(int32_t stage)
{
    if (stage == 1 && !IsPhantom())
        if (HudMan* hud = HudMan::GetInstance()) hud->ShowMessage("FEText.Comm.MarkedForDeath");
    m_Rec.m_nMarkedStage.v = stage;
    if (m_pRain && m_pRain->IsLoaded()) m_pRain->ReleaseInstance();
    if (m_pLightning && m_pLightning->IsLoaded()) m_pLightning->ReleaseInstance();
    for (uint32_t e : {kMarked1, kMarked2, kMarked3})
        if (m_apEffects[e] && m_apEffects[e]->IsAlive()) m_apEffects[e]->Stop(0, true);
    if (stage != 2 && stage != 3) return;
    if (m_apEffects[kMarked3]) m_apEffects[kMarked3]->Start(1);
    if (m_pLightning) {
        m_pLightning->LoadMesh();
        m_pLightning->PlayAnim(m_pLightning->FindAnim("flash"), BaseMesh::kModeLoop, false, 1.0f, 0);
    }
    if (m_pRain) {
        m_pRain->LoadMesh();
        m_pRain->PlayAnim(m_pRain->FindAnim("raining"), BaseMesh::kModeLoop, false, 1.0f, 0);
    }
}

// Needs the game data, a body and a valid team, and otherwise leaves the skin alone. The poisoned
// look is part of the built skin, so a change of PF2_POISONED shows only after another call.
void Pellum::RebuildSkin()
{
    const GameData* data = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    const int32_t t = m_Rec.m_nTeam.v;
    if (!data || !m_pBody || t < 0 || uint32_t(t) >= data->m_Team.GetCount()) return;
    const TeamData* team = data->m_Team[uint32_t(t)];
    g_pGameDataMan->BuildTeamSkin(team->GetHelmet(), team->GetSkin(), uint32_t(t), m_pBody.get(),
                                  (m_Rec.m_uFlags2.v & PF2_POISONED) != 0);
}

uint32_t Pellum::Update(uint32_t now)
{
    Record& r = m_Rec;
    // A reference, not a copy: a step that deactivates the creature is seen by the PF_ACTIVE tests
    // of the later steps in the same tick.
    uint32_t& flags = r.m_uFlags.v;
    m_Steps.Clear();
    // 1. A tutorial keeps the creature's turn unspoiled.
    if (BaseTutorial::GetInstance()) {
        if (BaseTutorial::IsThirdTutorialRunning()) flags |= PF_ACTIVE;
        flags &= ~(PF_TURN_SPOILED | PF_GIRDERS_USED);
    }
    // 2. Out of play: only the activity goes.
    if (!(flags & PF_ACTIVE)) {
        RemoveActivity();
        return 20;
    }
    // 3.
    PullToRope();
    // Read once, so the steps below agree on whose turn it is even if one of them changes the
    // current creature.
    const bool current = PellumMan::IsCurrentPellum(this);
    // 4. The round in flight is the moving entity of the current creature's collisions.
    if (current && g_pCollisionMan) g_pCollisionMan->SetMovingEntity(nullptr);
    // 5. Physics.
    CollidableEntity::Update(now);
    // 6.
    r.m_uNow.v = now;
    // 7. The current creature meets the landscape only while its state asks for it (in the
    // air); the others always. One sliding out of turn moves here.
    if (current) {
        ClearCollisionFlags(kCollideLandscape);
    } else {
        AddCollisionFlags(kCollideLandscape);
        if (r.m_uState.v == PELLUM_STATE_SLIDING) MoveAlongGround();
    }
    // 8.
    UpdateState();
    // 9.
    if ((flags & PF_CROWDED) && r.m_uState.v != PELLUM_STATE_SLIDING) CheckCrowding();
    // 10. The pad.
    if ((flags & PF_ACTIVE) && current) {
        HandleStateInput();
        // A creature sliding out of turn already moved in step 7, and this branch is for the
        // current one, so neither moves twice in a tick. It follows the input so that a walk begun
        // by the pad moves at once.
        if (r.m_uState.v & (PELLUM_STATE_WALKING | PELLUM_STATE_SLIDING)) MoveAlongGround();
        UpdateAim();
        UpdateRopeAttach();
    }
    // 11.
    UpdateEffects();
    // 12. Drowning at the water level plus 2.
    if ((flags & PF_ACTIVE) && !BaseTutorial::IsThirdTutorialRunning() && WaterMan::GetInstance() &&
        GetPosition()[1] <= WaterMan::GetLevel() + 2.0f)
        StartDrowning();
    // 13.
    if (r.m_uState.v != PELLUM_STATE_IDLE) r.m_uLastBusyTime.v = now;
    // 14.
    UpdateThought(now);
    // 15. How far above the landscape or beyond its edges the creature flew; the phantom's
    // flights count nothing.
    if (!(flags & PF_ON_GROUND) && !IsPhantom() && g_pLandscapeMan) {
        const float* p = GetPosition();
        const BaseLandscape* land = g_pLandscapeMan->GetLandscape();
        const float top = land ? land->GetWorldHeight() : 0, width = land ? land->GetWorldWidth() : 0;
        if (p[1] > top) r.m_Stats.v[kPellumStatHeight] = QimFloatToInt<uint32_t>(double(p[1] - top));
        // Each difference is positive under its test, as the unsigned result needs: x = -12 stores
        // 12, and x = 1030 over a landscape 1000 wide stores 30.
        if (p[0] < 0) r.m_Stats.v[kPellumStatBeyondEdge] = QimFloatToInt<uint32_t>(double(-p[0]));
        if (p[0] > width) r.m_Stats.v[kPellumStatBeyondEdge] = QimFloatToInt<uint32_t>(double(p[0] - width));
    }
    // 16.
    UpdateAttachments();
    // 17.
    UpdateShownHere();
    return 20;
}

// Runs one step of the state the creature is in when the switch is entered. If a step calls
// SetState, the new state's own step waits for the next tick, but HandleStateInput already sees it
// in this one. States without a case do nothing.
void Pellum::UpdateState()
{
    Record& r = m_Rec;
    m_Steps.Add("UpdateState");
    switch (r.m_uState.v) {
    case PELLUM_STATE_IDLE: UpdateIdle(); break;
    case PELLUM_STATE_WALKING: UpdateWalking(); break;
    case PELLUM_STATE_TURNING: UpdateTurning(); break;
    case PELLUM_STATE_JUMPING: UpdateJumping(); break;
    case PELLUM_STATE_FALLING:
    case PELLUM_STATE_ROPE_FALLING: UpdateAirborne(); break;
    case PELLUM_STATE_BLASTED: UpdateBlasted(); break;
    case PELLUM_STATE_SLIDING: UpdateSliding(); break;
    case PELLUM_STATE_RECOVERING: UpdateRecovering(); break;
    case PELLUM_STATE_DROWNING: UpdateDrowning(); break;
    case PELLUM_STATE_DYING: UpdateDying(); break;
    case PELLUM_STATE_FIRE_PUNCH: UpdateFirePunch(); break;
    case PELLUM_STATE_BLOWTORCH: UpdateBlowTorch(); break;
    case PELLUM_STATE_KAMIKAZE: UpdateKamikaze(); break;
    case PELLUM_STATE_USING_WEAPON: UpdateUsingWeapon(); break;
    case PELLUM_STATE_JETPACK: UpdateJetpack(); break;
    case PELLUM_STATE_ON_ROPE: UpdateOnRope(); break;
    case PELLUM_STATE_PLACING_GIRDER: UpdatePlacingGirder(); break;
    case PELLUM_STATE_DRILLING: UpdateDrilling(); break;
    case PELLUM_STATE_PARACHUTE: UpdateParachute(); break;
    case PELLUM_STATE_TELEPORTING: UpdateTeleport(false); break;
    case PELLUM_STATE_EMERGENCY_TELEPORT: UpdateTeleport(true); break;
    case PELLUM_STATE_LEAVING: UpdateLeaving(); break;
    case PELLUM_STATE_SKIPPING: UpdateSkipGo(); break;
    case PELLUM_STATE_SURRENDERING: UpdateSurrendering(); break;
    case PELLUM_STATE_LIGHTNING: UpdateLightning(); break;
    case PELLUM_STATE_TARGETING:
        SnapToGround(false, false, false, true);
        r.m_fWalkSpeed.v = 0;
        // A spoiled turn ends targeting here; other ways out come from the input.
        if (r.m_uFlags.v & PF_TURN_SPOILED) SetState(PELLUM_STATE_IDLE);
        break;
    default: break;
    }
}

// The first switch may change the state, and the second reads it afresh. An idle creature that
// starts to walk in CheckStartWalk is therefore handled as walking below, with the fire button but
// without aiming.
void Pellum::HandleStateInput()
{
    Record& r = m_Rec;
    m_Steps.Add("HandleStateInput");
    switch (r.m_uState.v) {
    case PELLUM_STATE_IDLE:
    case PELLUM_STATE_SKIPPING:
    case PELLUM_STATE_SURRENDERING: CheckStartWalk(); break;
    case PELLUM_STATE_WALKING: MoveWalking(); break;
    case PELLUM_STATE_JUMPING: HandleJumpInput(); break;
    case PELLUM_STATE_DRILLING:
        // Past step 1 the drill no longer gives way to a walk.
        if (r.m_nStateStep.v == 1) CheckStartWalk();
        break;
    default: break;
    }
    const PadState& pad = r.m_Pad.v;
    switch (r.m_uState.v) {
    case PELLUM_STATE_IDLE:
        HandleAimInput();
        HandleFireButton();
        break;
    case PELLUM_STATE_WALKING: HandleFireButton(); break;
    case PELLUM_STATE_TARGETING: HandleTargetingInput(); break;
    case PELLUM_STATE_FALLING: {
        const int32_t kind = GetWeaponKind();
        // In a fall only the parachute and the rope answer the fire button, and neither does once
        // the creature is falling far.
        if ((kind == kWeaponParachute || kind == kWeaponRope) && !(r.m_uFlags.v & PF_FALLING_FAR)) HandleFireButton();
        break;
    }
    case PELLUM_STATE_BLOWTORCH:
        HandleAimInput();
        // Only a fresh press puts the torch out. The press that lit it is still marked by
        // PF_FIRE_HELD, so holding the button on does not end it at once.
        if ((pad.uHeld & kPadFire) && !(r.m_uFlags.v & PF_FIRE_HELD)) EndBlowTorch();
        break;
    case PELLUM_STATE_USING_WEAPON: {
        // The aim stays while the shot goes off, except while charging and for the uzi's burst.
        const Weapon* w = g_pWeaponMan ? g_pWeaponMan->m_pWeapon.get() : nullptr;
        if ((w && w->m_nFireState == kWeaponPoweringUp) || GetWeaponKind() == kWeaponUzi) HandleAimInput();
        HandleFireButton();
        break;
    }
    case PELLUM_STATE_ROPE_FALLING:
    case PELLUM_STATE_DRILLING: HandleFireButton(); break;
    case PELLUM_STATE_ON_ROPE: HandleRopeInput(); break;
    case PELLUM_STATE_JETPACK: HandleJetpackInput(); break;
    case PELLUM_STATE_PARACHUTE: HandleChuteInput(); break;
    case PELLUM_STATE_PLACING_GIRDER: HandleGirderInput(); break;
    default: break;
    }
    // Must come last, because the handlers above compare the button with the tick before. With
    // fire up, down, down over three ticks they see the mark clear, clear, set, so only the second
    // tick is a press.
    if (pad.uHeld & kPadFire)
        r.m_uFlags.v |= PF_FIRE_HELD;
    else
        r.m_uFlags.v &= ~PF_FIRE_HELD;
}

void Pellum::UpdateEffects()
{
    const float* p = GetPosition();
    // m_bShownHere comes from the previous tick, as UpdateShownHere runs at the end of Update.
    const bool hidden = (m_Rec.m_uFlags2.v & PF2_INVISIBLE) && !m_bShownHere;
    if ((m_Rec.m_uFlags.v & PF_BLAST_TRAIL) && m_apEffects[kBlastTrail]) m_apEffects[kBlastTrail]->SetPosition(p[0], p[1], p[2]);
    for (uint32_t e : {kMarked1, kMarked2, kMarked3}) {
        if (!m_apEffects[e] || !m_apEffects[e]->IsAlive()) continue;
        // A hidden creature's marks are moved far off instead of stopped, so they go on running
        // and return above its head when it is shown again.
        if (hidden)
            m_apEffects[e]->SetPosition(10000, 10000, 0);
        else
            m_apEffects[e]->SetPosition(p[0], p[1] + 12.0f, p[2]);
    }
}

// Keeps the bubble beside the head while PF_THINKING is set. PF_KEEP_THINKING asks for more
// thoughts; once it is cleared, the bubble's current clip plays out before the models are released
// and PF_THINKING goes.
void Pellum::UpdateThought(uint32_t now)
{
    Record& r = m_Rec;
    if (!(r.m_uFlags.v & PF_THINKING)) return;
    PellumMan* man = g_pPellumMan;
    BaseMesh* bubble = man ? man->GetThinkBubble() : nullptr;
    BaseMesh* thoughts = man ? man->GetThoughts() : nullptr;
    if (r.m_uFlags.v & PF_KEEP_THINKING) EndUtility(-1);
    const float* p = GetPosition();
    const float size = r.m_fSize.v;
    for (BaseMesh* m : {bubble, thoughts}) {
        if (!m) continue;
        // Right of and above the head, growing with the body: at size 1 and position (100, 50) the
        // bubble sits at (102.5, 57).
        const float at[3] = {p[0] + 2.5f * size, p[1] + 7.0f * size, p[2]};
        if (XMeshInstance* instance = m->GetInstance()) Place(instance, at, nullptr, 12.0f * size);
    }
    // While a bubble clip plays nothing below runs, so neither the release nor a new thought cuts
    // it short.
    if (bubble && bubble->GetCurrentAnim() != BaseMesh::kNoAnim) return;
    if (!(r.m_uFlags.v & PF_KEEP_THINKING)) {
        if (bubble) bubble->ReleaseInstance();
        if (thoughts) thoughts->ReleaseInstance();
        r.m_uFlags.v &= ~PF_THINKING;
        return;
    }
    // A random thought now and then: the two draws happen whether or not it is shown.
    if (r.m_nThinkTime.v == 0) {
        // The wait is 1000 to 3999 milliseconds: at 5000 a draw that leaves 1234 sets the time to
        // 7234. A stored 0 means that no time is set.
        r.m_nThinkTime.v = int32_t(now + 1000 + LogicRandomU32("Think") % 3000);
        if (bubble) bubble->StopAnim(true);
    } else if (int32_t(now) >= r.m_nThinkTime.v) {
        // Picks one of 0 to 14 and clears the time, so a later pass sets the next wait.
        r.m_nThoughtShown.v = int32_t(LogicRandomBelow(15, "Thought"));
        r.m_nThinkTime.v = 0;
    }
}

// The attached models follow their nodes except while the creature's own clip places them.
void Pellum::UpdateAttachments()
{
    XMeshInstance* instance = m_pBody ? m_pBody->GetInstance() : nullptr;
    if (!instance) return;
    const uint32_t s = m_Rec.m_uState.v;
    bool update = !(s & (PELLUM_STATE_TURNING | PELLUM_STATE_TARGETING | PELLUM_STATE_JUMPING | PELLUM_STATE_TELEPORTING |
                         PELLUM_STATE_SURRENDERING | PELLUM_STATE_PLACING_GIRDER));
    // These two lines replace the mask's answer for their state: an idle creature updates its
    // attachments only in idle mode 9, and one using a weapon only with the dragon ball. The state
    // is a single bit, so at most one of them applies.
    if (s == PELLUM_STATE_IDLE) update = m_Rec.m_nIdleMode.v == 9;
    if (s == PELLUM_STATE_USING_WEAPON) update = GetWeaponKind() == kWeaponDragonBall;
    if (update) instance->UpdateAttachments();
}

// True only in an open network match for a creature whose player is known and not on this device.
// An unknown owner counts as this device's own, so the creature stays shown.
bool Pellum::IsOwnedElsewhere() const
{
    if (!NetworkMan::IsMatchOpen()) return false;
    const TeamLogic* teams = TeamLogic::GetInstance();
    const int32_t id = teams ? teams->GetPlayerIdOfPellum(this) : -1;
    const tNetPlayer* owner = id >= 0 ? NetworkMan::GetInstance()->GetPlayerById(uint32_t(id)) : nullptr;
    return owner && !owner->GetFlag(kNetPlayerLocal);
}

void Pellum::UpdateShownHere()
{
    // The condition covers both tests: the value is 0 only if the creature is invisible and also
    // owned elsewhere. Its owner goes on seeing it.
    const uint8_t shown = (m_Rec.m_uFlags2.v & PF2_INVISIBLE) && IsOwnedElsewhere() ? 0 : 1;
    m_bShownHere = shown;
    if (shown) return;
    for (uint32_t e : {kMagAttract, kTeleport})
        if (m_apEffects[e]) m_apEffects[e]->SetPosition(-10000, 0, 0);
}

// Works on a copy of the position, so the lowering and the wobble change only the picture and
// never where the logic thinks the creature is.
uint32_t Pellum::FrameUpdate(uint32_t)
{
    if (!m_pBody) return 0;
    XMeshInstance* body = m_pBody->GetInstance();
    if (!body) return 0;
    const float* p = GetPosition();
    const float* o = GetOrientation();
    float pos[3] = {p[0], p[1], p[2]};
    if (m_Rec.m_uFlags2.v & PF2_NO_GROUND_AHEAD) pos[1] -= 3.0f;
    float wobble[2];
    // Takes the engine's clock, not the tick's time, which is fit for drawing only; nothing saved
    // may depend on it.
    GetJetWobble(EngineClock(), &wobble[0], &wobble[1]);
    pos[0] += wobble[0], pos[1] += wobble[1];
    const bool visible = (m_Rec.m_uFlags.v & PF_VISIBLE) && !IsPhantom() && m_bShownHere;
    const float scale = 1.5f * m_Rec.m_fSize.v;
    Place(body, pos, o, scale);
    body->SetVisible(visible);
    if (m_pHeld)
        if (XMeshInstance* held = m_pHeld->GetInstance()) {
            const float* h = m_Rec.m_vHeldOrient.v.v;
            // The held model shares the body's shifted position, 1.5 higher, but turns by its own
            // orientation.
            const float at[3] = {pos[0], pos[1] + 1.5f, pos[2]};
            Place(held, at, h, scale);
            // While the rope is out the held model's visibility is left as it was set elsewhere.
            if (!(m_Rec.m_uFlags.v & PF_ROPE_OUT)) held->SetVisible(visible);
        }
    return 0;
}

void Pellum::HandleInput(uint32_t, uint32_t flags, uint32_t extra)
{
    // A computer creature swinging through its rope plan takes no pad.
    if (IsAIControlled() && AIRopeMan::GetInstance()->IsPlanUnderWay()) return;
    PadState& pad = m_Rec.m_Pad.v;
    ReadGamePad(&pad, flags, extra);
    pad.uStamp = 0;
    // The tutorial filters last, so the state handlers see only the buttons it lets through.
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) tutorial->FilterPadState(&pad);
}

// The record comes first and the base class's block directly after it; LoadState and CheckState
// step over sizeof(Record) in the same way, so the order must change in all three or not at all.
uint32_t Pellum::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_Rec);
    return sizeof(Record) + CollidableEntity::SaveState(pBuffer + sizeof(Record));
}

uint32_t Pellum::LoadState(const uint8_t* pBuffer)
{
    // Takes the bytes as they are, without a test. A block from outside has to pass CheckState
    // first, and PostRestore has to follow to bring models and skin into line.
    std::memcpy(&m_Rec, pBuffer, sizeof(Record));
    return sizeof(Record) + CollidableEntity::LoadState(pBuffer + sizeof(Record));
}

// A block from a peer or a file: its guards, one state, a team, a girder shape, the idle mode
// and the body size in range, and no float that is not a number.
bool Pellum::CheckState(const uint8_t* pBuffer)
{
    // Tests a copy, so a refused block leaves the creature untouched. For the state, IsOneState
    // takes 8, as 8 & 7 is 0, and refuses 12, as 12 & 11 is 8.
    const Record r = ReadStateBlock<Record>(pBuffer);
    bool guards = true;
    // Both guards of each member must match, so a block whose fields have shifted is refused
    // before its values are used.
    auto check = [&guards](const auto& m) { guards = guards && m.uGuard == kStateGuardWord && m.uGuardEnd == kStateGuardWord; };
#define QIM_CHECK(member) check(r.member);
    QIM_PELLUM_RECORD(QIM_CHECK)
#undef QIM_CHECK
    if (!guards || !IsOneState(r.m_uState.v) || r.m_nTeam.v < 0 || r.m_nTeam.v >= int32_t(TeamLogic::kMaxTeams) ||
        r.m_nGirderShape.v < 0 || r.m_nGirderShape.v > 7 || r.m_nWeaponKind.v < -1 || r.m_nWeaponKind.v >= kWeaponKinds ||
        r.m_nUtilityKind.v < -1 || r.m_nUtilityKind.v >= kWeaponKinds || r.m_nIdleMode.v < 0 || r.m_nIdleMode.v > 9)
        return false;
    const float floats[] = {r.m_fWalkSpeed.v,    r.m_fJetThrustX.v,   r.m_fJetThrustY.v,   r.m_fBoundingRadius.v,
                            r.m_fAimAngle.v,     r.m_fAimShown.v,     r.m_fAimPrev.v,      r.m_fRopeAimBlend.v,
                            r.m_fBoltScale.v,    r.m_fFallStartY.v,   r.m_fMateDiedDist.v, r.m_fLookPhase.v,
                            r.m_fGroundSlope.v,  r.m_fWalkSlope.v,    r.m_fSize.v,         r.m_fJetWobble.v,
                            r.m_fTorchRamp.v};
    for (float f : floats)
        if (!std::isfinite(f)) return false;
    for (const Vec3* v : {&r.m_vSlidePrev.v, &r.m_vTeleportTarget.v, &r.m_vStrikePoint.v, &r.m_vCloudPoint.v,
                          &r.m_vGirderPos.v, &r.m_vGirderDrag.v, &r.m_vHeldOrient.v, &r.m_vChuteSteer.v})
        if (!Finite3(v->v)) return false;
    // Infinity and not-a-number were refused above, so this turns away zero and negative sizes.
    // The size scales the drawn body and the thought bubble.
    if (!(r.m_fSize.v > 0)) return false;
    return CollidableEntity::CheckState(pBuffer + sizeof(Record));
}

void Pellum::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    CollidableEntity::ReportStateDiff(pA + sizeof(Record), pB + sizeof(Record));
}

// Rebuilds from the loaded record what a block does not carry: the held model and its clips, the
// death mesh, the girder cursor and the skin. It must run after LoadState, since each choice reads
// the restored state, kind and flags.
void Pellum::PostRestore()
{
    const uint32_t state = m_Rec.m_uState.v;
    // The loop may be sounding from before the load, and the restored creature need not be
    // drilling.
    if (m_apSounds[kDrillLoop]) m_apSounds[kDrillLoop]->Stop();
    if (g_pPellumMan) g_pPellumMan->HideGirderCursor();
    if (m_pBody) {
        m_pBody->PostRestore();
        m_pBody->SetScale(PellumMan::Tweaks().fPellumScale);
    }
    if (m_Rec.m_nUtilityKind.v != -1) {
        SetHeldModel(m_Rec.m_nUtilityKind.v);
        // SetHeldModel has just released the model of these two kinds, which is right only before
        // the flight. In mid-flight it is loaded again, and the hands are coloured again because
        // the new instance has no overrides.
        if ((state == PELLUM_STATE_JETPACK || state == PELLUM_STATE_PARACHUTE) && m_pHeld && !m_pHeld->IsLoaded()) {
            m_pHeld->LoadMesh();
            ColourHands(m_pHeld->GetInstance());
        }
        // On the rope the draw clip that SetHeldModel started is long over, so it is stopped.
        if (state == PELLUM_STATE_ON_ROPE && m_pHeld && m_pHeld->IsLoaded()) m_pHeld->StopAnim(false);
    }
    if (g_pPellumMan) {
        // Shown or released according to the restored state, so a mesh left from before the load
        // does not stay beside a living creature.
        if (state == PELLUM_STATE_DYING)
            g_pPellumMan->ShowDeathMesh(this);
        else
            g_pPellumMan->ReleaseDeathMesh();
    }
    // Last, as the team and the poisoned flag now come from the loaded block and the body has been
    // restored.
    RebuildSkin();
}
