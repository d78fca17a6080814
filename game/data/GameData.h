// The set-up of the match about to be played or being played. It owns its teams (copies of
// the profile's) and holds a reference to the scheme in force.
#pragma once
#include "game/data/GameDataClassTable.h"
#include "game/data/GameDataEnums.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"

class GameData : public XContainer {
    QIM_DECLARE_CONTAINER(GameData)
public:
    GameData() = default;
    ~GameData();

    // The creatures of all teams together.
    QIM_DATA_VALUE(uint32_t, NumPellums, m_uNumPellums)
    // Seeds the logic random generator when the match starts.
    QIM_DATA_VALUE(uint32_t, RandomSeed, m_uRandomSeed)
    QIM_DATA_REFERENCE(SchemeData, Scheme, m_pScheme)
    QIM_DATA_STRING(ThemeName, m_ThemeName)
    QIM_DATA_VALUE(GameDifficultyEnum, Difficulty, m_eDifficulty)
    // The team in Team that plays first.
    QIM_DATA_VALUE(uint32_t, CurrentTeam, m_uCurrentTeam)
    // A set of cheats, bit n for cheat n, though typed as one cheat: the text forms of a set
    // that is not a single item show it as invalid.
    QIM_DATA_VALUE(CheatEnum, CheatMask, m_eCheatMask)
    // Changes whenever the landscape must be built again; the network lobby sets 0xFFFFFFFF.
    QIM_DATA_VALUE(uint32_t, RandLandUpdateHack, m_uRandLandUpdateHack)
    QIM_DATA_VALUE(uint32_t, RandLandSeed, m_uRandLandSeed)
    QIM_DATA_VALUE(UIReturnScreen, UIScreen, m_eUIScreen)
    QIM_DATA_VALUE(LevelType, LevelType, m_eLevelType)
    QIM_DATA_VALUE(uint32_t, LevelCode, m_uLevelCode)
    QIM_DATA_STRING(LevelFile, m_LevelFile)
    QIM_DATA_VALUE(LogicType, LogicType, m_eLogicType)
    // 0xFFFFFFFF when no challenge or war-zone mission is played.
    QIM_DATA_VALUE(uint32_t, CurrentChallenge, m_uCurrentChallenge)
    QIM_DATA_VALUE(uint32_t, CurrentWarZone, m_uCurrentWarZone)
    QIM_DATA_VALUE(uint32_t, NumLandscapeMines, m_uNumLandscapeMines)
    QIM_DATA_VALUE(uint32_t, NumLandscapeObjects, m_uNumLandscapeObjects)
    QIM_DATA_VALUE(uint32_t, NumLandscapeBarrels, m_uNumLandscapeBarrels)
    QIM_DATA_VALUE(uint32_t, NumLandscapeGuns, m_uNumLandscapeGuns)
    QIM_DATA_VALUE(uint32_t, NumLandscapeMagnets, m_uNumLandscapeMagnets)
    // The match uses the extra weapons.
    QIM_DATA_VALUE(bool, WarzoneGame, m_bWarzoneGame)

    XMFArray<TeamData*> m_Team;
    uint32_t m_uNumPellums = 0;
    uint32_t m_uRandomSeed = 0;
    SchemeData* m_pScheme = nullptr;
    XString m_ThemeName;
    GameDifficultyEnum m_eDifficulty = kGamePro;
    uint32_t m_uCurrentTeam = 0;
    CheatEnum m_eCheatMask = kNoCheats;
    uint32_t m_uRandLandUpdateHack = 0;
    uint32_t m_uRandLandSeed = 0;
    UIReturnScreen m_eUIScreen = kSplashScreen;
    LevelType m_eLevelType = kLevelTypeElectRand;
    uint32_t m_uLevelCode = 0;
    XString m_LevelFile;
    LogicType m_eLogicType = kLogicTypeTurn;
    uint32_t m_uCurrentChallenge = 0;
    uint32_t m_uCurrentWarZone = 0;
    uint32_t m_uNumLandscapeMines = 0;
    uint32_t m_uNumLandscapeObjects = 0;
    uint32_t m_uNumLandscapeBarrels = 0;
    uint32_t m_uNumLandscapeGuns = 0;
    uint32_t m_uNumLandscapeMagnets = 0;
    bool m_bWarzoneGame = false;
};
