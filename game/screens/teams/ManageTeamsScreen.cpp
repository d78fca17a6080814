/*
 * Edits a copy of one profile team, held in this screen's members, and writes it back on save.
 * LoadSelectedTeam fills the copy, the handlers of the names and looks change it, and
 * UpdateChangedFlags compares it with the profile's team to set m_bDirty, from which
 * RefreshControls locks, colours and enables the controls. OnSave copies the members into the team
 * and compares again, which makes the screen clean. Teams are found by name, because the selector
 * lists fewer teams than the profile holds. The lists must exist before the look pages are built,
 * and the preview box before the pictures and meshes placed in it.
 */
#include "game/screens/teams/ManageTeamsScreen.h"

#include <cstdio>
#include <cstring>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/WindowBox.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/actors/RandomPellumName.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/teams/ChooseCreateTeam.h"
#include "game/world/BaseMesh.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/background/FrontendBackground.h"

QIM_DEFINE_GUID(CLSID_ManageTeamsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x20);

QIM_BEGIN_INTERFACE_MAP(ManageTeamsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ManageTeamsScreen, BaseScreen, &CLSID_ManageTeamsScreen)

namespace {

using Action = GenericCallback::ZeroParam<ManageTeamsScreen>;
using NameAction = GenericCallback::OneParam<ManageTeamsScreen, uint32_t>;

constexpr uint8_t kSceneText = 23;
constexpr uint8_t kSceneGrave = 24;
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kChangedColour = {100, 255, 100, 255};
constexpr XMath::XColor4ub kReadOnlyColour = {160, 160, 160, 255};
constexpr XMath::XColor4ub kGrey = {60, 60, 60, 255};
constexpr XMath::XColor4ub kSecond = {150, 150, 150, 0};
constexpr XMath::XColor4ub kNameBoxColour = {10, 10, 40, 255};
constexpr XMath::XColor4ub kBlueBoxColour = {5, 15, 61, 255};
constexpr float kNamePulse = 2.0f;
constexpr XMath::XVector3f kGraveAt = {27.0f, -35.0f, 0.0f};
constexpr XMath::XVector3f kGraveScale = {6.5f, 6.5f, 6.5f};
constexpr XMath::XVector3f kNoTurn = {0.0f, 0.0f, 0.0f};
constexpr float kPreviewWidth = 120.0f, kPreviewHeight = 195.0f;
constexpr uint32_t kStripPaletteEntry = 69;

// Indexed by the team's control value minus one, so control 1 takes the first key and control 5
// the last; control 0 has no entry because it shows a match record instead.
const char* const kPersonalityDescKeys[] = {"FEText.CPUPersonality1Desc", "FEText.CPUPersonality2Desc",
                                            "FEText.CPUPersonality3Desc", "FEText.CPUPersonality4Desc",
                                            "FEText.CPUPersonality5Desc"};

const StaticGraphics::Frame kButtonFrames[] = {{0, 0, 64, 64}, {64, 0, 64, 64}, {1, 1, 1, 1}};

// One box of the appearance pages, in the order of the changed flags.
struct LookBox {
    uint32_t page;
    uint32_t slot;  // 0 the top box of its page
    const char* pBoxId;
    // The box's colour while the team can be edited; RefreshControls puts it back after a
    // read-only team has turned the box grey.
    XMath::XColor4ub colour;
    const char* pItemId;
    bool strip;
    const char* pIcon;
    StaticGraphics::Frame iconFrame;
    float iconHeight;
    int32_t iconLayer;
    float iconShift;
    // Called when the item's value changes; the handler reads the new value from the member whose
    // address LookValue gave to the item.
    void (ManageTeamsScreen::*pfnChanged)();
};
// The row number is the key to everything about a look: LookValue, the list array in
// BuildLookPages, the kLook constants below and m_bChanged[kNames + row] count in this same order.
// A row that is moved or added has to be matched in all of them. The place on screen comes from
// page and slot alone, so the first row can sit in the middle of page 2.
const LookBox kLookBoxes[ManageTeamsScreen::kLooks] = {
    {2, 1, "GraveStoneBox", kBlueBoxColour, "Grave", false, "GraveIcon", {43, 85, 42, 43}, 33, 22, 0,
     &ManageTeamsScreen::OnGraveChanged},
    {2, 0, "SpeechBank", kBlueBoxColour, "speech", true, "SpeechIcon", {1, 87, 41, 39}, 30, 22, 0,
     &ManageTeamsScreen::OnSpeechChanged},
    {2, 2, "Fort", kBlueBoxColour, "Fort", false, "FortIcon", {89, 86, 35, 42}, 30, 22, 0,
     &ManageTeamsScreen::OnFortChanged},
    {3, 0, "Hat", kNameBoxColour, "Hat", false, "Hat", {2, 43, 40, 43}, 33, 22, 0, &ManageTeamsScreen::OnHatChanged},
    {3, 1, "SkinBox", kNameBoxColour, "Skin", false, "Skin", {85, 41, 43, 45}, 32, 22, 0,
     &ManageTeamsScreen::OnSkinChanged},
    {3, 2, "Victory", kNameBoxColour, "Victory", true, "VictoryIcon", {42, 43, 43, 42}, 32, 22, 0,
     &ManageTeamsScreen::OnVictoryChanged},
    {4, 0, "Particles", kBlueBoxColour, "CustomParticles", false, "ParticleIcon", {1, 1, 41, 42}, 32, 23, -4,
     &ManageTeamsScreen::OnParticlesChanged},
};
// Row numbers in kLookBoxes of the looks that get extra handling in BuildLookPages.
constexpr uint32_t kLookSpeech = 1, kLookHat = 3, kLookVictory = 5;

// Null while there is no game data manager; the helpers below turn that into no teams, so loops
// over the profile simply do not run.
SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

uint32_t ProfileTeamCount()
{
    const SaveGameData* profile = Profile();
    return profile ? profile->m_Team.GetCount() : 0;
}

// The index counts every team of the profile, built-in computer teams included, so a position in
// the selector must go through GetSelectedTeamIndex first.
TeamData* ProfileTeam(uint32_t index)
{
    SaveGameData* profile = Profile();
    return profile && index < profile->m_Team.GetCount() ? profile->m_Team[index] : nullptr;
}

// Built-in computer teams are not the player's to manage.
bool IsListed(const TeamData* pTeam) { return pTeam && (pTeam->GetControl() == 0 || !pTeam->GetDefaultTeam()); }

// A name the team does not have reads as empty. Loading and comparing both go through here, so a
// team with fewer than kNames names does not look changed right after it is loaded.
const char* Names(const TeamData* pTeam, uint32_t n)
{
    return n < pTeam->m_PellumNames.GetCount() ? pTeam->m_PellumNames[n].c_str() : "";
}

// Without a text manager the key itself is shown.
XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

// The option items take a signed pointer while the members are unsigned. C++ lets the signed and
// unsigned forms of one type alias each other, so the item can work on the member itself.
int32_t* AsIndex(uint32_t* p) { return reinterpret_cast<int32_t*>(p); }

void SetActive(StaticGraphics* p, bool active)
{
    if (p) p->m_bEnabled = active ? 1 : 0;
}

}  // namespace

