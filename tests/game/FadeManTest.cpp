// The fade service: what a request leaves behind, and the free function that forwards to it.
#include <gtest/gtest.h>

#include <bit>

#include "game/framework/FadeMan.h"
#include "tests/game/GameTestTasks.h"

namespace {

class Fades : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_fade = static_cast<FadeMan*>(CreateTask(CLSID_FadeMan));
        ASSERT_NE(m_fade, nullptr);
        // Creating the service is enough to publish it; the tests make no further call to register
        // it.
        ASSERT_EQ(g_pFadeMan, m_fade.get());
    }
    void TearDown() override
    {
        m_fade = nullptr;
        EXPECT_EQ(g_pFadeMan, nullptr);
        GameTest::TearDown();
    }
    QimPtr<FadeMan> m_fade;
};

TEST_F(Fades, StartsIdleAsAServiceVisitedEveryTick)
{
    EXPECT_EQ(FadeMan::GetClassObject()->GetKind(), uint32_t(kClassKindService));
    EXPECT_EQ(FadeMan::GetClassObject()->GetParent(), Service::GetClassObject());
    EXPECT_TRUE(m_fade->IsDone());
    EXPECT_EQ(m_fade->GetStep(), 0.0f);
    // Compared as bits, since the idle level must be exactly this value until a request sets
    // another.
    EXPECT_EQ(std::bit_cast<uint32_t>(m_fade->GetLevel()), 0xC01EE10Cu);
    EXPECT_EQ(m_fade->TimedUpdate(1234), 20u);
}

TEST_F(Fades, RequestsSetLevelAndStep)
{
    // 1.2 per second is 0.024 per 20 ms tick, three quarters of it (0.018) without flag bit 0.
    struct Case {
        int32_t type, flags;
        float rate, level, step;
    } const cases[] = {
        {2, 1, 1.2f, 1.0f, 0.024f},
        {2, 0, 1.2f, 1.0f, 0.018f},
        {1, 0, 1.2f, 0.0f, 0.018f},
        {1, 3, 2.5f, 0.0f, 0.05f},
    };
    // The cases run on one fade without a Stop between them, so each request also has to replace
    // the one before. In the last row flags 3 include bit 0, so the step is the full 2.5 * 0.02 =
    // 0.05.
    for (const Case& c : cases) {
        m_fade->StartFade(c.type, 1, c.flags, c.rate);
        EXPECT_EQ(m_fade->GetType(), c.type);
        EXPECT_EQ(m_fade->GetLevel(), c.level);
        EXPECT_EQ(m_fade->GetStep(), c.step);
        EXPECT_FALSE(m_fade->IsDone());
    }
}

TEST_F(Fades, OtherTypesAndStopKeepTheLevel)
{
    m_fade->StartFade(2, 1, 0, 1.2f);
    // Type 3 replaces the type but leaves the level that type 2 set to 1. Stop then clears the
    // step and marks the fade done, keeping both type and level.
    m_fade->StartFade(3, 1, 1, 1.2f);
    EXPECT_EQ(m_fade->GetType(), 3);
    EXPECT_EQ(m_fade->GetLevel(), 1.0f);
    m_fade->Stop();
    EXPECT_TRUE(m_fade->IsDone());
    EXPECT_EQ(m_fade->GetStep(), 0.0f);
    EXPECT_EQ(m_fade->GetLevel(), 1.0f);
    EXPECT_EQ(m_fade->GetType(), 3);
}

TEST_F(Fades, TheFreeFunctionForwardsAndIsHarmlessWithoutTheService)
{
    // The game flow's call: the second argument 1, flags 0.
    StartFade(1, 1, 0, 1.2f);
    EXPECT_EQ(m_fade->GetLevel(), 0.0f);
    EXPECT_EQ(m_fade->GetStep(), 0.018f);
    // Dropping the only reference empties g_pFadeMan, so the next call finds no service and must
    // simply return.
    m_fade = nullptr;
    StartFade(2, 1, 0, 1.2f);
}

}  // namespace
