// Survival's waves and kill commentary: after each turn in which computer pellums died the turn
// logic asks which messages to show and how each dead pellum comes back. The once-per-match
// flags live in the match state (the turn logic's miscellaneous data and its wave flags), so
// the caller lends them for the call and they travel in snapshots.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SurvivalWave {
    // The computer team's Control and the respawn health of this wave.
    uint32_t uControl;
    uint32_t uHealth;
    // 0 before the first wave, else 1 to 4; its announcement text (null for 0).
    uint32_t uWave;
    const char* pText;
};

struct SurvivalMessage {
    // A text key, or the finished score line when bKey is false.
    std::string sText;
    bool bKey;
    // 0 commentary, 1 announcement.
    uint32_t uStyle;
};

class SurvivalWaves {
public:
    // Indices of the once-per-match message flags.
    enum MessageFlag : uint32_t {
        kDoubleKill = 0,
        kTripleKill = 1,
        kMultiKill = 2,
        kFirstBlood = 3,
        kPunchersChance = 4,
        kSurvivor = 5,
        kCastaway = 7,
        kTenKillStreak = 8,
        kTwentyKillStreak = 9,
        kThirtyKillStreak = 10,
        kUltraDamage = 11,
    };
    static constexpr uint32_t kMessageFlags = 13;
    static constexpr uint32_t kWaves = 4;

    // pMessageFlags: 13 flags; pWaveFlags: 4 (waves 1 to 4 announced).
    SurvivalWaves(uint8_t* pMessageFlags, uint8_t* pWaveFlags) : m_pFlags(pMessageFlags), m_pWaveFlags(pWaveFlags) {}

    // The wave of a human kill count.
    static SurvivalWave GetWave(uint32_t kills);

    // Commentary on the n computer pellums that died this turn. The score line follows it,
    // made once the commentary's feats count in the score.
    void CountKills(uint32_t n, bool firstCreatureAt200, bool currentIsComputer, uint32_t punchersCounter,
                    uint32_t survivalMs, std::vector<SurvivalMessage>& out);
    static SurvivalMessage ScoreLine(int32_t score);

    // One dead computer pellum: true with *pWave when it comes back now. A kill-streak message
    // keeps it dead for this call; the next turn finds it dead again and brings it back.
    bool Respawn(uint32_t kills, int32_t damage, SurvivalWave* pWave, std::vector<SurvivalMessage>& out);

private:
    // True the first time only.
    bool Once(uint32_t flag);

    uint8_t* m_pFlags;
    uint8_t* m_pWaveFlags;
};
