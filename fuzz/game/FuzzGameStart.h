// The start of a fuzz target that reads the game's own data: the engine's, the serialiser's,
// the application's and the game's classes, queued and registered as the game starts them.
#pragma once
#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"

inline int StartGameForFuzzing()
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueGameModuleClasses();
    return QimInitialise(0) == S_OK ? 0 : 1;
}
