/*
 * Asks for a name and turns it into a new current scheme. Init either opens the keyboard or, at
 * the limit, shows a notice whose tap leaves. While the player types, OnNameChanged marks the name
 * as acceptable or not, and OnEnter checks it again before anything is created. On success the
 * automatic save takes this screen's place on the stack.
 */
#include "game/screens/schemes/CreateScheme.h"

#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/services/Analytics.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/schemes/EditScheme.h"

QIM_DEFINE_GUID(CLSID_CreateScheme, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x15);

QIM_BEGIN_INTERFACE_MAP(CreateScheme)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CreateScheme, BaseScreen, &CLSID_CreateScheme)

namespace {

using Action = GenericCallback::ZeroParam<CreateScheme>;
using Select = GenericCallback::OneParam<BaseScreen, BaseWindow*>;

}  // namespace

CreateScheme::CreateScheme() = default;

CreateScheme::~CreateScheme() = default;

void CreateScheme::ScreenStackPush(bool show) { BaseScreen::ScreenStackPushT(CLSID_CreateScheme, "CreateScheme", show); }

uint32_t CreateScheme::CountUserSchemes()
{
    const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    uint32_t count = 0;
    // Null entries and read-only schemes are not counted; without a profile the result is 0.
    if (profile)
        for (const SchemeData* scheme : profile->m_Scheme) count += scheme && !scheme->GetReadOnly() ? 1 : 0;
    return count;
}

void CreateScheme::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    // With 15 schemes the keyboard still opens; with 16 it does not, and m_pKeyboard stays null,
    // which is why the handlers test it.
    if (CountUserSchemes() >= kMaxUserSchemes) {
        PopupWindow::Show("MaxSchemes", "FEText.CreateMaxSchemes", this, nullptr,
                          Action::Make(this, &CreateScheme::OnCancel), true);
        return;
    }
    m_pKeyboard = SWKeyboard2::Open(Action::Make(this, &CreateScheme::OnEnter), Action::Make(this, &CreateScheme::OnCancel),
                                    nullptr, Action::Make(this, &CreateScheme::OnNameChanged), this, kNameKeyboardType,
                                    "FEText.EnterSchemeName");
    if (!m_pKeyboard) return;
    m_pKeyboard->SetText("");
    m_pKeyboard->Show();
    SetDefaultSelection(m_pKeyboard.get());
}

void CreateScheme::Shutdown()
{
    m_pKeyboard = nullptr;
    BaseScreen::Shutdown();
}

void CreateScheme::OnNameChanged()
{
    // Tests for a duplicate only; an empty name is caught in OnEnter.
    if (m_pKeyboard) m_pKeyboard->m_bAcceptable = EditScheme::IsStoredName(m_pKeyboard->m_CurrentText.c_str()) ? 0 : 1;
}

void CreateScheme::OnEnter()
{
    if (!m_pKeyboard || !g_pGameDataMan) return;
    const XString text = m_pKeyboard->m_CurrentText;
    // A tap on the pop-ups closes them and leaves the keyboard open.
    const QimPtr<FrontEndCallback> stay = Select::Make(this, m_pKeyboard.get(), &BaseScreen::SetDefaultSelection);
    if (text.IsEmpty()) {
        PopupWindow::Show("EnterAName", "FEText.EnterAName", this, stay, nullptr, true);
        return;
    }
    if (EditScheme::IsStoredName(text.c_str())) {
        PopupWindow::Show("NoID", "FEText.UniqueSchemeNameRequired", this, stay, nullptr, true);
        return;
    }
    SaveGameData* profile = g_pGameDataMan->GetSaveGameData();
    // An empty list offers no current scheme to copy, so nothing is created and the keyboard
    // stays.
    if (!profile || profile->m_Scheme.GetCount() == 0) return;
    g_bSchemeCreated = true;
    // CreateUserScheme returns the new scheme's index, which becomes the current one.
    profile->SetCurrentSchemeIndex(g_pGameDataMan->CreateUserScheme(text.c_str()));
    TrackEvent("Options", "CreateStyle", text.c_str());
    // This screen is popped before the save screen is pushed, so leaving the save does not lead
    // back to the keyboard.
    if (g_pFrontendMan) g_pFrontendMan->PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

void CreateScheme::OnCancel() { Back(); }
