// Class queueing and unit registration of the input unit "XInput".
#pragma once
#include "src/core/object/XUnit.h"

extern XUnitInfo g_XInputUnit;

// Queues the generic device and manager classes, then the touch device and its manager.
void QueueInputModuleClasses();
void RegisterInputUnit();
