// Class queueing of the base unit.
#pragma once

// Queues the class objects of the base unit for registration, in the engine's order.
void QueueBaseModuleClasses();
