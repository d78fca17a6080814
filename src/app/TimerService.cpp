/*
 * Keeps the last task time in one file-wide variable, which both update paths write and the static
 * GetTime reads without needing an instance.
 */
#include "src/app/TimerService.h"

QIM_DEFINE_GUID(CLSID_TimerService, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x01, 0x05);

namespace {

// Shared by all instances, so constructing another TimerService sets it back to 0.
uint32_t g_uTaskTime = 0;

}  // namespace

QIM_BEGIN_INTERFACE_MAP(TimerService)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(TimerService, Service, &CLSID_TimerService, nullptr)

TimerService::TimerService() { g_uTaskTime = 0; }

uint32_t TimerService::Update(uint32_t time)
{
    g_uTaskTime = time;
    return kPeriod;
}

uint32_t TimerService::TimedUpdate(uint32_t time)
{
    g_uTaskTime = time;
    return kPeriod;
}

uint32_t TimerService::GetTime() { return g_uTaskTime; }
