/*
 * Adds three difficulty rows to a list that the screen's layout already holds, rather than making
 * a list box. Each row leads to Start, which logs the choice, checks the profile, sets up the game
 * data and only then asks for the match.
 */
#include "game/screens/menus/QuickStartScreen.h"

#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/services/Analytics.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_QuickStartScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x45, 0x03);

QIM_BEGIN_INTERFACE_MAP(QuickStartScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(QuickStartScreen, BaseScreen, &CLSID_QuickStartScreen)

namespace {

constexpr float kMenuRaise = 5.0f;
constexpr float kItemHeight = 30.0f;
constexpr float kPadHeight = 5.0f;
constexpr uint32_t kRequestToMatch = 2;

}  // namespace

void QuickStartScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_QuickStartScreen, "QuickStartScreen", show);
}

void QuickStartScreen::Init()
{
    BaseScreen::Init();
    BaseWindow* found = m_pPageRoot ? m_pPageRoot->FindWindow("Difficulty") : nullptr;
    // FindWindow searches by name and gives back a plain BaseWindow; the class test is what makes
    // the static_cast below valid. A layout without such a list gets no rows.
    if (!found || !ClassDerivesFrom(found->GetClass(), ScrolledMenu::GetClassObject())) return;
    ScrolledMenu* menu = static_cast<ScrolledMenu*>(found);
    XMath::XVector3f at = menu->GetDisplayPosition();
    at.y += kMenuRaise;
    menu->m_Position = at;
    using Pick = GenericCallback::ZeroParam<QuickStartScreen>;
    menu->AddTextItem("Beginner", "FEText.Easy", Pick::Make(this, &QuickStartScreen::OnBeginner), kItemHeight);
    menu->AddSpacer("Pad", kPadHeight);
    menu->AddTextItem("Intermediate", "Text.Scheme.Intermediate", Pick::Make(this, &QuickStartScreen::OnIntermediate),
                      kItemHeight);
    menu->AddSpacer("Pad", kPadHeight);
    menu->AddTextItem("Professional", "FEText.Hard", Pick::Make(this, &QuickStartScreen::OnProfessional), kItemHeight);
    SetBackCallback(GenericCallback::ZeroParam<BaseScreen>::Make(this, &BaseScreen::Back));
}

void QuickStartScreen::Start(GameDifficultyEnum difficulty, const char* pLabel)
{
    // Logged before the profile is checked, so a choice that starts no game is counted too.
    Analytics::LogEventWithParameter("Single Player", "quickgame", pLabel, true);
    const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    // A missing g_pGameDataMan also ends here, since it leaves profile null; the call after this
    // block relies on that.
    if (!profile || profile->m_Scheme.GetCount() == 0) {
        WriteDebugOutputF("QuickStartScreen: the profile has no scheme; the quick game does not start\n");
        return;
    }
    // The set-up has to precede the transition, which leads into the match that uses it.
    g_pGameDataMan->SetupQuickGame(difficulty, kQuickGameScheme);
    if (g_pFlowLink) g_pFlowLink->RequestTransition(kRequestToMatch);
}
