// Survival's waves and commentary: the wave table by kills, the kill-streak turns that keep a
// pellum dead, and the once-per-match messages.
#include <gtest/gtest.h>

#include "game/match/SurvivalWaves.h"

namespace {

// Zeroed flags stand for a match in which nothing has been announced yet. Each simulated match
// gets its own set, so a message shown in one doesn't silence it in another.
struct Flags {
    uint8_t messages[SurvivalWaves::kMessageFlags] = {};
    uint8_t waves[SurvivalWaves::kWaves] = {};
};

// The order is kept, so comparing the result also checks the order in which messages were added.
std::vector<std::string> Texts(const std::vector<SurvivalMessage>& messages)
{
    std::vector<std::string> out;
    for (const SurvivalMessage& m : messages) out.push_back(m.sText);
    return out;
}

TEST(SurvivalWaves, TheWaveTableByKills)
{
    // A wave lasts four kills, and the rows take its first and last count: 3 is still wave 0 and 4
    // starts wave 1. The row of 99 shows that wave 4 has no upper end.
    const struct {
        uint32_t uKills, uControl, uHealth, uWave;
    } rows[] = {{0, 3, 10, 0},  {3, 3, 10, 0},  {4, 2, 20, 1},  {7, 2, 20, 1},  {8, 5, 30, 2},
                {11, 5, 30, 2}, {12, 5, 40, 3}, {15, 5, 40, 3}, {16, 5, 50, 4}, {99, 5, 50, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.uKills);
        const SurvivalWave w = SurvivalWaves::GetWave(r.uKills);
        EXPECT_EQ(w.uControl, r.uControl);
        EXPECT_EQ(w.uHealth, r.uHealth);
        EXPECT_EQ(w.uWave, r.uWave);
    }
    // Wave 0 has nothing to announce and its text is null, so a caller must check before using it.
    EXPECT_EQ(SurvivalWaves::GetWave(3).pText, nullptr);
    EXPECT_STREQ(SurvivalWaves::GetWave(13).pText, "FEText.NextWave3");
}

TEST(SurvivalWaves, AStreakKeepsThePellumDeadForOneTurnAndWavesAreAnnouncedOnce)
{
    Flags f;
    SurvivalWaves waves(f.messages, f.waves);
    std::vector<SurvivalMessage> out;
    SurvivalWave w{};
    EXPECT_TRUE(waves.Respawn(4, 0, &w, out));
    EXPECT_EQ(w.uHealth, 20u);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].sText, "FEText.NextWave1");
    EXPECT_EQ(out[0].uStyle, 1u);
    out.clear();
    EXPECT_TRUE(waves.Respawn(5, 0, &w, out));
    EXPECT_TRUE(out.empty());

    // The first time at exactly 10 kills: the message and no respawn; the next turn brings it back.
    EXPECT_FALSE(waves.Respawn(10, 0, &w, out));
    EXPECT_EQ(Texts(out), std::vector<std::string>{"FEText.10KillStreak"});
    EXPECT_EQ(out[0].uStyle, 0u);
    out.clear();
    // The streak's flag is now set, so the same 10 kills no longer block the respawn. The refused
    // turn didn't announce wave 2 (8 to 11 kills), which is why that message comes only now.
    EXPECT_TRUE(waves.Respawn(10, 0, &w, out));
    EXPECT_EQ(w.uHealth, 30u);
    EXPECT_EQ(Texts(out), std::vector<std::string>{"FEText.NextWave2"});
    out.clear();
    EXPECT_TRUE(waves.Respawn(11, 999, &w, out));
    EXPECT_EQ(w.uHealth, 30u);
    EXPECT_TRUE(out.empty());
    // The 20-kill streak and the first second argument of at least 1000 fall on one turn: both
    // messages come, in this order, and wave 4 waits for the respawn.
    EXPECT_FALSE(waves.Respawn(20, 1000, &w, out));
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"FEText.Comm.20KillStreak", "FEText.Comm.UltraDamage"}));
    out.clear();
    EXPECT_TRUE(waves.Respawn(20, 5000, &w, out));
    EXPECT_EQ(Texts(out), std::vector<std::string>{"FEText.NextWave4"});
}

TEST(SurvivalWaves, CommentaryIsShownOncePerMatch)
{
    Flags f;
    SurvivalWaves waves(f.messages, f.waves);
    std::vector<SurvivalMessage> out;
    // Four kills bring the multi-kill message alone, without the double or triple one.
    waves.CountKills(4, true, true, 5, 0, out);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"FEText.Comm.MultiKill", "FEText.Comm.FirstBlood",
                                                    "FEText.Comm.PunchersChance"}));
    // A key is marked by bKey; the score line below is finished text and leaves it false.
    EXPECT_TRUE(out.back().bKey);
    const SurvivalMessage score = SurvivalWaves::ScoreLine(120);
    EXPECT_EQ(score.sText, "Current Score is 120");
    EXPECT_FALSE(score.bKey);
    EXPECT_EQ(SurvivalWaves::ScoreLine(-3).sText, "Current Score is -3");
    out.clear();
    waves.CountKills(4, true, true, 5, 0, out);
    EXPECT_TRUE(out.empty());
    waves.CountKills(2, false, false, 0, 0, out);
    waves.CountKills(3, false, false, 0, 0, out);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"FEText.Comm.DoubleKill", "FEText.Comm.TripleKill"}));

    // A survival of 1,300 s: Survivor on one turn, Castaway on the next, then nothing.
    Flags g;
    SurvivalWaves late(g.messages, g.waves);
    // Both time limits are passed from the start, yet a call adds just one of the two messages,
    // the earlier one first.
    for (const char* expected : {"FEText.Comm.Survivor", "FEText.Comm.Castaway", ""}) {
        out.clear();
        late.CountKills(1, false, false, 0, 1300000, out);
        EXPECT_EQ(out.empty() ? "" : out.front().sText, expected);
    }
    out.clear();
    Flags h;
    SurvivalWaves early(h.messages, h.waves);
    // At 600.999 s Survivor is still not due.
    early.CountKills(1, false, false, 0, 600999, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
