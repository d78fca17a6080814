// The match's weapon manager: the 37 weapon records, the held weapon and every round of every
// weapon, made once when the match starts and handed out from fixed pools (a full group reuses
// its oldest member), the 30 flames and 8 sentry guns; and the state that belongs to no single
// round: the active round that the camera and turn logic follow, the player's fuse and magnet
// settings, the target point, the fuse countdown shown above a round, the fires and the meteor
// shower; the firing rules, the computer player's trial shots and the placement of mines, guns
// and magnets at the match start.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/actors/weapon/direct/ElectromagnetRound.h"
#include "game/actors/weapon/rounds/Flame.h"
#include "game/actors/weapon/Round.h"
#include "game/actors/weapon/direct/SentryGun.h"
#include "game/actors/weapon/Weapon.h"
#include "game/actors/weapon/WeaponInfo.h"
#include "game/framework/BaseManager.h"
#include "src/core/object/QimPtr.h"

class BaseSound;
class XTextInstance;

// Bits of the fire state: retreat time may follow, the weapon is still applying, still busy.
constexpr uint32_t kWeaponFireRetreat = 1u << 0;
constexpr uint32_t kWeaponFireApplying = 1u << 1;
constexpr uint32_t kWeaponFireBusy = 1u << 2;

QIM_DECLARE_GUID(CLSID_WeaponMan);

class WeaponMan : public BaseManager {
    QIM_DECLARE_CLASS(WeaponMan)
public:
    static constexpr uint32_t kPoolSize = 192;
    // The pool's groups: first entry and count.
    static constexpr uint32_t kClusters = 0, kBananas = 8, kDynamite = 16, kAirStrikes = 17, kGasStrikes = 22,
                              kFerrets = 27, kMeteors = 30, kNapalmStrikes = 51, kMagnets = 56, kSentryGuns = 68,
                              kBoomerang = 76, kShotgun = 77, kUzi = 78, kFirePunch = 79, kDragonBall = 80,
                              kProd = 81, kBlowTorch = 82, kMines = 83, kSheep = 147, kKamikaze = 148,
                              kHolyHandGrenade = 149, kBaseballBat = 150, kBuffalo = 151, kConcreteDonkey = 152,
                              kBunkerBuster = 153, kPetrolBomb = 154, kGasPump = 155, kTermite = 156, kTotems = 157,
                              kEarthquake = 161, kFlames = 162;
    static constexpr uint32_t kMaxClusters = 8, kMaxBananas = 8, kMaxAirStrikes = 5, kMaxGasStrikes = 5,
                              kMaxFerrets = 3, kMaxMeteors = 21, kMaxNapalmStrikes = 5, kMaxMagnets = 12,
                              kMaxSentryGuns = 8, kMaxMines = 64, kMaxTotems = 4, kMaxFlames = 30;
    static constexpr int32_t kMaxFuseSetting = 5;

    // The snapshot block, the members in this order, raw; the pad bytes are zero.
    struct State {
        int32_t m_nFuseSetting;    // seconds 1-5; 0 the round's own fuse
        int32_t m_nSecondSetting;  // copied in from the selected creature
        int32_t m_nMagnetMode;     // 0 attract, 1 repel
        float m_vTarget[3];
        int32_t m_nActiveKind;   // -1 none
        int32_t m_nActiveIndex;  // in the kind's group; -1 for single rounds
        uint8_t m_bCountdownShown;
        uint8_t aPad0[3];
        int32_t m_nCountdownValue;
        float m_vCountdownPos[3];
        uint8_t m_bTargetSet;
        uint8_t m_bStrikeDirection;  // strikes come in from the right, flying left
        uint8_t aPad1[2];
        int32_t m_nTrialKind;  // -1 none
        int32_t m_nMeteorsLeft;
        uint32_t m_uNextMeteorTime;
        int32_t m_nMeteorActivity;  // -1 none
        int32_t m_nMeteorCursor;
    };
    static_assert(sizeof(State) == 76);
    static_assert(offsetof(State, m_vTarget) == 12 && offsetof(State, m_nActiveKind) == 24 &&
                  offsetof(State, m_bCountdownShown) == 32 && offsetof(State, m_nCountdownValue) == 36 &&
                  offsetof(State, m_vCountdownPos) == 40 && offsetof(State, m_bTargetSet) == 52 &&
                  offsetof(State, m_bStrikeDirection) == 53 && offsetof(State, m_nTrialKind) == 56 &&
                  offsetof(State, m_nMeteorsLeft) == 60 && offsetof(State, m_uNextMeteorTime) == 64 &&
                  offsetof(State, m_nMeteorActivity) == 68 && offsetof(State, m_nMeteorCursor) == 72);

