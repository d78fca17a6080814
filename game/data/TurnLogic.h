// The turn state machine as the input code sees it, until the turn logic is built: its
// state, its flag word and the target chosen in the target state.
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

private:
    static inline TurnLogic* s_pInstance = nullptr;
};
