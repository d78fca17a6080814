// The default vibrator ends each vibration from a timer thread while the logic thread keeps
// asking for more (run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/world/audio/Haptics.h"
#include "game/world/audio/Vibration.h"

TEST(VibrationThreads, TheTimerCompletionClearsBusy)
{
    Haptics::SetVibrator(nullptr);
    Vibration& v = *Vibration::GetInstance();
    v.SetEnabled(true);
    v.Vibrate();
    EXPECT_TRUE(v.IsBusy());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (v.IsBusy() && std::chrono::steady_clock::now() < until) {
        v.Vibrate();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(v.IsBusy());
    v.SetEnabled(false);
}
