#include "tests/game/actors/PellumStateFuzzInput.h"

#include "game/actors/pellum/Gravestone.h"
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
        switch (pick % 3) {
        case 0: OverlayStateBlock(a, rest, restSize); break;
        case 1: OverlayStateBlock(*a.GetGravestone(), rest, restSize); break;
        default: OverlayStateBlock(pellums, rest, restSize); break;
        }
        RemoveTestPellums(pellums);
    });
}
