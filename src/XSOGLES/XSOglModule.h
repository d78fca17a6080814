// Class queueing and unit registration of the OpenGL ES back end, the engine unit "XSOgl".
#pragma once
#include "src/core/object/XUnit.h"

extern XUnitInfo g_XSOglUnit;

// Queues the back end's class objects for registration, in the engine's order.
void QueueOglModuleClasses();
void RegisterOglUnit();
