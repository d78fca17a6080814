// The trial record's five entity slots as the simulated rounds fill them.
#include <gtest/gtest.h>

#include "game/ai/AIShotTrial.h"
#include "tests/game/physics/PhysicsTest.h"

namespace {

using AIShotTrialSlots = PhysicsTest;

// AddBlastHit looks for a slot that already holds the entity and falls back to the first empty
// one. A repeat hit overwrites the push but adds to the damage: e[0] takes 10 and then 7.5, so its
// slot holds 17.5.
TEST_F(AIShotTrialSlots, ABlastAddsToTheSlotOfAnEntityAlreadyHit)
{
    // Six bodies, one more than the record has slots, so that the last one finds no room.
    CollidableEntity* e[6];
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(e[i] = Body(2, 0, 10.0f + 10.0f * float(i), 30.0f));
    AIShotTrial t;
    EXPECT_TRUE(t.AddBlastHit(e[0], {1, 2, 0}, 10.0f));
    EXPECT_TRUE(t.AddBlastHit(e[1], {3, 4, 0}, 5.0f));
    EXPECT_TRUE(t.AddBlastHit(e[0], {-5, 6, 0}, 7.5f));
    EXPECT_EQ(t.m_aHits[0].pEntity, e[0]);
    EXPECT_EQ(t.m_aHits[0].vPush.x, -5.0f) << "the push is replaced";
    EXPECT_EQ(t.m_aHits[0].vPush.y, 6.0f);
    EXPECT_EQ(t.m_aHits[0].fDamage, 17.5f) << "the damage summed";
    EXPECT_EQ(t.m_aHits[1].pEntity, e[1]);
    EXPECT_EQ(t.m_aHits[2].pEntity, nullptr);

    // A slot freed in the middle is the first empty one.
    t.m_aHits[1] = {};
    EXPECT_TRUE(t.AddBlastHit(e[2], {0, 0, 0}, 1.0f));
    EXPECT_EQ(t.m_aHits[1].pEntity, e[2]);
    // Slots 0 and 1 hold e[0] and e[2] by now, so e[1], e[3] and e[4] go to slots 2, 3 and 4. The
    // later 2 for e[4] therefore shows up in slot 4, as 1 + 2 = 3.
    for (int i : {1, 3, 4}) EXPECT_TRUE(t.AddBlastHit(e[i], {0, 0, 0}, 1.0f));
    EXPECT_FALSE(t.AddBlastHit(e[5], {9, 9, 9}, 9.0f)) << "five others hold the slots";
    EXPECT_TRUE(t.AddBlastHit(e[4], {0, 0, 0}, 2.0f)) << "one of them is still summed";
    EXPECT_EQ(t.m_aHits[4].fDamage, 3.0f);
    EXPECT_FALSE(t.AddBlastHit(nullptr, {0, 0, 0}, 1.0f));
    for (const AIShotTrial::Hit& h : t.m_aHits) EXPECT_NE(h.pEntity, e[5]);
}

// Unlike AddBlastHit, TakeEmptySlot does not look for the entity first: the same body fills all
// five slots, each with its own damage.
TEST_F(AIShotTrialSlots, TheFirstEmptySlotIsTakenEvenByAnEntityAlreadyThere)
{
    CollidableEntity* a = Body(2, 0, 10.0f, 30.0f);
    ASSERT_TRUE(a);
    AIShotTrial t;
    // A null entity is refused and leaves slot 0 empty, so the loop below starts from a clear
    // record.
    EXPECT_FALSE(t.TakeEmptySlot(nullptr, {0, 0, 0}, 1.0f));
    EXPECT_EQ(t.m_aHits[0].pEntity, nullptr);
    for (uint32_t i = 0; i < AIShotTrial::kHitSlots; ++i) EXPECT_TRUE(t.TakeEmptySlot(a, {0, 0, 0}, float(i)));
    for (uint32_t i = 0; i < AIShotTrial::kHitSlots; ++i) {
        EXPECT_EQ(t.m_aHits[i].pEntity, a);
        EXPECT_EQ(t.m_aHits[i].fDamage, float(i));
    }
    EXPECT_FALSE(t.TakeEmptySlot(a, {0, 0, 0}, 9.0f)) << "all five taken";
}

}  // namespace
