// The names screen, built in code: a team's name and its four pellums' names, each typed on the
// on-screen keyboard, a pellum's also drawn at random from the language's list. It works on the
// team editor's clone and writes into it only on Accept; every change it makes is flagged for
// the editor, which counts it as unsaved even when this screen is left by back. Built-in teams
// keep their names.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/StaticText.h"
#include "game/data/TeamData.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_ManagePellumNames);

class ManagePellumNames : public BaseScreen {
    QIM_DECLARE_CLASS(ManagePellumNames)
public:
    static constexpr uint32_t kPellums = 4;
    static constexpr uint32_t kRows = kPellums + 1;

    ManagePellumNames();
    ~ManagePellumNames();

    // The record ("ManagePellumNames") holds the team; shown at once.
    static void ScreenStackPush(const QimPtr<TeamData>& pTeam);

    // The accept text reacts only after a change; 20.
    uint32_t Update(uint32_t clock) override;
    // Builds the screen on the record's team.
    void Init() override;

    void OnEditPellumName(uint32_t k);
    void OnEditTeamName();
    void OnTeamNameChanged();
    void OnPellumNameEntered(uint32_t k);
    void OnTeamNameEntered();
    void RandomName(uint32_t k);
    void OnRandomButton();
    void OnSaveAndExit();
    void OnBack();
    void OnKeepEditing();

    QimPtr<SWKeyboard2> m_pKeyboard;
    QimPtr<TeamData> m_pTeam;
    QimPtr<ListBox> m_pEditBox;
    QimPtr<ListBox> m_pTitleBox;
    QimPtr<StaticText> m_pAcceptText;
    XString m_PellumNames[kPellums];
    XString m_TeamName;
    uint32_t m_uCurrentPellum = 0;
    bool m_bDefaultTeam = false;
    BaseWindow* m_pRows[kRows] = {};  // the team-name row, then the pellums'; the tree holds them
    bool m_bDirty = false;
    bool m_bRandomAllowed = false;

private:
    void LoadNames();
    void BuildItems();
    void EnableRows(bool enabled);
    // A fresh keyboard (the previous one removed), hidden, the screen's default selection.
    void OpenKeyboard(const QimPtr<FrontEndCallback>& pDone, const QimPtr<FrontEndCallback>& pRandom,
                      const QimPtr<FrontEndCallback>& pChange, int32_t type, const char* pText);
    void SetPellumName(uint32_t k, const XString& name);
    void SetTeamName(const XString& name);
    // The row's value shows the name.
    void ShowName(const char* pRowId, const XString& name);
    void AskForAName(const QimPtr<FrontEndCallback>& pAgain);
};
