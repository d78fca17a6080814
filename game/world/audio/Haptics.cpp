/*
 * Hands each vibration to the installed vibrator, or to a detached timer thread that calls done
 * after kVibrationMs.
 */
#include "game/world/audio/Haptics.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

std::mutex s_lock;
Haptics::Vibrator s_vibrator;

void TimerVibrate(Haptics::Done done)
{
    std::thread([done = std::move(done)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(Haptics::kVibrationMs));
        if (done) done();
    }).detach();
}

}  // namespace

void Haptics::Vibrate(Done done)
{
    Vibrator vibrator;
    {
        std::lock_guard<std::mutex> lock(s_lock);
        // Copied so that the vibrator runs outside the lock and may call SetVibrator itself.
        vibrator = s_vibrator;
    }
    if (vibrator)
        vibrator(std::move(done));
    else
        TimerVibrate(std::move(done));
}

void Haptics::SetVibrator(Vibrator vibrator)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_vibrator = std::move(vibrator);
}