ManageTeamsScreen::ManageTeamsScreen()
{
    m_Preview.m_ePreviewState = TeamPreviewPellum::kStateIdle;
    m_Preview.m_eRequestedState = TeamPreviewPellum::kStateIdle;
}

ManageTeamsScreen::~ManageTeamsScreen()
{
    // The gravestone mesh belongs to this screen and not to m_Preview, so releasing the preview
    // does not cover it.
    if (m_pPreviewGrave) m_pPreviewGrave->ReleaseInstance();
    m_pPreviewGrave = nullptr;
    m_Preview.Release();
    m_pKeyboard = nullptr;
}

void ManageTeamsScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_ManageTeamsScreen, "ManageTeamsScreen", show);
}

// ---- activation

void ManageTeamsScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_bSaved = 0;
    // Built before the look pages, which hand these lists' strings to their items. Without a data
    // manager the callback answers false for every flag.
    m_pLists = std::make_unique<TeamAppearanceLists>(
        [](int32_t flag) { return g_pGameDataMan && g_pGameDataMan->GetLockFlag(flag); });

    m_pSelectorBox = AddListBox(-1, "MainScreenWindow", 70.0f, 105.0f, 0.0f, 290.0f, 40.0f, kGrey, kSecond, kWhite, 1, 0);
    if (m_pSelectorBox) m_pSelectorBox->SetBorderVisible(false);
    m_pPreviewBox = WindowBox::Create("PreviewBox", -158.0f, 28.0f, 0.0f, "", kPreviewWidth, kPreviewHeight, kGrey,
                                      kSecond, kWhite, m_pOverlayRoot.get(), 20.0f);
    if (m_pPreviewBox) m_pPreviewBox->m_iLayerOffset = 2;
    SetBackCallback(Action::Make(this, &ManageTeamsScreen::OnBack));
    SetForwardCallback(nullptr);

    m_pRecordBox = AddListBox(0, "ManageTeamsScreenWindow", 70.0f, 3.0f, 0.0f, 290.0f, 115.0f, FrontEndPalette[13],
                              {0, 0, 0, 0}, kWhite, 1, 0);
    if (m_pRecordBox) m_pRecordBox->SetBorderVisible(false);
    m_TextLayout.Init(0.0f, 42.0f, kSceneText, 1, 1, 0xFFFAFAFAu, 0xFF000000u, 0, 18.0f, 0.0f, 115.0f);
    m_TextLayout.SetOwner(m_pRecordBox ? m_pRecordBox->GetMeshNode() : nullptr, this);
    BuildNamesPage();
    BuildLookPages();
    SetPageCount(kPages);

    // This first call only fills m_pTeamList, which the selector item below needs; the item and
    // the two buttons do not exist yet.
    RefreshTeamList();
    const SaveGameData* profile = Profile();
    const TeamData* current = profile ? ProfileTeam(profile->GetCurrentTeamIndex()) : nullptr;
    // The profile's current index counts all teams, so it is turned into a selector position by
    // name. With a built-in computer team at 0 and two player teams after it, current index 2
    // becomes position 1.
    const int32_t at = current ? FindTeamListIndex(current->GetTeamName().c_str()) : -1;
    const uint32_t listed = m_pTeamList->GetCount();
    // A current team that is not listed (or past the profile's teams) selects the last listed one.
    m_uTeamListIndex = at >= 0 ? static_cast<uint32_t>(at) : listed ? listed - 1 : 0;
    // An empty list gets no selector item, and later code tests m_pTeamItem for that reason.
    if (m_pSelectorBox && m_pSelectorBox->m_pMenu && listed) {
        m_pTeamItem = m_pSelectorBox->m_pMenu->AddOptionItem(
            "Change Team", "", m_pTeamList->GetStrings(), listed, AsIndex(&m_uTeamListIndex), nullptr,
            Action::Make(this, &ManageTeamsScreen::LoadSelectedTeam), m_pSelectorBox->m_fWidth - 10.0f, 25.0f, 0.01f,
            0.99f, 0.8f, 0);
    }
    if (m_pPreviewBox) {
        // Half the preview's height below 31: 31 - 97.5 = -66.5, with the two buttons 27 units to
        // either side of the middle.
        const float y = 31.0f - kPreviewHeight / 2.0f;
        m_pDeleteButton = StaticGraphics::Create("DeleteButton", "feButtons", 128, 128, kButtonFrames, 3, 1,
                                                 {-27.0f, y, 0.0f}, 0.0f, 32.0f, 0, m_pPreviewBox.get(), kSceneText);
        m_pCreateButton = StaticGraphics::Create("CreateButton", "feButtons", 128, 128, kButtonFrames, 3, 0,
                                                 {27.0f, y, 0.0f}, 0.0f, 32.0f, 0, m_pPreviewBox.get(), kSceneText);
        if (m_pDeleteButton) {
            m_pDeleteButton->m_DisabledColour = {255, 255, 255, 150};
            m_pDeleteButton->SetHotSpotCallback(kMainHotSpot, Action::Make(this, &ManageTeamsScreen::OnDeleteButton));
            m_pDeleteButton->EnableHotSpot(kMainHotSpot, true);
        }
        if (m_pCreateButton) {
            m_pCreateButton->m_DisabledColour = {255, 255, 255, 90};
            m_pCreateButton->SetHotSpotCallback(kMainHotSpot, Action::Make(this, &ManageTeamsScreen::OnCreateButton));
            m_pCreateButton->EnableHotSpot(kMainHotSpot, true);
        }
    }
    // Repeated now that the selector and the buttons exist, so that RefreshControls can set their
    // state.
    RefreshTeamList();
    LoadSelectedTeam();

    if (m_pPreviewBox) {
        m_pFortPicture = StaticGraphics::Create("Fort gfx", "AdPlaceHolder", 512, 512, nullptr, 0, 0, {0.0f, 13.0f, 0.0f},
                                                80.0f, 80.0f, 2, m_pPreviewBox.get(), kSceneGrave);
    }
    // LoadSelectedTeam has already asked for this, but UpdateFortPicture returns early while the
    // picture does not exist.
    UpdateFortPicture();
    UpdateGravestonePreview();
    m_Preview.Create(this, m_pPreviewBox.get(), m_uVictoryDance);
    // The hat and skin can go on only after Create, because ApplyTeamSkin does nothing without a
    // preview pellum.
    ApplyTeamSkin();
    m_Preview.CreateParticleEffect(this);

    // Both flags below are cleared as they are used, so a later Init does not repeat the jump or
    // the message. Page 1 holds the pellums' names.
    if (g_pFrontendMan && g_pFrontendMan->m_bNewTeamAccepted) {
        g_pFrontendMan->m_bNewTeamAccepted = 0;
        GotoPage(1);
    }
    // Comes after the list and the selected index are set, since the message takes its title from
    // them.
    if (g_bNewTeamCreated) {
        g_bNewTeamCreated = false;
        ShowTeamCreated();
    }
}

