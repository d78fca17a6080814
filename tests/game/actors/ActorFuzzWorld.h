// For the actor state fuzzers: the world their tasks live in while one input is tried, a flat
// floor with the task tree, the landscape, collision and activity managers of a match. The
// input's first byte picks the task; the rest is laid over its block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"
#include "tests/game/world/TestLandscape.h"

template <class Try>
void RunInActorFuzzWorld(const uint8_t* pData, size_t size, Try&& tryInput)
{
    if (size == 0) return;
    TestLandscape land;
    if (!land.NewFlatGround()) return;
    {
        // The creatures and rounds hang their models and effects in the task tree, as in a match.
        QimPtr<BaseTask> taskMan = g_pTaskMan ? nullptr : CreateTask(CLSID_TaskMan);
        LandscapeMan landMan(&land);
        QimPtr<CollisionMan> coll(static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan)));
        coll->Init();
        QimPtr<ActivityMan> activities(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
        activities->Init();
        tryInput(pData[0], pData + 1, size - 1);
    }
    land.ReleaseLandscape();
}
