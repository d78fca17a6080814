// The heads-up display as the input code sees it, until it is built: the aiming cursor on
// the 480 x 280 screen and whether it is shown.
#pragma once

class HudMan {
public:
    HudMan() { s_pInstance = this; }
    ~HudMan() { s_pInstance = nullptr; }
    static HudMan* GetInstance() { return s_pInstance; }

    float m_fCursorX = 0.0f;
    float m_fCursorY = 0.0f;
    bool m_bCursorVisible = false;
    // Whether the names of remote players' creatures may be shown.
    bool CanShowRemoteNames() const { return m_bShowRemoteNames; }
    bool m_bShowRemoteNames = true;

private:
    static inline HudMan* s_pInstance = nullptr;
};
