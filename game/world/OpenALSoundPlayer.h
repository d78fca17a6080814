// The sound player as the shell sees it, until the audio is built: at termination every
// source is stopped and the audio deactivated; the calls are counted.
#pragma once
#include <cstdint>
#include <memory>

class OpenALSoundPlayer {
public:
    // Made on first use.
    static OpenALSoundPlayer* GetInstance()
    {
        static std::unique_ptr<OpenALSoundPlayer> s_player;
        if (!s_pInstance) {
            s_player = std::make_unique<OpenALSoundPlayer>();
            s_pInstance = s_player.get();
        }
        return s_pInstance;
    }
    static bool Exists() { return s_pInstance != nullptr; }

    void PauseAll() { ++m_nPauseAll; }
    void DeactivateAudio() { ++m_nDeactivations; }

    uint32_t m_nPauseAll = 0, m_nDeactivations = 0;

private:
    static inline OpenALSoundPlayer* s_pInstance = nullptr;
};
