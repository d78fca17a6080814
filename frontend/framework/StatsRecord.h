// The screen-stack record of an end-of-match screen (the results and the statistics screens):
// the match's statistics rows and the three callbacks the statistics screen's buttons run (two
// that end the match, one that saves). Its Create makes the screen of its name, which takes the
// rows and callbacks from the record on top of the stack as it is built.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "src/core/object/QimDebug.h"

class StatsRecord : public FrontendMan::ScreenStack {
public:
    // The rows a record holds; more handed to a push are cut, logged.
    static constexpr uint32_t kMaxRows = 9;
    enum Callback : uint32_t { kNextRound = 0, kPlayAgain = 1, kQuit = 2, kCallbacks = 3 };

    explicit StatsRecord(const char* pName) : ScreenStack(pName) {}
    void Create() override { BaseScreen::CreateScreen(CLSID_BaseScreen, name); }

    // Pushes the record of the named screen and shows it at once.
    static void Push(const char* pName, const FrontendMan::Stat* pRows, uint32_t count,
                     const QimPtr<FrontEndCallback>& pNextRound, const QimPtr<FrontEndCallback>& pPlayAgain,
                     const QimPtr<FrontEndCallback>& pQuit)
    {
        if (!g_pFrontendMan) return;
        if (count > kMaxRows) {
            WriteDebugOutputF("%s: %u statistics rows, the first %u kept\n", pName, count, kMaxRows);
            count = kMaxRows;
        }
        auto record = std::make_unique<StatsRecord>(pName);
        if (pRows) record->rows.assign(pRows, pRows + count);
        record->pCallbacks[kNextRound] = pNextRound;
        record->pCallbacks[kPlayAgain] = pPlayAgain;
        record->pCallbacks[kQuit] = pQuit;
        if (g_pFrontendMan->PushScreen(std::move(record))) g_pFrontendMan->ShowTopScreen();
    }
    // The current manager's top record when it is an end-of-match record of the name, else null.
    static const StatsRecord* FindTop(const char* pName)
    {
        const FrontendMan::ScreenStack* top = g_pFrontendMan ? g_pFrontendMan->GetTopScreen() : nullptr;
        return top && top->name == pName ? dynamic_cast<const StatsRecord*>(top) : nullptr;
    }

    // How many times in a row the player chose Play Again on the statistics screen; the front
    // end reads it after a mission and resets it when it returns from a match.
    static inline uint32_t s_uPlayAgainCount = 0;

    std::vector<FrontendMan::Stat> rows;
    QimPtr<FrontEndCallback> pCallbacks[kCallbacks];
};
