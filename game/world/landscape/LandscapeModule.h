// Class queueing and unit registration of the landscape unit "XLandscape".
#pragma once
#include "src/core/object/XUnit.h"

extern XUnitInfo g_XLandscapeUnit;

// Queues the six bitmap landscape classes.
void QueueLandscapeModuleClasses();
void RegisterLandscapeUnit();
