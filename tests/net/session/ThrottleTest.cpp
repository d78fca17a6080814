// The throttle on the task service's game clock: its speed by how far the game is behind the
// target, and the pauses, resumes and time scales it asks of the floors above.
#include <gtest/gtest.h>

#include <vector>

#include "game/framework/TaskMan.h"
#include "net/session/tNetThrottle.h"

namespace {

class Throttle : public testing::Test {
protected:
    void SetUp() override
    {
        s_Calls.clear();
        tNetThrottle::s_pfnPause = [] { s_Calls.push_back(-1.0f); };
        tNetThrottle::s_pfnResume = [] { s_Calls.push_back(-2.0f); };
        tNetThrottle::s_pfnSetTimeScale = [](float scale) { s_Calls.push_back(scale); };
        m_pThrottle->SetTarget(0);
        s_Calls.clear();
    }
    void TearDown() override
    {
        m_pThrottle->SetTarget(0);
        tNetThrottle::s_pfnPause = tNetThrottle::s_pfnResume = nullptr;
        tNetThrottle::s_pfnSetTimeScale = nullptr;
    }

    // -1 pause, -2 resume, else a time scale.
    static inline std::vector<float> s_Calls;
    TaskMan m_TaskMan;
    tNetThrottle* m_pThrottle = tNetThrottle::GetInstance();
};

TEST_F(Throttle, FollowsTheTargetByHowFarBehindTheGameIs)
{
    tNetThrottle::SetClock(10000);
    EXPECT_EQ(m_TaskMan.m_uGameTime, 10000u);
    EXPECT_EQ(tNetThrottle::GetClock(), 10000u);
    EXPECT_EQ(m_pThrottle->SetTarget(10120), 0u);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 1.0f) << "another target keeps the speed";
    // 120 ms behind: the speed rises towards 1.01 a tenth of the way per update (float steps
    // worked out by hand: (900 s + 100 x 1.01) / 1000).
    m_pThrottle->Update(0);
    EXPECT_EQ(m_pThrottle->GetSpeed(), (900.0f * 1.0f + 100.0f * 1.01f) / 1000.0f);
    const float once = m_pThrottle->GetSpeed();
    m_pThrottle->Update(0);
    EXPECT_EQ(m_pThrottle->GetSpeed(), (900.0f * once + 100.0f * 1.01f) / 1000.0f);
    EXPECT_EQ(s_Calls.back(), m_pThrottle->GetSpeed()) << "the time scale is the speed";
    // 60 ms behind: 0.99 at once.
    tNetThrottle::SetClock(10060);
    m_pThrottle->Update(0);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 0.99f);
    // 40 ms behind: paused once, the time scale back to 1.
    s_Calls.clear();
    m_pThrottle->Update(20);
    m_pThrottle->Update(20);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 0.0f);
    EXPECT_EQ(s_Calls, (std::vector<float>{-1.0f, 1.0f}));
    // Paused, it resumes at 1.0 only when over 200 ms behind.
    s_Calls.clear();
    tNetThrottle::SetClock(9920);
    m_pThrottle->Update(0);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 0.0f) << "exactly 200 behind";
    tNetThrottle::SetClock(9919);
    m_pThrottle->Update(0);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 1.0f);
    EXPECT_EQ(s_Calls, (std::vector<float>{-2.0f, 1.0f}));
}

TEST_F(Throttle, TargetOnePausesWhateverUpdateComputesAndZeroRunsAtOne)
{
    tNetThrottle::SetClock(0);
    EXPECT_EQ(m_pThrottle->SetTarget(1), 0u);
    EXPECT_EQ(s_Calls, (std::vector<float>{-1.0f, 1.0f}));
    for (uint32_t ahead : {0u, 20u}) {
        m_pThrottle->Update(ahead);
        EXPECT_EQ(m_pThrottle->GetSpeed(), 0.0f);
    }
    EXPECT_EQ(m_pThrottle->SetTarget(5000), 1u);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 0.0f);
    EXPECT_EQ(m_pThrottle->SetTarget(0), 5000u);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 1.0f);
    EXPECT_EQ(s_Calls, (std::vector<float>{-1.0f, 1.0f, 1.0f, -2.0f, 1.0f})) << "paused and resumed once";
    m_pThrottle->Update(0);
    EXPECT_EQ(m_pThrottle->GetSpeed(), 1.0f);
}

}  // namespace
