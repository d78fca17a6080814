// The match-start placement of mines, sentry guns and magnets, and the computer player's
// weighted weapon picker, in the actor world with the match's creature and weapon managers on
// a landscape 256 units wide and 128 high with flat ground below y 78, above the water's start
// level.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/actors/weapon/rounds/MineRound.h"
#include "game/actors/weapon/direct/SentryGun.h"
#include "game/actors/weapon/WeaponPicker.h"
#include "game/ai/AIMan.h"
#include "game/data/SchemeData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/framework/TaskMan.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/ActorTest.h"

namespace {

using K = WeaponKind;
constexpr float kGround = 78.0f;

class WeaponPlacementTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        MakeLandscape(512, 256);
        Paint(0, 100, 512, 156, 255);  // world y below 78
        m_land.FlushCellChanges();
        Begin({2, 2});
    }
    void Begin(std::vector<uint32_t> teams)
    {
        m_world.reset();
        ActorWorldConfig config;
        config.teams = teams;
        config.bRealPellums = true;
        config.bWeapons = true;
        Start(config);
        // The creatures out of the way of the placement's checks.
        for (uint32_t i = 0; i < m_world->Pellums().GetNumPellums(); ++i)
            m_world->Pellums().GetPellum(i)->SetPositionXY(true, 250.0f, 120.0f);
    }
    static WeaponMan& W() { return *g_pWeaponMan; }
    // Where every mine, gun and magnet in play stands.
    static std::vector<float> Layout()
    {
        std::vector<float> at;
        const auto add = [&](const CollidableEntity* e) { at.insert(at.end(), e->GetPosition(), e->GetPosition() + 2); };
        for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n)
            if (W().GetMine(n)->IsInPlay()) add(W().GetMine(n));
        for (uint32_t n = 0; n < WeaponMan::kMaxSentryGuns; ++n)
            if (W().GetSentryGun(n)->IsInPlay()) add(W().GetSentryGun(n));
        for (uint32_t n = 0; n < WeaponMan::kMaxMagnets; ++n)
            if (W().GetElectromagnet(n)->IsInPlay()) add(W().GetElectromagnet(n));
        return at;
    }
    static void LayMine(uint32_t n, float x, uint32_t time, float y = kGround + 1.0f)
    {
        const float at[3] = {x, y, 0};
        W().GetMine(n)->Launch(time, at, false, false);
    }
};

TEST_F(WeaponPlacementTest, OneSeedLaysTheSameMinesGunsAndMagnetsAndTheGunsAreNeutral)
{
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        Begin({2, 2});
        SeedLogicRandom(77);
        g_pTaskMan->m_uGameTime = 5000;
        W().PlaceMines(2);
        W().PlaceSentryGuns(3);
        W().PlaceMagnets(3);
        const std::vector<float> layout = Layout();
        EXPECT_GE(layout.size(), 2u * (2 + 3));
        for (float v : layout) EXPECT_GE(v, 0.0f);
        if (run == 0) first = layout;
        else EXPECT_EQ(layout, first);
    }
    for (uint32_t n = 0; n < 3; ++n) {
        const SentryGun* gun = W().GetSentryGun(n);
        ASSERT_TRUE(gun->IsInPlay()) << n;
        EXPECT_EQ(gun->GetTeam(), -1);
        EXPECT_EQ(gun->GetHealth(), 50);
        // The game clock, the same on every device, not the engine timer.
        EXPECT_EQ(gun->GetDeployTime(), 5000u);
    }
    for (uint32_t n = 0; n < 2; ++n) {
        const MineRound* mine = static_cast<const MineRound*>(W().GetMine(n));
        EXPECT_EQ(mine->GetMineState().m_bPlaced, 1) << n;
        EXPECT_EQ(mine->GetActivityId(), -1) << "a laid mine holds no turn";
    }
}

