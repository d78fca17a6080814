/*
 * Edits a scheme through two objects: the stored one in the profile and a working clone made when
 * the screen is pushed. The stack record holds both, so they survive while the screen itself is
 * torn down and rebuilt around the weapons editor. On screen the options are indices into value
 * tables; LoadValues reads them from the working clone and StoreValues turns them back into
 * values. Going to the weapons writes to the clone, accepting writes to the stored scheme, and
 * backing out writes to neither. The dirty flag decides whether leaving asks a question or saves.
 */
#include "game/screens/schemes/EditScheme.h"

#include <cstring>
#include <iterator>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/schemes/ManageSchemeWeapons.h"
#include "game/screens/schemes/SchemeOptionIndex.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_EditScheme, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x1A);

QIM_BEGIN_INTERFACE_MAP(EditScheme)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(EditScheme, BaseScreen, &CLSID_EditScheme)

namespace {

using Action = GenericCallback::ZeroParam<EditScheme>;

constexpr XMath::XColor4ub kBoxFill = {0, 255, 0, 255};
constexpr XMath::XColor4ub kBoxSecond = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBoxBorder = {20, 180, 20, 255};
constexpr float kLabelColumn = 0.4f;
constexpr float kValueColumn = 0.45f;
constexpr float kTextScale = 1.0f;

// The captions match the value tables of SchemeOptionIndex by position: the index that picks a
// caption here picks the stored value there.
const char* const kRoundsToWinShown[] = {"1", "3", "5"};
const char* const kTurnTimesShown[] = {"15", "20", "30", "45", "60", "90"};
const char* const kRoundTimesShown[] = {"0", "5", "10", "15", "20", "25", "30"};
const char* const kRetreatTimesShown[] = {"0", "3", "5"};
// The last entry is a text key, the others are shown as they stand.
const char* const kMineTimesShown[] = {"0", "1", "2", "3", "FEText.MineRandom"};
// These checks compare lengths only. Two entries swapped in one table would still build and would
// store a value other than the one shown.
static_assert(std::size(kRoundsToWinShown) == std::size(SchemeOptionIndex::kRoundsToWin));
static_assert(std::size(kTurnTimesShown) == std::size(SchemeOptionIndex::kTurnTimes));
static_assert(std::size(kRoundTimesShown) == std::size(SchemeOptionIndex::kRoundTimes));
static_assert(std::size(kRetreatTimesShown) == std::size(SchemeOptionIndex::kRetreatTimes));
static_assert(std::size(kMineTimesShown) == std::size(SchemeOptionIndex::kMineDetonateTimes));

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

// Gives an empty string, not null, when the scheme or its name record is missing, so that
// IsStoredName can pass the result straight to strcmp.
const char* NameOf(const SchemeData* pScheme)
{
    const StringName* name = pScheme ? pScheme->GetSchemeName() : nullptr;
    return name ? name->GetName().c_str() : "";
}

// The list's value at the index; the first value for an index outside it (never the case for
// the editor's own indices, which its rows keep inside).
template <class T, size_t kCount>
T ValueAt(const T (&values)[kCount], int32_t index)
{
    // The sign is tested before the cast, which would turn -1 into a huge number. In a table of
    // three, index 2 gives the last value, while 3 and -1 give the first.
    return index >= 0 && static_cast<size_t>(index) < kCount ? values[index] : values[0];
}

// The screen-stack record: the working copy and the stored scheme for the rebuilt screen.
class EditSchemeRecord : public FrontendMan::ScreenStack {
public:
    EditSchemeRecord(const QimPtr<SchemeData>& pWorking, const QimPtr<SchemeData>& pStored, bool flag)
        : ScreenStack("EditScheme"), pWorkingScheme(pWorking), pStoredScheme(pStored), bFlag(flag)
    {
    }
    // Builds a new screen object from the record and hands it the same two schemes. Init looks up
    // the stored scheme and reads the working one, so both pointers have to be in place for it.
    void Create() override
    {
        BaseScreen::CreateScreen(CLSID_EditScheme, name, [this](BaseScreen* pScreen) {
            auto* editor = static_cast<EditScheme*>(pScreen);
            editor->m_nLayout = -1;
            editor->m_pStoredScheme = pStoredScheme;
            editor->m_pWorkingScheme = pWorkingScheme;
        });
    }

    // Edits kept in this copy are found again when the screen is rebuilt.
    QimPtr<SchemeData> pWorkingScheme;
    QimPtr<SchemeData> pStoredScheme;
    bool bFlag;
};

}  // namespace

EditScheme::EditScheme() = default;

