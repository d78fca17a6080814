// The values of the game-setup store that the input code reads, until the store is built:
// the device class, the Dodeda Zaziru mode and the camera's zoom limits.
#pragma once

class GameDataMan {
public:
    GameDataMan() { s_pInstance = this; }
    ~GameDataMan() { s_pInstance = nullptr; }
    static GameDataMan* GetInstance() { return s_pInstance; }

    static bool IsIPad() { return s_pInstance && s_pInstance->m_bIPad; }
    static bool IsGoldenDonkeyMode() { return s_pInstance && s_pInstance->m_bGoldenDonkeyMode; }

    bool m_bIPad = false;
    bool m_bGoldenDonkeyMode = false;
    float m_fMinZoom = 1.0f;
    float m_fMaxZoom = 2.0f;

private:
    static inline GameDataMan* s_pInstance = nullptr;
};
