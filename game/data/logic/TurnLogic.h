// The referee of a match: runs the turns state by state on the 20 ms tick (crate drops and
// wind before a turn, the hot seat, the turn with its timers, the weapon coming to rest,
// retreat time, deaths, the after-turn effects, the hand-over to the next creature) and decides
// when the match is over and what it did to the profile. It owns the match's team logic. Its
// members from the state to the flag word are one state block of every game snapshot; the
// logic reads only pads, the logic random generator and its own state, so the same pads give
// the same match, and the same block bytes, on every device.
#pragma once
#include "game/data/logic/TargetMarker.h"
#include "game/framework/BaseEntity.h"
#include "game/framework/input/PadState.h"
#include "game/match/GameSnapshot.h"

QIM_DECLARE_GUID(CLSID_TurnLogic);

class Pellum;
class TeamLogic;

enum TurnState : uint32_t {
    kTurnNone = 0,
    kTurnMatchStart = 1,
    kTurnPlaceObjects = 2,
    kTurnPreTurn = 3,
    kTurnHotSeat = 4,
    kTurnInTurn = 5,
    kTurnTargeting = 6,
    kTurnWeaponFired = 7,
    kTurnRetreatTime = 8,
    kTurnApplyingWeapon = 9,
    kTurnEndingTurn = 10,
    kTurnReplay = 11,
    kTurnPostTurn = 12,
    kTurnHandingOver = 13,
    kTurnMatchOver = 14,
    kTurnResults = 15,
    kTurnAsyncObserve = 16,
};

// Bits of the flag word.
constexpr uint32_t kTurnWeaponPanelOpen = 1u << 0;
constexpr uint32_t kTurnFollowRetreat = 1u << 1;
constexpr uint32_t kTurnTargetConfirmed = 1u << 2;
constexpr uint32_t kTurnIdleSpeechSaid = 1u << 3;
constexpr uint32_t kTurnHurrySpeechSaid = 1u << 4;
constexpr uint32_t kTurnIdleHintsShown = 1u << 5;
constexpr uint32_t kTurnSuddenDeath = 1u << 6;
constexpr uint32_t kTurnTargetingPending = 1u << 7;
constexpr uint32_t kTurnReplayRecording = 1u << 8;
constexpr uint32_t kTurnGoldenDonkeyArmed = 1u << 9;
constexpr uint32_t kTurnGoldenDonkeyUsed = 1u << 10;

// The panel team that shows the current team's own weapons; any other is a team to steal from.
constexpr uint32_t kPanelOwnTeam = 0xFFFF;

// Kinds of the stamp queue.
constexpr uint8_t kStampGirder = 0;
constexpr uint8_t kStampBoomerang = 1;
constexpr uint8_t kStampEmpty = 2;

// A turn-based match's hand-over: the turn just ended was this device's and must be sent, the
// match is over, its results have been seen, a lost login has been handled; and the failed
// sends. Outside the state block: the match's screens and files are not restored.
struct AsyncHandOver {
    bool bTurnPending = false;
    bool bMatchOver = false;
    bool bResultsDone = false;
    bool bAbortHandled = false;
    int32_t nFailedSends = 0;
};

class TurnLogic : public BaseEntity {
    QIM_DECLARE_CLASS(TurnLogic)
public:
    static constexpr uint32_t kMaxStamps = 50;
    static constexpr uint32_t kMaxCrateSpots = 16;

    // A byte column has three padding bytes per entry; a float column none.
    struct FloatEntry {
        uint32_t aReserved[2];
        float value;
    };
    struct ByteEntry {
        uint32_t aReserved[2];
        uint8_t value;
        uint8_t aPadding[3];
    };
    struct FloatColumn {
        FloatEntry entries[kMaxStamps];
        uint32_t aReserved[2];
    };
    struct ByteColumn {
        ByteEntry entries[kMaxStamps];
        uint32_t aReserved[2];
    };
    static_assert(sizeof(FloatColumn) == 608 && sizeof(ByteColumn) == 608);

