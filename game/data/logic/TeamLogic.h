// The teams of one match: which creatures belong to which team, which teams are allied, whose
// turn comes next, each side's health, which teams are still in play, every team's ammunition,
// the leader and the winner. A child of the turn logic; its records are one state block of
// every game snapshot, so its bytes are the same on every device.
#pragma once
#include "game/framework/BaseEntity.h"

QIM_DECLARE_GUID(CLSID_TeamLogic);

class Pellum;
class tNetPlayer;

class TeamLogic : public BaseEntity {
    QIM_DECLARE_CLASS(TeamLogic)
public:
    static constexpr uint32_t kMaxTeams = 4;
    static constexpr uint32_t kMaxPellums = 4;
    static constexpr uint32_t kMaxAllianceTeams = 3;
    static constexpr uint32_t kNumWeapons = 49;
    static constexpr uint32_t kNumDances = 8;

    struct TeamRecord {
        uint32_t aReserved[2];
        uint32_t auPellums[kMaxPellums];  // creature manager indices; unused slots keep the fill
        uint32_t uCount;
        int32_t nRotation;  // the slot that played last, -1 at set-up
        uint32_t uStatus;   // 0 in play, 1 out
        uint32_t uPlayerId;
        uint32_t uAlliedGroup;
        uint32_t uHealth;
        uint32_t uEnemyHealth;
        uint32_t uTurnsTaken;
        uint8_t bComputer;
        uint8_t bVictorySaid;  // the winner's line at the dance was said; zeroed at set-up
        uint8_t aPadding[2];   // keep the fill
        int32_t anAmmo[kNumWeapons];  // -1 unlimited
        uint32_t uVictoryDance;
    };
    static_assert(sizeof(TeamRecord) == 260);

    struct AllianceRecord {
        uint32_t uCount;
        uint32_t auTeams[kMaxAllianceTeams];
        uint32_t uPosition;  // the slot of the team that played last
        uint32_t aReserved[2];
    };
    static_assert(sizeof(AllianceRecord) == 28);

    // A match field with the two reserved words that follow it.
    struct Field {
        uint32_t uValue;
        uint32_t aReserved[2];
    };

    struct State {
        TeamRecord teams[kMaxTeams];
        uint32_t aReserved[4];
        AllianceRecord alliances[kMaxTeams];
        uint32_t uReserved;
        Field teamCount, livingAlliances, livingHumanTeams, currentAlliance, allianceSlots, computerCursor,
            humanToggle, leader, winner;
        uint32_t uInitialComputerHealth;
        uint32_t uReservedEnd;
    };
    static_assert(sizeof(State) == 1288);

    TeamLogic();
    ~TeamLogic();
    static TeamLogic* GetInstance() { return s_pInstance; }

    uint32_t Update(uint32_t) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    // From the current set-up of the game-setup store; once per match.
    void SetupTeams();
    void UpdateTeamStatus();
    // Moves on to the next team and its next creature: a creature manager index, or -1.
    int32_t GetNextPellum();
    int32_t GetCurrentPlayerId() const;
    // The player id of team n; -1 past the teams.
    int32_t GetTeamPlayerId(uint32_t n) const { return Team(n) ? static_cast<int32_t>(Team(n)->uPlayerId) : -1; }
    // The network player who plays team n; null without the network manager or that player.
    const tNetPlayer* GetTeamNetPlayer(uint32_t n) const;

    // Queries of team n.
    bool IsTeamAI(uint32_t n) const { return Team(n) && Team(n)->bComputer; }
    uint32_t GetTeamHealth(uint32_t n) const { return Team(n) ? Team(n)->uHealth : 0; }
    uint32_t GetEnemyHealth(uint32_t n) const { return Team(n) ? Team(n)->uEnemyHealth : 0; }
    uint32_t GetTurnsTaken(uint32_t n) const { return Team(n) ? Team(n)->uTurnsTaken : 0; }
    uint32_t GetNumPellums(uint32_t n) const { return Team(n) ? Team(n)->uCount : 0; }
    uint32_t GetPellumIndex(uint32_t n, uint32_t j) const { return m_State.teams[n].auPellums[j]; }
    uint32_t GetVictoryDance(uint32_t n) const { return Team(n) ? Team(n)->uVictoryDance : 0; }
    uint32_t GetAlliedGroup(uint32_t n) const { return Team(n) ? Team(n)->uAlliedGroup : 0; }
    uint32_t GetNumDeadPellums(uint32_t n) const;
    uint32_t GetAIHealth() const;
    uint32_t GetInitialAIHealth() const { return m_State.uInitialComputerHealth; }
    uint32_t GetNumLivingAIPellums() const;
    uint32_t GetNumAlliances() const;
    bool HasSharedAlliance() const;
    bool AreEnemies(const Pellum* pA, const Pellum* pB) const;
    Pellum* GetFirstEnemy(const Pellum* pPellum) const;
    uint32_t GetTeamColourIndex(uint32_t n) const;
    int32_t GetPlayerIdOfPellum(const Pellum* pPellum) const;
    // The team whose slots hold the creature manager index, or -1.
    int32_t FindTeamOfPellum(uint32_t pellum) const;

    int32_t GetAmmo(uint32_t n, uint32_t w) const;
    void UseAmmo(uint32_t n, uint32_t w);
    void AddAmmo(uint32_t n, uint32_t w, int32_t k);
    void SurrenderTeam(uint32_t n);
    // The winner's victory line is said once a match: the winning team's byte marks it.
    bool IsVictorySaid() const;
    void SetVictorySaid();

    // Trophy events of the creatures and weapons.
    void ReportDamage(const Pellum* pDamaged, const Pellum* pCurrent, uint32_t amount) const;
    void ReportKill(const Pellum* pVictim, const Pellum* pKiller) const;
    void ReportPellumEvent(const Pellum* pPellum, uint32_t kind) const;
    void ReportCrateCollected(const Pellum* pPellum) const;
    void ReportMineUsed(const Pellum* pPellum) const;
    void ReportBarrelExploded(const Pellum* pCurrent) const;

    uint32_t GetNumTeams() const { return m_State.teamCount.uValue; }
    uint32_t GetLivingAlliances() const { return m_State.livingAlliances.uValue; }
    uint32_t GetLivingHumanTeams() const { return m_State.livingHumanTeams.uValue; }
    uint32_t GetCurrentAlliance() const { return m_State.currentAlliance.uValue; }
    int32_t GetWinner() const { return static_cast<int32_t>(m_State.winner.uValue); }
    uint32_t GetLeader() const { return m_State.leader.uValue; }

    State m_State;

private:
    const TeamRecord* Team(uint32_t n) const { return n < m_State.teamCount.uValue && n < kMaxTeams ? &m_State.teams[n] : nullptr; }
    bool NextTeam();
    // The trophy slot of the creature's player, or -1 when the event is not reported.
    int32_t TrophySlot(const Pellum* pPellum) const;

    static inline TeamLogic* s_pInstance = nullptr;
};