// Shutdown leaves the two schemes alone; they are let go here.
EditScheme::~EditScheme()
{
    m_sName = XString();
    m_pStoredScheme = nullptr;
    m_pWorkingScheme = nullptr;
}

void EditScheme::ScreenStackPush(const QimPtr<SchemeData>& pScheme, bool flag)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (!frontend || !pScheme) return;
    // The clone takes the edits, so the profile's scheme stays as it was until the player accepts.
    QimPtr<SchemeData> working(static_cast<SchemeData*>(XContainer::Clone(pScheme.get())));
    if (!working) return;
    // The record owns both references from here on; the screen is shown only if the stack accepted
    // it.
    if (frontend->PushScreen(std::make_unique<EditSchemeRecord>(working, pScheme, flag))) frontend->ShowTopScreen();
}

int32_t EditScheme::FindStoredScheme(const SchemeData* pScheme)
{
    const SaveGameData* profile = Profile();
    if (!profile || !pScheme) return -1;
    // Compares objects, not names or contents, so the working clone is not found and gives -1.
    for (uint32_t i = 0; i < profile->m_Scheme.GetCount(); ++i)
        if (profile->m_Scheme[i] == pScheme) return static_cast<int32_t>(i);
    return -1;
}

bool EditScheme::IsStoredName(const char* pText)
{
    const SaveGameData* profile = Profile();
    if (!profile || !pText) return false;
    // An exact comparison, capitals included, over all stored schemes, read-only ones too.
    for (const SchemeData* scheme : profile->m_Scheme)
        if (std::strcmp(NameOf(scheme), pText) == 0) return true;
    return false;
}

void EditScheme::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    // The editor's own scheme becomes the current one, found as the object the record holds:
    // a rename carried through the weapons editor does not lose it.
    if (SaveGameData* profile = Profile()) {
        const int32_t stored = FindStoredScheme(m_pStoredScheme.get());
        // A scheme that is no longer in the profile leaves the current index untouched.
        if (stored >= 0) profile->SetCurrentSchemeIndex(static_cast<uint32_t>(stored));
        else WriteDebugOutputF("EditScheme: the edited scheme is not in the profile\n");
    }
    m_pEditWindow = AddListBox(-1, "EditWindow", 0.0f, 0.0f, 0.0f, 100.0f, 100.0f, kBoxFill, kBoxSecond, kBoxBorder, 0, 0);
    SetBackCallback(Action::Make(this, &EditScheme::OnBack));
    // The keyboard is opened once and closed at once, so that OnEditName only has to fill and show
    // it.
    m_pKeyboard = SWKeyboard2::Open(Action::Make(this, &EditScheme::OnNameEntered), nullptr, nullptr, nullptr, this,
                                    kNameKeyboardType, "");
    if (m_pKeyboard) m_pKeyboard->Close();
    // Takes over the flag that OnEditWeapons left for the rebuilt screen, then clears it, so that
    // the next scheme opened does not start out as changed.
    m_bDirty = s_bCarryDirty ? 1 : 0;
    s_bCarryDirty = false;
    // Before BuildMenu, which shows the name and hands the rows the indices loaded here.
    LoadValues();
    BuildMenu();
    SetDefaultSelection(m_pEditWindow.get());
}

void EditScheme::Shutdown()
{
    m_pKeyboard = nullptr;
    m_pEditWindow = nullptr;
    BaseScreen::Shutdown();
}

void EditScheme::LoadValues()
{
    m_sName = NameOf(m_pWorkingScheme.get());
    const SchemeOptionIndex* index = SchemeOptionIndex::GetInstance();
    if (!m_pWorkingScheme || !index) {
        // Index 0 exists in every table, so the rows still have something to show.
        m_nRoundsToWinIndex = m_nTurnTimeIndex = m_nRoundTimeIndex = m_nRetreatTimeIndex = m_nMineDetonateIndex = 0;
        return;
    }
    const SchemeData& scheme = *m_pWorkingScheme;
    m_nRoundsToWinIndex = index->GetRoundsToWinIndex(scheme);
    m_nTurnTimeIndex = index->GetTurnTimeIndex(scheme);
    m_nRoundTimeIndex = index->GetRoundTimeIndex(scheme);
    m_nRetreatTimeIndex = index->GetRetreatTimeIndex(scheme);
    m_nMineDetonateIndex = index->GetMineDetonateIndex(scheme);
}