    struct State {
        uint32_t uReserved0;
        uint32_t uState;
        uint32_t aReserved1[2];
        uint32_t uSubState;
        uint32_t aReserved2[2];
        uint32_t uDeathStep;
        uint32_t aReserved3[2];
        uint32_t uTickArgument;
        uint32_t aReserved4[5];
        float fWind;
        uint32_t aReserved5[5];
        float fRoundTime;
        uint32_t aReserved6[2];
        int32_t nSecondHealthCounter;
        uint32_t aReserved7[2];
        int32_t nHealthCounter;
        uint32_t aReserved8[2];
        uint32_t uTurnTime;
        uint32_t aReserved9[2];
        int32_t nCurrentPlayerId;
        uint32_t aReserved10[2];
        int32_t nCurrentCreature;
        uint32_t aReserved11[2];
        int32_t nNextToDie;
        uint32_t aReserved12[2];
        float vTarget[3];
        uint32_t aReserved13[2];
        uint32_t uTurnCount;
        uint32_t aReserved14[2];
        uint32_t uAfterTurnStep;
        uint32_t aReserved15[2];
        uint32_t uIdleTime;
        uint32_t aReserved16[2];
        uint32_t uIdleSpeechTime;
        uint32_t aReserved17[2];
        float fReticleScale;
        uint32_t aReserved18[2];
        float fElapsedTime;
        uint32_t aReserved19[2];
        float fPanSpeedX, fPanSpeedY;
        uint32_t aReserved20[3];
        uint8_t bTapFlag;
        uint8_t aPadding0[3];
        uint32_t aReserved21[2];
        uint8_t bTargetValid;
        uint8_t aPadding1[3];
        uint32_t aReserved22[2];
        uint8_t bTouchHeld;
        uint8_t aPadding2[3];
        uint32_t uReserved23;
        FloatColumn stampX, stampY;
        ByteColumn stampShape, stampKind;
        uint32_t uReserved24;
        uint8_t uStampCount;
        uint8_t aPadding3[3];
        uint32_t aReserved25[2];
        uint32_t uFlags;
        uint32_t uReservedEnd;
    };
    static_assert(sizeof(State) == 2772);

    TurnLogic();
    ~TurnLogic();
    static TurnLogic* GetInstance() { return s_pInstance; }

    uint32_t Update(uint32_t tick) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    // What the rest of the game reads.
    uint32_t GetState() const { return m_State.uState; }
    uint32_t GetSubState() const { return m_State.uSubState; }
    uint32_t GetFlags() const { return m_State.uFlags; }
    bool IsWeaponPanelOpen() const { return (m_State.uFlags & kTurnWeaponPanelOpen) != 0; }
    float GetWind() const { return m_State.fWind; }
    float GetRoundTime() const { return m_State.fRoundTime; }
    float GetElapsedTime() const { return m_State.fElapsedTime; }
    uint32_t GetTurnTime() const { return m_State.uTurnTime; }
    uint32_t GetTurnCount() const { return m_State.uTurnCount; }
    int32_t GetCurrentCreature() const { return m_State.nCurrentCreature; }
    int32_t GetCurrentPlayerId() const { return m_State.nCurrentPlayerId; }
    float* GetTargetPoint() { return m_State.vTarget; }
    const float* GetTargetPoint() const { return m_State.vTarget; }
    float GetTurnTimeSeconds() const { return static_cast<float>(m_State.uTurnTime / 1000 + 1); }
    bool IsQuiet() const { return m_uReplayStep == 0 || m_uReplayStep == 4; }
    TeamLogic* GetTeamLogic() const { return m_pTeamLogic; }

    void EndingTurn();
    void AddTurnHealthChange(int32_t amount, bool second);
    void QueueGirder(uint8_t shape, float x, float y) { QueueStamp(kStampGirder, shape, x, y); }
    void QueueBoomerangShape(uint8_t shape, float x, float y) { QueueStamp(kStampBoomerang, shape, x, y); }
    void OnAllPlayersLeft() {}

    // The input values of a tick for the creatures (with the weapons) and the statistics: the
    // incoming flags with bit 0 (blocked) set or cleared by the state.
    struct InputRoute {
        uint32_t uCreatures, uStats;
    };
    static InputRoute RouteInput(uint32_t state, bool computerPellum, uint32_t flags);

    // The weapon panel and the Dodeda Zaziru.
    void OpenWeaponPanel(uint32_t team);
    void CloseWeaponPanel();
    static uint32_t GetPanelTeam() { return s_uPanelTeam; }
    // False without the save store; the fraction 0 to 1 of the period gone since the last use.
    bool IsGoldenDonkeyCharged(float* pFraction) const;
    void ArmGoldenDonkey();
    void UseGoldenDonkey();
    bool HasUsedGoldenDonkey() const;
    bool HasSkippedWithGoldenDonkey() const;
    // The clock the recharge reads, in seconds since 1970 (tests set their own; null restores
    // the device clock).
    using WallClock = double (*)();
    static void SetWallClock(WallClock pfnClock);
    // Whether the current weapon may be aimed at the point: Marked For Death and Steal need a
    // creature near it, Teleport free room.
    bool IsTargetValid(const float* pTarget) const;

