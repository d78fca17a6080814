// The device's vibrator: one vibration per call, and done called (on a thread of the
// vibrator's choosing) when it has ended. This platform has none: by default done comes from
// a timer thread after a vibration's length. Tests install their own vibrator.
#pragma once
#include <cstdint>
#include <functional>

class Haptics {
public:
    using Done = std::function<void()>;
    using Vibrator = std::function<void(Done)>;
    static constexpr uint32_t kVibrationMs = 400;

    static void Vibrate(Done done);
    // Null brings the default back.
    static void SetVibrator(Vibrator vibrator);
};