void EditScheme::BuildMenu()
{
    ScrolledMenu* menu = m_pEditWindow ? m_pEditWindow->m_pMenu : nullptr;
    if (!menu) return;
    // Clearing first lets the menu be built again without doubling its rows.
    menu->Clear();
    // Holds the rows that a read-only scheme disables: the name, five options, Accept and Delete,
    // exactly eight. Another such row needs a larger array.
    BaseWindow* rows[8] = {};
    uint32_t count = 0;
    rows[count++] = menu->AddEditItem("SchemeName", "FEText.Scheme", m_sName.c_str(),
                                      Action::Make(this, &EditScheme::OnEditName), kRowWidth, kRowHeight);
    struct Option {
        const char* pId;
        const char* pLabel;
        const char* const* ppShown;
        uint32_t count;
        int32_t* pIndex;
    };
    const Option options[] = {
        {"RTW", "FEText.RoundsToWin", kRoundsToWinShown, std::size(kRoundsToWinShown), &m_nRoundsToWinIndex},
        {"TT", "FEText.TurnTime", kTurnTimesShown, std::size(kTurnTimesShown), &m_nTurnTimeIndex},
        {"RT", "FEText.RoundTime", kRoundTimesShown, std::size(kRoundTimesShown), &m_nRoundTimeIndex},
        {"RrT", "FEText.RetreatTime", kRetreatTimesShown, std::size(kRetreatTimesShown), &m_nRetreatTimeIndex},
        {"MDT", "FEText.MineDetonateTime", kMineTimesShown, std::size(kMineTimesShown), &m_nMineDetonateIndex},
    };
    // Each row receives the address of its index member, the same member StoreValues reads later,
    // and calls Dirty as its action.
    for (const Option& o : options)
        rows[count++] = menu->AddOptionItem(o.pId, o.pLabel, o.ppShown, o.count, o.pIndex, nullptr,
                                            Action::Make(this, &EditScheme::Dirty), kRowWidth, kRowHeight,
                                            kLabelColumn, kValueColumn, kTextScale, 0);
    // Left out of the array on purpose of the loop below: the weapons can be opened for a
    // read-only scheme too.
    menu->AddTextItem("Weapons", "FEText.EditWeaponSet", Action::Make(this, &EditScheme::OnEditWeapons), kRowHeight);
    rows[count++] = menu->AddTextItem("SaveAndExit", "FEText.Accept", Action::Make(this, &EditScheme::OnAccept), kRowHeight);
    rows[count++] = menu->AddTextItem("Del", "FEText.DeleteScheme", Action::Make(this, &EditScheme::OnDelete), kRowHeight);
    if (m_pWorkingScheme && m_pWorkingScheme->GetReadOnly())
        for (uint32_t i = 0; i < count; ++i)
            if (rows[i]) rows[i]->m_bEnabled = 0;
}

// Writes the name and the five options into whichever scheme is given: the working clone before
// the weapons editor, the stored scheme on accepting.
void EditScheme::StoreValues(SchemeData* pScheme) const
{
    if (!pScheme) return;
    // A fresh name record: the old one may be shared with another copy of the scheme.
    StringName* old = pScheme->GetSchemeName();
    // Cloning keeps whatever else the old record holds; a scheme without one gets a new record. If
    // neither can be made, the name stays and the options are still written.
    QimPtr<StringName> name(old ? static_cast<StringName*>(XContainer::Clone(old)) : CreateDataObject<StringName>());
    if (name) {
        name->SetName(m_sName);
        pScheme->SetSchemeName(name.get());
    }
    pScheme->SetRoundsToWin(ValueAt(SchemeOptionIndex::kRoundsToWin, m_nRoundsToWinIndex));
    // With index 2 the row shows "30" and the entry at position 2 of the value table is stored.
    pScheme->SetTurnTime(ValueAt(SchemeOptionIndex::kTurnTimes, m_nTurnTimeIndex));
    pScheme->SetRoundTime(ValueAt(SchemeOptionIndex::kRoundTimes, m_nRoundTimeIndex));
    pScheme->SetRetreatTime(ValueAt(SchemeOptionIndex::kRetreatTimes, m_nRetreatTimeIndex));
    pScheme->SetMineDetonateTime(ValueAt(SchemeOptionIndex::kMineDetonateTimes, m_nMineDetonateIndex));
}

// ---- the name

void EditScheme::OnEditName()
{
    if (!m_pKeyboard) return;
    m_pKeyboard->SetText(m_sName.c_str());
    // Set on each showing, because OnKeyboardCancel removes it.
    m_pKeyboard->SetCircleCallback(Action::Make(this, &EditScheme::OnKeyboardCancel));
    m_pKeyboard->m_pDoneCallback = Action::Make(this, &EditScheme::OnNameEntered);
    m_pKeyboard->Show();
}

