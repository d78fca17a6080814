// The team editor, built in code: the team's name over two rows, its voice (one of the speech
// banks) and its gravestone, with Accept and the way to the names screen. Everything is edited
// on a clone that the screen's record owns, so the names screen can come back to the same
// edits; the profile's team takes the clone only on an accept with something changed, which
// hands over to the profile save. Built-in teams keep their voice and gravestone. The last five
// voices and gravestones open one by one with the challenges completed.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/StaticText.h"
#include "game/data/TeamData.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_EditTeam);

class MeshMenuItem;
class OptionMenuItem;

// The editor's dirty state carried over a visit to the names screen, and a name changed there;
// the editor's next build folds both into its dirty flag and clears them.
inline bool g_bEditTeamDirty = false;
inline bool g_bPellumNamesChanged = false;

class EditTeam : public BaseScreen {
    QIM_DECLARE_CLASS(EditTeam)
public:
    static constexpr uint32_t kGraveStones = 28;
    static constexpr uint32_t kLockedEntries = 5;
    static constexpr uint32_t kMaxChallenges = 5;

    EditTeam();
    ~EditTeam();

    // The record ("EditTeam") holds the team and a clone of it; shown at once.
    static void ScreenStackPush(const QimPtr<TeamData>& pTeam);
    // Profile team n, or null past the profile's teams.
    static QimPtr<TeamData> GetProfileTeam(uint32_t n);

    // The accept text reacts only while there is something to save; 20.
    uint32_t Update(uint32_t clock) override;
    // Builds the screen on the record's clone.
    void Init() override;

    // The rows opened by the challenges completed, clamped to what exists.
    static uint32_t SpeechChoices(uint32_t challenges);
    static uint32_t GraveStoneChoices(uint32_t challenges);

    void Dirty() { m_bDirty = true; }
    // A voice step; the row has already moved its index.
    void OnSpeechLeft();
    void OnSpeechRight();
    void OnSaveAndExit();
    void OnEditNames();
    void OnBack();
    void OnKeepEditing();
    // The edited values written into the team; the voice and the gravestone only once their row
    // was stepped, so a value no row can show survives.
    void ApplyEdits(TeamData* pTeam) const;
    void BuildItems();

    QimPtr<ListBox> m_pEditBox;
    QimPtr<ListBox> m_pTitleBox;
    QimPtr<SWKeyboard2> m_pKeyboard;
    QimPtr<StaticText> m_pAcceptText;
    QimPtr<StaticText> m_pNamesText;
    OptionMenuItem* m_pSpeechItem = nullptr;  // the tree holds the rows
    MeshMenuItem* m_pGraveStoneItem = nullptr;
    XString m_EditedName;
    int32_t m_nSpeech = 0;
    int32_t m_nGraveStone = 0;
    uint32_t m_uComputer = 0;
    uint32_t m_uPersonality = 0;
    bool m_bDefaultTeam = false;
    bool m_bDirty = false;
    bool m_bSpeechStepped = false;
    bool m_bGraveStoneStepped = false;
    QimPtr<TeamData> m_pTeam;
    QimPtr<TeamData> m_pClone;

private:
    void StepSpeech(bool left);
    void OnGraveStoneChanged();
};
