#include "game/actors/weapon/Weapon.h"

#include <algorithm>
#include <cmath>

#include "game/actors/WeaponMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/rounds/BoomerangRound.h"
#include "game/actors/weapon/rounds/BunkerBusterRound.h"
#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"
#include "game/actors/weapon/Round.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/actors/weapon/animals/TermiteRound.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/data/logic/TurnLogic.h"
#include "game/framework/AppLink.h"
#include "game/hud/HudMan.h"
#include "game/match/StatsMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/AppRandom.h"
#include "src/core/math/XMath.h"

QIM_DEFINE_GUID(CLSID_Weapon, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x87, 0x01);

QIM_BEGIN_INTERFACE_MAP(Weapon)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(Weapon, BaseEntity, &CLSID_Weapon)

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 0.017453292f;
// The power bar of the HUD.
constexpr uint32_t kHudPowerBar = 5;
constexpr int32_t kSpeechWatchThis = 52;
constexpr float kPowerSlack = 1e-5f;
constexpr int32_t kSpeechIncoming = 23;
constexpr float kStrikeCeiling = 600.0f, kStrikeBombSpacing = 15.0f, kPlaneSpeed = 50.0f;
// The target's creature is picked within this distance.
constexpr float kNearTarget = 12.0f;
// Dropped rounds start this far above the landscape's top.
constexpr float kDropHeight = 100.0f;
constexpr int32_t kSampleTarget = 121;
constexpr int32_t kSampleFerretTrigger = 120, kSampleWorship = 118, kSampleGasPump = 99;
// The golden donkey's button on the HUD.
constexpr uint32_t kHudGoldenDonkey = 1;
// The turn counter of shots fired.
constexpr uint32_t kStatShots = 2;
// Kinds fired from the rope, the jet pack or the parachute.
constexpr uint64_t kMovementFireKinds = WeaponKind::Set(
    {WeaponKind::Bazooka, WeaponKind::Grenade, WeaponKind::ClusterBomb, WeaponKind::BananaBomb, WeaponKind::Dynamite,
     WeaponKind::Mine, WeaponKind::Sheep, WeaponKind::HolyHandGrenade, WeaponKind::SentryGun, WeaponKind::Boomerang,
     WeaponKind::SuperSheep, WeaponKind::PetrolBomb, WeaponKind::BuffaloOfLies, WeaponKind::Electromagnet});

bool IsStrike(int32_t kind)
{
    return kind == WeaponKind::AirStrike || kind == WeaponKind::GasStrike || kind == WeaponKind::NapalmStrike;
}

const float* Gravity()
{
    static const float normal[3] = {0.0f, -200.0f, 0.0f};
    return g_pCollisionMan ? g_pCollisionMan->GetGravity() : normal;
}

uint32_t Ms(float seconds) { return static_cast<uint32_t>(static_cast<int32_t>(seconds * 1000.0f)); }

void HidePowerBar()
{
    if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(kHudPowerBar);
}

float ClampAim(const WeaponInfo* pInfo, float degrees)
{
    if (!pInfo) return degrees;
    if (degrees <= pInfo->m_fMinAimAngle) degrees = pInfo->m_fMinAimAngle;
    if (degrees >= pInfo->m_fMaxAimAngle) degrees = pInfo->m_fMaxAimAngle;
    return degrees;
}

}  // namespace

void Weapon::Init()
{
    BaseEntity::Init();
    m_nLiveRounds = 0;
    m_bFireHeld = m_bDrawn = m_bInAirShot = m_bFireAtOnce = false;
    m_fAimAngle = m_fPower = m_fPowerStep = 0;
    m_nRoundsLeft = 0;
    m_pInfo = nullptr;
    m_nFireState = kWeaponUnarmed;
}

