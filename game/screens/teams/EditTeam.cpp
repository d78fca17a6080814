/*
 * Edits a profile team by way of a clone. ScreenStackPush makes the clone once and keeps it with
 * the team in a stack record, which hands both to Init through two file-level pointers. Init reads
 * the clone into plain fields, the rows change the index fields directly, and ApplyEdits writes
 * the fields back to the clone before the names screen opens or an accept is handled.
 * OnSaveAndExit then copies the clone over the real team and brings the match set-up and the
 * profile into line with it.
 */
#include "game/screens/teams/EditTeam.h"

#include <algorithm>
#include <cstdio>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/MeshMenuItem.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/data/SaveGameData.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/teams/ManagePellumNames.h"
#include "game/world/audio/SoundBankMan.h"

QIM_DEFINE_GUID(CLSID_EditTeam, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1B);

QIM_BEGIN_INTERFACE_MAP(EditTeam)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(EditTeam, BaseScreen, &CLSID_EditTeam)

namespace {

using Action = GenericCallback::ZeroParam<EditTeam>;

constexpr uint8_t kSceneFrontendText = 23;

// The team and the clone of the record being built, for the screen's activation.
QimPtr<TeamData> s_pBuildingTeam;
QimPtr<TeamData> s_pBuildingClone;

// The pair lives in the record rather than in the screen, so each Create builds a screen on the
// same clone, with whatever edits it has taken so far.
class EditTeamRecord : public FrontendMan::ScreenStack {
public:
    EditTeamRecord(const QimPtr<TeamData>& pTeam, const QimPtr<TeamData>& pClone)
        : ScreenStack("EditTeam"), m_pTeam(pTeam), m_pClone(pClone)
    {
    }
    void Create() override
    {
        s_pBuildingTeam = m_pTeam;
        s_pBuildingClone = m_pClone;
        BaseScreen::CreateScreen(CLSID_EditTeam, name);
        // Init has to run inside CreateScreen, where it takes its own references; after this point
        // it would find null. Clearing also keeps these pointers from holding the teams longer
        // than needed.
        s_pBuildingTeam = nullptr;
        s_pBuildingClone = nullptr;
    }

private:
    QimPtr<TeamData> m_pTeam;
    QimPtr<TeamData> m_pClone;
};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

uint32_t ChallengesCompleted()
{
    return std::min(g_pGameDataMan ? g_pGameDataMan->GetNumChallengesCompleted() : 0u, EditTeam::kMaxChallenges);
}

// The index clamped into the row's count.
int32_t Shown(int32_t index, uint32_t count) { return std::clamp(index, 0, static_cast<int32_t>(count) - 1); }

}  // namespace

EditTeam::EditTeam() = default;

EditTeam::~EditTeam()
{
    m_pClone = nullptr;
    m_pTeam = nullptr;
}

void EditTeam::ScreenStackPush(const QimPtr<TeamData>& pTeam)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (!frontend || !pTeam) return;
    QimPtr<TeamData> clone(static_cast<TeamData*>(XContainer::Clone(pTeam.get())));
    if (!clone) return;
    if (frontend->PushScreen(std::make_unique<EditTeamRecord>(pTeam, clone))) frontend->ShowTopScreen();
}

QimPtr<TeamData> EditTeam::GetProfileTeam(uint32_t n)
{
    const SaveGameData* profile = Profile();
    return profile && n < profile->m_Team.GetCount() ? QimPtr<TeamData>(profile->m_Team[n]) : QimPtr<TeamData>();
}

// Five banks start locked and each completed challenge opens one. With 40 banks, no challenge
// gives 35, three give 38, and five or more give 40. The count includes bank 0, which StepSpeech
// skips.
uint32_t EditTeam::SpeechChoices(uint32_t challenges)
{
    return SoundBankMan::GetNumBanks() - kLockedEntries + std::min(challenges, kMaxChallenges);
}

// 28 stones less 5 locked leaves 23 with no challenge done; two open 25, and five or more open all
// 28.
uint32_t EditTeam::GraveStoneChoices(uint32_t challenges)
{
    return kGraveStones - kLockedEntries + std::min(challenges, kMaxChallenges);
}

