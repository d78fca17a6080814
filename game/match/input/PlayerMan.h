// Holds the four match players and the four front-end players, routes every raw pad to the
// players it is addressed to, exchanges the turn player's pads with the network peer, records
// the pads of turn-based turns, feeds the replay recorder and then hands the tick's input to
// the task tree. Tasks read their pads through it, with the edges computed once per tick.
#pragma once
#include "game/framework/BaseManager.h"
#include "game/framework/input/Player.h"
#include "net/session/tNetDataGramPadState.h"

QIM_DECLARE_GUID(CLSID_PlayerMan);

class PlayerMan : public BaseManager {
    QIM_DECLARE_CLASS(PlayerMan)
public:
    static constexpr uint32_t kPlayers = 4;
    static constexpr uint32_t kAsyncPadCapacity = 2500;
    static constexpr uint8_t kBroadcast = 255;

    PlayerMan();
    ~PlayerMan();

    void Init() override;
    uint32_t Update(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }

    // Delivers the record to every player of its source with the pad id (255: all of them),
    // each copy carrying the receiving player's serial.
    void InjectPadState(uint8_t id, const RawPadState& record);
    void ReadPad(Player* pPlayer, PadState* pOut, uint32_t mode);
    void ReadGamePad(PadState* pOut, uint32_t mode, uint32_t serial) { ReadPad(GetPlayer(serial), pOut, mode); }
    void ReadMenuPad(PadState* pOut, uint32_t mode, uint32_t serial) { ReadPad(GetMenuPlayer(serial), pOut, mode); }
    // The match player with the serial, or null.
    Player* GetPlayer(uint32_t serial) const;
    Player* GetMenuPlayer(uint32_t serial) const;
    Player* GetMatchPlayer(uint32_t index) const { return index < kPlayers ? m_pMatchPlayers[index] : nullptr; }

    void ResetMatchPlayers();
    // Only the match player with the serial records; the turn logic calls it at a turn start.
    void SetRecordingPlayer(uint32_t serial);
    void SetReplayFlags(bool on);
    void ClearAsyncPadBuffer();
    const tNetDataGramPadState* GetAsyncPadBuffer(uint32_t* pCount) const;

    uint32_t GetTick() const { return m_uTick; }
    int32_t GetNetTurnPlayer() const { return m_nNetTurnPlayer; }
    // The pad id that local match players are given.
    uint32_t GetLocalPadId() const { return m_uLocalPadId; }

private:
    void ExchangeNetworkPads();
    void RecordAsyncPads();
    void Broadcast(uint8_t source, uint8_t serial, uint32_t buttons, const int8_t* pAnalogue);

    int32_t m_nNetTurnPlayer = -1;
    uint32_t m_uLastSentButtons = 0;
    int8_t m_aLastSentAnalogue[kPadAnalogueCount] = {};
    uint32_t m_uTick = 0;
    tNetDataGramPadState m_AsyncPads[kAsyncPadCapacity];
    uint32_t m_uAsyncPadCount = 0;
    Player* m_pMatchPlayers[kPlayers] = {};     // each holds a reference
    Player* m_pFrontendPlayers[kPlayers] = {};  // each holds a reference
    uint32_t m_uLocalPadId = 0;
};

// The one player manager (null while none lives).
extern PlayerMan* g_pPlayerMan;
