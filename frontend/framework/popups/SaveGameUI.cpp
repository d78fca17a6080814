/*
 * Carries one profile load or save from request to idle: m_eState says what comes next, m_uFlags
 * whether Update has work. Start enters the first state and steps it at once; later Update calls
 * either step the state or, while the storage bit is set, collect the result. A successful request
 * goes idle on the second Update after Start. A failed save goes through the prompt states instead
 * and waits there for OnPromptAnswered.
 */
#include "frontend/framework/popups/SaveGameUI.h"

#include <cstring>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "game/framework/TextMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_SaveGameUI, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x0B, 0x01);

QIM_BEGIN_INTERFACE_MAP(SaveGameUI)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(SaveGameUI, Service, &CLSID_SaveGameUI, nullptr)

namespace {

// The status of a profile read or write that succeeded.
constexpr int32_t kStorageOk = 1;

bool StartsWith(const char* pText, const char* pPrefix) { return std::strncmp(pText, pPrefix, std::strlen(pPrefix)) == 0; }

}  // namespace

SaveGameUI::SaveGameUI() { s_pInstance = this; }

SaveGameUI::~SaveGameUI()
{
    // A newer instance may have taken the pointer over, and its registration must survive the end
    // of this one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool SaveGameUI::IsBusy(uint32_t bit)
{
    // The range test comes before the shift, which is undefined for 32 or more. Bit 7, for
    // example, tests the mask 0x80.
    return s_pInstance && bit < 32 && (s_pInstance->m_uFlags & (1u << bit)) != 0;
}

void SaveGameUI::Reset()
{
    m_pScreen = nullptr;
    m_uFlags = kFlagIdle;
}

// Drops the reference only. The popup-open bit stays set, so ClosePopup can still close the prompt
// by its name.
void SaveGameUI::ReleasePopup() { m_pPopup = nullptr; }

void SaveGameUI::Start(BaseScreen* pScreen, int32_t request)
{
    if (request != kRequestLoad && request != kRequestSave) {
        WriteDebugOutputF("SaveGameUI::Start: no request of kind %d\n", request);
        return;
    }
    // The prompt of a request this one replaces goes first, from the screen it was opened on.
    ClosePopup();
    m_eState = request == kRequestLoad ? kStateLoad : kStateSave;
    m_pScreen = pScreen;
    m_eRequest = request;
    m_uFlags &= ~(kFlagIdle | kFlagStorageBusy);
    Step();
}

void SaveGameUI::Update()
{
    if (m_uFlags & kFlagIdle) return;
    if (!(m_uFlags & kFlagStorageBusy)) {
        Step();
        return;
    }
    if (m_eState == kStateLoadPending) FinishLoad();
    else if (m_eState == kStateSavePending) FinishSave();
}

void SaveGameUI::ForgetScreen(const BaseScreen* pScreen)
{
    // m_pScreen is itself null after Reset or an earlier call here, so without the null test a
    // null argument would match it and end the request.
    if (!pScreen || pScreen != m_pScreen) return;
    m_pScreen = nullptr;
    // The pop-up lay in the screen's tree: it goes with it, unclosed.
    m_pPopup = nullptr;
    // Cleared before Step, whose finish state would otherwise have ClosePopup close a prompt on a
    // screen that is already null.
    m_uFlags &= ~kFlagPopupOpen;
    SetState(kStateFinish);
    Step();
}

void SaveGameUI::SetState(int32_t state)
{
    m_strButton1 = "";
    m_strButton2 = "";
    if (m_uFlags & kFlagStorageBusy) {
        FrontendGame::Get().ApplyVolumes();
        m_uFlags &= ~kFlagStorageBusy;
    }
    m_eState = state;
}

void SaveGameUI::Step()
{
    const FrontendGame& game = FrontendGame::Get();
    switch (m_eState) {
    case kStateFinish:
        ClosePopup();
        m_uFlags |= kFlagIdle;
        break;
    case kStateShowMessage: ShowPrompt(); break;
    case kStateLoad:
        game.LoadProfile();
        SetState(kStateLoadPending);
        // Set after SetState, which would clear the bit again and apply the volumes in the same
        // step.
        m_uFlags |= kFlagStorageBusy;
        break;
    case kStateSave:
        game.SaveProfile();
        SetState(kStateSavePending);
        m_uFlags |= kFlagStorageBusy;
        break;
    // kStateAwaitAnswer ends up here: each Update steps without effect until the answer moves the
    // state on.
    default: break;
    }
}

void SaveGameUI::FinishLoad()
{
    // A profile that did not load has been replaced by the defaults, written afresh.
    if (FrontendGame::Get().GetProfileStatus() == kStorageOk) FrontendGame::Get().ApplyVolumes();
    SetState(kStateFinish);
}

void SaveGameUI::FinishSave()
{
    // On failure the state change inside SetMessagePrompt clears the storage bit, so the next
    // Update steps again and shows the prompt.
    if (FrontendGame::Get().GetProfileStatus() == kStorageOk) SetState(kStateFinish);
    else SetMessagePrompt(kAccessErrorKey, kOkKey);
}

XString SaveGameUI::GetPromptText(const char* pKey)
{
    if (!pKey) return XString();
    XString text = g_pTextMan ? g_pTextMan->FindText(pKey) : XString();
    // An empty text counts as absent, and so does a missing text manager. Prompt.Ok then comes
    // back unchanged, while Text.ButtonX comes back in the not-found form.
    if (!text.IsEmpty()) return text;
    if (!StartsWith(pKey, "FEText.") && !StartsWith(pKey, "Text.")) return XString(pKey);
    text.Format("<'%s' Not Found>", pKey);
    return text;
}

void SaveGameUI::SetMessagePrompt(const char* pMessageKey, const char* pButtonKey)
{
    XString message;
    message.Format("%s\\n\\n%s %s", GetPromptText(pMessageKey).c_str(), GetPromptText(kConfirmButtonKey).c_str(),
                   GetPromptText(pButtonKey).c_str());
    if (m_eState != kStateShowMessage) SetState(kStateShowMessage);
    m_strMessage = message;
}

void SaveGameUI::ShowPrompt()
{
    m_pPopup = PopupWindow::Show(kPopupName, m_strMessage.c_str(), m_pScreen,
                                 GenericCallback::ZeroParam<SaveGameUI>::Make(this, &SaveGameUI::OnPromptAnswered),
                                 nullptr, false);
    if (!m_pPopup) {
        // Nobody could answer a prompt that has nowhere to show: the request ends rather than
        // waiting for ever.
        WriteDebugOutputF("SaveGameUI: no screen shows the prompt \"%s\"; the request ends\n", m_strMessage.c_str());
        SetState(kStateFinish);
        return;
    }
    // Set only once a pop-up exists, so a prompt that could not be shown leaves ClosePopup nothing
    // to do.
    m_uFlags |= kFlagPopupOpen;
    SetState(kStateAwaitAnswer);
}

void SaveGameUI::OnPromptAnswered()
{
    // An answer that comes after its request was replaced or dropped answers nothing.
    if (m_eState == kStateAwaitAnswer) SetState(kStateFinish);
}

void SaveGameUI::ClosePopup()
{
    if (!(m_uFlags & kFlagPopupOpen)) return;
    PopupWindow::Close(kPopupName, m_pScreen);
    m_uFlags &= ~kFlagPopupOpen;
    m_pPopup = nullptr;
}
