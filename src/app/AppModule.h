// Class queueing and unit registration of the application-frame unit "XApp".
#pragma once
#include "src/core/object/XUnit.h"

extern XUnitInfo g_XAppUnit;

// Queues the unit's class objects for registration, in the engine's order.
void QueueAppModuleClasses();
// Queues the classes of the unit that object files hold: the bundle string tables and the
// resource descriptors.
void QueueResourceFileClasses();
// Registers the unit and its hooks (one per task class-object type; they do nothing).
void RegisterAppUnit();
// Queues the classes of the object model, math, container, scene and application units and
// registers those units, in that order: the engine a tool or benchmark of resources runs on.
void QueueEngineThroughApp();
