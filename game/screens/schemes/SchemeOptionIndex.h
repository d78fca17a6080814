// The fixed value lists of the scheme editor's five rule options and the translation of a
// scheme's stored values into positions in them: a stored value is found by exact equality
// (floats included), and one that is not in its list gives position 0. The one instance is made
// and registered by the game-setup store at start-up; the editor reaches it through GetInstance.
#pragma once
#include <cstdint>

class SchemeData;

class SchemeOptionIndex {
public:
    // The random mine fuse: all 32 bits set, as the built-in schemes store it.
    static constexpr uint32_t kRandomMineTime = 0xFFFFFFFFu;
    static constexpr uint32_t kRoundsToWin[] = {1, 3, 5};
    static constexpr float kTurnTimes[] = {15.0f, 20.0f, 30.0f, 45.0f, 60.0f, 90.0f};
    static constexpr float kRoundTimes[] = {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f};
    static constexpr float kRetreatTimes[] = {0.0f, 3.0f, 5.0f};
    static constexpr uint32_t kMineDetonateTimes[] = {0, 1, 2, 3, kRandomMineTime};

    static void SetInstance(SchemeOptionIndex* pInstance) { s_pInstance = pInstance; }
    // Null before the store made it (and after it went).
    static SchemeOptionIndex* GetInstance() { return s_pInstance; }

    int32_t GetRoundsToWinIndex(const SchemeData& scheme) const;
    int32_t GetTurnTimeIndex(const SchemeData& scheme) const;
    int32_t GetRoundTimeIndex(const SchemeData& scheme) const;
    int32_t GetRetreatTimeIndex(const SchemeData& scheme) const;
    int32_t GetMineDetonateIndex(const SchemeData& scheme) const;

private:
    static inline SchemeOptionIndex* s_pInstance = nullptr;
};
