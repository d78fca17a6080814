// The emitters' own generator against the sequence it defines, and its start-up hooks.
#include <gtest/gtest.h>

#include <cstring>

#include "src/scene/particles/EmitterRandom.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/particles/ReferenceEmitterRandom.h"

TEST(EmitterRandomTest, DrawsFollowTheLaggedSequence)
{
    // The seeds include 0, the largest 30-bit number and values wider than 30 bits.
    for (uint32_t seed : {0u, 1u, 999u, 0x3FFFFFFFu, 0xFFFFFFFFu, 123456789u}) {
        EmitterRandom random;
        random.Seed(seed);
        ReferenceEmitterRandom reference(seed);
        // Stops at the first mismatch, since one wrong word feeds into later draws.
        for (int n = 0; n < 500; ++n) ASSERT_EQ(random.Next(), reference.Next()) << "seed " << seed << " draw " << n;
    }
}

TEST(EmitterRandomTest, FirstDrawIsWordZeroPlusWordThirtyOne)
{
    // Seed 0 makes the table the Fibonacci numbers: t[0] = 0, t[31] = F(31) = 1346269.
    EmitterRandom random;
    random.Seed(0);
    EXPECT_EQ(random.Next(), 1346269u);
    // Seed 1000: t[31] = 1000 F(30) + F(31) = 832040000 + 1346269, and t[0] = 1000.
    random.Seed(1000);
    // The sum is 833387269, below 2^30 = 1073741824, so the remainder leaves it as it is.
    EXPECT_EQ(random.Next(), (1000u + 832040000u + 1346269u) % (1u << 30));
}

TEST(EmitterRandomTest, SignedAndUnsignedValuesComeFromTwentyFourBits)
{
    EmitterRandom random;
    ReferenceEmitterRandom reference(77);
    random.Seed(77);
    // The three calls take turns on one stream, so each must use exactly one draw to stay in step
    // with the reference.
    for (int n = 0; n < 300; ++n) {
        // At most 16777215, which a float holds exactly, so the casts below lose nothing.
        double u = reference.NextU24();
        switch (n % 3) {
        case 0: EXPECT_EQ(random.Signed(), static_cast<float>(u) / 8388607.0f - 1.0f); break;
        case 1: EXPECT_EQ(random.Unsigned(), static_cast<float>(u) / 16777215.0f); break;
        default: EXPECT_EQ(random.NegativeUnsigned(), -(static_cast<float>(u) / 16777215.0f)); break;
        }
    }
}

class ParticleUnitTest : public SceneTest {};

TEST_F(ParticleUnitTest, UnitCarriesTheSeedingHookAndTheEmptyOne)
{
    // The units form a linked list; a null at its end means the name was not found.
    XUnitInfo* unit = GetFirstUnit();
    while (unit && std::strcmp(unit->pName, "XSPx") != 0) unit = unit->pNext;
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->bStarted);
    ASSERT_NE(unit->pHooks, nullptr);
    EXPECT_STREQ(unit->pHooks->pName, "EmitterRnd");
    EXPECT_EQ(unit->pHooks->pfnStart, &SeedEmitterRandomFromClock);
    ASSERT_NE(unit->pHooks->pNext, nullptr);
    EXPECT_STREQ(unit->pHooks->pNext->pName, "XSPxVoodoo");
    // A hook may have no functions at all, and the unit still counts as started.
    EXPECT_EQ(unit->pHooks->pNext->pfnStart, nullptr);
    EXPECT_EQ(unit->pHooks->pNext->pfnShutdown, nullptr);
}
