/*
 * Turns a typed name into a new profile team. Init stops at a pop-up when the profile is full;
 * otherwise it opens the keyboard, whose callbacks drive the rest: a change of text rechecks the
 * name, accept runs AddTeam, cancel drops the pending choice and goes back. AddTeam checks the
 * name again before it creates anything, so a refused name adds no team. The control value waits
 * in the front-end manager until the team is made or the entry is cancelled, and then returns to
 * 0.
 */
#include "game/screens/teams/CreateTeam.h"

#include <cstdio>

#include "frontend/framework/popups/PopupWindow.h"
#include "game/data/SaveGameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/services/Analytics.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/teams/EditTeam.h"
#include "game/screens/teams/ManageTeamsScreen.h"

QIM_DEFINE_GUID(CLSID_CreateTeam, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x16);

QIM_BEGIN_INTERFACE_MAP(CreateTeam)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CreateTeam, BaseScreen, &CLSID_CreateTeam)

namespace {

using Action = GenericCallback::ZeroParam<CreateTeam>;

constexpr int32_t kTeamNameType = 0;

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// The next team made is a human one unless a computer choice says otherwise again.
void ForgetNewTeamChoice()
{
    if (g_pFrontendMan) g_pFrontendMan->m_nNewTeamPersonality = 0;
}

}  // namespace

CreateTeam::CreateTeam() = default;
CreateTeam::~CreateTeam() { m_pKeyboard = nullptr; }

// Null entries and built-in teams don't count towards the limit: 3 built-in teams and 15 others
// give 15, so one more may be made. Without a profile the count is 0.
uint32_t CreateTeam::CountUserTeams()
{
    const SaveGameData* profile = Profile();
    uint32_t count = 0;
    for (uint32_t i = 0; profile && i < profile->m_Team.GetCount(); ++i)
        if (profile->m_Team[i] && !profile->m_Team[i]->GetDefaultTeam()) ++count;
    return count;
}

// Built-in teams are compared too. Without a profile no name counts as taken.
bool CreateTeam::IsTeamNameTaken(const XString& name)
{
    const SaveGameData* profile = Profile();
    for (uint32_t i = 0; profile && i < profile->m_Team.GetCount(); ++i)
        if (profile->m_Team[i] && profile->m_Team[i]->GetTeamName() == name) return true;
    return false;
}

void CreateTeam::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    if (CountUserTeams() >= kMaxUserTeams) {
        PopupWindow::Show("MaxTeams", "FEText.CreateMaxTeams", this, nullptr, Action::Make(this, &CreateTeam::OnCancel),
                          true);
        return;
    }
    m_pKeyboard = SWKeyboard2::Open(Action::Make(this, &CreateTeam::OnAccept), Action::Make(this, &CreateTeam::OnCancel),
                                    nullptr, Action::Make(this, &CreateTeam::OnTextChanged), this, kTeamNameType,
                                    "FEText.EnterTeamName");
    if (!m_pKeyboard) return;
    m_pKeyboard->SetText("");
    m_pKeyboard->Show();
    SetDefaultSelection(m_pKeyboard.get());
}

void CreateTeam::OnTextChanged()
{
    // Only a duplicate is refused while typing; empty text is caught later, in AddTeam.
    if (m_pKeyboard) m_pKeyboard->m_bAcceptable = IsTeamNameTaken(m_pKeyboard->m_CurrentText) ? 0 : 1;
}

void CreateTeam::OnAccept()
{
    if (g_pFrontendMan) g_pFrontendMan->m_bNewTeamAccepted = 1;
    AddTeam();
}

void CreateTeam::OnCancel()
{
    // Dropped here so that a later team, begun elsewhere, doesn't end on the team manager.
    g_bCreateTeamFromPrompt = 0;
    if (g_pFrontendMan) g_pFrontendMan->m_bNewTeamAccepted = 0;
    ForgetNewTeamChoice();
    Back();
}

void CreateTeam::OnBackToKeyboard() { SetDefaultSelection(m_pKeyboard.get()); }

void CreateTeam::AddTeam()
{
    if (!m_pKeyboard || !g_pGameDataMan) return;
    const XString text = m_pKeyboard->m_CurrentText;
    const QimPtr<FrontEndCallback> again = Action::Make(this, &CreateTeam::OnBackToKeyboard);
    if (text.IsEmpty()) {
        PopupWindow::Show("EnterAName", "FEText.EnterAName", this, again, nullptr, true);
        return;
    }
    if (IsTeamNameTaken(text)) {
        PopupWindow::Show("NoID", "FEText.UniqueTeamNameRequired", this, again, nullptr, true);
        return;
    }
    g_bNewTeamCreated = true;
    const uint32_t index = g_pGameDataMan->CreateNewTeam();
    const QimPtr<TeamData> team = EditTeam::GetProfileTeam(index);
    // 0 stands for a person. It must be read before ForgetNewTeamChoice below resets it.
    const uint32_t control = g_pFrontendMan ? static_cast<uint32_t>(g_pFrontendMan->m_nNewTeamPersonality) : 0;
    if (team) {
        team->SetTeamName(text);
        team->SetTeamNameId(text);
        team->SetControl(control);
    }
    char label[96];
    std::snprintf(label, sizeof label, "%u-%s", control, text.c_str());
    TrackEvent("Options", "CreateTeam", label);
    if (SaveGameData* profile = Profile(); profile && team) profile->SetCurrentTeamIndex(index);
    ForgetNewTeamChoice();
    // This screen leaves the stack before the next ones go on, so closing them doesn't lead back
    // to the name entry. The team manager, if wanted, goes on before the save screen and so lies
    // beneath it.
    PopScreen();
    if (g_bCreateTeamFromPrompt) {
        g_bCreateTeamFromPrompt = 0;
        ManageTeamsScreen::ScreenStackPush(false);
    }
    AutoSaveScreen::ScreenStackPush();
}
