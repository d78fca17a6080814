#include "game/ai/AIRopeMan.h"

AIRopeMan* g_pAIRopeMan = nullptr;

AIRopeMan::AIRopeMan() { g_pAIRopeMan = this; }

AIRopeMan* AIRopeMan::GetInstance()
{
    if (!g_pAIRopeMan) new AIRopeMan;  // it stores itself
    return g_pAIRopeMan;
}

bool AIRopeMan::GetRopeAimPoint(float* pX, float* pY) const
{
    *pX = m_fTargetX;
    *pY = m_fRoofHeight;
    return IsPlanUnderWay();
}
