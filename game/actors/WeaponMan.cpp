/*
 * Owns a fixed set of rounds, flames and sentry guns and hands them out again and again instead of
 * creating one per shot. Init fills the weapon records, applies their tuning files and makes the
 * Weapon and the pool; after that a weapon kind is turned into a pool position through FindGroup
 * or SingleEntry. The values that are saved sit in m_State as plain numbers, so the active round
 * is kept as kind and index, and PostRestore works the trial round pointer out again. Update
 * drives the countdown text, the meteor shower and the flame sound from that state and the pool.
 */
#include "game/actors/WeaponMan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/actors/pellum/PellumMan.h"
#include "game/actors/weapon/direct/BlowTorchRound.h"
#include "game/actors/weapon/animals/BuffaloRound.h"
#include "game/actors/weapon/rounds/BoomerangRound.h"
#include "game/actors/weapon/rounds/BunkerBusterRound.h"
#include "game/actors/weapon/animals/ConcreteDonkeyRound.h"
#include "game/actors/weapon/rounds/EarthquakeRound.h"
#include "game/actors/weapon/animals/FerretRound.h"
#include "game/actors/weapon/direct/GasPumpRound.h"
#include "game/actors/weapon/rounds/HandRounds.h"
#include "game/actors/weapon/rounds/HomingRound.h"
#include "game/actors/weapon/rounds/KamikazeRound.h"
#include "game/actors/weapon/direct/MeleeRound.h"
#include "game/actors/weapon/rounds/MineRound.h"
#include "game/actors/weapon/rounds/PetrolBombRound.h"
#include "game/actors/weapon/direct/TotemRound.h"
#include "game/actors/weapon/animals/SheepRound.h"
#include "game/actors/weapon/direct/ShotgunRound.h"
#include "game/actors/weapon/rounds/SkyRounds.h"
#include "game/actors/weapon/animals/TermiteRound.h"
#include "game/actors/weapon/direct/UziRound.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/AppLink.h"
#include "game/framework/ParserMan.h"
#include "game/framework/TaskMan.h"
#include "game/hud/BaseTutorial.h"
#include "game/hud/HudMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "src/app/AppRandom.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/math/XMath.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_WeaponMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x41, 0x22);

