// Teleport's target on the physics fixture's landscape (a floor below world y 8, a block at
// x 40 to 48, y 8 to 16): refused in land and within 3 units of an object, but not of a crate.
#include <gtest/gtest.h>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/data/logic/TurnLogic.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

class TargetValidityTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_pellums.emplace();
        Pellum& p = AddTestPellum(*m_pellums, 0);
        m_pellums->SelectPellum(0);
        p.SelectWeapon(40);
        m_turn = static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic));
        ASSERT_TRUE(m_turn);
    }
    void TearDown() override
    {
        m_turn = nullptr;
        RemoveTestPellums(*m_pellums);
        m_pellums.reset();
        PhysicsTest::TearDown();
    }
    bool Valid(float x, float y) const
    {
        const float p[3] = {x, y, 0.0f};
        return m_turn->IsTargetValid(p);
    }

    std::optional<PellumMan> m_pellums;
    QimPtr<TurnLogic> m_turn;
};

TEST_F(TargetValidityTest, TeleportNeedsFreeLandAndRoomFromObjectsButNotCrates)
{
    const struct {
        float x, y;
        bool valid;
    } land[] = {
        {20.0f, 30.0f, true},   // open air
        {20.0f, 11.5f, true},   // the box reaches down to 8.5, above the floor
        {20.0f, 10.5f, false},  // ... and to 7.5, into it
        {37.5f, 12.0f, true},   // half width 2: up to 39.5, short of the block
        {38.5f, 12.0f, false},  // ... to 40.5, into it
        {44.0f, 18.5f, false},  // above the block: half height 3 reaches down into it
        {44.0f, 19.5f, true},
        {-500.0f, 30.0f, true},  // beside the landscape, nothing is solid
    };
    for (const auto& c : land) EXPECT_EQ(Valid(c.x, c.y), c.valid) << c.x << ", " << c.y;

    // A pellum or barrel (type 1) with radius sqrt(2): its reach is 3 + 1.414.
    Body(1, 0, 20.0f, 30.0f);
    EXPECT_FALSE(Valid(20.0f, 30.0f));
    EXPECT_FALSE(Valid(24.0f, 30.0f));
    EXPECT_TRUE(Valid(25.0f, 30.0f));
    // A crate (type 8) does not stand in the way.
    Body(8, 0, 60.0f, 30.0f);
    EXPECT_TRUE(Valid(60.0f, 30.0f));
    // Weapons without rules take any point, even in land.
    m_pellums->GetPellum(0)->SelectWeapon(6);
    EXPECT_TRUE(Valid(20.0f, 4.0f));
}

}  // namespace