void ManageTeamsScreen::BuildNamesPage()
{
    for (uint32_t n = 0; n < kNames; ++n) {
        char id[16];
        std::snprintf(id, sizeof(id), "PellumName%u", n + 1);
        // Rows go down in steps of 37: 50 for the first name, 13 for the second, -24 for the
        // third.
        const float y = 50.0f - 37.0f * static_cast<float>(n);
        m_pNameBox[n] = AddListBox(1, id, 45.0f, y, 0.0f, 240.0f, 25.0f, kNameBoxColour, kSecond, kWhite, 1, 0);
        if (!m_pNameBox[n]) continue;
        m_pNameBox[n]->SetBorderVisible(false);
        if (ScrolledMenu* menu = m_pNameBox[n]->m_pMenu) {
            std::snprintf(id, sizeof(id), "Pellum%u", n + 1);
            m_pNameItem[n] = menu->AddTextItemSized(id, "", nullptr, 22.0f, 230.0f);
            if (m_pNameItem[n]) {
                m_pNameItem[n]->m_iJustification = kTextAlignLeftFlag;
                m_pNameItem[n]->m_fWobble = kNamePulse;
            }
        }
        m_pRandomButton[n] = StaticText::Create("", "?", {160.0f, -3.0f, 0.0f}, 1, 0, m_pNameBox[n].get(), kSceneText,
                                                0, 26.0f, 0.0f);
        if (m_pRandomButton[n]) {
            m_pRandomButton[n]->SetTextColour({200, 0, 0, 255});
            m_pRandomButton[n]->SetHighlightColour({100, 0, 0, 255});
            // The callbacks carry n + 1, so the handlers count names from 1 and subtract one to
            // index the arrays; the first row passes 1 and changes m_sPellumName[0].
            m_pRandomButton[n]->SetCrossCallback(NameAction::Make(this, n + 1, &ManageTeamsScreen::OnRandomName));
        }
        m_pNameBox[n]->AddHotSpot(kMainHotSpot, false, NameAction::Make(this, n + 1, &ManageTeamsScreen::OnEditName),
                                  0.0f, 0.0f, 240.0f, 25.0f);
    }
}

int32_t* ManageTeamsScreen::LookValue(uint32_t look)
{
    // Grave, speech, fort and hat point to a list position, which their handlers translate into an
    // id or bank name. Skin, victory dance and affiliation have no such step: the item changes the
    // team value itself, so for these the list position is the value.
    uint32_t* const values[kLooks] = {&m_uGraveIndex, &m_uSpeechIndex, &m_uFortIndex, &m_uHatIndex,
                                      &m_uSkin,       &m_uVictoryDance, &m_uAffiliation};
    return AsIndex(values[look]);
}

