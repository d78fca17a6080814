// The engine started for a match program: every module's classes of the engine and the game
// queued and their units registered, then the program's own classes, then the engine
// initialised. False when it does not start.
#pragma once
#include <initializer_list>

#include "game/app/GameModule.h"
#include "src/app/AppModule.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "src/scene/SceneModule.h"

inline bool StartMatchEngine(std::initializer_list<QimClass*> programClasses)
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueGameModuleClasses();
    for (QimClass* c : programClasses) QimClass::QueueRegistration(c);
    return !QIM_FAILED(QimInitialise(0));
}