    WeaponMan();
    ~WeaponMan();
    static WeaponMan* GetInstance();

    uint32_t Update(uint32_t now) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    void Shutdown() override {}
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    // The records: none outside 0-36.
    WeaponInfo* GetWeaponInfo(int32_t kind);
    void LoadWeaponTuning(int32_t kind);

    // The pool.
    CollidableEntity* GetPoolMember(uint32_t index) const;
    // The pool member as a round; none for the sentry guns, the flames and outside the pool.
    Round* GetPoolRound(uint32_t index) const;
    Round* GetActiveRound() const;
    void SetActiveRound(Round* pRound);
    Round* GetMine(uint32_t n) const { return n < kMaxMines ? GetPoolRound(kMines + n) : nullptr; }
    uint32_t CountMinesInPlay() const;
    ElectromagnetRound* GetElectromagnet(uint32_t n) const
    {
        return n < kMaxMagnets ? static_cast<ElectromagnetRound*>(GetPoolRound(kMagnets + n)) : nullptr;
    }
    SentryGun* GetSentryGun(uint32_t n) const;
    Round* GetTotem(uint32_t team) const { return team < kMaxTotems ? GetPoolRound(kTotems + team) : nullptr; }
    Round* GetCurrentTeamTotem() const;
    bool IsTotemInPlay(uint32_t team) const;
    Flame* GetFlame(uint32_t n) const;
    bool IsVorsheenInPlay() const;
    Round* GetFreeClusterRound() const { return FirstFree(kClusters, kMaxClusters); }
    Round* GetFreeBananaRound() const { return FirstFree(kBananas, kMaxBananas); }
    Round* GetFreeAirStrikeRound() const { return FirstFree(kAirStrikes, kMaxAirStrikes); }
    Round* GetFreeGasStrikeRound() const { return FirstFree(kGasStrikes, kMaxGasStrikes); }
    Round* GetFreeFerretRound() const { return FirstFree(kFerrets, kMaxFerrets); }
    Round* GetFreeNapalmRound() const { return FirstFree(kNapalmStrikes, kMaxNapalmStrikes); }
    // Always one: the first free member, woken, else the one launched (deployed) earliest, out
    // of play.
    ElectromagnetRound* TakeElectromagnet();
    // The summed pull (towards attracting magnets) and push (away from repelling ones) of the
    // working magnets on the point, into pForce: strength x 150 x 80² / distance², at most 1000
    // each, from magnets within 80; an attracting one does not pull from 4 or closer.
    void GetMagnetForce(const float* pPoint, float* pForce) const;
    Round* TakeMine();
    SentryGun* TakeSentryGun();
    // The round a shot of the kind releases: its own single round, the first free one of its
    // group, the next mine or magnet, the current team's totem, the bazooka round for the
    // kinds with no round of their own; none for the parachute, outside the weapons and when
    // the group has no free round.
    Round* TakeReleaseRound(int32_t kind);
    // The computer player's trial shots. The trial round of the kind: a free member only, none
    // for the kinds that cannot be tried (the gas pump, sentry gun, ferrets, marked for death,
    // termites, steal and meteors) and when the group has no free round.
    void TakeRound(int32_t kind);
    Round* GetTrialRound() const { return m_pTrialRound; }
    static bool IsSimulable(int32_t kind);
    // One 20 ms step of the trial: 1 when the whole shot has flown (a strike's five bombs), or
    // at once when the kind has no trial round; 0 to be called again. The fuse setting and the
    // target are the match's again afterwards.
    int32_t SimulateShot(AIShotTrial& trial);
    // The trial abandoned: its round out of play, no longer simulated.
    void EndSimulationShot();

