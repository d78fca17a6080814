#include "tests/game/actors/PellumStateFuzzInput.h"

#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/match/physics/CollisionMan.h"
#include "game/framework/TaskMan.h"
#include "game/world/LandscapeMan.h"
#include "src/app/BaseTask.h"
#include "src/core/object/QimPtr.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/world/TestLandscape.h"

void RunPellumStateFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    TestLandscape land;
    if (!land.NewFlatGround()) return;
    {
        // The creatures hang their models and gravestones in the task tree, as in a match.
        QimPtr<BaseTask> taskMan = g_pTaskMan ? nullptr : CreateTask(CLSID_TaskMan);
        LandscapeMan landMan(&land);
        QimPtr<CollisionMan> coll(static_cast<CollisionMan*>(CreateTaskObject(CLSID_CollisionMan)));
        coll->Init();
        {
            PellumMan pellums;
            Pellum& a = AddTestPellum(pellums, 0);
            AddTestPellum(pellums, 1).SetPositionXY(true, 40, 30);
            a.SetPositionXY(true, 20, 30);
            pellums.SelectPellum(0);
            const uint8_t* rest = pData + 1;
            const size_t restSize = size - 1;
            switch (pData[0] % 3) {
            case 0: OverlayStateBlock(a, rest, restSize); break;
            case 1: OverlayStateBlock(*a.GetGravestone(), rest, restSize); break;
            default: OverlayStateBlock(pellums, rest, restSize); break;
            }
            RemoveTestPellums(pellums);
        }
    }
    land.ReleaseLandscape();
}