QIM_BEGIN_INTERFACE_MAP(WeaponMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(WeaponMan, BaseManager, &CLSID_WeaponMan)

WeaponMan* g_pWeaponMan = nullptr;

namespace {

constexpr int32_t kSampleCursorSelect = 14;
constexpr int32_t kFlameLoopSample = 92, kMeteorLoopSample = 102, kMeteorIncomingSample = 101;
// Lifespan codes above this mix long fires with short ones.
constexpr uint8_t kLifespanMixed = 100;
constexpr float kDegrees = 0.017453292f;
// LightFires spreads its flames over 120 degrees centred on straight up. Each leaves at 11 minus 2
// times a random draw, so a draw of 0.5 gives 10.
constexpr float kFireFan = 120.0f, kFireSpeed = 11.0f, kFireSpeedSpread = 2.0f;
constexpr float kMeteorHeight = 100.0f;
// Angles are in radians from straight down: about 20 degrees at speed 200, or about 10 degrees at
// 300 in low gravity, where meteors therefore fall steeper and faster.
constexpr float kMeteorAngle = 0.34906584f, kMeteorSpeed = 200.0f;
constexpr float kLowGravityMeteorAngle = 0.17453292f, kLowGravityMeteorSpeed = 300.0f;
// The lowest byte is the first colour component, as UpdateCountdown unpacks it: 0xFF8080FF becomes
// 255, 128, 128, 255 and 0xFF00FF00 becomes 0, 255, 0, 255.
constexpr uint32_t kCountdownRed = 0xFF8080FFu, kCountdownGreen = 0xFF00FF00u;
constexpr int32_t kCountdownRedAtMost = 49;
constexpr int32_t kAlignCentre = 0;
constexpr uint8_t kCountdownScene = 255;
constexpr float kCountdownScale = 13.0f;

// Members of the pool in the order they are made, the single rounds of the pool in theirs.
struct PoolGroup {
    // A run of pool positions from uFirst up to, but not including, uFirst + uCount.
    uint32_t uFirst, uCount;
    const GUID* pClassId;
    // "Flame %d" and "SentryGun %d" name themselves; null: the round is named after its record.
    const char* pName;
};
// A new group of rounds also needs a row in s_aGroups, or FindGroup will not know its kind and the
// active round cannot be stored by position. Flames and sentry guns have no row there.
const PoolGroup kMadeGroups[] = {
    {WeaponMan::kClusters, WeaponMan::kMaxClusters, &CLSID_ClusterRound, nullptr},
    {WeaponMan::kBananas, WeaponMan::kMaxBananas, &CLSID_BananaRound, nullptr},
    {WeaponMan::kMines, WeaponMan::kMaxMines, &CLSID_MineRound, nullptr},
    {WeaponMan::kTotems, WeaponMan::kMaxTotems, &CLSID_TotemRound, nullptr},
    {WeaponMan::kAirStrikes, WeaponMan::kMaxAirStrikes, &CLSID_AirStrikeRound, nullptr},
    {WeaponMan::kFlames, WeaponMan::kMaxFlames, &CLSID_Flame, "Flame %d"},
    {WeaponMan::kMeteors, WeaponMan::kMaxMeteors, &CLSID_VorsheenRound, nullptr},
    {WeaponMan::kGasStrikes, WeaponMan::kMaxGasStrikes, &CLSID_GasStrikeRound, nullptr},
    {WeaponMan::kFerrets, WeaponMan::kMaxFerrets, &CLSID_FerretRound, nullptr},
    {WeaponMan::kNapalmStrikes, WeaponMan::kMaxNapalmStrikes, &CLSID_NapalmStrikeRound, nullptr},
    {WeaponMan::kMagnets, WeaponMan::kMaxMagnets, &CLSID_ElectromagnetRound, nullptr},
    {WeaponMan::kSentryGuns, WeaponMan::kMaxSentryGuns, &CLSID_SentryGun, "SentryGun %d"},
};
// CreatePool reads just the position and the class id of these rows, so raising a count here makes
// no further members. SingleEntry has to map the weapon kind to the same position, or the round
// exists but cannot be found by its kind.
const PoolGroup kMadeSingles[] = {
    {WeaponMan::kDynamite, 1, &CLSID_DynamiteRound, nullptr},
    {WeaponMan::kShotgun, 1, &CLSID_ShotgunRound, nullptr},
    {WeaponMan::kUzi, 1, &CLSID_UziRound, nullptr},
    {WeaponMan::kFirePunch, 1, &CLSID_FirePunchRound, nullptr},
    {WeaponMan::kDragonBall, 1, &CLSID_DragonBallRound, nullptr},
    {WeaponMan::kProd, 1, &CLSID_ProdRound, nullptr},
    {WeaponMan::kBlowTorch, 1, &CLSID_BlowTorchRound, nullptr},
    {WeaponMan::kSheep, 1, &CLSID_SheepRound, nullptr},
    {WeaponMan::kBuffalo, 1, &CLSID_BuffaloRound, nullptr},
    {WeaponMan::kKamikaze, 1, &CLSID_KamikazeRound, nullptr},
    {WeaponMan::kHolyHandGrenade, 1, &CLSID_HolyHandGrenadeRound, nullptr},
    {WeaponMan::kBaseballBat, 1, &CLSID_BaseballBatRound, nullptr},
    {WeaponMan::kConcreteDonkey, 1, &CLSID_ConcreteDonkeyRound, nullptr},
    {WeaponMan::kBunkerBuster, 1, &CLSID_BunkerBusterRound, nullptr},
    {WeaponMan::kPetrolBomb, 1, &CLSID_PetrolBombRound, nullptr},
    {WeaponMan::kGasPump, 1, &CLSID_GasPumpRound, nullptr},
    {WeaponMan::kTermite, 1, &CLSID_TermiteRound, nullptr},
    {WeaponMan::kEarthquake, 1, &CLSID_EarthquakeRound, nullptr},
    {WeaponMan::kBoomerang, 1, &CLSID_BoomerangRound, nullptr},
};

// The keys of a weapon's tuning file: float, integer or flag, and the field of the record.
enum KeyType { kFloatKey, kIntKey, kFlagKey };
// Ties a key in the file to a field of a record. LoadWeaponTuning casts the untyped address by
// eType alone, so the type must match the field: a float key on an integer field would have float
// bits written into it.
struct TuningKey {
    const char* pName;
    KeyType eType;
    void* (*pfnField)(WeaponInfo&);
};
// The lambda captures nothing and so converts to the plain function pointer in TuningKey. The
// address is worked out for the record passed in, which lets one table serve all weapon kinds.
#define TUNED_FIELD(member) [](WeaponInfo& w) -> void* { return &w.member; }
const TuningKey kTuningKeys[] = {
    {"Min Shot Power", kFloatKey, TUNED_FIELD(m_fMinShotPower)},
    {"Max Shot Power", kFloatKey, TUNED_FIELD(m_fMaxShotPower)},
    {"Min Aim Angle", kFloatKey, TUNED_FIELD(m_fMinAimAngle)},
    {"Max Aim Angle", kFloatKey, TUNED_FIELD(m_fMaxAimAngle)},
    {"Initial Aim Angle", kFloatKey, TUNED_FIELD(m_fInitialAimAngle)},
    {"Power Up Time", kFloatKey, TUNED_FIELD(m_fPowerUpTime)},
    {"Wind Factor", kFloatKey, TUNED_FIELD(m_fWindFactor)},
    {"Air Resistance", kFloatKey, TUNED_FIELD(m_fAirResistance)},
    {"Gravity Factor", kFloatKey, TUNED_FIELD(m_fGravityFactor)},
    {"Friction", kFloatKey, TUNED_FIELD(m_fFriction)},
    {"Affected by magnets", kFloatKey, TUNED_FIELD(m_fMagnetFactor)},
    {"Max Range", kFloatKey, TUNED_FIELD(m_fMaxRange)},
    {"Spread Angle", kFloatKey, TUNED_FIELD(m_fSpreadAngle)},
    {"Camera auto zoom level", kIntKey, TUNED_FIELD(m_nCameraZoomLevel)},
    {"Round Num Fires", kIntKey, TUNED_FIELD(m_Round.m_nNumFires)},
    {"Round Fire Lifespan", kFlagKey, nullptr},
    {"Round Fuse Time", kFloatKey, TUNED_FIELD(m_Round.m_fFuseTime)},
    {"Round Restitution", kFloatKey, TUNED_FIELD(m_Round.m_fRestitution)},
    {"Round Radius LandscapeCut", kFloatKey, TUNED_FIELD(m_Round.m_fLandscapeCutRadius)},
    {"Round Inner Radius Damage", kFloatKey, TUNED_FIELD(m_Round.m_fInnerDamageRadius)},
    {"Round Outer Radius Damage", kFloatKey, TUNED_FIELD(m_Round.m_fOuterDamageRadius)},
    {"Round Min Damage", kFloatKey, TUNED_FIELD(m_Round.m_fMinDamage)},
    {"Round Max Damage", kFloatKey, TUNED_FIELD(m_Round.m_fMaxDamage)},
    {"Round Inner Radius Push", kFloatKey, TUNED_FIELD(m_Round.m_fInnerPushRadius)},
    {"Round Outer Radius Push", kFloatKey, TUNED_FIELD(m_Round.m_fOuterPushRadius)},
    {"Round Min Push", kFloatKey, TUNED_FIELD(m_Round.m_fMinPush)},
    {"Round Max Push", kFloatKey, TUNED_FIELD(m_Round.m_fMaxPush)},
    {"Num Subrounds", kIntKey, TUNED_FIELD(m_nNumSubrounds)},
    {"Subround Min Initial Speed", kFloatKey, TUNED_FIELD(m_fSubroundMinSpeed)},
    {"Subround Max Initial Speed", kFloatKey, TUNED_FIELD(m_fSubroundMaxSpeed)},
    {"Subround Num Fires", kIntKey, TUNED_FIELD(m_Subround.m_nNumFires)},
    {"Subround Fire Lifespan", kFlagKey, nullptr},
    {"Subround Fuse Time", kFloatKey, TUNED_FIELD(m_Subround.m_fFuseTime)},
    {"Subround Restitution", kFloatKey, TUNED_FIELD(m_Subround.m_fRestitution)},
    {"Subround Radius LandscapeCut", kFloatKey, TUNED_FIELD(m_Subround.m_fLandscapeCutRadius)},
    {"Subround Inner Radius Damage", kFloatKey, TUNED_FIELD(m_Subround.m_fInnerDamageRadius)},
    {"Subround Outer Radius Damage", kFloatKey, TUNED_FIELD(m_Subround.m_fOuterDamageRadius)},
    {"Subround Min Damage", kFloatKey, TUNED_FIELD(m_Subround.m_fMinDamage)},
    {"Subround Max Damage", kFloatKey, TUNED_FIELD(m_Subround.m_fMaxDamage)},
    {"Subround Inner Radius Push", kFloatKey, TUNED_FIELD(m_Subround.m_fInnerPushRadius)},
    {"Subround Outer Radius Push", kFloatKey, TUNED_FIELD(m_Subround.m_fOuterPushRadius)},
    {"Subround Min Push", kFloatKey, TUNED_FIELD(m_Subround.m_fMinPush)},
    {"Subround Max Push", kFloatKey, TUNED_FIELD(m_Subround.m_fMaxPush)},
};
#undef TUNED_FIELD
// Adding or dropping a key stops the build until this count is changed with it.
static_assert(sizeof(kTuningKeys) / sizeof(kTuningKeys[0]) == 43);

bool IsFinite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

// The grouped kinds: several rounds of one class, the active one by its position.
const WeaponMan::Group WeaponMan::s_aGroups[] = {
    {WeaponKind::ClusterBomb, kClusters, kMaxClusters},        {WeaponKind::BananaBomb, kBananas, kMaxBananas},
    {WeaponKind::AirStrike, kAirStrikes, kMaxAirStrikes},      {WeaponKind::Mine, kMines, kMaxMines},
    {WeaponKind::GasStrike, kGasStrikes, kMaxGasStrikes},      {WeaponKind::Totem, kTotems, kMaxTotems},
    {WeaponKind::Ferret, kFerrets, kMaxFerrets},               {WeaponKind::Vorsheen, kMeteors, kMaxMeteors},
    {WeaponKind::NapalmStrike, kNapalmStrikes, kMaxNapalmStrikes}, {WeaponKind::Electromagnet, kMagnets, kMaxMagnets},
};

// Null means that the kind has no group; callers then go on to SingleEntry.
const WeaponMan::Group* WeaponMan::FindGroup(int32_t kind)
{
    for (const Group& g : s_aGroups)
        if (g.nKind == kind) return &g;
    return nullptr;
}

// Gives the pool position of a kind that has one round, or -1. Sheep and super sheep share a
// member, as do the two bunker busters, so the round itself must be told which of the two it is;
// TakeRound does so with SetSuper. Bazooka, homing missile and grenade give -1 because their
// rounds are held outside the pool array, and callers handle them first.
int32_t WeaponMan::SingleEntry(int32_t kind)
{
    switch (kind) {
    case WeaponKind::Dynamite: return kDynamite;
    case WeaponKind::Shotgun: return kShotgun;
    case WeaponKind::Uzi: return kUzi;
    case WeaponKind::FirePunch: return kFirePunch;
    case WeaponKind::DragonBall: return kDragonBall;
    case WeaponKind::Prod: return kProd;
    case WeaponKind::BlowTorch: return kBlowTorch;
    case WeaponKind::Sheep:
    case WeaponKind::SuperSheep: return kSheep;
    case WeaponKind::Kamikaze: return kKamikaze;
    case WeaponKind::ConcreteDonkey: return kConcreteDonkey;
    case WeaponKind::BunkerBuster:
    case WeaponKind::SuperBunkerBuster: return kBunkerBuster;
    case WeaponKind::HolyHandGrenade: return kHolyHandGrenade;
    case WeaponKind::GasPump: return kGasPump;
    case WeaponKind::Earthquake: return kEarthquake;
    case WeaponKind::Termite: return kTermite;
    case WeaponKind::Boomerang: return kBoomerang;
    case WeaponKind::BaseballBat: return kBaseballBat;
    case WeaponKind::PetrolBomb: return kPetrolBomb;
    case WeaponKind::BuffaloOfLies: return kBuffalo;
    default: return -1;
    }
}

WeaponMan::WeaponMan()
{
    // The whole block is zeroed, padding included: CheckState rejects padding that is not zero,
    // and ReportStateDiff compares the raw bytes.
    std::memset(&m_State, 0, sizeof(m_State));
    // Zero is a valid kind and a valid index, so "none" has to be -1.
    m_State.m_nActiveKind = m_State.m_nActiveIndex = m_State.m_nTrialKind = m_State.m_nMeteorActivity = -1;
    g_pWeaponMan = this;
}

WeaponMan::~WeaponMan()
{
    // If another manager has taken over the global pointer in the meantime, it keeps it.
    if (g_pWeaponMan == this) g_pWeaponMan = nullptr;
}

// Null for a kind outside the table, so a caller may pass a kind it has not checked.
WeaponInfo* WeaponMan::GetWeaponInfo(int32_t kind)
{
    return kind >= 0 && kind < WeaponKind::kWeapons ? &m_aWeaponInfo[kind] : nullptr;
}

// Registers each key with the address of its field in this kind's record and then parses the file,
// so the values go straight into the record. The defaults must already be there: without a parser
// or a file for this weapon they simply stay.
void WeaponMan::LoadWeaponTuning(int32_t kind)
{
    WeaponInfo* info = GetWeaponInfo(kind);
    if (!info || !g_pParserMan) return;
    XString name;
    name.Format("Weapons/%s.txt", info->m_strName.c_str());
    const int32_t slot = g_pParserMan->GetFileIndex(name.c_str());
    if (slot < 0) return;
    for (const TuningKey& key : kTuningKeys) {
        switch (key.eType) {
        case kFloatKey: g_pParserMan->AddFloatKey(key.pName, static_cast<float*>(key.pfnField(*info)), 1); break;
        case kIntKey: g_pParserMan->AddIntKey(key.pName, static_cast<int32_t*>(key.pfnField(*info)), 1); break;
        // The two fire lifespan keys have no field and a null pfnField, which must not be called;
        // they are registered by name alone.
        case kFlagKey: g_pParserMan->AddFlagKey(key.pName, nullptr, 1); break;
        }
    }
    g_pParserMan->ParseFile(uint32_t(slot));
}

// Resets the settings, target, active round and shower, then builds the weapon records, the
// Weapon, the pool, the countdown text and the sounds. The Weapon is added as a task ahead of the
// pool members. An object that cannot be created leaves a null pointer, which is why the methods
// below test theirs before use.
void WeaponMan::Init()
{
    State& s = m_State;
    s.m_nFuseSetting = s.m_nSecondSetting = 0;
    s.m_vTarget[0] = s.m_vTarget[1] = s.m_vTarget[2] = -1.0f;
    s.m_bStrikeDirection = 0;
    s.m_nActiveKind = s.m_nActiveIndex = -1;
    s.m_bTargetSet = 0;
    s.m_nMeteorsLeft = 0;
    s.m_uNextMeteorTime = 0;
    s.m_nMeteorCursor = 0;
    s.m_nTrialKind = -1;
    m_pTrialRound = nullptr;
    for (int32_t kind = 0; kind < WeaponKind::kWeapons; ++kind) {
        WeaponInfo& info = m_aWeaponInfo[kind];
        info.SetDefaults(kind);
        // Copied after the defaults and before the tuning file, so that the comparison below can
        // tell whether the file changed the subround. A file that sets exactly the default values
        // counts as untuned.
        const RoundParams untuned = info.m_Subround;
        LoadWeaponTuning(kind);
        // The super bunker buster's side blasts are its main blast again unless tuned apart.
        if (kind == WeaponKind::SuperBunkerBuster && info.m_Subround == untuned) info.m_Subround = info.m_Round;
    }
    // With range 80 and strength 150, GetMagnetForce gives a magnet of own strength 1 a force of
    // 150 at the edge of its range and 600 at half that distance.
    m_fMagnetRange = 80.0f, m_fMagnetStrength = 150.0f, m_nMagnetHealth = 50;
    m_fBunkerBusterParamA = 20.0f, m_nBunkerBusterParamB = 200;
    m_nDrillTime = 4000, m_nDrillParamA = 1, m_nDrillParamB = 2, m_fDrillParamC = 3.5f;
    m_fSentryRange = 130.0f, m_fSentrySpread = 0.3f, m_nSentryBulletDamage = 1, m_fSentryBulletPush = 8.0f;
    m_fSentryTurnStep = 0.3f, m_fSentryBlastRadius = 6.0f, m_nSentryBlastDamage = 20, m_fSentryBlastPush = 100.0f;
    m_nSentryHealth = 50, m_nSentryAmmo = 50, m_fBoomerangParam = 10.0f;

    m_pWeapon = static_cast<Weapon*>(CreateTaskObject(CLSID_Weapon));
    if (m_pWeapon) {
        m_pWeapon->Init();
        if (g_pTaskMan) {
            g_pTaskMan->AddTask(this, m_pWeapon.get());
            g_pTaskMan->m_bTreeChanged = 1;
        }
    }
    CreatePool();
    if (g_pGameDataMan) g_pGameDataMan->GetSchemeTurnDelays(m_anTurnDelay);

    // The countdown text, when the font is there.
    m_pCountdownText = nullptr;
    QimPtr<IXResourceInstance> made;
    // Each test guards the next: nothing is created without a descriptor, and nothing is cast to
    // XTextInstance unless the resource reports the text kind. If one fails, the pointer stays
    // null and UpdateCountdown returns at once.
    if (QimHelp::FindResourceDescriptor("Font") &&
        QIM_SUCCEEDED(QimHelp::CreateResourceInstance("Font", made.Receive(), kCountdownScene)) && made &&
        made->GetKind() == kResourceText) {
        m_pCountdownText = static_cast<XTextInstance*>(made.get());
        m_pCountdownText->SetAlignment(kAlignCentre);
        m_pCountdownText->SetTextUTF8("100");
        const XMath::XVector3f origin = {0, 0, 0}, scale = {kCountdownScale, kCountdownScale, kCountdownScale};
        m_pCountdownText->SetPosition(&origin, 0);
        m_pCountdownText->SetColour({255, 255, 255, 255});
        m_pCountdownText->SetVisible(true);
        m_pCountdownText->SetScale(&scale, 0);
    }
    s.m_bCountdownShown = 0;
    s.m_nCountdownValue = 0;
    s.m_vCountdownPos[0] = s.m_vCountdownPos[1] = s.m_vCountdownPos[2] = 0;

    const int32_t misc = SoundBankMan::FindBank("Misc");
    // Update starts and stops the flame loop as flames reach and leave the ground. The meteor loop
    // is played by StartMeteorShower and stopped by EndMeteorShower.
    m_pFlameLoop = BaseSound::CreateAttached(kFlameLoopSample, misc, true, this);
    m_pMeteorLoop = BaseSound::CreateAttached(kMeteorLoopSample, misc, true, this);
    s.m_nMeteorActivity = -1;
}

// Makes one member, adds it as a task, puts it to sleep and stores it. An index of kPoolSize or
// more stands for a round held outside the array, whose pointer is chosen by class id. If creation
// fails the slot stays null, so users of the pool have to allow for gaps.
void WeaponMan::AddPoolMember(uint32_t index, const GUID& clsid, int32_t nameIndex)
{
    QimPtr<CollidableEntity> member(static_cast<CollidableEntity*>(CreateTaskObject(clsid)));
    if (!member) return;
    member->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(this, member.get());
    member->Sleep();
    if (index < kPoolSize) m_apPool[index] = member;
    // GetPoolRound answers null for flames and sentry guns, so they skip the pool name. A round
    // outside the array cannot be looked up by index and is cast directly.
    if (Round* round = index < kPoolSize ? GetPoolRound(index) : static_cast<Round*>(member.get())) {
        round->SetPoolName(nameIndex);
        if (index >= kPoolSize) {
            // Any class other than bazooka and homing ends up in the grenade pointer, so a further
            // round of this sort needs its own branch here.
            QimPtr<Round>& single = clsid == CLSID_BazookaRound  ? m_pBazookaRound
                                    : clsid == CLSID_HomingRound ? m_pHomingRound
                                                                 : m_pGrenadeRound;
            single = round;
        }
    }
}

// Grouped members get their place within the group as name index, counted from 0; rounds that are
// alone in their class get -1.
void WeaponMan::CreatePool()
{
    for (const PoolGroup& g : kMadeGroups)
        for (uint32_t n = 0; n < g.uCount; ++n) {
            AddPoolMember(g.uFirst + n, *g.pClassId, int32_t(n));
            // The number starts at 0, so the first flame is "Flame 0".
            if (g.pName && m_apPool[g.uFirst + n]) m_apPool[g.uFirst + n]->m_Name.Format(g.pName, int32_t(n));
        }
    for (const GUID* own : {&CLSID_BazookaRound, &CLSID_HomingRound, &CLSID_GrenadeRound}) AddPoolMember(kPoolSize, *own, -1);
    for (const PoolGroup& g : kMadeSingles) AddPoolMember(g.uFirst, *g.pClassId, -1);
}

CollidableEntity* WeaponMan::GetPoolMember(uint32_t index) const { return index < kPoolSize ? m_apPool[index].get() : nullptr; }

// Null for the sentry guns and for the positions from kFlames on, as well as for an empty slot.
// The static_cast checks nothing at run time, so this range test is what keeps a gun or a flame
// from being used as a Round.
Round* WeaponMan::GetPoolRound(uint32_t index) const
{
    if (index >= kPoolSize || (index >= kSentryGuns && index < kSentryGuns + kMaxSentryGuns) || index >= kFlames)
        return nullptr;
    return static_cast<Round*>(m_apPool[index].get());
}

// Chooses the round for a shot of this kind. Taking a mine or a magnet can remove the oldest one
// from play, so a call is not a mere query. A kind within range that has neither a case here nor a
// single entry gets the bazooka's round; a parachute or a kind out of range gets null.
Round* WeaponMan::TakeReleaseRound(int32_t kind)
{
    switch (kind) {
    case WeaponKind::HomingMissile: return m_pHomingRound.get();
    case WeaponKind::Grenade: return m_pGrenadeRound.get();
    case WeaponKind::ClusterBomb: return GetFreeClusterRound();
    case WeaponKind::BananaBomb: return GetFreeBananaRound();
    case WeaponKind::Mine: return TakeMine();
    case WeaponKind::Electromagnet: return TakeElectromagnet();
    case WeaponKind::Totem: return GetCurrentTeamTotem();
    case WeaponKind::Parachute: return nullptr;
    default: break;
    }
    if (kind < 0 || kind >= WeaponKind::kKinds) return nullptr;
    const int32_t entry = SingleEntry(kind);
    return entry >= 0 ? GetPoolRound(uint32_t(entry)) : m_pBazookaRound.get();
}

// Here n counts within the guns, not within the pool; GetFlame does the same for flames.
SentryGun* WeaponMan::GetSentryGun(uint32_t n) const
{
    return n < kMaxSentryGuns ? static_cast<SentryGun*>(m_apPool[kSentryGuns + n].get()) : nullptr;
}

Flame* WeaponMan::GetFlame(uint32_t n) const { return n < kMaxFlames ? static_cast<Flame*>(m_apPool[kFlames + n].get()) : nullptr; }

// Turns the stored kind and index back into a pointer. The three rounds outside the array are
// tried first, then the groups, which need the index as well, then the single entries, for which
// the kind is enough. Null when nothing is active or the index lies outside the group.
Round* WeaponMan::GetActiveRound() const
{
    const int32_t kind = m_State.m_nActiveKind;
    switch (kind) {
    case WeaponKind::Bazooka: return m_pBazookaRound.get();
    case WeaponKind::HomingMissile: return m_pHomingRound.get();
    case WeaponKind::Grenade: return m_pGrenadeRound.get();
    default: break;
    }
    if (const Group* g = FindGroup(kind)) {
        const int32_t n = m_State.m_nActiveIndex;
        return n >= 0 && uint32_t(n) < g->uCount ? GetPoolRound(g->uFirst + uint32_t(n)) : nullptr;
    }
    const int32_t entry = SingleEntry(kind);
    return entry >= 0 ? GetPoolRound(uint32_t(entry)) : nullptr;
}

// A round that is not where its kind's rounds are makes nothing active.
void WeaponMan::SetActiveRound(Round* pRound)
{
    State& s = m_State;
    // Cleared before anything else, so that each early return leaves no active round.
    s.m_nActiveKind = s.m_nActiveIndex = -1;
    if (!pRound || !pRound->GetWeaponInfo()) return;
    const int32_t kind = pRound->GetKind();
    if (const Group* g = FindGroup(kind)) {
        for (uint32_t n = 0; n < g->uCount; ++n)
            if (GetPoolRound(g->uFirst + n) == pRound) {
                s.m_nActiveKind = kind;
                s.m_nActiveIndex = int32_t(n);
            }
        return;
    }
    s.m_nActiveKind = kind;
    // The kind of a lone round is stored first and GetActiveRound is asked what it now finds. If
    // that is a different object, the kind is taken back.
    if (GetActiveRound() != pRound) s.m_nActiveKind = -1;
}

uint32_t WeaponMan::CountMinesInPlay() const
{
    uint32_t count = 0;
    for (uint32_t n = 0; n < kMaxMines; ++n)
        if (const Round* mine = GetMine(n); mine && mine->IsInPlay()) ++count;
    return count;
}

// The team number is the totem's index in its group. A negative team is refused before the cast,
// which would turn it into a huge unsigned number.
Round* WeaponMan::GetCurrentTeamTotem() const
{
    const Pellum* current = PellumMan::GetCurrentPellum();
    return current && current->GetTeam() >= 0 ? GetTotem(uint32_t(current->GetTeam())) : nullptr;
}

bool WeaponMan::IsTotemInPlay(uint32_t team) const
{
    const Round* totem = GetTotem(team);
    return totem && totem->IsInPlay();
}

bool WeaponMan::IsVorsheenInPlay() const
{
    for (uint32_t n = 0; n < kMaxMeteors; ++n)
        if (const Round* meteor = GetPoolRound(kMeteors + n); meteor && meteor->IsInPlay()) return true;
    return false;
}

// Gives the lowest position that is not in play, or null. Unlike TakeOldest it neither wakes the
// round it finds nor retires one to make room.
Round* WeaponMan::FirstFree(uint32_t first, uint32_t count) const
{
    for (uint32_t n = 0; n < count; ++n)
        if (Round* r = GetPoolRound(first + n); r && !r->IsInPlay()) return r;
    return nullptr;
}

namespace {

// The first free member woken, else the one with the earliest time taken out of play; ties to
// the lowest index.
template <class Member, class Time, class Retire>
Member* TakeOldest(Member* const* members, uint32_t count, Time time, Retire retire)
{
    Member* oldest = nullptr;
    for (uint32_t n = 0; n < count; ++n) {
        Member* m = members[n];
        if (!m) continue;
        if (!m->IsInPlay()) {
            m->Wake();
            return m;
        }
        if (!oldest || time(m) < time(oldest)) oldest = m;
    }
    // Reached when no existing member is free. The retired member is returned without a Wake here,
    // unlike a free one, and the result is null if all the entries are null.
    if (oldest) retire(oldest);
    return oldest;
}

}  // namespace

// Copies the mines into an array of their own class, so that TakeOldest can read their launch
// times. With all in play, the smallest time gives way: of 500, 200 and 900 it is the mine
// launched at 200.
Round* WeaponMan::TakeMine()
{
    MineRound* mines[kMaxMines];
    for (uint32_t n = 0; n < kMaxMines; ++n) mines[n] = static_cast<MineRound*>(GetMine(n));
    return TakeOldest(mines, kMaxMines, [](const MineRound* r) { return r->GetMineState().m_uLaunchTime; },
                      [](MineRound* r) { r->RemoveFromPlay(); });
}

// Works as TakeMine does, but an oldest magnet that has to give way goes through its own Retire.
ElectromagnetRound* WeaponMan::TakeElectromagnet()
{
    ElectromagnetRound* magnets[kMaxMagnets];
    for (uint32_t n = 0; n < kMaxMagnets; ++n) magnets[n] = GetElectromagnet(n);
    return TakeOldest(magnets, kMaxMagnets,
                      [](const ElectromagnetRound* r) { return r->GetMagnetState().m_uLaunchTime; },
                      [](ElectromagnetRound* r) { r->Retire(); });
}

// Adds up the pull of the working magnets on a point. Each force lies along the line to the
// magnet, falls with the square of the distance and is reversed for a repelling one. The result
// overwrites pForce and is zero where no magnet reaches.
void WeaponMan::GetMagnetForce(const float* pPoint, float* pForce) const
{
    constexpr float kMaxForce = 1000.0f, kAttractFloor2 = 16.0f, kRepelFloor2 = 1e-10f;
    pForce[0] = pForce[1] = pForce[2] = 0;
    const float range2 = m_fMagnetRange * m_fMagnetRange;
    const float k = m_fMagnetStrength * range2;
    for (uint32_t n = 0; n < kMaxMagnets; ++n) {
        const ElectromagnetRound* magnet = GetElectromagnet(n);
        if (!magnet || !magnet->IsWorking()) continue;
        const ElectromagnetRound::State& m = magnet->GetMagnetState();
        const bool repel = m.m_nMode == ElectromagnetRound::eRepel;
        const float* at = magnet->GetPosition();
        const float d[3] = {at[0] - pPoint[0], at[1] - pPoint[1], at[2] - pPoint[2]};
        const float s = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        // Written as negated comparisons so that a distance that is not a number is skipped as
        // well. An attracting magnet ignores points within 4 units (16 squared), while a repelling
        // one works almost down to its centre, short of dividing by zero.
        if (!(s <= range2) || !(s > (repel ? kRepelFloor2 : kAttractFloor2))) continue;
        // With the values from Init, k is 150 * 6400 = 960000, so for a magnet of strength 1 the
        // cap of 1000 takes hold closer than about 31 units.
        float f = std::min(m.m_fStrength * k / s, kMaxForce);
        if (repel) f = -f;
        // The offset d is sqrt(s) long, so dividing by that leaves a vector of length f.
        const float scale = f / std::sqrt(s);
        for (int c = 0; c < 3; ++c) pForce[c] += scale * d[c];
    }
}

// The guns are ranked by deploy time, and the earliest is retired when none is free.
SentryGun* WeaponMan::TakeSentryGun()
{
    SentryGun* guns[kMaxSentryGuns];
    for (uint32_t n = 0; n < kMaxSentryGuns; ++n) guns[n] = GetSentryGun(n);
    return TakeOldest(guns, kMaxSentryGuns, [](const SentryGun* g) { return g->GetDeployTime(); },
                      [](SentryGun* g) { g->Retire(); });
}

// Tells whether a trial can be run for a kind: those listed, and kinds outside the weapon table,
// cannot. TakeRound and FindTrialRound both ask here, so they agree on which kinds have a trial
// round.
bool WeaponMan::IsSimulable(int32_t kind)
{
    switch (kind) {
    case WeaponKind::GasPump:
    case WeaponKind::SentryGun:
    case WeaponKind::Ferret:
    case WeaponKind::MarkedForDeath:
    case WeaponKind::Termite:
    case WeaponKind::Steal:
    case WeaponKind::Vorsheen: return false;
    default: return kind >= 0 && kind < WeaponKind::kWeapons;
    }
}

// Finds the trial round from the kind alone, which is what PostRestore has to go by. In a group it
// is recognised by its RF_SIMULATED flag, so a member that does not carry the flag yet is not
// found; TakeRound picks grouped rounds with FirstFree for that reason.
Round* WeaponMan::FindTrialRound(int32_t kind) const
{
    if (!IsSimulable(kind)) return nullptr;
    switch (kind) {
    case WeaponKind::Bazooka: return m_pBazookaRound.get();
    case WeaponKind::HomingMissile: return m_pHomingRound.get();
    case WeaponKind::Grenade: return m_pGrenadeRound.get();
    // Totems form a group too, so this case has to come before FindGroup: the current team decides
    // the member, not the flag.
    case WeaponKind::Totem: return GetCurrentTeamTotem();
    default: break;
    }
    if (const Group* g = FindGroup(kind)) {
        // The round under trial is the group's simulated member.
        for (uint32_t n = 0; n < g->uCount; ++n)
            if (Round* r = GetPoolRound(g->uFirst + n); r && (r->GetRoundFlags() & RF_SIMULATED)) return r;
        return nullptr;
    }
    const int32_t entry = SingleEntry(kind);
    return entry >= 0 ? GetPoolRound(uint32_t(entry)) : nullptr;
}

// Picks the round for a trial of this kind. The kind is stored and the old pointer cleared before
// any test, so a take that fails leaves no round from an earlier trial behind.
void WeaponMan::TakeRound(int32_t kind)
{
    m_State.m_nTrialKind = kind;
    m_pTrialRound = nullptr;
    if (!IsSimulable(kind)) return;
    // Only a free member: a trial never retires a mine or magnet in play nor moves a standing
    // totem.
    const Group* g = kind == WeaponKind::Totem ? nullptr : FindGroup(kind);
    Round* r = g ? FirstFree(g->uFirst, g->uCount) : FindTrialRound(kind);
    if (!r || r->IsInPlay()) return;
    // The member is shared by two kinds, so the plain kind has to pass false just as the super
    // kind passes true; otherwise the choice of an earlier trial would carry over.
    if (kind == WeaponKind::Sheep || kind == WeaponKind::SuperSheep)
        static_cast<SheepRound*>(r)->SetSuper(kind == WeaponKind::SuperSheep);
    if (kind == WeaponKind::BunkerBuster || kind == WeaponKind::SuperBunkerBuster)
        static_cast<BunkerBusterRound*>(r)->SetSuper(kind == WeaponKind::SuperBunkerBuster);
    m_pTrialRound = r;
}

// Steps the setting of the weapon in the current Pellum's hands: the fuse for the fused kinds, the
// mode for the electromagnet. Other kinds return before the message and the sound.
void WeaponMan::CycleWeaponSetting()
{
    const PellumMan* pellums = PellumMan::GetInstance();
    const int32_t kind = pellums ? pellums->GetCurrentWeaponKind() : WeaponKind::None;
    HudMan* hud = HudMan::GetInstance();
    XString key;
    // Relies on the numbering of the kinds: a kind placed between Grenade and BananaBomb gets a
    // fuse setting too.
    if (kind >= WeaponKind::Grenade && kind <= WeaponKind::BananaBomb) {
        int32_t& fuse = m_State.m_nFuseSetting;
        // The 0 from Init steps to 1, and so does the maximum, so cycling runs from 1 to
        // kMaxFuseSetting and does not come back to 0.
        fuse = fuse >= kMaxFuseSetting ? 1 : fuse + 1;
        // The current Pellum's record holds the setting as well, so the two are changed together.
        if (Pellum* current = PellumMan::GetCurrentPellum()) current->m_Rec.m_nFuseSetting.v = fuse;
        key.Format("Com.Fuse%d", fuse);
    } else if (kind == WeaponKind::Electromagnet) {
        // The message is chosen before the mode flips and names the mode being entered: a nonzero
        // mode shows Attract and becomes 0, while 0 shows Repel and becomes 1.
        key = m_State.m_nMagnetMode != 0 ? "Com.MagnetMode.Attract" : "Com.MagnetMode.Repel";
        m_State.m_nMagnetMode = m_State.m_nMagnetMode != 0 ? 0 : 1;
    } else {
        return;
    }
    if (hud) hud->ShowMessage(key.c_str(), 1);
    AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kSampleCursorSelect);
}

void WeaponMan::ResetWeaponState()
{
    if (m_pWeapon) m_pWeapon->SetState(0);
}

// A change is ignored once the weapon's fire state is past ready. The shotgun is also refused when
// the weapon has already fired, unless a tutorial is running.
void WeaponMan::SelectWeaponKind(int32_t kind)
{
    Weapon* w = m_pWeapon.get();
    if (!w || w->m_nFireState > kWeaponReady) return;
    if (kind == WeaponKind::Shotgun && w->m_bHasFired && !BaseTutorial::GetInstance()) return;
    w->SetWeaponKind(kind);
}

float WeaponMan::GetAimAngle() const
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    // A rope is a utility aimed by the Pellum itself, so while it is in use its angle takes the
    // place of the weapon's.
    if (p && p->GetUtilityKind() == WeaponKind::Rope) return p->GetAimAngle();
    return m_pWeapon ? m_pWeapon->m_fAimAngle : 0.0f;
}

