/*
 * Registers the fields of the match set-up with the container system, giving each its type, name,
 * member and in many cases a default, and drops the scheme reference when the set-up is destroyed.
 */
#include "game/data/GameData.h"

// The defaults here equal the member initializers in the class, so a change to one needs the same
// change in the other. CheatMask goes through the enum table although it holds a bit set.
QIM_BEGIN_FIELDS(GameData)
QIM_ARRAY_FIELD_EX(Ctr, Team, m_Team, 0, &g_SubType_TeamData, nullptr)
QIM_FIELD(Uint32, NumPellums, m_uNumPellums, 0)
QIM_FIELD(Uint32, RandomSeed, m_uRandomSeed, 0)
QIM_FIELD_EX(Ctr, Scheme, m_pScheme, 0, &g_SubType_SchemeData, nullptr)
QIM_FIELD(String, ThemeName, m_ThemeName)
QIM_ENUM_FIELD(Difficulty, m_eDifficulty, &g_SubType_GameDifficultyEnum, kGamePro)
QIM_FIELD(Uint32, CurrentTeam, m_uCurrentTeam, 0)
QIM_ENUM_FIELD(CheatMask, m_eCheatMask, &g_SubType_CheatEnum, kNoCheats)
QIM_FIELD(Uint32, RandLandUpdateHack, m_uRandLandUpdateHack, 0)
QIM_FIELD(Uint32, RandLandSeed, m_uRandLandSeed, 0)
QIM_ENUM_FIELD(UIScreen, m_eUIScreen, &g_SubType_UIReturnScreen, kSplashScreen)
QIM_ENUM_FIELD(LevelType, m_eLevelType, &g_SubType_LevelType, kLevelTypeElectRand)
QIM_FIELD(Uint32, LevelCode, m_uLevelCode, 0)
QIM_FIELD(String, LevelFile, m_LevelFile)
QIM_ENUM_FIELD(LogicType, m_eLogicType, &g_SubType_LogicType, kLogicTypeTurn)
QIM_FIELD(Uint32, CurrentChallenge, m_uCurrentChallenge, 0)
QIM_FIELD(Uint32, CurrentWarZone, m_uCurrentWarZone, 0)
QIM_FIELD(Uint32, NumLandscapeMines, m_uNumLandscapeMines, 0)
QIM_FIELD(Uint32, NumLandscapeObjects, m_uNumLandscapeObjects, 0)
QIM_FIELD(Uint32, NumLandscapeBarrels, m_uNumLandscapeBarrels, 0)
QIM_FIELD(Uint32, NumLandscapeGuns, m_uNumLandscapeGuns, 0)
QIM_FIELD(Uint32, NumLandscapeMagnets, m_uNumLandscapeMagnets, 0)
QIM_FIELD(Bool, WarzoneGame, m_bWarzoneGame, false)
QIM_END_FIELDS()

GameData::~GameData()
{
    // Assigning null gives up the counted reference to the scheme; a scheme that others still hold
    // lives on.
    XAssignCounted(m_pScheme, nullptr);
}
