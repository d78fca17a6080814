#include "tests/game/actors/weapon/WeaponStateFuzzInput.h"

#include "game/actors/WeaponMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/world/TestLandscape.h"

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
            case 0: OverlayAndPutBack(weapons, rest, restSize); break;
            case 1: OverlayAndPutBack(*weapons.GetMine(0), rest, restSize); break;
            case 2: OverlayAndPutBack(*weapons.GetPoolRound(WeaponMan::kClusters), rest, restSize); break;
            case 3: OverlayAndPutBack(*weapons.m_pBazookaRound, rest, restSize); break;
            default: OverlayAndPutBack(*weapons.m_pWeapon, rest, restSize); break;
            }
            for (uint32_t i = 0; i < WeaponMan::kPoolSize; ++i)
                if (CollidableEntity* member = weapons.GetPoolMember(i)) member->Shutdown();
            for (Round* own : {weapons.m_pBazookaRound.get(), weapons.m_pHomingRound.get(), weapons.m_pGrenadeRound.get()})
                own->Shutdown();
        }
    }
    land.ReleaseLandscape();
}