float WeaponMan::GetPellumAimAngle() const
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    return p ? p->GetAimShown() : 0.0f;
}

float WeaponMan::GetPower() const { return m_pWeapon ? m_pWeapon->m_fPower : 0.0f; }

// Charged to the team of the current Pellum; without one, or without the team logic, nothing
// happens.
void WeaponMan::UseAmmo(int32_t kind)
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    if (TeamLogic* teams = TeamLogic::GetInstance(); teams && p) teams->UseAmmo(uint32_t(p->GetTeam()), uint32_t(kind));
}

void WeaponMan::AddAmmo(int32_t kind, int32_t count)
{
    const Pellum* p = PellumMan::GetCurrentPellum();
    if (TeamLogic* teams = TeamLogic::GetInstance(); teams && p)
        teams->AddAmmo(uint32_t(p->GetTeam()), uint32_t(kind), count);
}

void WeaponMan::SetTarget(const float* p)
{
    for (int c = 0; c < 3; ++c) m_State.m_vTarget[c] = p[c];
    m_State.m_bTargetSet = 1;
}

// Copies the point whether or not one has been set; after Init, and until SetTarget is called,
// each coordinate is -1.
void WeaponMan::GetTargetPoint(float* p) const
{
    for (int c = 0; c < 3; ++c) p[c] = m_State.m_vTarget[c];
}