void EditTeam::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pTeam = s_pBuildingTeam;
    m_pClone = s_pBuildingClone;
    m_pTitleBox = AddListBox(-1, "TitleWindow", 0.0f, 110.0f, 0.0f, 441.0f, 45.0f, FrontEndPalette[8],
                             FrontEndPalette[10], FrontEndPalette[9], 1, 0);
    m_pEditBox = AddListBox(-1, "EditWindow", 0.0f, 0.0f, 0.0f, 440.0f, 130.0f, FrontEndPalette[0], FrontEndPalette[2],
                            FrontEndPalette[1], 1, 0);
    SetBackCallback(Action::Make(this, &EditTeam::OnBack));
    m_pKeyboard = SWKeyboard2::Open(nullptr, nullptr, nullptr, nullptr, this, 0, "");
    if (m_pKeyboard) m_pKeyboard->Close();
    m_bDirty = false;
    if (m_pEditBox) {
        m_pAcceptText = StaticText::Create("SaveAndExit", "FEText.Accept", {215.0f, -100.0f, 0.0f}, 1, 8,
                                           m_pEditBox.get(), kSceneFrontendText, 1, 25.0f, 0.0f);
        if (m_pAcceptText) m_pAcceptText->SetCrossCallback(Action::Make(this, &EditTeam::OnSaveAndExit));
        m_pNamesText = StaticText::Create("PellumNames", "FEText.EditNames", {198.0f, -45.0f, 0.0f}, 1, 8,
                                          m_pEditBox.get(), kSceneFrontendText, 0, 25.0f, 0.0f);
        if (m_pNamesText) m_pNamesText->SetCrossCallback(Action::Make(this, &EditTeam::OnEditNames));
    }
    if (m_pClone) {
        m_EditedName = m_pClone->GetTeamName();
        // A negative search result becomes index 0. The clone still keeps its own bank name,
        // because ApplyEdits writes the voice only after a step.
        m_nSpeech = std::max(SoundBankMan::FindBank(m_pClone->GetsSpeechBank().c_str()), 0);
        // Limited before the cast, since a huge unsigned value could turn negative. The 28 that
        // can still come out is one past the last index, and BuildItems brings it into range.
        m_nGraveStone = static_cast<int32_t>(std::min(m_pClone->GetGraveStone(), kGraveStones));
        m_bDefaultTeam = m_pClone->GetDefaultTeam();
        // The control value packs two things: 0 is a person, anything else is the personality plus
        // one. A stored 3 splits into computer 1 and personality 2, and ApplyEdits adds them up to
        // 3 again.
        m_uComputer = m_pClone->GetControl() != 0 ? 1 : 0;
        m_uPersonality = m_uComputer ? m_pClone->GetControl() - 1 : 0;
    }
    if (m_pTitleBox && m_pTitleBox->m_pMenu) m_pTitleBox->m_pMenu->AddTextItem("TeamName", m_EditedName.c_str(), nullptr, 40.0f);
    BuildItems();
    SetDefaultSelection(m_pEditBox.get());
}

void EditTeam::BuildItems()
{
    const uint32_t challenges = ChallengesCompleted();
    const uint32_t speechCount = SpeechChoices(challenges);
    const uint32_t graveCount = GraveStoneChoices(challenges);
    // The rows offer only what is open, so the indices are pulled into range before the rows are
    // bound to them. With 23 stones open, a stored 26 shows as index 22, while the clone keeps 26
    // until the row is stepped.
    m_nSpeech = Shown(m_nSpeech, speechCount);
    m_nGraveStone = Shown(m_nGraveStone, graveCount);
    // These are plain pointers to rows that the menu owns, so they are dropped before Clear
    // removes the rows. They stay null if a row isn't built again.
    m_pSpeechItem = nullptr;
    m_pGraveStoneItem = nullptr;
    if (m_pEditBox && m_pEditBox->m_pMenu) {
        ScrolledMenu* menu = m_pEditBox->m_pMenu;
        menu->Clear();
        const char* const* keys = g_pSoundBankMan ? g_pSoundBankMan->GetBankTextKeys() : nullptr;
        if (keys)
            m_pSpeechItem = menu->AddOptionItemFitted("speech", "FEText.Speech", keys, speechCount, &m_nSpeech, nullptr,
                                                      Action::Make(this, &EditTeam::OnSpeechRight), 420.0f, 25.0f,
                                                      0.2f, 0.45f, 20.0f, 0.8f);
        if (m_pSpeechItem) m_pSpeechItem->SetLeftCallback(Action::Make(this, &EditTeam::OnSpeechLeft));
        menu->AddSpacer("Padding", 5.0f);
        char names[kGraveStones][8];
        const char* pointers[kGraveStones];
        // The labels count from 1 and the index from 0, so index 0 reads G1 and index 27 reads
        // G28. All 28 are filled in, but graveCount decides how many the row offers.
        for (uint32_t n = 0; n < kGraveStones; ++n) {
            std::snprintf(names[n], sizeof names[n], "G%u", n + 1);
            pointers[n] = names[n];
        }
        m_pGraveStoneItem = menu->AddMeshItem("gravestone", "FEText.GraveStone", pointers, graveCount, &m_nGraveStone,
                                              nullptr, Action::Make(this, &EditTeam::OnGraveStoneChanged), 420.0f,
                                              25.0f, 0.8f);
        menu->AddSpacer("Padding", 15.0f);
    }
    m_bDirty = m_bDirty || g_bPellumNamesChanged || g_bEditTeamDirty;
    // Both flags are used up here; left set, they would make the next team opened start out as
    // changed.
    g_bPellumNamesChanged = false;
    g_bEditTeamDirty = false;
    // Built-in teams keep their voice and gravestone.
    if (m_pSpeechItem) m_pSpeechItem->m_bEnabled = m_bDefaultTeam ? 0 : 1;
    if (m_pGraveStoneItem) m_pGraveStoneItem->m_bEnabled = m_bDefaultTeam ? 0 : 1;
}

