// The world freeze of a turn-based hot seat: everything that moves sleeps, waking puts back
// only what the freeze stopped, and the game clock returns to where it stood; the hot seat
// freezes it behind the Get Ready box until a tap in the lower middle of the screen, and at
// once for the opponent's recorded turn.
#include "tests/net/async/AsyncMatchScope.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/support/TestGameService.h"

namespace {

class FreezeWorldTest : public TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        TurnLogic::s_HandOver = {};
        TestGameService::Use(true, true);
    }
    void TearDown() override
    {
        TurnLogic::s_HandOver = {};
        TurnTest::TearDown();
    }
    // A turn-based match whose hand-over finds this device's turn (or the opponent's, which
    // the recorded turn plays) up to the hot seat.
    void ToTurnBasedHotSeat(AsyncMatchScope& async, bool local)
    {
        async.PlayAsActive(local);
        Start({{1}, {1}});
        ASSERT_TRUE(TickUntil(kTurnHotSeat, 50));
    }
    void Tap(int8_t x, int8_t y)
    {
        Turn().m_Pads[0].uReleased = kPadTap;
        Turn().m_Pads[0].aAnalogue[4] = x;
        Turn().m_Pads[0].aAnalogue[5] = y;
        Tick();
        Turn().m_Pads[0].uReleased = 0;
    }
};

TEST_F(FreezeWorldTest, FreezeAndThawWithTheClockRewound)
{
    Start({{2}, {2}});
    Tick(2);
    // In play and awake: mines 3 and 5, magnet 0, sentry gun 2, flame 4; the rest of the pools
    // sleep out of play. Mine 3 is asleep already: it stays asleep. Of the crates, weapon crate
    // 2 and barrel 5 are awake, the rest of the pool asleep out of play.
    const float ground[3] = {30, 60, 0};
    for (uint32_t n : {3u, 5u}) m_weapons.GetMine(n)->Launch(g_pTaskMan->m_uGameTime, ground, false, false);
    m_weapons.GetElectromagnet(0)->Launch(g_pTaskMan->m_uGameTime, ground, false, false);
    m_weapons.GetSentryGun(2)->Deploy(g_pTaskMan->m_uGameTime, ground, true);
    const float still[3] = {0, 0, 0};
    m_weapons.GetFlame(4)->Ignite(ground, still, 5);
    m_weapons.GetMine(3)->Sleep();
    m_crates.m_apCrates[kCrateWeapon][2]->Wake();
    m_crates.m_apCrates[kCrateBarrel][5]->Wake();
    const uint32_t clock = g_pTaskMan->m_uGameTime;
    const uint32_t frozenBefore = g_pTaskMan->m_uFrozenTime;
    Turn().FreezeWorld();
    for (uint32_t i = 0; i < m_pellums->GetNumPellums(); ++i) EXPECT_TRUE(m_pellums->GetPellum(i)->m_bSuspended);
    for (uint32_t i = 0; i < WeaponMan::kMaxMines; ++i) EXPECT_TRUE(m_weapons.GetMine(i)->m_bSuspended) << i;
    for (uint32_t i = 0; i < WeaponMan::kMaxMagnets; ++i) EXPECT_TRUE(m_weapons.GetElectromagnet(i)->m_bSuspended) << i;
    for (uint32_t i = 0; i < WeaponMan::kMaxSentryGuns; ++i) EXPECT_TRUE(m_weapons.GetSentryGun(i)->m_bSuspended) << i;
    for (uint32_t i = 0; i < WeaponMan::kMaxFlames; ++i) EXPECT_TRUE(m_weapons.GetFlame(i)->m_bSuspended) << i;
    for (const auto& row : m_crates.m_apCrates)
        for (const QimPtr<Crate>& c : row) EXPECT_TRUE(c->m_bSuspended);

    Tick(10);
    const uint32_t waited = g_pTaskMan->m_uGameTime - clock;
    EXPECT_EQ(waited, 200u);
    Turn().UnfreezeWorld();
    EXPECT_EQ(g_pTaskMan->m_uGameTime, clock);
    EXPECT_EQ(g_pTaskMan->m_uFrozenTime, frozenBefore + 200u);
    for (uint32_t i = 0; i < m_pellums->GetNumPellums(); ++i) EXPECT_FALSE(m_pellums->GetPellum(i)->m_bSuspended);
    // Only what the freeze put to sleep wakes.
    for (uint32_t i = 0; i < WeaponMan::kMaxMines; ++i) EXPECT_EQ(m_weapons.GetMine(i)->m_bSuspended, i != 5) << i;
    for (uint32_t i = 0; i < WeaponMan::kMaxMagnets; ++i) EXPECT_EQ(m_weapons.GetElectromagnet(i)->m_bSuspended, i != 0) << i;
    for (uint32_t i = 0; i < WeaponMan::kMaxSentryGuns; ++i) EXPECT_EQ(m_weapons.GetSentryGun(i)->m_bSuspended, i != 2) << i;
    for (uint32_t i = 0; i < WeaponMan::kMaxFlames; ++i) EXPECT_EQ(m_weapons.GetFlame(i)->m_bSuspended, i != 4) << i;
    for (int32_t row = 0; row < kCrateKinds; ++row)
        for (uint32_t slot = 0; slot < CrateMan::kSlots; ++slot)
            EXPECT_EQ(m_crates.m_apCrates[row][slot]->m_bSuspended,
                      !((row == kCrateWeapon && slot == 2) || (row == kCrateBarrel && slot == 5)))
                << row << " " << slot;
}

