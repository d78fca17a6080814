#include "game/ai/AIPositionEvaluator.h"

#include <algorithm>

#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/world/WaterMan.h"

float AIPositionEvaluator::GetDrowningRisk(float height)
{
    const WaterMan* water = WaterMan::GetInstance();
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (!water || !water->m_State.m_bStarted || !turn) return 0.0f;
    const LogicType type = TurnLogicType();
    if (type == kLogicTypeSurvival || type == kLogicTypeFireingRange) return 0.0f;
    // A height that is no number counts as at the water.
    const float t = turn->GetRoundTime() / 1000.0f + 2.0f * std::max(0.0f, height - WaterMan::GetLevel());
    return t < 300.0f ? 1.0f - t / 300.0f : 0.0f;
}
