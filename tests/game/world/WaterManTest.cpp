// The water manager: the start level, the rise of sudden death one unit per tick with its
// activity, the freeze once the match is decided, and the snapshot block with its checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/framework/ActivityMan.h"
#include "game/world/WaterMan.h"
#include "tests/game/GameTestTasks.h"

namespace {

// Holds an activity manager, a water manager and, only where a test asks for them, creatures. The
// water rises only while living creatures of different teams remain, so a test that wants a rise
// calls Creatures before it ticks.
class WaterManTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_activities = QimPtr<ActivityMan>(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
        m_activities->Init();
        // Init is left to the tests, since the first of them saves the block just as the factory
        // made it.
        m_water = QimPtr<WaterMan>(static_cast<WaterMan*>(CreateTaskObject(CLSID_WaterMan)));
        ASSERT_TRUE(m_water);
        EXPECT_EQ(WaterMan::GetInstance(), m_water.get());
    }
    void TearDown() override
    {
        // The fixture's reference must be the last one, or the instance would still be set in the
        // check below. The water goes before the activity manager in which it opens its
        // activities.
        m_water = nullptr;
        EXPECT_EQ(WaterMan::GetInstance(), nullptr);
        m_activities = nullptr;
        m_pellums.reset();
        GameTest::TearDown();
    }
    // Creatures of the given teams, alive unless their health is given as 0.
    void Creatures(std::vector<std::pair<uint32_t, int32_t>> teamsAndHealth)
    {
        // Replaces any earlier manager, so a second call in the same test starts without the
        // creatures of the first.
        m_pellums.emplace();
        for (const auto& [team, health] : teamsAndHealth) AddTestPellum(*m_pellums, int32_t(team)).SetHealth(health);
    }
    WaterMan::State& S() { return m_water->m_State; }
    std::vector<uint8_t> Save()
    {
        // The block is sized by GetStateSize, and SaveState must report having written just as
        // many bytes.
        std::vector<uint8_t> block(m_water->GetStateSize());
        EXPECT_EQ(m_water->SaveState(block.data()), block.size());
        return block;
    }

    QimPtr<ActivityMan> m_activities;
    QimPtr<WaterMan> m_water;
    std::optional<PellumMan> m_pellums;
};

// Little-endian words: the guard word, 45.0f, -1.
#define GUARD 0x0C, 0xE1, 0x1E, 0xC0
#define F45 0x00, 0x00, 0x34, 0x42

TEST_F(WaterManTest, TheBlockIsSixtyOneBytesInTheFieldOrder)
{
    // The offsets used throughout these tests: the level's vector starts at 0 with its y at 4, the
    // target's vector at 12 with its y at 16, and the activity id is at 28.
    EXPECT_EQ(m_water->GetStateSize(), 61u);
    // Made by the task factory: the unset splash flag and the padding hold the fill byte.
    const std::vector<uint8_t> made = {GUARD, F45, GUARD, GUARD, F45, GUARD, GUARD, 0xFF, 0xFF, 0xFF, 0xFF,
                                       GUARD, GUARD, 0x00, 0xFA, 0xFA, 0xFA, GUARD, GUARD, 0xFA, 0xFA, 0xFA, 0xFA,
                                       GUARD, 0x00};
    EXPECT_EQ(Save(), made);
    // A level other than the start level, so that the comparison below shows Init putting it back
    // to 45.
    S().m_vLevel.y = 60.0f;
    m_water->Init();
    std::vector<uint8_t> started = made;
    // Init changes just two bytes of the block, at 40 and 52; the fill bytes after each of them
    // stay as they were.
    started[40] = 1;
    started[52] = 0;
    EXPECT_EQ(Save(), started);
    EXPECT_EQ(WaterMan::GetLevel(), 45.0f);
    EXPECT_EQ(S().m_nRaiseActivity, -1);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
    // A manager made without the factory saves the same bytes.
    WaterMan plain;
    plain.Init();
    std::vector<uint8_t> block(61);
    plain.SaveState(block.data());
    EXPECT_EQ(block, started);
}