void ManageTeamsScreen::BuildLookPages()
{
    // In the row order of kLookBoxes, like the values in LookValue; a mismatch would let an item
    // show one look's options and change another's value.
    const StringList* lists[kLooks] = {m_pLists->m_pGrave.get(), m_pLists->m_pSpeech.get(), m_pLists->m_pFort.get(),
                                       m_pLists->m_pHat.get(),   m_pLists->m_pSkin.get(),   m_pLists->m_pVictory.get(),
                                       m_pLists->m_pParticles.get()};
    const XMath::XColor4ub strip = FrontEndPalette[kStripPaletteEntry];
    for (uint32_t look = 0; look < kLooks; ++look) {
        const LookBox& row = kLookBoxes[look];
        // Slots are 48 units apart: 44 for the top box, then -4 and -52.
        const float y = 44.0f - 48.0f * static_cast<float>(row.slot);
        const float width = 290.0f, x = 70.0f;
        m_pLookBox[look] = AddListBox(static_cast<int32_t>(row.page), row.pBoxId, x, y, 0.0f, width, 35.0f, row.colour,
                                      kSecond, kWhite, 1, 0);
        if (!m_pLookBox[look] || !m_pLookBox[look]->m_pMenu) continue;
        m_pLookBox[look]->SetBorderVisible(false);
        const StringList* list = lists[look];
        OptionMenuItem* item = m_pLookBox[look]->m_pMenu->AddOptionItem(
            row.pItemId, "", list->GetStrings(), list->GetCount(), LookValue(look), nullptr,
            Action::Make(this, row.pfnChanged), width - 10.0f, 22.0f, 0.15f, 0.85f, 0.8f, 0);
        m_pLookItem[look] = item;
        if (item) {
            item->SetHighlightColour(strip);
            // A press on the value box replays the current speech sample or dance without changing
            // the choice.
            if (look == kLookSpeech)
                item->SetHotSpotCallback(TextMenuItem::kBoxHotSpot,
                                         Action::Make(this, &ManageTeamsScreen::PlaySpeechPreview));
            if (look == kLookVictory)
                item->SetHotSpotCallback(TextMenuItem::kBoxHotSpot,
                                         Action::Make(this, &ManageTeamsScreen::StartDancePreview));
        }
        // The icon sits 24 units inside the box's left edge: 70 - (145 - 24) = -51. The particle
        // row's shift of -4 moves its icon to -55.
        AddGraphic(static_cast<int32_t>(row.page), row.pIcon, "feIcons", 128, 128, &row.iconFrame, 1, 0,
                   {x - (width / 2.0f - 24.0f) + row.iconShift, y, 0.0f}, 0.0f, row.iconHeight, 0, row.iconLayer);
    }
    // The logos show while some bonus hat has not been seen yet; OnHatChanged hides them once none
    // is left, and Shutdown hides them when the screen goes.
    if (!GameDataMan::HasSeenAllBonusHats() && g_pFrontendBackground && m_pLookItem[kLookHat]) {
        m_pLookItem[kLookHat]->CreateNullLocator();
        g_pFrontendBackground->ShowLogos();
    }
}

// ---- the team list and the edit copy

void ManageTeamsScreen::RefreshTeamList()
{
    // Rebuilt from the profile in its order, with unlisted teams left out, so positions here and
    // in the profile can differ.
    m_pTeamList = std::make_unique<StringList>();
    for (uint32_t i = 0; i < ProfileTeamCount(); ++i)
        if (const TeamData* team = ProfileTeam(i); IsListed(team)) m_pTeamList->Add(team->GetTeamName().c_str(), 0);
    // The item is given the new strings straight away, because the list it was using has just been
    // replaced.
    if (m_pTeamItem && m_pTeamList->GetCount())
        m_pTeamItem->SetOptions(m_pTeamList->GetStrings(), static_cast<int32_t>(m_pTeamList->GetCount()));
    RefreshControls();
}

int32_t ManageTeamsScreen::FindTeamListIndex(const char* pName) const
{
    // An exact, case-sensitive match, and the first one wins. A list that has not been built yet
    // gives -1, like a missing name.
    for (uint32_t n = 0; m_pTeamList && n < m_pTeamList->GetCount(); ++n)
        if (std::strcmp(m_pTeamList->GetString(n), pName) == 0) return static_cast<int32_t>(n);
    return -1;
}

uint32_t ManageTeamsScreen::GetSelectedTeamIndex() const
{
    // 0 is also the index of the profile's first team, so the result means something only when a
    // listed team is known to be selected; SelectedTeam tests that first.
    if (!HasListedTeam() || m_uTeamListIndex >= m_pTeamList->GetCount()) return 0;
    const char* name = m_pTeamList->GetString(m_uTeamListIndex);
    // The way back from selector to profile is by name. With a built-in computer team at 0, then
    // Reds and Blues, selector position 1 is Blues and gives 2.
    for (uint32_t i = 0; i < ProfileTeamCount(); ++i)
        if (const TeamData* team = ProfileTeam(i); team && std::strcmp(team->GetTeamName().c_str(), name) == 0) return i;
    return 0;
}

// This is the profile's own team, not the edit copy; writing to it changes the profile at once.
TeamData* ManageTeamsScreen::SelectedTeam() const { return HasListedTeam() ? ProfileTeam(GetSelectedTeamIndex()) : nullptr; }

