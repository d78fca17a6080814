/*
 * Asks for the name of a new network game through an on-screen keyboard and then moves on to the
 * hosting screen. Init opens the keyboard with the offered name, OnTextChanged keeps its confirm
 * state in step with the text, and OnConfirm stores the name and changes screens.
 */
#include "game/lobby/CreateGameName.h"

#include "frontend/framework/popups/SWKeyboard2.h"
#include "game/framework/SaveStore.h"
#include "game/lobby/WifiBluetoothHost.h"

QIM_DEFINE_GUID(CLSID_CreateGameName, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x60);

QIM_BEGIN_INTERFACE_MAP(CreateGameName)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CreateGameName, BaseScreen, &CLSID_CreateGameName)

namespace {

using Action = GenericCallback::ZeroParam<CreateGameName>;

}  // namespace

CreateGameName::CreateGameName() = default;

CreateGameName::~CreateGameName() = default;

void CreateGameName::ScreenStackPush() { BaseScreen::ScreenStackPushT(CLSID_CreateGameName, "CreateGameName", true); }

uint32_t CreateGameName::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    return 20;
}

void CreateGameName::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    // The keyboard brings its own back arrow and return.
    m_bScreenButtonsEnabled = 0;
    SaveStore* store = SaveStore::GetInstance();
    store->SetString(kOfferedKey, "", true);
    const std::string offered = store->GetString(kOfferedKey);
    m_pKeyboard = SWKeyboard2::Open(Action::Make(this, &CreateGameName::OnConfirm), Action::Make(this, &CreateGameName::OnCancel),
                                    nullptr, Action::Make(this, &CreateGameName::OnTextChanged), this,
                                    SWKeyboard2::kGameNameType, "FEText.EnterGameName");
    // Without a keyboard the screen stays empty, and the callbacks check the pointer for the same
    // reason.
    if (!m_pKeyboard) return;
    m_pKeyboard->SetText(offered.c_str());
    // No nameless game is advertised: an empty offer (the first run) cannot be confirmed either.
    m_pKeyboard->m_bAcceptable = offered.empty() ? 0 : 1;
    m_pKeyboard->Show();
    SetDefaultSelection(m_pKeyboard.get());
}

void CreateGameName::OnTextChanged()
{
    if (m_pKeyboard) m_pKeyboard->m_bAcceptable = m_pKeyboard->m_CurrentText.IsEmpty() ? 0 : 1;
}

void CreateGameName::OnConfirm()
{
    // An empty name is refused here too, so the rule does not depend on the keyboard honouring its
    // flag.
    if (!m_pKeyboard || m_pKeyboard->m_CurrentText.IsEmpty()) return;
    const XString name = m_pKeyboard->m_CurrentText;
    SaveStore* store = SaveStore::GetInstance();
    store->SetString(kGameNameKey, name.c_str());
    // Init reads this second key, so the confirmed name becomes the next offer.
    store->SetString(kOfferedKey, name.c_str());
    // Popping first makes the hosting screen take this one's place on the stack, so going back
    // from it does not return here. No member is used after the pop.
    if (FrontendMan* frontend = g_pFrontendMan) frontend->PopScreen();
    WifiBluetoothHost::ScreenStackPush();
}

void CreateGameName::OnCancel() { Back(); }