void Weapon::SetWeaponKind(int32_t kind)
{
    m_nKind = kind;
    m_pInfo = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(kind) : nullptr;
    m_fAimAngle = ClampAim(m_pInfo, m_fAimAngle);
    m_nFacing = 0;
    m_uNextTime = 0;
    m_fPower = m_fPowerStep = 0;
    m_bHasFired = false;
    m_nLiveRounds = 0;
    std::fill(std::begin(m_vStrikeStart), std::end(m_vStrikeStart), 0.0f);
    m_bFireHeld = false;
    m_nShotsLeft = m_pInfo ? m_pInfo->m_nShotsPerTurn : 0;
    m_nRoundsLeft = m_pInfo ? m_pInfo->m_nRoundsPerShot : 0;
    HidePowerBar();
    m_nFireState = kWeaponReady;
}

float Weapon::SetAimAngle(float degrees) { return m_fAimAngle = ClampAim(m_pInfo, degrees); }

void Weapon::SetFireOrigin(const float* pOrigin) { std::copy(pOrigin, pOrigin + 3, m_vFireOrigin); }

int32_t Weapon::SetState(int32_t state)
{
    const int32_t previous = m_nFireState;
    m_nFireState = state;
    return previous;
}

void Weapon::PutAway()
{
    HidePowerBar();
    m_bDrawn = false;
}

bool Weapon::IsRaisedMuzzle() const { return m_pInfo && (m_pInfo->m_uInfoFlags & WIF_RAISED_MUZZLE) != 0; }

uint32_t Weapon::Update(uint32_t now)
{
    switch (m_nFireState) {
    case kWeaponReady: Ready(now); break;
    case kWeaponPoweringUp: Charge(now); break;
    case kWeaponFiring: Release(now); break;
    case kWeaponBetweenShots:
        if (m_uNextTime <= now) {
            m_uNextTime = 0;
            if (m_nLiveRounds == 0) m_nFireState = kWeaponReady;
        }
        break;
    case kWeaponLastShotDone:
        if (m_nLiveRounds == 0) m_nFireState = kWeaponUnarmed;
        break;
    default: break;
    }
    return 20;
}

void Weapon::SetFireHeld(bool pressed)
{
    // A press goes first to the live round: the sheep goes off, the boomerang comes back, the
    // super bunker buster blows where it is.
    Round* active = g_pWeaponMan ? g_pWeaponMan->GetActiveRound() : nullptr;
    if (pressed && !m_bFireHeld && active) {
        if (active == g_pWeaponMan->GetPoolRound(WeaponMan::kSheep))
            static_cast<SheepRound*>(active)->Trigger(true);
        else if (active == g_pWeaponMan->GetPoolRound(WeaponMan::kBoomerang))
            static_cast<BoomerangRound*>(active)->OnSecondPress();
        else if (active->GetKind() == WeaponKind::SuperBunkerBuster && active->IsInPlay())
            active->Detonate();
    }
    m_bFireHeld = pressed;
}

void Weapon::FireFromUtility(bool pressed)
{
    if (!WeaponKind::InSet(kMovementFireKinds, m_nKind)) return;
    if (pressed) {
        m_bInAirShot = true;
        m_fAimAngle = 0;
    }
    SetFireHeld(pressed);
}

void Weapon::FireInAir(bool pressed)
{
    m_bFireAtOnce = true;
    SetFireHeld(pressed);
}

Pellum* Weapon::FindNearTarget(const float* pTarget, bool enemiesOnly, bool unmarkedOnly)
{
    const PellumMan* pm = PellumMan::GetInstance();
    if (!pm) return nullptr;
    const Pellum* current = PellumMan::GetCurrentPellum();
    Pellum* best = nullptr;
    float bestDistance2 = kNearTarget * kNearTarget;
    for (uint32_t i = 0; i < pm->GetNumPellums(); ++i) {
        Pellum* p = pm->GetPellum(i);
        if (!p || !p->IsActive() || !p->IsShown()) continue;
        if (unmarkedOnly && p->GetMarkedStage() != 0) continue;
        if (enemiesOnly && current && p->GetTeam() == current->GetTeam()) continue;
        const float* at = p->GetPosition();
        const float dx = at[0] - pTarget[0], dy = at[1] - pTarget[1], dz = at[2] - pTarget[2];
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < bestDistance2) best = p, bestDistance2 = d2;
    }
    return best;
}

