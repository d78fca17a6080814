// The player's profile: teams, schemes (the built-in ones first), the trophy record, options,
// the 96 lock flags and the gold. Vibration starts on and hints off, while the field table
// declares vibration off and hints on; the game-setup store sets its own option defaults when
// it makes a new profile.
#pragma once
#include "game/data/GameDataClassTable.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"

class SaveGameData : public XContainer {
    QIM_DECLARE_CONTAINER(SaveGameData)
public:
    SaveGameData() = default;
    ~SaveGameData();

    QIM_DATA_REFERENCE(TrophyData, CurrentTrophyData, m_pCurrentTrophyData)
    QIM_DATA_VALUE(uint32_t, CurrentSchemeIndex, m_uCurrentSchemeIndex)
    QIM_DATA_VALUE(uint32_t, CurrentTeamIndex, m_uCurrentTeamIndex)
    QIM_DATA_VALUE(float, SfxVolume, m_fSfxVolume)
    QIM_DATA_VALUE(float, MusicVolume, m_fMusicVolume)
    QIM_DATA_VALUE(uint32_t, nChallengesCompleted, m_nChallengesCompleted)
    // An unlock the challenges screen has still to announce.
    QIM_DATA_VALUE(uint32_t, nUnlockToDo, m_nUnlockToDo)
    // Lock flags 0 to 31 (flag 0 set from the start), then 32 to 63 and 64 to 95.
    QIM_DATA_VALUE(uint32_t, nLockFlags1, m_nLockFlags1)
    QIM_DATA_VALUE(uint32_t, nLockFlags2, m_nLockFlags2)
    QIM_DATA_VALUE(uint32_t, nLockFlags3, m_nLockFlags3)
    QIM_DATA_VALUE(uint32_t, Gold, m_uGold)
    QIM_DATA_VALUE(uint32_t, LanguageId, m_uLanguageId)
    QIM_DATA_VALUE(bool, bHudEnabled, m_bHudEnabled)
    QIM_DATA_VALUE(bool, bVibrate, m_bVibrate)
    QIM_DATA_VALUE(bool, bMusic, m_bMusic)
    QIM_DATA_VALUE(bool, bSFX, m_bSFX)
    QIM_DATA_VALUE(bool, bShowHints, m_bShowHints)

    XMFArray<TeamData*> m_Team;
    XMFArray<SchemeData*> m_Scheme;
    TrophyData* m_pCurrentTrophyData = nullptr;
    uint32_t m_uCurrentSchemeIndex = 0;
    uint32_t m_uCurrentTeamIndex = 0;
    float m_fSfxVolume = 0.0f;
    float m_fMusicVolume = 0.0f;
    uint32_t m_nChallengesCompleted = 0;
    uint32_t m_nUnlockToDo = 0;
    uint32_t m_nLockFlags1 = 1;
    uint32_t m_nLockFlags2 = 0;
    uint32_t m_nLockFlags3 = 0;
    uint32_t m_uGold = 0;
    uint32_t m_uLanguageId = 0;
    bool m_bHudEnabled = true;
    bool m_bVibrate = true;
    bool m_bMusic = true;
    bool m_bSFX = true;
    bool m_bShowHints = false;
};
