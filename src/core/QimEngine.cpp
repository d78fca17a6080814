/*
 * Brings the engine up and down: queued classes are registered before units start, and shutdown
 * stops the units before it unregisters the classes.
 */
#include "QimEngine.h"

#include <chrono>
#include <mutex>

#include "QimClass.h"
#include "QimNoDestroy.h"
#include "Qimmo.h"
#include "XUnit.h"

namespace {

bool s_bInitialised = false;

std::recursive_timed_mutex& EngineLock()
{
    static QimNoDestroy<std::recursive_timed_mutex> s_lock;
    return *s_lock;
}

// Undoes a start-up that failed after the classes were registered.
void TakeDown()
{
    ShutdownUnits(nullptr);
    QimClass::UnregisterAll();
}

}  // namespace

HRESULT QimInitialise(uint32_t)
{
    HRESULT hr = QimClass::RegisterQueued();
    if (hr < 0) return hr;
    hr = StartUnits();
    if (hr < 0) {
        TakeDown();
        return hr;
    }
    s_bInitialised = true;
    return S_OK;
}

HRESULT QimShutdown()
{
    // The flag is set only once every step of start-up has succeeded, so a repeated shutdown, or
    // one after a failed start, changes nothing.
    if (!s_bInitialised) return S_FALSE;
    if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
    ShutdownUnits(nullptr);
    QimClass::UnregisterAll();
    s_bInitialised = false;
    return S_OK;
}

bool QimIsInitialised() { return s_bInitialised; }

HRESULT QimLock(uint32_t timeoutMs)
{
    // The mutex is recursive: a thread may lock again while holding it, and owes one QimUnlock per
    // S_OK.
    return EngineLock().try_lock_for(std::chrono::milliseconds(timeoutMs)) ? S_OK : E_FAIL;
}

void QimUnlock() { EngineLock().unlock(); }