void Weapon::CompleteRoundlessShot()
{
    --m_nShotsLeft;
    if (g_pWeaponMan) {
        g_pWeaponMan->UseAmmo(m_nKind);
        g_pWeaponMan->ClearTarget();
    }
    m_uNextTime = 0;
    CountShot();
    m_bHasFired = true;
    m_nFireState = kWeaponLastShotDone;
}

// The targeted kinds act once their target is set; the rest fire while the button is held
// and the creature may use them: at once after the fire delay for the kinds that do not
// charge (and every shot in flight), else after charging.
void Weapon::Ready(uint32_t now)
{
    WeaponMan* wm = g_pWeaponMan;
    if (!wm) return;
    float target[3];
    wm->GetTargetPoint(target);
    const bool targetSet = wm->IsTargetSet();
    // The two kinds without a round act on their target only: a held button fires nothing.
    if (m_nKind == WeaponKind::MarkedForDeath) {
        if (!targetSet) return;
        if (Pellum* p = FindNearTarget(target, false, true)) {
            PlayMisc(kSampleTarget);
            p->SetMarkedStage(1);
        }
        // Used up even when nobody was near.
        CompleteRoundlessShot();
        return;
    }
    if (m_nKind == WeaponKind::Steal) {
        const Pellum* p = targetSet ? FindNearTarget(target, true, false) : nullptr;
        if (!p) return;
        PlayMisc(kSampleTarget);
        if (TurnLogic* turn = TurnLogic::GetInstance()) turn->OpenWeaponPanel(uint32_t(p->GetTeam()));
        wm->ClearTarget();
        return;
    }
    const bool drop = m_nKind == WeaponKind::ConcreteDonkey || m_nKind == WeaponKind::BunkerBuster ||
                      m_nKind == WeaponKind::SuperBunkerBuster;
    if ((IsStrike(m_nKind) || drop) && m_pInfo && targetSet) {
        if (drop)
            GetDropStartPoint(target, m_vStrikeStart);
        else
            GetStrikeStartPoint(target, *m_pInfo, m_vStrikeStart);
        m_uNextTime = now + Ms(m_pInfo->m_fFireDelay);
        if (m_nKind == WeaponKind::ConcreteDonkey && UsesGoldenDonkey()) {
            if (PellumMan* pm = PellumMan::GetInstance()) pm->StartAlliesLeaving();
            if (HudMan* hud = HudMan::GetInstance()) hud->ShowMessage("FEText.Comm.GoldenDonkey.Fired");
        }
        m_nFireState = kWeaponFiring;
        return;
    }
    if (!m_bFireHeld || !wm->CanUseWeapon(m_nKind)) return;
    // The termites need rock near the nest.
    if (m_nKind == WeaponKind::Termite && !TermiteRound::CanStart(m_vFireOrigin)) return;
    const float powerUp = m_pInfo ? m_pInfo->m_fPowerUpTime : 0.0f;
    const float delay = m_pInfo ? m_pInfo->m_fFireDelay : 0.0f;
    if (m_nKind == WeaponKind::DragonBall && m_bFireAtOnce) {
        m_uNextTime = 0;
        m_nFireState = kWeaponFiring;
    } else if (powerUp <= 0.00001f || m_bInAirShot) {
        m_uNextTime = now + Ms(delay);
        m_nFireState = kWeaponFiring;
    } else {
        m_fPower = 0;
        m_fPowerStep = 1.0f / (54.0f * powerUp);
        m_nFireState = kWeaponPoweringUp;
    }
}

void Weapon::Charge(uint32_t now)
{
    HidePowerBar();
    if (m_bFireHeld) m_fPower += m_fPowerStep;
    // The steps' rounding leaves the sum a hair below 1 after its 54 x power-up updates; that
    // is full power, not one update more.
    if (m_fPower >= 1.0f - kPowerSlack) m_fPower = 1.0f;
    if (m_fPower >= 1.0f || !m_bFireHeld) {
        m_uNextTime = now + Ms(m_pInfo ? m_pInfo->m_fFireDelay : 0.0f);
        m_nFireState = kWeaponFiring;
    }
}

