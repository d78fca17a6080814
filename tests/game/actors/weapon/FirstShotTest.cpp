// A first shot from end to end: a creature standing idle on the floor aims the bazooka down,
// holds fire for 27 ticks and lets go; the rocket leaves along the aim and the facing at the
// charged speed, bursts on the floor, cuts its hole and leaves the creature standing beyond
// it its pending damage; two runs give one checksum sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TrackedObjectRegistry.h"
#include "game/match/GameSnapshot.h"
#include "game/world/landscape/BaseLandscape.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/actors/weapon/WeaponTest.h"

namespace {

constexpr uint32_t kAimDown = 1u << 19;
constexpr uint32_t kAimTicks = 10, kFireTicks = 27;

class FirstShotTest : public WeaponTest {
protected:
    // Every world numbers its bodies alike, so that their blocks match.
    void SetUp() override
    {
        TrackedObjectRegistry::Reset();
        WeaponTest::SetUp();
    }
    struct Run {
        std::vector<uint32_t> crcs;
        float power = 0, launch[2] = {}, centre[2] = {};
        bool floorBefore = false, holeAfter = false;
        int32_t pending = -1;
    };

    // One run on the fixture's fresh world: the shooter at x 20 facing right, the other
    // creature 9 units further on, both standing on the floor (y 8).
    Run Play()
    {
        Run out;
        SeedLogicRandom(20261228);
        PellumMan pellums;
        Pellum& shooter = AddTestPellum(pellums, 0);
        Pellum& target = AddTestPellum(pellums, 1);
        shooter.SetPositionXY(true, 20.0f, 8.0f);
        target.SetPositionXY(true, 29.0f, 8.0f);
        // Standing: landing on the floor is the movement rules', so they are put at rest there.
        shooter.SetResting(true);
        target.SetResting(true);
        pellums.SelectPellum(0);
        shooter.SetFlags(PF_ON_GROUND);
        shooter.m_Rec.m_nFacing.v = 1;
        W().GetWeaponInfo(WeaponKind::Bazooka)->m_Round.m_fLandscapeCutRadius = 4.0f;
        pellums.SetSelectedWeapon(WeaponKind::Bazooka);
        EXPECT_EQ(pellums.SelectWeapon(), 1);
        Weapon& held = *W().m_pWeapon;
        Round& rocket = *W().m_pBazookaRound;
        const BaseLandscape& land = *g_pLandscapeMan->GetLandscape();
        std::vector<uint8_t> block;
        for (uint32_t tick = 0; tick < 80; ++tick) {
            const uint32_t now = 1000 + 20 * tick;
            g_pTaskMan->m_uGameTime = now;
            uint32_t buttons = 0;
            if (tick < kAimTicks) buttons = kAimDown;
            else if (tick < kAimTicks + kFireTicks) buttons = kPadFire;
            shooter.m_Rec.m_Pad.v.uHeld = buttons;
            const bool flying = rocket.IsInPlay();
            if (flying) out.centre[0] = rocket.GetPosition()[0], out.centre[1] = rocket.GetPosition()[1];
            shooter.Update(now);
            held.Update(now);
            if (!flying && rocket.IsInPlay()) {
                out.power = held.m_fPower;
                out.launch[0] = rocket.GetVelocity()[0], out.launch[1] = rocket.GetVelocity()[1];
                out.floorBefore = land.IsSolid(24.0f, 7.0f);
            }
            rocket.Update(now);
            if (flying && !rocket.IsInPlay()) {
                out.holeAfter = !land.IsSolid(out.centre[0], 7.0f);
                out.pending = target.GetPendingDamage();
            }
            block.clear();
            for (TaskObject* task : std::initializer_list<TaskObject*>{&shooter, &target, &held, &rocket}) {
                const size_t at = block.size();
                block.resize(at + task->GetStateSize());
                task->SaveState(block.data() + at);
            }
            // Activity ids count on from match to match, so the second run's are later ones:
            // the rocket's is left out (after its skim byte and projectile flags).
            const size_t activity = block.size() - rocket.GetStateSize() + 5 + offsetof(Round::State, m_nActivityId) + 4;
            std::fill_n(block.begin() + std::ptrdiff_t(activity), 4, uint8_t{0});
            out.crcs.push_back(SnapshotCrc32(block.data(), block.size()));
        }
        EXPECT_EQ(shooter.GetStateWord(), PELLUM_STATE_USING_WEAPON);
        RemoveTestPellums(pellums);
        return out;
    }
};

TEST_F(FirstShotTest, AnIdleCreatureAimsChargesFiresAndHurtsItsNeighbour)
{
    const Run first = Play();
    // Ten ticks of 3 degrees down: -30. The first of the 27 held ticks arms the charge, the
    // other 26 each add 1/54: the rocket leaves at 10 + 190 x 26/54 = 101.4815 along -30
    // degrees to the right: (87.885, -50.741).
    EXPECT_NEAR(first.power, 26.0f / 54.0f, 1e-5f);
    EXPECT_NEAR(first.launch[0], 87.885f, 0.15f);
    EXPECT_NEAR(first.launch[1], -50.741f, 0.15f);
    // The blast at the rocket's place at the start of its last tick; the neighbour's body
    // centre is 2.5 above its feet; 30 points within 2 units, none beyond 10, linear between.
    ASSERT_GE(first.pending, 0) << "the rocket burst";
    const float dx = 29.0f - first.centre[0], dy = 10.5f - first.centre[1];
    const float d = std::sqrt(dx * dx + dy * dy);
    ASSERT_GT(d, 2.0f);
    ASSERT_LT(d, 10.0f);
    EXPECT_EQ(first.pending, int32_t(30.0f * (1.0f - (d - 2.0f) / 8.0f)));
    EXPECT_TRUE(first.floorBefore);
    EXPECT_TRUE(first.holeAfter) << "the floor is cut where the rocket burst";

    // The same pads on a new world: the same checksums, tick by tick.
    TearDown();
    SetUp();
    const Run second = Play();
    EXPECT_EQ(first.crcs, second.crcs);
    EXPECT_NE(first.crcs.front(), first.crcs.back());
}

}  // namespace