void WeaponMan::SetCountdownPosition(float x, float y, float z)
{
    m_State.m_vCountdownPos[0] = x, m_State.m_vCountdownPos[1] = y, m_State.m_vCountdownPos[2] = z;
}

// The limit itself is red: 49 gives red and 50 gives green.
uint32_t WeaponMan::GetCountdownColour(int32_t value) { return value <= kCountdownRedAtMost ? kCountdownRed : kCountdownGreen; }

// Ends the rest of those members of a pool run that are in play and whose bounding sphere touches
// the sphere around p. Members that are not resting or not in play are left as they are.
void WeaponMan::WakeNear(uint32_t first, uint32_t count, const float* p, float radius)
{
    for (uint32_t n = 0; n < count; ++n) {
        CollidableEntity* member = GetPoolMember(first + n);
        if (!member || !member->IsResting()) continue;
        // The first position alone decides which class the members are cast to, so a run must not
        // mix sentry guns with rounds.
        const bool gun = first == kSentryGuns;
        if (gun ? !static_cast<SentryGun*>(member)->IsInPlay() : !static_cast<Round*>(member)->IsInPlay()) continue;
        const CollisionRecord* rec = member->GetCollisionRecord();
        // Without a collision record the member counts as a point at its position, with radius 0.
        const float* c = rec ? rec->vCentre : member->GetPosition();
        const float reach = (rec ? rec->fRadius : 0.0f) + radius;
        const float dx = c[0] - p[0], dy = c[1] - p[1], dz = c[2] - p[2];
        // Squares are compared, which saves the root. A member of radius 2 and a wake radius of 5
        // meet up to a distance of 7, that distance included.
        if (dx * dx + dy * dy + dz * dz <= reach * reach) member->SetResting(false);
    }
}