void Weapon::Release(uint32_t now)
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (turn && turn->GetState() == kTurnHotSeat) return;
    m_bFireHeld = false;
    if (m_nKind != WeaponKind::BlowTorch) HidePowerBar();
    if (m_uNextTime && m_uNextTime > now) return;
    // The golden donkey waits for the allies to have left.
    const bool golden = m_nKind == WeaponKind::ConcreteDonkey && UsesGoldenDonkey();
    if (golden && PellumMan::GetInstance() && !PellumMan::GetInstance()->AllLeavingDone()) return;
    const bool strike = IsStrike(m_nKind);
    switch (m_nKind) {
    case WeaponKind::AirStrike:
    case WeaponKind::GasStrike:
    case WeaponKind::NapalmStrike: ReleaseStrikeBomb(now); break;
    case WeaponKind::ConcreteDonkey:
    case WeaponKind::BunkerBuster:
    case WeaponKind::SuperBunkerBuster: ReleaseDrop(now); break;
    case WeaponKind::SentryGun: ReleaseSentryGun(now); break;
    case WeaponKind::Ferret: ReleaseFerret(now); break;
    case WeaponKind::Vorsheen:
        if (g_pWeaponMan) g_pWeaponMan->StartMeteorShower(now);
        break;
    default: ReleaseRound(now); break;
    }
    m_bInAirShot = m_bFireAtOnce = false;
    if (m_nRoundsLeft-- >= 2) {
        m_uNextTime = now + Ms(m_pInfo ? m_pInfo->m_fRoundInterval : 0.0f);
        return;
    }
    m_uNextTime = 0;
    if (strike && g_pWeaponMan) {
        const PellumMan* pm = PellumMan::GetInstance();
        float target[3];
        g_pWeaponMan->GetTargetPoint(target);
        if (Pellum* nearest = pm ? pm->FindNearestPellum(target) : nullptr) nearest->PlaySpeech(kSpeechIncoming, -1, 0);
    }
    if (m_nShotsLeft-- >= 2) {
        m_nRoundsLeft = m_pInfo ? m_pInfo->m_nRoundsPerShot : 0;
        m_uNextTime = now + Ms(m_pInfo ? m_pInfo->m_fShotInterval : 0.0f);
        m_nFireState = kWeaponBetweenShots;
        return;
    }
    if (!golden && m_nRoundsLeft == 0 && g_pWeaponMan) g_pWeaponMan->UseAmmo(m_nKind);
    m_nFireState = kWeaponLastShotDone;
}

void Weapon::GetStartPoint(float* pPoint) const
{
    std::copy(m_vFireOrigin, m_vFireOrigin + 3, pPoint);
    const float forward = m_nFacing == 1 ? 1.0f : -1.0f;
    switch (m_nKind) {
    case WeaponKind::Mine:
        if (const PellumMan* pm = PellumMan::GetInstance(); pm && pm->GetCurrentUtilityKind() == WeaponKind::JetPack) {
            pPoint[1] -= 2.0f;
            break;
        }
        [[fallthrough]];
    case WeaponKind::Dynamite:
    case WeaponKind::Electromagnet: pPoint[0] += 2.0f * forward; break;
    case WeaponKind::Totem: pPoint[0] += 8.0f * forward; break;
    default: break;
    }
}

