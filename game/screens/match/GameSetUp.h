// The set-up of a match on one device, built in code on two pages. Page 0 picks a scheme among
// the unlocked ones, adds up to four of the profile's teams (a chip marks a computer team), lists
// the added teams tinted by side and starts the match once two sides play; page 1, opened by a
// tap on an added team, shows that team's creature and lets the player set its number of
// pellums and its side, or remove it. Every add and remove sets the match up again from the
// added teams, so a return from a match or from the team editor shows the same teams; back
// throws them away (asking first when they changed).
#pragma once
#include <cstdint>
#include <memory>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/StringList.h"

QIM_DECLARE_GUID(CLSID_GameSetUp);

class BaseMesh;
class OptionMenuItem;
class SchemeData;
class TeamData;
class XSpriteSetInstance;

class GameSetUp : public BaseScreen {
    QIM_DECLARE_CLASS(GameSetUp)
public:
    static constexpr uint32_t kMaxTeams = 4;
    static constexpr int32_t kInfoHotSpot = 7;
    static constexpr uint8_t kChipAlphaFull = 100;
    static constexpr uint32_t kRequestToMatch = 2;

    // One option of the team page: its row, its values, its label key (also the row's id) and
    // the selected value.
    struct TeamOption {
        OptionMenuItem* pItem = nullptr;  // the tree holds it
        std::unique_ptr<StringList> pValues;
        XString label;
        int32_t selected = 0;
    };
    enum : uint32_t { kOptionPellums, kOptionAlliedGroup, kOptionCount };

    GameSetUp();
    ~GameSetUp();

    // The screen's record ("GameSetUp"), shown at once; it holds nothing else, so a return
    // rebuilds the screen from the match set-up.
    static void ScreenStackPush(bool show = true);

    // The chip and the team information spot follow the team on show in "AddTeam"; on page 0
    // the back button's discard style follows the modified flag. 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    void Shutdown() override;

    // The first profile team with exactly that name, or -1.
    static int32_t FindProfileTeam(const char* pName);
    // The group of an added team: its own, or without one its place in the list + 1.
    uint32_t GroupOf(const TeamData* pTeam) const;
    // The side a team plays on: its group, or in a forts game 2 - (group AND 1).
    uint32_t SideOf(const TeamData* pTeam) const;

    void OnBack();
    void OnStartGame();
    void OnSchemeChanged();
    void OnShowSchemeInfo();
    void OnAddTeam();
    void OnEditTeam();
    void OnCreateTeam();
    void OnAddTeamHint();
    void OnShowTeamInfo();
    void OnTeamRowTapped(const char* pName);
    void OnTeamOptionChanged();
    void OnRemoveTeam();
    void OnApplyTeamOptions();
    void OnDiscardConfirmed();
    void OnClosePopup();
    void ShowMainPage();

    int32_t m_nSchemePosition = 0;
    int32_t m_nTeamPosition = 0;
    uint8_t m_bPushArmed = 0;
    uint8_t m_bModified = 0;
    uint8_t m_bFortsGame = 0;
    QimPtr<ListBox> m_pSetUpBox;
    QimPtr<ListBox> m_pSelectBox;
    QimPtr<ListBox> m_pAddedBox;
    std::unique_ptr<StringList> m_pSchemes;
    std::unique_ptr<StringList> m_pAvailableNames;
    std::unique_ptr<StringList> m_pAvailableKeys;
    QimPtr<StaticText> m_pStartText;
    uint32_t m_uTeamCount = 0;
    XString m_TeamNames[kMaxTeams];
    TeamOption m_Options[kOptionCount];
    QimPtr<BaseMesh> m_pModel;
    QimPtr<ListBox> m_pTeamBox;
    QimPtr<ListBox> m_pPellumBox;
    QimPtr<ListBox> m_pOptionsBox;
    QimPtr<StaticGraphics> m_pRemoveButton;
    QimPtr<StaticGraphics> m_pColourSwatch;
    TeamData* m_pEditedTeam = nullptr;  // a profile team, or null
    EditMenuItem* m_pAddItem = nullptr;  // the tree holds it
    OptionMenuItem* m_pSchemeItem = nullptr;
    QimPtr<XSpriteSetInstance> m_pChip;
    // What the hint line shows while "AddTeam" is focused.
    XString m_Hint;

private:
    // The profile index of the scheme on show, or -1 without a selectable scheme.
    int32_t SelectedScheme() const;
    // The profile team on show in "AddTeam", or null when none is available.
    TeamData* ShownAvailableTeam() const;
    void BuildSchemeList();
    void BuildAvailableTeams();
    void PickStartTeam();
    // Whether the scheme on show is a forts scheme; its information spot when it is read-only.
    bool RefreshSchemeInfo();
    void BuildAddedTeamsList();
    void BuildSelectTeamMenu();
    // Whether the added teams play on at least two sides.
    bool HasTwoSides() const;
    // Sets the match up from the scheme on show and the added teams found in the profile.
    void SetUpMatch() const;
    void BuildTeamPage();
    void CreateChip();
    void ShowTeamPage(TeamData* pTeam);
    void FillTeamPage(TeamData* pTeam);
    void AddTeamOption(uint32_t n, const char* const* ppValues, uint32_t count, uint32_t selected);
    // The allied-group value and the swatch in the colour of the selected side.
    void ShowSideColour();
    void ShowInfo(const char* pId, const char* pTitle, const char* pBody);
};
