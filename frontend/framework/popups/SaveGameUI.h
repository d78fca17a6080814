// The profile storage service: the one way the front end loads and saves the player's profile,
// one request at a time, as a small state machine that the screen which started the request
// steps once a frame. A load or save runs at once inside its step; its result is taken on the
// next step, and while it is pending (StorageBusy) the front end takes no input. A save that
// fails shows the access-error prompt as a pop-up on the screen, and the request ends when the
// player acknowledges it. The start-up makes the one instance by class id, resets it at once
// and lets go of its pop-up when it dies.
#pragma once
#include <cstdint>

#include "src/app/TaskKinds.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_SaveGameUI);

class BaseScreen;
class PopupWindow;

class SaveGameUI : public Service {
    QIM_DECLARE_CLASS(SaveGameUI)
public:
    enum Request : int32_t { kRequestNone = 0, kRequestLoad = 1, kRequestSave = 2 };
    enum State : int32_t {
        kStateNone = 0,
        kStateFinish = 1,
        kStateShowMessage = 2,
        kStateAwaitAnswer = 4,
        kStateLoad = 10,
        kStateLoadPending = 11,
        kStateSave = 12,
        kStateSavePending = 13,
    };
    // Bit numbers of the flag word, as IsBusy takes them.
    static constexpr uint32_t kIdleBit = 0;
    static constexpr uint32_t kPopupOpenBit = 4;
    static constexpr uint32_t kStorageBusyBit = 7;
    static constexpr uint32_t kFlagIdle = 1u << kIdleBit;
    static constexpr uint32_t kFlagPopupOpen = 1u << kPopupOpenBit;
    static constexpr uint32_t kFlagStorageBusy = 1u << kStorageBusyBit;
    static constexpr const char* kPopupName = "SaveGameUI";
    static constexpr const char* kAccessErrorKey = "FEText.MS.AccessError";
    static constexpr const char* kOkKey = "Prompt.Ok";
    static constexpr const char* kConfirmButtonKey = "Text.ButtonX";

    SaveGameUI();
    ~SaveGameUI();
    static SaveGameUI* GetInstance() { return s_pInstance; }
    // Whether bit n of the instance's flag word is set; false without an instance.
    static bool IsBusy(uint32_t bit);

    // It has no update of its own: the screen that started a request steps it.
    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }

    // No screen, and Idle.
    virtual void Reset();
    // Lets go of the pop-up of a prompt.
    virtual void ReleasePopup();

    // Starts a request for the screen, replacing any running one (an open prompt is closed
    // first), and runs its load or save at once. Any other kind is refused (logged).
    void Start(BaseScreen* pScreen, int32_t request);
    // One frame: nothing while Idle; a step while no storage operation is pending; else the
    // pending operation's result is taken. (The service's own update stays as it is.)
    using Service::Update;
    void Update();
    // The screen is going: it is never touched again and its request is dropped.
    void ForgetScreen(const BaseScreen* pScreen);

    // The key's text; an absent key of the "FEText." or "Text." families shows as
    // "<'key' Not Found>", any other absent key as itself.
    static XString GetPromptText(const char* pKey);
    // A one-button prompt: the message, an empty line, the confirm button's name and the
    // button's text ("\n" kept as a backslash and an n, where the pop-up breaks its lines).
    void SetMessagePrompt(const char* pMessageKey, const char* pButtonKey);

    uint32_t GetFlags() const { return m_uFlags; }
    int32_t GetRequest() const { return m_eRequest; }
    int32_t GetState() const { return m_eState; }
    BaseScreen* GetScreen() const { return m_pScreen; }
    const XString& GetMessage() const { return m_strMessage; }
    PopupWindow* GetPopup() const { return m_pPopup.get(); }

private:
    // Every change of state: the button texts emptied, a pending storage result closed (the
    // volumes of the profile just read or written applied).
    void SetState(int32_t state);
    // The work of the current state.
    void Step();
    void FinishLoad();
    void FinishSave();
    // The prompt's pop-up on the screen; a prompt that cannot be shown ends the request.
    void ShowPrompt();
    // The player's acknowledgement of the prompt.
    void OnPromptAnswered();
    void ClosePopup();

    uint32_t m_uFlags = kFlagIdle;
    int32_t m_eRequest = kRequestNone;
    int32_t m_eState = kStateNone;
    BaseScreen* m_pScreen = nullptr;
    XString m_strMessage;
    XString m_strButton1;
    XString m_strButton2;
    QimPtr<PopupWindow> m_pPopup;

    static inline SaveGameUI* s_pInstance = nullptr;
};