// Launches the kind's round from the start point along the aim and the facing, with the
// charged power (or, in flight, the creature's own velocity). A kind without a record or a
// group without a free round launches nothing.
void Weapon::ReleaseRound(uint32_t now)
{
    m_bHasFired = true;
    if (!m_pInfo || !g_pWeaponMan) return;
    Round* round = g_pWeaponMan->TakeReleaseRound(m_nKind);
    if (!round) return;
    if (m_nKind == WeaponKind::Totem) PlayMisc(kSampleWorship);
    if (m_nKind == WeaponKind::GasPump) PlayMisc(kSampleGasPump);
    float start[3];
    GetStartPoint(start);
    if (m_nKind == WeaponKind::Sheep || m_nKind == WeaponKind::SuperSheep)
        static_cast<SheepRound*>(round)->SetSuper(m_nKind == WeaponKind::SuperSheep);
    round->Launch(now, start, true, false);
    const float a = m_nFacing == 1 ? m_fAimAngle * kDegrees + kPi : -(m_fAimAngle * kDegrees);
    const float orientation[3] = {0.0f, 0.0f, a};
    round->SetOrientation(orientation, false, false);
    Pellum* p = PellumMan::GetCurrentPellum();
    float local[3] = {0.0f, 0.0f, 0.0f};
    if (m_bInAirShot) {
        if (p && m_nKind != WeaponKind::Dynamite) std::copy(p->GetVelocity(), p->GetVelocity() + 3, local);
    } else {
        local[0] = -(m_pInfo->m_fMinShotPower + (m_pInfo->m_fMaxShotPower - m_pInfo->m_fMinShotPower) * m_fPower);
    }
    float s = 0, c = 0;
    XMath::SinCos(a, s, c);
    const float velocity[3] = {local[0] * c - local[1] * s, local[0] * s + local[1] * c, local[2]};
    round->SetVelocity(velocity);
    ++m_nLiveRounds;
    const bool watchThis = m_nKind != WeaponKind::DragonBall && LogicRandomBelow(4) == 0;
    if (p && watchThis)
        p->PlaySpeech(kSpeechWatchThis, -1, 0);
    else if (p && m_pInfo->m_nFireSpeech != -1)
        p->PlaySpeech(m_pInfo->m_nFireSpeech, -1, 0);
    CountShot();
}

void Weapon::GetDropStartPoint(const float* pTarget, float* pStart) const
{
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    pStart[0] = pTarget[0];
    pStart[1] = (land ? land->GetWorldHeight() : 0.0f) + kDropHeight;
    pStart[2] = pTarget[2];
}

// The donkey or the bunker buster (in its plain or super form) from its one pool entry, let
// fall from the start point. The golden donkey's use is recorded: it cuts the cavern's roof
// open and hides its button.
void Weapon::ReleaseDrop(uint32_t now)
{
    if (!g_pWeaponMan) return;
    WeaponMan& wm = *g_pWeaponMan;
    const bool donkey = m_nKind == WeaponKind::ConcreteDonkey;
    Round* round = wm.GetPoolRound(donkey ? WeaponMan::kConcreteDonkey : WeaponMan::kBunkerBuster);
    if (round) {
        if (donkey)
            static_cast<ConcreteDonkeyRound*>(round)->SetGolden(UsesGoldenDonkey());
        else
            static_cast<BunkerBusterRound*>(round)->SetSuper(m_nKind == WeaponKind::SuperBunkerBuster);
        round->Launch(now, m_vStrikeStart, false, false);
        const float still[3] = {0.0f, 0.0f, 0.0f};
        round->SetVelocity(still);
        ++m_nLiveRounds;
    }
    m_bHasFired = true;
    if (donkey && UsesGoldenDonkey()) {
        TurnLogic::GetInstance()->UseGoldenDonkey();
        if (BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr)
            land->SetFlags(land->GetFlags() & ~LANDSCAPE_CAVERN);
        if (HudMan* hud = HudMan::GetInstance()) hud->HideElement(kHudGoldenDonkey);
    }
    wm.ClearTarget();
}

bool Weapon::UsesGoldenDonkey()
{
    const TurnLogic* turn = TurnLogic::GetInstance();
    return turn && turn->HasUsedGoldenDonkey();
}

void Weapon::CountShot()
{
    if (g_pStatsMan) ++g_pStatsMan->TurnStats()[kStatShots];
}

void Weapon::PlayMisc(int32_t sample) { AppLink::PlaySample(SoundBankMan::FindBank("Misc"), sample); }

float Weapon::GetPlaneSpeed()
{
    return g_pWeaponMan && g_pWeaponMan->m_State.m_bStrikeDirection ? -kPlaneSpeed : kPlaneSpeed;
}