void ManageTeamsScreen::LoadSelectedTeam()
{
    // Overwrites the edit copy, also when the player picks another team. RefreshControls locks the
    // selector while there are unsaved edits, which keeps them from being lost here.
    TeamData* team = SelectedTeam();
    if (!team) return;
    // Won, lost, killed and lost pellums, in the row order of BuildRecord. Computer teams and
    // teams without a rank keep the zeros.
    m_uRecord[0] = m_uRecord[1] = m_uRecord[2] = m_uRecord[3] = 0;
    if (team->GetControl() == 0) {
        if (const RankData* rank = team->GetDeathMatchRank()) {
            const uint32_t won = rank->GetGamesWon(), drawn = rank->GetGamesDrawn(), played = rank->GetGamesPlayed();
            // A record that counts more won and drawn games than played ones shows none lost.
            m_uRecord[0] = won;
            // The counts are unsigned, so each subtraction is tested before it is made. 10 played,
            // 4 won and 3 drawn give 3 lost; with 5 played, 4 won and 3 drawn, the 1 left is not
            // above 3 and the result is 0 instead of a wrap to a huge number.
            m_uRecord[1] = played > won && played - won > drawn ? played - won - drawn : 0;
            m_uRecord[2] = rank->GetPellumsKilled();
            m_uRecord[3] = rank->GetPellumsLost();
        }
    }
    m_bDirty = 0;
    m_bDefaultTeam = team->GetDefaultTeam() ? 1 : 0;
    m_sTeamName = team->GetTeamName();
    for (uint32_t n = 0; n < kNames; ++n) m_sPellumName[n] = Names(team, n);
    m_uGraveStone = team->GetGraveStone();
    m_sSpeechBank = team->GetsSpeechBank();
    for (uint8_t& changed : m_bChanged) changed = 0;
    m_uFort = team->GetFort();
    m_uHelmet = team->GetHelmet();
    m_uSkin = team->GetSkin();
    // 255 is replaced in the profile's team as well as in the copy. Changing the copy alone would
    // make UpdateChangedFlags report a changed dance although the player had touched nothing.
    if (team->GetVictoryDance() == 255) team->SetVictoryDance(0);
    m_uVictoryDance = team->GetVictoryDance();
    m_uAffiliation = team->GetAffiliation();

    // The team stores ids and a bank name, while the items work on list positions, so these four
    // are looked up. The reverse step is in the On...Changed handlers.
    m_uHatIndex = TeamAppearanceLists::FindById(*m_pLists->m_pHat, static_cast<int32_t>(m_uHelmet));
    m_uFortIndex = TeamAppearanceLists::FindById(*m_pLists->m_pFort, static_cast<int32_t>(m_uFort));
    m_uGraveIndex = TeamAppearanceLists::FindById(*m_pLists->m_pGrave, static_cast<int32_t>(m_uGraveStone));
    m_uSpeechIndex = m_pLists->FindSpeechBank(m_sSpeechBank.c_str());

    BuildRecord(team);
    UpdateGravestonePreview();
    UpdateFortPicture();
    ApplyTeamSkin();
    for (uint32_t n = 0; n < kNames; ++n)
        if (m_pNameItem[n]) m_pNameItem[n]->SetDisplayText(m_sPellumName[n].c_str());
    // Last, because it reads the m_bDirty and m_bDefaultTeam set above.
    RefreshControls();
}

void ManageTeamsScreen::BuildRecord(const TeamData* pTeam)
{
    ScrolledMenu* menu = m_pRecordBox ? m_pRecordBox->m_pMenu : nullptr;
    if (!menu) return;
    menu->Clear();
    const float w = m_pRecordBox->m_fWidth - 6.0f;
    const uint32_t control = pTeam->GetControl();
    // The blank stays for player teams and for control values without a key, and replaces the
    // description of a computer team shown before.
    XString text(" ");
    if (control != 0) {
        if (control <= std::size(kPersonalityDescKeys)) text = kPersonalityDescKeys[control - 1];
    } else {
        const char* const ids[] = {"GamesWon", "GamesLost", "PellumsKilled", "PellumsLost"};
        const char* const keys[] = {"Text.GamesWon", "Text.GamesLost", "Text.PellumsKilled", "Text.PellumsLost"};
        for (uint32_t row = 0; row < 4; ++row) {
            menu->AddSpacer("Pad", row == 0 ? 10.0f : 3.0f);
            char value[16];
            std::snprintf(value, sizeof(value), "%u", m_uRecord[row]);
            if (EditMenuItem* item = menu->AddEditItemSized(ids[row], keys[row], value, nullptr, w, 20.0f, 0.78f, 0.2f)) {
                // The rows are for reading and cannot be selected. As disabled items they take the
                // disabled colour, which is set to white to keep the numbers as bright as ordinary
                // text.
                item->m_bSelectable = 0;
                item->m_bEnabled = 0;
                item->m_DisabledColour = kWhite;
            }
        }
    }
    m_TextLayout.SetText(text, m_uLastFrameClock, w);
}

bool ManageTeamsScreen::UpdateChangedFlags()
{
    const TeamData* team = SelectedTeam();
    // The flags are worked out afresh from the profile's team on every call. A value that is
    // changed and then set back therefore counts as unchanged, and the screen becomes clean again.
    m_bDirty = 0;
    for (uint8_t& changed : m_bChanged) changed = 0;
    if (team) {
        for (uint32_t n = 0; n < kNames; ++n) m_bChanged[n] = !(m_sPellumName[n] == Names(team, n));
        m_bChanged[kChangedGrave] = m_uGraveStone != team->GetGraveStone();
        m_bChanged[kChangedSpeech] = !(m_sSpeechBank == team->GetsSpeechBank());
        m_bChanged[kChangedFort] = m_uFort != team->GetFort();
        m_bChanged[kChangedHat] = m_uHelmet != team->GetHelmet();
        m_bChanged[kChangedSkin] = m_uSkin != team->GetSkin();
        m_bChanged[kChangedVictory] = m_uVictoryDance != team->GetVictoryDance();
        m_bChanged[kChangedParticles] = m_uAffiliation != team->GetAffiliation();
        // The team name has no entry in m_bChanged, so it goes into m_bDirty directly.
        if (!(m_sTeamName == team->GetTeamName())) m_bDirty = 1;
        for (uint8_t changed : m_bChanged) m_bDirty |= changed;
    }
    RefreshControls();
    return m_bDirty != 0;
}

