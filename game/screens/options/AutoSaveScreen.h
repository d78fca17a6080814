// The profile save after a change: pushed on the screen stack and shown at once, it starts the
// save on activation and, once the storage service is idle again, hands back to the screen
// below it; opened during a match to quit it, it asks the game flow for the front end instead
// (every tick until the flow leaves). It builds no windows: only the backdrop shows meanwhile.
// During a match it counts as an open in-match menu while it is up.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"

QIM_DECLARE_GUID(CLSID_AutoSaveScreen);

// Set by ScreenStackPushStay: a save opened during a match goes back to the screen below it
// instead of leaving the match. The hand-back clears it.
inline bool g_bAutoSaveStayInMatch = false;

class AutoSaveScreen : public BaseScreen {
    QIM_DECLARE_CLASS(AutoSaveScreen)
public:
    enum SaveState : int32_t { kSaveStateSaving = 0, kSaveStateDone = 1 };

    AutoSaveScreen();
    ~AutoSaveScreen();
    // The screen while one lives, else null.
    static AutoSaveScreen* GetInstance() { return s_pInstance; }
    static void ScreenStackPush(bool show = true);
    // The same push, to come back to the screen below after a save during a match.
    static void ScreenStackPushStay();

    // Once the save is done: the hand-back. 20.
    uint32_t Update(uint32_t clock) override;
    // Steps the storage service; the save is done on the frame it is idle again. 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The roots, the in-match menu level during a match, and the save started.
    void Init() override;
    // The in-match menu level closed again.
    void Shutdown() override;

    int32_t m_eSaveState = kSaveStateSaving;
    // The activation opened an in-match menu level, which the deactivation closes whatever the
    // flow's state is by then.
    uint8_t m_bMenuOpened = 0;

private:
    static inline AutoSaveScreen* s_pInstance = nullptr;
};
