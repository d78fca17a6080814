// For the benchmarks of bodies on the ground: the engine started once with the game's classes,
// and a world of the task service, a 1280 x 640 test landscape at 0.5 units a pixel with ground
// in its lower quarter, its landscape manager and a collision manager.
#pragma once
#include <memory>

#include "game/app/GameModule.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/AppModule.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/XCtrModule.h"
#include "tests/game/world/TestLandscape.h"

inline bool StartGroundWorldEngine()
{
    static const bool s_engine = [] {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QueueAppModuleClasses();
        RegisterAppUnit();
        QueueGameModuleClasses();
        return QimInitialise(0) == S_OK;
    }();
    return s_engine;
}

struct GroundWorld {
    QimPtr<BaseTask> taskMan;
    TestLandscape land;
    std::unique_ptr<LandscapeMan> landMan;
    QimPtr<CollisionMan> coll;

    GroundWorld()
    {
        StartGroundWorldEngine();
        taskMan = CreateTask(CLSID_TaskMan);
        land.SetUnitsPerPixel(0.5f);
        land.NewLandscape(1280, 640, false);
        for (int32_t r = 480; r < 640; ++r)
            for (int32_t c = 0; c < 1280; ++c) land.Pixel(c, r) = 0xFF336699u;
        land.MarkCellsDirty(0, 0, 1279, 639);
        land.FlushCellChanges();
        landMan = std::make_unique<LandscapeMan>(&land);
        coll = static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan));
        coll->Init();
    }
};