TEST_F(WaterManTest, ARaiseClimbsOneUnitPerTickToExactlyTenAboveAndThenClosesItsActivity)
{
    Creatures({{0, 100}, {1, 100}});
    m_water->Init();
    m_water->RaiseWater();
    EXPECT_EQ(S().m_vTargetLevel.y, 55.0f);
    const int32_t id = S().m_nRaiseActivity;
    EXPECT_TRUE(m_activities->HasActivity(id));
    for (int tick = 1; tick <= 10; ++tick) {
        // Each call is one step whatever the level, so call 1 gives 46 and call 10 gives 55. The
        // activity is already closed within the call that reaches the target, hence a count of 0
        // at tick 10 and not at 11.
        m_water->Update(20 * tick);
        EXPECT_EQ(WaterMan::GetLevel(), 45.0f + float(tick));
        EXPECT_EQ(m_activities->GetActivityCount(), tick < 10 ? 1 : 0) << tick;
    }
    EXPECT_EQ(S().m_nRaiseActivity, -1);
    // One tick beyond the end must not carry the level past the target.
    m_water->Update(220);
    EXPECT_EQ(WaterMan::GetLevel(), 55.0f);
    // The next raise is measured from the level reached.
    m_water->RaiseWater();
    EXPECT_EQ(S().m_vTargetLevel.y, 65.0f);
}

TEST_F(WaterManTest, ADecidedMatchStopsTheRiseAtOnce)
{
    const struct {
        const char* name;
        bool manager;
        std::vector<std::pair<uint32_t, int32_t>> creatures;
        float level;  // after one tick
    } cases[] = {
        {"no creature manager", false, {}, 45},
        {"no creatures", true, {}, 45},
        {"one team alive", true, {{0, 100}, {1, 0}, {0, 5}}, 45},
        {"nobody alive", true, {{0, 0}, {1, 0}}, 45},
        {"two teams alive", true, {{0, 100}, {1, 0}, {1, 7}}, 46},
        // The walk counts changes of team, not teams: 0, 0 after a dead 1 is one change.
        {"one team around a dead one", true, {{0, 3}, {1, 0}, {0, 3}}, 45},
    };
    // In the fifth case the living are 100 of team 0 and 7 of team 1, one change of team, so the
    // water climbs to 46. In the third the living are both of team 0, and the level stays at 45.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Creatures(c.creatures);
        if (!c.manager) m_pellums.reset();
        // The fifth case ends with its activity open while the sixth expects none, so both
        // managers are started anew for every case.
        m_activities->Init();
        m_water->Init();
        m_water->RaiseWater();
        m_water->Update(20);
        EXPECT_EQ(WaterMan::GetLevel(), c.level);
        const bool open = c.level > 45;
        // A decided match pulls the target back to the present level and closes the activity in
        // the same tick, so nothing is left to climb later.
        EXPECT_EQ(S().m_vTargetLevel.y, open ? 55.0f : 45.0f);
        EXPECT_EQ(m_activities->GetActivityCount(), open ? 1 : 0);
        EXPECT_EQ(S().m_nRaiseActivity == -1, !open);
    }
}

TEST_F(WaterManTest, ASecondRaiseClosesTheFirstActivity)
{
    Creatures({{0, 100}, {1, 100}});
    m_water->Init();
    m_water->RaiseWater();
    const int32_t first = S().m_nRaiseActivity;
    for (int i = 0; i < 3; ++i) m_water->Update(20);
    m_water->RaiseWater();
    EXPECT_FALSE(m_activities->HasActivity(first));
    EXPECT_EQ(m_activities->GetActivityCount(), 1);
    // Three ticks brought the level to 48, and the second raise aims ten above that, not ten above
    // the first target of 55.
    EXPECT_EQ(S().m_vTargetLevel.y, 58.0f);
    for (int i = 0; i < 10; ++i) m_water->Update(20);
    EXPECT_EQ(WaterMan::GetLevel(), 58.0f);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
}

TEST_F(WaterManTest, ASnapshotTakenDuringARiseRestoresLevelTargetAndActivity)
{
    Creatures({{0, 100}, {1, 100}});
    m_water->Init();
    m_water->RaiseWater();
    for (int i = 0; i < 4; ++i) m_water->Update(20);
    const int32_t id = S().m_nRaiseActivity;
    // The water's block holds only the id of its activity, so the activity manager has to be saved
    // at the same moment for that id to mean anything later.
    std::vector<uint8_t> activities(m_activities->GetStateSize());
    m_activities->SaveState(activities.data());
    const std::vector<uint8_t> block = Save();
    // Four ticks are done, so these six finish the rise and close the activity; the restore then
    // has to bring back one that is gone.
    for (int i = 0; i < 6; ++i) m_water->Update(20);
    ASSERT_EQ(m_activities->GetActivityCount(), 0);

    ASSERT_TRUE(m_activities->CheckState(activities.data()));
    ASSERT_TRUE(m_water->CheckState(block.data()));
    // The activities are loaded before the water's PostRestore, which drops an id that names no
    // open activity.
    m_activities->LoadState(activities.data());
    EXPECT_EQ(m_water->LoadState(block.data()), 61u);
    m_water->PostRestore();
    EXPECT_EQ(WaterMan::GetLevel(), 49.0f);
    EXPECT_EQ(S().m_vTargetLevel.y, 55.0f);
    EXPECT_EQ(S().m_nRaiseActivity, id);
    EXPECT_EQ(Save(), block);
    for (int i = 0; i < 6; ++i) m_water->Update(20);
    EXPECT_EQ(WaterMan::GetLevel(), 55.0f);
    EXPECT_EQ(m_activities->GetActivityCount(), 0);
}