TEST_F(FreezeWorldTest, ATurnBasedHotSeatWaitsFrozenForATapInTheLowerMiddle)
{
    AsyncMatchScope async;
    ToTurnBasedHotSeat(async, true);
    EXPECT_TRUE(m_hud.m_bGetReadyBox);
    EXPECT_TRUE(m_hud.m_bPauseButton);
    EXPECT_FALSE(m_hud.IsShown(1));
    EXPECT_TRUE(Creature(0).m_bSuspended);
    const uint32_t frozenAt = g_pTaskMan->m_uGameTime;
    const uint32_t hotSeatTime = S().uTurnTime;
    const float roundTime = S().fRoundTime;
    Tick(5);
    EXPECT_EQ(S().uTurnTime, hotSeatTime) << "no timers while the player gets ready";
    // Taps that miss the lower middle: y below 60, or x + 75 (modulo 256) above 150.
    for (auto [x, y] : {std::pair<int8_t, int8_t>{0, 59}, {76, 100}, {-76, 100}}) {
        Tap(x, y);
        EXPECT_EQ(S().uState, kTurnHotSeat) << int(x) << " " << int(y);
    }
    EXPECT_TRUE(Creature(0).m_bSuspended);
    Tap(-75, 60);
    EXPECT_EQ(S().uState, kTurnInTurn);
    EXPECT_FALSE(m_hud.m_bGetReadyBox);
    EXPECT_FALSE(m_hud.m_bPauseButton);
    EXPECT_TRUE(m_hud.IsShown(1));
    EXPECT_FALSE(Creature(0).m_bSuspended);
    EXPECT_EQ(g_pTaskMan->m_uGameTime, frozenAt) << "the wait cost the match no time";
    EXPECT_EQ(S().fRoundTime, roundTime - 20.0f) << "one turn tick since";
    // The world thaws once: a second thaw has no kept clock to go back to.
    Tick(3);
    const uint32_t now = g_pTaskMan->m_uGameTime;
    Turn().UnfreezeWorld();
    EXPECT_EQ(g_pTaskMan->m_uGameTime, now);
}

TEST_F(FreezeWorldTest, TheOpponentsTurnStartsAtOnce)
{
    AsyncMatchScope async;
    ToTurnBasedHotSeat(async, false);
    EXPECT_TRUE(m_hud.m_bTakingTurnBox);
    EXPECT_FALSE(m_hud.m_bGetReadyBox);
    EXPECT_TRUE(Creature(0).m_bSuspended);
    Tick();
    EXPECT_EQ(S().uState, kTurnInTurn);
    EXPECT_FALSE(Creature(0).m_bSuspended);
}

}  // namespace
