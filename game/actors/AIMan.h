// The computer players' manager as the turn logic and the creatures see it, until the computer
// opponents are built: the starts and ends of computer turns, counted, and the creature it
// acts for.
#pragma once
#include <cstdint>

class Pellum;

class AIMan {
public:
    AIMan() { s_pInstance = this; }
    ~AIMan() { s_pInstance = nullptr; }
    static AIMan* GetInstance() { return s_pInstance; }

    void StartTurn() { ++m_nTurnsStarted; }
    void EndTurn() { ++m_nTurnsEnded; }
    // The creature the computer player acts for: the selected one, never the phantom.
    Pellum* GetControlledPellum() const { return m_pControlled; }
    Pellum* m_pControlled = nullptr;

    int32_t m_nTurnsStarted = 0, m_nTurnsEnded = 0;

private:
    static inline AIMan* s_pInstance = nullptr;
};