// With the scheme's dud mines on, a laid mine draws once more after its place: 0.95 or more
// makes it a dud, a chance of one in twenty. The draw is read back from the generator where
// the same placement without duds left it.
TEST_F(WeaponPlacementTest, WithDudMinesOnALaidMineIsADudWhenItsOwnDrawIsAtLeast095)
{
    SchemeData& scheme = *g_pGameDataMan->GetCurrentScheme();
    MineRound& mine = *static_cast<MineRound*>(W().GetMine(0));
    bool seen[2] = {false, false};
    for (uint32_t seed = 1; seed <= 400 && !(seen[0] && seen[1]); ++seed) {
        SeedLogicRandom(seed);
        const LogicRandomState start = GetLogicRandomState();
        scheme.m_bDudMines = false;
        W().PlaceMines(1);
        ASSERT_TRUE(mine.IsInPlay());
        EXPECT_EQ(mine.GetMineState().m_bDud, 0);
        const LogicRandomState placed = GetLogicRandomState();
        mine.RemoveFromPlay();
        ASSERT_EQ(SetLogicRandomState(start), S_OK);
        scheme.m_bDudMines = true;
        W().PlaceMines(1);
        ASSERT_TRUE(mine.IsInPlay());
        EXPECT_EQ(GetLogicRandomState().uCount, placed.uCount + 1) << "one draw more";
        ASSERT_EQ(SetLogicRandomState(placed), S_OK);
        const bool dud = LogicRandomFloat() >= 0.95f;
        EXPECT_EQ(mine.GetMineState().m_bDud, dud ? 1 : 0) << seed;
        seen[dud ? 1 : 0] = true;
        mine.RemoveFromPlay();
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both a dud and a live mine";
}

TEST_F(WeaponPlacementTest, WithEveryMineInPlayTheNextReusesTheOneLaidEarliest)
{
    // High in the air, out of the way of the search for a clear point.
    for (uint32_t n = 0; n < WeaponMan::kMaxMines; ++n) LayMine(n, 20.0f + 3.0f * float(n), n == 17 ? 100 : 150 + n, 125.0f);
    g_pTaskMan->m_uGameTime = 9000;
    W().PlaceMines(1);
    EXPECT_EQ(W().CountMinesInPlay(), WeaponMan::kMaxMines);
    EXPECT_EQ(static_cast<MineRound*>(W().GetMine(17))->GetMineState().m_uLaunchTime, 9000u);
    EXPECT_EQ(static_cast<MineRound*>(W().GetMine(18))->GetMineState().m_uLaunchTime, 168u);
}

TEST_F(WeaponPlacementTest, NoMagnetIsLaidWithin88OfAMineAndTenFailedTriesLeaveOneOut)
{
    LayMine(0, 128.0f, 0);
    W().PlaceMagnets(3);
    uint32_t laid = 0;
    for (uint32_t n = 0; n < WeaponMan::kMaxMagnets; ++n) {
        const ElectromagnetRound* m = W().GetElectromagnet(n);
        if (!m->IsInPlay()) continue;
        ++laid;
        EXPECT_GT(std::fabs(m->GetPosition()[0] - 128.0f), 88.0f) << n;
        EXPECT_EQ(m->GetHealth(), 50);
    }
    EXPECT_GE(laid, 1u);
    EXPECT_EQ(W().m_State.m_nMagnetMode, 0) << "the player's mode is left alone";
    // Mines every 88 units across the surface: no point is clear.
    for (ElectromagnetRound* m : {W().GetElectromagnet(0), W().GetElectromagnet(1), W().GetElectromagnet(2)}) m->Retire();
    LayMine(1, 40.0f, 0);
    LayMine(2, 216.0f, 0);
    W().PlaceMagnets(3);
    for (uint32_t n = 0; n < WeaponMan::kMaxMagnets; ++n) EXPECT_FALSE(W().GetElectromagnet(n)->IsInPlay()) << n;
}

// The picker's reduction: (1 - risk) x (10 - ammo) / 10, by the health per creature below 100
// and by enemy / own health when the own is greater; nothing above 2 rounds.
struct ScaleCase {
    int32_t ammo;
    float risk, own, enemy, scale;
};
const ScaleCase kScaleCases[] = {
    {2, 0.0f, 400.0f, 200.0f, 0.4f},     // 0.8 x 200 / 400
    {1, 0.5f, 400.0f, 400.0f, 0.45f},    // 0.5 x 0.9
    {0, 0.0f, 200.0f, 300.0f, 0.5f},     // 1.0 x 200 / 400 (50 a creature)
    {2, 0.0f, 200.0f, 100.0f, 0.2f},     // 0.8 x 0.5 x 0.5
    {3, 0.0f, 400.0f, 100.0f, 0.0f},     // plenty
    {-1, 0.0f, 400.0f, 100.0f, 0.0f},    // infinite counts as more than 2
};

TEST_F(WeaponPlacementTest, TheLowAmmunitionScaleByRiskAndHealth)
{
    Begin({4, 2});
    m_world->Pellums().SelectPellum(0);
    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    for (const ScaleCase& c : kScaleCases)
        EXPECT_NEAR(WeaponPicker::GetLowAmmoScale(c.ammo, c.risk, c.own, c.enemy), c.scale, 1e-6f) << c.ammo << " " << c.own;
}

TEST_F(WeaponPlacementTest, TheFilledPickerWeighsLowAmmunitionDownAndLeavesWeightlessKindsOut)
{
    Begin({4, 2});
    m_world->Pellums().SelectPellum(0);
    QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
    TeamLogic::TeamRecord& team = TeamLogic::GetInstance()->m_State.teams[0];
    for (int32_t& a : team.anAmmo) a = 0;
    team.anAmmo[K::Bazooka] = -1, team.anAmmo[K::Grenade] = 2, team.anAmmo[K::Totem] = 5;
    team.anAmmo[K::Earthquake] = -1;
    team.uTurnsTaken = 10;
    team.uHealth = 400, team.uEnemyHealth = 200;
    WeaponPicker picker;
    picker.Reset();
    EXPECT_EQ(WeaponPicker::GetCurrent(), &picker);
    EXPECT_FLOAT_EQ(picker.Fill(), 2.0f / 47.0f);
    ASSERT_EQ(picker.GetCount(), 2u);
    EXPECT_EQ(picker.GetPair(0).nKind, K::Bazooka);
    EXPECT_EQ(picker.GetPair(0).uWeight, 15u);
    EXPECT_EQ(picker.GetPair(1).nKind, K::Grenade);
    EXPECT_EQ(picker.GetPair(1).uWeight, 9u) << "trunc(15 x 0.6)";
    // Drawn with the generator's next number modulo 24: below 15 the bazooka, else the grenade.
    SeedLogicRandom(5);
    const uint32_t x = LogicRandomU32() % 24;
    SeedLogicRandom(5);
    int32_t kind = -1;
    EXPECT_EQ(picker.PickWeapon(&kind), 0);
    EXPECT_EQ(kind, x < 15 ? K::Bazooka : K::Grenade);
    EXPECT_EQ(picker.GetCount(), 1u);
    EXPECT_EQ(picker.GetPair(0).nKind, x < 15 ? K::Grenade : K::Bazooka) << "the last pair fills the gap";
    picker.RemoveWeapon(picker.GetPair(0).nKind);
    EXPECT_EQ(picker.GetCount(), 1u) << "the pair stays";
    EXPECT_EQ(picker.PickWeapon(&kind), 1) << "nothing left to weigh";
    picker.Reset();
    EXPECT_EQ(picker.PickWeapon(&kind), 1);
}

}  // namespace
