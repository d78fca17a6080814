/*
 * Chooses Survival's messages and the strength of returning computer pellums from the kill count,
 * damage and time passed in. CountKills comments on a turn as a whole, while Respawn handles one
 * dead pellum and takes its wave from GetWave. Both append to the caller's list and go through the
 * lent flags, so that a message appears once per match.
 */
#include "game/match/SurvivalWaves.h"

#include <cstdio>

namespace {

struct WaveRow {
    uint32_t uFirstKills;
    SurvivalWave wave;
};
// From the strongest wave down.
const WaveRow kWaveRows[] = {{16, {5, 50, 4, "FEText.NextWave4"}},
                             {12, {5, 40, 3, "FEText.NextWave3"}},
                             {8, {5, 30, 2, "FEText.NextWave2"}},
                             {4, {2, 20, 1, "FEText.NextWave1"}},
                             {0, {3, 10, 0, nullptr}}};

struct StreakRow {
    uint32_t uKills;
    SurvivalWaves::MessageFlag eFlag;
    const char* pKey;
};
const StreakRow kStreaks[] = {{30, SurvivalWaves::kThirtyKillStreak, "FEText.Comm.30KillStreak"},
                              {20, SurvivalWaves::kTwentyKillStreak, "FEText.Comm.20KillStreak"},
                              {10, SurvivalWaves::kTenKillStreak, "FEText.10KillStreak"}};

// Compared with whole seconds: 600999 ms counts as 600 and is still too short.
constexpr uint32_t kSurvivorSeconds = 601;
constexpr uint32_t kCastawaySeconds = 1201;
constexpr int32_t kUltraDamageAmount = 1000;

}  // namespace

bool SurvivalWaves::Once(uint32_t flag)
{
    // Sets the flag as it answers, so call it only when the message is really going out.
    if (m_pFlags[flag]) return false;
    m_pFlags[flag] = 1;
    return true;
}

SurvivalWave SurvivalWaves::GetWave(uint32_t kills)
{
    // The first row reached wins, which is why the rows must fall: 9 kills miss 16 and 12, reach 8
    // and give health 30.
    for (const WaveRow& row : kWaveRows)
        if (kills >= row.uFirstKills) return row.wave;
    return kWaveRows[4].wave;
}

void SurvivalWaves::CountKills(uint32_t n, bool firstCreatureAt200, bool currentIsComputer, uint32_t punchersCounter,
                               uint32_t survivalMs, std::vector<SurvivalMessage>& out)
{
    auto comment = [&](uint32_t flag, const char* pKey) {
        if (Once(flag)) out.push_back({pKey, true, 0});
    };
    if (n >= 4)
        comment(kMultiKill, "FEText.Comm.MultiKill");
    else if (n == 2)
        comment(kDoubleKill, "FEText.Comm.DoubleKill");
    else if (n == 3)
        comment(kTripleKill, "FEText.Comm.TripleKill");
    // Independent of the comments above and below, so one turn can add several messages.
    if (n > 0 && firstCreatureAt200 && currentIsComputer) comment(kFirstBlood, "FEText.Comm.FirstBlood");
    if (punchersCounter > 4) comment(kPunchersChance, "FEText.Comm.PunchersChance");
    const uint32_t seconds = survivalMs / 1000;
    // Castaway waits for a turn after the one that showed Survivor.
    if (seconds >= kSurvivorSeconds && !m_pFlags[kSurvivor])
        comment(kSurvivor, "FEText.Comm.Survivor");
    else if (seconds >= kCastawaySeconds)
        comment(kCastaway, "FEText.Comm.Castaway");
}

SurvivalMessage SurvivalWaves::ScoreLine(int32_t score)
{
    char line[48];
    std::snprintf(line, sizeof(line), "Current Score is %d", score);
    return {line, false, 0};
}

bool SurvivalWaves::Respawn(uint32_t kills, int32_t damage, SurvivalWave* pWave, std::vector<SurvivalMessage>& out)
{
    bool back = true;
    for (const StreakRow& s : kStreaks)
        if (kills == s.uKills && Once(s.eFlag)) {
            out.push_back({s.pKey, true, 0});
            back = false;
        }
    if (back) {
        *pWave = GetWave(kills);
        // Wave 0 has no flag and no text, hence the test before the index is lowered by one.
        // *pWave is written only when the pellum comes back.
        if (pWave->uWave > 0 && !m_pWaveFlags[pWave->uWave - 1]) {
            m_pWaveFlags[pWave->uWave - 1] = 1;
            out.push_back({pWave->pText, true, 1});
        }
    }
    if (damage >= kUltraDamageAmount && Once(kUltraDamage)) out.push_back({"FEText.Comm.UltraDamage", true, 0});
    return back;
}
