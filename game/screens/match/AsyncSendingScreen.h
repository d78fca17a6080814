// The screen over a turn-based match while the local turn is sent: an envelope figure and
// "FEText.AsyncSending" in a box until the turn logic hands it the result, which shows no
// sooner than 4 s after the screen's first tick, with a tick or a cross, Exit and, after a
// failure, Retry. Retry goes back to sending at once; the result after it shows on the next
// tick. The turn logic reaches the live screen through GetCurrent and reads its button state;
// while the screen is up it counts as an open in-match menu.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "game/world/BaseMesh.h"

QIM_DECLARE_GUID(CLSID_AsyncSendingScreen);

class AsyncSendingScreen final : public BaseScreen {
    QIM_DECLARE_CLASS(AsyncSendingScreen)
public:
    static constexpr uint32_t kResultDelayMs = 4000;
    static constexpr uint16_t kExitPressed = 0x0001;
    static constexpr uint16_t kRetryPressed = 0x0100;
    static constexpr uint8_t kSceneLayer = 24;

    AsyncSendingScreen();
    ~AsyncSendingScreen();

    static void ScreenStackPush(bool show = true);
    // The sending screen from its activation to its deactivation, else null.
    static AsyncSendingScreen* GetCurrent() { return s_pCurrent; }

    // The base's tick; the start time on the first, and the result once it may show. 20.
    uint32_t Update(uint32_t clock) override;
    // Becomes the current sending screen, builds the box and opens an in-match menu level.
    void Init() override;
    // Stops being current and closes the menu level.
    void Shutdown() override;

    // 1 sent, 2 failed; the buttons' state is cleared.
    void SetResult(int32_t result);
    int32_t GetResult() const { return m_nResult; }
    // 0, kExitPressed or kRetryPressed.
    uint16_t GetButtonState() const { return m_uButtonState; }
    bool IsResultShown() const { return m_bDone != 0; }

    // The buttons' taps.
    void OnExit();
    void OnRetry();

    QimPtr<ListBox> m_pListBox;
    QimPtr<BaseWindow> m_pSpacer;
    QimPtr<StaticText> m_pMessage;
    QimPtr<StaticText> m_pExitButton;
    QimPtr<StaticText> m_pRetryButton;
    QimPtr<BaseMesh> m_pFigure;
    int32_t m_bDone = 0;
    uint32_t m_uStartTime = 0;
    uint8_t m_bStarted = 0;
    int32_t m_nResult = 0;
    uint16_t m_uButtonState = 0;

private:
    // Sending again: no result, the looping envelope, the sending text and no buttons.
    void ResetDisplay();
    void ShowResult();
    void PlayFigure(const char* pClip, bool loop);

    static inline AsyncSendingScreen* s_pCurrent = nullptr;
};
