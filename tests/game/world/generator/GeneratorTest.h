// The generator's test fixture: the set-up store on the standard device, the service made by
// class id and reset as the start-up task does, the game flow in its match state.
#pragma once
#include <gtest/gtest.h>

#include "game/app/GameFlow.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/generator/RandomLandscape.h"
#include "tests/game/data/setup/GameDataManTest.h"

class Generator : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        SetDeviceType(5);
        MakeStore();
        m_gen = static_cast<RandomLandscape*>(static_cast<BaseTask*>(CreateTask(CLSID_RandomLandscape)));
        ASSERT_TRUE(m_gen);
        ASSERT_EQ(RandomLandscape::GetInstance(), m_gen.get());
        m_gen->Reset();
        m_flow.m_eState = kGameFlowMatch;
        Game().SetNumLandscapeObjects(0);
        Man().GetDebug().nUseMask = -1;
    }
    void TearDown() override
    {
        m_gen = nullptr;
        EXPECT_EQ(RandomLandscape::GetInstance(), nullptr);
        SetDeviceType(5);
        GameDataManTest::TearDown();
    }
    void SetForts(bool forts) { Game().GetScheme()->SetGameType(forts ? 1 : 0); }
    // Steps until the state is reached (or the step budget runs out); the steps taken.
    uint32_t RunUntil(uint32_t state, uint32_t budget = 5000)
    {
        uint32_t steps = 0;
        while (m_gen->m_State != state && steps < budget) {
            EXPECT_EQ(m_gen->TimedUpdate(0), 20u);
            ++steps;
        }
        return steps;
    }
    // Steps through the mask synthesis, up to the copy of the finished mask; the steps taken.
    uint32_t RunMaskSynthesis()
    {
        uint32_t steps = 0;
        while (m_gen->m_State == RandomLandscape::kGeneratingMask && m_gen->m_uMaskStage < RandomLandscape::kMaskCopying &&
               steps < 5000) {
            EXPECT_EQ(m_gen->TimedUpdate(0), 20u);
            ++steps;
        }
        return steps;
    }
    uint8_t Gen(uint32_t x, uint32_t y) const { return m_gen->m_GenMask[size_t(y) * m_gen->m_nMaskWidth + x]; }
    // FNV-1a over the working mask.
    uint64_t WorkHash() const
    {
        uint64_t h = 1469598103934665603ull;
        for (uint8_t b : m_gen->m_WorkMask) h = (h ^ b) * 1099511628211ull;
        return h;
    }

    GameFlow m_flow;
    QimPtr<RandomLandscape> m_gen;
};
