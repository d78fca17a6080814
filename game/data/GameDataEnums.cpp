/*
 * Holds the item names of the set-up enumerations and ties each list to the sub-type that enum
 * fields refer to, so a number can be turned into a name by position.
 */
#include "game/data/GameDataEnums.h"

// The order must follow the enum in the header, since position is value: kLogicTypeWarZone stands
// sixth and is 5. The closing null ends the list.
constinit const char* const g_LogicType_Items[] = {
    "kLogicTypeTurn",     "kLogicTypeTutorial", "kLogicTypeChallenge", "kLogicTypeFireingRange",
    "kLogicTypeSurvival", "kLogicTypeWarZone",  nullptr,
};
// The count item is listed too, so value 3 has a name although only 0 to 2 are difficulties.
constinit const char* const g_GameDifficultyEnum_Items[] = {
    "kGamePro", "kGameIntermediate", "kGameBeginner", "kNumGameDifficulties", nullptr,
};
constinit const char* const g_LevelType_Items[] = {
    "kLevelTypeElectRand", "kLevelTypeQuickRand", "kLevelTypeFixedRand", "kLevelTypeImageFile",
    "kLevelTypeFortified", nullptr,
};
constinit const char* const g_UIReturnScreen_Items[] = {
    "kSplashScreen",  "kMainMenu",     "kQuickGame",    "kPlayGame", "kWifi",    "kChallenge",
    "kTutorialReturn", "kPlayerReview", "kUpsellScreen", "kSurvival", "kWarZone", nullptr,
};
// kCheatChallengeSoak is item 13, so in a cheat mask it is bit 13, 0x2000.
constinit const char* const g_CheatEnum_Items[] = {
    "kNoCheats",          "kCheatLandscape001", "kCheatLandscape002",  "kCheatLandscape003", "kCheatLandscape004",
    "kCheatLandscape005", "kCheatLandscape006", "kCheatLandscape007",  "kCheatLandscape008", "kCheatLandscape009",
    "kCheatLandscape010", "kCheatLandscape011", "kCheatLandscape012",  "kCheatChallengeSoak", "kNumCheatsPlusOne",
    nullptr,
};

// The last entry is the item list; the sub-types of the data classes leave it null.
constinit const XSubType g_SubType_LogicType = {"LogicType", nullptr, g_LogicType_Items};
constinit const XSubType g_SubType_GameDifficultyEnum = {"GameDifficultyEnum", nullptr, g_GameDifficultyEnum_Items};
constinit const XSubType g_SubType_LevelType = {"LevelType", nullptr, g_LevelType_Items};
constinit const XSubType g_SubType_UIReturnScreen = {"UIReturnScreen", nullptr, g_UIReturnScreen_Items};
constinit const XSubType g_SubType_CheatEnum = {"CheatEnum", nullptr, g_CheatEnum_Items};
