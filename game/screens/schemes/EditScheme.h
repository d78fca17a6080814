// The editor of one stored scheme, built in code: its name (typed on the keyboard), five rule
// options (rounds to win, turn, round and retreat time, mine fuse), the weapons editor, accept
// and delete. It edits a working copy made by cloning the stored scheme, which shares the name
// record and the weapon entries with it; the shared name record is never written in place (a
// fresh copy is installed), while the weapons editor writes the shared weapon entries, so its
// accepted values stay when this editor's own changes are thrown away. A built-in (read-only)
// scheme can only be looked at: every row but the weapons row is off.
#pragma once
#include <cstdint>

#include "frontend/framework/BaseScreen.h"
#include "game/data/SchemeData.h"

QIM_DECLARE_GUID(CLSID_EditScheme);

class SWKeyboard2;

class EditScheme : public BaseScreen {
    QIM_DECLARE_CLASS(EditScheme)
public:
    static constexpr float kRowWidth = 350.0f;
    static constexpr float kRowHeight = 15.0f;
    static constexpr int32_t kNameKeyboardType = 2;

    EditScheme();
    ~EditScheme();

    // Opens the editor for a scheme of the profile, on a clone of it; the flag is kept in the
    // record and plays no part.
    static void ScreenStackPush(const QimPtr<SchemeData>& pScheme, bool flag);
    // The index of the scheme object itself in the profile's schemes, or -1.
    static int32_t FindStoredScheme(const SchemeData* pScheme);
    // Whether a stored scheme's name is exactly the text (byte for byte; a built-in scheme's
    // name is its text key).
    static bool IsStoredName(const char* pText);

    void Init() override;
    void Shutdown() override;

    // The arrows of every option row.
    void Dirty() { m_bDirty = 1; }
    void OnBack();
    void OnEditName();
    void OnNameEntered();
    void OnKeyboardCancel();
    void OnEditWeapons();
    void OnAccept();
    void OnDelete();
    void OnDeleteConfirmed();

    // The name and the five options read from the working copy.
    void LoadValues();
    void BuildMenu();
    // A fresh name record with the edited name, and the five options, into the scheme.
    void StoreValues(SchemeData* pScheme) const;

    QimPtr<ListBox> m_pEditWindow;
    QimPtr<SWKeyboard2> m_pKeyboard;
    QimPtr<SchemeData> m_pWorkingScheme;
    QimPtr<SchemeData> m_pStoredScheme;
    XString m_sName;
    int32_t m_nRoundsToWinIndex = 0;
    int32_t m_nTurnTimeIndex = 0;
    int32_t m_nRoundTimeIndex = 0;
    int32_t m_nRetreatTimeIndex = 0;
    int32_t m_nMineDetonateIndex = 0;
    uint8_t m_bDirty = 0;

    // Carries the unsaved-changes flag across the weapons editor, which replaces this screen.
    static inline bool s_bCarryDirty = false;
};
