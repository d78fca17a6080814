// The turn state machine as the input and match code see it, until the turn logic is built:
// its state, its flag word, the target chosen in the target state, the wind and the clocks.
#pragma once
#include <cstdint>

constexpr int32_t kTurnStateChooseTarget = 6;
constexpr uint32_t kTurnWeaponPanelOpen = 0x1;

class TurnLogic {
public:
    TurnLogic() { s_pInstance = this; }
    ~TurnLogic() { s_pInstance = nullptr; }
    static TurnLogic* GetInstance() { return s_pInstance; }

    bool IsWeaponPanelOpen() const { return (m_uFlags & kTurnWeaponPanelOpen) != 0; }

    int32_t m_nState = 0;
    uint32_t m_uFlags = 0;
    float m_vTarget[3] = {};
    float GetTurnTimeSeconds() const { return static_cast<float>(m_nTurnTimeLeftMs / 1000 + 1); }

    float m_fWind = 0.0f;
    int32_t m_nTurnTimeLeftMs = 0;
    uint32_t m_uRoundTimeLeftMs = 0;
    uint32_t m_uElapsedMs = 0;

private:
    static inline TurnLogic* s_pInstance = nullptr;
};