    // The current weapon. Arming waits while a shot is under way and keeps the shotgun from
    // being re-armed (its second barrel thrown away) once it has fired, outside a tutorial.
    void SelectWeaponKind(int32_t kind);
    // Degrees: the current creature's rope aim while it uses the rope, else the held weapon's.
    float GetAimAngle() const;
    // The current creature's shown aim, which the HUD's aiming cursor follows; 0 without one.
    float GetPellumAimAngle() const;
    float GetPower() const;
    // The current creature's team's ammunition of the kind (nothing without team logic or a
    // current creature).
    void UseAmmo(int32_t kind);
    void AddAmmo(int32_t kind, int32_t count);

    // Settings and the target point.
    void CycleWeaponSetting();
    void ResetMagnetMode() { m_State.m_nMagnetMode = 0; }
    void ResetWeaponState();
    void SetTarget(const float* pPoint);
    void ClearTarget() { m_State.m_bTargetSet = 0; }
    bool IsTargetSet() const { return m_State.m_bTargetSet != 0; }
    void GetTargetPoint(float* pPoint) const;

    // The fuse countdown.
    void ShowCountdown() { m_State.m_bCountdownShown = 1; }
    void HideCountdown() { m_State.m_bCountdownShown = 0; }
    void SetCountdownPosition(float x, float y, float z);
    void SetCountdownValue(int32_t n) { m_State.m_nCountdownValue = n; }
    // RGBA packed A << 24 | B << 16 | G << 8 | R: red at 49 and below, green above.
    static uint32_t GetCountdownColour(int32_t value);

    // Resting members in play near the point woken: within the record radius + r.
    void WakeMinesNear(const float* pPoint, float radius) { WakeNear(kMines, kMaxMines, pPoint, radius); }
    void WakeMagnetsNear(const float* pPoint, float radius) { WakeNear(kMagnets, kMaxMagnets, pPoint, radius); }
    void WakeSentryGunsNear(const float* pPoint, float radius) { WakeNear(kSentryGuns, kMaxSentryGuns, pPoint, radius); }
    void WakeTotemsNear(const float* pPoint, float radius) { WakeNear(kTotems, kMaxTotems, pPoint, radius); }

    // The fires and flames: count flames thrown from the point in a fan 120 degrees wide about
    // the vertical, on the base velocity; every third from the first lives the short lifespan of
    // the code, the others the long one. With all 30 burning the one lit earliest is relit.
    void LightFires(int32_t count, const float* pPosition, const float* pVelocity, uint8_t lifespan);
    // The two lifespans in turns of a fire lifespan code: up to 100 both the code; above it the
    // long one the code - 100 and the short one 2, or 1 when the long one is at most 2.
    static uint32_t ShortLifespan(uint8_t code);
    static uint32_t LongLifespan(uint8_t code);
    void PauseGroundFlames();
    void RekindleGroundFlames();
    bool IsAnyFlameOnGround() const;

    // The meteor shower: 20 meteors, the first 2 s after the start, then one every 700 ms from
    // a free meteor whose explosion has ended, each at a random place above the landscape.
    static constexpr int32_t kShowerMeteors = 20;
    static constexpr uint32_t kShowerDelay = 2000, kMeteorInterval = 700;
    void StartMeteorShower(uint32_t time);
    void UpdateMeteorShower(uint32_t time);
    BaseSound* GetFlameLoop() const { return m_pFlameLoop.get(); }
    BaseSound* GetMeteorLoop() const { return m_pMeteorLoop.get(); }

