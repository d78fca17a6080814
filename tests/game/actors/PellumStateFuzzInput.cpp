/*
 * Lays fuzz bytes over one saved-state block of a two-creature match and exercises what is
 * accepted. RunInActorFuzzWorld supplies the world and splits the input; the callback sets up the
 * creatures, picks the target and cleans up.
 */
#include "tests/game/actors/PellumStateFuzzInput.h"

#include "game/actors/pellum/Gravestone.h"
#include "game/actors/pellum/NinjaRope.h"
#include "game/actors/pellum/PellumMan.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/actors/ActorFuzzWorld.h"
#include "tests/game/actors/TestPellums.h"

void RunPellumStateFuzzInput(const uint8_t* pData, size_t size)
{
    RunInActorFuzzWorld(pData, size, [](uint8_t pick, const uint8_t* rest, size_t restSize) {
        PellumMan pellums;
        Pellum& a = AddTestPellum(pellums, 0);
        AddTestPellum(pellums, 1).SetPositionXY(true, 40, 30);
        a.SetPositionXY(true, 20, 30);
        pellums.SelectPellum(0);
        // The remainder gives every byte value a target: 7 leaves 3, the rope.
        switch (pick % 4) {
        case 0: OverlayStateBlock(a, rest, restSize); break;
        case 1: OverlayStateBlock(*a.GetGravestone(), rest, restSize); break;
        case 2: OverlayStateBlock(pellums, rest, restSize); break;
        default: {
            // An accepted rope also swings, bounces, climbs and wraps as the creature drives it.
            QimPtr<NinjaRope> rope(static_cast<NinjaRope*>(CreateTaskObject(CLSID_NinjaRope)));
            rope->SetSimulation(true);
            rope->Init();
            // A refused or unattached rope is not driven; the break leaves only the switch, so the
            // clean-up below still runs.
            if (!OverlayStateBlock(*rope, rest, restSize) || rope->GetRopeState() != NINJAROPE_ATTACHED) break;
            // Of the 40 steps, 10 move the end point and 30 update the wrap, while Control cycles
            // through 0 to 4.
            for (uint32_t t = 0; t < 40; ++t) {
                rope->Swing();
                float x, y;
                rope->GetSwingPoint(&x, &y);
                if (t % 4 == 0)
                    rope->SetEndPoint(x, y, true);
                else
                    rope->UpdateWrap();
                rope->Control(int32_t(t % 5));
                rope->Update(20);
            }
            break;
        }
        }
        RemoveTestPellums(pellums);
    });
}
