// Counts what happens in a match and, once it is over, turns the counts into the awards of
// the results screen: up to four creature awards and three team awards. Creature, weapon and
// turn code add to the turn counters through g_pStatsMan while a turn runs; the turn rules
// reset them at the start of a turn and fold them into the current creature at its end.
#pragma once
#include "game/framework/BaseManager.h"
#include "game/framework/input/PadState.h"

QIM_DECLARE_GUID(CLSID_StatsMan);

struct StatAward {
    uint32_t kind;      // 0 creature, 1 team
    uint32_t category;  // kNoStat when empty
    uint32_t index;     // creature or team index; kNoStat when nobody has won
    uint32_t value;
    uint32_t score;     // the weighted value the awards are sorted by
};

class StatsMan : public BaseManager {
    QIM_DECLARE_CLASS(StatsMan)
public:
    static constexpr uint32_t kNoStat = 0xFFFFFFFFu;
    // The start of the fewest-kind team category 3; also a score that weighting keeps.
    static constexpr uint32_t kFewestStart = 0xFFFFFFFEu;
    static constexpr uint32_t kTurnStatCount = 20;
    // Turn counter 18: every damage added to a collidable entity, amount 0 included.
    static constexpr uint32_t kHitsStat = 18;
    static constexpr uint32_t kCreatureCategories = 17;
    static constexpr uint32_t kTeamCategories = 5;
    static constexpr uint32_t kShownCreatureAwards = 4;
    static constexpr uint32_t kShownTeamAwards = 3;
    static constexpr uint32_t kDismissDelay = 300;  // ms
    static constexpr int32_t kFirstDamageSpeech = 15;
    static constexpr uint32_t kDismissCheat = 13;

    static constexpr uint32_t kFlagComputed = 1;
    static constexpr uint32_t kFlagSpeechPlayed = 2;
    static constexpr uint32_t kFlagShown = 4;
    static constexpr uint32_t kFlagDismissed = 8;

    // The text keys: entry 0 unused, 1-5 the team categories, 6-22 the creature categories.
    static const char* const kStatKeys[1 + kTeamCategories + kCreatureCategories];

    // The counters of the turn in progress, with the guard words around them.
    struct State {
        uint32_t uGuardBefore;
        uint32_t m_TurnStats[kTurnStatCount];
        uint32_t uGuardAfter;
    };

    StatsMan();
    ~StatsMan();

    uint32_t Update(uint32_t gameTime) override;
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    void ResetTurnStats();
    void EndTurn();
    void ShowEndOfMatchStats();
    void ComputeAwards();
    void ScoreAwards();

    uint32_t* TurnStats() { return m_State.m_TurnStats; }

    State m_State;
    StatAward m_CreatureAwards[kCreatureCategories];
    StatAward m_TeamAwards[kTeamCategories];
    StatAward m_Awards[kCreatureCategories + kTeamCategories];
    uint32_t m_NumCreatureAwards = 0;
    uint32_t m_NumTeamAwards = 0;
    uint32_t m_uFlags = 0;
    uint32_t m_uShownTime = 0;
    PadState m_MenuPad;

private:
    void ResetAwards();
};

// The one statistics manager of the match (null while none lives).
extern StatsMan* g_pStatsMan;