// Codes up to 100 are the lifespan itself. Above that the excess decides: 102 has an excess of 2
// and gives 1, 105 has an excess of 5 and gives 2.
uint32_t WeaponMan::ShortLifespan(uint8_t code)
{
    if (code <= kLifespanMixed) return code;
    return code - kLifespanMixed > 2 ? 2 : 1;
}

// Above 100 the excess is the long lifespan, so code 105 gives 5 here and 2 from ShortLifespan.
uint32_t WeaponMan::LongLifespan(uint8_t code) { return code <= kLifespanMixed ? code : code - kLifespanMixed; }

// Lights count flames at p, fanned out around straight up on top of the velocity v. Each takes a
// free flame or, when all are burning, puts out the one lit earliest, so a large count can use up
// flames that were already in play. A count of zero or less does nothing.
void WeaponMan::LightFires(int32_t count, const float* p, const float* v, uint8_t lifespan)
{
    if (count <= 0) return;
    // Dividing by count + 1 keeps the flames off the edges of the fan: 3 fires give a step of 30
    // and angles of -30, 0 and 30 degrees.
    const float step = kFireFan / float(count + 1);
    float fan = step;
    for (int32_t i = 0; i < count; ++i) {
        Flame* flame = nullptr;
        Flame* earliest = nullptr;
        for (uint32_t n = 0; n < kMaxFlames && !flame; ++n) {
            Flame* f = GetFlame(n);
            if (!f) continue;
            if (!f->IsInPlay())
                flame = f;
            else if (!earliest || f->GetLitTime() < earliest->GetLitTime())
                earliest = f;
        }
        if (!flame && earliest) {
            earliest->Extinguish();
            flame = earliest;
        }
        const float theta = (fan - kFireFan / 2) * kDegrees;
        fan += step;
        // Drawn before the test for a missing flame, so the number of logic random draws depends
        // on count alone and not on the state of the pool.
        const float speed = kFireSpeed - kFireSpeedSpread * LogicRandomFloat("FireSpeed");
        if (!flame) continue;
        float sine = 0, cosine = 0;
        XMath::SinCos(theta, sine, cosine);
        const float velocity[3] = {v[0] - speed * sine, v[1] + speed * cosine, v[2]};
        // The first of each three fires gets the short lifespan: of 4 fires, those with index 0
        // and 3. Codes up to 100 give all of them the same.
        flame->Ignite(p, velocity, i % 3 == 0 ? ShortLifespan(lifespan) : LongLifespan(lifespan));
    }
}

