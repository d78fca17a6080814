// Class queueing and unit registration of the application-frame unit "XApp".
#pragma once
#include "XUnit.h"

extern XUnitInfo g_XAppUnit;

// Queues the unit's class objects for registration, in the engine's order.
void QueueAppModuleClasses();
// Registers the unit and its hooks (one per task class-object type; they do nothing).
void RegisterAppUnit();
