// Every data class of the match set-up and the profile.
#pragma once
#include "GameData.h"
#include "GameDataClassTable.h"
#include "GameFeedbackData.h"
#include "RankData.h"
#include "SaveGameData.h"
#include "SchemeData.h"
#include "StringName.h"
#include "TeamData.h"
#include "TrophyData.h"
#include "WeaponSchemeData.h"

// The class objects in table order, ended by a null entry.
QimClass* const* GetGameDataClasses();