void ManageTeamsScreen::RefreshControls()
{
    // Without a listed team the pages stay locked as for a built-in team.
    const bool readOnly = m_bDefaultTeam || !HasListedTeam();
    if (m_bDirty) {
        // While there are edits, saving is offered and changing, deleting or creating a team is
        // blocked, since each of these would leave the unsaved copy behind.
        SetForwardCallbackHighlighted(Action::Make(this, &ManageTeamsScreen::OnSave));
        if (m_pTeamItem) {
            m_pTeamItem->SetLocked(true);
            m_pTeamItem->SetValueColour(kChangedColour);
        }
        SetActive(m_pDeleteButton.get(), false);
        SetActive(m_pCreateButton.get(), false);
        if (m_pSelectorBox) m_pSelectorBox->SetColour(kGrey);
        for (uint32_t n = 0; n < kNames; ++n)
            if (m_pNameItem[n]) m_pNameItem[n]->SetColour(m_bChanged[n] ? kChangedColour : kWhite);
        // The look flags follow the name flags, so look 0 is at m_bChanged[kNames].
        for (uint32_t look = 0; look < kLooks; ++look)
            if (m_pLookItem[look]) m_pLookItem[look]->SetValueColour(m_bChanged[kNames + look] ? kChangedColour : kWhite);
    } else {
        SetForwardCallback(nullptr);
        if (m_pTeamItem) m_pTeamItem->SetLocked(false);
        SetActive(m_pDeleteButton.get(), HasListedTeam() && !m_bDefaultTeam);
        // Counts the player's own teams by kind. OnCreateButton and OnDeleteConfirmed rely on
        // these totals, which are renewed only while the screen is clean. The conditional picks
        // which counter the increment acts on.
        m_uUserAITeams = m_uUserHumanTeams = 0;
        for (uint32_t i = 0; i < ProfileTeamCount(); ++i)
            if (const TeamData* team = ProfileTeam(i); team && !team->GetDefaultTeam())
                ++(team->GetControl() != 0 ? m_uUserAITeams : m_uUserHumanTeams);
        m_bCreateHumanOnly = 0;
        const bool full = m_uUserAITeams + m_uUserHumanTeams >= kMaxUserTeams;
        SetActive(m_pCreateButton.get(), !full);
        // With the computer teams at their limit and no human team yet, the one kind left to
        // create is a human team, and OnCreateButton then skips the choice.
        if (!full && m_uUserAITeams == kMaxUserComputerTeams && m_uUserHumanTeams == 0) m_bCreateHumanOnly = 1;
        const XMath::XColor4ub value = readOnly ? kReadOnlyColour : kWhite;
        if (m_pSelectorBox) m_pSelectorBox->SetColour(readOnly ? kGrey : kWhite);
        if (m_pTeamItem) m_pTeamItem->SetValueColour(value);
        for (TextMenuItem* item : m_pNameItem)
            if (item) item->SetColour(value);
        for (OptionMenuItem* item : m_pLookItem)
            if (item) {
                item->SetValueColour(value);
                item->SetLocked(readOnly);
            }
    }
    // From here on the settings apply with and without unsaved edits: a read-only team gets grey
    // boxes, no hot spots, no random buttons and still names.
    for (uint32_t n = 0; n < kNames; ++n) {
        if (m_pNameBox[n]) {
            m_pNameBox[n]->SetColour(readOnly ? kGrey : kNameBoxColour);
            m_pNameBox[n]->EnableHotSpot(kMainHotSpot, !readOnly);
        }
        if (m_pRandomButton[n]) m_pRandomButton[n]->m_bEnabled = readOnly ? 0 : 1;
        if (m_pNameItem[n]) m_pNameItem[n]->m_fWobble = readOnly ? 0.0f : kNamePulse;
    }
    for (uint32_t look = 0; look < kLooks; ++look)
        if (m_pLookBox[look]) m_pLookBox[look]->SetColour(readOnly ? kGrey : kLookBoxes[look].colour);
}

// ---- save, leave, delete, create

void ManageTeamsScreen::OnSave()
{
    TeamData* team = SelectedTeam();
    if (!team || m_bDefaultTeam) return;
    bool all = true;
    // The trophy needs every name and every look before the particles changed in a single save;
    // the particles do not count. The test must come before the UpdateChangedFlags below, which
    // clears the flags once copy and team agree.
    for (uint32_t flag = 0; flag < kChangedParticles; ++flag) all = all && m_bChanged[flag];
    if (all) NetiPhoneTrophies::UnlockFirstTrophy();
    XString* names = team->m_PellumNames.MakeWritable(kNames);
    for (uint32_t n = 0; names && n < kNames; ++n) names[n] = m_sPellumName[n];
    team->SetGraveStone(m_uGraveStone);
    team->SetsSpeechBank(m_sSpeechBank);
    team->SetFort(m_uFort);
    team->SetHelmet(m_uHelmet);
    team->SetSkin(m_uSkin);
    team->SetVictoryDance(m_uVictoryDance);
    // The team keeps the affiliation in one byte, so list positions must stay within 0 to 255.
    team->SetAffiliation(static_cast<uint8_t>(m_uAffiliation));
    // The team now equals the copy, so this clears the flags, removes the save action and unlocks
    // the selector.
    UpdateChangedFlags();
    // Remembered until the screen is left, when OnDiscardChanges goes to the autosave screen.
    m_bSaved = 1;
}

void ManageTeamsScreen::OnBack()
{
    // Without edits there is nothing to ask about, so the handler for a confirmed discard is
    // called directly.
    if (!m_bDirty) {
        OnDiscardChanges();
        return;
    }
    const XString question = Text("Prompt.DiscardChanges");
    PopupConfirmWindow::ShowQuestion("Confirm", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &ManageTeamsScreen::OnDiscardChanges), nullptr, true);
}

