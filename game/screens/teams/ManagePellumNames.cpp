/*
 * Edits a team's name and the names of its creatures on copies held by the screen. LoadNames fills
 * the copies, BuildItems makes a row for each, and choosing a row opens one shared keyboard while
 * the rows are disabled. The entered text goes through SetPellumName or SetTeamName, which update
 * the copy, the row and the dirty flags together. Only OnSaveAndExit writes the copies into the
 * team it was given, which for the team editor is its working clone.
 */
#include "game/screens/teams/ManagePellumNames.h"

#include <cstdio>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/EditMenuItem.h"
#include "game/actors/RandomPellumName.h"
#include "game/framework/TextMan.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/teams/EditTeam.h"

QIM_DEFINE_GUID(CLSID_ManagePellumNames, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x21);

QIM_BEGIN_INTERFACE_MAP(ManagePellumNames)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ManagePellumNames, BaseScreen, &CLSID_ManagePellumNames)

namespace {

using Action = GenericCallback::ZeroParam<ManagePellumNames>;
using PellumAction = GenericCallback::OneParam<ManagePellumNames, uint32_t>;

constexpr uint8_t kSceneFrontendText = 23;
constexpr int32_t kTeamNameType = 0;
constexpr int32_t kPellumNameType = 1;

// The team of the record being built, for the screen's activation.
QimPtr<TeamData> s_pBuildingTeam;

// Holds a reference to the team for as long as the screen is on the stack, and lends it to Init
// through the file-level pointer while Create runs.
class ManagePellumNamesRecord : public FrontendMan::ScreenStack {
public:
    explicit ManagePellumNamesRecord(const QimPtr<TeamData>& pTeam) : ScreenStack("ManagePellumNames"), m_pTeam(pTeam) {}
    void Create() override
    {
        s_pBuildingTeam = m_pTeam;
        BaseScreen::CreateScreen(CLSID_ManagePellumNames, name);
        s_pBuildingTeam = nullptr;
    }

private:
    QimPtr<TeamData> m_pTeam;
};

// BuildItems names the rows with this and ShowName finds them by it, so both must use the same
// format. Ids count from 0 while the labels count from 1: the row "Pellum0" carries the label
// FEText.Pellum1.
void PellumRowId(uint32_t k, char (&id)[16]) { std::snprintf(id, sizeof id, "Pellum%u", k); }

}  // namespace

ManagePellumNames::ManagePellumNames() = default;

ManagePellumNames::~ManagePellumNames()
{
    m_pKeyboard = nullptr;
    m_pTeam = nullptr;
}

void ManagePellumNames::ScreenStackPush(const QimPtr<TeamData>& pTeam)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (frontend && pTeam && frontend->PushScreen(std::make_unique<ManagePellumNamesRecord>(pTeam)))
        frontend->ShowTopScreen();
}

void ManagePellumNames::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pTeam = s_pBuildingTeam;
    m_pTitleBox = AddListBox(-1, "TitleWindow", 0.0f, 120.0f, 0.0f, 440.0f, 40.0f, FrontEndPalette[0],
                             FrontEndPalette[2], FrontEndPalette[1], 1, 0);
    m_pEditBox = AddListBox(-1, "EditWindow", 0.0f, 10.0f, 0.0f, 440.0f, 143.0f, FrontEndPalette[0], FrontEndPalette[2],
                            FrontEndPalette[1], 1, 0);
    SetBackCallback(Action::Make(this, &ManagePellumNames::OnBack));
    if (m_pEditBox) {
        m_pAcceptText = StaticText::Create("SaveAndExit", "FEText.Accept", {215.0f, -110.0f, 0.0f}, 1, 8,
                                           m_pEditBox.get(), kSceneFrontendText, 1, 25.0f, 0.0f);
        if (m_pAcceptText) m_pAcceptText->SetCrossCallback(Action::Make(this, &ManagePellumNames::OnSaveAndExit));
    }
    m_bDirty = false;
    // LoadNames comes first because BuildItems takes the row texts and the built-in flag from what
    // it loads.
    LoadNames();
    BuildItems();
    SetDefaultSelection(m_pEditBox.get());
    m_uCurrentPellum = 0;
    m_bRandomAllowed = false;
}

void ManagePellumNames::LoadNames()
{
    if (!m_pTeam) return;
    // A team with fewer stored names than kPellums gets empty strings for the rest, so each row
    // has a text to show.
    for (uint32_t k = 0; k < kPellums; ++k)
        m_PellumNames[k] = k < m_pTeam->m_PellumNames.GetCount() ? m_pTeam->m_PellumNames[k] : XString();
    m_TeamName = m_pTeam->GetTeamName();
    m_bDefaultTeam = m_pTeam->GetDefaultTeam();
}

