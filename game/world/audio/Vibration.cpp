/*
 * Runs one device vibration at a time: Vibrate marks itself busy and hands the haptics a
 * completion, and OnComplete clears the mark. The mutex is not recursive, so a completion arriving
 * inside the haptics call would deadlock if the lock were still held.
 */
#include "game/world/audio/Vibration.h"

#include "game/data/setup/GameDataMan.h"
#include "game/world/audio/Haptics.h"

Vibration* Vibration::GetInstance()
{
    static Vibration* s_pVibration = new Vibration;  // never freed: completions may still come
    return s_pVibration;
}

Vibration::Vibration()
{
    const SaveGameData* save = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    m_bEnabled = save && save->GetbVibrate();
}

void Vibration::Vibrate()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_bEnabled) {
            // Once enabled again, the next request goes through even if no completion came.
            m_bBusy = false;
            return;
        }
        // Test and set share one lock, so of two threads asking together only one starts.
        if (m_bBusy) return;
        m_bBusy = true;
    }
    // Outside the lock: a vibrator may finish before it returns.
    Haptics::Vibrate([this] { OnComplete(); });
}

void Vibration::OnComplete()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bBusy = false;
}

void Vibration::SetEnabled(bool enabled)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bEnabled = enabled;
}

bool Vibration::IsEnabled()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bEnabled;
}

bool Vibration::IsBusy()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bBusy;
}
