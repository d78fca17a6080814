#include "game/ai/AIPositionEvaluator.h"

#include <algorithm>

#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/world/WaterMan.h"

AIPositionEvaluator* AIPositionEvaluator::GetInstance()
{
    static AIPositionEvaluator* s_pEvaluator = new AIPositionEvaluator;  // kept for the whole run
    return s_pEvaluator;
}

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

void AIPositionEvaluator::BeginSearch(int32_t budget, float x, float y)
{
    ResetToPosition(x, y);
    m_Table.nStepsLeft = std::max(budget, 0);
}

bool AIPositionEvaluator::StepSearch()
{
    // No moves are tried yet: the start is all there is.
    m_Table.nStepsLeft = 0;
    return true;
}

void AIPositionEvaluator::ResetToPosition(float x, float y)
{
    m_Table = {};
    m_Table.nCount = 0;
    AddNode(x, y, kMoveStart, -1);
}

bool AIPositionEvaluator::GetNodePosition(int32_t node, float* pX, float* pY) const
{
    if (!IsNode(node)) return false;
    *pX = m_Table.aNodes[node].fX;
    *pY = m_Table.aNodes[node].fY;
    return true;
}

int32_t AIPositionEvaluator::GetNodeMove(int32_t node) const { return IsNode(node) ? m_Table.aNodes[node].nMove : kMoveStart; }

int32_t AIPositionEvaluator::GetNodeParent(int32_t node) const { return IsNode(node) ? m_Table.aNodes[node].nParent : -1; }

bool AIPositionEvaluator::AddNode(float x, float y, int32_t move, int32_t parent)
{
    if (m_Table.nCount >= kMaxNodes || parent < -1 || parent >= m_Table.nCount) return false;
    m_Table.aNodes[m_Table.nCount++] = {x, y, move, parent};
    return true;
}

bool AIPositionEvaluator::IsValidTable(const Table& t)
{
    if (t.nCount < 0 || t.nCount > kMaxNodes || t.nBest < 0 || t.nBest >= std::max(t.nCount, 1) || t.nStepsLeft < 0)
        return false;
    // Parents come before their children, so a walk up the chain always ends.
    for (int32_t i = 0; i < t.nCount; ++i) {
        const Node& n = t.aNodes[i];
        if (n.nMove < kMoveStart || n.nMove > kMaxMove || n.nParent < -1 || n.nParent >= i) return false;
    }
    return true;
}
