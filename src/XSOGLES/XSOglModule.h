// Class queueing and unit registration of the OpenGL ES back end, the engine unit "XSOgl".
#pragma once
#include "XUnit.h"

extern XUnitInfo g_XSOglUnit;

// Queues the back end's class objects for registration, in the engine's order.
void QueueOglModuleClasses();
void RegisterOglUnit();