void EditScheme::OnNameEntered()
{
    if (!m_pKeyboard) return;
    const XString text = m_pKeyboard->m_CurrentText;
    if (text.IsEmpty()) {
        // Closing the notice runs OnEditName, which fills the keyboard with the last accepted
        // name, not with the refused text.
        PopupWindow::Show("EnterAName", "FEText.EnterAName", this, Action::Make(this, &EditScheme::OnEditName), nullptr,
                          true);
        return;
    }
    // The name the editor already holds is let through, so confirming "A" unchanged for a scheme
    // stored as "A" is not refused as a duplicate.
    if (IsStoredName(text.c_str()) && !(text == m_sName)) {
        PopupWindow::Show("NoID", "FEText.UniqueSchemeNameRequired", this, Action::Make(this, &EditScheme::OnEditName),
                          nullptr, true);
        return;
    }
    m_bDirty = 1;
    // The cast gives null both when the row is not found and when it is another kind of window;
    // the name is taken over either way.
    if (auto* item = dynamic_cast<EditMenuItem*>(m_pOverlayRoot ? m_pOverlayRoot->FindWindow("SchemeName") : nullptr))
        item->SetValueText(text.c_str());
    m_sName = text;
    m_pKeyboard->Close();
    SetDefaultSelection(m_pEditWindow.get());
}

// Also the "no" answer to OnBack's question, where it returns the selection to the box.
void EditScheme::OnKeyboardCancel()
{
    if (m_pKeyboard) {
        m_pKeyboard->Close();
        m_pKeyboard->SetCircleCallback(nullptr);
    }
    SetDefaultSelection(m_pEditWindow.get());
}

// ---- leaving

void EditScheme::OnEditWeapons()
{
    // Static, because this screen object does not last until the weapons editor closes; the next
    // Init picks the flag up.
    s_bCarryDirty = m_bDirty != 0;
    // The rebuilt screen loads its values from the working copy, so a name or option not written
    // here would be lost.
    StoreValues(m_pWorkingScheme.get());
    ManageSchemeWeapons::ScreenStackPush(m_pWorkingScheme);
}

void EditScheme::OnAccept()
{
    // A read-only scheme is neither written nor left by this path.
    if (m_pWorkingScheme && m_pWorkingScheme->GetReadOnly()) return;
    StoreValues(m_pStoredScheme.get());
    // An unchanged scheme goes straight back without a save.
    if (!m_bDirty) {
        Back();
        return;
    }
    // The editor is popped first, so the save screen takes its place and does not return to it.
    if (g_pFrontendMan) g_pFrontendMan->PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

void EditScheme::OnBack()
{
    if (!m_bDirty) {
        Back();
        return;
    }
    const XString question = g_pTextMan ? g_pTextMan->GetText("Prompt.DiscardChanges") : XString();
    // "Yes" leaves without writing to the stored scheme. Without a text manager the question is
    // asked with an empty text.
    PopupConfirmWindow::ShowQuestion("Confirm", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &EditScheme::Back),
                                     Action::Make(this, &EditScheme::OnKeyboardCancel), true);
}

void EditScheme::OnDelete()
{
    const XString question = g_pTextMan ? g_pTextMan->GetText("Prompt.DeleteScheme") : XString();
    PopupConfirmWindow::ShowQuestion("DeletePopup", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &EditScheme::OnDeleteConfirmed), nullptr, true);
}

void EditScheme::OnDeleteConfirmed()
{
    // The record's own scheme, found as the object (not by the working copy's name, which an
    // unaccepted rename may have changed); a built-in scheme is never removed.
    SaveGameData* profile = Profile();
    const int32_t found = FindStoredScheme(m_pStoredScheme.get());
    // The list may have changed since the push, so the index is looked up now and not remembered.
    if (profile && found >= 0 && !m_pStoredScheme->GetReadOnly()) {
        const uint32_t k = static_cast<uint32_t>(found);
        profile->m_Scheme.Remove(k, 1);
        // The current index keeps naming a scheme: the one it named when that was a later one,
        // else the one before the removed scheme.
        const uint32_t current = profile->GetCurrentSchemeIndex();
        // Removing scheme 3 turns a current index of 5 into 4, since later schemes move down by
        // one, and a current 3 into 2; a current 1 stays. Removing scheme 0 while it is current
        // keeps 0.
        if (current > k) profile->SetCurrentSchemeIndex(current - 1);
        else if (current == k) profile->SetCurrentSchemeIndex(k > 0 ? k - 1 : 0);
    }
    // Reached even when nothing was removed: the editor closes and the profile is saved in each
    // case.
    if (g_pFrontendMan) g_pFrontendMan->PopScreen();
    AutoSaveScreen::ScreenStackPush();
}
