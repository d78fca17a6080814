// The front-end manager as the match code sees it, until the front end is built: the results
// screen takes the rows of the end-of-match statistics and keeps them for whoever shows them;
// the shell's pause for an interruption and the auto-saves asked for are counted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class FrontendMan {
public:
    struct Stat {
        std::string text;
        uint32_t uColour = 0;  // RGBA
    };

    FrontendMan() { s_pInstance = this; }
    ~FrontendMan() { s_pInstance = nullptr; }
    static FrontendMan* GetInstance() { return s_pInstance; }

    void ShowMatchResults(const Stat* pRows, uint32_t count);
    // Pauses the running turn when the application loses focus; counted until the pause
    // screen exists.
    void PauseForInterruption() { ++m_nInterruptionPauses; }

    void RequestAutoSave() { ++m_nAutoSaves; }
    // The screen that explains the Dodeda Zaziru; counted until it exists.
    void OpenGoldenDonkeyUseScreen() { ++m_nGoldenDonkeyUseScreens; }

    std::vector<Stat> m_Results;
    uint32_t m_nAutoSaves = 0;
    uint32_t m_nResultsShown = 0;
    uint32_t m_nInterruptionPauses = 0;
    uint32_t m_nGoldenDonkeyUseScreens = 0;

private:
    static inline FrontendMan* s_pInstance = nullptr;
};
