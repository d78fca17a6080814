// The match-level task: it holds the match's state and network players, settles who plays,
// picks the welcome message, restarts a match on play-again and answers the wind and clock
// questions of the rest of the game.
#pragma once
#include <string>
#include <vector>

#include "BaseEntity.h"

QIM_DECLARE_GUID(CLSID_GameLogic);

class NetworkMan;
class tNetPlayer;

enum GameLogicState : uint32_t {
    kGameLogicIdle = 0,
    kGameLogicWaitLandscape = 1,
    kGameLogicRestartWait = 2,
    kGameLogicRestartClear = 3,
    kGameLogicWaitPlayers = 4,
    kGameLogicCreateWorld = 5,
    kGameLogicMessage = 6,
    kGameLogicRunning = 7,
};

struct GameLogicNetPlayer {
    uint32_t uId;
    uint32_t aReserved[6];
    uint32_t aReservedFloats[2];  // never set past the constructor's guard words
};
static_assert(sizeof(GameLogicNetPlayer) == 36);

class GameLogic : public BaseEntity {
    QIM_DECLARE_CLASS(GameLogic)
public:
    static constexpr uint32_t kMaxNetPlayers = 4;

    struct State {
        uint32_t uReserved;
        uint32_t m_eState;
        uint32_t aReserved[3];
        GameLogicNetPlayer m_NetPlayers[kMaxNetPlayers];
    };
    static_assert(sizeof(State) == 164);

    GameLogic();
    ~GameLogic();

    void Init() override;
    uint32_t Update(uint32_t gameTime) override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    void RestartMatch();
    bool IsInStateSeven() const { return m_State.m_eState == kGameLogicRunning; }
    uint32_t GetState() const { return m_State.m_eState; }

    // Each from the turn logic, else the running tutorial, else 0.
    static float GetWind();
    static float GetTurnTimeLeft();
    static float GetRoundTimeLeft();
    // 0 without turn logic.
    static float GetElapsedTime();

    // The network players of the match being started, by descending id, at most four; the
    // records take their ids, or on a restart keep those still in the session.
    std::vector<tNetPlayer*> SettleNetPlayers(const NetworkMan& net);
    static std::string GetNetTeamName(const tNetPlayer& player);

    // The welcome of the first challenge of each campaign theme; null for any other.
    static const char* GetWelcomeKey(uint32_t challenge);
    // The welcome text followed by the begin-game text, two line breaks between them.
    static std::string GetWelcomeText(const char* pWelcomeKey);

    State m_State;
    NetworkMan* m_pNetworkMan = nullptr;
    // Each team's results over the rounds of a series, which the turn logic adds to.
    struct TeamStats {
        uint32_t uRoundsPlayed, uWins, uDraws, uKills, uLosses;
    };
    TeamStats m_TeamStats[kMaxNetPlayers] = {};
};

// The one match logic (null outside a match).
extern GameLogic* g_pGameLogic;
