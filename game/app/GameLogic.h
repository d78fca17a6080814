// The match-level task: it holds the match's state and network players, settles who plays,
// picks the welcome message, restarts a match on play-again and answers the wind and clock
// questions of the rest of the game.
#pragma once
#include <string>
#include <vector>

#include "game/framework/BaseEntity.h"
#include "game/match/MatchLink.h"

QIM_DECLARE_GUID(CLSID_GameLogic);

class GameData;
class LandscapeScreen;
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

class GameLogic : public BaseEntity, public MatchLink {
    QIM_DECLARE_CLASS(GameLogic)
public:
    struct State {
        uint32_t uReserved;
        uint32_t m_eState;
        uint32_t m_uPlacementSalt;
        uint32_t aReserved[2];
        GameLogicNetPlayer m_NetPlayers[kMaxNetPlayers];
    };
    static_assert(sizeof(State) == 164);

    GameLogic();
    ~GameLogic();

    // Zeroes the network players' records and creates the world.
    void Init() override;
    uint32_t Update(uint32_t gameTime) override;
    // To the turn logic, the running tutorial and the landscape screen, each when it exists.
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    void Shutdown() override {}
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    uint32_t GetPlacementSalt() const override { return m_State.m_uPlacementSalt; }

    void RestartMatch();
    // Every child stops but the camera, water, background and HUD managers; Resume wakes all.
    void SuspendMatch();
    void ResumeMatch();
    bool IsInStateSeven() const { return m_State.m_eState == kGameLogicRunning; }
    uint32_t GetState() const { return m_State.m_eState; }

    // Each from the turn logic, else the running tutorial, else 0.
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

    // Process-wide, never cleared: the practice message and the survival intro show once a run.
    static inline uint8_t s_bPracticeShown = 0;
    static inline uint8_t s_bSurvivalIntroShown = 0;

    State m_State;
    LandscapeScreen* m_pLandscapeScreen = nullptr;  // the child while it exists
    NetworkMan* m_pNetworkMan = nullptr;
    uint8_t m_bGeneratingLandscape = 0;

private:
    // The world: activity, collisions, background, landscape, explosions, camera, and the
    // landscape screen for a generated landscape; state 1.
    void CreateWorld();
    // A child made by class id, initialised and added; null when the class is missing.
    TaskObject* AddChild(const GUID& clsid);
    bool IsLandscapeReady() const;
    // Practice and state 1: on to the players once the landscape is ready or the peers wait.
    void ContinueToPlayers();
    void WaitingNetworkPlay();
    void WaitMessage();
    void ShowMessage(const std::string& text);
    // False when a network match has no set-up to play (the match is left).
    bool BuildMatchTeams();
    // The session's teams into its set-up, which becomes the current one.
    bool BuildNetworkTeams(NetworkMan& net);
    // The actors, the rules and the HUD; the recording or the replay; state 7.
    void StartMatch();
};

// The one match logic (null outside a match).
extern GameLogic* g_pGameLogic;