void ManageTeamsScreen::OnDiscardChanges()
{
    // Discarding needs no undo, because edits live in this screen's members until OnSave. An
    // earlier save stays in the profile even when later edits are dropped, so it still leads to
    // autosave.
    if (!m_bSaved) {
        Back();
        return;
    }
    // This screen is popped before the autosave screen is pushed, so autosave does not return to
    // it.
    if (g_pFrontendMan) g_pFrontendMan->PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

void ManageTeamsScreen::OnDeleteButton()
{
    // The count covers built-in teams too: the profile must keep at least one team of any kind.
    if (ProfileTeamCount() < 2 || !SelectedTeam() || m_bDefaultTeam) return;
    const XString question = Text("Prompt.DeleteTeam");
    PopupConfirmWindow::ShowQuestion("DeletePopup", question.c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &ManageTeamsScreen::OnDeleteConfirmed), nullptr, true);
}

void ManageTeamsScreen::OnDeleteConfirmed()
{
    SaveGameData* profile = Profile();
    TeamData* team = SelectedTeam();
    // Never a built-in team, and never the profile's first team in place of a missing one.
    if (!profile || !team || m_bDefaultTeam || profile->m_Team.GetCount() < 2) return;
    // Taken while the team is still in the profile, because the search goes by its name.
    const uint32_t i = GetSelectedTeamIndex();
    // The team's id is read here, before the profile entry is removed and the team pointer can no
    // longer be relied on.
    g_pGameDataMan->RemoveTeam(team->GetTeamNameId().c_str());
    profile->m_Team.Remove(i, 1);
    const uint32_t current = profile->GetCurrentTeamIndex();
    // Keeps the current index on the same team when an earlier one goes: with current 3, removing
    // 1 gives 2. Removing the current team itself selects the one before it, and at index 0 the
    // next team moves into its place.
    if (i <= current && current != 0) profile->SetCurrentTeamIndex(current - 1);
    m_uTeamListIndex = 0;
    // The totals were counted before the removal, so 1 means that the player's last own team has
    // just gone; the screen is then closed as well.
    if (m_uUserAITeams + m_uUserHumanTeams <= 1) PopScreen();
    AutoSaveScreen::ScreenStackPush();
}

void ManageTeamsScreen::OnCreateButton()
{
    if (m_bDirty) return;
    // Set by RefreshControls when a human team is the only kind allowed, so one is created without
    // asking. Clearing the flag sends a repeated press through the ordinary limit test.
    if (m_bCreateHumanOnly) {
        m_bCreateHumanOnly = 0;
        if (g_pFrontendMan) g_pFrontendMan->CreateHumanTeam();
        return;
    }
    if (m_uUserAITeams + m_uUserHumanTeams >= kMaxUserTeams) return;
    ChooseCreateTeam::ScreenStackPush();
}

void ManageTeamsScreen::ShowTeamCreated()
{
    const char* title = HasListedTeam() && m_uTeamListIndex < m_pTeamList->GetCount()
                            ? m_pTeamList->GetString(m_uTeamListIndex)
                            : "";
    PopupConfirmWindow::ShowMessage("TeamCreated", title, "FEText.TeamCreated", 0, this, nullptr);
}

// ---- names

void ManageTeamsScreen::OnEditName(uint32_t n)
{
    if (n < 1 || n > kNames) return;
    // One keyboard is opened on first use and kept for later edits. It is closed at once, so that
    // the first edit and later ones share the steps below.
    if (!m_pKeyboard) {
        m_pKeyboard = SWKeyboard2::Open(NameAction::Make(this, n, &ManageTeamsScreen::OnNameEntered), nullptr, nullptr,
                                        nullptr, this, 1, "");
        if (!m_pKeyboard) return;
        m_pKeyboard->Close();
    }
    SetDefaultSelection(m_pKeyboard.get());
    m_pKeyboard->SetText(m_sPellumName[n - 1].c_str());
    // Set on every edit because the callback carries the row number; the one from the previous
    // edit would put the text into that row's name.
    m_pKeyboard->m_pDoneCallback = NameAction::Make(this, n, &ManageTeamsScreen::OnNameEntered);
    m_pKeyboard->Show();
}

void ManageTeamsScreen::OnNameEntered(uint32_t n)
{
    if (n < 1 || n > kNames || !m_pKeyboard) return;
    // The text is taken before the keyboard is closed. Only the copy changes; the profile's team
    // keeps its name until OnSave.
    m_sPellumName[n - 1] = m_pKeyboard->m_CurrentText;
    if (m_pNameItem[n - 1]) m_pNameItem[n - 1]->SetDisplayText(m_sPellumName[n - 1].c_str());
    m_pKeyboard->Close();
    UpdateChangedFlags();
}

void ManageTeamsScreen::OnRandomName(uint32_t n)
{
    // The same conditions by which RefreshControls disables the button: a built-in team, or no
    // listed team, keeps its names.
    if (n < 1 || n > kNames || m_bDefaultTeam || !HasListedTeam()) return;
    m_sPellumName[n - 1] = GetRandomPellumName();
    if (m_pNameItem[n - 1]) m_pNameItem[n - 1]->SetDisplayText(m_sPellumName[n - 1].c_str());
    UpdateChangedFlags();
}

// ---- the looks

void ManageTeamsScreen::OnSpeechChanged()
{
    const StringList& list = *m_pLists->m_pSpeech;
    // A position past the end of the list leaves the bank as it was. The bank is stored by name,
    // since that is what the team keeps, and must be set before the preview, which plays
    // m_sSpeechBank.
    if (m_uSpeechIndex < list.GetCount())
        m_sSpeechBank = SoundBankMan::GetBankName(static_cast<uint32_t>(list.GetId(m_uSpeechIndex)));
    UpdateChangedFlags();
    PlaySpeechPreview();
}

