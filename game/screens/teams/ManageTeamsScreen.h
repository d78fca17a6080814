// The team manager of the options menu, built in code on five pages under a team selector and a
// preview box that stay in place. Page 0 shows the selected team's record (a computer team's
// personality instead), page 1 its four creature names, pages 2 to 4 its look: speech bank,
// gravestone and fort; hat, skin and victory dance; explosion particles. Edits go to a copy;
// while it differs from the stored team the selector is locked, delete and create are off and
// forward saves it into the profile; back then asks before dropping the edits, and after a save
// it leaves through the auto-save. Built-in computer teams are not listed; built-in teams shown
// are read-only. The preview box shows the fort, the gravestone and the dressed creature.
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/NewTeamState.h"
#include "frontend/framework/windows/StringList.h"
#include "frontend/framework/windows/TextLayout.h"
#include "game/screens/teams/TeamAppearanceLists.h"
#include "game/screens/teams/TeamPreviewPellum.h"

QIM_DECLARE_GUID(CLSID_ManageTeamsScreen);

class BaseMesh;
class OptionMenuItem;
class SWKeyboard2;
class TeamData;
class TextMenuItem;
class WindowBox;

class ManageTeamsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(ManageTeamsScreen)
public:
    static constexpr uint32_t kNames = 4;
    static constexpr uint32_t kPages = 5;
    static constexpr uint32_t kParticlesPage = 4;
    static constexpr uint32_t kMaxUserTeams = 16;
    static constexpr uint32_t kMaxUserComputerTeams = 15;
    // The changed flags, in order: names 1 to 4, then the seven looks.
    enum : uint32_t {
        kChangedGrave = kNames,
        kChangedSpeech,
        kChangedFort,
        kChangedHat,
        kChangedSkin,
        kChangedVictory,
        kChangedParticles,
        kChangedCount
    };
    // The seven option items of pages 2 to 4, in the order of their changed flags.
    static constexpr uint32_t kLooks = kChangedCount - kNames;

    ManageTeamsScreen();
    ~ManageTeamsScreen();

    // The record ("ManageTeamsScreen"), shown at once when asked.
    static void ScreenStackPush(bool show = true);

    // The screen's tick, the record text, the preview; 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    void Shutdown() override;

    void RefreshTeamList();
    void LoadSelectedTeam();
    // Whether the edit copy differs from the stored team.
    bool UpdateChangedFlags();
    void RefreshControls();
    void OnSave();
    void OnBack();
    void OnDiscardChanges();
    void OnDeleteButton();
    void OnDeleteConfirmed();
    void OnCreateButton();
    void ShowTeamCreated();
    void OnEditName(uint32_t n);
    void OnNameEntered(uint32_t n);
    void OnRandomName(uint32_t n);
    void OnSpeechChanged();
    void OnGraveChanged();
    void OnFortChanged();
    void OnHatChanged();
    void OnSkinChanged();
    void OnVictoryChanged();
    void OnParticlesChanged();
    void PlaySpeechPreview();
    void StartDancePreview();
    void UpdateGravestonePreview();
    void UpdateFortPicture();
    void ApplyTeamSkin();

    // The profile index of the first team named as the selected entry; 0 when none is.
    uint32_t GetSelectedTeamIndex() const;
    // The list position of the name, or -1.
    int32_t FindTeamListIndex(const char* pName) const;
    // The team of the selected entry, or null without a listed team.
    TeamData* SelectedTeam() const;
    // Whether any team is listed.
    bool HasListedTeam() const { return m_pTeamList && m_pTeamList->GetCount() > 0; }

    std::unique_ptr<StringList> m_pTeamList;
    uint32_t m_uTeamListIndex = 0;
    XString m_sTeamName;
    XString m_sPellumName[kNames];
    uint32_t m_uGraveStone = 0, m_uFort = 0, m_uHelmet = 0;
    XString m_sSpeechBank;
    uint32_t m_uSkin = 0, m_uVictoryDance = 0, m_uAffiliation = 0;
    uint32_t m_uGraveIndex = 0, m_uFortIndex = 0, m_uHatIndex = 0, m_uSpeechIndex = 0;
    uint8_t m_bChanged[kChangedCount] = {};
    uint8_t m_bDirty = 0;
    uint8_t m_bDefaultTeam = 0;
    uint8_t m_bSaved = 0;
    uint32_t m_uUserAITeams = 0, m_uUserHumanTeams = 0;
    uint8_t m_bCreateHumanOnly = 0;
    // The record values on page 0: won, lost, creatures killed, creatures lost.
    uint32_t m_uRecord[4] = {};
    QimPtr<SWKeyboard2> m_pKeyboard;
    TextLayout m_TextLayout;

    QimPtr<ListBox> m_pSelectorBox;
    OptionMenuItem* m_pTeamItem = nullptr;  // the tree holds it
    QimPtr<ListBox> m_pRecordBox;
    QimPtr<WindowBox> m_pPreviewBox;
    QimPtr<StaticGraphics> m_pDeleteButton;
    QimPtr<StaticGraphics> m_pCreateButton;
    QimPtr<ListBox> m_pNameBox[kNames];
    TextMenuItem* m_pNameItem[kNames] = {};
    QimPtr<StaticText> m_pRandomButton[kNames];
    QimPtr<ListBox> m_pLookBox[kLooks];
    OptionMenuItem* m_pLookItem[kLooks] = {};
    std::unique_ptr<TeamAppearanceLists> m_pLists;
    QimPtr<StaticGraphics> m_pFortPicture;
    QimPtr<BaseMesh> m_pPreviewGrave;
    TeamPreviewPellum m_Preview;

private:
    void BuildNamesPage();
    void BuildLookPages();
    void BuildRecord(const TeamData* pTeam);
    // The option value a look item watches.
    int32_t* LookValue(uint32_t look);
};
