// The front-end manager as the match code and the widgets see it, until the front end is
// built: the queue of triggered callbacks, run at the next update (a ring of five slots, so
// that at most four wait); the results screen takes the rows of the end-of-match statistics
// and keeps them for whoever shows them; the shell's pause for an interruption and the
// auto-saves asked for are counted, and so are the cursor-select sounds the widgets ask for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/framework/FrontEndCallback.h"

class FrontendMan {
public:
    struct Stat {
        std::string text;
        uint32_t uColour = 0;  // RGBA
    };
    static constexpr uint32_t kQueueSlots = 5;

    FrontendMan() { s_pInstance = this; }
    ~FrontendMan() { s_pInstance = nullptr; }
    static FrontendMan* GetInstance() { return s_pInstance; }

    // Queues the callback (null is ignored) to run at the next update, first triggered first
    // run. A fifth waiting callback is refused with a line on the debug output, rather than
    // overwrite the four that wait.
    void QueueCallback(const QimPtr<FrontEndCallback>& pCallback);
    // Runs the queue: each callback leaves it before it runs, and those queued meanwhile run in
    // the same pass. Returns 20.
    uint32_t Update(uint32_t time);
    // Drops, unrun, the waiting callbacks that would call into the task; the others keep their
    // order.
    void DropCallbacksAimedAt(const TaskObject* pTask);
    uint32_t GetQueuedCount() const { return (m_uWrite + kQueueSlots - m_uRead) % kQueueSlots; }

    void ShowMatchResults(const Stat* pRows, uint32_t count);
    // Pauses the running turn when the application loses focus; counted until the pause
    // screen exists.
    void PauseForInterruption() { ++m_nInterruptionPauses; }

    void RequestAutoSave() { ++m_nAutoSaves; }
    // The sound of a moved selection; counted until the front end plays it.
    void PlayCursorSelectSound() { ++m_nCursorSelectSounds; }
    // The screen that explains the Dodeda Zaziru; counted until it exists.
    void OpenGoldenDonkeyUseScreen() { ++m_nGoldenDonkeyUseScreens; }

    std::vector<Stat> m_Results;
    uint32_t m_nAutoSaves = 0;
    uint32_t m_nResultsShown = 0;
    uint32_t m_nInterruptionPauses = 0;
    uint32_t m_nGoldenDonkeyUseScreens = 0;
    uint32_t m_nCursorSelectSounds = 0;

private:
    static uint32_t Next(uint32_t slot) { return (slot + 1) % kQueueSlots; }

    // Released last slot first when the manager goes.
    QimPtr<FrontEndCallback> m_Queue[kQueueSlots];
    uint32_t m_uRead = 0;
    uint32_t m_uWrite = 0;
    static inline FrontendMan* s_pInstance = nullptr;
};