void WeaponMan::PauseGroundFlames()
{
    for (uint32_t n = 0; n < kMaxFlames; ++n)
        if (Flame* f = GetFlame(n); f && f->IsInPlay() && f->GetFlameState() == Flame::eFlameGround) f->Pause();
}

void WeaponMan::RekindleGroundFlames()
{
    for (uint32_t n = 0; n < kMaxFlames; ++n)
        if (Flame* f = GetFlame(n); f && f->IsInPlay() && f->GetFlameState() == Flame::eFlameGround) f->Rekindle();
}

bool WeaponMan::IsAnyFlameOnGround() const
{
    for (uint32_t n = 0; n < kMaxFlames; ++n)
        if (const Flame* f = GetFlame(n); f && f->GetFlameState() == Flame::eFlameGround) return true;
    return false;
}

// Starts a shower or restarts one that is running. The first meteor is due kShowerDelay after the
// given time.
void WeaponMan::StartMeteorShower(uint32_t time)
{
    State& s = m_State;
    s.m_nMeteorsLeft = kShowerMeteors;
    s.m_uNextMeteorTime = time + kShowerDelay;
    if (m_pMeteorLoop) m_pMeteorLoop->Play();
    // The activity of an earlier shower is removed before its handle is overwritten, as it could
    // not be removed afterwards. Without an activity manager the handle is -1.
    if (s.m_nMeteorActivity != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(s.m_nMeteorActivity);
    s.m_nMeteorActivity = g_pActivityMan ? g_pActivityMan->AddActivity("Vorsheen", 1, nullptr) : -1;
}

// A meteor out of play still counts as busy while its effect is playing, so that a new launch does
// not cut into it.
bool WeaponMan::IsMeteorFree(uint32_t position, uint32_t time) const
{
    const Round* meteor = GetPoolRound(kMeteors + position);
    return meteor && !meteor->IsInPlay() && !meteor->IsEffectPlaying(time);
}

// Sends down at most one meteor per call, once its time has come. The search goes round the group
// from the cursor, so that the meteors are used in turn.
void WeaponMan::UpdateMeteorShower(uint32_t time)
{
    State& s = m_State;
    if (s.m_nMeteorsLeft < 1 || time < s.m_uNextMeteorTime) return;
    // From the one after the cursor round to the cursor itself; all busy: the next tick tries again.
    const uint32_t cursor = uint32_t(s.m_nMeteorCursor) % kMaxMeteors;
    uint32_t position = cursor;
    bool found = false;
    do {
        position = (position + 1) % kMaxMeteors;
        found = IsMeteorFree(position, time);
    } while (!found && position != cursor);
    // The due time stays as it is, which is what makes the next call try again. The random start
    // is drawn further down, so waiting uses up no logic random numbers.
    if (!found) return;
    s.m_nMeteorCursor = int32_t(position);
    Round* meteor = GetPoolRound(kMeteors + position);

    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    const float width = land ? land->GetWorldWidth() : 0.0f;
    const float start[3] = {LogicRandomFloat("UpdateVorsheen pos") * width,
                            (land ? land->GetWorldHeight() : 0.0f) + kMeteorHeight, 0};
    const bool low = g_pCollisionMan && g_pCollisionMan->IsLowGravity();
    const float angle = low ? kLowGravityMeteorAngle : kMeteorAngle, speed = low ? kLowGravityMeteorSpeed : kMeteorSpeed;
    float sine = 0, cosine = 0;
    XMath::SinCos(angle, sine, cosine);
    // Normal gravity gives about 68 across and 188 down, low gravity about 52 across and 295 down.
    float velocity[3] = {speed * sine, -speed * cosine, 0};
    // Meteors from the right half fly left and the others fly right, so they head for the middle
    // of the landscape.
    if (start[0] > width * 0.5f) velocity[0] = -velocity[0];
    meteor->Launch(g_pTaskMan ? g_pTaskMan->m_uGameTime : time, start, false, false);
    // Set after Launch, so that this velocity is the one that stands.
    meteor->SetVelocity(velocity);
    // The Weapon counts the meteor among its live rounds like a fired one.
    if (m_pWeapon) ++m_pWeapon->m_nLiveRounds;
    AppLink::PlaySample(SoundBankMan::FindBank("Misc"), kMeteorIncomingSample);
    // The interval runs from this launch and not from the due time, so a late meteor delays those
    // after it instead of bunching up with them. The last one ends the shower.
    if (--s.m_nMeteorsLeft > 0)
        s.m_uNextMeteorTime = time + kMeteorInterval;
    else
        EndMeteorShower();
}

// Stops the loop and removes the activity. Each step tests its own state, so a call without a
// running shower does no harm; meteors already in the air are not touched.
void WeaponMan::EndMeteorShower()
{
    State& s = m_State;
    s.m_nMeteorsLeft = 0;
    s.m_uNextMeteorTime = 0;
    if (m_pMeteorLoop && m_pMeteorLoop->IsPlaying()) m_pMeteorLoop->Stop();
    if (s.m_nMeteorActivity != -1 && g_pActivityMan) g_pActivityMan->RemoveActivity(s.m_nMeteorActivity);
    s.m_nMeteorActivity = -1;
}

// Shows the countdown number at its world position, or hides the text. The screen position is
// worked out anew on each call, so the number follows the camera.
void WeaponMan::UpdateCountdown()
{
    if (!m_pCountdownText) return;
    if (!m_State.m_bCountdownShown) {
        m_pCountdownText->SetVisible(false);
        return;
    }
    float screen[3] = {0, 0, 0};
    AppLink::WorldToScreen(m_State.m_vCountdownPos, screen);
    // Room enough for any 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_State.m_nCountdownValue);
    m_pCountdownText->SetTextUTF8(text);
    m_pCountdownText->SetVisible(true);
    const XMath::XVector3f at = {screen[0], screen[1], screen[2]};
    m_pCountdownText->SetPosition(&at, 0);
    const uint32_t c = GetCountdownColour(m_State.m_nCountdownValue);
    m_pCountdownText->SetColour({uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
}

// Runs the base manager first, then the countdown, the shower and the sounds.
uint32_t WeaponMan::Update(uint32_t now)
{
    BaseManager::Update(now);
    UpdateCountdown();
    if (m_State.m_nMeteorsLeft > 0) UpdateMeteorShower(now);
    if (Round* boomerang = GetPoolRound(kBoomerang)) static_cast<BoomerangRound*>(boomerang)->SilenceWhenAsleep();
    const bool burning = IsAnyFlameOnGround();
    if (m_pFlameLoop) {
        // Played or stopped only on a change, so the loop is not started afresh on each update
        // while flames burn.
        if (burning && !m_pFlameLoop->IsPlaying())
            m_pFlameLoop->Play();
        else if (!burning && m_pFlameLoop->IsPlaying())
            m_pFlameLoop->Stop();
    }
    return 20;
}

// Passes the input to the sheep, which also serves as the super sheep, and to the concrete donkey.
void WeaponMan::HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra)
{
    for (uint32_t entry : {kSheep, kConcreteDonkey})
        if (CollidableEntity* steered = GetPoolMember(entry)) steered->HandleInput(gameTime, flags, extra);
}

// Writes the State block first and the base manager's data straight after it. LoadState,
// CheckState and ReportStateDiff step over sizeof(State) in the same way, so the layout has to
// change in all four together.
uint32_t WeaponMan::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

// Restores the numbers alone; the trial round pointer is not valid for them until PostRestore has
// run.
uint32_t WeaponMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

// The settings within their ranges, the active round within its kind's group (-1 for the kinds
// with one round), yes or no in the bytes, the meteor cursor on a meteor, and numbers in the
// floats.
bool WeaponMan::CheckState(const uint8_t* pBuffer)
{
    const State s = ReadStateBlock<State>(pBuffer);
    auto kindOk = [](int32_t k) { return k >= -1 && k < WeaponKind::kWeapons; };
    if (s.m_nFuseSetting < 0 || s.m_nFuseSetting > kMaxFuseSetting) return false;
    if (s.m_nMagnetMode != 0 && s.m_nMagnetMode != 1) return false;
    if (!kindOk(s.m_nActiveKind) || !kindOk(s.m_nTrialKind)) return false;
    const Group* group = FindGroup(s.m_nActiveKind);
    // Kind -1 has no group and so needs index -1, the same as a kind with one round.
    if (group ? s.m_nActiveIndex < 0 || uint32_t(s.m_nActiveIndex) >= group->uCount : s.m_nActiveIndex != -1) return false;
    for (uint8_t b : {s.m_bCountdownShown, s.m_bTargetSet, s.m_bStrikeDirection})
        if (b > 1) return false;
    // Padding must be zero, as the constructor leaves it, so that equal states are also equal byte
    // for byte.
    for (uint8_t pad : {s.aPad0[0], s.aPad0[1], s.aPad0[2], s.aPad1[0], s.aPad1[1]})
        if (pad != 0) return false;
    if (s.m_nMeteorCursor < 0 || uint32_t(s.m_nMeteorCursor) >= kMaxMeteors) return false;
    if (s.m_nMeteorsLeft < 0 || uint32_t(s.m_nMeteorsLeft) >= kMaxMeteors) return false;
    // Infinity or a value that is not a number would otherwise spread into each calculation made
    // with the point.
    if (!IsFinite3(s.m_vTarget) || !IsFinite3(s.m_vCountdownPos)) return false;
    return BaseManager::CheckState(pBuffer + sizeof(State));
}

// Compares the whole block but prints only the active round, trial kind and fuse. A line with
// equal numbers on both sides therefore means that another field differs, such as the target or
// the shower.
void WeaponMan::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    const State a = ReadStateBlock<State>(pA), b = ReadStateBlock<State>(pB);
    if (std::memcmp(&a, &b, sizeof(State)) != 0)
        WriteDebugOutputF("WeaponMan: active %d.%d / %d.%d, trial %d / %d, fuse %d / %d\n", a.m_nActiveKind,
                          a.m_nActiveIndex, b.m_nActiveKind, b.m_nActiveIndex, a.m_nTrialKind, b.m_nTrialKind,
                          a.m_nFuseSetting, b.m_nFuseSetting);
    BaseManager::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}

// Needs m_State loaded and, for a grouped kind, the simulated flag back on its round, since
// FindTrialRound goes by both.
void WeaponMan::PostRestore()
{
    BaseManager::PostRestore();
    m_pTrialRound = FindTrialRound(m_State.m_nTrialKind);
}
