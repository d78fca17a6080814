// Engine start-up and shut-down, and the engine lock.
#pragma once
#include "src/core/object/QimTypes.h"

// Registers every queued class object, files pending component registrations and starts the
// units. When a step fails the engine is taken down again to where it was, the failure is
// logged and its code returned; the engine then stays uninitialised. The flags word changes
// nothing (the application passes 0).
HRESULT QimInitialise(uint32_t flags);
// Releases unused services, shuts the units down in reverse, unregisters every class and stops
// logging. 1 when the engine was not initialised (nothing is done), else 0.
HRESULT QimShutdown();
bool QimIsInitialised();

// Brackets a section that must not overlap another thread's use of the engine (the render
// frame, the rebuild of the action dispatch tables). The lock is recursive. 0, or E_FAIL when
// it is not available within the time-out in milliseconds.
HRESULT QimLock(uint32_t timeoutMs);
// Gives back one successful QimLock of the calling thread.
void QimUnlock();