    // Between turns.
    void PreTurn();
    void TurnHandingOver();
    // The instant replay: whether the turn just played is worth one (state 11), and its steps,
    // run every tick while one is under way.
    bool WantsReplay() const;
    void DecideReplay();
    void UpdateReplay();
    // Stop and restart everything that moves while a turn-based hot seat waits for the player;
    // the game clock is put back to where the freeze stopped it.
    void FreezeWorld();
    void UnfreezeWorld();
    // The hand-over tick (state 13) and, in a turn-based match, the wait for the opponent.
    void TickHandingOver();
    void TickLocalTurnFiles();
    void AsyncObserve();
    // A turn-based match whose game-service login is lost ends through the abort screen; true
    // when that takes this tick.
    bool TickAsyncAbort();
    void EndMatch();
    uint32_t GetMatchStats(uint32_t team) const;
    // Survival: after a turn in which computer pellums died, the commentary and score, and each
    // dead computer pellum brought back by the wave of the human team's kills.
    void CountSurvivalKills();
    void RespawnSurvivalPellum(Pellum* pPellum);

    State m_State;
    // Network debugging: after each tagged state change a snapshot's checksums are printed, so
    // that two devices' logs show where their matches part.
    uint8_t m_bNetTag = 0;
    int32_t m_nTagTicks = 0;
    const char* m_pTagText = "";
    GameSnapshot m_NetSnapshot;
    // This tick's pad of the turn owner [0], the merged front-end pads [1] and the four
    // front-end pads they merge [2..5].
    PadState m_Pads[6];
    // The markers of the targeting; presentation, rebuilt by the next targeting.
    TargetMarker m_Reticule{"newreticule"};
    TargetMarker m_Reticle{"Reticle"};
    TargetMarker m_Bombs{"BombsDropping"};
    uint32_t m_uReplayStep = 0;
    // The end of the turn, put back when the replay ends; and the touched ticks still allowed.
    GameSnapshot m_ReplaySnapshot;
    int32_t m_nReplaySkipCountdown = 3;
    // The game clock when the world was frozen, while it is.
    uint32_t m_uFrozenClock = 0;
    bool m_bWorldFrozen = false;
    static constexpr float kReplaySpeed = 0.6f;
    // Survival's waves 1 to 4 announced in this match.
    uint8_t m_aWaveMessagesShown[4] = {};

    static constexpr int32_t kMaxFailedSends = 6;
    static inline AsyncHandOver s_HandOver;
    // A local hand-over whose turn files are not written within this many ticks (one second)
    // goes on without them; the ticks it has tried so far.
    static constexpr uint32_t kMaxTurnFileTicks = 50;
    uint32_t m_uTurnFileTicks = 0;

private:
    void QueueStamp(uint8_t kind, uint8_t shape, float x, float y);
    void MatchStartTick();
    void StartSuddenDeath();
    void UpdateTimers();
    // Whether the match is decided by the teams left (false without team logic).
    bool IsMatchDecided() const;
    void CheckTurnEnd();
    void HotSeat();
    void HotSeatTick();
    void InTurn();
    void InTurnTick();
    void StartTargeting();
    void TargetingTick();
    void HandleTargetingInput();
    void HandleWeaponPanelInput();
    void ShowBombDirection();
    // Whether the panel or the Dodeda Zaziru may come up for the creature and its weapon now.
    bool CanChangeWeapon() const;
    void ReleaseMarkers();
    void SetTargetFromTouch(const int8_t* pAnalogue);
    void WeaponFired();
    void RetreatTime();
    void RetreatTimeTick();
    void ApplyingWeapon();
    void EndingTurnTick();
    void DeathSequence();
    void PostTurn();
    void CameraFollow(Pellum* pPellum);
    void RoundDownRoundTime();
    uint32_t RetreatTimeOf(int32_t weaponKind) const;
    void Enter(uint32_t state, uint32_t subState);
    // Debug output of a network match only; changes nothing else.
    void NetTag(const char* pName);

    TeamLogic* m_pTeamLogic = nullptr;  // a child task; the tree holds it

    static inline TurnLogic* s_pInstance = nullptr;
    static inline uint32_t s_uPanelTeam = kPanelOwnTeam;
};
