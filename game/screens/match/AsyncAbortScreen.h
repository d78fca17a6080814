// The screen over a turn-based match whose player is no longer signed in to the game service:
// "FEText.AsyncSignedOut" in a box and Exit. It opens an in-match menu level from its
// activation to its deactivation; the turn logic reaches the live screen through GetCurrent
// and leaves the match once Exit is tapped.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/TextLayout.h"

QIM_DECLARE_GUID(CLSID_AsyncAbortScreen);

class AsyncAbortScreen final : public BaseScreen {
    QIM_DECLARE_CLASS(AsyncAbortScreen)
public:
    static constexpr uint8_t kSceneLayer = 23;

    AsyncAbortScreen();
    ~AsyncAbortScreen();

    static void ScreenStackPush(bool show = true);
    // The abort screen from its activation to its deactivation, else null.
    static AsyncAbortScreen* GetCurrent() { return s_pCurrent; }

    // The base's tick. 20.
    uint32_t Update(uint32_t clock) override;
    // The base's frame and the text's touches and scroll. 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // Becomes current, opens the in-match menu level and builds the box.
    void Init() override;
    // Stops being current and closes the menu level.
    void Shutdown() override;

    bool IsExitPressed() const { return m_bExit != 0; }
    void OnExit() { m_bExit = 1; }

    QimPtr<ListBox> m_pListBox;
    QimPtr<BaseWindow> m_pSpacer;
    QimPtr<StaticText> m_pExitButton;
    TextLayout m_Text;
    uint8_t m_bExit = 0;

private:
    static inline AsyncAbortScreen* s_pCurrent = nullptr;
};
