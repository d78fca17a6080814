// The computer players' manager as the turn logic sees it, until the computer opponents are
// built: the starts and ends of computer turns, counted.
#pragma once
#include <cstdint>

class AIMan {
public:
    AIMan() { s_pInstance = this; }
    ~AIMan() { s_pInstance = nullptr; }
    static AIMan* GetInstance() { return s_pInstance; }

    void StartTurn() { ++m_nTurnsStarted; }
    void EndTurn() { ++m_nTurnsEnded; }

    int32_t m_nTurnsStarted = 0, m_nTurnsEnded = 0;

private:
    static inline AIMan* s_pInstance = nullptr;
};