void Weapon::GetStrikeStartPoint(const float* pTarget, const WeaponInfo& info, float* pStart) const
{
    const float* g = Gravity();
    const float f = info.m_fGravityFactor, v = GetPlaneSpeed();
    // From 3.2 s down in tenths; a target too high for any of them starts at 0.1 s.
    float s = 0, h = 0;
    for (int32_t tenths = 32; tenths >= 1; --tenths) {
        s = static_cast<float>(tenths) * 0.1f;
        h = pTarget[1] - 0.5f * f * g[1] * s * s;
        if (h < kStrikeCeiling) break;
    }
    pStart[0] = pTarget[0] - (v * s + 0.5f * f * g[0] * s * s);
    pStart[1] = h;
    pStart[2] = pTarget[2] - 0.5f * f * g[2] * s * s;
    if (info.m_nRoundsPerShot >= 2)
        pStart[0] -= static_cast<float>(info.m_nRoundsPerShot - 1) * 0.5f * kStrikeBombSpacing;
}

void Weapon::GetStrikeBombLaunch(int32_t bomb, const float* pStart, float* pPosition, float* pOrientation,
                                 float* pVelocity) const
{
    pPosition[0] = pStart[0] + kStrikeBombSpacing * static_cast<float>(bomb);
    pPosition[1] = pStart[1];
    pPosition[2] = pStart[2];
    pOrientation[0] = 0.0f, pOrientation[1] = kPi / 2, pOrientation[2] = 0.0f;
    pVelocity[0] = GetPlaneSpeed(), pVelocity[1] = 0.0f, pVelocity[2] = 0.0f;
}

// The next bomb of the strike from the first free round of the kind's pool; a full pool drops
// none and the count of rounds in play stays as it is.
void Weapon::ReleaseStrikeBomb(uint32_t now)
{
    if (!g_pWeaponMan) return;
    WeaponMan& wm = *g_pWeaponMan;
    Round* bomb = m_nKind == WeaponKind::AirStrike   ? wm.GetFreeAirStrikeRound()
                  : m_nKind == WeaponKind::GasStrike ? wm.GetFreeGasStrikeRound()
                                                     : wm.GetFreeNapalmRound();
    if (bomb) {
        float position[3], orientation[3], velocity[3];
        GetStrikeBombLaunch(m_nLiveRounds, m_vStrikeStart, position, orientation, velocity);
        bomb->Launch(now, position, false, false);
        bomb->SetOrientation(orientation, false, false);
        bomb->SetVelocity(velocity);
        ++m_nLiveRounds;
    }
    wm.ClearTarget();
}

// The first free ferret dropped at the firing origin; the first in play sets the ferrets'
// trigger off. A group with no free ferret drops none and the count of rounds in play stays.
void Weapon::ReleaseFerret(uint32_t now)
{
    if (!g_pWeaponMan) return;
    WeaponMan& wm = *g_pWeaponMan;
    m_bHasFired = true;
    if (Round* ferret = wm.GetFreeFerretRound()) {
        bool first = true;
        for (uint32_t n = 0; n < WeaponMan::kMaxFerrets; ++n)
            if (const Round* other = wm.GetPoolRound(WeaponMan::kFerrets + n); other && other->IsInPlay()) first = false;
        ferret->Launch(now, m_vFireOrigin, false, false);
        ++m_nLiveRounds;
        if (first) PlayMisc(kSampleFerretTrigger);
    }
    wm.ClearTarget();
}

// The pool's next gun set down beside the creature, facing its way, for the creature's team;
// the gun is no round of the weapon's, so the shot ends as soon as it stands. A gun is deployed
// from a creature's centre, which it lowers to the feet: from the feet themselves (the firing
// origin) it would stand sunk in the ground.
void Weapon::ReleaseSentryGun(uint32_t now)
{
    SentryGun* gun = g_pWeaponMan ? g_pWeaponMan->TakeSentryGun() : nullptr;
    const float centre[3] = {m_vFireOrigin[0], m_vFireOrigin[1] + SentryGun::kAimHeight, m_vFireOrigin[2]};
    if (gun) gun->Deploy(now, centre, m_nFacing == 1);
    Pellum* p = PellumMan::GetCurrentPellum();
    if (p && m_pInfo && m_pInfo->m_nFireSpeech != -1) p->PlaySpeech(m_pInfo->m_nFireSpeech, -1, 0);
    if (gun) gun->SetTeam(p ? p->GetTeam() : -1, false);
}

