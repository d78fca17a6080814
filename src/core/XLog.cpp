/*
 * Keeps a started flag and a channel mask, neither depending on the other; repeated starts or
 * stops succeed without effect.
 */
#include "XLog.h"

namespace {

uint32_t g_uMask = kLogMaskAll;
bool g_bStarted = false;

}  // namespace

HRESULT StartLogging()
{
    if (g_bStarted) return S_OK;
    g_bStarted = true;
    return S_OK;
}

HRESULT StopLogging()
{
    g_bStarted = false;
    return S_OK;
}

void SetLogMask(uint32_t mask) { g_uMask = mask; }
uint32_t GetLogMask() { return g_uMask; }
