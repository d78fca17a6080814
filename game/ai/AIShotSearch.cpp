#include "game/ai/AIShotSearch.h"

#include <cmath>

#include "game/actors/pellum/Pellum.h"
#include "game/actors/pellum/PellumMan.h"
#include "src/core/math/XMath.h"

AIShotSearch* AIShotSearch::GetInstance()
{
    static AIShotSearch* s_pSearch = new AIShotSearch;  // kept for the whole run
    return s_pSearch;
}

int32_t AIShotSearch::BuildTargetList(const Pellum* pShooter)
{
    const PellumMan* man = PellumMan::GetInstance();
    if (!man || !pShooter) return 0;
    int32_t n = 0;
    for (uint32_t i = 0; i < PellumMan::kMaxPellums; ++i) {
        const Pellum* p = man->GetPellum(i);
        if (p && p != pShooter && !p->IsPhantom() && p->GetTeam() != pShooter->GetTeam() && p->GetHealth() > 0) ++n;
    }
    return n;
}

bool AIShotSearch::BeginWeapon(int32_t kind) { return kind == 42; }

bool AIShotSearch::StepWeapon(int32_t kind)
{
    ++m_nSteps;
    if (kind == 42) m_Best.m_nKind = 42;
    return true;
}

void AIShotSearch::AimStraight(const float* pFrom, const float* pTo)
{
    const float dx = pTo[0] - pFrom[0], dy = pTo[1] - pFrom[1];
    m_Best.m_nFacing = dx >= 0.0f ? 1 : 0;
    m_Best.m_fAngle = XMath::Atan2(dy, std::fabs(dx)) * 57.29578f;
}
