// Class queueing and unit registration of the application unit "QimHelp".
#pragma once
#include "src/core/object/XUnit.h"

extern XUnitInfo g_QimHelpUnit;

QIM_DECLARE_GUID(CLSID_QimAppBase);
QIM_DECLARE_GUID(CLSID_Qim3dAppBase);
QIM_DECLARE_GUID(CLSID_QimTaskAppBase);

// Queues the application base classes: task, plain, 3-D.
void QueueQimHelpModuleClasses();
void RegisterQimHelpUnit();
