/*
 * Brings the engine up in the order logging, classes, components, units, and takes it down with
 * units first and logging last. A failed step unwinds through the same shut-down calls, and
 * s_bInitialised is set only once every step has passed. The engine lock is separate: neither
 * start-up nor shut-down takes it here.
 */
#include "src/core/object/QimEngine.h"

#include <chrono>
#include <mutex>

#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/QimNoDestroy.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XUnit.h"
#include "src/core/storage/XLog.h"
#include "src/core/text/FormatString.h"
#include "src/core/text/XPrefixStream.h"

namespace {

bool s_bInitialised = false;

std::recursive_timed_mutex& EngineLock()
{
    static QimNoDestroy<std::recursive_timed_mutex> s_lock;
    return *s_lock;
}

// Reports a failed start-up step on the engine's error log (the debug output while logging
// is down).
void LogFailure(const char* pStep, const char* pUnit, HRESULT hr)
{
    char line[256];
    // Without a unit both extra strings are empty, giving "QimInitialise: class registration
    // failed (0x...)"; with one, a space and its name follow the step.
    FormatString(line, sizeof(line), "QimInitialise: %s%s%s failed (0x%08x)\n", pStep, pUnit ? " " : "",
                 pUnit ? pUnit : "", static_cast<unsigned>(hr));
    if (XEventLogStream* log = GetLogContextStream(kLogGroupEngine, kLogError))
        *log << line;
    else
        WriteDebugOutput(line);
}

}  // namespace

HRESULT QimInitialise(uint32_t)
{
    StartLogging();
    // Only negative codes count as failure, so a positive result such as S_FALSE lets start-up
    // continue.
    HRESULT hr = QimClass::RegisterQueued();
    if (hr < 0) {
        LogFailure("class registration", nullptr, hr);
        StopLogging();
        return hr;
    }
    ComponentRegistry::RegisterPending();
    hr = StartUnits();
    if (hr < 0) {
        // The first unit not started is the one whose hook failed.
        XUnitInfo* failed = GetFirstUnit();
        while (failed && failed->bStarted) failed = failed->pNext;
        // Has to come before ShutdownUnits and StopLogging, while the log may still be open and
        // the unit's name has been looked up.
        LogFailure("start of unit", failed ? failed->pName : nullptr, hr);
        ShutdownUnits(nullptr);
        QimClass::UnregisterAll();
        StopLogging();
        return hr;
    }
    s_bInitialised = true;
    return S_OK;
}

HRESULT QimShutdown()
{
    if (!s_bInitialised) return S_FALSE;
    if (Qimmo::Exists()) Qimmo::GetInstance()->ReleaseUnusedServices();
    ShutdownUnits(nullptr);
    // Follows the unit shut-down because hooks such as ReleaseClassObservers still work on the
    // class layer.
    QimClass::UnregisterAll();
    StopLogging();
    s_bInitialised = false;
    return S_OK;
}

bool QimIsInitialised() { return s_bInitialised; }

HRESULT QimLock(uint32_t timeoutMs)
{
    // A zero time-out makes one attempt without waiting. A thread that succeeds twice needs two
    // QimUnlock calls before another can enter.
    return EngineLock().try_lock_for(std::chrono::milliseconds(timeoutMs)) ? S_OK : E_FAIL;
}

void QimUnlock() { EngineLock().unlock(); }