void Weapon::Steal()
{
    if (m_nFireState != kWeaponReady || m_nKind != WeaponKind::Steal) return;
    CompleteRoundlessShot();
}

uint32_t Weapon::SaveState(uint8_t* pBuffer)
{
    State s{};
    s.nKind = m_nKind, s.nFireState = m_nFireState;
    std::copy(m_vFireOrigin, m_vFireOrigin + 3, s.vFireOrigin);
    s.fAimAngle = m_fAimAngle, s.nFacing = m_nFacing;
    s.bFireHeld = m_bFireHeld, s.bHasFired = m_bHasFired, s.bDrawn = m_bDrawn, s.bInAirShot = m_bInAirShot;
    s.bFireAtOnce = m_bFireAtOnce;
    s.uNextTime = m_uNextTime, s.fPower = m_fPower, s.fPowerStep = m_fPowerStep;
    s.nShotsLeft = m_nShotsLeft, s.nRoundsLeft = m_nRoundsLeft, s.nLiveRounds = m_nLiveRounds;
    std::copy(m_vStrikeStart, m_vStrikeStart + 3, s.vStrikeStart);
    WriteStateBlock(pBuffer, s);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t Weapon::LoadState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    m_nKind = s.nKind, m_nFireState = s.nFireState;
    std::copy(s.vFireOrigin, s.vFireOrigin + 3, m_vFireOrigin);
    m_fAimAngle = s.fAimAngle, m_nFacing = s.nFacing;
    m_bFireHeld = s.bFireHeld != 0, m_bHasFired = s.bHasFired != 0, m_bDrawn = s.bDrawn != 0;
    m_bInAirShot = s.bInAirShot != 0, m_bFireAtOnce = s.bFireAtOnce != 0;
    m_uNextTime = s.uNextTime, m_fPower = s.fPower, m_fPowerStep = s.fPowerStep;
    m_nShotsLeft = s.nShotsLeft, m_nRoundsLeft = s.nRoundsLeft, m_nLiveRounds = s.nLiveRounds;
    std::copy(s.vStrikeStart, s.vStrikeStart + 3, m_vStrikeStart);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

// A restored block must name a kind and a fire state, say yes or no in its marks, hold a power
// between 0 and 1, no more live rounds than the pool has and numbers in its floats.
bool Weapon::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    if (s.nKind < WeaponKind::None || s.nKind >= WeaponKind::kKinds) return false;
    if (s.nFireState < kWeaponUnarmed || s.nFireState > kWeaponLastShotDone) return false;
    if (!(s.fPower >= 0.0f && s.fPower <= 1.0f)) return false;
    if (s.nLiveRounds < 0 || s.nLiveRounds > static_cast<int32_t>(WeaponMan::kPoolSize)) return false;
    for (uint8_t b : {s.bFireHeld, s.bHasFired, s.bDrawn, s.bInAirShot, s.bFireAtOnce})
        if (b > 1) return false;
    // The pad is saved as zeros; anything else would not come back as it was given.
    for (uint8_t pad : s.aPad)
        if (pad != 0) return false;
    const float floats[] = {s.vFireOrigin[0],  s.vFireOrigin[1],  s.vFireOrigin[2],  s.fAimAngle,
                            s.fPowerStep,      s.vStrikeStart[0], s.vStrikeStart[1], s.vStrikeStart[2]};
    for (float f : floats)
        if (!std::isfinite(f)) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

void Weapon::PostRestore()
{
    BaseEntity::PostRestore();
    m_pInfo = g_pWeaponMan ? g_pWeaponMan->GetWeaponInfo(m_nKind) : nullptr;
}
