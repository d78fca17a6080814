// Survival between turns on the turn logic: the dead computer pellums brought back by the wave
// of the human team's kills, the commentary and the score line, the kill streak that keeps a
// pellum dead for a turn, and the survival clocks that run on human turns only.
#include <gtest/gtest.h>

#include "game/match/MiscLogicData.h"
#include "tests/game/logic/TurnTestMatch.h"

namespace {

class SurvivalKillsTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        m_misc = static_cast<MiscLogicData*>(CreateTaskObject(CLSID_MiscLogicData));
        m_misc->Init();
        ASSERT_EQ(m_store.GetMiscLogicData(), m_misc.get());
    }
    void TearDown() override
    {
        m_misc = nullptr;
        TurnTest::TearDown();
    }
    // Two human pellums (0, 1) against two computer pellums (2, 3).
    void StartSurvival()
    {
        MakeGround();
        Start({{2}, {2, 0, true}}, kLogicTypeSurvival);
    }
    void Kills(uint32_t k) { Creature(0).Stats()[kPellumStatKills] = k; }
    std::vector<std::pair<std::string, uint32_t>> TakeMessages()
    {
        auto shown = m_hud.m_Messages;
        m_hud.m_Messages.clear();
        return shown;
    }
    using Shown = std::vector<std::pair<std::string, uint32_t>>;

    QimPtr<MiscLogicData> m_misc;
};

TEST_F(SurvivalKillsTest, TwoKillsInAHumanTurnBringBothBackWithTheBonusAndTheScore)
{
    StartSurvival();
    Kills(3);
    Creature(2).SetHealth(0);
    Creature(3).SetHealth(0);
    Creature(2).StartDying();
    m_pellums->SelectPellum(2);  // the computer's turn is next: the human's has ended
    m_misc->Word(MiscLogicData::kTurnTime) = 4000;
    Turn().CountSurvivalKills();
    for (uint32_t i : {2u, 3u}) {
        EXPECT_EQ(Creature(i).GetHealth(), 10) << i;
        EXPECT_EQ(Creature(i).GetStateWord(), PELLUM_STATE_TELEPORTING) << i;
    }
    EXPECT_TRUE(Creature(2).GetFlags() & PF_ACTIVE);
    EXPECT_EQ(Data().m_Team[1]->GetControl(), 3u);
    // A 4-second turn earns 100 for the first kill; the clock then stands at 0, so the second
    // earns 100 too. The double kill is a feat worth 50.
    EXPECT_EQ(m_misc->Word(MiscLogicData::kSpeedBonus), 200u);
    EXPECT_EQ(m_misc->Word(MiscLogicData::kTurnTime), 0u);
    EXPECT_EQ(m_misc->Flag(MiscLogicData::kFirstFeat + 0), 1u);
    EXPECT_EQ(TakeMessages(), (Shown{{"FEText.Comm.DoubleKill", 0}, {"Current Score is 250", 0}}));
    // Once a match: the next double kill is not commented on.
    Creature(2).SetHealth(0);
    Creature(3).SetHealth(0);
    Turn().CountSurvivalKills();
    EXPECT_EQ(TakeMessages(), (Shown{{"Current Score is 450", 0}}));
}

TEST_F(SurvivalKillsTest, TheWaveOfTheKillsAndTheStreakThatWaitsATurn)
{
    StartSurvival();
    m_pellums->SelectPellum(0);  // a human turn is next: no speed bonus
    Kills(4);
    Creature(3).SetHealth(0);
    Turn().CountSurvivalKills();
    EXPECT_EQ(Creature(3).GetHealth(), 20);
    EXPECT_EQ(Data().m_Team[1]->GetControl(), 2u);
    EXPECT_EQ(m_misc->Word(MiscLogicData::kSpeedBonus), 0u);
    EXPECT_EQ(TakeMessages(), (Shown{{"FEText.NextWave1", 1}, {"Current Score is 0", 0}}));

    // At exactly 10 kills the first time the pellum stays dead; the next turn brings it back.
    Kills(10);
    Creature(3).SetHealth(0);
    Turn().CountSurvivalKills();
    EXPECT_EQ(Creature(3).GetHealth(), 0);
    // The ten-kill streak is a feat worth 50, counted in the score it is shown with.
    EXPECT_EQ(TakeMessages(), (Shown{{"FEText.10KillStreak", 0}, {"Current Score is 50", 0}}));
    Turn().CountSurvivalKills();
    EXPECT_EQ(Creature(3).GetHealth(), 30);
    EXPECT_EQ(Data().m_Team[1]->GetControl(), 5u);
    EXPECT_EQ(TakeMessages(), (Shown{{"FEText.NextWave2", 1}, {"Current Score is 50", 0}}));
}

TEST_F(SurvivalKillsTest, APreTurnWithDeadComputerPellumsCountsThemOnItsNextTick)
{
    StartSurvival();
    ASSERT_TRUE(TickUntil(kTurnHotSeat));
    Creature(2).SetHealth(0);
    Turn().PreTurn();
    EXPECT_EQ(S().uSubState, 2u);
    Tick();
    EXPECT_EQ(S().uSubState, 3u);
    EXPECT_EQ(Creature(2).GetHealth(), 10);
    ASSERT_FALSE(m_hud.m_Messages.empty());
    EXPECT_EQ(m_hud.m_Messages.back().first.rfind("Current Score is ", 0), 0u);
}

TEST_F(SurvivalKillsTest, TheSurvivalClocksRunOnHumanTurnsOnly)
{
    for (bool computer : {false, true}) {
        SCOPED_TRACE(computer);
        Restart();
        Start({{1, 0, computer}, {1, 0, !computer}}, kLogicTypeSurvival);
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        m_misc->Word(MiscLogicData::kTurnTime) = m_misc->Word(MiscLogicData::kSurvivalTime) = 0;
        Tick();
        EXPECT_EQ(m_misc->Word(MiscLogicData::kSurvivalTime), 0u) << "not in the hot seat";
        S().uTurnTime = 0;  // the hot seat runs out
        Tick();
        ASSERT_EQ(S().uState, kTurnInTurn);
        const uint32_t before = m_misc->Word(MiscLogicData::kSurvivalTime);
        Tick(3);
        const uint32_t grown = computer ? 0u : 60u;
        EXPECT_EQ(m_misc->Word(MiscLogicData::kSurvivalTime) - before, grown);
        EXPECT_EQ(m_misc->Word(MiscLogicData::kTurnTime) - before, grown);
    }
}

}  // namespace
