#include "tests/game/actors/weapon/WeaponStateFuzzInput.h"

#include <vector>

#include "game/actors/WeaponMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// The block laid over the task's own; the task's own block is put back at the end, so that its
// collision record is its own when the world goes.
void Overlay(TaskObject& task, const uint8_t* pData, size_t size)
{
    std::vector<uint8_t> own(task.GetStateSize());
    task.SaveState(own.data());
    if (OverlayStateBlock(task, pData, size)) task.LoadState(own.data());
}

}  // namespace

void RunWeaponStateFuzzInput(const uint8_t* pData, size_t size)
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
            WeaponMan weapons;
            weapons.Init();
            const float at[3] = {20, 40, 0};
            weapons.m_pBazookaRound->Launch(0, at, false, false);
            weapons.m_pBazookaRound->SetVelocityXY(30, 10);
            const uint8_t* rest = pData + 1;
            const size_t restSize = size - 1;
            switch (pData[0] % 5) {
            case 0: Overlay(weapons, rest, restSize); break;
            case 1: Overlay(*weapons.GetMine(0), rest, restSize); break;
            case 2: Overlay(*weapons.GetPoolRound(WeaponMan::kClusters), rest, restSize); break;
            case 3: Overlay(*weapons.m_pBazookaRound, rest, restSize); break;
            default: Overlay(*weapons.m_pWeapon, rest, restSize); break;
            }
            for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
                if (CollidableEntity* member = weapons.GetPoolMember(i)) member->Shutdown();
            for (Round* own : {weapons.m_pBazookaRound.get(), weapons.m_pHomingRound.get(), weapons.m_pGrenadeRound.get()})
                own->Shutdown();
        }
    }
    land.ReleaseLandscape();
}