TEST_F(WaterManTest, ARestoredBlockMustHoldALevelThatCanRise)
{
    m_water->Init();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The limit is 8388608, or 2 to the 23rd, in either direction: up to there adding 1 to a float
    // is exact. At 3e7 neighbouring floats lie 2 apart, so the sum rounds back. Level and target
    // are each checked, as 45 with a target of 3e7 shows.
    const struct {
        float level, target;
        bool accepted;
    } cases[] = {
        {45, 55, true},        {nan, 55, false},      {45, nan, false},         {45, inf, false},
        {-inf, 45, false},     {-10, 100, true},      {8388608, 8388608, true}, {-8388608, 8388608, true},
        // 3e7 + 1 is 3e7 again: this rise, or the next raise's, would never end.
        {3e7f, 3e7f, false},   {45, 3e7f, false},     {8388610, 8388610, false}, {-8388610, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " -> " << c.target);
        std::vector<uint8_t> block = Save();
        // Only the y values at 4 and 16 are overwritten; the rest of the block stays valid, so a
        // refusal can come from these two alone.
        std::memcpy(&block[4], &c.level, 4);
        std::memcpy(&block[16], &c.target, 4);
        EXPECT_EQ(m_water->CheckState(block.data()), c.accepted);
    }
    // x and z of the vectors are never read.
    std::vector<uint8_t> block = Save();
    std::memcpy(&block[0], &nan, 4);
    EXPECT_TRUE(m_water->CheckState(block.data()));
}

TEST_F(WaterManTest, ARaiseRestoredAtOrAboveItsTargetClosesOnTheNextTick)
{
    Creatures({{0, 100}, {1, 100}});
    m_water->Init();
    // 55 is exactly the target of a raise from 45, and 60 lies above it. In both cases a single
    // tick must end the rise, and from 60 the level comes down to 55.
    for (float level : {55.0f, 60.0f}) {
        m_water->RaiseWater();
        std::vector<uint8_t> block = Save();
        std::memcpy(&block[4], &level, 4);
        ASSERT_TRUE(m_water->CheckState(block.data()));
        m_water->LoadState(block.data());
        m_water->PostRestore();
        ASSERT_NE(S().m_nRaiseActivity, -1);
        m_water->Update(20);
        EXPECT_EQ(S().m_nRaiseActivity, -1) << level;
        EXPECT_EQ(m_activities->GetActivityCount(), 0);
        // The level comes to the target, as at the end of every rise.
        EXPECT_EQ(WaterMan::GetLevel(), 55.0f);
        // Brings the level back to 45 for the next turn. Without it the second raise would aim at
        // 65, and the 60 written into the block would lie below its target.
        m_water->Init();
    }
}

TEST_F(WaterManTest, AnActivityIdThatNamesNoOpenActivityCountsAsNone)
{
    Creatures({{0, 100}, {1, 100}});
    m_water->Init();
    // An open activity that is not the water's: neither the bad ids nor the raise that follows may
    // close it.
    const int32_t other = m_activities->AddActivity("other", 1, nullptr);
    std::vector<uint8_t> block = Save();
    const int32_t ids[] = {other + 1000, 0, -7};
    for (int32_t id : ids) {
        std::memcpy(&block[28], &id, 4);
        block[16] = block[4];  // no rise pending
        ASSERT_TRUE(m_water->CheckState(block.data()));
        m_water->LoadState(block.data());
        m_water->PostRestore();
        EXPECT_EQ(S().m_nRaiseActivity, -1) << id;
        m_water->RaiseWater();
        m_water->Update(20);
        EXPECT_TRUE(m_activities->HasActivity(other));
        // The next turn loads the block over the id, so the raise's activity is closed here while
        // its id is still known.
        m_activities->RemoveActivity(S().m_nRaiseActivity);
    }
}

}  // namespace
