// The enumerations of the match set-up and the match feedback. An item's value is its position
// in the item list; the text forms of a field use the item's name, the streams its number.
#pragma once
#include <cstdint>

#include "src/core/serial/XFieldInfo.h"

enum LogicType : uint32_t {
    kLogicTypeTurn = 0,
    kLogicTypeTutorial,
    kLogicTypeChallenge,
    kLogicTypeFireingRange,
    kLogicTypeSurvival,
    kLogicTypeWarZone,
};

enum GameDifficultyEnum : uint32_t {
    kGamePro = 0,
    kGameIntermediate,
    kGameBeginner,
    kNumGameDifficulties,
};

enum LevelType : uint32_t {
    kLevelTypeElectRand = 0,
    kLevelTypeQuickRand,
    kLevelTypeFixedRand,
    kLevelTypeImageFile,
    kLevelTypeFortified,
};

enum UIReturnScreen : uint32_t {
    kSplashScreen = 0,
    kMainMenu,
    kQuickGame,
    kPlayGame,
    kWifi,
    kChallenge,
    kTutorialReturn,
    kPlayerReview,
    kUpsellScreen,
    kSurvival,
    kWarZone,
};

// GameData's CheatMask holds a set of these: bit n for cheat n.
enum CheatEnum : uint32_t {
    kNoCheats = 0,
    kCheatLandscape001,
    kCheatLandscape002,
    kCheatLandscape003,
    kCheatLandscape004,
    kCheatLandscape005,
    kCheatLandscape006,
    kCheatLandscape007,
    kCheatLandscape008,
    kCheatLandscape009,
    kCheatLandscape010,
    kCheatLandscape011,
    kCheatLandscape012,
    kCheatChallengeSoak,
    kNumCheatsPlusOne,
};

// Item names in value order, ended by a null entry, and the enum types that carry them.
extern const char* const g_LogicType_Items[];
extern const char* const g_GameDifficultyEnum_Items[];
extern const char* const g_LevelType_Items[];
extern const char* const g_UIReturnScreen_Items[];
extern const char* const g_CheatEnum_Items[];
extern const XSubType g_SubType_LogicType;
extern const XSubType g_SubType_GameDifficultyEnum;
extern const XSubType g_SubType_LevelType;
extern const XSubType g_SubType_UIReturnScreen;
extern const XSubType g_SubType_CheatEnum;
