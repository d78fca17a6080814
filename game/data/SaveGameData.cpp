/*
 * Registers the profile's fields, from the team and scheme arrays to the options, and releases the
 * trophy record when the profile is destroyed.
 */
#include "game/data/SaveGameData.h"

// The lock flags span three 32-bit fields: flag 40 is bit 8 of nLockFlags2. The default 1 of
// nLockFlags1 sets flag 0 alone.
QIM_BEGIN_FIELDS(SaveGameData)
QIM_ARRAY_FIELD_EX(Ctr, Team, m_Team, 0, &g_SubType_TeamData, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, Scheme, m_Scheme, 0, &g_SubType_SchemeData, nullptr)
QIM_FIELD_EX(Ctr, CurrentTrophyData, m_pCurrentTrophyData, 0, &g_SubType_TrophyData, nullptr)
QIM_FIELD(Uint32, CurrentSchemeIndex, m_uCurrentSchemeIndex, 0)
QIM_FIELD(Uint32, CurrentTeamIndex, m_uCurrentTeamIndex, 0)
QIM_FIELD(Float32, SfxVolume, m_fSfxVolume, 0.0f)
QIM_FIELD(Float32, MusicVolume, m_fMusicVolume, 0.0f)
QIM_FIELD(Uint32, nChallengesCompleted, m_nChallengesCompleted, 0)
QIM_FIELD(Uint32, nUnlockToDo, m_nUnlockToDo, 0)
QIM_FIELD(Uint32, nLockFlags1, m_nLockFlags1, 1)
QIM_FIELD(Uint32, nLockFlags2, m_nLockFlags2, 0)
QIM_FIELD(Uint32, nLockFlags3, m_nLockFlags3, 0)
QIM_FIELD(Uint32, Gold, m_uGold, 0)
QIM_FIELD(Uint32, LanguageId, m_uLanguageId, 0)
QIM_FIELD(Bool, bHudEnabled, m_bHudEnabled, true)
QIM_FIELD(Bool, bVibrate, m_bVibrate, false)
QIM_FIELD(Bool, bMusic, m_bMusic, true)
QIM_FIELD(Bool, bSFX, m_bSFX, true)
QIM_FIELD(Bool, bShowHints, m_bShowHints, true)
QIM_END_FIELDS()

SaveGameData::~SaveGameData()
{
    // Gives up the profile's counted reference; the trophy record outlives it if held elsewhere.
    XAssignCounted(m_pCurrentTrophyData, nullptr);
}