void ManagePellumNames::BuildItems()
{
    // The menus own the rows and Clear removes them, so the plain pointers are reset first;
    // EnableRows would otherwise touch rows that are gone.
    for (BaseWindow*& row : m_pRows) row = nullptr;
    if (m_pEditBox && m_pEditBox->m_pMenu) m_pEditBox->m_pMenu->Clear();
    if (m_pTitleBox && m_pTitleBox->m_pMenu) {
        EditMenuItem* row = m_pTitleBox->m_pMenu->AddEditItem("TeamName", "FE.Text.TeamName", m_TeamName.c_str(),
                                                              Action::Make(this, &ManagePellumNames::OnEditTeamName),
                                                              430.0f, 30.0f);
        if (row) row->SetSquareCallback(PellumAction::Make(this, 0, &ManagePellumNames::RandomName));
        // Slot 0 is the team's row and creature k sits in slot k + 1, so creature 2 is in
        // m_pRows[3]. The array therefore needs one slot more than there are creatures.
        m_pRows[0] = row;
    }
    if (m_pEditBox && m_pEditBox->m_pMenu)
        for (uint32_t k = 0; k < kPellums; ++k) {
            char id[16], label[24];
            PellumRowId(k, id);
            std::snprintf(label, sizeof label, "FEText.Pellum%u", k + 1);
            EditMenuItem* row = m_pEditBox->m_pMenu->AddEditItem(id, label, m_PellumNames[k].c_str(),
                                                                 PellumAction::Make(this, k, &ManagePellumNames::OnEditPellumName),
                                                                 430.0f, 25.0f);
            if (row) row->SetSquareCallback(PellumAction::Make(this, k, &ManagePellumNames::RandomName));
            m_pRows[k + 1] = row;
        }
    // Built-in teams show their names, but no row reacts.
    EnableRows(!m_bDefaultTeam);
}

void ManagePellumNames::EnableRows(bool enabled)
{
    for (BaseWindow* row : m_pRows)
        if (row) row->m_bEnabled = enabled ? 1 : 0;
}

uint32_t ManagePellumNames::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (m_pAcceptText) m_pAcceptText->m_bEnabled = m_bDirty ? 1 : 0;
    return 20;
}

// Replaces any earlier keyboard and leaves the new one closed with its text set, so the caller can
// finish setting it up before calling Show. On failure m_pKeyboard is null, which callers must
// check before going on.
void ManagePellumNames::OpenKeyboard(const QimPtr<FrontEndCallback>& pDone, const QimPtr<FrontEndCallback>& pRandom,
                                     const QimPtr<FrontEndCallback>& pChange, int32_t type, const char* pText)
{
    if (m_pKeyboard) m_pKeyboard->Remove();
    m_pKeyboard = SWKeyboard2::Open(pDone, nullptr, pRandom, pChange, this, type, "");
    if (!m_pKeyboard) return;
    m_pKeyboard->Close();
    SetDefaultSelection(m_pKeyboard.get());
    m_pKeyboard->SetText(pText);
}

void ManagePellumNames::OnEditPellumName(uint32_t k)
{
    if (k >= kPellums) return;
    // The random button's callback carries no number, so the creature being named is remembered
    // here for OnRandomButton.
    m_uCurrentPellum = k;
    OpenKeyboard(nullptr, Action::Make(this, &ManagePellumNames::OnRandomButton), nullptr, kPellumNameType,
                 m_PellumNames[k].c_str());
    if (!m_pKeyboard) return;
    // This callback carries k, so the text goes to the creature whose row opened the keyboard.
    m_pKeyboard->m_pDoneCallback = PellumAction::Make(this, k, &ManagePellumNames::OnPellumNameEntered);
    m_bRandomAllowed = true;
    // The rows stay off while the keyboard is up, so no second entry can begin from them. Entering
    // a name or choosing to keep editing turns them on again.
    EnableRows(false);
    m_pKeyboard->Show();
}

void ManagePellumNames::OnEditTeamName()
{
    OpenKeyboard(Action::Make(this, &ManagePellumNames::OnTeamNameEntered), nullptr,
                 Action::Make(this, &ManagePellumNames::OnTeamNameChanged), kTeamNameType, m_TeamName.c_str());
    if (!m_pKeyboard) return;
    m_pKeyboard->Show();
    EnableRows(false);
}

void ManagePellumNames::OnTeamNameChanged()
{
    if (!m_pKeyboard) return;
    // Another profile team's name is refused (the keyboard itself allows the name it opened with).
    m_pKeyboard->m_bAcceptable = CreateTeam::IsTeamNameTaken(m_pKeyboard->m_CurrentText) ? 0 : 1;
}

void ManagePellumNames::AskForAName(const QimPtr<FrontEndCallback>& pAgain)
{
    PopupWindow::Show("EnterAName", "FEText.EnterAName", this, pAgain, nullptr, true);
}

