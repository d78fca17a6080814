/*
 * Builds a computer player in a small actor world, gives it one of five starting plans, lays the
 * rest of the input over its state block and runs it if the block is accepted. The plan is spread
 * over shared singletons (position evaluator, shot search, rope and path finders) as well as the
 * AIMan, so the evaluator and best shot are reset before the plan is chosen.
 */
#include "tests/game/ai/AIStateFuzzInput.h"

#include "game/actors/pellum/PellumMan.h"
#include "game/ai/AIMan.h"
#include "game/ai/AIPositionEvaluator.h"
#include "game/ai/AIRopeMan.h"
#include "game/ai/AIShotSearch.h"
#include "game/ai/AStarMan.h"
#include "tests/game/StateBlockOverlay.h"
#include "tests/game/actors/ActorFuzzWorld.h"
#include "tests/game/actors/TestPellums.h"

void RunAIStateFuzzInput(const uint8_t* pData, size_t size)
{
    RunInActorFuzzWorld(pData, size, [](uint8_t pick, const uint8_t* rest, size_t restSize) {
        QimPtr<PellumMan> pellums(static_cast<PellumMan*>(CreateTaskObject(CLSID_PellumMan)));
        QimPtr<AIMan> ai(static_cast<AIMan*>(CreateTaskObject(CLSID_AIMan)));
        AddTestPellum(*pellums, 0);
        AddTestPellum(*pellums, 1).SetPositionXY(true, 40.0f, 0.0f);
        pellums->SelectPellum(0);
        AIPositionEvaluator* eval = AIPositionEvaluator::GetInstance();
        eval->ResetToPosition(0, 0);
        AIShotSearch::GetInstance()->ResetBestShot();
        // The modulo gives every value of the first byte a plan: 7, for instance, picks case 2,
        // the walk.
        switch (pick % 5) {
        case 0: break;
        case 1: ai->StartTurn(); break;
        case 2:
            eval->AddNode(4.0f, 0.0f, 1, 0);
            eval->AddNode(8.0f, 0.0f, 4, 1);
            ai->GetPlan().Push(SHOT_WALK);
            AIShotSearch::GetInstance()->GetBestShot().m_nNode = 2;
            break;
        case 3:
            ai->GetPlan().Push(MOVE_ROPE);
            AIRopeMan::GetInstance()->RestorePlan();
            break;
        case 4:
            for (int32_t cell : {3, 2, 1}) AStarMan::GetInstance()->m_Path.Push(cell);
            ai->GetPlan().Push(MOVE_JETPACK);
            break;
        }
        if (OverlayStateBlock(*ai, rest, restSize))
            for (int32_t t = 0; t < 50; ++t) ai->UpdatePlan();
        // Runs for refused blocks too, and before the test pellums are taken out of their manager.
        ai->EndTurn();
        RemoveTestPellums(*pellums);
    });
}
