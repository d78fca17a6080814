// Vibration: one at a time, a new one after the completion, none while switched off.
#include <gtest/gtest.h>

#include "game/world/audio/Haptics.h"
#include "game/world/audio/Vibration.h"

namespace {

// The vibrator installed here counts its calls and keeps the completion, so each test decides when
// a vibration ends. The Vibration object is shared by all tests, so one left running would make
// the next test start busy.
class VibrationSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        Haptics::SetVibrator([this](Haptics::Done done) {
            ++m_nVibrations;
            m_done = std::move(done);
        });
    }
    void TearDown() override
    {
        // Ends a vibration still under way before the vibrator is replaced. A test that runs
        // m_done itself clears it, so it is not run twice.
        if (m_done) m_done();
        Haptics::SetVibrator(nullptr);
    }
    int m_nVibrations = 0;
    Haptics::Done m_done;
};

TEST_F(VibrationSwitch, OneAtATimeAndAgainAfterTheCompletion)
{
    Vibration& v = *Vibration::GetInstance();
    v.SetEnabled(true);
    v.Vibrate();
    v.Vibrate();  // two explosions in the same tick
    EXPECT_EQ(m_nVibrations, 1);
    EXPECT_TRUE(v.IsBusy());
    m_done();
    m_done = nullptr;
    EXPECT_FALSE(v.IsBusy());
    v.Vibrate();
    EXPECT_EQ(m_nVibrations, 2);
}

TEST_F(VibrationSwitch, SwitchedOffNothingVibratesAndBusyClears)
{
    Vibration& v = *Vibration::GetInstance();
    v.SetEnabled(true);
    v.Vibrate();
    v.SetEnabled(false);
    v.Vibrate();
    EXPECT_EQ(m_nVibrations, 1);
    EXPECT_FALSE(v.IsBusy());
    v.Vibrate();
    EXPECT_EQ(m_nVibrations, 1);
}

TEST_F(VibrationSwitch, AVibratorThatFinishesAtOnceLeavesItIdle)
{
    Haptics::SetVibrator([this](Haptics::Done done) {
        ++m_nVibrations;
        // Completes before Vibrate has returned, so Vibrate must not mark itself busy afterwards.
        done();
    });
    Vibration& v = *Vibration::GetInstance();
    v.SetEnabled(true);
    v.Vibrate();
    v.Vibrate();
    EXPECT_EQ(m_nVibrations, 2);
    EXPECT_FALSE(v.IsBusy());
}

}  // namespace
