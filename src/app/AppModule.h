// Class queueing of the application-frame unit "XApp".
#pragma once

// Queues the unit's class objects for registration, in the engine's order.
void QueueAppModuleClasses();
