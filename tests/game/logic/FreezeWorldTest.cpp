// The world freeze of a turn-based hot seat: everything that moves sleeps, waking puts back
// only what the freeze stopped, and the game clock returns to where it stood.
#include "TurnTestMatch.h"

namespace {

class FreezeWorldTest : public TurnTest {};

TEST_F(FreezeWorldTest, FreezeAndThawWithTheClockRewound)
{
    Start({{2}, {2}});
    Tick(2);
    // Already frozen before the hot seat: stays frozen.
    m_weapons.m_Mines[3].SetFrozen(true);
    m_crates.m_Crates[31].SetFrozen(true);
    const uint32_t clock = g_pTaskMan->m_uGameTime;
    const uint32_t frozenBefore = g_pTaskMan->m_uFrozenTime;
    Turn().FreezeWorld();
    for (uint32_t i = 0; i < m_pellums.GetNumPellums(); ++i) EXPECT_TRUE(m_pellums.GetPellum(i)->IsAsleep());
    for (const Round& r : m_weapons.m_Mines) EXPECT_TRUE(r.IsFrozen());
    for (const Round& r : m_weapons.m_Magnets) EXPECT_TRUE(r.IsFrozen());
    for (const SentryGun& g : m_weapons.m_SentryGuns) EXPECT_TRUE(g.IsFrozen());
    for (const Flame& f : m_weapons.m_Flames) EXPECT_TRUE(f.IsFrozen());
    for (const Crate& c : m_crates.m_Crates) EXPECT_TRUE(c.IsFrozen());

    Tick(10);
    const uint32_t waited = g_pTaskMan->m_uGameTime - clock;
    EXPECT_EQ(waited, 200u);
    Turn().UnfreezeWorld();
    EXPECT_EQ(g_pTaskMan->m_uGameTime, clock);
    EXPECT_EQ(g_pTaskMan->m_uFrozenTime, frozenBefore + 200u);
    for (uint32_t i = 0; i < m_pellums.GetNumPellums(); ++i) EXPECT_FALSE(m_pellums.GetPellum(i)->IsAsleep());
    for (uint32_t i = 0; i < WeaponMan::kMaxMines; ++i) EXPECT_EQ(m_weapons.m_Mines[i].IsFrozen(), i == 3) << i;
    for (const SentryGun& g : m_weapons.m_SentryGuns) EXPECT_FALSE(g.IsFrozen());
    for (const Flame& f : m_weapons.m_Flames) EXPECT_FALSE(f.IsFrozen());
    for (uint32_t i = 0; i < CrateMan::kMaxCrates; ++i) EXPECT_EQ(m_crates.m_Crates[i].IsFrozen(), i == 31) << i;
}

}  // namespace