uint32_t EditTeam::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    if (m_pAcceptText) m_pAcceptText->m_bEnabled = m_bDirty ? 1 : 0;
    return 20;
}

void EditTeam::OnSpeechLeft() { StepSpeech(true); }
void EditTeam::OnSpeechRight() { StepSpeech(false); }

// The row moves m_nSpeech before this runs, so only the value it landed on needs a check. With 35
// choices, a left step from 1 lands on 0 and ends on 34; a right step that lands on 0 ends on 1.
void EditTeam::StepSpeech(bool left)
{
    m_bDirty = true;
    m_bSpeechStepped = true;
    // Bank 0 holds the effects, not a voice: a step onto it goes on past it, round to the last
    // choosable voice to the left, to the first to the right.
    if (m_nSpeech <= 0) m_nSpeech = left ? static_cast<int32_t>(SpeechChoices(ChallengesCompleted())) - 1 : 1;
}

void EditTeam::OnGraveStoneChanged()
{
    Dirty();
    m_bGraveStoneStepped = true;
}

void EditTeam::ApplyEdits(TeamData* pTeam) const
{
    if (!pTeam) return;
    pTeam->SetTeamName(m_EditedName);
    pTeam->SetTeamNameId(m_EditedName);
    if (m_bSpeechStepped) pTeam->SetsSpeechBank(XString(SoundBankMan::GetBankName(static_cast<uint32_t>(m_nSpeech))));
    if (m_bGraveStoneStepped) pTeam->SetGraveStone(static_cast<uint32_t>(m_nGraveStone));
    // The sum gives 0 for a person only because Init leaves the personality at 0 in that case; a
    // personality set without the computer flag would turn the team into a computer one.
    pTeam->SetControl(m_uComputer + m_uPersonality);
}

void EditTeam::OnSaveAndExit()
{
    ApplyEdits(m_pClone.get());
    if (!m_bDirty || !m_pTeam || !m_pClone) {
        Back();
        return;
    }
    SaveGameData* profile = Profile();
    // The slot is found by the team's old name, so the search must come before CopyFrom brings in
    // the new one. The first match wins; with no match, the profile's slot and its current index
    // stay as they are.
    int32_t found = -1;
    for (uint32_t i = 0; profile && i < profile->m_Team.GetCount() && found < 0; ++i)
        if (profile->m_Team[i] && profile->m_Team[i]->GetTeamName() == m_pTeam->GetTeamName()) found = static_cast<int32_t>(i);
    // The match set-up knows the team by the name id it had before the edits.
    QimPtr<TeamData> before(static_cast<TeamData*>(XContainer::Clone(m_pTeam.get())));
    XContainer::CopyFrom(m_pTeam.get(), m_pClone.get());
    if (g_pGameDataMan && before) g_pGameDataMan->ReplaceTeam(m_pTeam.get(), before.get());
    if (profile && found >= 0) {
        profile->m_Team.Set(static_cast<uint32_t>(found), m_pTeam.get());
        profile->SetCurrentTeamIndex(static_cast<uint32_t>(found));
    }
    // The editor goes off the stack before the save screen goes on, so the save ends on the screen
    // below the editor.
    PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

void EditTeam::OnEditNames()
{
    // Init starts each build with m_bDirty false, so the flag is parked in a global and the field
    // values in the clone before the names screen covers this one. That screen gets the clone, not
    // the profile's team, so its accept still leaves the profile unchanged.
    g_bEditTeamDirty = m_bDirty;
    ApplyEdits(m_pClone.get());
    ManagePellumNames::ScreenStackPush(m_pClone);
}

void EditTeam::OnBack()
{
    // A built-in team leaves without the question, even when something is marked as changed.
    if (!m_bDirty || m_bDefaultTeam) {
        Back();
        return;
    }
    // Without a text manager the key itself is shown as the question.
    const XString question = g_pTextMan ? g_pTextMan->GetText("Prompt.DiscardChanges") : XString("Prompt.DiscardChanges");
    PopupConfirmWindow::ShowQuestion("Confirm", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &EditTeam::Back), Action::Make(this, &EditTeam::OnKeepEditing),
                                     true);
}

void EditTeam::OnKeepEditing()
{
    if (m_pKeyboard) {
        m_pKeyboard->Close();
        m_pKeyboard->SetCircleCallback(nullptr);
    }
    SetDefaultSelection(m_pEditBox.get());
}
