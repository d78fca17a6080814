// The totem in the actor world with the match's creature and weapon managers, on a landscape
// 256 units wide and 128 high with ground below y 78: its model by the team's affiliation, the
// end of the weapon use after a second while the idol stays, its blast at any damage, the turn
// start's healing and draining, the lightning and the saved block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/actors/weapon/direct/TotemRound.h"
#include "game/data/GameData.h"
#include "game/data/TeamData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/BaseMesh.h"
#include "tests/game/actors/ActorTest.h"

namespace {

constexpr float kGround = 78.0f;

class TotemRoundTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(512, 256);
        Paint(0, 100, 512, 156, 255);  // world y below 78
        m_land.FlushCellChanges();
        ActorWorldConfig config;
        config.teams = {1, 1, 1};
        config.bRealPellums = true;
        config.bWeapons = true;
        Start(config);
        for (uint32_t i = 0; i < 3; ++i) {
            Pellum& p = P(i);
            p.SetActive(true);
            p.SetPositionXY(true, 40.0f + 60.0f * float(i), kGround);
            p.GetState().health.v = 100;
        }
    }
    Pellum& P(uint32_t n) { return *m_world->Pellums().GetPellum(n); }
    TotemRound& Totem(uint32_t team) { return *static_cast<TotemRound*>(g_pWeaponMan->GetTotem(team)); }
    // The team's totem set down at x by that team, of the affiliation.
    TotemRound& Place(uint32_t team, float x, uint8_t affiliation = 1)
    {
        GameData* data = g_pGameDataMan->GetGameData();
        data->SetCurrentTeam(team);
        data->m_Team[team]->SetAffiliation(affiliation);
        const float at[3] = {x, kGround + 2.5f, 0};
        TotemRound& t = Totem(team);
        t.Launch(m_now, at, false, false);
        return t;
    }
    void Tick(TotemRound& t, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            m_now += 20;
            g_pTaskMan->m_uGameTime = m_now;
            t.Update(m_now);
        }
    }
    uint32_t m_now = 1000;
};

TEST_F(TotemRoundTest, TheIdolIsDarkOrLightByTheTeamsAffiliation)
{
    EXPECT_STREQ(Place(0, 60.0f, 1).GetRoundMesh()->GetName(), "WorshipDark");
    EXPECT_STREQ(Place(1, 120.0f, 2).GetRoundMesh()->GetName(), "WorshipLight");
    EXPECT_EQ(Totem(1).GetTotemState().m_nAffiliation.v.v, 2);
    EXPECT_EQ(Totem(0).GetTotemState().m_uPlaceTime.v, m_now);
    EXPECT_EQ(Totem(0).GetHealth(), 1);
}

TEST_F(TotemRoundTest, ASecondAfterPlacingTheWeaponUseEndsAndTheIdolStays)
{
    TotemRound& t = Place(0, 60.0f);
    EXPECT_NE(t.GetActivityId(), -1);
    EXPECT_EQ(g_pWeaponMan->GetActiveRound(), &t);
    Tick(t, 49);
    EXPECT_NE(t.GetActivityId(), -1);
    Tick(t, 1);
    EXPECT_EQ(t.GetActivityId(), -1);
    EXPECT_EQ(g_pWeaponMan->GetActiveRound(), nullptr);
    Tick(t, 100);
    EXPECT_TRUE(t.IsInPlay());
    EXPECT_TRUE(g_pWeaponMan->IsTotemInPlay(0));
}

TEST_F(TotemRoundTest, AnyDamageBlowsItUpWithUpTo70WithinFifteen)
{
    TotemRound& t = Place(0, 40.0f);
    Tick(t, 60);
    ASSERT_TRUE(t.IsInPlay());
    P(0).SetPositionXY(true, t.GetPosition()[0], t.GetPosition()[1]);
    t.AddDamage(1, 0);
    Tick(t);
    EXPECT_FALSE(t.IsInPlay());
    EXPECT_FALSE(g_pWeaponMan->IsTotemInPlay(0));
    EXPECT_EQ(P(0).GetPendingDamage(), 70) << "at the centre";
    EXPECT_EQ(P(1).GetPendingDamage(), 0) << "60 away";
}

// The turn start: teams 0 and 1 with totems are healed by their own and drained by the other's,
// so unchanged; team 2 without one loses 5.
TEST_F(TotemRoundTest, TwoTotemTeamsStayAsTheyAreAndAThirdIsDrained)
{
    Place(0, 60.0f);
    Place(1, 160.0f);
    m_world->Pellums().ApplyTotemEffects();
    EXPECT_EQ(P(0).GetPendingDamage(), 0);
    EXPECT_EQ(P(1).GetPendingDamage(), 0);
    EXPECT_EQ(P(2).GetPendingDamage(), 5);
    // With team 1's totem gone, team 0 is healed by 5.
    Totem(1).Destroy();
    P(2).GetState().pendingDamage.v = 0;
    m_world->Pellums().ApplyTotemEffects();
    EXPECT_EQ(P(0).GetPendingDamage(), -5);
    EXPECT_EQ(P(1).GetPendingDamage(), 5);
}

TEST_F(TotemRoundTest, ALightningBoltDestroysATotem)
{
    TotemRound& t = Place(1, 60.0f);
    P(0).LightningHit(&t);
    EXPECT_FALSE(t.IsInPlay());
    EXPECT_EQ(P(0).m_nStrikeHooks, 0);
}

TEST_F(TotemRoundTest, TheBlockIs425BytesWithItsGuardsAndARestoreRefusesBadOnes)
{
    TotemRound& t = Place(0, 60.0f, 2);
    EXPECT_EQ(t.GetStateSize(), 425u);
    std::vector<uint8_t> good(425);
    EXPECT_EQ(t.SaveState(good.data()), 425u);
    uint32_t words[6];
    std::memcpy(words, good.data(), sizeof words);
    EXPECT_EQ(words[0], TotemRound::kGuard);
    EXPECT_EQ(words[1], m_now);
    EXPECT_EQ(words[2], TotemRound::kGuard);
    EXPECT_EQ(words[3], TotemRound::kGuard);
    EXPECT_EQ(words[4], 2u);
    EXPECT_EQ(words[5], TotemRound::kGuard);
    EXPECT_TRUE(t.CheckState(good.data()));
    for (const auto& [offset, value] : std::vector<std::pair<size_t, uint8_t>>{{0, 0}, {16, 3}, {17, 1}, {23, 0}}) {
        std::vector<uint8_t> bad = good;
        bad[offset] = value;
        EXPECT_FALSE(t.CheckState(bad.data())) << offset;
    }
}

}  // namespace
