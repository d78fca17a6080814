// Heavy hits shake the device: one process-wide switch that vibrates once and ignores
// requests while that vibration still runs. The vibrator's completion comes on a thread of
// its own, so the flags are kept under a lock.
#pragma once
#include <mutex>

class Vibration {
public:
    // Made on first use (enabled as the profile says; off without a profile), never freed.
    static Vibration* GetInstance();

    // Vibrates when enabled and not busy; when disabled, busy is cleared.
    void Vibrate();
    // The options screen's switch.
    void SetEnabled(bool enabled);
    bool IsEnabled();
    bool IsBusy();

private:
    Vibration();
    void OnComplete();

    std::mutex m_lock;
    bool m_bEnabled = false;
    bool m_bBusy = false;
};
