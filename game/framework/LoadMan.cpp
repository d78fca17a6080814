/*
 * Publishes the loading service and closes its phase, which starts out open, so EndLoading has
 * work to do without a BeginLoading.
 */
#include "game/framework/LoadMan.h"

QIM_DEFINE_GUID(CLSID_LoadMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x02, 0x03);

QIM_BEGIN_INTERFACE_MAP(LoadMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(LoadMan, Service, &CLSID_LoadMan, nullptr)

LoadMan* g_pLoadMan = nullptr;

LoadMan::LoadMan() { g_pLoadMan = this; }

LoadMan::~LoadMan()
{
    if (g_pLoadMan == this) g_pLoadMan = nullptr;
}

void LoadMan::EndLoading()
{
    // While locked, the phase and both references stay; the caller must end again after unlocking.
    if (m_bLocked || m_uPhase == 0) return;
    m_pFirst = nullptr;
    m_pSecond = nullptr;
    m_uPhase = 0;
}

uint32_t LoadMan::TimedUpdate(uint32_t time)
{
    BaseTask::TimedUpdate(time);
    return 40;
}
