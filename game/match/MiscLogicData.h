// The values the turn logic and the weapons keep across turns, as one entity so that they
// travel with every game-state snapshot. While it exists the game-setup store points at it.
#pragma once
#include "game/framework/BaseEntity.h"

QIM_DECLARE_GUID(CLSID_MiscLogicData);

class MiscLogicData : public BaseEntity {
    QIM_DECLARE_CLASS(MiscLogicData)
public:
    static constexpr uint32_t kMembers = 19;
    // Members 0 to 5 hold words, 6 to 18 a byte flag (then 3 spare bytes).
    static constexpr uint32_t kWordMembers = 6;
    // The words: the human turn time and the survival time (ms), the accumulated speed bonus,
    // the fast turns, the crates collected and the puncher's-chance counter. The flags are the
    // match's feats (member kFirstFeat + feat type), each also its once-per-match message.
    static constexpr uint32_t kTurnTime = 0;
    static constexpr uint32_t kSurvivalTime = 1;
    static constexpr uint32_t kSpeedBonus = 2;
    static constexpr uint32_t kFastTurns = 3;
    static constexpr uint32_t kCratesCollected = 4;
    static constexpr uint32_t kPunchersChanceCount = 5;
    static constexpr uint32_t kFirstFeat = 6;
    // The block is saved whole, guard words and spare bytes included: a lone word, then 18
    // entries of two guard words and a value, and a last guard word.
    struct State {
        uint32_t uGuard;
        uint32_t uWord;
        struct Entry {
            uint32_t uGuard;
            uint32_t uGuard2;
            uint32_t uValue;
        } entries[kMembers - 1];
        uint32_t uGuardEnd;
    };
    static_assert(sizeof(State) == 228);

    MiscLogicData();
    ~MiscLogicData();

    void Init() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    // Member 0 is the lone word; members 1 to 5 the word entries.
    uint32_t& Word(uint32_t member) { return member == 0 ? m_State.uWord : m_State.entries[member - 1].uValue; }
    // Members 6 to 18.
    uint8_t& Flag(uint32_t member) { return *reinterpret_cast<uint8_t*>(&m_State.entries[member - 1].uValue); }

    State m_State;
};

// Whether the user's own music is playing; no system music player exists on this platform.
bool IsIPodMusicPlaying();
