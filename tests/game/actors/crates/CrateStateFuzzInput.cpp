#include "tests/game/actors/crates/CrateStateFuzzInput.h"

#include "game/actors/crates/CrateMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/world/TestLandscape.h"

void RunCrateStateFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    TestLandscape land;
    if (!land.NewFlatGround()) return;
    {
        QimPtr<BaseTask> taskMan = g_pTaskMan ? nullptr : CreateTask(CLSID_TaskMan);
        LandscapeMan landMan(&land);
        QimPtr<CollisionMan> coll(static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan)));
        coll->Init();
        QimPtr<ActivityMan> activities(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
        activities->Init();
        {
            CrateMan crates;
            crates.Init();
            crates.DropCrates(kCrateWeapon, 1, true, 30.0f, -1.0f, 60.0f);
            crates.DropCrates(kCrateBarrel, 1, false, 40.0f, -1.0f, -1.0f);
            const uint8_t* rest = pData + 1;
            const size_t restSize = size - 1;
            switch (pData[0] % 3) {
            case 0: OverlayAndPutBack(crates, rest, restSize); break;
            case 1: OverlayAndPutBack(*crates.GetCrate(kCrateWeapon, 0), rest, restSize); break;
            default: OverlayAndPutBack(*crates.GetCrate(kCrateBarrel, 0), rest, restSize); break;
            }
            for (auto& row : crates.m_apCrates)
                for (QimPtr<Crate>& c : row) c->Shutdown();
        }
    }
    land.ReleaseLandscape();
}