void ManageTeamsScreen::OnGraveChanged()
{
    const StringList& list = *m_pLists->m_pGrave;
    // The id must be set before the preview is rebuilt, because the mesh name is made from
    // m_uGraveStone and not from the list position.
    if (m_uGraveIndex < list.GetCount()) m_uGraveStone = static_cast<uint32_t>(list.GetId(m_uGraveIndex));
    UpdateGravestonePreview();
    UpdateChangedFlags();
}

void ManageTeamsScreen::OnFortChanged()
{
    const StringList& list = *m_pLists->m_pFort;
    if (m_uFortIndex < list.GetCount()) m_uFort = static_cast<uint32_t>(list.GetId(m_uFortIndex));
    UpdateFortPicture();
    UpdateChangedFlags();
}

void ManageTeamsScreen::OnHatChanged()
{
    const StringList& list = *m_pLists->m_pHat;
    if (m_uHatIndex < list.GetCount()) m_uHelmet = static_cast<uint32_t>(list.GetId(m_uHatIndex));
    ApplyTeamSkin();
    UpdateChangedFlags();
    // Tested before the chosen hat is marked as seen, so picking the last unseen bonus hat leaves
    // the logos up until the next change of hat.
    if (GameDataMan::HasSeenAllBonusHats() && g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    const uint32_t first = TeamAppearanceLists::kFirstBonusHat;
    // Bonus hats are a run of consecutive ids, and the seen marks count from its start: id first +
    // 2 is bonus hat 2. The range test keeps ordinary hats out of the subtraction.
    if (m_uHelmet >= first && m_uHelmet < first + TeamAppearanceLists::kBonusHats &&
        !GameDataMan::HasSeenBonusHat(m_uHelmet - first))
        GameDataMan::SetSeenBonusHat(m_uHelmet - first);
}

void ManageTeamsScreen::OnSkinChanged()
{
    // The item has already changed m_uSkin itself, so there is no list lookup as for the hat.
    ApplyTeamSkin();
    UpdateChangedFlags();
}

void ManageTeamsScreen::OnVictoryChanged()
{
    StartDancePreview();
    UpdateChangedFlags();
}

void ManageTeamsScreen::OnParticlesChanged() { UpdateChangedFlags(); }

void ManageTeamsScreen::PlaySpeechPreview() { m_Preview.PlaySpeech(m_sSpeechBank.c_str()); }

void ManageTeamsScreen::StartDancePreview() { m_Preview.StartDance(m_uVictoryDance); }

void ManageTeamsScreen::ApplyTeamSkin()
{
    // Hat and skin are applied together, so a change to either one calls this with the other's
    // current value.
    if (g_pGameDataMan && m_Preview.m_pPreviewPellum)
        g_pGameDataMan->BuildTeamSkin(m_uHelmet, m_uSkin, 0, m_Preview.m_pPreviewPellum.get(), false);
}

void ManageTeamsScreen::UpdateGravestonePreview()
{
    if (!m_pPreviewBox) return;
    char name[16];
    // Mesh names count from 1 while the stored gravestones count from 0: gravestone 0 is "G1".
    std::snprintf(name, sizeof(name), "G%u", m_uGraveStone + 1);
    // The old instance is released before its pointer is overwritten; otherwise every change of
    // gravestone would leave one behind.
    if (m_pPreviewGrave) m_pPreviewGrave->ReleaseInstance();
    m_pPreviewGrave = TeamPreviewPellum::CreateBoxMesh(this, m_pPreviewBox.get(), name, kSceneGrave, kGraveAt,
                                                       kGraveScale, kNoTurn);
    if (m_pPreviewGrave) m_pPreviewGrave->PlayAnim(0, BaseMesh::kModeLoop, false, 1.0f, 0.0f);
}

void ManageTeamsScreen::UpdateFortPicture()
{
    if (!m_pFortPicture) return;
    char path[64];
    // File numbers count from 1 and have at least two digits: fort 4 loads Fort05.tga, from the HD
    // folder when UseHDLandscape says so.
    std::snprintf(path, sizeof(path), UseHDLandscape(false) ? "common:/FortsHD/Fort%02u.tga" : "common:/Vidar/Fort%02u.tga",
                  m_uFort + 1);
    m_pFortPicture->SetTexture(path);
}

// ---- ticks and teardown

uint32_t ManageTeamsScreen::Update(uint32_t gameTime)
{
    BaseScreen::Update(gameTime);
    m_TextLayout.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
    m_TextLayout.Update(gameTime, false);
    // The preview is told on every tick whether the particles page is open and which affiliation
    // is chosen, so OnParticlesChanged has nothing to start itself.
    m_Preview.Update(gameTime, m_sSpeechBank.c_str(), m_uCurrentPage == kParticlesPage, m_uAffiliation);
    return 20;
}

void ManageTeamsScreen::Shutdown()
{
    // These pointers refer to items inside the screen's menus, so they are dropped before the base
    // class shuts the screen down.
    m_pTeamItem = nullptr;
    for (TextMenuItem*& item : m_pNameItem) item = nullptr;
    for (OptionMenuItem*& item : m_pLookItem) item = nullptr;
    BaseScreen::Shutdown();
    if (g_pFrontendBackground) g_pFrontendBackground->HideLogos();
    m_Preview.StopParticles();
    // The lists go after the base shutdown, because the option items were set up with their
    // strings.
    m_pLists.reset();
    m_pTeamList.reset();
    Analytics::EndTimedEvent();
}
