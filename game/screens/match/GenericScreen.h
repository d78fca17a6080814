// The in-match message screen: a stack of up to four messages by their owners' string ids, the
// newest on show in a pop-up, and the quit/leave question of the landscape screen's back arrow.
// It is not on the front end's screen stack: its first user makes it under the task tree's root
// and it lives while referenced. Each message raises the game flow's open-menu count while it is
// queued; a tap (after the finger was seen down while the message is up) answers 1, the circle
// button 2, and the owner takes the answer by its id. While an in-match menu is open the
// messages are suspended: none is on show and the screen takes no input.
#pragma once
#include <cstdint>
#include <string>

#include "frontend/framework/BaseScreen.h"
#include "src/core/math/XMathVectors.h"

QIM_DECLARE_GUID(CLSID_GenericScreen);

class PopUp;
class PopupConfirmWindow;

class GenericScreen : public BaseScreen {
    QIM_DECLARE_CLASS(GenericScreen)
public:
    static constexpr int32_t kMaxMessages = 4;
    static constexpr float kCentreX = 240.0f;
    static constexpr float kCentreY = 136.0f;
    // The released mask's touch bit and the circle (cancel) button.
    static constexpr uint32_t kTouchReleased = 1u << 1;
    static constexpr uint32_t kCircleButton = 1u << 28;

    GenericScreen();
    ~GenericScreen();
    static GenericScreen* GetInstance() { return s_pInstance; }
    // The screen, made, activated and added under the task tree's root when there is none; null
    // without a task tree.
    static GenericScreen* GetOrCreate();

    // The text is a text key or an already looked-up text; the offset is from the screen centre.
    // A fifth message is refused.
    void AddMessage(const char* pId, const char* pText, const XMath::XVector3f& offset, bool busy);
    // The oldest message with the id; nothing when there is none.
    void RemoveMessage(const char* pId);
    // The newest message's answer when it has the id (taking it resets it), else 0.
    int32_t TakeResult(const char* pId);
    bool IsShowingMessage() const;
    // While suspended no message is on show; the stack stays.
    static void SetSuspended(bool suspended);
    static bool IsSuspended() { return s_bSuspended; }
    // "Prompt.Quit", or "FEText.LeaveGame" in a network match; yes leaves the match.
    void ShowQuitPrompt();
    // Stands for the player's answer to the newest message when it has the id.
    void Answer(const char* pId, int32_t result);

    // Builds the newest message's window when none is up; finishes a waiting network quit.
    uint32_t Update(uint32_t clock) override;
    // No paging and no screen buttons.
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    // The touch step (HandleTouch).
    void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra) override;
    // Activate: the roots, no layout, an empty stack.
    void Init() override;

    int32_t GetMessageCount() const { return m_nCount; }
    const std::string& GetMessageId(int32_t n) const { return m_Ids[Clamp(n)]; }
    const std::string& GetMessageText(int32_t n) const { return m_Texts[Clamp(n)]; }
    bool IsMessageBusy(int32_t n) const { return m_bBusy[Clamp(n)]; }
    PopUp* GetMessageWindow() const { return m_pMessageWindow.get(); }
    PopupConfirmWindow* GetQuitPrompt() const { return m_pQuitPrompt.get(); }
    const XMath::XVector3f& GetWindowPosition() const { return m_WindowPosition; }
    bool IsQuitPending() const { return m_bQuitPending; }

private:
    static int32_t Clamp(int32_t n) { return n < 0 ? 0 : n >= kMaxMessages ? kMaxMessages - 1 : n; }
    // The newest message's window goes (the quit question stays); its answer is reset.
    void TearDownWindow();
    void OnQuitConfirmed();
    void OnQuitCancelled();
    // Leaves the match for the front end.
    void Quit();
    void ClosePrompt();

    QimPtr<PopUp> m_pMessageWindow;
    QimPtr<PopupConfirmWindow> m_pQuitPrompt;
    int32_t m_nCount = 0;
    std::string m_Texts[kMaxMessages];
    std::string m_Ids[kMaxMessages];
    bool m_bBusy[kMaxMessages] = {};
    int32_t m_nTouchResult = 0;
    PadState m_Pad = {};
    XMath::XVector3f m_WindowPosition = {kCentreX, kCentreY, 0.0f};
    bool m_bQuitPending = false;
    bool m_bWaitForTouch = false;
    bool m_bDragging = false;

    static inline GenericScreen* s_pInstance = nullptr;
    static inline bool s_bSuspended = false;
};
