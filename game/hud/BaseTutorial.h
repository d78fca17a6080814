// The running tutorial as the match code sees it, until the tutorials are built: its wind and
// clocks stand in for the turn logic's while a tutorial runs.
#pragma once

class BaseTutorial {
public:
    BaseTutorial() { s_pInstance = this; }
    ~BaseTutorial() { s_pInstance = nullptr; }
    static BaseTutorial* GetInstance() { return s_pInstance; }

    float GetWind() const { return m_fWind; }
    float GetTurnTimeLeft() const { return m_fTurnTimeLeft; }
    float GetRoundTimeLeft() const { return m_fRoundTimeLeft; }

    float m_fWind = 0.0f;
    float m_fTurnTimeLeft = 0.0f;
    float m_fRoundTimeLeft = 0.0f;

private:
    static inline BaseTutorial* s_pInstance = nullptr;
};
