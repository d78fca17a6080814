#include "frontend/framework/FrontendMan.h"

void FrontendMan::ShowMatchResults(const Stat* pRows, uint32_t count)
{
    m_Results.assign(pRows, pRows + count);
    ++m_nResultsShown;
}