// Empty text is not stored. The pop-up's callback starts the same entry over, and the keyboard
// then opens with the creature's previous name; until then the rows stay disabled.
void ManagePellumNames::OnPellumNameEntered(uint32_t k)
{
    if (k >= kPellums || !m_pKeyboard) return;
    m_bRandomAllowed = false;
    const XString text = m_pKeyboard->m_CurrentText;
    if (text.IsEmpty()) {
        AskForAName(PellumAction::Make(this, k, &ManagePellumNames::OnEditPellumName));
        return;
    }
    EnableRows(true);
    SetPellumName(k, text);
}

void ManagePellumNames::OnTeamNameEntered()
{
    if (!m_pKeyboard) return;
    m_bRandomAllowed = false;
    const XString text = m_pKeyboard->m_CurrentText;
    if (text.IsEmpty()) {
        AskForAName(Action::Make(this, &ManagePellumNames::OnEditTeamName));
        return;
    }
    SetTeamName(text);
    EnableRows(true);
}

// Changes only the text on screen. If no row has the id, or the window found is of another kind,
// nothing happens, and the caller's copy still takes the name.
void ManagePellumNames::ShowName(const char* pRowId, const XString& name)
{
    if (auto* row = dynamic_cast<EditMenuItem*>(m_pOverlayRoot ? m_pOverlayRoot->FindWindow(pRowId) : nullptr)) row->SetValueText(name.c_str());
}

void ManagePellumNames::SetPellumName(uint32_t k, const XString& name)
{
    m_bDirty = true;
    // Tells the team editor's next build that there is something to save.
    g_bPellumNamesChanged = true;
    char id[16];
    PellumRowId(k, id);
    ShowName(id, name);
    m_PellumNames[k] = name;
    if (m_pKeyboard) m_pKeyboard->Close();
    SetDefaultSelection(m_pEditBox.get());
    // The edit menu holds just the creature rows, added in order, so k is also the item's index
    // and the selection returns to the row just edited.
    if (m_pEditBox && m_pEditBox->m_pMenu) m_pEditBox->m_pMenu->SelectItem(k);
}

void ManagePellumNames::SetTeamName(const XString& name)
{
    m_bDirty = true;
    g_bPellumNamesChanged = true;
    ShowName("TeamName", name);
    m_TeamName = name;
    if (m_pKeyboard) m_pKeyboard->Close();
    SetDefaultSelection(m_pEditBox.get());
}

// Serves both a row's square button and the random button on the keyboard. The drawn name goes
// into the copy at once, so it stays even if the open keyboard is never accepted. It is not
// compared with the other creatures' names, so two may end up alike.
void ManagePellumNames::RandomName(uint32_t k)
{
    if (k >= kPellums || m_bDefaultTeam) return;
    m_bDirty = true;
    g_bPellumNamesChanged = true;
    const XString name = GetRandomPellumName();
    // An open keyboard (the drawn creature's own) takes the name for the platform's text field;
    // a hidden one from an earlier entry stays hidden.
    if (m_pKeyboard && !m_pKeyboard->IsClosed()) {
        m_pKeyboard->SetText(name.c_str());
        m_pKeyboard->Show();
    }
    m_PellumNames[k] = name;
    char id[16];
    PellumRowId(k, id);
    ShowName(id, name);
}

void ManagePellumNames::OnRandomButton()
{
    // The flag is set when a creature's entry opens and cleared when its text is handed in, so a
    // press after that changes nothing.
    if (m_bRandomAllowed) RandomName(m_uCurrentPellum);
}

void ManagePellumNames::OnSaveAndExit()
{
    if (!m_bDirty || !m_pTeam) return;
    // Asks for the full kPellums entries, so a team that came with fewer names gets a complete
    // set, with empty strings where nothing was entered.
    XString* names = m_pTeam->m_PellumNames.MakeWritable(kPellums);
    if (names)
        for (uint32_t k = 0; k < kPellums; ++k) names[k] = m_PellumNames[k];
    // The name id is not touched here. The team editor reads the new name from its clone when it
    // is next built, and its ApplyEdits then writes both name and id.
    m_pTeam->SetTeamName(m_TeamName);
    Back();
}

// Leaving is all it takes to discard the names, since the team is unchanged until an accept.
void ManagePellumNames::OnBack()
{
    if (!m_bDirty) {
        Back();
        return;
    }
    const XString question = g_pTextMan ? g_pTextMan->GetText("Prompt.DiscardChanges") : XString("Prompt.DiscardChanges");
    PopupConfirmWindow::ShowQuestion("Confirm", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &ManagePellumNames::Back),
                                     Action::Make(this, &ManagePellumNames::OnKeepEditing), true);
}

void ManagePellumNames::OnKeepEditing()
{
    if (m_pKeyboard) m_pKeyboard->Close();
    // The question can come up while a name entry has the rows switched off, so they are turned on
    // again here, except for a built-in team, whose rows stay locked.
    EnableRows(!m_bDefaultTeam);
    SetDefaultSelection(m_pEditBox.get());
}
