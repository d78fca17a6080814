// Every data class of the match set-up and the profile.
#pragma once
#include "game/data/GameData.h"
#include "game/data/GameDataClassTable.h"
#include "game/data/GameFeedbackData.h"
#include "game/data/RankData.h"
#include "game/data/SaveGameData.h"
#include "game/data/SchemeData.h"
#include "game/data/StringName.h"
#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/WeaponSchemeData.h"

// The class objects in table order, ended by a null entry.
QimClass* const* GetGameDataClasses();