    // May the current creature choose the kind now: its team has it and its state allows it.
    // False outside 0-48.
    bool CanUseWeapon(int32_t kind) const;
    // The team's part of that rule: ammunition, turn delay (unless ignored), caverns, the
    // shotgun's second barrel and the rope and jet pack already used this turn.
    bool IsAvailableToTeam(int32_t kind, bool ignoreDelay) const;
    // The held weapon or a round that fires on its own is still at work.
    bool IsWeaponActive() const;
    // For the turn logic: kWeaponFireBusy while the shot is still going off, otherwise
    // kWeaponFireRetreat when no shot is left and kWeaponFireApplying when no round of the
    // held weapon is left in play.
    uint32_t GetFireState() const;

    // The placement at the match start, on random surface points (the logic generator): n mines
    // laid and armed, each a dud by a 5 % chance when the scheme has duds; n neutral sentry guns,
    // each facing a random way; n magnets of random mode, none within 1.1 x the magnet range of
    // a mine (a magnet that finds no such point in 10 attempts is left out). A point that is
    // not found leaves its object out.
    void PlaceMines(uint32_t n);
    void PlaceSentryGuns(uint32_t n);
    void PlaceMagnets(uint32_t n);

    State m_State;
    QimPtr<Weapon> m_pWeapon;
    QimPtr<Round> m_pBazookaRound, m_pHomingRound, m_pGrenadeRound;

    // The tunables that other classes read.
    float m_fMagnetRange = 0, m_fMagnetStrength = 0;
    int32_t m_nMagnetHealth = 0;
    float m_fBunkerBusterParamA = 0;
    int32_t m_nBunkerBusterParamB = 0;
    int32_t m_nDrillTime = 0, m_nDrillParamA = 0, m_nDrillParamB = 0;
    float m_fDrillParamC = 0;
    float m_fSentryRange = 0, m_fSentrySpread = 0;
    int32_t m_nSentryBulletDamage = 0;
    float m_fSentryBulletPush = 0, m_fSentryTurnStep = 0, m_fSentryBlastRadius = 0;
    int32_t m_nSentryBlastDamage = 0;
    float m_fSentryBlastPush = 0;
    int32_t m_nSentryHealth = 0, m_nSentryAmmo = 0;
    float m_fBoomerangParam = 0;

    uint32_t m_anTurnDelay[WeaponKind::kKinds] = {};

private:
    struct Group {
        int32_t nKind;
        uint32_t uFirst, uCount;
    };
    static const Group s_aGroups[];
    static const Group* FindGroup(int32_t kind);
    // The pool entry of a kind with one round, -1 for the others.
    static int32_t SingleEntry(int32_t kind);

    Round* FirstFree(uint32_t first, uint32_t count) const;
    void WakeNear(uint32_t first, uint32_t count, const float* pPoint, float radius);
    // Makes the member by class id, initialised, a sleeping child, named.
    void AddPoolMember(uint32_t index, const GUID& clsid, int32_t nameIndex);
    void CreatePool();
    void UpdateCountdown();
    bool IsPoolMemberInPlay(uint32_t index) const;
    // The held weapon's shotgun, uzi, super bunker buster or gas pump round is still in play.
    bool IsHeldRoundAtWork() const;
    // The trial round of the kind without waking or retiring anything.
    Round* FindTrialRound(int32_t kind) const;

    QimPtr<CollidableEntity> m_apPool[kPoolSize];
    WeaponInfo m_aWeaponInfo[WeaponKind::kWeapons];
    Round* m_pTrialRound = nullptr;
    // The meteor at the position (0-20) may fall again: out of play, its explosion over.
    bool IsMeteorFree(uint32_t position, uint32_t time) const;
    void EndMeteorShower();

    QimPtr<BaseSound> m_pFlameLoop, m_pMeteorLoop;
    QimPtr<XTextInstance> m_pCountdownText;
};

// The one weapon manager (null while none lives).
extern WeaponMan* g_pWeaponMan;

inline WeaponMan* WeaponMan::GetInstance() { return g_pWeaponMan; }
