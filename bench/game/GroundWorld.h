// For the benchmarks of bodies on the ground: the engine started once with the game's classes,
// and a world of the task service, a test landscape at 0.5 units a pixel (1280 x 640 unless
// asked otherwise) with ground in its lower quarter (a cave: a roof in its upper quarter too,
// and solid beyond its top and bottom), its landscape manager and a collision manager.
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

    explicit GroundWorld(int32_t width = 1280, int32_t height = 640, bool cave = false)
    {
        StartGroundWorldEngine();
        taskMan = CreateTask(CLSID_TaskMan);
        land.SetUnitsPerPixel(0.5f);
        // Sizes are whole chunks of 128 pixels; another leaves the world empty.
        if (!land.NewLandscape(uint32_t(width), uint32_t(height), false)) return;
        for (int32_t r = 0; r < height; ++r)
            if (r >= height * 3 / 4 || (cave && r < height / 4))
                for (int32_t c = 0; c < width; ++c) land.Pixel(c, r) = 0xFF336699u;
        if (cave) land.SetFlags(land.GetFlags() | LANDSCAPE_CAVERN);
        land.MarkCellsDirty(0, 0, width - 1, height - 1);
        land.FlushCellChanges();
        landMan = std::make_unique<LandscapeMan>(&land);
        coll = static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan));
        coll->Init();
    }
};
