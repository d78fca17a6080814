// The pause screen as the shell sees it, until the front-end screens are built: whether one is
// open.
#pragma once

class PauseScreen {
public:
    PauseScreen() { s_pInstance = this; }
    ~PauseScreen() { s_pInstance = nullptr; }
    // Null when no pause screen is open.
    static PauseScreen* GetInstance() { return s_pInstance; }

private:
    static inline PauseScreen* s_pInstance = nullptr;
};
